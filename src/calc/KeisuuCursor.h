// A read-only cursor on one coefficient or resistance table, ordered by the
// table's index "MainKey": the current table of the calculation.
//
// A row calculation opens a table for every coefficient it looks up, and a
// recalculation of a whole project does so tens of thousands of times. The
// cursor therefore works on a copy of the table's records held in memory,
// read once and kept for as long as the table's version in the database
// (dao::Database::TableVersion) stays the same: a table changed in any way
// (a record written, the definition changed, a transaction rolled back) is
// read again on its next open.
//
// The copy searches as a Seek on the table would: each key value is
// converted to its field's type first (whole numbers for Long keys, with
// the same rounding and errors), Null keys sort below every value, records
// with equal keys keep their stored order, and the position, BOF / EOF and
// no-match flag move as a table cursor's do; text keys compare as the
// database does, ASCII letters without regard to case. Tables whose
// "MainKey" holds a key field that is neither a number nor a text, or runs
// descending, or a text key that is not plain ASCII, are searched through a
// table cursor on the database instead.
#pragma once

#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

namespace dao {
class Database;
class Recordset;
} // namespace dao

namespace modKeisan {

class KeisuuCursor
{
public:
    // Opens table `name` ordered by "MainKey". The database's own errors
    // when the table or the index does not exist.
    static std::unique_ptr<KeisuuCursor> Open(dao::Database &db, const QString &name);

    struct Records;
    // The records of a table held in memory, as the cursor searches them
    // (null for a table searched through a table cursor); they never change.
    std::shared_ptr<const Records> records() const { return m_records; }
    bool heldInMemory() const { return m_records != nullptr; }
    // A cursor on records taken from another cursor, standing where a
    // newly opened one stands: the same table opened again without finding
    // it, for as long as the caller knows the table unchanged. A cursor on
    // records given as `reused` is made that cursor, without a new one.
    static std::unique_ptr<KeisuuCursor> Open(std::shared_ptr<const Records> records,
                                              std::unique_ptr<KeisuuCursor> reused = nullptr);

    ~KeisuuCursor();
    KeisuuCursor(const KeisuuCursor &) = delete;
    KeisuuCursor &operator=(const KeisuuCursor &) = delete;

    void Close();

    // Seek on the first keys.size() key fields: "=", ">=", ">" find the first
    // such record (none: NoMatch and EOF), "<=" and "<" the last (none:
    // NoMatch and BOF). Errors as a table cursor's Seek raises them.
    void Seek(const QString &comparison, std::span<const QVariant> keys);
    void Seek(const QString &comparison, std::initializer_list<QVariant> keys);
    bool NoMatch() const;

    // Error 3021 from MoveFirst on an empty table, MoveNext at EOF and
    // MovePrevious at BOF.
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    bool Bof() const;
    bool Eof() const;

    // Fields of the current record (error 3021 without one, 3265 for a
    // field the table lacks).
    QVariant value(const QString &name) const;
    QVariant value(int ordinal) const;

    // ---- the same, for the snapping lookup: numbers without QVariants -----
    enum class Comparison { Equal, AtOrAfter, After, AtOrBefore, Before };
    // Seek with the key values keys[0 .. count-1].
    void Seek(Comparison comparison, const double *keys, size_t count);
    // value(...).toDouble().
    double number(const QString &name) const;
    double number(int ordinal) const;

private:
    KeisuuCursor() = default;

    void requireOpen() const;
    void requireRecord() const;
    void seekRecords(Comparison comparison, const double *keys, size_t count);
    // Key i's place in the order of the records, for a value converted as
    // a seek converts it.
    double keyOf(size_t i, const QVariant &converted) const;
    // The ordinal of field `name` in the records, -1 for none.
    int ordinalOf(const QString &name) const;
    void standAtStart();

    // One of the two is set: the records in memory, or a table cursor.
    std::shared_ptr<const Records> m_records;
    std::unique_ptr<dao::Recordset> m_rs;

    bool m_open = true;
    bool m_hasRow = false;
    bool m_bof = false;
    bool m_eof = false;
    bool m_noMatch = false;
    size_t m_pos = 0;
};

} // namespace modKeisan
