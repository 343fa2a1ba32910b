// One commit for the many writes of an operation on a project database.
#pragma once

#include <QString>

#include <exception>
#include <functional>

class clsBukkenData;
namespace dao {
class Database;
}

// Groups the many writes of one operation (moving systems or rows, a paste,
// a drawing save, recalculate-all) into one commit instead of one per write.
// What was written before an error of the operation stays written, as with
// single writes: the group is committed on every way out, never rolled back
// by choice.
//
// A commit that fails (a full or failing disk) is an error of the operation,
// raised as a failed single write raises its own, so that the user is told
// and nothing claims success. The group's writes are then not stored: the
// transaction is rolled back, the project's caches are read again from what
// is stored, and later writes are committed one by one again instead of
// waiting in a transaction that never ends. When the caches cannot be read
// again either, the user is told that what is shown may not be stored: in
// the error raised, or, when another error is already leaving the operation
// and is the one raised, at once after the rollback, with no transaction
// open (a group inside another transaction leaves that to the store that
// ends it, which reads the project back itself).
class WriteGroup
{
public:
    explicit WriteGroup(clsBukkenData &project);
    // Commits when the operation ends without Commit, raising the commit's
    // error. While another error leaves the operation, a failed commit
    // cannot be raised as well: that error is the one the user is told of
    // (the operation failed), and the log names the writes that were lost.
    ~WriteGroup() noexcept(false);
    WriteGroup(const WriteGroup &) = delete;
    WriteGroup &operator=(const WriteGroup &) = delete;

    // Commits the group now, raising the error of a commit that fails; the
    // group is over either way.
    void Commit();

    // Puts the project back in step with what is stored after writes that
    // were not (`failed`, a commit or a write the disk refused): rolls back
    // the transaction still open and reads the caches again. When that
    // fails too (on the same disk), both errors are logged and the answer is
    // the text to add to what the user is told of `failed`: what the screen
    // shows may not be what is stored, and how to check it. Empty when the
    // project reads what is stored.
    static QString ReadBackAsStored(clsBukkenData &project, const std::exception &failed);

private:
    // errorInFlight: another error is leaving the operation; the writes lost
    // with the commit are logged, and a failed read-back is told at once
    // (by the outermost group).
    void commit(bool errorInFlight);

    clsBukkenData &m_project;
    dao::Database *m_db = nullptr;
    // The group's transaction is not inside another one.
    bool m_outermost = false;
    int m_uncaught;
};

// Runs work on the project as one transaction: committed when it returns,
// rolled back (with the project's caches and modified flag as before) when
// it throws, whatever it throws. A run-time error is then raised as a
// ui::ToldError that says, with what, that the change was not stored (an
// error a store inside the work told already, and any other error, go on as
// they are).
void StoreAllOrNothing(clsBukkenData &project, const QString &what, const std::function<void()> &work);
// The same for a window that shows the project: `showStored` runs once the
// change is rolled back, before the error goes on to be told, so that the
// window shows what the project holds while the message is read.
void StoreAllOrNothing(clsBukkenData &project, const QString &what, const std::function<void()> &work,
                       const std::function<void()> &showStored);
// The same, with the error told to the user at once. False when rolled back.
bool AllOrNothing(clsBukkenData &project, const QString &what, const std::function<void()> &work);
