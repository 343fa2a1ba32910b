// The coefficient dispatcher: which table and which procedure give the
// resistance coefficient of a row, and where a type keeps an input item.
#include "calc/modKeisan.h"
#include "calc/modKeisan_p.h"

#include "foundation/LabelProject.h"
#include "foundation/modPublic.h"
#include "platform/VbError.h"

#include <QHash>

namespace modKeisan {

using namespace detail;

// Searches the 4 × 4 grid of input labels of a type and remembers the answer per type and symbol,
// so that later rows of the same type skip the search. The position is kept as one number, 4 * row
// + column, with -1 for a symbol that no label holds.
void Get_NyuuryokuKoumokuIchi(int32_t No, const QString &Kigou, int32_t &r, int32_t &c)
{
    r = -1;
    c = -1;
    KeisanProject &p = project();
    int item = -1;
    // A remembered -1 is an answer too: r and c keep their -1 and the labels are not searched
    // again.
    if (RememberedItem(p, No, Kigou, item)) {
        if (item >= 0) {
            // Undoes 4 * row + column: item 6 is row 1, column 2. The 4 must agree with the one
            // used when the item is stored.
            r = item / 4;
            c = item % 4;
        }
        return;
    }
    const QString symbol = Kigou.trimmed();
    // The grid is searched row by row and the first match wins. The break leaves just the inner
    // loop; the test of item in this condition ends the outer one.
    for (int32_t j = 0; j <= 3 && item < 0; ++j) {
        for (int32_t i = 0; i <= 3; ++i) {
            if (modPublic::LabelNamesSymbol(Label(p, No, j, i), symbol)) {
                r = j;
                c = i;
                item = 4 * j + i;
                break;
            }
        }
    }
    // Stored under the symbol as passed in, not the trimmed one, because the query at the top uses
    // that same key. A failed search is stored as well.
    RememberItem(p, No, Kigou, item);
}

namespace {

using Procedure = double (*)(int32_t, int32_t);

// Some codes share a procedure: A13 uses A12, B9 uses B7, C6 uses C5 and C7 uses B17. That works
// because a procedure fixes how the keys are formed, while the values come from the table opened
// for the row's own type. The map is built once, on first use.
const QHash<QString, Procedure> &kensetusyouProcedures()
{
    static const QHash<QString, Procedure> procedures = {
        {QStringLiteral("A1"), Keisuu_Kensetusyou_A1},
        {QStringLiteral("A2"), Keisuu_Kensetusyou_A2},
        {QStringLiteral("A3"), Keisuu_Kensetusyou_A3},
        {QStringLiteral("A4"), Keisuu_Kensetusyou_A4},
        {QStringLiteral("A5"), Keisuu_Kensetusyou_A5},
        {QStringLiteral("A6"), Keisuu_Kensetusyou_A6},
        {QStringLiteral("A7"), Keisuu_Kensetusyou_A7},
        {QStringLiteral("A8"), Keisuu_Kensetusyou_A8},
        {QStringLiteral("A9"), Keisuu_Kensetusyou_A9},
        {QStringLiteral("A10"), Keisuu_Kensetusyou_A10},
        {QStringLiteral("A11"), Keisuu_Kensetusyou_A11},
        {QStringLiteral("A12"), Keisuu_Kensetusyou_A12},
        {QStringLiteral("A13"), Keisuu_Kensetusyou_A12},
        {QStringLiteral("A14_1"), Keisuu_Kensetusyou_A14_1},
        {QStringLiteral("A14_2"), Keisuu_Kensetusyou_A14_2},
        {QStringLiteral("A15"), Keisuu_Kensetusyou_A15},
        {QStringLiteral("A16"), Keisuu_Kensetusyou_A16},
        {QStringLiteral("A17"), Keisuu_Kensetusyou_A17},
        {QStringLiteral("A18"), Keisuu_Kensetusyou_A18},
        {QStringLiteral("A19"), Keisuu_Kensetusyou_A19},
        {QStringLiteral("A20"), Keisuu_Kensetusyou_A20},
        {QStringLiteral("A21"), Keisuu_Kensetusyou_A21},
        {QStringLiteral("B1"), Keisuu_Kensetusyou_B1},
        {QStringLiteral("B2"), Keisuu_Kensetusyou_B2},
        {QStringLiteral("B3"), Keisuu_Kensetusyou_B3},
        {QStringLiteral("B4"), Keisuu_Kensetusyou_B4},
        {QStringLiteral("B5"), Keisuu_Kensetusyou_B5},
        {QStringLiteral("B7"), Keisuu_Kensetusyou_B7},
        {QStringLiteral("B9"), Keisuu_Kensetusyou_B7},
        {QStringLiteral("B8"), Keisuu_Kensetusyou_B8},
        {QStringLiteral("B10"), Keisuu_Kensetusyou_B10},
        {QStringLiteral("B11"), Keisuu_Kensetusyou_B11},
        {QStringLiteral("B12"), Keisuu_Kensetusyou_B12},
        {QStringLiteral("B13"), Keisuu_Kensetusyou_B13},
        {QStringLiteral("B14"), Keisuu_Kensetusyou_B14},
        {QStringLiteral("B15"), Keisuu_Kensetusyou_B15},
        {QStringLiteral("B16"), Keisuu_Kensetusyou_B16},
        {QStringLiteral("B17"), Keisuu_Kensetusyou_B17},
        {QStringLiteral("B18"), Keisuu_Kensetusyou_B18},
        {QStringLiteral("C1"), Keisuu_Kensetusyou_C1},
        {QStringLiteral("C2"), Keisuu_Kensetusyou_C2},
        {QStringLiteral("C3"), Keisuu_Kensetusyou_C3},
        {QStringLiteral("C4"), Keisuu_Kensetusyou_C4},
        {QStringLiteral("C5"), Keisuu_Kensetusyou_C5},
        {QStringLiteral("C6"), Keisuu_Kensetusyou_C5},
        {QStringLiteral("C7"), Keisuu_Kensetusyou_B17},
        {QStringLiteral("C8"), Keisuu_Kensetusyou_C8},
        {QStringLiteral("C9"), Keisuu_Kensetusyou_C9},
        {QStringLiteral("C10"), Keisuu_Kensetusyou_C10},
        {QStringLiteral("C14"), Keisuu_Kensetusyou_C14},
        {QStringLiteral("C15"), Keisuu_Kensetusyou_C15},
        {QStringLiteral("D1"), Keisuu_Kensetusyou_D1},
    };
    return procedures;
}

// A6 is left out because its procedure takes a table name as a third argument and does not fit the
// Procedure type; keisuuBySymbol handles it by a flag.
const QHash<QString, Procedure> &binranProcedures()
{
    static const QHash<QString, Procedure> procedures = {
        {QStringLiteral("A16"), Keisuu_Binran_A16},   {QStringLiteral("B5"), Keisuu_Binran_B5},
        {QStringLiteral("C26"), Keisuu_Binran_C26},   {QStringLiteral("E1_1"), Keisuu_Binran_E1_1},
        {QStringLiteral("E1_2"), Keisuu_Binran_E1_2}, {QStringLiteral("E2_1"), Keisuu_Binran_E2_1},
        {QStringLiteral("E2_2"), Keisuu_Binran_E2_2}, {QStringLiteral("F11"), Keisuu_Binran_F11},
        {QStringLiteral("F16"), Keisuu_Binran_F16},   {QStringLiteral("G6"), Keisuu_Binran_G6},
        {QStringLiteral("H9"), Keisuu_Binran_H9},     {QStringLiteral("H10"), Keisuu_Binran_H10},
        {QStringLiteral("H11"), Keisuu_Binran_H11},   {QStringLiteral("H13"), Keisuu_Binran_H13},
    };
    return procedures;
}

// The coefficient by the procedure of the type's symbol, on the open table;
// the procedure is found at the type's first row.
double keisuuBySymbol(int32_t K, int32_t M, TypeKeisuu &type)
{
    // Neither field set means the type has not been resolved yet. Once one of them is set, later
    // calls with the same entry skip the map lookup.
    if (!type.procedure && !type.handbookA6) {
        if (type.kensetusyou) {
            type.procedure = kensetusyouProcedures().value(type.symbol);
        } else if (type.symbol == QLatin1String("A6")) {
            // The handbook's A6 derives its companion tables from its own name.
            type.handbookA6 = true;
        } else {
            type.procedure = binranProcedures().value(type.symbol);
        }
        // QHash::value gives a null pointer for an unknown symbol, which ends here as error 5. The
        // type stays unresolved, so another row with it fails the same way.
        if (!type.procedure && !type.handbookA6)
            throw VbError(VbErr::InvalidProcedureCall);
    }
    if (type.handbookA6)
        return Keisuu_Binran_A6(K, M, type.table);
    return type.procedure(K, M);
}

} // namespace

// An edited coefficient wins over the tables. Otherwise the row's type gives the table, which is
// opened, used by the procedure of the type's symbol and closed again.
double Get_KyokubuTeikouKeisuu(int32_t K, int32_t M)
{
    const CalculationScope scope;
    KeisanProject &p = project();
    double zeta;
    if (p.TeikouKeisuuEditFlag(K, M)) {
        zeta = p.TeikouKeisuu(K, M);
    } else {
        TypeKeisuu scratch;
        TypeKeisuu &type = KeisuuOf(p, p.KyokubuTeikouBangou(K, M), scratch);
        // A type without a table gives 0, a real coefficient, and not the -1 that stands for
        // missing inputs.
        if (type.table.isEmpty()) {
            zeta = 0;
        } else {
            // The project's database is set before the table is opened. Reopening by the type's
            // slot is tried first, and the table is opened by name if that reports false.
            KeisuuDatabase = p.Database();
            if (!ReopenKeisuuHyou(type.slot))
                OpenKeisuuHyou(type.table, type.slot);
            zeta = keisuuBySymbol(K, M, type);
            // This closes whatever table is current by now, not necessarily the one opened above:
            // handbook A6 and government A20 and B1 switch tables and leave their last one open.
            CloseKeisuuHyou();
        }
    }
    // Edited and looked-up values both pass through this rounding, so 0.347 becomes 0.35 and the
    // -1 for missing inputs stays -1.
    return Round00(zeta);
}

bool ThetaZero_Hanigai(int32_t No)
{
    // The smallest angle the type's tables hold (0 when the range does not
    // come from a table).
    double minimum = 0;
    double maximum = 0;
    modPublic::Get_NyuuryokuHani(QStringLiteral("θ"), No, minimum, maximum);
    // A smallest angle of 15 makes an entered 0 count as missing, while a range that starts at 0
    // keeps 0 as a real angle.
    return minimum > 0;
}

} // namespace modKeisan
