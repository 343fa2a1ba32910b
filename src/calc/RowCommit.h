// The commit of one detail row: what the fitting dialog holds for a row (the
// chosen type, the texts of its input cells, the choices of its lists, the
// boxes of a user kind) turned into the row's stored inputs, air volume,
// sizes, velocity, length, remark and material, and the row calculated.
//
// Plain code over a project object, so that every path that makes or
// changes rows (the grid, recalculate-all, the batch change, the chamber
// dialog, the data check, the drawing) commits a row the same way, with or
// without the dialog.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

class clsBukkenData;

namespace RowCommit {

// One of the 16 input cells (item j = index / 4, i = index % 4 of the type).
struct Cell
{
    // The entry box's text as shown or typed ("1,200", "１２", "" when empty).
    QString text;
    // For an item with a choice list: the chosen entry (-1 none) and its text.
    int32_t listIndex = -1;
    QString listText;
};

// The input of one row.
struct RowInput
{
    // Whether a type is chosen; without one nothing is committed.
    bool typeChosen = false;
    // The chosen type's number and its name as listed.
    int32_t No = 0;
    QString Meisyou;
    // The type number as typed: from 201 on the row is a user kind, which
    // takes its air volume and resistance from the two boxes below.
    QString BangouText;
    QString FuuryouText;
    QString TeikouText;
    std::array<Cell, 16> cells;
};

// Commits the input to row M of system K of the project (the row is made
// when it does not exist) and calculates the row; the system's totals are
// the caller's.
void Commit(clsBukkenData &B, int32_t K, int32_t M, const RowInput &input);

} // namespace RowCommit
