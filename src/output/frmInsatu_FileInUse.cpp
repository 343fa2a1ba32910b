// Whether a file the output reads (the template) or overwrites (a chosen
// workbook) is open in another program.
//
// Programs on this system do not lock the files they have open: a workbook
// open in LibreOffice can be read and overwritten, and its window keeps the
// old content, which a save there writes back over the new output.
// LibreOffice marks a document it has open with a lock file beside it,
// ".~lock." followed by the document's name and "#", holding one line of
// fields: the user's name, the system user, the computer, the time and the
// URL of the user profile of the LibreOffice that has it open. A LibreOffice
// that crashed or was killed leaves its lock file behind; such a left-over
// is common, and it must not keep the user from writing the file forever.
// So a lock file counts unless it plainly is a left-over: it names this
// computer and no LibreOffice of its profile runs here. A lock naming
// another computer cannot be checked and counts.
#include "output/frmInsatu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>

namespace {

// The fields of a lock file's line; a field escapes ",", ";" and "\" with
// a backslash, and ";" ends the line.
QStringList lockFields(const QString &line)
{
    QStringList fields;
    QString field;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size()) {
            field += line[++i];
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else if (c == u';' || c == u'\n' || c == u'\r') {
            break;
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

// A profile URL in one form: a local folder without a trailing slash.
QString profileKey(const QString &url)
{
    const QUrl parsed(url);
    QString path = parsed.isLocalFile() ? parsed.toLocalFile() : url;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return QDir::cleanPath(path);
}

// The user profile of a running LibreOffice: the one its command line
// names, or else the default one in the configuration folder of its
// environment; empty when it cannot be told.
QString profileOf(const QDir &process)
{
    QFile cmdline(process.filePath(QStringLiteral("cmdline")));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    static const QByteArray option = "-env:UserInstallation=";
    for (const QByteArray &argument : cmdline.readAll().split('\0')) {
        const qsizetype at = argument.indexOf(option);
        if (at == 0 || at == 1) // "-env:…" or "--env:…"
            return profileKey(QString::fromLocal8Bit(argument.mid(at + option.size())));
    }
    QFile environ(process.filePath(QStringLiteral("environ")));
    if (!environ.open(QIODevice::ReadOnly))
        return {};
    QString config, home;
    for (const QByteArray &variable : environ.readAll().split('\0')) {
        if (variable.startsWith("XDG_CONFIG_HOME="))
            config = QString::fromLocal8Bit(variable.mid(16));
        else if (variable.startsWith("HOME="))
            home = QString::fromLocal8Bit(variable.mid(5));
    }
    if (config.isEmpty() && !home.isEmpty())
        config = home + QStringLiteral("/.config");
    return config.isEmpty() ? QString() : profileKey(config + QStringLiteral("/libreoffice/4"));
}

// Whether a LibreOffice runs on this computer that may have made a lock of
// that profile: one of that profile, or one whose profile cannot be told.
bool libreOfficeRuns(const QString &profile)
{
    const QString wanted = profileKey(profile);
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.isEmpty() || !pid.front().isDigit())
            continue;
        const QDir process(proc.filePath(pid));
        QFile comm(process.filePath(QStringLiteral("comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "soffice.bin")
            continue;
        const QString own = profileOf(process);
        if (own.isEmpty() || own == wanted)
            return true;
    }
    return false;
}

// Whether LibreOffice marks the file as open.
bool markedOpen(const QString &path)
{
    const QFileInfo info(path);
    QFile lock(info.dir().filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#')));
    if (!lock.exists())
        return false;
    if (!lock.open(QIODevice::ReadOnly))
        return true;
    const QStringList fields = lockFields(QString::fromUtf8(lock.readAll()));
    if (fields.size() < 5)
        return true; // not a lock file we can read: it may well be meant
    const QString host = fields[2];
    if (host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) != 0)
        return true;
    return libreOfficeRuns(fields[4]);
}

} // namespace

bool frmInsatu::IsFileFree(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return !markedOpen(path);
}
