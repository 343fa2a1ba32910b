// The route search end to end: the route in flow order, the rows numbered
// and typed along it, section marks and letters, open ends marked; its
// failures; and what it settles along the flow.
#include "EditFixture.h"

#include "calc/modKeisan.h"

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

namespace {

bool allRowsParked()
{
    for (int16_t n : MeisaiBangouList)
        if (n < FirstParkedMeisai)
            return false;
    return true;
}

} // namespace

TEST_F(SystemDrawing, TheRouteNumbersTypesAndMarksTheSystemInFlowOrder)
{
    SearchKeiro(1);
    consistent(QStringLiteral("the route search"));
    EXPECT_EQ(route(), QStringLiteral("3:1 5:1 9:1 5:2 1:1 5:3 4:1"));

    // The rows of the route's objects stand at 1..7 in flow order.
    EXPECT_EQ(gSuikomiguchi[1].MeisaiBangou, 1);
    EXPECT_EQ(gDuct[1].MeisaiBangou, 2);
    EXPECT_EQ(gBunki[1].MeisaiBangou, 3);
    EXPECT_EQ(gDuct[2].MeisaiBangou, 4);
    EXPECT_EQ(gKuuchouki[1].MeisaiBangou, 5);
    EXPECT_EQ(gDuct[3].MeisaiBangou, 6);
    EXPECT_EQ(gFukidashiguchi[1].MeisaiBangou, 7);
    EXPECT_GE(gDuct[4].MeisaiBangou, FirstParkedMeisai) << "the stub is off the route";

    // Typed from the objects: a merge passed along its straight run on the
    // suction side, an outlet facing sideways.
    EXPECT_EQ(gBunki[1].BunkiSyurui, 2);
    const int32_t categories[] = {17, 1, 12, 1, 19, 1};
    for (int32_t M = 1; M <= 6; ++M)
        EXPECT_EQ(categoryOf(*project, M), categories[M - 1]) << "row " << M;
    EXPECT_EQ(project->KyokubuTeikouBangou(1, 7), 87);
    EXPECT_EQ(gFukidashiguchi[1].KyokubuTeikouBangou, 87);

    HaichiKukanKigouAuto();
    consistent(QStringLiteral("the automatic section marks"));
    ASSERT_EQ(gKukanKigou.UBound(), 4);
    const GridPoint marks[] = {{13, 27}, {16, 24}, {20, 16}, {24, 24}};
    for (int16_t i = 1; i <= 4; ++i) {
        EXPECT_EQ((GridPoint{gKukanKigou[i].GridX, gKukanKigou[i].GridY}), marks[i - 1]) << i;
        EXPECT_EQ(gKukanKigou[i].KigouBangou, i);
        EXPECT_EQ(gKukanKigou[i].Left, -1);
    }
    EXPECT_EQ(CurrentToolType, 21);

    SetKukanMeisai(1);
    const char *pairs[] = {"AB", "AB", "AB", "BC", "BC", "CD", "CD"};
    for (int32_t M = 1; M <= 7; ++M) {
        EXPECT_EQ(project->KukanStart(1, M) + project->KukanEnd(1, M), QString::fromUtf8(pairs[M - 1]))
            << "row " << M;
    }

    CheckTogireDuct();
    consistent(QStringLiteral("marking the open ends"));
    ASSERT_EQ(gSyouryaku.UBound(), 1);
    EXPECT_EQ((GridPoint{gSyouryaku[1].GridX, gSyouryaku[1].GridY}), (GridPoint{16, 28}));
    EXPECT_EQ(gSyouryaku[1].Direction, 5);
    CheckTogireDuct();
    EXPECT_EQ(gSyouryaku.UBound(), 1) << "a second check finds every open end marked";
}

TEST_F(SystemDrawing, ClearingTheRouteParksItsRowsWithTheirValues)
{
    SearchKeiro(1);
    project->setKukanStart(1, 2, QStringLiteral("X"));
    const int32_t record = project->MeisaiRecNum(1, 2);
    ClearKeiro();
    consistent(QStringLiteral("clearing the route"));
    EXPECT_TRUE(Keiro.empty());
    EXPECT_TRUE(allRowsParked());
    for (int32_t M = 1; M <= 7; ++M)
        EXPECT_EQ(project->MeisaiRecNum(1, M), 0) << M;
    EXPECT_EQ(project->MeisaiRecNum(1, gDuct[1].MeisaiBangou), record);
    EXPECT_EQ(project->KukanStart(1, gDuct[1].MeisaiBangou), QStringLiteral("X"));
}

// Without the mend a typed row at 1 would lose its index entry to the inlet.
TEST_F(SystemDrawing, ARowTypedIntoTheTableFollowsTheRouteInsteadOfBeingOverwritten)
{
    project->EnsureMeisai(1, 1, QString(), QString());
    project->setKyokubuTeikouBangou(1, 1, 2);
    project->setKukanStart(1, 1, QStringLiteral("T"));
    const int32_t typed = project->MeisaiRecNum(1, 1);
    SearchKeiro(1);
    consistent(QStringLiteral("the route search"));
    EXPECT_EQ(gSuikomiguchi[1].MeisaiBangou, 1);
    EXPECT_NE(project->MeisaiRecNum(1, 1), typed);
    EXPECT_EQ(project->MeisaiRecNum(1, 8), typed);
    EXPECT_EQ(project->KukanStart(1, 8), QStringLiteral("T"));
}

TEST_F(SystemDrawing, NumberingRecalculatesTheTotalsAndLabels)
{
    SearchKeiro(1);
    EXPECT_TRUE(host.log.contains(QStringLiteral("MakeSunpouText 0 0")));
    EXPECT_EQ(host.progressValue, host.progressMax) << "the progress bar reaches its end";
}

// Saving the drawing letters the route's rows by its section marks; the
// subtotals follow the new sections. Without this, a row calculated before
// the first save (its system still one section) left its sum on the rows of
// every later section.
TEST_F(SystemDrawing, SavingTheDrawingSumsTheSectionsItLetters)
{
    SearchKeiro(1);
    HaichiKukanKigouAuto();
    project->setTeikou(1, 2, 12.5);
    modKeisan::Keisan_TeikouKei(1);
    ASSERT_EQ(project->TeikouKei(1, 6), 12.5) << "one section before the letters";
    ASSERT_TRUE(SaveAisomeZu(1, false));
    const double subtotals[] = {12.5, 12.5, 12.5, 0, 0, 0, 0};
    for (int32_t M = 1; M <= 7; ++M)
        EXPECT_EQ(project->TeikouKei(1, M), subtotals[M - 1]) << "row " << M;
    EXPECT_EQ(project->KeitouTeikouKei(1), 12.5);
}

TEST_F(EditTest, EachFailureOfTheSearchIsReportedAndLeavesNoRoute)
{
    struct Case
    {
        const char *name;
        void (*draw)();
        const char *message;
    } cases[] = {
        {"no unit and no fan",
         [] {
             duct(10, 30, 13, 27);
             inlet(10, 30);
         },
         "空調機またはファンが設定されていないので経路を設定できません。"},
        {"no inlet and no outlet",
         [] {
             unit(20, 20);
             duct(16, 24, 19, 21);
         },
         "吸込口または吹出口が設定されていないので経路を設定できません。"},
        {"the suction walk runs into the outlet",
         [] {
             unit(20, 20);
             duct(10, 30, 13, 27);
             inlet(10, 30);
             outlet(13, 27);
         },
         "吸込側経路と吹出側経路の設定が正しくないので経路を設定できません。"},
        {"the supply walk meets the suction path",
         [] {
             unit(20, 20);
             duct(13, 27, 16, 24);
             branch(16, 24);
             duct(16, 24, 19, 21);
             duct(16, 24, 16, 30);
             inlet(13, 27);
             outlet(16, 30);
         },
         "吸込側経路と吹出側経路の設定が正しくないので経路を設定できません。"},
        {"the fan is not reached",
         [] {
             duct(10, 30, 13, 27);
             inlet(10, 30);
             bend(30, 30).MagariSyurui = MagariSyurui::Fan;
             FanCount = 1;
         },
         "ファンに接続されていないので経路を設定できません。"},
        {"a duct ends on a face that its direction does not accept",
         [] {
             unit(20, 20);
             duct(21, 21, 24, 18); // on the right face, but rising to the right: the upper-right outline
             inlet(24, 18);
         },
         "空調機に正しく接続されていないので経路を設定できません。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetCanvasState();
        SetPaperLayout();
        c.draw();
        {
            Boxes boxes;
            boxes.warning(QString::fromUtf8(c.message));
            SearchKeiro(1);
        }
        EXPECT_TRUE(Keiro.empty());
        EXPECT_TRUE(allRowsParked());
        SearchKeiro(0); // silent: no box
        EXPECT_TRUE(Keiro.empty());
    }
}
