// A window's hold on its working database: an exclusive flock on the file,
// through a descriptor of its own that stays open while the hold lives.
//
// The engine's locks are record locks, which the system ties to the process:
// closing the database, or any descriptor of the file in the process, drops
// them, so a save that closes the database and opens it again leaves the file
// unlocked in between. A flock belongs to the descriptor instead: nothing but
// the hold's end drops it, a stopped process keeps it, and the system drops
// it when the process ends. Two holds of one file exclude each other even
// within one process, so each document (and each start that asks about a
// file) holds its own. Database::IsHeld sees a hold as it sees the engine's
// locks.
//
// Only the user's own files are held: a file of another user (or one that a
// link names) is never taken, so nothing done under a hold can open, move or
// delete it, even for root. A held file is made readable by its owner alone:
// the temporary folder may be shared by every user of the machine.
#pragma once

#include <QString>

namespace dao {

class FileHold
{
public:
    FileHold() = default;
    ~FileHold();
    FileHold(FileHold &&other) noexcept;
    FileHold &operator=(FileHold &&other) noexcept;
    FileHold(const FileHold &) = delete;
    FileHold &operator=(const FileHold &) = delete;

    // Holds the file at path. Not held when another hold (of any process)
    // has it, when it is not a regular file of the process's own user, or
    // when it cannot be opened.
    static FileHold Take(const QString &path);

    bool IsHeld() const { return m_fd >= 0; }
    QString Path() const { return m_path; }
    // The held file's descriptor (opened for reading and, where the file
    // allows it, writing); -1 when nothing is held.
    int Descriptor() const { return m_fd; }
    // Whether the path still names the held file: a file that took its name
    // after it was deleted or replaced is another's.
    bool NamesHeldFile() const;
    // Deletes the held file with its companions (Database::DeleteFiles) while
    // its path still names it; true when none of them is left. The hold
    // itself goes on until Release.
    bool DeleteFiles() const;
    // Ends the hold. A database this process has open on the file must be
    // closed first: closing the hold's descriptor drops the process's record
    // locks on the file.
    void Release();

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace dao
