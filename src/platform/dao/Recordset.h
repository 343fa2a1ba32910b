// A cursor on one table (table type) or on the result of one SELECT (snapshot).
//
// A table-type recordset walks the table in the order of its current index
// (or in stored order without one) and is positioned by Seek. Values are
// QVariants: a null QVariant is Null (a Boolean field is never Null: Null
// and a missing default store False); Text / Memo give QString, Boolean bool,
// Byte uint8_t, Integer int16_t, Long int32_t, Currency / Double double,
// Single float, Date QDateTime, Binary / LongBinary QByteArray.
//
// Order of an index: the declared key fields in order, each ascending or
// descending; Null sorts before every value; texts compare without regard to
// the case of the letters A-Z, otherwise by character code; records with equal
// keys stay in the order they were added.
#pragma once

#include "platform/dao/DaoTypes.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace dao {

namespace detail {
class RecordsetImpl;
}

class Recordset
{
public:
    ~Recordset(); // closes
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void Close();
    bool IsOpen() const;
    // The table's name (table type) or the SQL text (snapshot).
    QString Name() const;

    // Current index by name ("" for stored order). Switching keeps the
    // current record. Error 3015 when the table has no index of that name.
    QString Index() const;
    void setIndex(const QString &name);

    // Seek on the current index with 1..n key values (the first j key fields).
    // comparison: "=", ">=", ">", "<=", "<" taken in index order (for a
    // descending key field ">=" means "at or after in the index").
    //  "=" / ">=" / ">": the first such record; none: NoMatch, EOF.
    //  "<=" / "<": the last such record; none: NoMatch, BOF.
    // Errors: 3019 no current index, 3251 on a snapshot, 5 bad comparison or
    // key count; key values convert as field values do (6, 3421).
    void Seek(const QString &comparison, std::span<const QVariant> keys);
    void Seek(const QString &comparison, const QVariantList &keys);
    void Seek(const QString &comparison, std::initializer_list<QVariant> keys);
    bool NoMatch() const;

    // Moves leave edit mode without saving. MoveFirst / MoveLast on an empty
    // recordset, MoveNext at EOF and MovePrevious at BOF: error 3021.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Bof() const;
    bool Eof() const;
    // The exact number of records.
    int32_t RecordCount() const;

    // AddNew fills the new record with the fields' defaults. Update stores it
    // and leaves the cursor on it (also for Edit). Errors: 3021 Edit / Delete
    // without a current record, 3020 Update / CancelUpdate without AddNew or
    // Edit, 3022 duplicate key, 3314 required field Null, 3315 zero-length
    // text not allowed, 3058 Null in a primary key, 3027 read-only database.
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    EditModeEnum EditMode() const;

    // Field access. Reading needs a current record (3021) unless in edit
    // mode; an unknown name or ordinal gives error 3265. Writing needs edit
    // mode (3020) and checks the type: 6 integer out of range, 3421 not
    // convertible, 3163 text longer than the field's size.
    QVariant value(const QString &name) const;
    QVariant value(int ordinal) const;
    void setValue(const QString &name, const QVariant &value);
    void setValue(int ordinal, const QVariant &value);

    // The value as setValue would hold it for the field: converted to the
    // field's type, with the errors setValue raises (6, 3421, 3163, 3265).
    QVariant FieldValue(int ordinal, const QVariant &value) const;

    // Stores values into fields of the record that Seek("=", keys) on the
    // current index finds, with one statement, without moving the cursor or
    // reading the record: for writing many records that are known already.
    // Writes held back on the table (by this or another cursor) are stored
    // first. Each value is converted and checked as setValue converts it and
    // Update checks a changed field (6, 3421, 3163, 3314, 3315); the
    // record's other fields are checked as Update checks them where the
    // table requires a value (3314, 3315, 3058). `stored`, when given,
    // receives the values as the record now holds them (it may be `values`
    // itself). Errors: 5 for a field of an index or a count that differs,
    // 3019 no current index, 3251 on a snapshot, 3027 read-only. False,
    // nothing stored, when no record has those keys. `place`, when not 0, is where TableReader::Place saw
    // the record: when the keys are every key of a unique index, none of them
    // Null or empty, a record still there with those keys is written without
    // a search of the index (and the search is made when it is not there).
    bool UpdateFields(std::span<const QVariant> keys, std::span<const int> ordinals,
                      std::span<const QVariant> values, QVariant *stored = nullptr, int64_t place = 0);

    // The version of the table (Database::TableVersion) of a table-type
    // recordset, read without a search by name; 0 for a snapshot.
    uint64_t TableVersion() const;

    int FieldCount() const;
    const std::vector<FieldDef> &Fields() const;
    int FieldIndex(const QString &name) const; // -1 when none

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<detail::RecordsetImpl> impl);
    std::unique_ptr<detail::RecordsetImpl> d;
};

} // namespace dao
