// The rules of the system registration table apart from its window: what a
// committed cell writes into the project and shows, how a system row is
// shown, and the question about a system that lacks a value at closing.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

class clsBukkenData;

namespace KeitouTouroku {

// Grid columns.
enum Col : int32_t { KeitouMei = 1, KeisanHouhou = 2, KazeOndo = 3, KuuchoukiTeikou = 4, TeikouKei = 5 };

// The entries of the method column, separated by TAB.
QString KeisanHouhouList();

// Row K as the grid shows it: the name, the method as list position, the
// air temperature, the air-handling-unit resistance and the total in the
// display unit (Pa, or mmH2O when the project's pressure unit is 1).
struct RowTexts
{
    QString KeitouMei;
    int16_t KeisanHouhou = 0;
    QString KazeOndo;
    QString KuuchoukiTeikou;
    QString TeikouKei;
};
RowTexts Row(clsBukkenData &b, int32_t K);

// The format a numeric column shows its values in and the range of those
// values: the typed ranges (resistance in Pa, the wider unit), all that the
// format holds for the computed total. None for the other columns.
struct ColumnNumbers
{
    QString format;
    double minimum;
    double maximum;
};
std::optional<ColumnNumbers> NumbersOf(int32_t col);

// The headings of the two columns in the display unit.
QString KuuchoukiTeikouHeading(clsBukkenData &b);
QString TeikouKeiHeading(clsBukkenData &b);

// Commits a cell of row K: typed is what the cell holds (for the method
// column, listIndex is its selected entry, -1 none), before the text it
// held when the editing began. Accepted input is written to the project at
// once (the system is created when missing) and the result is the text the
// cell shows afterwards; refused input gives before back, and beep tells
// when a stored name was cleared. A number outside its column's range is
// refused too; outOfRange (when given) then gets the range, for the window
// to say it. A changed air temperature recalculates the system's rows and
// totals.
QString CommitCell(clsBukkenData &b, int32_t K, int32_t col, const QString &typed, int16_t listIndex,
                   const QString &before, bool &beep,
                   std::optional<std::pair<double, double>> *outOfRange = nullptr);

// The column whose value system row K lacks at closing (name, air
// temperature, air-handling-unit resistance, in that order), from the
// cell texts of the row; 0 when none is empty.
int32_t MissingColumn(const std::array<QString, 5> &cells);
// The question for that row.
QString MissingValueQuestion(int32_t K, int32_t col);

} // namespace KeitouTouroku
