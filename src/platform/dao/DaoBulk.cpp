#include "platform/dao/DaoBulk.h"

#include "platform/VbError.h"
#include "platform/dao/Database.h"
#include "platform/dao/detail/Connection.h"
#include "platform/dao/detail/Values.h"

#include <QStringList>

#include <cfloat>
#include <cmath>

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

// The value a field stores for a value of the same kind when no conversion
// can change or refuse it; false when the general conversion must decide.
bool bindSameKind(sqlite3_stmt *s, int param, const FieldDef &f, const QVariant &v)
{
    const int id = v.metaType().id();
    switch (f.Type) {
    case dbBoolean:
        if (id != QMetaType::Bool)
            return false;
        sqlite3_bind_int(s, param, *static_cast<const bool *>(v.constData()) ? -1 : 0);
        return true;
    case dbByte:
    case dbInteger:
    case dbLong: {
        if (id != QMetaType::Int)
            return false;
        const int n = *static_cast<const int *>(v.constData());
        if ((f.Type == dbByte && (n < 0 || n > 255)) || (f.Type == dbInteger && (n < -32768 || n > 32767)))
            return false; // the general conversion raises the overflow
        sqlite3_bind_int(s, param, n);
        return true;
    }
    case dbSingle: {
        if (id != QMetaType::Float)
            return false;
        const float x = *static_cast<const float *>(v.constData());
        if (!std::isfinite(x))
            return false;
        sqlite3_bind_double(s, param, double(x));
        return true;
    }
    case dbDouble: {
        if (id != QMetaType::Double)
            return false;
        const double x = *static_cast<const double *>(v.constData());
        if (!std::isfinite(x))
            return false;
        sqlite3_bind_double(s, param, x);
        return true;
    }
    case dbText:
    case dbMemo: {
        if (id != QMetaType::QString)
            return false;
        const QString *t = static_cast<const QString *>(v.constData());
        if (f.Type == dbText && t->size() > detail::reportedSize(dbText, f.Size))
            return false;
        // The caller's value outlives the step.
        sqlite3_bind_text16(s, param, t->utf16(), int(t->size() * sizeof(char16_t)), SQLITE_STATIC);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------- reading

TableReader::TableReader(Database &db, const QString &table, const QString &index)
    : m_conn(detail::BulkAccess::of(db))
{
    auto e = requireTable(*m_conn, table);
    m_fields = e->def.Fields;
    m_table = detail::quoteName(e->def.Name);

    // The order of a table-type recordset: the index's key columns in their
    // directions, then the rowid ascending; the stored order is the rowid.
    QStringList order;
    if (!index.isEmpty()) {
        const int at = e->def.indexIndex(index);
        if (at < 0)
            throw VbError(VbErr::DbNotIndexed);
        for (const IndexField &f : e->def.Indexes[size_t(at)].Fields)
            order.append(detail::quoteName(detail::keyColumnName(f.Name)) +
                         (f.Descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    }
    order.append(QStringLiteral("rowid ASC"));
    QStringList columns;
    for (const FieldDef &f : m_fields)
        columns.append(detail::quoteName(f.Name));
    m_sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                .arg(columns.join(QLatin1Char(',')), m_table, order.join(QLatin1Char(',')));
    m_stmt = m_conn->acquire(m_sql);
}

TableReader::~TableReader()
{
    if (m_stmt)
        m_conn->release(m_sql, m_stmt);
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
    return detail::columnFieldValue(m_stmt, ordinal, m_fields[size_t(ordinal)].Type);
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

QStringView TableReader::Text(int ordinal) const
{
    const void *p = sqlite3_column_text16(m_stmt, ordinal);
    const int bytes = sqlite3_column_bytes16(m_stmt, ordinal);
    return QStringView(static_cast<const char16_t *>(p), bytes / 2);
}

// ---------------------------------------------------------------- loading

BulkLoad::BulkLoad(Database &db) : m_conn(detail::BulkAccess::of(db))
{
    m_conn->requireWritable();
    if (m_conn->transDepth > 0)
        throw VbError(VbErr::InvalidProcedureCall); // the mode cannot change inside a transaction
    m_cacheSize = detail::queryText(m_conn->db, QStringLiteral("PRAGMA cache_size")).toInt();
    detail::exec(m_conn->db,
                 QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA cache_size=-%1").arg(CacheKiB));
}

BulkLoad::~BulkLoad()
{
    if (!m_conn->isOpen())
        return;
    // Back to the log. Inside a transaction left open by a failure the mode
    // cannot change; the database is closed after such a failure anyway.
    const QByteArray restore = QStringLiteral("PRAGMA cache_size=%1").arg(m_cacheSize).toLatin1();
    sqlite3_exec(m_conn->db, restore.constData(), nullptr, nullptr, nullptr);
    if (m_conn->transDepth == 0)
        sqlite3_exec(m_conn->db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------- appending

TableAppender::TableAppender(Database &db, const QString &table) : m_conn(detail::BulkAccess::of(db))
{
    auto e = requireTable(*m_conn, table);
    m_conn->requireWritable();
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
    m_converted.resize(m_fields.size());
    m_state.resize(m_fields.size());
    QStringList columns, marks;
    for (const FieldDef &f : m_fields) {
        columns.append(detail::quoteName(f.Name));
        marks.append(QStringLiteral("?"));
    }
    // The same text as a recordset's insert, so that both share one
    // prepared statement from the pool.
    m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(detail::quoteName(e->def.Name), columns.join(QLatin1Char(',')),
                     marks.join(QLatin1Char(',')));
    m_stmt = m_conn->acquire(m_sql);
}

TableAppender::~TableAppender()
{
    if (m_stmt)
        m_conn->release(m_sql, m_stmt);
}

void TableAppender::Append(std::span<const QVariant> values)
{
    m_conn->requireWritable();
    if (values.size() != m_fields.size())
        throw VbError(VbErr::InvalidProcedureCall);
    sqlite3_stmt *s = m_stmt;

    // Conversions, field by field as the values would be set.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        const QVariant &v = values[i];
        const int param = int(i) + 1;
        m_converted[i] = QVariant();
        if (bindSameKind(s, param, f, v)) {
            m_state[i] = f.Type == dbText || f.Type == dbMemo
                             ? (static_cast<const QString *>(v.constData())->isEmpty() ? EmptyText : Value)
                             : Value;
            continue;
        }
        // A Null becomes False on a Boolean field and stays Null elsewhere.
        m_converted[i] = detail::toFieldValue(f, v);
        const QVariant &c = m_converted[i];
        detail::bindFieldValue(s, param, f.Type, c);
        if (!c.isValid())
            m_state[i] = Null;
        else if ((f.Type == dbText || f.Type == dbMemo) &&
                 static_cast<const QString *>(c.constData())->isEmpty())
            m_state[i] = EmptyText;
        else
            m_state[i] = Value;
    }

    // The checks of a stored record.
    for (size_t i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (m_state[i] == Null) {
            if (f.Required)
                throw VbError(VbErr::DbFieldRequired, VbError::standardDescription(VbErr::DbFieldRequired) +
                                                          QStringLiteral(" (") + f.Name + QLatin1Char(')'));
        } else if (m_state[i] == EmptyText && !f.AllowZeroLength) {
            throw VbError(VbErr::DbZeroLengthNotAllowed);
        }
    }
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (m_keyField[i] && m_state[i] == Null)
            throw VbError(VbErr::DbKeyNull);
    }

    detail::ResetGuard guard(s);
    detail::step(m_conn->db, s);
}

} // namespace dao
