// Files and folders as the program's file code expects them of the platform:
// existence tests, the read-only attribute, modification times, copying,
// moving and deleting files, creating and deleting folders, unique temporary
// file names, and wildcard searches.
//
// Every function reports failure by its result (false, an empty text, an
// invalid time) and leaves the reason in GetLastError(), as the platform's own
// functions do; callers that want a run-time error raise LastErrorAsVbError().
// Paths use "/"; a folder given with or without a closing "/" is the same folder.
#pragma once

#include "platform/win32/LastError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>

namespace win32 {

// File attribute bits (the same bits as the language's GetAttr/SetAttr).
inline constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// True for an existing file (not a folder) / an existing folder.
bool FileExists(const QString &path);
bool FolderExists(const QString &path);

// The attribute bits of a file or folder; INVALID_FILE_ATTRIBUTES when it does
// not exist. A file is read-only when its owner may not write it; a name
// beginning with "." is hidden; a file that is neither is NORMAL.
uint32_t GetFileAttributes(const QString &path);
// Sets or clears the read-only attribute (the other bits are ignored):
// read-only removes every write permission, clearing it gives the owner write
// permission back.
bool SetFileAttributes(const QString &path, uint32_t attributes);
bool IsReadOnly(const QString &path);

// The last-modification time of a file in local time, to the second; an
// invalid QDateTime when the file does not exist.
QDateTime FileDateTime(const QString &path);

// Copies a file with its permissions and modification time. With
// failIfExists an existing destination is an error; a read-only destination
// is never overwritten. The copy appears under its name only when complete.
bool CopyFile(const QString &source, const QString &destination, bool failIfExists);
// Moves or renames a file or folder. An existing destination is an error
// unless replaceExisting is set (files only); the replacement is atomic on one
// file system, and across file systems a file is copied and then deleted.
bool MoveFile(const QString &source, const QString &destination, bool replaceExisting = false);
// Deletes a file; a read-only file or a folder is refused.
bool DeleteFile(const QString &path);
// Creates a folder with every missing level; true when the folder exists
// afterwards (also when it existed before).
bool CreateFolder(const QString &path);
// Deletes a folder with everything in it, read-only files and folders included.
bool DeleteFolder(const QString &path);

// Writes a whole file so that a crash or a failure leaves either the old or
// the new content: the bytes go to a new file in the same folder, the user's
// alone (0600) while it is written, which is flushed and then renamed over
// the target (a symbolic link is followed). The file then has the
// permissions the target had, or, when there was none, those of a new file
// of the user's (0666 narrowed by the umask). A read-only target is refused.
// The folder must exist. On failure the target is as it was, the new file is
// gone, and the reason is in GetLastError.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes);
// The same with the content written by `fill` into the new file's
// descriptor; fill returns false on failure, with errno telling why.
bool WriteFileAtomically(const QString &path, const std::function<bool(int fd)> &fill);

// Whether others cannot write into the folder: a folder owned by the
// process's user, writable by no group and no other user.
bool IsOwnFolder(const QString &folder);
// Whether no other user can rename or delete what lies in the folder: the
// folder and every folder above it are owned by the user or the superuser,
// and each is writable by no group and no other user, or has the sticky bit
// (which keeps each entry to its owner; the folders above a sticky one are
// not looked at). Links on the way are followed. False for a folder that
// does not exist.
bool IsSafeParent(const QString &folder);
// Whether the folder can be the working folder: a folder (not a link, and
// reached through no link) of the user's own that only the user can list,
// enter or write (0700 or narrower), in a folder that IsSafeParent. A
// working folder is looked at again before each use, since another user may
// have changed what its name leads to.
bool IsPrivateFolder(const QString &folder);
// Makes the folder at path (whose parent exists) for the user alone (0700),
// or takes the one found there when it is a folder of the user's own, not a
// link, closed to group and others; one with no owner's rights left by a
// umask gets them. With `narrow`, one of the user's own open to others is
// narrowed to 0700 and taken (for a folder inside a private one, which no
// other user could enter). False for anything else at the name: the reason
// in GetLastError, ERROR_ALREADY_EXISTS when the name is taken.
bool MakePrivateFolder(const QString &path, bool narrow = false);
// The user's own temporary folder in the folder `base`, ending with "/",
// reached through no link: base itself when it IsPrivateFolder; otherwise
// (a folder that others can list or write, as /tmp) the folder
// "zel-<user id>" in it, made for the user alone (0700) when missing, and
// checked whether made or found: a real folder, not a link, owned by the
// user and closed to group and others. A name that another user (or another
// kind of file) holds is passed over for "zel-<user id>.1",
// "zel-<user id>.2" ... "" when none can be had, and "" for a base whose
// entries others can rename or delete (not IsSafeParent): the reason in
// GetLastError.
QString OwnTemporaryFolder(const QString &base);
// The platform's error code for an errno value, set as the last error.
void SetLastErrorFromErrno(int err);
// Copies everything the descriptor `from` reads from its start into the
// file open at `to`, from its start, cuts off what `to` held beyond, and
// (with sync) waits for the disk to have it. The copy goes into that very
// file, whose owner and mode stay as they are. False on failure, the reason
// in GetLastError.
bool CopyBetween(int from, int to, bool sync = true);

// A lock the kernel lists on a file: granted or waited for, and the process
// that holds or waits for it.
struct FileLock
{
    bool granted = false;
    qint64 pid = 0;
};
// The locks on the file (its device and inode) in the kernel's list of
// locks: read from there, never by a lock query through a descriptor of the
// file, since closing any descriptor of a file drops every record lock this
// process holds on it, the database engine's included. The list shows the
// locks of processes of this process's pid namespace only: a file that a
// process of another namespace (a container) locks reads as free.
// std::nullopt when the list cannot be read.
std::optional<std::vector<FileLock>> LocksOn(const struct stat &file);
// Whether any process, this one included, holds or waits for a lock on the
// file (LocksOn); true when the list cannot be read, so that a caller leaves
// alone what it cannot tell is free.
bool IsLocked(const struct stat &file);

// A unique temporary file name in folder pathName: the first three characters
// of prefix, a hexadecimal number and ".tmp". With unique 0 the number is
// chosen so that the name is new, and the file is created empty (exclusively,
// so no other process gets the same name); the result is the number used, or
// 0 on failure (folder missing or not writable). The file is made for its
// owner alone (0600), never through a link. With any other unique the
// name is formed from its low 16 bits without creating or checking anything,
// and that number is returned. tempFileName receives the full path.
uint32_t GetTempFileName(const QString &pathName, const QString &prefix, uint32_t unique,
                         QString &tempFileName);

// The names of the files (not folders) in folder whose names match the
// wildcard pattern ("*" any run of characters, "?" one character), compared
// without regard to letter case as the platform's file system does; sorted.
// A missing folder gives an empty list.
QStringList FindFiles(const QString &folder, const QString &namePattern);
// True when name matches the wildcard pattern, letter case ignored.
bool MatchesWildcard(const QString &name, const QString &pattern);

// Parts of a path as the scripting runtime's file-system object gives them:
// the last component without its extension, the extension without its point,
// and a folder and a name joined with exactly one "/".
QString GetBaseName(const QString &path);
QString GetExtensionName(const QString &path);
QString BuildPath(const QString &folder, const QString &name);

} // namespace win32
