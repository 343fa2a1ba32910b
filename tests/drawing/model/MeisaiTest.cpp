// The rows the drawing owns: registering with and without preparing the row,
// releasing with and without deleting it, the free parked number and the
// completeness of a duct's row.
#include "CanvasFixture.h"

using namespace modCanvas;
using namespace canvastest;

namespace {

void registerRows(std::initializer_list<int16_t> rows)
{
    for (int16_t n : rows)
        MeisaiBangouList.Append(n);
}

} // namespace

// A number the system's row index holds is not free even when no object
// owns it: a row typed into the table is kept there while the route fills
// the table, and handing its number out pointed another row at its record.
TEST_F(CanvasTest, TheFreeParkedNumberIsTheFirstFrom301ThatNeitherAnObjectNorTheTableHolds)
{
    struct Case
    {
        const char *name;
        std::vector<int16_t> registered;
        std::vector<int16_t> inTable;     // rows of system 1 that no object owns
        std::vector<int16_t> otherSystem; // rows of system 2
        int16_t expected;
    } cases[] = {
        {"empty list", {}, {}, {}, 301},
        {"a gap at 303", {301, 302, 304}, {}, {}, 303},
        {"the gap filled", {304, 301, 303, 302}, {}, {}, 305},
        {"only visible rows", {1, 2, 300}, {1, 2, 3}, {}, 301},
        {"a typed row at 301", {}, {301}, {}, 302},
        {"typed rows in the gaps", {301, 303}, {302, 304}, {}, 305},
        {"another system's row at 301", {}, {}, {301}, 301},
    };
    project->EnsureKeitou(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MeisaiBangouList.Clear();
        for (int16_t K : {1, 2})
            for (int32_t M : project->AllMeisaiBangou(K))
                project->SetMeisaiRecNum(K, M, 0);
        for (int16_t n : c.registered)
            MeisaiBangouList.Append(n);
        for (int16_t n : c.inTable)
            project->EnsureMeisai(1, n, QString(), QString());
        for (int16_t n : c.otherSystem)
            project->EnsureMeisai(2, n, QString(), QString());
        EXPECT_EQ(GetFreeMeisaiBangou(1), c.expected);
        EXPECT_EQ(FreeMeisaiBangou(1, 2).front(), c.expected);
    }
}

TEST_F(CanvasTest, NoFreeNumberIsZero)
{
    for (int32_t n = FirstParkedMeisai; n < LastParkedMeisai; ++n)
        MeisaiBangouList.Append(int16_t(n));
    EXPECT_EQ(GetFreeMeisaiBangou(1), LastParkedMeisai);
    EXPECT_EQ(FreeMeisaiBangou(1, 3), std::vector<int16_t>{LastParkedMeisai});
    project->EnsureMeisai(1, LastParkedMeisai, QString(), QString());
    EXPECT_EQ(GetFreeMeisaiBangou(1), 0);
    EXPECT_TRUE(FreeMeisaiBangou(1, 3).empty());
}

TEST_F(CanvasTest, RegisteringWithClearingPreparesTheRowWithItsInputsNotEntered)
{
    EXPECT_TRUE(AddMeisaiBangou(1, 305, true));
    EXPECT_TRUE(project->MeisaiUmu(1, 305));
    for (int32_t j = 0; j <= 3; ++j)
        for (int32_t i = 0; i <= 3; ++i)
            EXPECT_EQ(project->KyokubuTeikouNyuuryokuchi(1, 305, j, i), -1.0) << j << i;
    EXPECT_EQ(MeisaiBangouList.UBound(), 1);
    EXPECT_EQ(MeisaiBangouList[1], 305);
}

// A second registration must not clear the inputs the user entered since.
TEST_F(CanvasTest, ANumberIsRegisteredOnceAndItsRowLeftAlone)
{
    ASSERT_TRUE(AddMeisaiBangou(1, 305, true));
    project->setKyokubuTeikouNyuuryokuchi(1, 305, 0, 0, 12.5);
    EXPECT_FALSE(AddMeisaiBangou(1, 305, true));
    EXPECT_EQ(project->KyokubuTeikouNyuuryokuchi(1, 305, 0, 0), 12.5);
    EXPECT_EQ(MeisaiBangouList.UBound(), 1);
}

TEST_F(CanvasTest, RegisteringWithoutClearingLeavesTheProjectAlone)
{
    EXPECT_TRUE(AddMeisaiBangou(1, 305, false));
    EXPECT_FALSE(project->MeisaiUmu(1, 305));
    EXPECT_FALSE(project->Changed());
}

TEST_F(CanvasTest, ReleasingAnUnregisteredNumberDeletesNothing)
{
    project->EnsureMeisai(1, 305, QString(), QString());
    EXPECT_FALSE(DeleteMeisaiBangou(1, 305, true));
    EXPECT_TRUE(project->MeisaiUmu(1, 305));
}

// A parked row goes without moving the visible rows up.
TEST_F(CanvasTest, DeletingAParkedRowKeepsTheVisibleRows)
{
    for (int32_t M = 1; M <= 300; ++M)
        project->EnsureMeisai(1, M, QString(), QString());
    registerRows({302});
    ASSERT_TRUE(AddMeisaiBangou(1, 305, true));
    EXPECT_TRUE(DeleteMeisaiBangou(1, 305, true));
    EXPECT_FALSE(project->MeisaiUmu(1, 305));
    EXPECT_EQ(project->MeisaiSuu(1), 300);
    EXPECT_EQ(MeisaiBangouList.UBound(), 1);
    EXPECT_EQ(MeisaiBangouList[1], 302);
}

TEST_F(CanvasTest, ReleasingWithoutDeletingKeepsTheRow)
{
    ASSERT_TRUE(AddMeisaiBangou(1, 305, true));
    EXPECT_TRUE(DeleteMeisaiBangou(1, 305, false));
    EXPECT_TRUE(project->MeisaiUmu(1, 305));
    EXPECT_TRUE(MeisaiBangouList.empty());
}

// The -1 of a chamber without its second row, or a 0, names no row: it must
// never enter the registry nor delete a row.
TEST_F(CanvasTest, RowNumbersBelowOneAreNeverRegisteredOrReleased)
{
    for (int16_t n : {int16_t(0), int16_t(-1)}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(AddMeisaiBangou(1, n, true));
        EXPECT_FALSE(DeleteMeisaiBangou(1, n, true));
    }
    EXPECT_TRUE(MeisaiBangouList.empty());
    EXPECT_FALSE(project->Changed());
}

TEST_F(CanvasTest, ADuctIsCompleteWithLengthAirVolumeAndTheSizeOfItsShape)
{
    struct Case
    {
        const char *name;
        int16_t round;
        int32_t length, volume, diameter, width, height;
        bool complete;
    } cases[] = {
        {"round with a diameter", 1, 1000, 500, 200, 0, 0, true},
        {"round without a diameter", 1, 1000, 500, 0, 300, 200, false},
        {"rectangular with width and height", 0, 1000, 500, 0, 300, 200, true},
        {"rectangular without a height", 0, 1000, 500, 200, 300, 0, false},
        {"no length", 0, 0, 500, 0, 300, 200, false},
        {"no air volume", 1, 1000, 0, 200, 0, 0, false},
    };
    int16_t row = 301;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        project->EnsureMeisai(1, row, QString(), QString());
        project->setKancyou(1, row, c.length);
        project->setFuuryou(1, row, c.volume);
        project->setDakutoSunpou_Cyokkei(1, row, c.diameter);
        project->setDakutoSunpou_Haba(1, row, c.width);
        project->setDakutoSunpou_Takasa(1, row, c.height);
        ObjDuct &d = putDuct(row, 0, 0, 2, 2, row);
        d.RoundFlg = c.round;
        EXPECT_EQ(IsDuctDataComplete(gDuct.UBound()), c.complete);
        ++row;
    }
    // A missing row reads as zeros.
    putDuct(99, 0, 0, 2, 2, 999);
    EXPECT_FALSE(IsDuctDataComplete(gDuct.UBound()));
}
