#include "platform/win32/Shell.h"

#include "platform/win32/Files.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace win32 {

namespace {

ShellOpenHook &shellOpenHook()
{
    static ShellOpenHook hook;
    return hook;
}

QString withoutClosingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// An XDG base folder: the variable when it holds an absolute path, otherwise
// the given folder below home.
QString xdgFolder(const char *variable, const QString &belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return withoutClosingSlash(value);
    return withoutClosingSlash(QDir::homePath()) + QLatin1Char('/') + belowHome;
}

} // namespace

QString GetSpecialFolderPath(int32_t csidl)
{
    switch (csidl) {
    case CSIDL_APPDATA:
        return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
    case CSIDL_LOCAL_APPDATA:
        return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
    case CSIDL_PERSONAL: {
        const QString home = withoutClosingSlash(QDir::homePath());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && documents != home && FolderExists(documents))
            return withoutClosingSlash(documents);
        const QString fallback = home + QStringLiteral("/Documents");
        return FolderExists(fallback) ? fallback : home;
    }
    default:
        return {};
    }
}

QString GetTempPath()
{
    // A TMPDIR whose entries others can rename or delete (writable by
    // others without the sticky bit, or below such a folder) is passed over
    // for the system's, as if it were unset.
    const QString value = qEnvironmentVariable("TMPDIR");
    if (value.isEmpty() || (FolderExists(value) && !IsSafeParent(value)))
        return OwnTemporaryFolder(QStringLiteral("/tmp"));
    return OwnTemporaryFolder(value);
}

QString ProgramFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty())
        folder = QDir::currentPath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

namespace {

bool shellOpen(const QUrl &url)
{
    if (const ShellOpenHook &hook = shellOpenHook())
        return hook(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

bool ShellOpenDocument(const QString &path)
{
    return shellOpen(QUrl::fromLocalFile(path));
}

bool ShellOpenUrl(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.isLocalFile())
        return false;
    return shellOpen(url);
}

void setShellOpenHook(ShellOpenHook hook)
{
    shellOpenHook() = std::move(hook);
}

} // namespace win32
