// Opening, closing and the table definitions of a database. The definitions
// live in the hidden table DaoCatalog (one JSON text per table, in creation
// order); DaoProperties keeps the locale. Both are reported as system tables.
#include "platform/dao/Database.h"

#include "platform/VbError.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/detail/Connection.h"
#include "platform/dao/detail/Values.h"
#include "platform/win32/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

int TableDef::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Name == name)
            return int(i);
    return -1;
}

int TableDef::indexIndex(const QString &name) const
{
    for (size_t i = 0; i < Indexes.size(); ++i)
        if (Indexes[i].Name == name)
            return int(i);
    return -1;
}

namespace detail {

namespace {

const QString catalogTable = QStringLiteral("DaoCatalog");
const QString propertiesTable = QStringLiteral("DaoProperties");

std::vector<TableDef> makeSystemDefs()
{
    auto field = [](const char *name, int16_t type, int32_t size) {
        FieldDef f;
        f.Name = QString::fromLatin1(name);
        f.Type = type;
        f.Size = reportedSize(type, size);
        f.Attributes = type == dbText || type == dbMemo ? dbVariableField : dbFixedField;
        return f;
    };
    TableDef props;
    props.Name = propertiesTable;
    props.Attributes = dbSystemObject;
    props.Fields = {field("Name", dbText, 255), field("Value", dbMemo, 0)};
    TableDef cat;
    cat.Name = catalogTable;
    cat.Attributes = dbSystemObject;
    cat.Fields = {field("Seq", dbLong, 0), field("Name", dbText, 255), field("Definition", dbMemo, 0)};
    return {props, cat};
}

QJsonObject toJson(const TableEntry &e)
{
    QJsonObject o;
    o.insert(QStringLiteral("attributes"), e.def.Attributes);
    QJsonArray fields;
    for (const FieldDef &f : e.def.Fields) {
        QJsonObject fo;
        fo.insert(QStringLiteral("name"), f.Name);
        fo.insert(QStringLiteral("attributes"), f.Attributes);
        fo.insert(QStringLiteral("type"), f.Type);
        fo.insert(QStringLiteral("size"), f.Size);
        fo.insert(QStringLiteral("default"), f.DefaultValue);
        fo.insert(QStringLiteral("allowZeroLength"), f.AllowZeroLength);
        fo.insert(QStringLiteral("required"), f.Required);
        fields.append(fo);
    }
    o.insert(QStringLiteral("fields"), fields);
    QJsonArray indexes;
    for (size_t i = 0; i < e.def.Indexes.size(); ++i) {
        const IndexDef &x = e.def.Indexes[i];
        QJsonObject xo;
        xo.insert(QStringLiteral("name"), x.Name);
        xo.insert(QStringLiteral("primary"), x.Primary);
        xo.insert(QStringLiteral("unique"), x.Unique);
        xo.insert(QStringLiteral("ignoreNulls"), x.IgnoreNulls);
        xo.insert(QStringLiteral("required"), x.Required);
        QJsonArray xf;
        for (const IndexField &f : x.Fields) {
            QJsonObject fo;
            fo.insert(QStringLiteral("name"), f.Name);
            fo.insert(QStringLiteral("descending"), f.Descending);
            xf.append(fo);
        }
        xo.insert(QStringLiteral("fields"), xf);
        xo.insert(QStringLiteral("orderIndex"), e.orderIndex[i]);
        xo.insert(QStringLiteral("uniqueIndex"), e.uniqueIndex[i]);
        indexes.append(xo);
    }
    o.insert(QStringLiteral("indexes"), indexes);
    o.insert(QStringLiteral("keyColumns"), QJsonArray::fromStringList(e.keyColumns));
    return o;
}

void fromJson(const QJsonObject &o, TableEntry &e)
{
    e.def.Attributes = o.value(QStringLiteral("attributes")).toInt();
    for (const QJsonValue &v : o.value(QStringLiteral("fields")).toArray()) {
        const QJsonObject fo = v.toObject();
        FieldDef f;
        f.Name = fo.value(QStringLiteral("name")).toString();
        f.Attributes = fo.value(QStringLiteral("attributes")).toInt();
        f.Type = int16_t(fo.value(QStringLiteral("type")).toInt());
        f.Size = fo.value(QStringLiteral("size")).toInt();
        f.DefaultValue = fo.value(QStringLiteral("default")).toString();
        f.AllowZeroLength = fo.value(QStringLiteral("allowZeroLength")).toBool();
        f.Required = fo.value(QStringLiteral("required")).toBool();
        e.def.Fields.push_back(f);
    }
    for (const QJsonValue &v : o.value(QStringLiteral("indexes")).toArray()) {
        const QJsonObject xo = v.toObject();
        IndexDef x;
        x.Name = xo.value(QStringLiteral("name")).toString();
        x.Primary = xo.value(QStringLiteral("primary")).toBool();
        x.Unique = xo.value(QStringLiteral("unique")).toBool();
        x.IgnoreNulls = xo.value(QStringLiteral("ignoreNulls")).toBool();
        x.Required = xo.value(QStringLiteral("required")).toBool();
        for (const QJsonValue &fv : xo.value(QStringLiteral("fields")).toArray()) {
            const QJsonObject fo = fv.toObject();
            x.Fields.push_back({fo.value(QStringLiteral("name")).toString(),
                                fo.value(QStringLiteral("descending")).toBool()});
        }
        e.def.Indexes.push_back(x);
        e.orderIndex.push_back(xo.value(QStringLiteral("orderIndex")).toString());
        e.uniqueIndex.push_back(xo.value(QStringLiteral("uniqueIndex")).toString());
    }
    for (const QJsonValue &v : o.value(QStringLiteral("keyColumns")).toArray())
        e.keyColumns.append(v.toString());
}

// Runs a definition change as one unit: on failure the file is as before.
template <typename F> void inSavepoint(Connection &c, F &&change)
{
    c.flushPending();
    c.touchAllTables();
    c.clearPool();
    exec(c.db, QStringLiteral("SAVEPOINT dao_ddl"));
    try {
        change();
    } catch (...) {
        try {
            exec(c.db, QStringLiteral("ROLLBACK TO dao_ddl; RELEASE dao_ddl"));
        } catch (...) {
        }
        throw;
    }
    exec(c.db, QStringLiteral("RELEASE dao_ddl"));
}

void checkName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QChar(1)))
        throw VbError(VbErr::DbInvalidName);
}

void checkField(const FieldDef &f)
{
    checkName(f.Name);
    if (!isKnownType(f.Type))
        throw VbError(VbErr::DbInvalidFieldType);
    parseDefault(f); // refuses a default the type cannot take
}

FieldDef normalised(FieldDef f)
{
    f.Size = reportedSize(f.Type, f.Size);
    return f;
}

// The engine refuses to change a table that a recordset has open.
void requireUnused(const Connection &c, const TableEntry &e)
{
    for (const RecordsetImpl *r : c.open)
        if (r->isOpen() && r->isTable() && r->name() == e.def.Name)
            throw VbError(VbErr::DbTableInUse);
}

std::shared_ptr<TableEntry> requireTable(Connection &c, const QString &name)
{
    auto e = c.find(name);
    if (!e)
        throw VbError(VbErr::DbItemNotFound);
    return e;
}

// The generated column that orders a field in the table's indexes.
QString keyColumnDeclaration(const QString &field)
{
    return QStringLiteral("%1 GENERATED ALWAYS AS (coalesce(%2, %3)) VIRTUAL COLLATE NOCASE")
        .arg(quoteName(keyColumnName(field)), quoteName(field), nullKeySql);
}

void addKeyColumn(Connection &c, TableEntry &e, const QString &field)
{
    if (e.keyColumns.contains(field))
        return;
    exec(c.db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                   .arg(quoteName(e.def.Name), keyColumnDeclaration(field)));
    e.keyColumns.append(field);
}

// Drops key columns that no index uses any more.
void dropUnusedKeyColumns(Connection &c, TableEntry &e)
{
    for (qsizetype i = e.keyColumns.size() - 1; i >= 0; --i) {
        const QString &field = e.keyColumns[i];
        const bool used = std::any_of(e.def.Indexes.begin(), e.def.Indexes.end(), [&](const IndexDef &x) {
            return std::any_of(x.Fields.begin(), x.Fields.end(),
                               [&](const IndexField &f) { return f.Name == field; });
        });
        if (!used) {
            exec(c.db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                           .arg(quoteName(e.def.Name), quoteName(keyColumnName(field))));
            e.keyColumns.removeAt(i);
        }
    }
}

void addIndex(Connection &c, TableEntry &e, IndexDef x)
{
    checkName(x.Name);
    if (e.def.indexIndex(x.Name) >= 0)
        throw VbError(VbErr::DbObjectExists);
    if (x.Fields.empty())
        throw VbError(VbErr::DbNoFields);
    if (x.Primary &&
        std::any_of(e.def.Indexes.begin(), e.def.Indexes.end(), [](const IndexDef &o) { return o.Primary; }))
        throw VbError(VbErr::DbPrimaryKeyExists);
    if (x.Primary)
        x.Unique = true;
    QStringList orderCols, uniqueCols;
    for (const IndexField &f : x.Fields) {
        if (e.def.fieldIndex(f.Name) < 0)
            throw VbError(VbErr::DbItemNotFound);
        addKeyColumn(c, e, f.Name);
        orderCols.append(quoteName(keyColumnName(f.Name)) +
                         (f.Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
        uniqueCols.append(quoteName(f.Name));
    }
    const QString orderName = QStringLiteral("\x01i%1").arg(c.nextObjectId++);
    exec(c.db, QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                   .arg(quoteName(orderName), quoteName(e.def.Name), orderCols.join(QLatin1Char(','))));
    QString uniqueName;
    if (x.Unique) {
        uniqueName = QStringLiteral("\x01u%1").arg(c.nextObjectId++);
        exec(c.db, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                       .arg(quoteName(uniqueName), quoteName(e.def.Name), uniqueCols.join(QLatin1Char(','))));
    }
    e.def.Indexes.push_back(std::move(x));
    e.orderIndex.push_back(orderName);
    e.uniqueIndex.push_back(uniqueName);
}

void setPragmas(sqlite3 *db, bool exclusive, bool readOnly, bool scratch)
{
    // Only a new, empty file takes it: larger pages make bulk loads cheaper.
    exec(db, QStringLiteral("PRAGMA page_size=8192"));
    if (exclusive)
        exec(db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    if (scratch) {
        // Undo copies in memory, and no wait for the disk until the close.
        exec(db, QStringLiteral("PRAGMA journal_mode=MEMORY"));
        exec(db, QStringLiteral("PRAGMA synchronous=OFF"));
        exec(db, QStringLiteral("PRAGMA secure_delete=OFF"));
    } else if (!readOnly) {
        exec(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
        exec(db, QStringLiteral("PRAGMA secure_delete=OFF"));
        // The log is folded back into the file in large steps, and cut back
        // after each.
        exec(db, QStringLiteral("PRAGMA wal_autocheckpoint=8192"));
        exec(db, QStringLiteral("PRAGMA journal_size_limit=67108864"));
    }
    // Take the lock now, so that a second opener is refused at its open and
    // not at some later write.
    if (exclusive && !readOnly)
        exec(db, QStringLiteral("BEGIN EXCLUSIVE; COMMIT"));
    else
        exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

std::shared_ptr<Connection> openConnection(const QString &path, int flags, bool exclusive, bool readOnly,
                                           bool scratch = false, int waitMs = 0)
{
    auto c = std::make_shared<Connection>();
    c->path = path;
    c->exclusive = exclusive;
    c->readOnly = readOnly;
    c->scratch = scratch;
    // The program never asks the engine how much memory it holds: before
    // the engine starts, its counting (and the lock around every allocation
    // that the counting takes) is switched off.
    static const int counting = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(counting);
    // A connection is only ever used by the thread that opened it (the
    // program does all its database work on the main thread), so the engine
    // need not lock its own mutex around every call.
    const int rc =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &c->db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(c->db);
        c->db = nullptr;
        if (rc == SQLITE_CANTOPEN)
            throw VbError(VbErr::DbCouldNotOpen);
        throwSqlite(nullptr, rc);
    }
    sqlite3_extended_result_codes(c->db, 1);
    if (struct stat st; ::stat(QFile::encodeName(path).constData(), &st) == 0) {
        c->device = st.st_dev;
        c->inode = st.st_ino;
    }
    // SQLite quietly opens a write-protected file read-only; an open for
    // writing is refused instead, as the engine refuses it.
    if (!readOnly && sqlite3_db_readonly(c->db, "main") == 1) {
        sqlite3_close(c->db);
        c->db = nullptr;
        throw VbError(VbErr::DbCouldNotOpen);
    }
    // The engine waits for the locks the opening takes while another
    // process holds them, when the caller waits for the file.
    sqlite3_busy_timeout(c->db, waitMs);
    sqlite3_update_hook(
        c->db,
        [](void *connection, int, const char *, const char *, sqlite3_int64 record) {
            static_cast<Connection *>(connection)->lastWritten = record;
        },
        c.get());
    try {
        setPragmas(c->db, exclusive, readOnly, scratch);
    } catch (const VbError &err) {
        sqlite3_close(c->db);
        c->db = nullptr;
        // A reader that meets an exclusive holder cannot even read.
        throw;
    }
    sqlite3_busy_timeout(c->db, exclusive ? 0 : 2000);
    return c;
}

} // namespace

QString keyColumnName(const QString &field)
{
    return QStringLiteral("\x01k:") + field;
}

Connection::~Connection()
{
    close();
}

void Connection::requireOpen() const
{
    if (!db)
        throw VbError(VbErr::DbInvalidOperation);
}

void Connection::requireWritable() const
{
    requireOpen();
    if (readOnly)
        throw VbError(VbErr::DbReadOnly);
}

std::shared_ptr<TableEntry> Connection::find(const QString &name) const
{
    for (const auto &e : tables)
        if (e->def.Name == name)
            return e;
    return {};
}

void Connection::loadCatalog()
{
    std::vector<std::shared_ptr<TableEntry>> loaded;
    {
        Stmt s(db, QStringLiteral("SELECT seq, name, definition FROM DaoCatalog ORDER BY seq"));
        ResetGuard guard(s.get());
        while (step(db, s.get())) {
            auto e = std::make_shared<TableEntry>();
            e->seq = sqlite3_column_int64(s.get(), 0);
            e->def.Name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 1)));
            const QByteArray json(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 2)),
                                  sqlite3_column_bytes(s.get(), 2));
            fromJson(QJsonDocument::fromJson(json).object(), *e);
            loaded.push_back(std::move(e));
        }
    }
    tables = std::move(loaded);
    locale = queryText(db, QStringLiteral("SELECT value FROM DaoProperties WHERE name = 'Locale'"));
    nextObjectId =
        queryText(db, QStringLiteral("SELECT value FROM DaoProperties WHERE name = 'NextObjectId'"))
            .toLongLong();
    if (nextObjectId < 1)
        nextObjectId = 1;
    systemDefs = makeSystemDefs();
}

void Connection::saveEntry(const TableEntry &e)
{
    Stmt s(db, QStringLiteral("INSERT OR REPLACE INTO DaoCatalog(seq, name, definition) VALUES (?, ?, ?)"));
    const QByteArray json = QJsonDocument(toJson(e)).toJson(QJsonDocument::Compact);
    const QByteArray name = e.def.Name.toUtf8();
    sqlite3_bind_int64(s.get(), 1, e.seq);
    sqlite3_bind_text(s.get(), 2, name.constData(), int(name.size()), SQLITE_STATIC);
    sqlite3_bind_text(s.get(), 3, json.constData(), int(json.size()), SQLITE_STATIC);
    ResetGuard guard(s.get());
    step(db, s.get());
    Stmt p(db,
           QStringLiteral("INSERT OR REPLACE INTO DaoProperties(name, value) VALUES ('NextObjectId', ?)"));
    sqlite3_bind_int64(p.get(), 1, nextObjectId);
    ResetGuard pguard(p.get());
    step(db, p.get());
}

PooledStmt::PooledStmt(Connection &conn, QString sql) : m_conn(&conn), m_sql(std::move(sql))
{
    m_stmt = conn.acquire(m_sql);
}

void PooledStmt::reset()
{
    if (m_stmt)
        m_conn->release(m_sql, m_stmt);
    m_stmt = nullptr;
}

sqlite3_stmt *Connection::acquire(const QString &sql)
{
    auto it = pool.find(sql);
    if (it != pool.end() && !it->second.empty()) {
        sqlite3_stmt *s = it->second.back();
        it->second.pop_back();
        --pooled;
        return s;
    }
    sqlite3_stmt *s = nullptr;
    const int rc = sqlite3_prepare16_v3(db, sql.utf16(), int(sql.size() * sizeof(char16_t)),
                                        SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    if (rc != SQLITE_OK)
        throwSqlite(db, rc);
    return s;
}

void Connection::release(const QString &sql, sqlite3_stmt *stmt)
{
    sqlite3_reset(stmt);
    if (!db || pooled >= 2000) {
        sqlite3_finalize(stmt);
        return;
    }
    pool[sql].push_back(stmt);
    ++pooled;
}

void Connection::clearPool()
{
    for (auto &[sql, list] : pool)
        for (sqlite3_stmt *s : list)
            sqlite3_finalize(s);
    pool.clear();
    pooled = 0;
}

uint64_t nextTableVersion()
{
    static std::atomic<uint64_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t *Connection::versionOf(const QString &table)
{
    uint64_t &v = versions[table];
    if (v == 0)
        v = nextTableVersion();
    return &v;
}

bool Connection::pathNamesFile() const
{
    // A connection whose file could not be looked at when it opened is
    // taken at its word.
    if (device == 0 && inode == 0)
        return true;
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
}

void Connection::touchAllTables()
{
    for (auto &[name, v] : versions)
        v = nextTableVersion();
}

void Connection::flushPending()
{
    if (pendingWriter)
        pendingWriter->flushWrites();
}

void Connection::forgetCachedRows()
{
    for (RecordsetImpl *r : open)
        r->forgetCachedRow();
}

int Connection::close()
{
    if (!db)
        return SQLITE_OK;
    // Writes still held back belong to the transaction rolled back below.
    pendingWriter = nullptr;
    while (!open.empty())
        open.back()->detach(); // removes itself from the list
    clearPool();
    if (transDepth > 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        transDepth = 0;
        written.clear();
    }
    int folded = SQLITE_OK;
    if (abandoned) {
        // Its files are deleted next: the log is left as it is.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    } else if (!readOnly && !pathNamesFile()) {
        // The name leads elsewhere by now (the folder was taken away, and
        // another user's may lie in its place): the log is folded in
        // through the files held open, and nothing is done by name, which
        // would remove or write whatever lies there now.
        folded = sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    } else if (closeInLog) {
        // The header marks the file for a log: closing folds the (empty) log
        // in and removes it, and the next open for writing finds the mode it
        // asks for and need not rewrite the header and wait for the disk.
        folded = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    } else if (!readOnly) {
        // Back to a single file: checkpoint the log into the database and remove it.
        folded = sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    folded = foldNoRoom(db, folded);
    sqlite3_close_v2(db);
    db = nullptr;
    tables.clear();
    // Another reader of the file keeps the log in use: it stays for the
    // next opener, as after a crash, and nothing is lost.
    if (folded == SQLITE_BUSY || folded == SQLITE_LOCKED)
        return SQLITE_OK;
    return folded;
}

} // namespace detail

using detail::Connection;

Database::Database(std::shared_ptr<Connection> connection) : m_conn(std::move(connection)) {}

Database::~Database()
{
    // A scratch database dropped without Close is abandoned: it is not
    // written out to the disk.
    if (m_conn)
        m_conn->close();
}

namespace {

const char *const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Whether the file's header asks for a log (write and read versions 2).
bool markedForLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header[18] == 2 && header[19] == 2;
}

// Removes the file at path when it is the user's own (a link of the user's
// own goes, never what it names); true when nothing is left at path.
bool removeOwnFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    return st.st_uid == ::geteuid() && !S_ISDIR(st.st_mode) && ::unlink(name.constData()) == 0;
}

} // namespace

bool Database::DeleteFiles(const QString &path)
{
    bool gone = removeOwnFile(path);
    for (const char *suffix : kCompanionSuffixes)
        gone = removeOwnFile(path + QLatin1String(suffix)) && gone;
    return gone;
}

QString Database::ForeignCompanion(const QString &path)
{
    for (const char *suffix : kCompanionSuffixes) {
        const QString companion = path + QLatin1String(suffix);
        struct stat st;
        if (::lstat(QFile::encodeName(companion).constData(), &st) == 0 &&
            (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()))
            return companion;
    }
    return {};
}

namespace {

// Refuses a database beside which the engine would find a companion that is
// not the user's own regular file: the engine opens the companions itself,
// and would read another user's log into the database, or write the user's
// data into another user's file.
void refuseForeignCompanion(const QString &path)
{
    const QString companion = Database::ForeignCompanion(path);
    if (companion.isEmpty())
        return;
    struct stat st;
    const bool regular = ::lstat(QFile::encodeName(companion).constData(), &st) == 0 && S_ISREG(st.st_mode);
    throw VbError(VbErr::PermissionDenied,
                  QStringLiteral("'") + companion +
                      (regular && st.st_uid != ::geteuid()
                           ? QStringLiteral("' は別のユーザーのファイルのため、使用できません。")
                           : QStringLiteral("' は通常のファイルではないため、使用できません。")));
}

} // namespace

bool Database::HasCompanions(const QString &path)
{
    return std::any_of(std::begin(kCompanionSuffixes), std::end(kCompanionSuffixes), [&](const char *suffix) {
        return QFileInfo::exists(path + QLatin1String(suffix));
    });
}

bool Database::IsHeld(const QString &path)
{
    // From the kernel's list of locks, since a lock query through a
    // descriptor of the file would drop the engine's own locks on it.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return win32::IsLocked(st);
}

QString Database::NewFileName(const QString &folder, const QString &prefix)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        QString path;
        if (win32::GetTempFileName(folder, prefix, 0, path) == 0)
            return {};
        if (!HasCompanions(path))
            return path;
        // Once clean, the name may well be taken on the next attempt.
        DeleteFiles(path);
    }
    win32::SetLastError(win32::ERROR_ACCESS_DENIED);
    return {};
}

std::unique_ptr<Database> Database::Create(const QString &path, const QString &locale)
{
    return create(path, locale, false);
}

std::unique_ptr<Database> Database::CreateScratch(const QString &path, const QString &locale)
{
    return create(path, locale, true);
}

std::unique_ptr<Database> Database::create(const QString &path, const QString &locale, bool scratch)
{
    // Companions of the user's own that no database owns go; one of another
    // user stays, and the name is refused.
    if (QFileInfo::exists(path) || (HasCompanions(path) && !DeleteFiles(path)))
        throw VbError(VbErr::DbDatabaseExists);
    if (scratch) {
        // Made empty for its owner alone before the engine fills it: the
        // engine gives the log it makes beside a file the file's mode.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            throw VbError(VbErr::DbDatabaseExists);
        ::close(fd);
    }
    auto c = detail::openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true, false, scratch);
    try {
        detail::exec(c->db,
                     QStringLiteral("BEGIN;"
                                    "CREATE TABLE DaoProperties (name TEXT PRIMARY KEY, value TEXT);"
                                    "CREATE TABLE DaoCatalog (seq INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                                    "definition TEXT NOT NULL);"));
        detail::Stmt s(c->db, QStringLiteral("INSERT INTO DaoProperties(name, value) VALUES ('Locale', ?)"));
        const QByteArray loc = locale.toUtf8();
        sqlite3_bind_text(s.get(), 1, loc.constData(), int(loc.size()), SQLITE_STATIC);
        detail::step(c->db, s.get());
        s.reset();
        detail::exec(c->db, QStringLiteral("COMMIT"));
        c->loadCatalog();
    } catch (...) {
        c->close();
        QFile::remove(path);
        throw;
    }
    return std::unique_ptr<Database>(new Database(std::move(c)));
}

std::unique_ptr<Database> Database::Open(const QString &path, bool exclusive, bool readOnly, int32_t waitMs)
{
    if (!QFileInfo(path).isFile())
        throw VbError(VbErr::DbFileNotFound);
    refuseForeignCompanion(path);
    // A file left with a log by a process that ended without closing it can
    // only be read after the log is folded in, which takes a writer: do that
    // first when the file may be written.
    // The same for a file closed in the log mode (see CreateScratch): a
    // reader alone cannot take such a file.
    if (readOnly && (QFileInfo::exists(path + QStringLiteral("-wal")) || markedForLog(path)) &&
        QFileInfo(path).isWritable())
        detail::openConnection(path, SQLITE_OPEN_READWRITE, true, false, false, waitMs)->close();
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    auto c = detail::openConnection(path, flags, exclusive, readOnly, false, waitMs);
    try {
        const QString found = detail::queryText(
            c->db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                  "('DaoCatalog', 'DaoProperties')"));
        if (found != QLatin1String("2"))
            throw VbError(VbErr::DbNotADatabase);
        c->loadCatalog();
    } catch (...) {
        c->close();
        throw;
    }
    return std::unique_ptr<Database>(new Database(std::move(c)));
}

void Database::Abandon()
{
    if (m_conn)
        m_conn->abandoned = true;
}

void Database::Close()
{
    if (!m_conn)
        return;
    const bool writeOut = m_conn->scratch && !m_conn->abandoned && m_conn->isOpen();
    // A scratch database is made to be opened for writing next.
    m_conn->closeInLog = writeOut;
    const int folded = m_conn->close();
    if ((folded & 0xff) == SQLITE_FULL)
        throw detail::noRoomError(folded);
    if (folded != SQLITE_OK)
        throw VbError(VbErr::DeviceIOError);
    if (writeOut) {
        // Everything the engine wrote is on the disk before anything may
        // rely on the file.
        const int fd = ::open(QFile::encodeName(m_conn->path).constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fdatasync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            throw VbError(VbErr::DeviceIOError);
    }
}

void Database::FoldLog()
{
    Connection &c = *m_conn;
    c.requireOpen();
    if (c.readOnly)
        return;
    // The first column tells whether a reader kept part of the log back.
    if (detail::queryText(c.db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) != QLatin1String("0"))
        throw VbError(VbErr::DbFileLocked);
}

bool Database::IsOpen() const
{
    return m_conn && m_conn->isOpen();
}

QString Database::Name() const
{
    return m_conn->path;
}

QString Database::Locale() const
{
    return m_conn->locale;
}

bool Database::ReadOnly() const
{
    return m_conn->readOnly;
}

std::optional<QString> Database::Property(const QString &name) const
{
    Connection &c = *m_conn;
    c.requireOpen();
    detail::Stmt s(c.db, QStringLiteral("SELECT value FROM DaoProperties WHERE name = ?"));
    const QByteArray key = name.toUtf8();
    sqlite3_bind_text(s.get(), 1, key.constData(), int(key.size()), SQLITE_STATIC);
    detail::ResetGuard guard(s.get());
    if (!detail::step(c.db, s.get()))
        return std::nullopt;
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s.get(), 0)),
                             sqlite3_column_bytes(s.get(), 0));
}

void Database::setProperty(const QString &name, const QString &value)
{
    Connection &c = *m_conn;
    c.requireWritable();
    detail::Stmt s(c.db, QStringLiteral("INSERT OR REPLACE INTO DaoProperties(name, value) VALUES (?, ?)"));
    const QByteArray key = name.toUtf8();
    const QByteArray text = value.toUtf8();
    sqlite3_bind_text(s.get(), 1, key.constData(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(s.get(), 2, text.constData(), int(text.size()), SQLITE_STATIC);
    detail::ResetGuard guard(s.get());
    detail::step(c.db, s.get());
}

std::vector<TableDef> Database::TableDefs() const
{
    m_conn->requireOpen();
    std::vector<TableDef> out = m_conn->systemDefs;
    out.reserve(out.size() + m_conn->tables.size());
    for (const auto &e : m_conn->tables)
        out.push_back(e->def);
    return out;
}

bool Database::TableExists(const QString &name) const
{
    m_conn->requireOpen();
    if (m_conn->find(name))
        return true;
    return std::any_of(m_conn->systemDefs.begin(), m_conn->systemDefs.end(),
                       [&](const TableDef &d) { return d.Name == name; });
}

TableDef Database::GetTableDef(const QString &name) const
{
    m_conn->requireOpen();
    if (auto e = m_conn->find(name))
        return e->def;
    for (const TableDef &d : m_conn->systemDefs)
        if (d.Name == name)
            return d;
    throw VbError(VbErr::DbItemNotFound);
}

void Database::CreateTable(const TableDef &def)
{
    Connection &c = *m_conn;
    c.requireWritable();
    detail::checkName(def.Name);
    if (TableExists(def.Name))
        throw VbError(VbErr::DbObjectExists);
    if (def.Fields.empty())
        throw VbError(VbErr::DbNoFields);
    auto e = std::make_shared<detail::TableEntry>();
    e->def.Name = def.Name;
    e->def.Attributes = def.Attributes;
    QStringList columns;
    for (const FieldDef &f : def.Fields) {
        detail::checkField(f);
        if (e->def.fieldIndex(f.Name) >= 0)
            throw VbError(VbErr::DbObjectExists);
        e->def.Fields.push_back(detail::normalised(f));
        columns.append(detail::quoteName(f.Name) + QLatin1Char(' ') + detail::columnDeclaration(f.Type));
    }
    // The key columns of the declared indexes are created with the table: adding
    // them afterwards costs SQLite a re-read of the whole schema per column, which
    // made creating the many tables of a project grow slower with each table.
    for (const IndexDef &x : def.Indexes)
        for (const IndexField &f : x.Fields)
            if (e->def.fieldIndex(f.Name) >= 0 && !e->keyColumns.contains(f.Name)) {
                columns.append(detail::keyColumnDeclaration(f.Name));
                e->keyColumns.append(f.Name);
            }
    detail::inSavepoint(c, [&] {
        const qint64 savedNextId = c.nextObjectId;
        try {
            detail::exec(c.db, QStringLiteral("CREATE TABLE %1 (%2)")
                                   .arg(detail::quoteName(def.Name), columns.join(QLatin1Char(','))));
            for (const IndexDef &x : def.Indexes)
                detail::addIndex(c, *e, x);
            e->seq = c.tables.empty() ? 1 : c.tables.back()->seq + 1;
            c.saveEntry(*e);
        } catch (const VbError &err) {
            c.nextObjectId = savedNextId;
            // SQLite compares names without regard to ASCII case.
            if (err.number() == VbErr::DbEngineError &&
                err.description().contains(QLatin1String("already exists")))
                throw VbError(VbErr::DbObjectExists);
            if (err.number() == VbErr::DbEngineError &&
                err.description().contains(QLatin1String("duplicate column")))
                throw VbError(VbErr::DbObjectExists);
            throw;
        }
    });
    c.tables.push_back(std::move(e));
}

void Database::DeleteTable(const QString &name)
{
    Connection &c = *m_conn;
    c.requireWritable();
    auto e = detail::requireTable(c, name);
    detail::requireUnused(c, *e);
    detail::inSavepoint(c, [&] {
        detail::exec(c.db, QStringLiteral("DROP TABLE %1").arg(detail::quoteName(name)));
        detail::Stmt s(c.db, QStringLiteral("DELETE FROM DaoCatalog WHERE seq = ?"));
        sqlite3_bind_int64(s.get(), 1, e->seq);
        detail::step(c.db, s.get());
    });
    c.tables.erase(std::find(c.tables.begin(), c.tables.end(), e));
}

// Changes one table's definition on a copy of its entry, which replaces the
// entry only when the whole change succeeded.
template <typename F> static void changeTable(Connection &c, const QString &table, F &&change)
{
    c.requireWritable();
    auto e = detail::requireTable(c, table);
    detail::requireUnused(c, *e);
    auto copy = std::make_shared<detail::TableEntry>(*e);
    copy->cursorLayout.reset();
    const qint64 savedNextId = c.nextObjectId;
    try {
        detail::inSavepoint(c, [&] {
            change(*copy);
            c.saveEntry(*copy);
        });
    } catch (...) {
        c.nextObjectId = savedNextId;
        throw;
    }
    *std::find(c.tables.begin(), c.tables.end(), e) = copy;
}

void Database::AppendField(const QString &table, const FieldDef &field)
{
    changeTable(*m_conn, table, [&](detail::TableEntry &e) {
        detail::checkField(field);
        if (e.def.fieldIndex(field.Name) >= 0)
            throw VbError(VbErr::DbObjectExists);
        try {
            detail::exec(m_conn->db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                         .arg(detail::quoteName(table), detail::quoteName(field.Name),
                                              detail::columnDeclaration(field.Type)));
        } catch (const VbError &err) {
            if (err.number() == VbErr::DbEngineError &&
                err.description().contains(QLatin1String("duplicate column")))
                throw VbError(VbErr::DbObjectExists);
            throw;
        }
        e.def.Fields.push_back(detail::normalised(field));
    });
}

void Database::DeleteField(const QString &table, const QString &field)
{
    changeTable(*m_conn, table, [&](detail::TableEntry &e) {
        const int at = e.def.fieldIndex(field);
        if (at < 0)
            throw VbError(VbErr::DbItemNotFound);
        for (const IndexDef &x : e.def.Indexes)
            for (const IndexField &f : x.Fields)
                if (f.Name == field)
                    throw VbError(VbErr::DbFieldInIndex);
        detail::dropUnusedKeyColumns(*m_conn, e);
        detail::exec(m_conn->db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                                     .arg(detail::quoteName(table), detail::quoteName(field)));
        e.def.Fields.erase(e.def.Fields.begin() + at);
    });
}

void Database::CreateIndex(const QString &table, const IndexDef &index)
{
    changeTable(*m_conn, table, [&](detail::TableEntry &e) { detail::addIndex(*m_conn, e, index); });
}

void Database::DeleteIndex(const QString &table, const QString &index)
{
    changeTable(*m_conn, table, [&](detail::TableEntry &e) {
        const int at = e.def.indexIndex(index);
        if (at < 0)
            throw VbError(VbErr::DbItemNotFound);
        detail::exec(m_conn->db, QStringLiteral("DROP INDEX %1").arg(detail::quoteName(e.orderIndex[at])));
        if (!e.uniqueIndex[at].isEmpty())
            detail::exec(m_conn->db,
                         QStringLiteral("DROP INDEX %1").arg(detail::quoteName(e.uniqueIndex[at])));
        e.def.Indexes.erase(e.def.Indexes.begin() + at);
        e.orderIndex.erase(e.orderIndex.begin() + at);
        e.uniqueIndex.erase(e.uniqueIndex.begin() + at);
        detail::dropUnusedKeyColumns(*m_conn, e);
    });
}

std::unique_ptr<Recordset> Database::OpenTable(const QString &name)
{
    m_conn->requireOpen();
    return std::unique_ptr<Recordset>(new Recordset(detail::openTableCursor(m_conn, name)));
}

std::unique_ptr<Recordset> Database::OpenSql(const QString &sql, const QVariantList &params)
{
    m_conn->requireOpen();
    return std::unique_ptr<Recordset>(new Recordset(detail::openSnapshot(m_conn, sql, params)));
}

void Database::BeginTrans()
{
    Connection &c = *m_conn;
    c.requireOpen();
    c.flushPending();
    if (c.transDepth == 0) {
        c.written.clear();
        detail::exec(c.db, c.readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    } else
        detail::exec(c.db, QStringLiteral("SAVEPOINT dao_t%1").arg(c.transDepth));
    ++c.transDepth;
}

void Database::CommitTrans()
{
    Connection &c = *m_conn;
    c.requireOpen();
    if (c.transDepth == 0)
        throw VbError(VbErr::DbNoTransaction);
    c.flushPending();
    if (c.transDepth > 1) {
        detail::exec(c.db, QStringLiteral("RELEASE dao_t%1").arg(c.transDepth - 1));
        --c.transDepth;
        return;
    }
    try {
        detail::exec(c.db, QStringLiteral("COMMIT"));
    } catch (...) {
        // A commit the disk refuses may end the transaction in the engine,
        // which then rolls it back; the transaction is then over here too,
        // with what a rollback undoes. One the engine keeps open stays open
        // for the caller's Rollback.
        if (sqlite3_get_autocommit(c.db)) {
            c.transDepth = 0;
            c.touchAllTables();
            c.clearPool();
            c.loadCatalog();
            c.forgetCachedRows();
        }
        throw;
    }
    --c.transDepth;
    c.written.clear();
}

void Database::Rollback()
{
    Connection &c = *m_conn;
    c.requireOpen();
    if (c.transDepth == 0)
        throw VbError(VbErr::DbNoTransaction);
    // Held-back writes are stored first, so that the rollback undoes them
    // like every other write of the transaction.
    if (c.pendingWriter) {
        try {
            c.flushPending();
        } catch (...) {
        }
    }
    if (c.transDepth == 1)
        detail::exec(c.db, QStringLiteral("ROLLBACK"));
    else
        detail::exec(c.db, QStringLiteral("ROLLBACK TO dao_t%1; RELEASE dao_t%1").arg(c.transDepth - 1));
    --c.transDepth;
    if (c.transDepth == 0)
        c.written.clear();
    // Definitions changed inside the transaction are undone with it.
    c.touchAllTables();
    c.clearPool();
    c.loadCatalog();
    c.forgetCachedRows();
}

bool Database::InTransaction() const
{
    return m_conn && m_conn->transDepth > 0;
}

void Database::LogUncommittedWrites(const QString &when, const std::exception &error) const
{
    if (!m_conn)
        return;
    for (const Connection::WrittenTable &t : m_conn->written)
        LogLostWrites(when, t.name, t.shown, error, t.records.size());
}

uint64_t Database::TableVersion(const QString &table) const
{
    m_conn->requireOpen();
    return *m_conn->versionOf(table);
}

} // namespace dao
