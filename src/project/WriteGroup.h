// One commit for the many writes of an operation on a project database.
#pragma once

#include <exception>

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
// again either, the error raised says that what is shown may not be stored.
class WriteGroup
{
public:
    explicit WriteGroup(clsBukkenData &project);
    // Commits when the operation ends without Commit, raising the commit's
    // error. While another error leaves the operation, a failed commit
    // cannot be raised as well: that error is the one the user is told of
    // (the operation failed), and the commit's is logged.
    ~WriteGroup() noexcept(false);
    WriteGroup(const WriteGroup &) = delete;
    WriteGroup &operator=(const WriteGroup &) = delete;

    // Commits the group now, raising the error of a commit that fails; the
    // group is over either way.
    void Commit();

private:
    clsBukkenData &m_project;
    dao::Database *m_db = nullptr;
    int m_uncaught;
};
