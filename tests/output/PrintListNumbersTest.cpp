// The print dialog's system list shows its numbers whole in the installed
// font: the widest safety factor and air-volume ratio it accepts and the
// widest totals their format holds.
#include "PrintDialogFixture.h"

#include "common/ShownWhole.h"
#include "platform/spread/Spread.h"

using namespace outputtest;

namespace {

TEST_F(PrintDialog, theSystemListShowsItsWidestNumbersWhole)
{
    makeSystems(1);
    openDialog();
    // Safety factor, air-volume ratio, resistance total, total with the
    // air-handling unit.
    gridtest::expectShownWhole(grid, 1,
                               {{"safety factor", 3, QStringLiteral("9.9")},
                                {"air-volume ratio", 4, QStringLiteral("9.99")},
                                {"resistance total", 5, QStringLiteral("999999.99")},
                                {"total with the unit", 6, QStringLiteral("999999.99")}});
}

} // namespace
