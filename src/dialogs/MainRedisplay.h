// What the dialogs of the design conditions do to the main window after a
// change that affects results: the unit headings and the selected system's
// conditions, the recalculation of every system with the status text and
// the progress bar, and the redraw of the detail grid. Without a main window
// (tests) only the recalculation runs.
#pragma once

#include "dialogs/SekkeiJouken.h"

#include <functional>

namespace dialogs {

// The row calculator of the program over a whole system: every row
// committed again as the fitting dialog commits it.
SekkeiJouken::SystemCommit RowCalculatorCommit();

// Unit headings from the project and the selected system's conditions; with
// lengthUnitChanged also the selected system's rows in the new unit.
void ShowUnitsAndConditions(bool lengthUnitChanged);

// Redisplays the detail grid's rows, keeping its top row and active row,
// with the kind-name cell of the active row made the active cell.
void RedrawMainGrid();

// Runs recalculate (every system) under the hourglass with "すべての系統を再計算中です..."
// and the main window's progress bar, then redraws the detail grid keeping
// its top row and active row. The redraw also follows a failed run, so the
// grid shows what the project holds. recalculate's result is returned.
bool RecalculateAllWithProgress(const std::function<bool(ui::Progress *)> &recalculate);

} // namespace dialogs
