// The current coefficient table and the snapping lookup on it.
//
// A table maps one to four keys to a result; its index "MainKey" orders the
// records by the keys. The lookup never interpolates: key by key, within the
// group of records that share the keys already chosen, it finds the
// tabulated values just below and just above the wanted key with two seeks
// and keeps one of them. Values outside the group clamp to its first or last
// value, so the result is always a value the table holds.
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include "platform/VbError.h"

#include <array>

namespace modKeisan {

namespace {

// The cursor on records in memory closed last: tables are opened and closed
// for every row, and the next one opened in memory becomes this cursor
// instead of a new one.
std::unique_ptr<KeisuuCursor> &closedCursor()
{
    static std::unique_ptr<KeisuuCursor> cursor;
    return cursor;
}

} // namespace

void OpenKeisuuHyou(const QString &name)
{
    CloseKeisuuHyou();
    if (!KeisuuDatabase)
        throw VbError(VbErr::ObjectNotSet);
    KeisuuHyou = detail::OpenTable(*KeisuuDatabase, name, std::move(closedCursor()));
}

void CloseKeisuuHyou()
{
    if (KeisuuHyou) {
        KeisuuHyou->Close();
        if (KeisuuHyou->heldInMemory())
            closedCursor() = std::move(KeisuuHyou);
        else
            KeisuuHyou.reset();
    }
}

namespace detail {

bool ReopenKeisuuHyou(const TableSlot &slot)
{
    if (!slot.records || !KeisuuDatabase || slot.db != KeisuuDatabase)
        return false;
    CloseKeisuuHyou();
    KeisuuHyou = KeisuuCursor::Open(slot.records, std::move(closedCursor()));
    return true;
}

void OpenKeisuuHyou(const QString &name, TableSlot &slot)
{
    modKeisan::OpenKeisuuHyou(name);
    if (KeisuuHyou->heldInMemory()) {
        slot.db = KeisuuDatabase;
        slot.records = KeisuuHyou->records();
    }
}

} // namespace detail

namespace {

KeisuuCursor &table()
{
    if (!KeisuuHyou)
        throw VbError(VbErr::ObjectNotSet);
    return *KeisuuHyou;
}

// Whether the current record's first `count` key fields equal `chosen`.
bool inGroup(const KeisuuCursor &rs, const std::array<double, 4> &chosen, int count)
{
    for (int j = 0; j < count; ++j) {
        if (rs.number(j) != chosen[size_t(j)])
            return false;
    }
    return true;
}

enum class Snap { Near, Following };

double snapLookup(const QString &field, int n, const std::array<double, 4> &k, Snap snap)
{
    using Comparison = KeisuuCursor::Comparison;
    KeisuuCursor &rs = table();
    std::array<double, 4> keys{};
    for (int i = 0; i < n; ++i) {
        keys[size_t(i)] = k[size_t(i)];
        const size_t prefix = size_t(i) + 1;

        // The largest value of key i in the group at or below the key, or
        // the group's smallest when the key lies below all of them.
        rs.Seek(Comparison::AtOrBefore, keys.data(), prefix);
        if (rs.NoMatch() || !inGroup(rs, keys, i)) {
            rs.MoveNext();
            if (rs.Eof())
                throw VbError(VbErr::InputPastEndOfFile);
        }
        const double lower = rs.number(i);

        // The smallest value at or above the key, or the group's largest.
        rs.Seek(Comparison::AtOrAfter, keys.data(), prefix);
        if (rs.NoMatch() || !inGroup(rs, keys, i)) {
            rs.MovePrevious();
            if (rs.Bof())
                throw VbError(VbErr::InputPastEndOfFile);
        }
        const double upper = rs.number(i);

        double chosen;
        if (snap == Snap::Following || lower == upper)
            chosen = upper;
        else
            chosen = Get_NearValue(lower, upper, k[size_t(i)]);
        keys[size_t(i)] = chosen;
    }
    rs.Seek(Comparison::AtOrAfter, keys.data(), size_t(n));
    if (rs.NoMatch()) {
        rs.MovePrevious();
        if (rs.Bof())
            throw VbError(VbErr::InputPastEndOfFile);
    }
    return rs.number(field);
}

// The field of the table's first record, for a key whose divisor is 0.
double firstRecord(const QString &field)
{
    KeisuuCursor &rs = table();
    rs.MoveFirst();
    // The record is trusted only while the last search on the table found
    // one; after a failed search the cursor's record is undefined.
    if (rs.NoMatch())
        throw VbError(VbErr::InputPastEndOfFile);
    return rs.number(field);
}

double keyed(int n, const std::array<double, 4> &x, const std::array<double, 4> &y, const QString &field,
             const QString &mode)
{
    for (int i = 0; i < n; ++i) {
        if (y[size_t(i)] == 0)
            return firstRecord(field);
    }
    std::array<double, 4> k{};
    for (int i = 0; i < n; ++i)
        k[size_t(i)] = x[size_t(i)] / y[size_t(i)];
    if (detail::SameText(mode, detail::Near))
        return snapLookup(field, n, k, Snap::Near);
    if (detail::SameText(mode, detail::Following))
        return snapLookup(field, n, k, Snap::Following);
    return 0;
}

} // namespace

double Get_NearValue(double lower, double upper, double x)
{
    return (lower + upper) / 2 > x ? lower : upper;
}

double Hyou_Near(const QString &field, int n, double k1, double k2, double k3, double k4)
{
    return snapLookup(field, n, {k1, k2, k3, k4}, Snap::Near);
}

double Hyou_Following(const QString &field, int n, double k1, double k2, double k3, double k4)
{
    return snapLookup(field, n, {k1, k2, k3, k4}, Snap::Following);
}

double Hyou_Key1(double x1, double y1, const QString &field, const QString &mode)
{
    return keyed(1, {x1}, {y1}, field, mode);
}

double Hyou_Key2(double x1, double y1, double x2, double y2, const QString &field, const QString &mode)
{
    return keyed(2, {x1, x2}, {y1, y2}, field, mode);
}

double Hyou_Key3(double x1, double y1, double x2, double y2, double x3, double y3, const QString &field,
                 const QString &mode)
{
    return keyed(3, {x1, x2, x3}, {y1, y2, y3}, field, mode);
}

double Hyou_Key4(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                 const QString &field)
{
    return keyed(4, {x1, x2, x3, x4}, {y1, y2, y3, y4}, field, detail::Near);
}

} // namespace modKeisan
