// What the route search settles along the flow (branch types, fitting
// directions, fan legs) and the walks that must back off correctly.
#include "EditFixture.h"

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

TEST_F(EditTest, ABranchPointTakesItsTypeFromTheSideAndTheLegsTheFlowUses)
{
    struct Case
    {
        const char *name;
        bool supply;     // the branch lies between the unit and the outlet
        bool viaSideLeg; // the terminal hangs on the branch's side leg
        int16_t start;   // the branch point's type before the search
        int16_t expected;
    } cases[] = {
        {"suction, straight through", false, false, 0, 2},
        {"suction, from the side leg", false, true, 0, 3},
        {"supply, straight through", true, false, 3, 0},
        {"supply, into the side leg", true, true, 2, 1},
        {"a box keeps its type", true, true, BunkiSyuruiBox, BunkiSyuruiBox},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetCanvasState();
        SetPaperLayout();
        unit(20, 20);
        if (!c.supply) {
            duct(16, 24, 19, 21); // into the unit's left face
            duct(13, 27, 16, 24);
            duct(16, 24, 16, 28);
            branch(16, 24).BunkiSyurui = c.start;
            c.viaSideLeg ? inlet(16, 28) : inlet(13, 27);
        } else {
            duct(21, 21, 24, 24); // out of the unit's right face
            duct(24, 24, 27, 27);
            duct(24, 24, 24, 28);
            branch(24, 24).BunkiSyurui = c.start;
            c.viaSideLeg ? outlet(24, 28) : outlet(27, 27);
        }
        SearchKeiro(1);
        EXPECT_EQ(Keiro.UBound(), 5);
        EXPECT_EQ(gBunki[1].BunkiSyurui, c.expected);
        if (c.expected != BunkiSyuruiBox) {
            const int32_t no = project->KyokubuTeikouBangou(1, gBunki[1].MeisaiBangou);
            EXPECT_EQ(project->Bunrui_ID2(no), 10 + c.expected) << "the row follows the new type";
        }
    }
}

TEST_F(EditTest, AFittingPointsAlongTheFlowOnEitherSide)
{
    unit(20, 20);
    duct(10, 30, 13, 27);
    edittest::fitting(13, 27, 4);
    duct(13, 27, 19, 21); // into the left face
    duct(21, 21, 24, 24); // out of the right face
    edittest::fitting(24, 24, 4);
    duct(24, 24, 27, 27);
    inlet(10, 30);
    outlet(27, 27);
    SearchKeiro(1);
    EXPECT_EQ(route(), QStringLiteral("3:1 5:1 10:1 5:2 1:1 5:3 10:2 5:4 4:1"));
    EXPECT_EQ(gKyokubuTeikou[1].Direction, 1) << "suction side: toward the upper right";
    EXPECT_EQ(gKyokubuTeikou[2].Direction, 2) << "supply side: toward the lower right";
}

TEST_F(EditTest, AFanOnABendEndsBothSidesAndGetsItsSupplyLegFirst)
{
    for (const std::array<int16_t, 2> legs : {std::array<int16_t, 2>{6, 1}, std::array<int16_t, 2>{1, 6}}) {
        SCOPED_TRACE(legs[0]);
        ResetCanvasState();
        SetPaperLayout();
        duct(10, 22, 10, 30);
        ObjMagari &fan = bend(10, 22);
        fan.MagariSyurui = MagariSyurui::Fan;
        fan.Direction = legs;
        FanCount = 1;
        duct(10, 22, 13, 19);
        inlet(10, 30);
        outlet(13, 19);
        SearchKeiro(1);
        EXPECT_EQ(route(), QStringLiteral("3:1 5:1 8:1 5:2 4:1")) << "the fan once";
        EXPECT_EQ(gMagari[1].Direction[0], 1) << "toward the outlet, upper right";
        EXPECT_EQ(gMagari[1].Direction[1], 6) << "toward the inlet, down";
    }
}

TEST_F(EditTest, AFanOnAStraightRunIsTheGoalOfBothSides)
{
    duct(10, 30, 13, 27);
    edittest::fitting(13, 27, KyokubuTeikouSyuruiFan);
    FanCount = 1;
    duct(13, 27, 16, 24);
    inlet(10, 30);
    outlet(16, 24);
    SearchKeiro(1);
    EXPECT_EQ(route(), QStringLiteral("3:1 5:1 10:1 5:2 4:1"));
    EXPECT_EQ(gKyokubuTeikou[1].Direction, 1);
}

// The walk enters chamber 1, leaves it into chamber 2, which has no way on,
// and must back off to chamber 1's own entry to try its other exit. With one
// entry point for all chambers it resumed at chamber 2's entry and failed.
TEST_F(EditTest, BackingOutOfNestedChambersResumesAtTheRightChamber)
{
    chamber(20, 30);       // outline (20,26) (22,28) (22,32) (20,34) (18,32) (18,28)
    chamber(26, 40);       // upper-left edge through (25, 37)
    unit(26, 22);          // left face around (25, 23)
    duct(12, 36, 18, 30);  // 1: inlet to chamber 1's left edge
    duct(21, 33, 25, 37);  // 2: chamber 1 to chamber 2, tried first
    duct(21, 27, 25, 23);  // 3: chamber 1 to the unit
    inlet(12, 36);
    SearchKeiro(1);
    EXPECT_EQ(route(), QStringLiteral("3:1 5:1 2:1 5:3 1:1"));
}

TEST_F(EditTest, AFlangeClosesAWayAndTheWalkTriesTheNextDuct)
{
    unit(20, 20);
    duct(13, 27, 16, 24);
    duct(16, 24, 16, 28); // tried first: ends at a flange
    duct(16, 24, 19, 21);
    inlet(13, 27);
    HaichiFlange(gx(16), gy(28), gx(16), gy(28));
    SearchKeiro(1);
    EXPECT_EQ(route(), QStringLiteral("3:1 5:1 5:3 1:1"));
}

// A route that ends after its last section mark: the rows beyond it get the
// last mark's letters and no end, instead of letters read past the marks.
TEST_F(EditTest, RowsAfterTheLastSectionMarkStartAtItAndEndOpen)
{
    unit(20, 20);
    duct(13, 27, 16, 24);
    branch(16, 24);
    duct(16, 24, 19, 21);
    duct(30, 30, 33, 33); // an outlet that the unit does not reach
    inlet(13, 27);
    outlet(33, 33);
    SearchKeiro(1);
    ASSERT_EQ(Keiro.UBound(), 5);
    HaichiKukanKigouAuto();
    ASSERT_EQ(gKukanKigou.UBound(), 3);
    gKukanKigou.RemoveAt(3); // the unit's mark
    SetKukanMeisai(1);
    const char *pairs[][2] = {{"A", "B"}, {"A", "B"}, {"A", "B"}, {"B", ""}, {"B", ""}};
    for (int32_t M = 1; M <= 5; ++M) {
        EXPECT_EQ(project->KukanStart(1, M), QString::fromUtf8(pairs[M - 1][0])) << M;
        EXPECT_EQ(project->KukanEnd(1, M), QString::fromUtf8(pairs[M - 1][1])) << M;
    }
}
