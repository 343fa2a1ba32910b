// The result of one SELECT, read completely when it is opened: a read-only
// recordset that can be walked both ways and counted exactly.
#include "platform/VbError.h"
#include "platform/dao/detail/Connection.h"
#include "platform/dao/detail/Values.h"

#include <QHash>

namespace dao::detail {

namespace {

// Copies the whole answer of a query into memory while it is constructed and then serves moves and
// reads from that copy, so later changes to the tables do not show in it. The constructor binds
// the parameters, settles a type for each shown column, fills m_rows and enters the object in the
// connection's open list. After that the moves change just m_pos and m_bof, and value() reads the
// row they point to. detach() takes the object off the list, after which moves and value() raise
// an error.
class Snapshot final : public RecordsetImpl
{
public:
    Snapshot(std::shared_ptr<Connection> conn, const QString &sql, const QVariantList &params)
        : m_conn(std::move(conn)), m_sql(sql)
    {
        sqlite3 *db = m_conn->db;
        // Writes that a table cursor holds back are not in the database yet; without this the
        // query would read the old values.
        m_conn->flushPending();
        Stmt st(db, sql);
        sqlite3_stmt *s = st.get();
        // The statement is compiled but has not run, so an UPDATE is refused before it changes a
        // row.
        if (!sqlite3_stmt_readonly(s))
            throw VbError(VbErr::DbOperationNotSupported);
        // SQLite's count is the highest parameter number: ?1 used twice needs one value, ?3 alone
        // needs three.
        if (params.size() != sqlite3_bind_parameter_count(s))
            throw VbError(VbErr::InvalidProcedureCall);
        for (int i = 0; i < int(params.size()); ++i)
            bindAny(s, i + 1, params[i]);
        const int columns = sqlite3_column_count(s);
        std::vector<int> kept; // result columns shown (key columns left out)
        for (int c = 0; c < columns; ++c) {
            const QString name =
                QString::fromUtf16(static_cast<const char16_t *>(sqlite3_column_name16(s, c)));
            if (name.startsWith(QChar(1)))
                continue;
            kept.push_back(c);
            FieldDef f;
            f.Name = name;
            f.Type = 0;
            // Null for an expression such as count(*), whose type then comes from its values.
            if (const char *table = sqlite3_column_table_name(s, c)) {
                if (auto e = m_conn->find(QString::fromUtf8(table))) {
                    const int at = e->def.fieldIndex(QString::fromUtf8(sqlite3_column_origin_name(s, c)));
                    if (at >= 0) {
                        // The copied definition brings the field's own name, so the result's name
                        // is saved first: SELECT Price AS P gives a field typed like Price and
                        // called P.
                        const QString shown = f.Name;
                        f = e->def.Fields[size_t(at)];
                        f.Name = shown;
                    }
                }
            }
            m_fields.push_back(f);
        }
        // Destroyed before st, so the statement is reset and then finalized, also when a step
        // throws.
        ResetGuard guard(s);
        while (step(db, s)) {
            std::vector<QVariant> row;
            row.reserve(kept.size());
            for (size_t k = 0; k < kept.size(); ++k) {
                FieldDef &f = m_fields[k];
                // The first value that is not Null fixes the type of an untyped column. With Null,
                // then 7, the first row gets an empty QVariant and the second makes the column
                // dbLong.
                if (f.Type == 0)
                    f.Type = typeOfColumn(s, kept[k]);
                row.push_back(f.Type == 0 ? QVariant() : columnFieldValue(s, kept[k], f.Type));
            }
            m_rows.push_back(std::move(row));
        }
        // Columns still untyped here had no rows or nothing but Null.
        for (FieldDef &f : m_fields)
            if (f.Type == 0)
                f.Type = dbText;
        for (int i = 0; i < int(m_fields.size()); ++i)
            m_byName.insert(m_fields[size_t(i)].Name, i);
        m_pos = m_rows.empty() ? 0 : 0;
        m_bof = m_rows.empty();
        m_open = true;
        // Entered last, because a constructor that throws gets no destructor call and an earlier
        // entry would be left dangling.
        m_conn->open.push_back(this);
    }

    ~Snapshot() override { detach(); }

    // A second call, as from the destructor after a close, does nothing. The first erases from the
    // open list, so a loop over that list must not keep its iterator across the call.
    void detach() override
    {
        if (!m_open)
            return;
        m_open = false;
        auto &v = m_conn->open;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }

    bool isOpen() const override { return m_open; }
    QString name() const override { return m_sql; }
    bool isTable() const override { return false; }
    QString index() const override { return {}; }
    void setIndex(const QString &) override { unsupported(); }
    void seek(const QString &, const QVariant *, size_t) override { unsupported(); }
    QVariant fieldValue(int, const QVariant &) const override { unsupported(); }
    bool updateFields(std::span<const QVariant>, std::span<const int>, std::span<const QVariant>, QVariant *,
                      int64_t) override
    {
        unsupported();
    }
    bool noMatch() const override { return false; }

    void moveFirst() override
    {
        requireOpen();
        if (m_rows.empty())
            throw VbError(VbErr::DbNoCurrentRecord);
        m_pos = 0;
        m_bof = false;
    }
    void moveLast() override
    {
        requireOpen();
        if (m_rows.empty())
            throw VbError(VbErr::DbNoCurrentRecord);
        m_pos = qsizetype(m_rows.size()) - 1;
        m_bof = false;
    }
    // Before the first row m_pos is already 0, so just the flag is cleared. With three rows m_pos
    // runs 0, 1, 2, 3; at 3 eof() holds and one more call raises.
    void moveNext() override
    {
        requireOpen();
        if (eof())
            throw VbError(VbErr::DbNoCurrentRecord);
        if (m_bof)
            m_bof = false;
        else
            ++m_pos;
    }
    // From the end of three rows, 3 becomes 2, the last row. On row 0 the flag is set instead, so
    // m_pos never goes below 0.
    void movePrevious() override
    {
        requireOpen();
        if (bof())
            throw VbError(VbErr::DbNoCurrentRecord);
        if (m_pos == 0)
            m_bof = true;
        else
            --m_pos;
    }
    bool bof() const override { return m_bof || m_rows.empty(); }
    bool eof() const override { return m_pos >= qsizetype(m_rows.size()); }
    int32_t recordCount() const override { return int32_t(m_rows.size()); }

    void addNew() override { unsupported(); }
    void edit() override { unsupported(); }
    void update() override { unsupported(); }
    void cancelUpdate() override { unsupported(); }
    void remove() override { unsupported(); }
    EditModeEnum editMode() const override { return dbEditNone; }

    QVariant value(int ordinal) const override
    {
        requireOpen();
        if (ordinal < 0 || ordinal >= int(m_fields.size()))
            throw VbError(VbErr::DbItemNotFound);
        if (bof() || eof())
            throw VbError(VbErr::DbNoCurrentRecord);
        return m_rows[size_t(m_pos)][size_t(ordinal)];
    }
    void setValue(int, const QVariant &) override { unsupported(); }
    const std::vector<FieldDef> &fields() const override { return m_fields; }
    int fieldIndex(const QString &name) const override { return m_byName.value(name, -1); }

private:
    [[noreturn]] static void unsupported() { throw VbError(VbErr::DbOperationNotSupported); }
    void requireOpen() const
    {
        if (!m_open)
            throw VbError(VbErr::DbInvalidOperation);
    }

    // Gives 0 for Null, which the constructor takes as not yet known. 2147483647 is dbLong,
    // 2147483648 already dbDouble.
    static int16_t typeOfColumn(sqlite3_stmt *s, int c)
    {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 v = sqlite3_column_int64(s, c);
            return (v >= INT32_MIN && v <= INT32_MAX) ? dbLong : dbDouble;
        }
        case SQLITE_FLOAT:
            return dbDouble;
        case SQLITE_TEXT:
            return dbMemo;
        case SQLITE_BLOB:
            return dbLongBinary;
        default:
            return 0;
        }
    }

    static void bindAny(sqlite3_stmt *s, int i, const QVariant &v)
    {
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(s, i);
            return;
        }
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            // True is bound as -1, so SQL that compares the parameter with 1 does not match it.
            sqlite3_bind_int(s, i, v.toBool() ? -1 : 0);
            break;
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            sqlite3_bind_int64(s, i, v.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
        case QMetaType::Double:
            // Unsigned 64-bit values can exceed SQLite's signed integers, so they go as reals,
            // exact up to 2^53.
            sqlite3_bind_double(s, i, v.toDouble());
            break;
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            sqlite3_bind_double(s, i, toOleDate(v.toDateTime()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLite must take its own copy, since b is gone before the statement is stepped.
            sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QString t = v.toString();
            // The length is in bytes: three UTF-16 units give 6.
            sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
            break;
        }
        }
    }

    // Shared ownership keeps the open list alive for detach().
    std::shared_ptr<Connection> m_conn;
    QString m_sql;
    std::vector<FieldDef> m_fields;
    QHash<QString, int> m_byName;
    std::vector<std::vector<QVariant>> m_rows;
    qsizetype m_pos = 0;
    bool m_bof = false;
    bool m_open = false;
};

} // namespace

// The query runs to its end in this call, so engine errors come from here and not from later
// moves.
std::unique_ptr<RecordsetImpl> openSnapshot(const std::shared_ptr<Connection> &conn, const QString &sql,
                                            const QVariantList &params)
{
    return std::make_unique<Snapshot>(conn, sql, params);
}

} // namespace dao::detail
