// The profile (settings) file: "[section]" lines followed by "key=value"
// lines, stored in code page 932.
//
// Reading: sections and keys are found without regard to letter case; blanks
// and tabs around section names, keys and values are ignored; a value in
// matching single or double quotes loses them; lines beginning with ";" and
// lines without "=" are not keys. The first section of a name is the one
// that counts, and within it the first key of a name. A missing file,
// section or key gives the default. A read parses the whole file once
// (ProfileSnapshot); reading many keys from one snapshot costs one parse.
//
// Writing changes only the line of the key (or adds it at the end of its
// section, or adds the section at the end of the file) and keeps every other
// line byte for byte, comments included. The file and its folder are created
// when missing. The new file replaces the old one only when it is complete,
// so a crash never leaves a damaged settings file and a reader never sees a
// half-written one. Several processes may write the same file at a time (each
// window of the program is a process of its own): a write holds a lock across
// its read of the file, its change and the replacement, so no write loses
// the keys of another. The lock is taken on a file beside the settings file,
// its name followed by ".lock"; the system releases it when its process ends,
// so a process killed while writing leaves no lock behind. Writes take the
// lock in their turn (through a second lock file, the name followed by
// ".queue"), so none starves however many others write. A write waits for
// its turn and for the lock as one wait. A holder that runs is writing (a
// sync on a flooded disk can take seconds): it is waited for until it lets
// go, up to kWorkingHolderWait for one hung with the lock held. A lock a
// stopped process holds (a stopped window) is waited for kStoppedHolderWait
// at most once per action of the program (an event procedure up to the
// event loop's next wait, or what a ProfileAction spans): that write gives
// up, and the action's later writes at once while the file stays unwritten
// and the lock held; each tries the lock once more before it gives up. A
// running holder that a wait has waited for to the end is waited for no
// longer than a stopped one by the later actions, until it lets go (or
// another process holds the lock). While a write waits, the windows are
// painted, the wait is shown, and nothing else of the program runs
// (platform/Waiting.h). A lock file this user cannot use (made by another
// user) is replaced by one of this user's once no process holds it. A write
// whose lock file was deleted or replaced while it held it (others may have
// written under the new one meanwhile) takes the lock anew and makes its
// writes on the file as it then is.
#pragma once

#include "platform/Hook.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace win32 {

// How long a write waits for a lock that a stopped process holds, and for
// one that a running process holds.
inline constexpr std::chrono::seconds kStoppedHolderWait{5};
inline constexpr std::chrono::seconds kWorkingHolderWait{60};

// The clock the waits for the lock read: steady_clock's, unless a test
// installs one of its own (one that moves on as a busy machine's does).
inline zel::Hook<std::chrono::steady_clock::time_point()> LockWaitClock;

// While an object of this class lives, the settings writes of the program's
// thread are one action as to the wait for a held lock, though event loops
// run inside it: the start paints its window before it opens the project
// named on its command line, and waits once, as any other action.
class ProfileAction
{
public:
    ProfileAction();
    ~ProfileAction();
    ProfileAction(const ProfileAction &) = delete;
    ProfileAction &operator=(const ProfileAction &) = delete;
};

// The settings file as it was read at one moment, parsed once, each key then
// found in constant time.
class ProfileSnapshot
{
public:
    // A snapshot of no file: every key is missing.
    ProfileSnapshot() = default;
    // Reads and parses the file at path; a missing or unreadable file holds
    // no keys.
    static ProfileSnapshot Read(const QString &path);

    // The key's value whole (blanks around it and enclosing quotes removed);
    // std::nullopt when the file, the section or the key is missing.
    std::optional<QString> Value(const QString &section, const QString &key) const;
    // The key as GetPrivateProfileString and GetPrivateProfileInt read it.
    QString String(const QString &section, const QString &key, const QString &defaultValue,
                   int32_t bufferSize) const;
    int32_t Int(const QString &section, const QString &key, int32_t defaultValue) const;

    // False once the file may differ from this snapshot: this process wrote
    // it since, or it was replaced or changed (its identity, size or times
    // differ from those it had when it was read).
    bool IsCurrent() const;

    // The identity of the file as read (all zero for no file).
    struct Stamp
    {
        bool exists = false;
        uint64_t device = 0, inode = 0;
        int64_t size = 0;
        // Seconds and nanoseconds apart: in nanoseconds alone, 64 bits end
        // in the year 2262, and a file may carry any date.
        int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
        int64_t changedSeconds = 0, changedNanoseconds = 0;
        bool operator==(const Stamp &) const = default;
    };

private:
    QString m_path;
    Stamp m_stamp;
    uint64_t m_writes = 0;            // this process's count of writes when read
    QHash<QString, QString> m_values; // by case-folded section and key
};

// The value of key in section, or defaultValue (without its trailing blanks)
// when the file, the section or the key is missing. bufferSize is the size
// in bytes of the caller's buffer: the result takes at most bufferSize - 1
// bytes of code page 932, cut before a character that does not fit whole.
QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                int32_t bufferSize, const QString &path);

// The whole number the value begins with (blanks, an optional sign, decimal
// digits; wrapping beyond 32 bits as the platform does); 0 for a value that
// does not begin with one; defaultValue when the file, section or key is
// missing or the value is empty.
int32_t GetPrivateProfileInt(const QString &section, const QString &key, int32_t defaultValue,
                             const QString &path);

// Sets key in section to value, creating the file, the section and the key as
// needed. std::nullopt as the value deletes the key; std::nullopt as the key
// deletes the whole section. Deleting what is not there succeeds without
// writing. False when the file cannot be written (read-only, no room, no
// permission; ERROR_SHARING_VIOLATION: its lock held by another process) or when a
// name or value cannot be stored as one line (a line break anywhere, "=" in
// the key, "]" in the section, an empty section).
bool WritePrivateProfileString(const QString &section, const std::optional<QString> &key,
                               const std::optional<QString> &value, const QString &path);

// One write of WritePrivateProfileString.
struct ProfileWrite
{
    QString section;
    std::optional<QString> key;
    std::optional<QString> value;
};

// Makes the writes in their order with one rewrite of the file (none when
// nothing changes). A write whose names or value cannot be stored is left
// out and makes the result false; the others are still made.
bool WritePrivateProfileStrings(const std::vector<ProfileWrite> &writes, const QString &path);

// A read of the file and the writes that depend on it, as one step: `change`
// is given the file as it is under the lock that every write holds (a
// missing file holds no keys) and returns the writes to make, maybe none;
// they are made before the lock is let go, so no other process writes the
// file in between. False as WritePrivateProfileStrings is; `change` is not
// called when the lock cannot be taken or the file cannot be read.
using ProfileChange = std::function<std::vector<ProfileWrite>(const ProfileSnapshot &)>;
bool ChangePrivateProfile(const QString &path, const ProfileChange &change);

} // namespace win32
