// The table-type cursor. Its position is the current record's rowid and its
// key on the current index; every move is one prepared statement that asks
// SQLite for the neighbour of that position in index order, so the cursor
// needs no snapshot of the table and sees changes made through other cursors.
//
// Index order is the key columns in declared order and direction, then the
// rowid ascending (how SQLite orders equal keys inside an index).
#include "platform/VbError.h"
#include "platform/dao/LostWrites.h"
#include "platform/dao/detail/Connection.h"
#include "platform/dao/detail/Values.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <exception>

#include <string>
#include <unordered_map>

namespace dao::detail {

namespace {

// One key value of the current position, held without QVariant so that
// rebinding it costs no allocation.
struct KeyVal
{
    int type = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double d = 0;
    std::string s;

    void read(sqlite3_stmt *st, int col)
    {
        type = sqlite3_column_type(st, col);
        switch (type) {
        case SQLITE_INTEGER:
            i = sqlite3_column_int64(st, col);
            break;
        case SQLITE_FLOAT:
            d = sqlite3_column_double(st, col);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            s.assign(static_cast<const char *>(sqlite3_column_blob(st, col)),
                     size_t(sqlite3_column_bytes(st, col)));
            break;
        default:
            break;
        }
    }
    void bind(sqlite3_stmt *st, int param) const
    {
        switch (type) {
        case SQLITE_INTEGER:
            sqlite3_bind_int64(st, param, i);
            break;
        case SQLITE_FLOAT:
            sqlite3_bind_double(st, param, d);
            break;
        case SQLITE_TEXT:
            sqlite3_bind_text(st, param, s.data(), int(s.size()), SQLITE_STATIC);
            break;
        case SQLITE_BLOB:
            sqlite3_bind_blob(st, param, s.data(), int(s.size()), SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_double(st, param, nullKey);
            break;
        }
    }
};

enum StmtKind : uint32_t {
    First,
    Last,
    NextRow, // (keys, rowid) after the position; only when every key ascends
    PrevRow,
    NextSame, // same key, larger rowid
    PrevSame,
    EqFirst, // level j: first with the first j keys equal
    EqLast,
    UniAfter, // level j, uniform direction: first j keys strictly after
    UniAtOrAfter,
    UniBefore,
    UniAtOrBefore,
    StepAfter, // level i: first i-1 keys equal, key i strictly after
    StepBefore,
    KeysOf, // the key of a rowid
};

struct IndexInfo
{
    QString name; // "" for stored order
    std::vector<int> fieldOrd;
    std::vector<bool> desc;
    std::vector<QString> keyCols; // quoted
    bool allAsc = true;

    size_t size() const { return fieldOrd.size(); }
    bool uniform(size_t j) const
    {
        for (size_t i = 1; i < j; ++i)
            if (desc[i] != desc[0])
                return false;
        return true;
    }
};

// Everything a cursor derives from its table's definition; made once per
// definition and shared by every cursor opened on the table.
struct Layout
{
    std::vector<FieldDef> fields;
    QHash<QString, int> byName;
    std::vector<DefaultSpec> defaults;
    QStringList columns;            // quoted
    std::vector<IndexInfo> indexes; // [0] stored order
    std::vector<IndexDef> indexDefs;
    std::vector<char> keyField;                // the field is in some index
    std::vector<char> requiredKey;             // ... in a primary or required one
    std::vector<int> checked;                  // fields whose stored value Update checks
    std::unordered_map<uint64_t, QString> sql; // positioning statements by index, kind and level
    QString loadSql;

    explicit Layout(const TableDef &def) : fields(def.Fields), indexDefs(def.Indexes)
    {
        for (int i = 0; i < int(fields.size()); ++i) {
            byName.insert(fields[size_t(i)].Name, i);
            defaults.push_back(parseDefault(fields[size_t(i)]));
            columns.append(quoteName(fields[size_t(i)].Name));
        }
        indexes.emplace_back();
        keyField.assign(fields.size(), 0);
        requiredKey.assign(fields.size(), 0);
        for (const IndexDef &x : def.Indexes) {
            IndexInfo info;
            info.name = x.Name;
            for (const IndexField &f : x.Fields) {
                info.fieldOrd.push_back(def.fieldIndex(f.Name));
                if (info.fieldOrd.back() >= 0) {
                    keyField[size_t(info.fieldOrd.back())] = 1;
                    if (x.Primary || x.Required)
                        requiredKey[size_t(info.fieldOrd.back())] = 1;
                }
                info.desc.push_back(f.Descending);
                info.keyCols.push_back(quoteName(keyColumnName(f.Name)));
                if (f.Descending)
                    info.allAsc = false;
            }
            indexes.push_back(std::move(info));
        }
        for (int i = 0; i < int(fields.size()); ++i) {
            const FieldDef &f = fields[size_t(i)];
            if (f.Required || ((f.Type == dbText || f.Type == dbMemo) && !f.AllowZeroLength) ||
                requiredKey[size_t(i)])
                checked.push_back(i);
        }
        loadSql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?")
                      .arg(columns.join(QLatin1Char(',')), quoteName(def.Name));
    }
};

class TableCursor final : public RecordsetImpl
{
public:
    TableCursor(std::shared_ptr<Connection> conn, const std::shared_ptr<TableEntry> &entry)
        : m_conn(std::move(conn)), m_db(m_conn->db), m_name(entry->def.Name), m_table(quoteName(m_name)),
          m_layout(layoutOf(*entry)), m_fields(m_layout->fields), m_byName(m_layout->byName),
          m_defaults(m_layout->defaults), m_columns(m_layout->columns), m_indexes(m_layout->indexes),
          m_indexDefs(m_layout->indexDefs), m_version(m_conn->versionOf(m_name))
    {
        m_stmts.resize(m_indexes.size());
        size_t longest = 0;
        for (const IndexInfo &ix : m_indexes)
            longest = std::max(longest, ix.size());
        m_key.resize(longest);
        m_seek.resize(longest);
        m_row.resize(m_fields.size());
        m_buffer.resize(m_fields.size());
        m_dirty.assign(m_fields.size(), 0);
        m_held.assign(m_fields.size(), 0);
        m_conn->open.push_back(this);
        m_open = true;
        // A new table-type cursor stands on the first record.
        if (!fetch(stmt(First)))
            m_bof = m_eof = true;
    }

    ~TableCursor() override
    {
        // Writes held back are stored as the cursor goes; only then can the
        // close fail. A destructor cannot raise: writes that cannot be
        // stored are lost, and the log says which fields of which record.
        if (!(m_holding && m_conn->pendingWriter == this)) {
            detach();
            return;
        }
        const std::vector<int> held = m_heldList;
        const int64_t record = m_rowid;
        try {
            detach();
        } catch (const std::exception &e) {
            LostRecord lost{record, {}};
            for (int i : held)
                lost.fields << m_fields[size_t(i)].Name;
            LogLostWrites(QStringLiteral("their recordset closed"), m_name, {&lost, 1}, e);
        }
    }

    void detach() override
    {
        if (!m_open)
            return;
        std::exception_ptr failed;
        if (m_holding && m_conn->pendingWriter == this) {
            try {
                flushWrites();
            } catch (...) {
                failed = std::current_exception();
            }
        }
        dropHeld();
        m_open = false;
        m_stmts.clear();
        m_count.reset();
        m_load.reset();
        m_insert.reset();
        m_delete.reset();
        m_updates.clear();
        m_updateShapes.clear();
        m_otherShape.valid = false;
        m_keyedUpdates.clear();
        auto &v = m_conn->open;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        if (failed)
            std::rethrow_exception(failed);
    }

    void flushWrites() override
    {
        if (!m_holding)
            return;
        // Forget the held writes first: a failure is reported once.
        const std::vector<char> fields = m_held;
        clearHeld();
        dropHeld();
        storeFields(fields, false);
    }

    bool isOpen() const override { return m_open; }
    uint64_t tableVersion() const override
    {
        requireOpen();
        return *m_version;
    }
    void forgetCachedRow() override { m_rowLoaded = false; }
    QString name() const override { return m_name; }
    bool isTable() const override { return true; }
    QString index() const override { return cur().name; }

    void setIndex(const QString &name) override
    {
        requireOpen();
        size_t found = 0;
        if (!name.isEmpty()) {
            for (size_t i = 1; i < m_indexes.size(); ++i)
                if (m_indexes[i].name == name)
                    found = i;
            if (found == 0)
                throw VbError(VbErr::DbNotIndexed);
        }
        m_cur = found;
        if (m_hasRow && !m_deleted) {
            // Keep the record: take its key on the new index.
            sqlite3_stmt *s = stmt(KeysOf);
            sqlite3_bind_int64(s, 1, m_rowid);
            ResetGuard guard(s);
            if (step(m_db, s)) {
                for (size_t i = 0; i < cur().size(); ++i)
                    m_key[i].read(s, int(i));
                return;
            }
        }
        m_hasRow = false;
    }

    void seek(const QString &comparison, const QVariant *keys, size_t count) override
    {
        requireOpen();
        const IndexInfo &ix = cur();
        if (ix.size() == 0)
            throw VbError(VbErr::DbNoCurrentIndex);
        if (count == 0 || count > ix.size())
            throw VbError(VbErr::InvalidProcedureCall);
        enum { Eq, Ge, Gt, Le, Lt } op;
        if (comparison == QLatin1String("="))
            op = Eq;
        else if (comparison == QLatin1String(">="))
            op = Ge;
        else if (comparison == QLatin1String(">"))
            op = Gt;
        else if (comparison == QLatin1String("<="))
            op = Le;
        else if (comparison == QLatin1String("<"))
            op = Lt;
        else
            throw VbError(VbErr::InvalidProcedureCall);
        for (size_t i = 0; i < count; ++i)
            m_seek[i] = toFieldValue(m_fields[ix.fieldOrd[i]], keys[i], false);
        m_mode = dbEditNone;
        const uint32_t j = uint32_t(count);
        // Keys of one direction: one statement on row values; mixed
        // directions: the equal prefix, then ever shorter prefixes.
        const bool uni = ix.uniform(count);
        bool found = false;
        switch (op) {
        case Eq:
            found = fetchSeek(EqFirst, j, j);
            break;
        case Ge:
            found = uni ? fetchSeek(UniAtOrAfter, j, j) : (fetchSeek(EqFirst, j, j) || stepAfter(j, false));
            break;
        case Gt:
            found = uni ? fetchSeek(UniAfter, j, j) : stepAfter(j, false);
            break;
        case Le:
            found = uni ? fetchSeek(UniAtOrBefore, j, j) : (fetchSeek(EqLast, j, j) || stepBefore(j, false));
            break;
        case Lt:
            found = uni ? fetchSeek(UniBefore, j, j) : stepBefore(j, false);
            break;
        }
        m_noMatch = !found;
        if (!found) {
            m_hasRow = false;
            const bool forward = op == Eq || op == Ge || op == Gt;
            m_eof = forward;
            m_bof = !forward;
        }
    }

    QVariant fieldValue(int ordinal, const QVariant &value) const override
    {
        requireOpen();
        requireOrdinal(ordinal);
        return toFieldValue(m_fields[size_t(ordinal)], value);
    }

    bool updateFields(std::span<const QVariant> keys, std::span<const int> ordinals,
                      std::span<const QVariant> values, QVariant *stored, int64_t place) override
    {
        requireOpen();
        m_conn->requireWritable();
        const IndexInfo &ix = cur();
        if (ix.size() == 0)
            throw VbError(VbErr::DbNoCurrentIndex);
        if (keys.empty() || keys.size() > ix.size())
            throw VbError(VbErr::InvalidProcedureCall);
        // Everything is converted and checked before anything is stored; a
        // number in field form already is used where it is, and bound as the
        // number it is (a finite number is nothing a check refuses).
        m_updateValues.resize(ordinals.size());
        m_updateAt.resize(ordinals.size());
        m_updateBind.resize(ordinals.size());
        for (size_t n = 0; n < ordinals.size(); ++n) {
            const int i = ordinals[n];
            requireOrdinal(i);
            if (m_layout->keyField[size_t(i)])
                throw VbError(VbErr::InvalidProcedureCall);
            const FieldDef &f = m_fields[size_t(i)];
            if (isFieldForm(f, values[n])) {
                m_updateAt[n] = &values[n];
                m_updateBind[n] = f.Type == dbDouble ? BindReal : BindWhole;
            } else {
                m_updateValues[n] = toFieldValue(f, values[n]);
                m_updateAt[n] = &m_updateValues[n];
                m_updateBind[n] = BindField;
                checkValue(size_t(i), m_updateValues[n]);
            }
        }
        // A key field sought by a value that is neither Null nor empty holds
        // that value in the record found: it needs no check.
        uint32_t known = 0;
        for (size_t k = 0; k < keys.size(); ++k) {
            const FieldDef &f = m_fields[size_t(ix.fieldOrd[k])];
            // A number in field form is sought as it is (and is neither Null
            // nor empty).
            if (isFieldForm(f, keys[k])) {
                m_seek[k] = keys[k];
                known |= uint32_t(1) << k;
                continue;
            }
            m_seek[k] = toFieldValue(f, keys[k], false);
            const QVariant &v = m_seek[k];
            if (v.isValid() && !(v.metaType().id() == QMetaType::QString &&
                                 static_cast<const QString *>(v.constData())->isEmpty()))
                known |= uint32_t(1) << k;
        }
        m_conn->flushPending();
        syncTable();

        // What follows from the fields written, the index and which keys are
        // known is worked out once for each set of fields (kept by the bits
        // of the fields when they come in order, each below 64).
        uint64_t fieldBits = 0;
        for (size_t n = 0; n < ordinals.size() && fieldBits != UINT64_MAX; ++n)
            fieldBits = ordinals[n] < 64 && (n == 0 || ordinals[n] > ordinals[n - 1])
                            ? fieldBits | uint64_t(1) << ordinals[n]
                            : UINT64_MAX;
        UpdateShape &shape = fieldBits != UINT64_MAX ? m_updateShapes[fieldBits] : m_otherShape;
        if (!shape.valid || shape.index != m_cur || shape.keyCount != keys.size() || shape.known != known ||
            !std::equal(ordinals.begin(), ordinals.end(), shape.ordinals.begin(), shape.ordinals.end())) {
            shape.valid = false;
            shape.index = m_cur;
            shape.keyCount = keys.size();
            shape.known = known;
            shape.ordinals.assign(ordinals.begin(), ordinals.end());
            std::string &statementKey = shape.statementKey;
            statementKey.assign(1, char(m_cur));
            statementKey += char(keys.size());
            for (const int i : ordinals)
                statementKey.append(reinterpret_cast<const char *>(&i), sizeof i);
            std::vector<int> sought;
            for (size_t k = 0; k < keys.size(); ++k) {
                const bool isKnown = known & (uint32_t(1) << k);
                if (isKnown)
                    sought.push_back(ix.fieldOrd[k]);
                statementKey += isKnown ? 'k' : 'n';
            }
            // The other fields not written that the table requires a value
            // in are checked as stored; only then is the record's place
            // needed apart.
            shape.others.clear();
            for (int i : m_layout->checked)
                if (std::find(ordinals.begin(), ordinals.end(), i) == ordinals.end() &&
                    std::find(sought.begin(), sought.end(), i) == sought.end())
                    shape.others.push_back(i);
            // Every key of a unique index, none of them Null or empty, finds
            // one record at most: the statement needs not pick the first.
            const IndexDef &def = m_indexDefs[size_t(m_cur) - 1];
            shape.single = shape.others.empty() && (def.Unique || def.Primary) && keys.size() == ix.size() &&
                           sought.size() == keys.size();
            shape.atPlace = nullptr;
            shape.bySearch = nullptr;
            shape.valid = true;
        }
        const std::vector<int> &others = shape.others;
        const bool single = shape.single;
        const auto sets = [&] {
            QStringList parts;
            for (int i : ordinals)
                parts.append(m_columns[qsizetype(i)] + QStringLiteral("=?"));
            return parts.join(QLatin1Char(','));
        };
        const auto bindValues = [&](sqlite3_stmt *s) {
            for (size_t n = 0; n < ordinals.size(); ++n) {
                const QVariant &v = *m_updateAt[n];
                switch (m_updateBind[n]) {
                case BindReal:
                    sqlite3_bind_double(s, int(n) + 1, *static_cast<const double *>(v.constData()));
                    break;
                case BindWhole:
                    sqlite3_bind_int(s, int(n) + 1, *static_cast<const int *>(v.constData()));
                    break;
                case BindField:
                    bindFieldValue(s, int(n) + 1, m_fields[size_t(ordinals[n])].Type, v);
                    break;
                }
            }
            return int(ordinals.size()) + 1;
        };
        bool written = false;
        if (place != 0 && single) {
            // The record where the caller saw it, when it is still there
            // with those keys (the place of one deleted may be taken again).
            if (!shape.atPlace)
                shape.atPlace = &m_keyedUpdates[shape.statementKey + 'p'];
            KeyedUpdate &u = *shape.atPlace;
            if (!u.update)
                u.update = PooledStmt(*m_conn, QStringLiteral("UPDATE %1 SET %2 WHERE rowid=? AND %3")
                                                   .arg(m_table, sets(), equalPrefix(ix, keys.size())));
            sqlite3_stmt *s = u.update.get();
            const int p = bindValues(s);
            sqlite3_bind_int64(s, p, place);
            bindSeek(s, uint32_t(keys.size()), p + 1);
            ResetGuard guard(s);
            step(m_db, s);
            written = sqlite3_changes(m_db) != 0;
        }
        if (!written) {
            if (!shape.bySearch)
                shape.bySearch = &m_keyedUpdates[shape.statementKey];
            KeyedUpdate &u = *shape.bySearch;
            if (!u.update && single)
                u.update = PooledStmt(*m_conn, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                                   .arg(m_table, sets(), equalPrefix(ix, keys.size())));
            if (!u.update) {
                const QString first = QStringLiteral("SELECT rowid FROM %1 WHERE %2%3")
                                          .arg(m_table, equalPrefix(ix, keys.size()), orderBy(ix, false));
                QStringList read;
                for (int i : others)
                    read.append(m_columns[qsizetype(i)]);
                if (!others.empty())
                    u.locate = PooledStmt(*m_conn, QStringLiteral("SELECT rowid,%1 FROM %2 WHERE %3%4")
                                                       .arg(read.join(QLatin1Char(',')), m_table,
                                                            equalPrefix(ix, keys.size()), orderBy(ix, false)));
                u.update = PooledStmt(*m_conn, QStringLiteral("UPDATE %1 SET %2 WHERE rowid=%3")
                                                   .arg(m_table, sets(),
                                                        others.empty() ? QStringLiteral("(") + first + QLatin1Char(')')
                                                                       : QStringLiteral("?")));
            }
            sqlite3_stmt *s = u.update.get();
            const int p = bindValues(s);
            if (others.empty()) {
                bindSeek(s, uint32_t(keys.size()), p);
            } else {
                sqlite3_stmt *l = u.locate.get();
                bindSeek(l, uint32_t(keys.size()), 1);
                ResetGuard guard(l);
                if (!step(m_db, l))
                    return false;
                for (size_t n = 0; n < others.size(); ++n) {
                    const size_t i = size_t(others[n]);
                    const QVariant v = columnFieldValue(l, int(n) + 1, m_fields[i].Type);
                    checkValue(i, v);
                    if (m_layout->requiredKey[i] && !v.isValid())
                        throw VbError(VbErr::DbKeyNull);
                }
                sqlite3_bind_int64(s, p, sqlite3_column_int64(l, 0));
            }
            ResetGuard guard(s);
            step(m_db, s);
            if (sqlite3_changes(m_db) == 0)
                return false;
        }
        *m_version = nextTableVersion();
        m_conn->noteWrite(m_name, m_conn->lastWritten, [&] {
            QStringList names;
            for (const int i : ordinals)
                names << m_fields[size_t(i)].Name;
            return names;
        });
        if (stored)
            for (size_t n = 0; n < ordinals.size(); ++n)
                if (&stored[n] != m_updateAt[n]) // `stored` may be the values
                    stored[n] = *m_updateAt[n];
        return true;
    }

    bool noMatch() const override { return m_noMatch; }

    void moveFirst() override
    {
        requireOpen();
        m_mode = dbEditNone;
        if (!fetch(stmt(First)))
            noRecords();
    }

    void moveLast() override
    {
        requireOpen();
        m_mode = dbEditNone;
        if (!fetch(stmt(Last)))
            noRecords();
    }

    void moveNext() override
    {
        requireOpen();
        m_mode = dbEditNone;
        if (!m_hasRow) {
            if (m_eof)
                throw VbError(VbErr::DbNoCurrentRecord);
            if (!fetch(stmt(First)))
                m_bof = m_eof = true;
            return;
        }
        const IndexInfo &ix = cur();
        const uint32_t n = uint32_t(ix.size());
        bool found;
        if (ix.allAsc) {
            found = fetchAtKey(NextRow, 0, n, true);
        } else {
            found = fetchAtKey(NextSame, 0, n, true) || stepAfter(n, true);
        }
        if (!found) {
            m_hasRow = false;
            m_eof = true;
            m_bof = false;
        }
    }

    void movePrevious() override
    {
        requireOpen();
        m_mode = dbEditNone;
        if (!m_hasRow) {
            if (m_bof)
                throw VbError(VbErr::DbNoCurrentRecord);
            if (!fetch(stmt(Last)))
                m_bof = m_eof = true;
            return;
        }
        const IndexInfo &ix = cur();
        const uint32_t n = uint32_t(ix.size());
        bool found;
        if (ix.allAsc) {
            found = fetchAtKey(PrevRow, 0, n, true);
        } else {
            found = fetchAtKey(PrevSame, 0, n, true) || stepBefore(n, true);
        }
        if (!found) {
            m_hasRow = false;
            m_bof = true;
            m_eof = false;
        }
    }

    bool bof() const override { return m_bof && !m_hasRow; }
    bool eof() const override { return m_eof && !m_hasRow; }

    int32_t recordCount() const override
    {
        requireOpen();
        if (!m_count)
            m_count = PooledStmt(*m_conn, QStringLiteral("SELECT count(*) FROM %1").arg(m_table));
        ResetGuard guard(m_count.get());
        step(m_db, m_count.get());
        return int32_t(sqlite3_column_int64(m_count.get(), 0));
    }

    void addNew() override
    {
        requireOpen();
        m_conn->requireWritable();
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_buffer[i] = evaluateDefault(m_defaults[i], m_fields[i]);
        clearDirty();
        m_mode = dbEditAdd;
    }

    void edit() override
    {
        requireOpen();
        m_conn->requireWritable();
        requireRecord();
        loadRow();
        // The edit buffer holds only the fields set since; the others are
        // read from the record.
        clearDirty();
        m_mode = dbEditInProgress;
    }

    void update() override
    {
        requireOpen();
        if (m_mode == dbEditNone)
            throw VbError(VbErr::DbUpdateWithoutEdit);
        m_conn->requireWritable();
        validate();
        // Writes another cursor holds back are stored before this one.
        if (m_conn->pendingWriter && m_conn->pendingWriter != this)
            m_conn->flushPending();
        bool keyChanged = m_mode == dbEditAdd;
        const bool changes = m_mode == dbEditAdd || !m_dirtyList.empty();
        if (m_mode == dbEditAdd) {
            flushWrites();
            if (!m_insert) {
                QStringList marks;
                for (size_t i = 0; i < m_fields.size(); ++i)
                    marks.append(QStringLiteral("?"));
                m_insert = PooledStmt(*m_conn, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(m_table, m_columns.join(QLatin1Char(',')),
                                                        marks.join(QLatin1Char(','))));
            }
            sqlite3_stmt *s = m_insert.get();
            for (size_t i = 0; i < m_fields.size(); ++i)
                bindFieldValue(s, int(i) + 1, m_fields[i].Type, m_buffer[i]);
            {
                ResetGuard guard(s);
                step(m_db, s);
            }
            m_rowid = sqlite3_last_insert_rowid(m_db);
            m_seenDeletes = m_conn->deletes;
            m_conn->noteWrite(m_name, m_rowid, [&] {
                QStringList names;
                for (const FieldDef &f : m_fields)
                    names << f.Name;
                return names;
            });
        } else {
            const bool any = !m_dirtyList.empty();
            for (int i : m_dirtyList)
                if (m_layout->keyField[size_t(i)])
                    keyChanged = true;
            // Inside a transaction, a write that moves the record in no index
            // to a record known to exist is held back (see Connection).
            if (any && !keyChanged && m_conn->transDepth > 0 && m_seenDeletes == m_conn->deletes) {
                for (int i : m_dirtyList) {
                    if (!m_held[size_t(i)]) {
                        m_held[size_t(i)] = 1;
                        m_heldList.push_back(i);
                    }
                }
                m_holding = true;
                m_conn->pendingWriter = this;
                m_conn->pendingTable = m_name;
            } else if (any) {
                // One statement for this write and any held back before it.
                std::vector<char> marked = m_dirty;
                if (m_holding) {
                    for (int i : m_heldList)
                        marked[size_t(i)] = 1;
                    clearHeld();
                    dropHeld();
                }
                storeFields(marked, true);
                m_seenDeletes = m_conn->deletes;
            }
        }
        // The cursor stands on the stored record, at its (possibly new) key.
        m_hasRow = true;
        m_deleted = false;
        m_bof = m_eof = false;
        if (m_mode == dbEditAdd) {
            m_row.swap(m_buffer);
        } else {
            for (int i : m_dirtyList)
                m_row[size_t(i)].swap(m_buffer[size_t(i)]);
        }
        m_mode = dbEditNone;
        if (changes)
            *m_version = nextTableVersion();
        m_rowLoaded = true;
        m_loadedVersion = *m_version;
        m_rowValid = true;
        // The key changes only with a field of some index.
        if (keyChanged && cur().size() > 0) {
            sqlite3_stmt *s = stmt(KeysOf);
            sqlite3_bind_int64(s, 1, m_rowid);
            ResetGuard guard(s);
            step(m_db, s);
            for (size_t i = 0; i < cur().size(); ++i)
                m_key[i].read(s, int(i));
        }
    }

    void cancelUpdate() override
    {
        requireOpen();
        if (m_mode == dbEditNone)
            throw VbError(VbErr::DbUpdateWithoutEdit);
        m_mode = dbEditNone;
    }

    void remove() override
    {
        requireOpen();
        m_conn->requireWritable();
        m_mode = dbEditNone;
        requireRecord();
        flushWrites();
        syncTable();
        if (!m_delete)
            m_delete = PooledStmt(*m_conn, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(m_table));
        sqlite3_bind_int64(m_delete.get(), 1, m_rowid);
        ResetGuard guard(m_delete.get());
        step(m_db, m_delete.get());
        ++m_conn->deletes;
        m_conn->noteWrite(m_name, m_rowid, [] { return QStringList{QStringLiteral("(deleted)")}; });
        *m_version = nextTableVersion();
        m_deleted = true;
        m_rowLoaded = false;
    }

    EditModeEnum editMode() const override { return m_mode; }

    QVariant value(int ordinal) const override
    {
        requireOpen();
        requireOrdinal(ordinal);
        if (m_mode != dbEditNone)
            return edited(size_t(ordinal));
        requireRecord();
        loadRow();
        return m_row[size_t(ordinal)];
    }

    void setValue(int ordinal, const QVariant &value) override
    {
        requireOpen();
        requireOrdinal(ordinal);
        if (m_mode == dbEditNone)
            throw VbError(VbErr::DbUpdateWithoutEdit);
        m_buffer[size_t(ordinal)] = toFieldValue(m_fields[size_t(ordinal)], value);
        if (!m_dirty[size_t(ordinal)]) {
            m_dirty[size_t(ordinal)] = 1;
            m_dirtyList.push_back(ordinal);
        }
    }

    const std::vector<FieldDef> &fields() const override { return m_fields; }
    int fieldIndex(const QString &name) const override { return m_byName.value(name, -1); }

private:
    static std::shared_ptr<Layout> layoutOf(TableEntry &entry)
    {
        if (!entry.cursorLayout)
            entry.cursorLayout = std::make_shared<Layout>(entry.def);
        return std::static_pointer_cast<Layout>(entry.cursorLayout);
    }

    const IndexInfo &cur() const { return m_indexes[m_cur]; }

    void requireOpen() const
    {
        if (!m_open)
            throw VbError(VbErr::DbInvalidOperation);
    }
    void requireOrdinal(int ordinal) const
    {
        if (ordinal < 0 || ordinal >= int(m_fields.size()))
            throw VbError(VbErr::DbItemNotFound);
    }
    void requireRecord() const
    {
        if (!m_hasRow)
            throw VbError(VbErr::DbNoCurrentRecord);
        if (m_deleted)
            throw VbError(VbErr::DbRecordDeleted);
    }
    void noRecords()
    {
        m_hasRow = false;
        m_bof = m_eof = true;
        throw VbError(VbErr::DbNoCurrentRecord);
    }

    void loadRow() const
    {
        // A record changed through another cursor since it was read is read
        // again.
        if (m_rowLoaded && m_loadedVersion == *m_version)
            return;
        const_cast<TableCursor *>(this)->syncTable();
        if (!m_load)
            m_load = PooledStmt(*m_conn, m_layout->loadSql);
        sqlite3_bind_int64(m_load.get(), 1, m_rowid);
        ResetGuard guard(m_load.get());
        if (!step(m_db, m_load.get()))
            throw VbError(VbErr::DbRecordDeleted);
        m_rowValid = false;
        m_loadedVersion = *m_version;
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_row[i] = columnFieldValue(m_load.get(), int(i), m_fields[i].Type);
        m_rowLoaded = true;
    }

    // The check of one field's value when a record is stored: a value where
    // the field requires one, a text where it allows no empty one.
    void checkValue(size_t i, const QVariant &v) const
    {
        const FieldDef &f = m_fields[i];
        if (!v.isValid()) {
            if (f.Required)
                throw VbError(VbErr::DbFieldRequired, VbError::standardDescription(VbErr::DbFieldRequired) +
                                                          QStringLiteral(" (") + f.Name + QLatin1Char(')'));
        } else if ((f.Type == dbText || f.Type == dbMemo) && !f.AllowZeroLength &&
                   static_cast<const QString *>(v.constData())->isEmpty()) {
            throw VbError(VbErr::DbZeroLengthNotAllowed);
        }
    }

    // Record checks made when a record is stored.
    void validate() const
    {
        const auto check = [this](size_t i) { checkValue(i, edited(i)); };
        // A record this cursor stored has valid values in the fields not set
        // since: only those set need checking.
        if (m_mode == dbEditInProgress && m_rowValid) {
            for (int i : m_dirtyList)
                check(size_t(i));
            for (int i : m_dirtyList)
                if (m_layout->requiredKey[size_t(i)] && !edited(size_t(i)).isValid())
                    throw VbError(VbErr::DbKeyNull);
            return;
        }
        for (size_t i = 0; i < m_fields.size(); ++i)
            check(i);
        for (size_t x = 0; x < m_indexDefs.size(); ++x) {
            if (!m_indexDefs[x].Primary && !m_indexDefs[x].Required)
                continue;
            for (int ord : m_indexes[x + 1].fieldOrd)
                if (!edited(size_t(ord)).isValid())
                    throw VbError(VbErr::DbKeyNull);
        }
    }

    // Statement cache of the current index.
    sqlite3_stmt *stmt(StmtKind kind, uint32_t level = 0)
    {
        auto &stmts = m_stmts[m_cur];
        const uint32_t key = (uint32_t(kind) << 8) | level;
        auto it = stmts.find(key);
        if (it != stmts.end())
            return it->second.get();
        QString &sql = m_layout->sql[(uint64_t(m_cur) << 32) | key];
        if (sql.isEmpty())
            sql = sqlFor(m_indexes[m_cur], kind, level);
        return stmts.emplace(key, PooledStmt(*m_conn, sql)).first->second.get();
    }

    QString orderBy(const IndexInfo &ix, bool reverse) const
    {
        QStringList parts;
        for (size_t i = 0; i < ix.size(); ++i)
            parts.append(ix.keyCols[i] +
                         ((ix.desc[i] != reverse) ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
        parts.append(reverse ? QStringLiteral("rowid DESC") : QStringLiteral("rowid ASC"));
        return QStringLiteral(" ORDER BY ") + parts.join(QLatin1Char(',')) + QStringLiteral(" LIMIT 1");
    }

    static QString marks(size_t n)
    {
        QStringList m;
        for (size_t i = 0; i < n; ++i)
            m.append(QStringLiteral("?"));
        return m.join(QLatin1Char(','));
    }

    static QString cols(const IndexInfo &ix, size_t n)
    {
        QStringList c;
        for (size_t i = 0; i < n; ++i)
            c.append(ix.keyCols[i]);
        return c.join(QLatin1Char(','));
    }

    static QString equalPrefix(const IndexInfo &ix, size_t n)
    {
        QStringList c;
        for (size_t i = 0; i < n; ++i)
            c.append(ix.keyCols[i] + QStringLiteral("=?"));
        return c.join(QStringLiteral(" AND "));
    }

    QString sqlFor(const IndexInfo &ix, StmtKind kind, uint32_t level) const
    {
        const size_t n = ix.size();
        QString select = QStringLiteral("SELECT rowid");
        for (size_t i = 0; i < n; ++i)
            select += QLatin1Char(',') + ix.keyCols[i];
        select += QStringLiteral(" FROM ") + m_table;
        auto withRowid = [&](const QString &op) {
            const QString c = n ? cols(ix, n) + QStringLiteral(",rowid") : QStringLiteral("rowid");
            return QStringLiteral(" WHERE (%1) %2 (%3)").arg(c, op, marks(n + 1));
        };
        auto same = [&](const QString &op) {
            QString w = QStringLiteral(" WHERE ") + equalPrefix(ix, n);
            return w + (n ? QStringLiteral(" AND ") : QString()) + QStringLiteral("rowid ") + op +
                   QStringLiteral(" ?");
        };
        // "after" and "before" are in index order: on descending keys the
        // comparison of the values is the mirror image.
        auto uni = [&](const char *ascOp, const char *descOp) {
            const QString op = QString::fromLatin1(ix.desc[0] ? descOp : ascOp);
            return QStringLiteral(" WHERE (%1) %2 (%3)").arg(cols(ix, level), op, marks(level));
        };
        auto stepAt = [&](bool after) {
            QString w = QStringLiteral(" WHERE ") + equalPrefix(ix, level - 1);
            if (level > 1)
                w += QStringLiteral(" AND ");
            const bool greater = after != bool(ix.desc[level - 1]);
            return w + ix.keyCols[level - 1] + (greater ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
        };
        switch (kind) {
        case First:
            return select + orderBy(ix, false);
        case Last:
            return select + orderBy(ix, true);
        case NextRow:
            return select + withRowid(QStringLiteral(">")) + orderBy(ix, false);
        case PrevRow:
            return select + withRowid(QStringLiteral("<")) + orderBy(ix, true);
        case NextSame:
            return select + same(QStringLiteral(">")) + orderBy(ix, false);
        case PrevSame:
            return select + same(QStringLiteral("<")) + orderBy(ix, true);
        case EqFirst:
            return select + QStringLiteral(" WHERE ") + equalPrefix(ix, level) + orderBy(ix, false);
        case EqLast:
            return select + QStringLiteral(" WHERE ") + equalPrefix(ix, level) + orderBy(ix, true);
        case UniAfter:
            return select + uni(">", "<") + orderBy(ix, false);
        case UniAtOrAfter:
            return select + uni(">=", "<=") + orderBy(ix, false);
        case UniBefore:
            return select + uni("<", ">") + orderBy(ix, true);
        case UniAtOrBefore:
            return select + uni("<=", ">=") + orderBy(ix, true);
        case StepAfter:
            return select + stepAt(true) + orderBy(ix, false);
        case StepBefore:
            return select + stepAt(false) + orderBy(ix, true);
        case KeysOf:
            return QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?")
                .arg(n ? cols(ix, n) : QStringLiteral("rowid"), m_table);
        }
        return {};
    }

    // Steps a positioning statement; on a row the cursor moves there.
    bool fetch(sqlite3_stmt *s)
    {
        ResetGuard guard(s);
        // Held writes go with the record the cursor leaves.
        flushWrites();
        if (!step(m_db, s))
            return false;
        const IndexInfo &ix = cur();
        m_rowid = sqlite3_column_int64(s, 0);
        for (size_t i = 0; i < ix.size(); ++i)
            m_key[i].read(s, int(i) + 1);
        m_hasRow = true;
        m_deleted = false;
        m_rowLoaded = false;
        m_bof = m_eof = false;
        m_seenDeletes = m_conn->deletes;
        return true;
    }

    // A field's value in edit mode: as set since AddNew / Edit, else as stored.
    const QVariant &edited(size_t i) const
    {
        return (m_mode == dbEditAdd || m_dirty[i]) ? m_buffer[i] : m_row[i];
    }

    // Stores the marked fields of the record with one UPDATE: the values as
    // set in edit mode (edits) or as the cursor holds them.
    void storeFields(const std::vector<char> &marked, bool edits)
    {
        std::string mask(marked.begin(), marked.end());
        PooledStmt &u = m_updates[mask];
        if (!u) {
            QStringList sets;
            for (size_t i = 0; i < m_fields.size(); ++i)
                if (marked[i])
                    sets.append(m_columns[qsizetype(i)] + QStringLiteral("=?"));
            u = PooledStmt(
                *m_conn,
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(m_table, sets.join(QLatin1Char(','))));
        }
        int p = 1;
        for (size_t i = 0; i < m_fields.size(); ++i)
            if (marked[i])
                bindFieldValue(u.get(), p++, m_fields[i].Type, edits ? edited(i) : m_row[i]);
        sqlite3_bind_int64(u.get(), p, m_rowid);
        {
            ResetGuard guard(u.get());
            step(m_db, u.get());
        }
        if (sqlite3_changes(m_db) == 0)
            throw VbError(VbErr::DbRecordDeleted);
        m_conn->noteWrite(m_name, m_rowid, [&] {
            QStringList names;
            for (size_t i = 0; i < m_fields.size(); ++i)
                if (marked[i])
                    names << m_fields[i].Name;
            return names;
        });
    }

    void clearDirty()
    {
        for (int i : m_dirtyList)
            m_dirty[size_t(i)] = 0;
        m_dirtyList.clear();
    }

    void clearHeld()
    {
        for (int i : m_heldList)
            m_held[size_t(i)] = 0;
        m_heldList.clear();
    }

    void dropHeld()
    {
        m_holding = false;
        if (m_conn->pendingWriter == this)
            m_conn->pendingWriter = nullptr;
    }

    // This cursor is about to read or write its table: writes another
    // cursor holds back on the same table are stored first.
    void syncTable()
    {
        RecordsetImpl *w = m_conn->pendingWriter;
        if (w && w != this && m_conn->pendingTable == m_name)
            w->flushWrites();
    }

    void bindSeek(sqlite3_stmt *s, uint32_t count, int first = 1)
    {
        const IndexInfo &ix = cur();
        for (uint32_t i = 0; i < count; ++i)
            bindFieldValue(s, int(i) + first, m_fields[size_t(ix.fieldOrd[i])].Type, m_seek[i], true);
    }

    bool fetchSeek(StmtKind kind, uint32_t level, uint32_t count)
    {
        sqlite3_stmt *s = stmt(kind, level);
        bindSeek(s, count);
        return fetch(s);
    }

    // A statement bound with the current key (count values) and, when
    // withRowid, the current rowid after them.
    bool fetchAtKey(StmtKind kind, uint32_t level, uint32_t count, bool withRowid)
    {
        sqlite3_stmt *s = stmt(kind, level);
        for (uint32_t i = 0; i < count; ++i)
            m_key[i].bind(s, int(i) + 1);
        if (withRowid)
            sqlite3_bind_int64(s, int(count) + 1, m_rowid);
        return fetch(s);
    }

    // The first record whose first j keys come strictly after the given ones
    // in index order: those that share the longest prefix come first.
    bool stepAfter(uint32_t j, bool fromKey)
    {
        for (uint32_t i = j; i >= 1; --i) {
            if (fromKey ? fetchAtKey(StepAfter, i, i, false) : fetchSeek(StepAfter, i, i))
                return true;
        }
        return false;
    }

    bool stepBefore(uint32_t j, bool fromKey)
    {
        for (uint32_t i = j; i >= 1; --i) {
            if (fromKey ? fetchAtKey(StepBefore, i, i, false) : fetchSeek(StepBefore, i, i))
                return true;
        }
        return false;
    }

    std::shared_ptr<Connection> m_conn;
    sqlite3 *m_db;
    QString m_name;
    QString m_table; // quoted
    // What the cursor derives from the table's definition, shared by every
    // cursor on the table.
    std::shared_ptr<Layout> m_layout;
    const std::vector<FieldDef> &m_fields;
    const QHash<QString, int> &m_byName;
    const std::vector<DefaultSpec> &m_defaults;
    const QStringList &m_columns;            // quoted
    const std::vector<IndexInfo> &m_indexes; // [0] stored order
    const std::vector<IndexDef> &m_indexDefs;
    uint64_t *m_version; // the table's version (Connection::versionOf)
    std::vector<std::unordered_map<uint32_t, PooledStmt>> m_stmts; // per index
    size_t m_cur = 0;
    bool m_open = false;

    bool m_hasRow = false;
    bool m_deleted = false;
    bool m_bof = false;
    bool m_eof = false;
    bool m_noMatch = false;
    sqlite3_int64 m_rowid = 0;
    std::vector<KeyVal> m_key;
    std::vector<QVariant> m_seek;

    mutable bool m_rowLoaded = false;
    mutable std::vector<QVariant> m_row;
    mutable PooledStmt m_load;
    mutable PooledStmt m_count;

    EditModeEnum m_mode = dbEditNone;
    std::vector<QVariant> m_buffer;
    std::vector<char> m_dirty;
    std::vector<int> m_dirtyList; // the fields set in edit mode, in m_dirty
    std::vector<char> m_held;     // fields written but held back
    std::vector<int> m_heldList;
    mutable bool m_rowValid = false;      // m_row passed the checks of Update
    mutable uint64_t m_loadedVersion = 0; // the table's version when m_row was read
    bool m_holding = false;
    uint64_t m_seenDeletes = 0; // Connection::deletes when the record was last seen
    PooledStmt m_insert;
    PooledStmt m_delete;
    std::unordered_map<std::string, PooledStmt> m_updates;
    // The statements of updateFields by index, key count and fields: the
    // record's place and its checked fields (only when some are), the write.
    struct KeyedUpdate
    {
        PooledStmt locate;
        PooledStmt update;
    };
    std::unordered_map<std::string, KeyedUpdate> m_keyedUpdates;
    std::vector<QVariant> m_updateValues;        // values converted to field form
    std::vector<const QVariant *> m_updateAt;    // each value in field form, given or converted
    // How each value is bound: a finite real of a Double field, a whole
    // number of a Long field, or any other value in field form.
    enum UpdateBind : char { BindReal, BindWhole, BindField };
    std::vector<UpdateBind> m_updateBind;
    // What updateFields worked out for a set of fields it wrote (on index
    // `index`, with `keyCount` keys, those of the bits of `known` neither
    // Null nor empty): the fields it checks as stored, whether the keys find
    // one record at most, and its statements (null until used).
    struct UpdateShape
    {
        bool valid = false;
        size_t index = 0;
        size_t keyCount = 0;
        uint32_t known = 0;
        std::vector<int> ordinals;
        std::string statementKey; // in m_keyedUpdates
        std::vector<int> others;
        bool single = false;
        KeyedUpdate *atPlace = nullptr;
        KeyedUpdate *bySearch = nullptr;
    };
    std::unordered_map<uint64_t, UpdateShape> m_updateShapes; // by the bits of the fields
    UpdateShape m_otherShape;                                 // fields out of order or above 63
};

} // namespace

std::unique_ptr<RecordsetImpl> openTableCursor(const std::shared_ptr<Connection> &conn, const QString &table)
{
    auto entry = conn->find(table);
    if (!entry)
        throw VbError(VbErr::DbObjectNotFound);
    return std::make_unique<TableCursor>(conn, entry);
}

} // namespace dao::detail
