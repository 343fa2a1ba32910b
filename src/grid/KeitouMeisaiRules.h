// The rules of the main window's detail grid that need no window: the texts
// each value column shows and the texts a cell is edited in, the key filter
// and the accepted range of every numeric column, which cells a row's type
// unlocks, which input item a typed value feeds, and on which rows the
// section labels and the section subtotals stand.
//
// The grid is only a view of the project: these functions turn stored values
// (Pa, mm, -1 for "not entered or not computable") into cell texts and back.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class clsBukkenData;

namespace frmMainGrid {

// The detail grid's columns.
namespace Col {
inline constexpr int32_t KukanStart = 1;
inline constexpr int32_t Kara = 2; // "～" between the marks
inline constexpr int32_t KukanEnd = 3;
inline constexpr int32_t SyuruiBangou = 4;
inline constexpr int32_t SyuruiMeisyou = 5;
inline constexpr int32_t Zaishitu = 6;
inline constexpr int32_t Fuuryou = 7;
inline constexpr int32_t Fuusoku = 8;
inline constexpr int32_t Cyokkei = 9;
inline constexpr int32_t Haba = 10;
inline constexpr int32_t Takasa = 11;
inline constexpr int32_t Douatu = 12;
inline constexpr int32_t Keisuu = 13;
inline constexpr int32_t TaniTeikou = 14;
inline constexpr int32_t Kancyou = 15;
inline constexpr int32_t Teikou = 16;
inline constexpr int32_t TeikouKei = 17;
inline constexpr int32_t Bikou = 18;
} // namespace Col

inline constexpr int32_t ColCount = 18;
inline constexpr int32_t RowCount = 300;

// Whether row number M stands in the grid. The rows that drawing objects
// off the route own are parked at numbers above the grid's rows (301 and
// up): they have no cells, no section label and no subtotal there.
constexpr bool IsGridRow(int32_t M)
{
    return M >= 1 && M <= RowCount;
}

// Whether a column of a drawing-type project's rows holds what the drawing
// decides (the section marks and the type): typing there asks to go to the
// drawing, and nothing typed or pasted is stored.
constexpr bool DrawingColumn(int32_t col)
{
    return col >= Col::KukanStart && col <= Col::SyuruiBangou;
}

// Back colour of locked cells (also of the drawing type's mark columns).
inline constexpr uint32_t LockBackColor = 0xB3FFFF;
inline constexpr uint32_t WhiteColor = 0xFFFFFF;
// Text colour of a coefficient typed by hand.
inline constexpr uint32_t EditedKeisuuColor = 0xFF0000;

// A stored pressure (Pa) in the project's pressure unit (0 Pa, else mmH2O).
double PressureShown(double pa, int32_t pressureUnit);

// ---- display texts ---------------------------------------------------------

// Air volume, diameter, width, height: blank for -1 and 0, "###,##0".
QString SizeText(int32_t value);
// Duct length (stored in mm): blank while the cell is locked, for -1 and 0;
// "##0.000" in m (lengthUnit 0), "###,##0" in mm.
QString KancyouText(int32_t mm, bool cellLocked, int32_t lengthUnit);
// Velocity: "##0.00" above 0, else blank.
QString FuusokuText(double value);
// Dynamic pressure: "###0.00" in the pressure unit above 0, else blank.
QString DouatuText(double pa, int32_t pressureUnit);
// Coefficient: "###0.00" when the type has a coefficient table and the value
// is not -1, else blank.
QString KeisuuText(bool hasKeisuuTable, double value);
// Unit resistance: "##0.00" in the pressure unit unless the length cell is
// locked or the value is -1.
QString TaniTeikouText(double pa, bool kancyouLocked, int32_t pressureUnit);
// Resistance of a row: "###0.00" in the pressure unit; blank for -1 (not
// computable), which must not read as a resistance of 0.
QString TeikouText(double pa, int32_t pressureUnit);
// The air-handling unit's resistance shown on a row of class 19: "(245.0)".
QString KuuchoukiTeikouText(double pa, int32_t pressureUnit);
// Section subtotal: "####0.00" in the pressure unit, right-aligned (not trimmed).
QString TeikouKeiText(double pa, int32_t pressureUnit);
// The system total box: "#####0.00" in the pressure unit.
QString KeitouTeikouKeiText(double pa, int32_t pressureUnit);

// ---- editing forms ---------------------------------------------------------
// What a cell holds while it is edited: plain digits, no grouping.

// Air volume and sizes: blank for -1 and 0, else "#####0".
QString SizeEditText(int32_t value);
// Duct length: blank for -1 and 0; "##0.000" in m, "#####0" in mm.
QString KancyouEditText(int32_t mm, int32_t lengthUnit);
// Resistance: blank for -1, else "###0.00" in the pressure unit.
QString TeikouEditText(double pa, int32_t pressureUnit);

// ---- numeric columns: key filter and accepted range ------------------------

struct NumericRule
{
    QString format; // format of the key filter
    double minimum; // accepted range of the commit
    double maximum;
    double keyMinimum; // range of the key filter
    double keyMaximum;
};
// The rule of a numeric column; none for the columns without a key filter.
// The coefficient column takes "###0.00" like the resistance, and from
// -999.99 to 9999.99: what that format shows, the sign included.
std::optional<NumericRule> NumericRuleOf(int32_t col, int32_t lengthUnit, int32_t pressureUnit);
// Whether a value read from the cell lies in its column's accepted range;
// true for the columns without a rule.
bool InRange(int32_t col, double value, int32_t lengthUnit, int32_t pressureUnit);

// ---- locks and linked input items ------------------------------------------

// What a row's locks depend on. labels[4 * b + l] is the label of input item
// (b, l) of the row's type for this row (empty where a choice blanks it).
struct LockSource
{
    int32_t type = 0;
    std::array<QString, 16> labels;
    bool asksMaterial = false; // the type's class asks for a duct material
    bool hasKeisuuTable = false;
    double keisuu = -1;
    bool hasRecord = false;
};
// unlocked[c] for columns 4..18 (indexes 0..3 unused): whether the user may
// edit the cell. Columns 1 to 3 follow the project type, not the row.
std::array<bool, ColCount + 1> UnlockedColumns(const LockSource &row);

// The input item (4 * b + l) that a value typed into column col (air volume,
// diameter, width, height or duct length) is written to, or -1: the first
// label that carries the column's symbol and stands for it.
int32_t LinkedItem(const std::array<QString, 16> &labels, int32_t col);

// ---- section labels and subtotals -----------------------------------------

struct KukanRow
{
    bool hasRecord = false;
    QString start;
    QString end;
};
// The section marks of system K's grid rows (rows[0] is grid row 1), as the
// grid and the printed sheets work out their labels and subtotals.
std::vector<KukanRow> KukanRowsOf(clsBukkenData &b, int32_t K);
// rows[0] is grid row 1. The grid rows from fromRow on that show their pair
// of marks: the first row of each run of equal pairs, rows without a record
// passed over; an empty pair ends a run without being shown. None when
// fromRow lies beyond the rows (a parked row).
std::vector<int32_t> KukanLabelRows(const std::vector<KukanRow> &rows, int32_t fromRow);
// The grid rows that show their section subtotal: the first row with a record
// and every row whose non-empty pair differs from the previous row's.
std::vector<int32_t> SubtotalRows(const std::vector<KukanRow> &rows);

} // namespace frmMainGrid
