// Texts measured, cut and overwritten by the bytes of their code page 932
// form, and the small path, list and number utilities beside them.
#include "foundation/modPublic.h"

#include "platform/Cp932.h"
#include "platform/VbError.h"

#include <cmath>

namespace modPublic {

namespace {

void requireNonNegative(int32_t n)
{
    if (n < 0)
        throw VbError(VbErr::InvalidProcedureCall);
}

} // namespace

int32_t AnsiLenB(const QString &text)
{
    return cp932::byteLength(text);
}

QString AnsiLeftB(const QString &text, int32_t n)
{
    requireNonNegative(n);
    const QByteArray bytes = cp932::encode(text);
    return cp932::decode(bytes.left(n));
}

QString AnsiMidB(const QString &text, int32_t start, std::optional<int32_t> length)
{
    if (start < 1)
        throw VbError(VbErr::InvalidProcedureCall);
    if (length)
        requireNonNegative(*length);
    const QByteArray bytes = cp932::encode(text);
    if (start > bytes.size())
        return {};
    return cp932::decode(length ? bytes.mid(start - 1, *length) : bytes.mid(start - 1));
}

QString AnsiRightB(const QString &text, int32_t n)
{
    requireNonNegative(n);
    const QByteArray bytes = cp932::encode(text);
    return cp932::decode(bytes.right(n));
}

void AnsiMidStmtB(QString &text, int32_t start, const QString &insert)
{
    QByteArray bytes = cp932::encode(text);
    if (start < 1 || start > bytes.size())
        throw VbError(VbErr::InvalidProcedureCall);
    const QByteArray add = cp932::encode(insert);
    const qsizetype count = std::min<qsizetype>(add.size(), bytes.size() - (start - 1));
    for (qsizetype k = 0; k < count; ++k)
        bytes[start - 1 + k] = add[k];
    text = cp932::decode(bytes);
}

QString CutStringB(const QString &text, int32_t n)
{
    requireNonNegative(n);
    if (n >= cp932::byteLength(text))
        return text;
    int32_t used = 0;
    qsizetype count = 0;
    for (; count < text.size(); ++count) {
        const int w = cp932::charByteLength(text[count]);
        if (used + w > n)
            break;
        used += w;
    }
    QString result = text.left(count);
    // A double-byte character that straddles the cut leaves one byte free:
    // fill it, so that a fixed-width field keeps its width.
    if (used < n)
        result += QLatin1Char(' ');
    return result;
}

QString UCaseHankaku(const QString &text)
{
    QString result = text;
    for (QChar &ch : result) {
        const ushort u = ch.unicode();
        if (u >= u'a' && u <= u'z')
            ch = QChar(u - (u'a' - u'A'));
    }
    return result;
}

bool SplitPathName(const QString &path, QString &folder, QString &fileName)
{
    qsizetype p = path.size() - 1;
    while (p >= 0 && path[p] != QLatin1Char('/') && path[p] != QLatin1Char('\\'))
        --p;
    if (p < 0) {
        folder.clear();
        fileName = path;
        return true;
    }
    folder = path.left(p + 1);
    fileName = path.mid(p + 1);
    return false;
}

bool IsInList(const QString &list, const QString &delimiter, int32_t value)
{
    if (list.isEmpty())
        return false;
    return (delimiter + list + delimiter).contains(delimiter + QString::number(value) + delimiter);
}

double Log10(double x)
{
    if (!(x > 0))
        throw VbError(VbErr::InvalidProcedureCall);
    // log10 rather than ln(x) / ln(10): powers of ten come out exact.
    return std::log10(x);
}

} // namespace modPublic
