// Adding objects: new ids, rows at free parked numbers, the route cleared for
// terminals and boxes, the object limit and the end of the parked numbers.
#include "CanvasFixture.h"

using namespace modCanvas;
using namespace canvastest;

TEST_F(CanvasTest, TheFirstDuctGetsIdOneAndRow301)
{
    ASSERT_TRUE(AddObject(Syurui::Duct));
    ASSERT_EQ(gDuct.UBound(), 1);
    EXPECT_EQ(gDuct[1].ObjectID, 1);
    EXPECT_EQ(gDuct[1].MeisaiBangou, 301);
    EXPECT_TRUE(project->MeisaiUmu(1, 301));
    EXPECT_EQ(project->KyokubuTeikouNyuuryokuchi(1, 301, 3, 3), -1.0);
}

TEST_F(CanvasTest, AChamberGetsThreeRowsAtTheNextFreeNumbers)
{
    MeisaiBangouList.Append(301);
    MeisaiBangouList.Append(302);
    ASSERT_TRUE(AddObject(Syurui::Chamber));
    EXPECT_EQ(gChamber[1].ObjectID, 1);
    EXPECT_EQ(gChamber[1].MeisaiBangou, (std::array<int16_t, 3>{303, 304, 305}));
    EXPECT_EQ(MeisaiBangouList.UBound(), 5);
}

TEST_F(CanvasTest, EachKindOwnsItsRowsAndOnlyTerminalsAndBoxesClearTheRoute)
{
    struct Case
    {
        int16_t kind;
        int rows;
        bool clearsRoute;
    } cases[] = {
        {Syurui::Kuuchouki, 1, true},  {Syurui::Chamber, 3, true},    {Syurui::Suikomiguchi, 1, true},
        {Syurui::Fukidashiguchi, 1, true}, {Syurui::Duct, 1, false},   {Syurui::Flange, 0, false},
        {Syurui::Syouryaku, 0, false}, {Syurui::Magari, 1, false},    {Syurui::Bunki, 1, false},
        {Syurui::KyokubuTeikou, 1, false}, {Syurui::Sunpou, 0, false}, {Syurui::KukanKigou, 0, false},
        {Syurui::Kousa, 0, false},     {Syurui::IppanSen, 0, false},  {Syurui::Text, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        ClearAisomeZu();
        Keiro.Append({Syurui::Duct, 9});
        host.log.clear();
        ASSERT_TRUE(AddObject(c.kind));
        EXPECT_EQ(GetObjectCount(), 1);
        EXPECT_EQ(MeisaiBangouList.UBound(), c.rows);
        EXPECT_EQ(Keiro.empty(), c.clearsRoute);
        EXPECT_EQ(host.calls(QStringLiteral("ChangeMeisaiHaichi")).size(), c.clearsRoute ? 1 : 0);
    }
}

TEST_F(CanvasTest, ANewIdFillsTheSmallestGap)
{
    for (int16_t id : {1, 2, 4})
        gMagari.Append().ObjectID = id;
    ASSERT_TRUE(AddObject(Syurui::Magari));
    EXPECT_EQ(gMagari.Last().ObjectID, 3);
}

// The limit counts every kind together, and is tested before anything changes.
TEST_F(CanvasTest, TheObjectLimitRefusesTheObjectBeyond32400)
{
    gIppanSen.reserve(MaxObjectCount);
    for (int32_t n = 1; n < MaxObjectCount; ++n)
        gIppanSen.Append().ObjectID = int16_t(n);
    ASSERT_TRUE(AddObject(Syurui::Text));
    EXPECT_EQ(GetObjectCount(), MaxObjectCount);
    const auto script = answering(ui::vbOK, QStringLiteral("これ以上オブジェクトの追加はできません。"));
    EXPECT_FALSE(AddObject(Syurui::Text));
    EXPECT_EQ(GetObjectCount(), MaxObjectCount);
}

// Without the check a row would be stored under the number 0 when the parked
// numbers have run out.
TEST_F(CanvasTest, AnAdditionIsRefusedWhenTheParkedRowNumbersRunOut)
{
    for (int32_t n = FirstParkedMeisai; n <= LastParkedMeisai - 2; ++n)
        MeisaiBangouList.Append(int16_t(n));
    ASSERT_TRUE(AddObject(Syurui::Duct));
    EXPECT_EQ(gDuct[1].MeisaiBangou, LastParkedMeisai - 1);
    {
        const auto script = answering(ui::vbOK, QStringLiteral("空いている明細番号がない"));
        EXPECT_FALSE(AddObject(Syurui::Chamber));
    }
    EXPECT_TRUE(gChamber.empty());
    ASSERT_TRUE(AddObject(Syurui::Magari));
    EXPECT_EQ(gMagari[1].MeisaiBangou, LastParkedMeisai);
    {
        const auto script = answering(ui::vbOK, QStringLiteral("空いている明細番号がない"));
        EXPECT_FALSE(AddObject(Syurui::Duct));
    }
    EXPECT_EQ(gDuct.UBound(), 1);
    EXPECT_TRUE(AddObject(Syurui::Text)) << "kinds without rows are still added";
    EXPECT_FALSE(project->MeisaiUmu(1, 0));
}

// Before, a new object took the number of a row typed into the table and
// kept above the visible rows, and preparing its row cleared that row's
// inputs.
TEST_F(CanvasTest, ANewObjectTakesNoNumberARowOfTheTableHolds)
{
    project->EnsureMeisai(1, 301, QString(), QString());
    project->setKyokubuTeikouNyuuryokuchi(1, 301, 0, 0, 12.5);
    const int32_t typed = project->MeisaiRecNum(1, 301);
    ASSERT_TRUE(AddObject(Syurui::Chamber));
    EXPECT_EQ(gChamber[1].MeisaiBangou, (std::array<int16_t, 3>{302, 303, 304}));
    EXPECT_EQ(project->MeisaiRecNum(1, 301), typed);
    EXPECT_EQ(project->KyokubuTeikouNyuuryokuchi(1, 301, 0, 0), 12.5);
}

// Every row now in the table may have to move above the visible rows later
// (the route cleared, a typed row moved behind the route), so an addition
// leaves a parked number for each. Without this, clearing a route could run
// out of numbers half-way.
TEST_F(CanvasTest, AnAdditionLeavesANumberForEveryRowInTheTable)
{
    for (int32_t n = FirstParkedMeisai; n <= LastParkedMeisai - 3; ++n)
        MeisaiBangouList.Append(int16_t(n));
    project->EnsureMeisai(1, 1, QString(), QString()); // three numbers left, one row to keep room for
    {
        const auto script = answering(ui::vbOK, QStringLiteral("空いている明細番号がない"));
        EXPECT_FALSE(AddObject(Syurui::Chamber));
    }
    EXPECT_TRUE(gChamber.empty());
    EXPECT_TRUE(AddObject(Syurui::Duct));
    EXPECT_TRUE(AddObject(Syurui::Duct));
    {
        const auto script = answering(ui::vbOK, QStringLiteral("空いている明細番号がない"));
        EXPECT_FALSE(AddObject(Syurui::Duct));
    }
    EXPECT_EQ(gDuct.UBound(), 2);
}
