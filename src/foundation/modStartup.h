// The part of the program's start-up that belongs to the foundation: the
// registry object, the per-user folder with the settings file's path, and
// the refresh of the user's copy of the master database. The shell calls
// Start right after the program folder has become the current folder.
#pragma once

#include <QString>

#include <cstdint>

class clsRegistry;

namespace modStartup {

// The registry's version key: the major version, a point and the first
// character of the minor version ("3.2" for 3.21, "3.5" for 3.5).
QString RegistryVersionKey(int32_t major, int32_t minor);
// The version key of the per-user folder: as above, but the minor version
// written with at least two digits ("3.2" for 3.21, "3.0" for 3.5).
QString FolderVersionKey(int32_t major, int32_t minor);
// A part of a version as written ("20", "0002") as its number: decimal,
// whatever zeros lead it.
int32_t VersionPart(const char *written);
// The program's own version numbers.
int32_t ProgramMajor();
int32_t ProgramMinor();
int32_t ProgramRevision();

// The per-user folder: application data, "Pelmo/Zel/<version key>/".
QString UserDataFolderPath(int32_t major, int32_t minor);

// Brings the user's copy of the master database up to the installed one:
// when the copy is missing, the stamp "ZelMaster.mdb_FileDate" of section
// "Main" is empty, or the installed file's time ("YYYY/MM/DD HH:MM") is
// later as text than the stamp, the installed file is copied next to the
// copy under a scratch name and then put in its place, and the stamp is
// written. The user's copy is never deleted before its replacement is
// complete; when the copy fails it stays as it was and the stamp is not
// written. True when the copy was refreshed.
bool RefreshMasterCopy(const QString &installedMaster, const QString &userCopy, const QString &iniFilePath);

// Set by Start when the user's copy of the master database could not be made
// (the per-user folder cannot be made or written: read-only, or a full
// disk): the program then works from the installed master, and the settings
// it writes are not kept. The user is told once, at the start; every later
// settings write that fails does so without a word.
inline bool SettingsNotKept = false;
// The installation's folder, ending with "/", as Start was given it.
inline QString InstalledFolder;

// The folder the master database is used from, ending with "/": the
// per-user folder, or the installation's when SettingsNotKept.
QString MasterFolder();

// AppRegistry, made and set up (product "Zel", the program's version key)
// when start-up has not made it yet, as in tests of the library alone.
clsRegistry &EnsureAppRegistry();

// Start-up steps 3 to 5: makes AppRegistry (product "Zel", the program's
// version key), sets modPublic::UserDataFolder (created when missing) and
// modPublic::IniFilePath, and refreshes the master copy from
// programFolder + "ZelMaster.mdb"; sets SettingsNotKept when there is no
// copy to use while the installed master is there.
void Start(const QString &programFolder);

} // namespace modStartup
