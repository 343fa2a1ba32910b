// Paths in the settings file. The file is kept in code page 932, while a
// folder or file name may hold any character (and even a line break). A path
// that the code page holds exactly is stored as it is, as older settings
// files hold it. Any other path is stored in a marked form that reads back
// whole: "utf-8:" followed by the path, with each character the file cannot
// keep as it is (and each "%") written as "%" and two hexadecimal digits per
// byte of its UTF-8 form.
#include "foundation/clsINIFile.h"

#include "platform/Cp932.h"
#include "platform/win32/Profile.h"

#include <QByteArray>

namespace {

const QString kMarker = QStringLiteral("utf-8:");

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The character (one UTF-16 unit, or a surrogate pair) reads back from the
// file as itself: no control character, and code page 932 gives it back
// unchanged (not as "?" nor as a twin such as "～" for "〜").
bool keptAsItIs(QStringView character)
{
    if (character.size() == 1) {
        const char16_t u = character.front().unicode();
        if (u < 0x20 || u == 0x7F)
            return false;
        if (u < 0x80)
            return true;
    }
    const QString text = character.toString();
    return cp932::decode(cp932::encode(text)) == text;
}

// The path's characters one by one, a surrogate pair as one.
template <typename Visit> void forEachCharacter(const QString &path, Visit visit)
{
    for (qsizetype i = 0; i < path.size();) {
        const qsizetype length =
            path.at(i).isHighSurrogate() && i + 1 < path.size() && path.at(i + 1).isLowSurrogate() ? 2 : 1;
        visit(QStringView(path).mid(i, length), i + length == path.size());
        i += length;
    }
}

// The reader drops blanks around a value and quotes that enclose it.
bool changedByTheReader(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (isBlank(path.front()) || isBlank(path.back()))
        return true;
    return path.size() >= 2 && path.front() == path.back() &&
           (path.front() == QLatin1Char('"') || path.front() == QLatin1Char('\''));
}

QString storedForm(const QString &path)
{
    bool plain = !path.startsWith(kMarker) && !changedByTheReader(path);
    if (plain)
        forEachCharacter(path, [&plain](QStringView c, bool) { plain = plain && keptAsItIs(c); });
    if (plain)
        return path;
    QString stored = kMarker;
    forEachCharacter(path, [&stored](QStringView c, bool last) {
        if (c == u"%" || !keptAsItIs(c) || (last && isBlank(c.front())))
            stored += QString::fromLatin1(c.toUtf8().toPercentEncoding());
        else
            stored += c;
    });
    return stored;
}

QString pathOf(const QString &stored)
{
    if (!stored.startsWith(kMarker))
        return stored;
    return QString::fromUtf8(QByteArray::fromPercentEncoding(stored.mid(kMarker.size()).toUtf8()));
}

} // namespace

QString clsINIFile::readPath(const QString &section, const QString &key, const QString &defaultValue) const
{
    // Whole: a path cut at any length names another file, or none.
    return pathOf(settings(section, key).Value(section, key).value_or(defaultValue));
}

void clsINIFile::writePath(const QString &section, const QString &key, const QString &path) const
{
    write(section, key, storedForm(path));
}

bool clsINIFile::writePathAtOnce(const QString &section, const QString &key, const QString &path) const
{
    return writeAtOnce(section, key, storedForm(path));
}

QString clsINIFile::StoredPath(const QString &path)
{
    return storedForm(path);
}

QString clsINIFile::PathOfStored(const QString &stored)
{
    return pathOf(stored);
}
