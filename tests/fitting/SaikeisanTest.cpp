// The recalculation driver: every existing row of the systems asked for goes
// through the hidden row calculator, then the systems' totals; progress in
// the status bar; an error leaves the screen as it was and names the row.
#include "fitting/FittingProject.h"
#include "fitting/modPublic_Saikeisan.h"
#include "grid/clsEditSpread.h"
#include "platform/ToldError.h"
#include "platform/VbError.h"
#include "platform/spread/Spread.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScriptGuard.h"
#include "platform/ui/StatusBar.h"

#include <QApplication>

namespace fittingtest {
namespace {

// A main window with the status bar and progress bar the driver uses.
class MainWithStatus : public FakeMainWindow
{
public:
    ui::StatusBar statusBar;
    ui::ProgressBar progressBar{&statusBar};

    MainWithStatus() { statusBar.addPanel(QStringLiteral("Message"), ui::StatusBar::AutoSize::Spring); }
    QWidget *Form() override { return &statusBar; }
    ui::StatusBar *stsbarMain() override { return &statusBar; }
    ui::ProgressBar *prgMain() override { return &progressBar; }
    int32_t cmbKeitouListIndex() override { return 0; }
};

ui::script::FailureHandler failTest()
{
    return [](const QString &message) { ADD_FAILURE() << message.toStdString(); };
}

// A round duct row whose stored results are stale: the inputs say 3600 m3/h
// and 400 mm, the row fields say otherwise until the row is committed again.
void staleDuct(clsBukkenData &B, int32_t K, int32_t M)
{
    B.setKyokubuTeikouBangou(K, M, 7);
    B.setKyokubuTeikouNyuuryokuchi(K, M, 0, 0, 3600);
    B.setKyokubuTeikouNyuuryokuchi(K, M, 0, 1, 400);
    B.setKyokubuTeikouNyuuryokuchi(K, M, 1, 0, 1000);
    B.setFuuryou(K, M, 1);
    B.setFuusoku(K, M, 0);
    B.setDakutoZaishituBangou(K, M, 1);
}

// Without this, the rows after a gap in a typed system would keep stale
// results (the walk over 1..row count stops short of them), and a system
// without rows would have its total rewritten.
TEST_F(FittingTest, RecalculationReachesEveryExistingRowOfEverySystem)
{
    B->setKeitouMei(2, QStringLiteral("系統2"));
    B->setKeitouMei(3, QStringLiteral("系統3"));
    for (const int32_t M : {1, 2, 5})
        staleDuct(*B, 1, M);
    staleDuct(*B, 3, 1);
    B->setKeitouTeikouKei(2, 99);
    MainWithStatus main;
    const fitting::ScopedMainWindowLink link(&main);

    modPublic::Saikeisan(true, 0);

    for (const auto &[K, M] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {1, 2}, {1, 5}, {3, 1}}) {
        SCOPED_TRACE(QStringLiteral("row %1.%2").arg(K).arg(M).toStdString());
        EXPECT_EQ(B->Fuuryou(K, M), 3600);
        EXPECT_EQ(B->Fuusoku(K, M), 7.96);
        EXPECT_GT(B->Teikou(K, M), 0);
    }
    EXPECT_DOUBLE_EQ(B->KeitouTeikouKei(1), 3 * B->Teikou(1, 1));
    EXPECT_EQ(B->KeitouTeikouKei(2), 99);
    EXPECT_EQ(B->KeitouTeikouKei(3), B->Teikou(3, 1));
    EXPECT_TRUE(main.calls.contains(QStringLiteral("ZentaiKoushin")));
    // One step for each of the four rows and one at the end.
    EXPECT_EQ(main.progressBar.maximum(), 5);
    EXPECT_EQ(main.progressBar.value(), 5);
    EXPECT_TRUE(main.progressBar.isHidden());
    EXPECT_EQ(main.statusBar.panelText(QStringLiteral("Message")), QString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Without this, a failing row would leave the hourglass, the status text and
// the progress bar on screen and the user would not learn which row failed;
// the rows before it keep their new results and the error reaches the caller
// with the row in its words, to be told by whoever ends the transaction (no
// box while a transaction may be open).
TEST_F(FittingTest, RecalculationErrorRestoresTheScreenAndNamesTheRow)
{
    staleDuct(*B, 1, 1);
    // The master's bend needs a width its labels do not have: its
    // coefficient procedure fails.
    B->setKyokubuTeikouBangou(1, 2, 3);
    B->setKyokubuTeikouNyuuryokuchi(1, 2, 0, 0, 3600);
    B->setKyokubuTeikouNyuuryokuchi(1, 2, 0, 1, 400);
    B->setKyokubuTeikouNyuuryokuchi(1, 2, 0, 2, 400);
    B->setKyokubuTeikouNyuuryokuchi(1, 2, 0, 3, 90);
    staleDuct(*B, 1, 3);
    MainWithStatus main;
    const fitting::ScopedMainWindowLink link(&main);

    ui::ScriptGuard script(failTest());
    int32_t error = 0;
    QString told;
    try {
        modPublic::Saikeisan(false, 1);
    } catch (const ui::ToldError &e) {
        error = e.number();
        told = e.told();
    }
    EXPECT_NE(error, 0);
    EXPECT_TRUE(told.startsWith(QStringLiteral("系統No.1 明細行 No.2 の再計算中にエラーが発生しました。\n")))
        << told.toStdString();
    EXPECT_EQ(script.shown().size(), 0u);
    EXPECT_EQ(B->Fuuryou(1, 1), 3600) << "the row before keeps its new results";
    EXPECT_EQ(B->Fuuryou(1, 3), 1) << "the row after is not reached";
    EXPECT_TRUE(main.progressBar.isHidden());
    EXPECT_EQ(main.statusBar.panelText(QStringLiteral("Message")), QString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A main window with a detail grid of 300 rows.
class MainWithGrid : public MainWithStatus
{
public:
    spread::Spread grid;
    clsEditSpread edit;

    MainWithGrid()
    {
        grid.setMaxCols(18);
        grid.setMaxRows(300);
        grid.resize(600, 300);
        grid.show();
        edit.Connect(&grid, QString());
    }
    // Refilling the grid scrolls it back to the top, as a refill does.
    void ZentaiKoushin() override
    {
        MainWithStatus::ZentaiKoushin();
        grid.setTopRow(1);
        edit.SetActiveCell(1, 1);
    }
    spread::Spread *ssKeitouMeisai() override { return &grid; }
    clsEditSpread *clsesKeitouMeisai() override { return &edit; }
};

// Without this, a recalculation with redisplay would leave the user at
// another place of the grid, or leave its drawing suspended; without Redraw
// the grid is not redisplayed at all.
TEST_F(FittingTest, RecalculationWithRedrawKeepsTheGridsPlace)
{
    staleDuct(*B, 1, 1);
    MainWithGrid main;
    const fitting::ScopedMainWindowLink link(&main);
    main.edit.SetActiveCell(3, 60);
    main.grid.setTopRow(50);

    modPublic::Saikeisan(false, 1);
    EXPECT_FALSE(main.calls.contains(QStringLiteral("ZentaiKoushin")));
    EXPECT_EQ(main.grid.ActiveCol(), 3);

    modPublic::Saikeisan(true, 1);
    EXPECT_TRUE(main.calls.contains(QStringLiteral("ZentaiKoushin")));
    EXPECT_EQ(main.grid.TopRow(), 50);
    EXPECT_EQ(main.grid.ActiveRow(), 60);
    EXPECT_EQ(main.grid.ActiveCol(), 5) << "the type-name column of the active row";
    EXPECT_TRUE(main.grid.ReDraw());
}

} // namespace
} // namespace fittingtest
