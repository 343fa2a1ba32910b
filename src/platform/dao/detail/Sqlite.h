// Small helpers over the SQLite C API shared by the database layer: error
// translation into numbered errors, statement ownership and name quoting.
#pragma once

#include "platform/VbError.h"

#include <QString>

#include <sqlite3.h>

#include <utility>

namespace dao::detail {

// The engine says SQLITE_FULL only for a full disk; a write the system
// refused for want of room of another kind (a quota, the file-size limit of
// the process) comes as an I/O error. This gives SQLITE_FULL for a full disk
// or quota and kBeyondFileSizeLimit for the file-size limit (a short write
// at the limit the engine takes for a full disk), so that each is told as
// what it is; any other result as it is.
int foldNoRoom(sqlite3 *db, int rc);
// SQLITE_FULL with a code of this system's own beside it (the engine has
// none for SQLITE_FULL): a write stopped at the file-size limit.
inline constexpr int kBeyondFileSizeLimit = SQLITE_FULL | (0x40 << 8);
// The numbered error of a folded result whose primary code is SQLITE_FULL.
VbError noRoomError(int folded);
// Raises the numbered error that corresponds to an SQLite result code.
[[noreturn]] void throwSqlite(sqlite3 *db, int rc);
inline void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throwSqlite(db, rc);
}

// Runs statements that return no rows.
void exec(sqlite3 *db, const QString &sql);
// Runs a statement and returns the first column of its first row as text.
QString queryText(sqlite3 *db, const QString &sql);

// A name as an SQL identifier: in double quotes, inner quotes doubled. Names
// come from files, so no name ever reaches SQL any other way.
QString quoteName(const QString &name);

// Owns one prepared statement.
class Stmt
{
public:
    Stmt() = default;
    Stmt(sqlite3 *db, const QString &sql);
    ~Stmt() { reset(); }
    Stmt(Stmt &&o) noexcept : m_stmt(std::exchange(o.m_stmt, nullptr)) {}
    Stmt &operator=(Stmt &&o) noexcept
    {
        if (this != &o) {
            reset();
            m_stmt = std::exchange(o.m_stmt, nullptr);
        }
        return *this;
    }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    void reset()
    {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// Steps a statement once; true when it produced a row. Errors are raised
// after resetting the statement.
bool step(sqlite3 *db, sqlite3_stmt *stmt);

// Resets a statement when it goes out of scope, so that no read stays open.
class ResetGuard
{
public:
    explicit ResetGuard(sqlite3_stmt *s) : m_s(s) {}
    ~ResetGuard() { sqlite3_reset(m_s); }
    ResetGuard(const ResetGuard &) = delete;
    ResetGuard &operator=(const ResetGuard &) = delete;

private:
    sqlite3_stmt *m_s;
};

} // namespace dao::detail
