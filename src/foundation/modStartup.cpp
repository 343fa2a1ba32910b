#include "foundation/modStartup.h"

#include "foundation/clsRegistry.h"
#include "foundation/modPublic.h"
#include "platform/Vb.h"
#include "platform/win32/Files.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Shell.h"

namespace modStartup {

namespace {
const QString kMasterFileName = QStringLiteral("ZelMaster.mdb");
} // namespace

QString RegistryVersionKey(int32_t major, int32_t minor)
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor).left(1);
}

QString FolderVersionKey(int32_t major, int32_t minor)
{
    return QString::number(major) + QLatin1Char('.') +
           QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0')).left(1);
}

int32_t VersionPart(const char *written)
{
    return QByteArray(written).toInt(nullptr, 10);
}

int32_t ProgramMajor()
{
    return VersionPart(ZEL_VERSION_MAJOR);
}

int32_t ProgramMinor()
{
    return VersionPart(ZEL_VERSION_MINOR);
}

int32_t ProgramRevision()
{
    return VersionPart(ZEL_VERSION_PATCH);
}

QString UserDataFolderPath(int32_t major, int32_t minor)
{
    return clsRegistry::AddBackslash(win32::GetSpecialFolderPath(win32::CSIDL_APPDATA)) +
           QStringLiteral("Pelmo/") + QStringLiteral("Zel/") + FolderVersionKey(major, minor) +
           QLatin1Char('/');
}

bool RefreshMasterCopy(const QString &installedMaster, const QString &userCopy, const QString &iniFilePath)
{
    const QString section = QStringLiteral("Main");
    const QString key = QStringLiteral("ZelMaster.mdb_FileDate");
    if (!win32::FileExists(installedMaster))
        return false;
    const QString stamp = win32::GetPrivateProfileString(section, key, {}, 260, iniFilePath);
    const QString installedTime =
        vb::Format(win32::FileDateTime(installedMaster), QStringLiteral("YYYY/MM/DD HH:MM"));
    if (win32::FileExists(userCopy) && !stamp.isEmpty() && !(installedTime > stamp))
        return false;

    // The copy holds the user's edited defaults: it is replaced only by a
    // complete new copy, never deleted first.
    QString folder;
    QString name;
    modPublic::SplitPathName(userCopy, folder, name);
    QString scratch;
    if (win32::GetTempFileName(folder, QStringLiteral("~~~"), 0, scratch) == 0)
        return false;
    if (!win32::CopyFile(installedMaster, scratch, false) || !win32::MoveFile(scratch, userCopy, true)) {
        win32::DeleteFile(scratch);
        return false;
    }
    // An installation may ship its master read-only; the user's copy is edited.
    win32::SetFileAttributes(userCopy, 0);
    win32::WritePrivateProfileString(section, key, installedTime, iniFilePath);
    return true;
}

clsRegistry &EnsureAppRegistry()
{
    if (!AppRegistry) {
        AppRegistry = std::make_unique<clsRegistry>();
        AppRegistry->setProduct(QStringLiteral("Zel"));
        AppRegistry->setVersion(RegistryVersionKey(ProgramMajor(), ProgramMinor()));
    }
    return *AppRegistry;
}

void Start(const QString &programFolder)
{
    AppRegistry.reset();
    EnsureAppRegistry();

    modPublic::UserDataFolder = UserDataFolderPath(ProgramMajor(), ProgramMinor());
    if (!win32::FolderExists(modPublic::UserDataFolder))
        clsRegistry::CreateFolderPath(modPublic::UserDataFolder);
    modPublic::IniFilePath = modPublic::UserDataFolder + QStringLiteral("Zel.ini");

    InstalledFolder = clsRegistry::AddBackslash(programFolder);
    RefreshMasterCopy(InstalledFolder + kMasterFileName, modPublic::UserDataFolder + kMasterFileName,
                      modPublic::IniFilePath);
    // A per-user folder that cannot be written holds no copy: the installed
    // master serves instead, so that the program starts and opens projects.
    SettingsNotKept = !win32::FileExists(modPublic::UserDataFolder + kMasterFileName) &&
                      win32::FileExists(InstalledFolder + kMasterFileName);
}

QString MasterFolder()
{
    return SettingsNotKept ? InstalledFolder : modPublic::UserDataFolder;
}

} // namespace modStartup
