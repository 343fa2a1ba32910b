// The commit of one edited cell of the main window's detail grid, without
// the window: what a typed or pasted text does to the project (which value
// is stored, in which unit, into which input item), whether it is refused
// with a beep, and which row calculation it asks for. The window hands over
// the texts its cells hold and carries out what comes back on screen, in
// the order the fields of CellCommit are listed.
#pragma once

#include "grid/KeitouMeisaiRules.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

class clsBukkenData;

namespace frmMainGrid {

// What calculates a row from its type and stored inputs (in the program the
// hidden fitting dialog). Load and Commit are two steps because a row that
// gets its first type is made between them.
class RowCalculation
{
public:
    virtual ~RowCalculation() = default;
    // Takes row M of system K with type No (every category listed, or only
    // that of the row's own type); the row need not exist yet.
    virtual void Load(int32_t K, int32_t M, int32_t No, bool allCategories) = 0;
    // Stores what Load took, with the values it derives, and calculates the
    // row. The system's totals are the caller's.
    virtual void Commit() = 0;
};

// A cell whose edit ended with a change, as the grid holds it.
struct CellEdit
{
    int32_t col = 0;
    // The cell's text as the edit left it.
    QString typed;
    // Its text when the edit began.
    QString before;
    // The row's other cells the rules read, as shown.
    QString kukanStart;
    QString kukanEnd;
    QString typeNumber;
    // The material list's chosen entry (-1 none).
    int32_t listIndex = -1;
};

// What the window does on screen after the commit, in this order.
struct CellCommit
{
    // The edited cell's new text; none leaves what the edit left.
    std::optional<QString> text;
    // The value was refused.
    bool beep = false;
    // The number lies outside its column's range (minimum, maximum): it is
    // refused, and the window says so with the range instead of a beep.
    std::optional<std::pair<double, double>> outOfRange;
    // The material list shows its first entry (nothing was chosen).
    bool firstListEntry = false;
    // The type-name cell's new text.
    std::optional<QString> typeName;
    // The section marks run on to the rows below, their labels are shown
    // again from the row on and the row is locked again.
    bool kukan = false;
    // The row's locks and values are shown again.
    bool row = false;
    // The section subtotals and the system total are calculated and shown.
    bool totals = false;
    // The text did not change: the row's display form comes back.
    bool unchanged = false;
};

// Commits the edit of row M of system K: stores what the column takes from
// the text, calculates the row through `calculation` where the value feeds
// it, and says what the window shows.
CellCommit CommitCell(clsBukkenData &B, int32_t K, int32_t M, const CellEdit &edit, RowCalculation &calculation);

// Stores a value typed into the air-volume, size or length column (length
// in the project's length unit) in row M and in the input item of the row's
// type that the column feeds.
void SetMeisaiValue(clsBukkenData &B, int32_t K, int32_t M, int32_t col, double value);

} // namespace frmMainGrid
