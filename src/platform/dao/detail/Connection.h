// The state behind one open Database: the SQLite handle, the catalogue of
// table definitions as the layer keeps it, and the recordsets opened on it.
#pragma once

#include "platform/dao/DaoTypes.h"
#include "platform/dao/LostWrites.h"
#include "platform/dao/detail/Sqlite.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace dao::detail {

// One user table: its definition as reported, and the SQLite objects behind
// its indexes. Each index is an ordering index on key columns (generated
// columns in which Null is a value below all others, so that seeks and moves
// are plain comparisons) plus, for a unique index, a UNIQUE index on the
// fields themselves (which lets several records hold Null, as the engine does).
struct TableEntry
{
    qint64 seq = 0; // catalogue row, gives the creation order
    TableDef def;
    std::vector<QString> orderIndex;  // per IndexDef
    std::vector<QString> uniqueIndex; // per IndexDef, "" when not unique
    QStringList keyColumns;           // fields that have a key column
    // What table cursors derive from the definition (names, defaults, SQL
    // texts), made by the first cursor and shared by the later ones.
    std::shared_ptr<void> cursorLayout;
};

// The generated key column of a field.
QString keyColumnName(const QString &field);

// A number never handed out before in this process.
uint64_t nextTableVersion();

class RecordsetImpl;
struct Connection;

// A prepared statement borrowed from the connection's pool and given back
// when it goes out of scope, so that a table opened again and again (each
// coefficient lookup opens its table) does not compile its statements again.
class PooledStmt
{
public:
    PooledStmt() = default;
    PooledStmt(Connection &conn, QString sql);
    ~PooledStmt() { reset(); }
    PooledStmt(PooledStmt &&o) noexcept
        : m_conn(std::exchange(o.m_conn, nullptr)), m_sql(std::move(o.m_sql)),
          m_stmt(std::exchange(o.m_stmt, nullptr))
    {
    }
    PooledStmt &operator=(PooledStmt &&o) noexcept
    {
        if (this != &o) {
            reset();
            m_conn = std::exchange(o.m_conn, nullptr);
            m_sql = std::move(o.m_sql);
            m_stmt = std::exchange(o.m_stmt, nullptr);
        }
        return *this;
    }
    PooledStmt(const PooledStmt &) = delete;
    PooledStmt &operator=(const PooledStmt &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    void reset();

private:
    Connection *m_conn = nullptr;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
};

struct Connection
{
    sqlite3 *db = nullptr;
    QString path;
    QString locale;
    bool readOnly = false;
    bool exclusive = false;
    bool scratch = false;   // see Database::CreateScratch
    bool abandoned = false; // see Database::Abandon
    bool closeInLog = false; // closed in the log mode of an ordinary open (see Database::Close)
    // The file opened (device and inode of what path led to at the open).
    unsigned long long device = 0;
    unsigned long long inode = 0;
    // Whether path still leads to the file opened.
    bool pathNamesFile() const;
    int transDepth = 0;
    qint64 nextObjectId = 1;
    std::vector<TableDef> systemDefs;
    std::vector<std::shared_ptr<TableEntry>> tables; // creation order
    std::vector<RecordsetImpl *> open;
    std::unordered_map<QString, std::vector<sqlite3_stmt *>> pool; // idle statements by SQL text
    size_t pooled = 0;

    // Inside a transaction a table cursor may hold back the writes to its
    // current record (fields outside every index) until something could see
    // them: a read or write of the same table through another cursor, a SQL
    // selection, a definition change, the end or start of a transaction, or
    // the cursor leaving the record. A record written field after field then
    // costs one statement instead of one per field. At most one cursor holds
    // writes back at a time.
    RecordsetImpl *pendingWriter = nullptr;
    QString pendingTable;
    // Counts deletes, so that a held-back write is only taken for a record
    // known to exist.
    uint64_t deletes = 0;
    // Stores the held-back writes (may throw the engine's error).
    void flushPending();

    // What recordsets wrote since the outermost transaction began, for the
    // log when its commit fails (Database::LogUncommittedWrites): per table
    // the first records with the fields written, and every record's number
    // so that the others are counted. Emptied when a transaction begins,
    // commits or rolls back; left after a failed commit for the caller.
    struct WrittenTable
    {
        QString name;
        std::vector<LostRecord> shown;
        std::unordered_set<int64_t> records;
    };
    std::vector<WrittenTable> written;
    // The record the engine changed last (its update hook), for a write that
    // finds its record by key.
    int64_t lastWritten = 0;
    // Notes that `table`'s record was written; `fields()` gives the names of
    // the fields written (or a word for a deleted record), asked only for
    // the records the log names. Nothing outside a transaction.
    template <typename Fields>
    void noteWrite(const QString &table, int64_t record, Fields &&fields)
    {
        if (transDepth == 0)
            return;
        WrittenTable *t = nullptr;
        for (WrittenTable &w : written)
            if (w.name == table)
                t = &w;
        if (!t)
            t = &written.emplace_back(WrittenTable{table, {}, {}});
        t->records.insert(record);
        for (LostRecord &r : t->shown)
            if (r.record == record) {
                for (const QString &f : fields())
                    if (!r.fields.contains(f))
                        r.fields << f;
                return;
            }
        if (t->shown.size() < LostRecordsNamed)
            t->shown.push_back(LostRecord{record, fields()});
    }

    // The version of each table (Database::TableVersion): a new number from
    // nextTableVersion() on every change. Entries are never removed, so a
    // cursor may keep a pointer to its table's.
    std::unordered_map<QString, uint64_t> versions;
    uint64_t *versionOf(const QString &table);
    // Every table counts as changed (rollback, definition change).
    void touchAllTables();

    sqlite3_stmt *acquire(const QString &sql);
    void release(const QString &sql, sqlite3_stmt *stmt);
    // After a definition change the idle statements may name what is gone.
    void clearPool();

    ~Connection();
    bool isOpen() const { return db != nullptr; }
    void requireOpen() const;
    void requireWritable() const;
    std::shared_ptr<TableEntry> find(const QString &name) const;
    void loadCatalog();
    void saveEntry(const TableEntry &entry);
    // Closes the handle; the engine's result of folding the log back into
    // the file (SQLITE_OK when there was nothing to fold or it was done).
    int close();
    // After a rollback the rows a recordset remembers may be gone.
    void forgetCachedRows();
};

// What both kinds of recordset offer; Recordset forwards to it.
class RecordsetImpl
{
public:
    virtual ~RecordsetImpl() = default;
    // The database is closing: release every SQLite resource.
    virtual void detach() = 0;
    virtual bool isOpen() const = 0;
    virtual void forgetCachedRow() {}
    // Stores the writes this cursor holds back (see Connection::pendingWriter).
    virtual void flushWrites() {}
    virtual uint64_t tableVersion() const { return 0; }
    virtual QString name() const = 0;
    virtual bool isTable() const = 0;
    virtual QString index() const = 0;
    virtual void setIndex(const QString &name) = 0;
    virtual void seek(const QString &comparison, const QVariant *keys, size_t count) = 0;
    virtual QVariant fieldValue(int ordinal, const QVariant &value) const = 0;
    virtual bool updateFields(std::span<const QVariant> keys, std::span<const int> ordinals,
                              std::span<const QVariant> values, QVariant *stored, int64_t place) = 0;
    virtual bool noMatch() const = 0;
    virtual void moveFirst() = 0;
    virtual void moveLast() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual bool bof() const = 0;
    virtual bool eof() const = 0;
    virtual int32_t recordCount() const = 0;
    virtual void addNew() = 0;
    virtual void edit() = 0;
    virtual void update() = 0;
    virtual void cancelUpdate() = 0;
    virtual void remove() = 0;
    virtual EditModeEnum editMode() const = 0;
    virtual QVariant value(int ordinal) const = 0;
    virtual void setValue(int ordinal, const QVariant &value) = 0;
    virtual const std::vector<FieldDef> &fields() const = 0;
    virtual int fieldIndex(const QString &name) const = 0;
};

std::unique_ptr<RecordsetImpl> openTableCursor(const std::shared_ptr<Connection> &conn, const QString &table);
std::unique_ptr<RecordsetImpl> openSnapshot(const std::shared_ptr<Connection> &conn, const QString &sql,
                                            const QVariantList &params);

} // namespace dao::detail
