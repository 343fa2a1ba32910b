#include "platform/dao/detail/Sqlite.h"

#include "platform/VbError.h"

#include <algorithm>

#include <cerrno>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace dao::detail {

namespace {

// Whether the file-size limit of the process (ulimit -f) stops the writes
// of a database (rc the engine's result): a write it refused, or its file or
// its log reaches so near the limit that a page with its log header no
// longer fits below it. (The engine keeps no reliable system error for such
// a write: its clean-up after the failure makes calls of its own first. A
// database written without its log, as a bulk load writes, is even cut back
// below the limit by the rollback before the error comes back, so that only
// the refused write tells.)
bool atFileSizeLimit(sqlite3 *db, int rc)
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    if (rc == SQLITE_IOERR_WRITE)
        return true;
    const char *file = sqlite3_db_filename(db, "main");
    if (!file || !*file)
        return false;
    constexpr rlim_t largestWrite = 65536 + 24;
    for (const char *suffix : {"", "-wal", "-journal"}) {
        struct stat st;
        const std::string path = std::string(file) + suffix;
        if (::stat(path.c_str(), &st) == 0 && rlim_t(st.st_size) + largestWrite > limit.rlim_cur)
            return true;
    }
    return false;
}

} // namespace

int foldNoRoom(sqlite3 *db, int rc)
{
    const int primary = rc & 0xff;
    if ((primary != SQLITE_IOERR && primary != SQLITE_FULL) || !db)
        return rc;
    const int error = sqlite3_system_errno(db);
    if (error == ENOSPC || error == EDQUOT)
        return SQLITE_FULL;
    if (error == EFBIG || atFileSizeLimit(db, rc))
        return kBeyondFileSizeLimit;
    return primary == SQLITE_FULL ? SQLITE_FULL : rc;
}

VbError noRoomError(int folded)
{
    return folded == kBeyondFileSizeLimit ? VbError::beyondFileSizeLimit() : VbError(VbErr::DiskFull);
}

void throwSqlite(sqlite3 *db, int rc)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const int folded = foldNoRoom(db, rc);
    switch (folded & 0xff) {
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw VbError(VbErr::DbDuplicateKey);
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw VbError(VbErr::DbFileLocked);
    case SQLITE_READONLY:
        throw VbError(VbErr::DbReadOnly);
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw VbError(VbErr::DbNotADatabase);
    case SQLITE_FULL:
        throw noRoomError(folded);
    case SQLITE_CANTOPEN:
        throw VbError(VbErr::DbCouldNotOpen);
    case SQLITE_NOMEM:
        throw VbError(VbErr::OutOfMemory);
    default:
        break;
    }
    throw VbError(VbErr::DbEngineError,
                  VbError::standardDescription(VbErr::DbEngineError) + QLatin1Char(' ') + message);
}

Stmt::Stmt(sqlite3 *db, const QString &sql)
{
    const int rc = sqlite3_prepare16_v3(db, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                                        SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        m_stmt = nullptr;
        throwSqlite(db, rc);
    }
}

bool step(sqlite3 *db, sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(stmt);
    throwSqlite(db, rc);
}

void exec(sqlite3 *db, const QString &sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        throwSqlite(db, rc);
}

QString queryText(sqlite3 *db, const QString &sql)
{
    Stmt s(db, sql);
    ResetGuard guard(s.get());
    if (!step(db, s.get()))
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)));
}

QString quoteName(const QString &name)
{
    if (!name.contains(QLatin1Char('"'))) {
        // The common case, in one allocation.
        QString out(name.size() + 2, Qt::Uninitialized);
        QChar *to = out.data();
        to[0] = QLatin1Char('"');
        std::copy(name.constData(), name.constData() + name.size(), to + 1);
        to[name.size() + 1] = QLatin1Char('"');
        return out;
    }
    QString out;
    out.reserve(name.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : name) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace dao::detail
