// The input of a stored row built straight from the project against what the
// fitting dialog holds after loading the same row, on the test types: rows of
// every marker the labels know, in both pressure units, with a free or a
// fixed category, with the main window shown or not.
#include "fitting/FittingProject.h"
#include "fitting/StoredInputCheck.h"

namespace fittingtest {
namespace {

// Without this, recalculate-all would commit other inputs than the dialog
// shows for the test types' markers: carried-over (-), derived (*, =),
// default (#) and copied ($) cells, angles that switch the vane count (N),
// lengths in the project's unit, user kinds' boxes in Pa and mmH2O, types
// of a drawing-only category, and numbers that are no type.
TEST_F(FittingTest, StoredRowGivesTheInputTheDialogShowsForIt)
{
    B->setKikiMeisyou(202, QStringLiteral("機器2"));
    B->setKikiTeikou(202, 50);
    std::vector<int32_t> types;
    for (int32_t No = 1; No <= 19; ++No)
        types.push_back(No);
    for (const int32_t No : {201, 202, 150, 250})
        types.push_back(No);
    FakeMainWindow main;
    const fitting::ScopedMainWindowLink link(&main);
    for (const int32_t pressureUnit : {0, 1}) {
        for (const bool mainVisible : {false, true}) {
            for (const bool free : {true, false}) {
                SCOPED_TRACE(QStringLiteral("pressure unit %1, main window %2")
                                 .arg(pressureUnit)
                                 .arg(mainVisible ? QStringLiteral("shown") : QStringLiteral("hidden"))
                                 .toStdString());
                B->setAturyokuTaniBangou(pressureUnit);
                main.visible = mainVisible;
                // Every type after every other, so each meets several rows before it.
                int32_t M = 0;
                for (size_t t = 0; t < types.size(); ++t)
                    for (size_t u = 0; u < types.size() && M < clsBukkenData::MaxMeisai; u += 3)
                        storeRow(*B, 1, ++M, types[(t + u) % types.size()]);
                EXPECT_EQ(compareAndCommitRows(*B, 1, free), M);
            }
        }
    }
}

} // namespace
} // namespace fittingtest
