// The hidden fitting dialog as the main window's row calculator.
#pragma once

#include "grid/KeitouMeisaiCommit.h"

#include <cstdint>

namespace RowCalculator {

// The row calculation of the detail grid's commit: Load puts the row into
// the hidden fitting dialog, Commit stores what the dialog holds and
// calculates the row.
class HiddenDialog final : public frmMainGrid::RowCalculation
{
public:
    void Load(int32_t K, int32_t M, int32_t No, bool allCategories) override;
    void Commit() override;
};

// Loads row M of system K with type No into the hidden fitting dialog (no
// category list) and commits it: the row's inputs, sizes and velocity are
// stored and the row is calculated. The system's totals are the caller's.
void Kakutei(int32_t K, int32_t M, int32_t No, bool ZenBunruiFlg);

} // namespace RowCalculator
