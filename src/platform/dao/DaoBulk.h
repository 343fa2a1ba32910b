// Whole-table passes for copying a table in or out in one go (saving and
// expanding a project file), without the per-record round trips of a
// table-type recordset.
//
// TableReader walks every record of a table with one statement, in exactly
// the order a table-type recordset walks with the given index current, and
// hands out the values in field form. TableAppender stores complete records
// with one prepared statement, converting and checking each value as
// Recordset::setValue and Update do, with the same error numbers.
#pragma once

#include "platform/dao/DaoTypes.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <span>
#include <vector>

typedef struct sqlite3_stmt sqlite3_stmt;

namespace dao {

class Database;
namespace detail {
struct Connection;
}

class TableReader
{
public:
    // Error 3011 when there is no table of that name, 3015 when it has no
    // index of that name ("" walks the stored order).
    TableReader(Database &db, const QString &table, const QString &index = {});
    // The same reading only the fields named (any case), in that order: Fields and the
    // ordinals are theirs. Error 3265 for a name the table lacks.
    TableReader(Database &db, const QString &table, const QString &index, const QStringList &fields);
    // Every field of the records whose field `key` (any case) holds a whole
    // number from `low` to `high`, in the order of that field: a part of a
    // table read with one statement, prepared once for every part (the
    // field's index finds the records). Errors as above.
    TableReader(Database &db, const QString &table, const QString &key, int32_t low, int32_t high);
    ~TableReader();
    TableReader(const TableReader &) = delete;
    TableReader &operator=(const TableReader &) = delete;

    const std::vector<FieldDef> &Fields() const { return m_fields; }
    // The ordinal of the field of that name (any case); error 3265 without one.
    int Ordinal(const QString &name) const;
    // The exact number of records.
    int32_t RecordCount() const;

    // Moves to the next record (the first one on the first call); false
    // after the last one.
    bool Next();

    // The current record's value of a field, as Recordset::value gives it.
    QVariant Value(int ordinal) const;
    // Cheaper forms of the same value: IsNull, then Whole for Boolean
    // (non-zero is True), Byte, Integer and Long fields and Real for Single
    // (widened) and Double fields. Text, for Text and Memo fields, is the
    // null view for Null (and an empty, not null, view for the empty text);
    // the view is valid until the next call of Text or Next.
    bool IsNull(int ordinal) const;
    int32_t Whole(int ordinal) const;
    double Real(int ordinal) const;
    QStringView Text(int ordinal) const;
    // The current record's values as Value gives them, one per field, put
    // into `out` with one look at each column: a number or a text goes into
    // the storage its QVariant has when it holds one of that type already,
    // so that a row of values read again and again costs no allocation.
    // Error 5 when `out` has not one place per field.
    void ValuesInto(std::span<QVariant> out) const;

    // Where the current record is in its table, for Recordset::UpdateFields
    // to find it again without a search.
    int64_t Place() const;

private:
    // Prepares the reading; `where` narrows the records (with its values
    // bound by the caller), `orderBy` or else `index` orders them.
    void prepare(Database &db, const QString &table, const QString &index, const QStringList &fields,
                 const QString &where, const QString &orderBy);

    std::shared_ptr<detail::Connection> m_conn;
    std::vector<FieldDef> m_fields;
    std::vector<int16_t> m_types; // of the fields, side by side for ValuesInto
    QString m_table; // quoted
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_done = false;
    mutable QString m_text; // what Text hands out
    static void textInto(const char *utf8, int bytes, QVariant &out);
};

class TableAppender
{
public:
    // Error 3011 when there is no table of that name, 3027 on a read-only
    // database.
    TableAppender(Database &db, const QString &table);
    // Pending records that Flush has not stored are dropped.
    ~TableAppender();
    TableAppender(const TableAppender &) = delete;
    TableAppender &operator=(const TableAppender &) = delete;

    const std::vector<FieldDef> &Fields() const { return m_fields; }

    // Takes one record from one value per field, in field order (error 5 for
    // another count). Each value is converted as Recordset::setValue converts
    // it (6, 3421, 3163), then the record is checked as Recordset::Update
    // checks a new record (3314, 3315, 3058); a refused record is not kept.
    // Records are stored in groups of up to 32 with one statement each: a
    // duplicate key (3022) is raised by the Append that completes the group
    // or by Flush, and none of that group's records is stored.
    void Append(std::span<const QVariant> values);
    // Stores the records taken since the last group, one at a time.
    void Flush();

private:
    // The statements: one record, a group, and a group that keeps the
    // records stored before a refused one (inside a transaction).
    enum Kind { One, Group, GroupFailing, KindCount };
    void store(int firstRow, int rows);
    sqlite3_stmt *statement(Kind kind);
    void undoLast(int records);

    std::shared_ptr<detail::Connection> m_conn;
    uint64_t *m_version = nullptr; // the table's version (Connection::versionOf)
    std::vector<FieldDef> m_fields;
    std::vector<char> m_keyField; // fields of a primary or required index
    enum State : char { Null, EmptyText, Value };
    std::vector<State> m_state;
    QString m_table;   // quoted
    QString m_columns; // quoted, comma-separated
    int m_groupRows = 1;
    // Records taken and not yet stored, row after row, each value as it is
    // bound: Null, a whole number, a real number, a text already in UTF-8
    // (in m_texts), or any other value in field form (in m_others).
    struct Cell
    {
        enum Kind : char { NullValue, Whole, Real, Utf8, Other } kind = NullValue;
        int32_t bytes = 0; // Utf8
        union {
            int32_t whole;
            double real;
            qsizetype at; // Utf8: offset in m_texts; Other: index in m_others
        };
    };
    std::vector<Cell> m_pending;
    int m_pendingRows = 0;
    QByteArray m_texts;
    qsizetype m_textBytes = 0;
    std::vector<QVariant> m_others;
    void clearPending();
    // A name of the rowid that no field hides ("" when all three are fields).
    QString m_rowid;
    QString m_sql[KindCount];
    sqlite3_stmt *m_stmt[KindCount] = {};
};

// Prepares a database for one large load inside one transaction (begun
// after this and ended before it): up to 64 MiB of changed pages stay in
// memory until the commit instead of spilling into the log early, the undo
// copies of a statement that stores a group of records stay in memory, and the
// commit writes the pages straight into the file under a rollback journal
// instead of into the log first and into the file again when the log is
// folded back (a scratch database, see Database::CreateScratch, keeps its
// own mode). Outside the scope the database is in its usual mode. Error 5
// inside a transaction.
class BulkLoad
{
public:
    explicit BulkLoad(Database &db);
    ~BulkLoad();
    BulkLoad(const BulkLoad &) = delete;
    BulkLoad &operator=(const BulkLoad &) = delete;

private:
    static constexpr int CacheKiB = 65536;
    std::shared_ptr<detail::Connection> m_conn;
    int m_cacheSize = 0;
    int m_tempStore = 0;
    bool m_fromLog = true; // the database was in its log mode before
};

} // namespace dao
