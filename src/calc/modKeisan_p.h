// Helpers shared by the files of modKeisan: rounding as the calculation
// rounds, and the reading of a row's fitting inputs by symbol.
#pragma once

#include "calc/KeisanProject.h"
#include "calc/modKeisan.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace modKeisan::detail {

// Shared by the coefficient procedures: the result field of every coefficient
// table, the lookup modes they use, and a symbol written in the source as u"…"
// (the text is used where it lies, without a copy).
inline const QString Keisuu = QStringLiteral("Keisuu");
inline const QString Near = QStringLiteral("Near");
inline const QString Following = QStringLiteral("Following");
template <size_t N> QString S(const char16_t (&text)[N])
{
    return QString::fromRawData(reinterpret_cast<const QChar *>(text), qsizetype(N - 1));
}

// The open project; error 91 when none is installed.
KeisanProject &project();

// Rounded to 0.01 through the format "###0.00" (pressures, coefficients,
// resistances) or "##0.00" (velocities), read back from the text.
double Round00(double value);
double RoundFuusoku(double value);
// To a whole number, halves to the even neighbour.
int32_t Whole(double value);

// While a calculation runs (from the first CalculationScope to the end of
// the last), the input-item labels of the types it reads come from the
// project once each: a row calculation looks them up by symbol many times,
// and nothing it does changes them.
using CalculationScope = LabelScope;
// The label of input item (j, i) of type No (KeisanProject::NyuuryokuKoumoku).
QString Label(KeisanProject &p, int32_t No, int32_t j, int32_t i);
// Whether one of the 16 labels of type No is exactly "管" (the straight
// duct's length), taken in the order j = 0..3, i = 0..3; remembered while a
// calculation runs.
bool IsStraightDuct(KeisanProject &p, int32_t No);
// While a calculation runs: where the item of a symbol lies among the
// labels of type No (4j + i, -1 for none), once found.
bool RememberedItem(KeisanProject &p, int32_t No, const QString &symbol, int &item);
void RememberItem(KeisanProject &p, int32_t No, const QString &symbol, int item);

// A table that a run opens again and again: the copy of its records that
// the first opening found and the database it is of (none yet: no records).
struct TableSlot
{
    const dao::Database *db = nullptr;
    std::shared_ptr<const KeisuuCursor::Records> records;
};
// Makes the table the slot holds for KeisuuDatabase the current table, as
// OpenKeisuuHyou would open it again; false, with nothing done, when the
// slot holds none for it.
bool ReopenKeisuuHyou(const TableSlot &slot);
// OpenKeisuuHyou(name), keeping the table opened in the slot when it is a
// copy in memory (a table searched through a table cursor is opened anew).
void OpenKeisuuHyou(const QString &name, TableSlot &slot);

// What the project answers for a type, a material or a temperature, asked
// once while a calculation runs (every time outside one); nothing a row
// calculation writes changes them.
// The coefficient of a type: the table (KeisanProject::KeisuuTableName, ""
// for none) with its trimmed symbol, and what the dispatcher finds for it
// at the first row of the type: the procedure of the symbol and the table.
struct TypeKeisuu
{
    bool known = false;
    QString table;
    QString symbol;
    bool kensetusyou = false;
    // The procedure (or the handbook's A6, which is given its table); none
    // until found.
    double (*procedure)(int32_t K, int32_t M) = nullptr;
    bool handbookA6 = false;
    TableSlot slot;
};
// The resistance table of a type: the type's KeisanKigou_Kensetusyou as
// `id`, whether the table "抵抗_建設省_" + id exists, and the table once
// opened.
struct TypeTeikou
{
    bool known = false;
    bool exists = false;
    QString id;
    TableSlot slot;
};
// The entry of type No that the calculation running on p keeps, its table
// asked for on the first call; outside a calculation `scratch`, asked anew.
// The entry stays where it is until the calculation ends.
TypeKeisuu &KeisuuOf(KeisanProject &p, int32_t No, TypeKeisuu &scratch);
TypeTeikou &TeikouOf(KeisanProject &p, int32_t No, TypeTeikou &scratch);
// The procedure of resistance id `id` (the table "抵抗_建設省_" + id exists;
// error 5 for an id without one), opening the table of `id` through the slot
// (may be null).
double TeikouHyou(int32_t K, int32_t M, const QString &id, TableSlot *slot);
// ZettaiSodo, Mitudo and Dounendo.
double Roughness(KeisanProject &p, int32_t material);
double Density(KeisanProject &p, double Ondo);
double Viscosity(KeisanProject &p, double Ondo);
// Opens table `name` of db (KeisuuCursor::Open), as `reused` when that is
// a closed cursor on records in memory; while a calculation runs, a table
// held in memory is found by its name once.
std::unique_ptr<KeisuuCursor> OpenTable(dao::Database &db, const QString &name,
                                        std::unique_ptr<KeisuuCursor> reused = nullptr);
// Whether a and b hold the same text, found at once when they share it.
inline bool SameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

// What a calculation running on p remembers of type No (null outside one);
// it stays where it is until the calculation ends.
struct RunType;
RunType *TypeMemo(KeisanProject &p, int32_t No);
// Where the item of a symbol lies among the labels of type No (4j + i, -1
// for none): as `type` remembers it, else as Get_NyuuryokuKoumokuIchi finds it.
int ItemOf(const RunType *type, int32_t No, const QString &symbol);

// The row a coefficient or resistance procedure works on, with its inputs
// found by symbol among the labels of the row's type.
class Row
{
public:
    Row(int32_t K, int32_t M);

    int32_t K() const { return m_K; }
    int32_t M() const { return m_M; }
    int32_t No() const { return m_No; }
    KeisanProject &p() const { return m_p; }

    // Whether the type has an input item for the symbol.
    bool Has(const QString &symbol) const;
    // The stored value of the item the symbol finds; the database's
    // item-not-found error when the type has none.
    double Value(const QString &symbol) const;
    // The value as a whole number.
    int32_t Int(const QString &symbol) const { return Whole(Value(symbol)); }
    // An air volume: the value times the system's air-volume factor.
    double Q(const QString &symbol) const { return Hiritu() * Value(symbol); }
    // The system's air-volume factor, read anew each time.
    double Hiritu() const;
    // The value of item (j, i) read by position.
    double ValueAt(int32_t j, int32_t i) const;
    // True when the angle counts as not entered: -1, or 0 where the type's
    // angles start above 0.
    bool ThetaMissing(int32_t theta) const;

private:
    KeisanProject &m_p;
    int32_t m_K;
    int32_t m_M;
    int32_t m_No;
    // What the calculation remembers of the row's type (null outside one).
    const RunType *m_type;
};

// Areas in m2 from sizes in mm: the section area of W × H by the project's
// velocity-area option, the plain W × H area, and the circle of D.
double SectionArea(double W, double H);
double PlainArea(double W, double H);
double CircleArea(double D);
// The velocity (m/s, rounded to 0.01) of q m3/h through area A; 0 when A is 0.
double Velocity(double q, double A);

// The full names of the coefficient tables that some procedures open
// besides their own.
QString KensetusyouTable(const QString &code);
QString BinranTable(const QString &code);

} // namespace modKeisan::detail
