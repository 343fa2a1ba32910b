#include "platform/dao/DaoBulk.h"

#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/dao/detail/Connection.h"
#include "platform/dao/detail/Values.h"

#include <QStringConverter>
#include <QStringList>

#include <cfloat>
#include <cmath>

#include <algorithm>

namespace dao {

namespace detail {

// The connection behind a Database, for the whole-table passes.
struct BulkAccess
{
    static const std::shared_ptr<Connection> &of(Database &db) { return db.m_conn; }
};

} // namespace detail

namespace {

using detail::Connection;

std::shared_ptr<detail::TableEntry> requireTable(Connection &c, const QString &name)
{
    c.requireOpen();
    auto e = c.find(name);
    if (!e)
        throw VbError(VbErr::DbObjectNotFound);
    return e;
}

// Whether the value is already in the form the field stores, so that the
// general conversion could neither change nor refuse it.
bool inFieldForm(const FieldDef &f, const QVariant &v)
{
    const int id = v.metaType().id();
    switch (f.Type) {
    case dbBoolean:
        return id == QMetaType::Bool;
    case dbByte:
    case dbInteger:
    case dbLong: {
        if (id != QMetaType::Int)
            return false;
        const int n = *static_cast<const int *>(v.constData());
        return f.Type == dbLong || (f.Type == dbByte && n >= 0 && n <= 255) ||
               (f.Type == dbInteger && n >= -32768 && n <= 32767);
    }
    case dbSingle:
        return id == QMetaType::Float && std::isfinite(*static_cast<const float *>(v.constData()));
    case dbDouble:
        return id == QMetaType::Double && std::isfinite(*static_cast<const double *>(v.constData()));
    case dbText:
        return id == QMetaType::QString &&
               static_cast<const QString *>(v.constData())->size() <= detail::reportedSize(dbText, f.Size);
    case dbMemo:
        return id == QMetaType::QString;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------- reading

TableReader::TableReader(Database &db, const QString &table, const QString &index)
    : TableReader(db, table, index, QStringList())
{
}

TableReader::TableReader(Database &db, const QString &table, const QString &index, const QStringList &fields)
{
    prepare(db, table, index, fields, QString(), QString());
}

TableReader::TableReader(Database &db, const QString &table, const QString &key, int32_t low, int32_t high)
{
    auto e = requireTable(*detail::BulkAccess::of(db), table);
    const int at = std::find_if(e->def.Fields.begin(), e->def.Fields.end(),
                                [&](const FieldDef &f) { return f.Name.compare(key, Qt::CaseInsensitive) == 0; }) -
                   e->def.Fields.begin();
    if (at == int(e->def.Fields.size()))
        throw VbError(VbErr::DbItemNotFound);
    const QString column = detail::quoteName(e->def.Fields[size_t(at)].Name);
    prepare(db, table, QString(), QStringList(), column + QStringLiteral(" BETWEEN ?1 AND ?2"), column);
    sqlite3_bind_int(m_stmt, 1, low);
    sqlite3_bind_int(m_stmt, 2, high);
}

void TableReader::prepare(Database &db, const QString &table, const QString &index, const QStringList &fields,
                          const QString &where, const QString &orderBy)
{
    m_conn = detail::BulkAccess::of(db);
    // Writes a cursor still holds back must be in the table before it is read.
    m_conn->flushPending();
    auto e = requireTable(*m_conn, table);
    if (fields.isEmpty()) {
        m_fields = e->def.Fields;
    } else {
        for (const QString &name : fields) {
            const auto at = std::find_if(e->def.Fields.begin(), e->def.Fields.end(), [&](const FieldDef &f) {
                return f.Name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (at == e->def.Fields.end())
                throw VbError(VbErr::DbItemNotFound);
            m_fields.push_back(*at);
        }
    }
    m_table = detail::quoteName(e->def.Name);
    for (const FieldDef &f : m_fields)
        m_types.push_back(f.Type);

    // The order of a table-type recordset: the index's key columns in their
    // directions, then the rowid ascending; the stored order is the rowid.
    QStringList order;
    if (!orderBy.isEmpty()) {
        order.append(orderBy);
    } else if (!index.isEmpty()) {
        const int at = e->def.indexIndex(index);
        if (at < 0)
            throw VbError(VbErr::DbNotIndexed);
        for (const IndexField &f : e->def.Indexes[size_t(at)].Fields)
            order.append(detail::quoteName(detail::keyColumnName(f.Name)) +
                         (f.Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    }
    if (orderBy.isEmpty())
        order.append(QStringLiteral("rowid ASC"));
    QStringList columns;
    for (const FieldDef &f : m_fields)
        columns.append(detail::quoteName(f.Name));
    // The record's place comes after the fields (see Place).
    columns.append(QStringLiteral("rowid"));
    m_sql = QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                .arg(columns.join(QLatin1Char(',')), m_table,
                     where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where, order.join(QLatin1Char(',')));
    m_stmt = m_conn->acquire(m_sql);
}

TableReader::~TableReader()
{
    if (m_stmt)
        m_conn->release(m_sql, m_stmt);
}

int TableReader::Ordinal(const QString &name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    throw VbError(VbErr::DbItemNotFound);
}

int32_t TableReader::RecordCount() const
{
    m_conn->requireOpen();
    detail::Stmt s(m_conn->db, QStringLiteral("SELECT count(*) FROM %1").arg(m_table));
    detail::ResetGuard guard(s.get());
    detail::step(m_conn->db, s.get());
    return int32_t(sqlite3_column_int64(s.get(), 0));
}

bool TableReader::Next()
{
    if (m_done)
        return false;
    m_conn->requireOpen();
    if (detail::step(m_conn->db, m_stmt))
        return true;
    // Ends the read at once, so that no statement stays open.
    sqlite3_reset(m_stmt);
    m_done = true;
    return false;
}

QVariant TableReader::Value(int ordinal) const
{
    if (ordinal < 0 || ordinal >= int(m_fields.size()))
        throw VbError(VbErr::DbItemNotFound);
    const int16_t type = m_fields[size_t(ordinal)].Type;
    if ((type == dbText || type == dbMemo) && sqlite3_column_type(m_stmt, ordinal) != SQLITE_NULL) {
        // Decoded from the UTF-8 the database keeps, as Text decodes it.
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, ordinal));
        if (!p)
            detail::throwSqlite(m_conn->db, sqlite3_errcode(m_conn->db)); // out of memory
        return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, ordinal));
    }
    return detail::columnFieldValue(m_stmt, ordinal, type);
}

bool TableReader::IsNull(int ordinal) const
{
    return sqlite3_column_type(m_stmt, ordinal) == SQLITE_NULL;
}

int32_t TableReader::Whole(int ordinal) const
{
    const int n = sqlite3_column_int(m_stmt, ordinal);
    switch (m_fields[size_t(ordinal)].Type) {
    case dbBoolean:
        return n != 0 ? 1 : 0;
    case dbByte:
        return uint8_t(n);
    case dbInteger:
        return int16_t(n);
    default:
        return int32_t(n);
    }
}

double TableReader::Real(int ordinal) const
{
    const double d = sqlite3_column_double(m_stmt, ordinal);
    return m_fields[size_t(ordinal)].Type == dbSingle ? double(float(d)) : d;
}

void TableReader::ValuesInto(std::span<QVariant> out) const
{
    if (out.size() != m_types.size())
        throw VbError(VbErr::InvalidProcedureCall);
    const int16_t *types = m_types.data();
    for (size_t i = 0; i < out.size(); ++i) {
        const int column = int(i);
        QVariant &o = out[i];
        // The column's value as the engine holds it, asked for its type and
        // its contents without a look-up of the column for each question.
        sqlite3_value *v = sqlite3_column_value(m_stmt, column);
        if (sqlite3_value_type(v) == SQLITE_NULL) {
            if (o.isValid())
                o = QVariant();
            continue;
        }
        switch (types[i]) {
        case dbBoolean:
            o.setValue(sqlite3_value_int(v) != 0);
            break;
        case dbByte:
            o.setValue(uint8_t(sqlite3_value_int(v)));
            break;
        case dbInteger:
            o.setValue(int16_t(sqlite3_value_int(v)));
            break;
        case dbLong:
            o.setValue(int32_t(sqlite3_value_int(v)));
            break;
        case dbSingle:
            o.setValue(float(sqlite3_value_double(v)));
            break;
        case dbCurrency:
        case dbDouble:
            o.setValue(sqlite3_value_double(v));
            break;
        case dbText:
        case dbMemo: {
            // Decoded from the UTF-8 the database keeps.
            const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
            if (!p)
                detail::throwSqlite(m_conn->db, SQLITE_NOMEM);
            textInto(p, sqlite3_value_bytes(v), o);
            break;
        }
        default:
            o = Value(column);
            break;
        }
    }
}

void TableReader::textInto(const char *utf8, int bytes, QVariant &out)
{
    const QByteArrayView in(utf8, bytes);
    if (out.typeId() != QMetaType::QString || !out.isDetached()) {
        out = QString::fromUtf8(in);
        return;
    }
    // Into the text the QVariant holds, which keeps its storage (a text
    // shared with a copy is parted from it by its own resize).
    QString &text = *static_cast<QString *>(const_cast<void *>(out.constData()));
    // Mostly plain ASCII (marks, sizes, numbers): widened as it is.
    const auto ascii = [](const char *p, const char *end) {
        for (; p != end; ++p)
            if (static_cast<unsigned char>(*p) >= 0x80)
                return false;
        return true;
    };
    if (ascii(utf8, utf8 + bytes)) {
        // The same text as before (a row's marks and names mostly are) is
        // left as it is, without a write that would part it from a copy.
        int from = 0;
        if (text.size() == bytes) {
            const auto *now = reinterpret_cast<const char16_t *>(text.constData());
            while (from < bytes && now[from] == char16_t(static_cast<unsigned char>(utf8[from])))
                ++from;
            if (from == bytes)
                return;
        } else {
            text.resize(bytes);
        }
        char16_t *to = reinterpret_cast<char16_t *>(text.data());
        for (int i = from; i < bytes; ++i)
            to[i] = char16_t(static_cast<unsigned char>(utf8[i]));
        return;
    }
    // Decoded as QString::fromUtf8 decodes: a leading byte-order mark is kept
    // and nothing carries over to the next text.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    text.resize(decoder.requiredSpace(in.size()));
    const QChar *end = decoder.appendToBuffer(text.data(), in);
    text.resize(end - text.constData());
}

int64_t TableReader::Place() const
{
    return sqlite3_column_int64(m_stmt, int(m_fields.size()));
}

QStringView TableReader::Text(int ordinal) const
{
    // The database keeps texts in UTF-8: decoding them here into one buffer
    // saves the engine a conversion into a block of its own for each value.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, ordinal));
    if (!p) {
        if (sqlite3_column_type(m_stmt, ordinal) == SQLITE_NULL)
            return {};
        detail::throwSqlite(m_conn->db, sqlite3_errcode(m_conn->db)); // out of memory
    }
    const QByteArrayView utf8(p, sqlite3_column_bytes(m_stmt, ordinal));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const qsizetype room = decoder.requiredSpace(utf8.size());
    if (m_text.size() < room)
        m_text.resize(room);
    const QChar *end = decoder.appendToBuffer(m_text.data(), utf8);
    // Not a null view even when empty: Null is the null view.
    return QStringView(m_text.constData(), end - m_text.constData());
}

// ---------------------------------------------------------------- loading

BulkLoad::BulkLoad(Database &db) : m_conn(detail::BulkAccess::of(db))
{
    m_conn->requireWritable();
    if (m_conn->transDepth > 0)
        throw VbError(VbErr::InvalidProcedureCall); // the mode cannot change inside a transaction
    m_cacheSize = detail::queryText(m_conn->db, QStringLiteral("PRAGMA cache_size")).toInt();
    m_tempStore = detail::queryText(m_conn->db, QStringLiteral("PRAGMA temp_store")).toInt();
    // A statement that stores a group of records keeps the pages it changes
    // in a statement journal, to undo the group when one of its records is
    // refused. Inside one long transaction nearly every page it changes was
    // changed before, so that journal takes a copy of each: in memory that
    // is a copy, in a temporary file (the default) a write of every page.
    // A scratch database keeps its undo copies in memory and has no log.
    m_fromLog = !m_conn->scratch;
    detail::exec(m_conn->db, QStringLiteral("%1PRAGMA temp_store=MEMORY; PRAGMA cache_size=-%2")
                                 .arg(m_fromLog ? QStringLiteral("PRAGMA journal_mode=DELETE; ") : QString())
                                 .arg(CacheKiB));
}

BulkLoad::~BulkLoad()
{
    if (!m_conn->isOpen())
        return;
    // Back to the log. Inside a transaction left open by a failure the mode
    // cannot change; the database is closed after such a failure anyway.
    const QByteArray restore = QStringLiteral("PRAGMA cache_size=%1; PRAGMA temp_store=%2")
                                   .arg(m_cacheSize)
                                   .arg(m_tempStore)
                                   .toLatin1();
    sqlite3_exec(m_conn->db, restore.constData(), nullptr, nullptr, nullptr);
    if (m_fromLog && m_conn->transDepth == 0)
        sqlite3_exec(m_conn->db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------- appending

TableAppender::TableAppender(Database &db, const QString &table) : m_conn(detail::BulkAccess::of(db))
{
    m_conn->flushPending();
    auto e = requireTable(*m_conn, table);
    m_conn->requireWritable();
    m_version = m_conn->versionOf(e->def.Name);
    m_fields = e->def.Fields;
    m_keyField.assign(m_fields.size(), 0);
    for (const IndexDef &x : e->def.Indexes) {
        if (!x.Primary && !x.Required)
            continue;
        for (const IndexField &f : x.Fields) {
            const int at = e->def.fieldIndex(f.Name);
            if (at >= 0)
                m_keyField[size_t(at)] = 1;
        }
    }
    m_state.resize(m_fields.size());
    m_table = detail::quoteName(e->def.Name);
    QStringList columns;
    for (const FieldDef &f : m_fields)
        columns.append(detail::quoteName(f.Name));
    m_columns = columns.join(QLatin1Char(','));
    for (const char *name : {"rowid", "_rowid_", "oid"}) {
        const QString rowid = QString::fromLatin1(name);
        if (std::none_of(m_fields.begin(), m_fields.end(), [&](const FieldDef &f) {
                return f.Name.compare(rowid, Qt::CaseInsensitive) == 0;
            })) {
            m_rowid = rowid;
            break;
        }
    }
    // A group as large as the statement's parameters allow, up to 32 records:
    // larger groups save little more.
    const int parameters = sqlite3_limit(m_conn->db, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    m_groupRows = std::clamp(parameters / int(m_fields.size()), 1, 32);
    m_pending.resize(size_t(m_groupRows) * m_fields.size());
}

TableAppender::~TableAppender()
{
    for (int k = 0; k < KindCount; ++k)
        if (m_stmt[k])
            m_conn->release(m_sql[k], m_stmt[k]);
}

sqlite3_stmt *TableAppender::statement(Kind kind)
{
    sqlite3_stmt *&stmt = m_stmt[kind];
    if (!stmt) {
        QString marks = QStringLiteral("(?");
        for (size_t i = 1; i < m_fields.size(); ++i)
            marks += QStringLiteral(",?");
        marks += QLatin1Char(')');
        QStringList groups;
        for (int r = 0; r < (kind == One ? 1 : m_groupRows); ++r)
            groups.append(marks);
        // For one record the same text as a recordset's insert, so that both
        // share one prepared statement from the pool.
        m_sql[kind] = QStringLiteral("INSERT %1INTO %2 (%3) VALUES %4")
                          .arg(kind == GroupFailing ? QStringLiteral("OR FAIL ") : QString(), m_table,
                               m_columns, groups.join(QLatin1Char(',')));
        stmt = m_conn->acquire(m_sql[kind]);
    }
    return stmt;
}

void TableAppender::Append(std::span<const QVariant> values)
{
    m_conn->requireWritable();
    if (values.size() != m_fields.size())
        throw VbError(VbErr::InvalidProcedureCall);
    const size_t fieldCount = m_fields.size();
    Cell *row = m_pending.data() + size_t(m_pendingRows) * fieldCount;
    // What a refused record added to the buffers is taken back.
    const qsizetype textBytes = m_textBytes;
    const size_t others = m_others.size();
    try {
        // Conversions, field by field as the values would be set. A Null
        // becomes False on a Boolean field and stays Null elsewhere.
        QStringEncoder utf8(QStringEncoder::Utf8);
        QVariant converted;
        for (size_t i = 0; i < fieldCount; ++i) {
            const FieldDef &f = m_fields[i];
            const QVariant *v = &values[i];
            if (!inFieldForm(f, *v)) {
                converted = detail::toFieldValue(f, *v);
                v = &converted;
            }
            Cell &cell = row[i];
            m_state[i] = Value;
            if (!v->isValid()) {
                m_state[i] = Null;
                cell.kind = Cell::NullValue;
                continue;
            }
            const int id = v->metaType().id();
            const void *p = v->constData();
            switch (f.Type) {
            case dbBoolean:
                cell.kind = Cell::Whole;
                cell.whole = (id == QMetaType::Bool ? *static_cast<const bool *>(p) : v->toBool()) ? -1 : 0;
                continue;
            case dbByte:
            case dbInteger:
            case dbLong:
                cell.kind = Cell::Whole;
                cell.whole = id == QMetaType::Int ? *static_cast<const int *>(p) : v->toInt();
                continue;
            case dbSingle:
                cell.kind = Cell::Real;
                cell.real = double(id == QMetaType::Float ? *static_cast<const float *>(p) : v->toFloat());
                continue;
            case dbDouble:
                cell.kind = Cell::Real;
                cell.real = id == QMetaType::Double ? *static_cast<const double *>(p) : v->toDouble();
                continue;
            case dbDate:
                cell.kind = Cell::Real;
                cell.real = detail::toOleDate(v->toDateTime());
                continue;
            case dbText:
            case dbMemo: {
                // Texts go in as UTF-8, the database's own encoding, made
                // here into one buffer for the whole group (a text takes at
                // most three bytes per unit).
                const QString *t = static_cast<const QString *>(p);
                if (t->isEmpty())
                    m_state[i] = EmptyText;
                if (QStringView(*t).isValidUtf16()) {
                    const qsizetype need = m_textBytes + t->size() * 3;
                    if (m_texts.size() < need)
                        m_texts.resize(std::max(need, m_texts.size() * 2));
                    char *start = m_texts.data() + m_textBytes;
                    const char *end = utf8.appendToBuffer(start, *t);
                    cell.kind = Cell::Utf8;
                    cell.at = m_textBytes;
                    cell.bytes = int32_t(end - start);
                    m_textBytes += cell.bytes;
                    continue;
                }
                break;
            }
            default:
                break;
            }
            cell.kind = Cell::Other;
            cell.at = qsizetype(m_others.size());
            m_others.push_back(*v);
        }

        // The checks of a stored record.
        for (size_t i = 0; i < fieldCount; ++i) {
            const FieldDef &f = m_fields[i];
            if (m_state[i] == Null) {
                if (f.Required)
                    throw VbError(VbErr::DbFieldRequired,
                                  VbError::standardDescription(VbErr::DbFieldRequired) +
                                      QStringLiteral(" (") + f.Name + QLatin1Char(')'));
            } else if (m_state[i] == EmptyText && !f.AllowZeroLength) {
                throw VbError(VbErr::DbZeroLengthNotAllowed);
            }
        }
        for (size_t i = 0; i < fieldCount; ++i) {
            if (m_keyField[i] && m_state[i] == Null)
                throw VbError(VbErr::DbKeyNull);
        }
    } catch (...) {
        m_textBytes = textBytes;
        m_others.resize(others);
        throw;
    }

    if (++m_pendingRows == m_groupRows) {
        m_pendingRows = 0; // a failed group is dropped
        try {
            store(0, m_groupRows);
        } catch (...) {
            clearPending();
            throw;
        }
        clearPending();
    }
}

void TableAppender::clearPending()
{
    m_textBytes = 0;
    m_others.clear();
}

void TableAppender::Flush()
{
    m_conn->requireWritable();
    // The rest of a group, one record at a time.
    const int rows = m_pendingRows;
    m_pendingRows = 0;
    try {
        for (int r = 0; r < rows; ++r)
            store(r, 1);
    } catch (...) {
        clearPending();
        throw;
    }
    clearPending();
}

void TableAppender::store(int firstRow, int rows)
{
    // A statement that stores several records and may stop at a refused one
    // makes the engine keep an undo copy of every page it changes, to take
    // back the records stored before. Inside a transaction (where nearly
    // every page has been changed before, so that each needs its copy) the
    // group goes in with the failing form instead, which keeps no copies,
    // and the records stored before a refused one are deleted here: they
    // are the table's last ones by rowid. Outside a transaction the engine
    // needs no copies, and a failure must not leave records committed.
    const Kind kind = rows == 1 ? One : m_conn->transDepth > 0 && !m_rowid.isEmpty() ? GroupFailing : Group;
    sqlite3_stmt *s = statement(kind);
    const size_t fieldCount = m_fields.size();
    const Cell *cells = m_pending.data() + size_t(firstRow) * fieldCount;
    int param = 1;
    for (int r = 0; r < rows; ++r) {
        for (size_t i = 0; i < fieldCount; ++i, ++param, ++cells) {
            switch (cells->kind) {
            case Cell::NullValue:
                sqlite3_bind_null(s, param);
                break;
            case Cell::Whole:
                sqlite3_bind_int(s, param, cells->whole);
                break;
            case Cell::Real:
                sqlite3_bind_double(s, param, cells->real);
                break;
            case Cell::Utf8:
                sqlite3_bind_text(s, param, m_texts.constData() + cells->at, cells->bytes, SQLITE_STATIC);
                break;
            case Cell::Other:
                detail::bindFieldValue(s, param, m_fields[i].Type, m_others[size_t(cells->at)]);
                break;
            }
        }
    }
    detail::ResetGuard guard(s);
    try {
        detail::step(m_conn->db, s);
    } catch (...) {
        // A disk that is full or fails ends the whole transaction instead,
        // taking the stored records with it.
        if (kind == GroupFailing && !sqlite3_get_autocommit(m_conn->db))
            undoLast(sqlite3_changes(m_conn->db));
        throw;
    }
    // Cursors and read-through copies of the table see the new records.
    *m_version = detail::nextTableVersion();
}

void TableAppender::undoLast(int records)
{
    if (records <= 0)
        return;
    // New records get rowids above every one before, in the order stored.
    detail::Stmt s(m_conn->db,
                   QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %2 FROM %1 ORDER BY %2 DESC "
                                  "LIMIT ?)")
                       .arg(m_table, m_rowid));
    sqlite3_bind_int(s.get(), 1, records);
    detail::ResetGuard guard(s.get());
    detail::step(m_conn->db, s.get());
}

} // namespace dao
