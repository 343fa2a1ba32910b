// Deleting the selection: symbols taken off bend and branch points, objects
// on deleted ducts deleted with them, ducts joined at deleted fittings and
// branch points or given a bend point, chambers told of lost ducts.
#include "CanvasFixture.h"
#include "DrawingConsistency.h"

#include <set>

using namespace modCanvas;
using namespace canvastest;

namespace {

const QString Question = QStringLiteral("選択したデータを削除します。\r\nよろしいですか?");

// A tee at J = (10,20): the run D1 (10,10)-(10,20) and D2 (10,20)-(10,30)
// on one column, the branch D3 (10,20)-(12,22), and the branch point.
class TeeTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        for (int16_t kind : {Syurui::Duct, Syurui::Duct, Syurui::Duct, Syurui::Bunki})
            ASSERT_TRUE(AddObject(kind));
        place(1, 10, 10, 10, 20);
        place(2, 10, 20, 10, 30);
        place(3, 10, 20, 12, 22);
        gBunki[1].GridX = 10;
        gBunki[1].GridY = 20;
        host.log.clear();
    }

    static void place(int16_t index, int16_t c1, int16_t r1, int16_t c2, int16_t r2)
    {
        ObjDuct &d = gDuct[index];
        d.X1 = gx(c1);
        d.Y1 = gy(r1);
        d.X2 = gx(c2);
        d.Y2 = gy(r2);
    }

    static void putBoxOnBranch()
    {
        ObjBunki &b = gBunki[1];
        b.BunkiSyurui = BunkiSyuruiBox;
        b.BoxMeisaiBangou = {b.MeisaiBangou, GetFreeMeisaiBangou(1), 0};
        AddMeisaiBangou(1, b.BoxMeisaiBangou[1], true);
        b.BoxMeisaiBangou[2] = GetFreeMeisaiBangou(1);
        AddMeisaiBangou(1, b.BoxMeisaiBangou[2], true);
    }

    // The branch duct and the branch point give way to a fitting at J.
    static void fittingInsteadOfBranch()
    {
        DeleteObject(Syurui::Bunki, gBunki[1].ObjectID);
        DeleteObject(Syurui::Duct, gDuct[3].ObjectID);
        ASSERT_TRUE(AddObject(Syurui::KyokubuTeikou));
        gKyokubuTeikou[1].GridX = 10;
        gKyokubuTeikou[1].GridY = 20;
    }

    static void select(int16_t kind, int16_t id)
    {
        ForKind(kind, [&](auto &array) { array[GetObjectIndex(kind, id)].Selected = true; });
    }

    // `sound`: the drawing was whole before, and must be so after.
    bool confirmDelete(bool sound = true)
    {
        const auto script = answering(ui::vbYes, Question);
        const bool done = DeleteSelectObject();
        if (sound)
            expectConsistent(project.get(), 1, QStringLiteral("deleting the selection"));
        return done;
    }

    static QString duct(int16_t id)
    {
        const ObjDuct &d = gDuct[GetObjectIndex(Syurui::Duct, id)];
        const GridPoint a = ToGridPoint(d.X1, d.Y1), b = ToGridPoint(d.X2, d.Y2);
        return QStringLiteral("%1:(%2,%3)-(%4,%5)").arg(id).arg(a.X).arg(a.Y).arg(b.X).arg(b.Y);
    }
};

} // namespace

TEST_F(TeeTest, DecliningTheQuestionChangesNothing)
{
    select(Syurui::Duct, 3);
    const CanvasState before = State;
    const auto script = answering(ui::vbNo, Question);
    EXPECT_FALSE(DeleteSelectObject());
    EXPECT_TRUE(State == before);
    EXPECT_EQ(script->shown().at(0).defaultButton(), ui::vbDefaultButton2);
    EXPECT_EQ(script->shown().at(0).icon(), ui::vbExclamation);
}

TEST_F(TeeTest, DeletingTheBranchDuctJoinsTheRunAndRemovesTheBranchPoint)
{
    putBoxOnBranch();
    select(Syurui::Duct, 3);
    EXPECT_TRUE(confirmDelete());
    ASSERT_EQ(gDuct.UBound(), 1);
    EXPECT_EQ(duct(1), QStringLiteral("1:(10,10)-(10,30)"));
    EXPECT_TRUE(gBunki.empty());
    EXPECT_TRUE(gMagari.empty());
    EXPECT_EQ(std::vector<int16_t>(MeisaiBangouList.begin(), MeisaiBangouList.end()), std::vector<int16_t>{301})
        << "only the surviving duct's row is left";
}

TEST_F(TeeTest, DeletingARunDuctPutsABendPointAtTheJunction)
{
    select(Syurui::Duct, 2);
    EXPECT_TRUE(confirmDelete());
    EXPECT_EQ(gDuct.UBound(), 2);
    EXPECT_TRUE(gBunki.empty());
    ASSERT_EQ(gMagari.UBound(), 1);
    const ObjMagari &b = gMagari[1];
    EXPECT_EQ(b.GridX, 10);
    EXPECT_EQ(b.GridY, 20);
    EXPECT_EQ(b.Left, gx(10));
    EXPECT_EQ(b.Top, gy(20));
    EXPECT_EQ(b.MagariSyurui, MagariSyurui::Plain);
    EXPECT_EQ(host.calls(QStringLiteral("SetObjectMeisaiSyurui")), QStringList{QStringLiteral("SetObjectMeisaiSyurui 8 1")});
}

// The box's former rows and their inputs are not carried over: the bend
// point's three rows are new, with their inputs not entered.
TEST_F(TeeTest, ABoxOnTheBranchPointMovesToTheBendPointWithNewRows)
{
    putBoxOnBranch();
    for (int16_t n : gBunki[1].BoxMeisaiBangou)
        project->setKyokubuTeikouNyuuryokuchi(1, n, 0, 0, 12.5);
    project->setBoxCalcProcessSilentBox(2);
    select(Syurui::Duct, 2);
    EXPECT_TRUE(confirmDelete());
    ASSERT_EQ(gMagari.UBound(), 1);
    const ObjMagari &b = gMagari[1];
    EXPECT_EQ(b.MagariSyurui, MagariSyurui::Box);
    EXPECT_EQ(b.BoxCalcProcessID, 2);
    EXPECT_EQ(b.BoxMeisaiBangou[0], b.MeisaiBangou);
    for (int16_t n : b.BoxMeisaiBangou) {
        EXPECT_TRUE(project->MeisaiUmu(1, n)) << n;
        EXPECT_EQ(project->KyokubuTeikouNyuuryokuchi(1, n, 0, 0), -1.0) << n;
    }
    const std::set<int16_t> rows(MeisaiBangouList.begin(), MeisaiBangouList.end());
    EXPECT_EQ(rows.size(), 5u) << "two ducts and the box's three rows";
}

TEST_F(TeeTest, SelectingTwoDuctsOfATeeLeavesTheThirdWithAFreeEnd)
{
    select(Syurui::Duct, 2);
    select(Syurui::Duct, 3);
    EXPECT_TRUE(confirmDelete());
    ASSERT_EQ(gDuct.UBound(), 1);
    EXPECT_EQ(duct(1), QStringLiteral("1:(10,10)-(10,20)"));
    EXPECT_TRUE(gBunki.empty());
    EXPECT_TRUE(gMagari.empty());
}

// Without the check a bend point was put where only one duct ends: a branch
// point that had lost a duct before is deleted with the next.
TEST_F(TeeTest, NoBendPointIsLeftAtAJunctionWithFewerThanTwoOtherDucts)
{
    DeleteObject(Syurui::Duct, 3);
    select(Syurui::Duct, 2);
    EXPECT_TRUE(confirmDelete());
    EXPECT_EQ(gDuct.UBound(), 1);
    EXPECT_TRUE(gBunki.empty());
    EXPECT_TRUE(gMagari.empty());
}

TEST_F(TeeTest, ABoxStaysOnABranchOfThreeDuctsAtAnglesAndGoesWhenTwoAreInLine)
{
    // Three ducts at angles: D3 is made a rising diagonal out of J.
    place(2, 8, 22, 10, 20);
    putBoxOnBranch();
    select(Syurui::Bunki, 1);
    EXPECT_TRUE(confirmDelete());
    EXPECT_EQ(gBunki[1].BunkiSyurui, BunkiSyuruiBox);

    place(2, 10, 20, 10, 30); // D1 and D2 in line again
    const int16_t own = gBunki[1].BoxMeisaiBangou[0];
    const int16_t extra = gBunki[1].BoxMeisaiBangou[1];
    EXPECT_TRUE(confirmDelete());
    EXPECT_EQ(gBunki[1].BunkiSyurui, 0);
    EXPECT_EQ(gBunki[1].MeisaiBangou, own);
    EXPECT_EQ(gBunki[1].BoxMeisaiBangou[1], 0);
    EXPECT_FALSE(project->MeisaiUmu(1, extra));
    EXPECT_EQ(gDuct.UBound(), 3);
}

TEST_F(TeeTest, AFittingBetweenTwoDuctsIsReplacedByOneDuct)
{
    fittingInsteadOfBranch();
    select(Syurui::KyokubuTeikou, 1);
    EXPECT_TRUE(confirmDelete());
    ASSERT_EQ(gDuct.UBound(), 1);
    EXPECT_EQ(duct(1), QStringLiteral("1:(10,10)-(10,30)"));
    EXPECT_TRUE(gKyokubuTeikou.empty());
}

// Without the mend the gone duct's length left the calculation silently.
TEST_F(TeeTest, TheJoinedDuctCarriesOnBothLengthsOrTellsWhichRowWasDropped)
{
    struct Section
    {
        int16_t round;
        int32_t D, W, H, L;
    };
    struct Case
    {
        const char *name;
        Section kept, gone; // kept: the duct ending at the fitting (D1)
        int32_t keptLength;
        QString told; // empty: no message
    } cases[] = {
        {"same section: the lengths add up", {0, -1, 400, 300, 5000}, {0, -1, 400, 300, 3000}, 8000, {}},
        {"same round section", {1, 250, -1, -1, 2000}, {1, 250, -1, -1, 1500}, 3500, {}},
        {"the gone length not entered", {0, -1, 400, 300, 5000}, {0, -1, 400, 300, -1}, 5000, {}},
        {"only the gone length entered", {0, -1, 400, 300, -1}, {0, -1, 400, 300, 3000}, 3000, {}},
        {"nothing entered yet", {0, -1, -1, -1, -1}, {0, -1, -1, -1, -1}, -1, {}},
        {"another size is told", {0, -1, 400, 300, 5000}, {0, -1, 300, 300, 3000}, 5000,
         QStringLiteral("削除したダクト: 300×300mm 長さ3ｍ")},
        {"round against rectangular is told", {0, -1, 400, 300, 5000}, {1, 250, -1, -1, -1}, 5000,
         QStringLiteral("削除したダクト: 250φ 長さ未入力")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        fittingInsteadOfBranch();
        const int16_t A = gDuct[1].MeisaiBangou, B = gDuct[2].MeisaiBangou;
        for (const auto &[index, s] : {std::pair{1, c.kept}, std::pair{2, c.gone}}) {
            const int16_t M = gDuct[index].MeisaiBangou;
            gDuct[index].RoundFlg = s.round;
            project->setDakutoSunpou_Cyokkei(1, M, s.D);
            project->setDakutoSunpou_Haba(1, M, s.W);
            project->setDakutoSunpou_Takasa(1, M, s.H);
            project->setKancyou(1, M, s.L);
        }
        select(Syurui::KyokubuTeikou, 1);
        {
            ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
            script.expect(ui::Answer::msgBox(ui::vbYes, Question));
            if (!c.told.isEmpty())
                script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("断面の異なる2本のダクトを1本に結合しました。")
                                                               + QStringLiteral("\r\n残したダクト: 400×300mm\r\n")
                                                               + c.told));
            EXPECT_TRUE(DeleteSelectObject());
        }
        ASSERT_EQ(gDuct.UBound(), 1);
        EXPECT_EQ(gDuct[1].MeisaiBangou, A);
        EXPECT_EQ(project->Kancyou(1, A), c.keptLength);
        EXPECT_FALSE(project->MeisaiUmu(1, B)) << "the gone duct's row goes with it";
        expectConsistent(project.get(), 1, QString::fromUtf8(c.name));
    }
}

TEST_F(TeeTest, AFittingSelectedWithOneOfItsDuctsJoinsNothing)
{
    fittingInsteadOfBranch();
    select(Syurui::KyokubuTeikou, 1);
    select(Syurui::Duct, 2);
    EXPECT_TRUE(confirmDelete());
    ASSERT_EQ(gDuct.UBound(), 1);
    EXPECT_EQ(duct(1), QStringLiteral("1:(10,10)-(10,20)"));
    EXPECT_TRUE(gKyokubuTeikou.empty());
}

TEST_F(TeeTest, ObjectsOnADeletedDuctGoWithItAndAnInletClearsTheRoute)
{
    ObjTerminal &inlet = gSuikomiguchi.Append();
    inlet.ObjectID = 1;
    inlet.GridX = 10;
    inlet.GridY = 30;
    ObjEndMark &flange = gFlange.Append();
    flange.ObjectID = 1;
    flange.GridX = 10;
    flange.GridY = 26;
    ObjKousa &crossing = gKousa.Append();
    crossing.ObjectID = 1;
    crossing.GridX = 10;
    crossing.GridY = 24;
    ObjSunpou &label = gSunpou.Append();
    label.ObjectID = 1;
    label.TargetSyurui = Syurui::Duct;
    label.TargetObjectID = 2;
    Keiro.Append({Syurui::Duct, 1}); // duct 2 is not on the route
    select(Syurui::Duct, 2);
    select(Syurui::Sunpou, 1);
    EXPECT_TRUE(confirmDelete());
    EXPECT_TRUE(gSuikomiguchi.empty());
    EXPECT_TRUE(gFlange.empty());
    EXPECT_TRUE(gKousa.empty());
    EXPECT_TRUE(gSunpou.empty());
    EXPECT_TRUE(Keiro.empty());
}

TEST_F(TeeTest, AChamberThatLosesADuctIsTold)
{
    ObjChamber &c = gChamber.Append();
    c.ObjectID = 1;
    placeBox(c, 10, 34); // top corner (10,30), the end of D2
    c.DuctCount = 3;
    select(Syurui::Duct, 2);
    EXPECT_TRUE(confirmDelete());
    EXPECT_EQ(gChamber[1].DuctCount, 2);
    EXPECT_EQ(host.calls(QStringLiteral("ResetChamberMeisai")), QStringList{QStringLiteral("ResetChamberMeisai 1 3 2")});
}

TEST_F(TeeTest, SymbolsComeOffSelectedBendPointsWhichStay)
{
    ASSERT_TRUE(AddObject(Syurui::Magari));
    ObjMagari &fan = gMagari[1];
    fan.MagariSyurui = MagariSyurui::Fan;
    fan.GridX = 40;
    fan.Selected = true;
    ASSERT_TRUE(AddObject(Syurui::Magari));
    gMagari[2].GridX = 44;
    gMagari[2].Selected = true; // plain: nothing happens
    FanCount = 1;
    host.log.clear();
    EXPECT_TRUE(confirmDelete());
    EXPECT_EQ(gMagari.UBound(), 2);
    EXPECT_EQ(gMagari[1].MagariSyurui, MagariSyurui::Plain);
    EXPECT_EQ(FanCount, 0);
    EXPECT_EQ(GetObjectCount(), 6);
    EXPECT_EQ(host.calls(QStringLiteral("SetObjectMeisaiSyurui")), QStringList{QStringLiteral("SetObjectMeisaiSyurui 8 1")});
    EXPECT_EQ(host.calls(QStringLiteral("MakeSunpouText")), QStringList{QStringLiteral("MakeSunpouText 8 1")});
}

TEST_F(TeeTest, EachDeletedSectionMarkRenumbersTheRest)
{
    ObjTerminal &inlet = gSuikomiguchi.Append();
    inlet = {1, false, 0, 0, 0, 0, 10, 10, 0, 0, 0, 0};
    ObjTerminal &outlet = gFukidashiguchi.Append();
    outlet = {1, false, 0, 0, 0, 0, 10, 30, 0, 0, 0, 0};
    Keiro.Append({Syurui::Suikomiguchi, 1});
    Keiro.Append({Syurui::Bunki, 1});
    Keiro.Append({Syurui::Fukidashiguchi, 1});
    const GridPoint at[3] = {{10, 10}, {10, 20}, {10, 30}};
    for (int16_t n = 1; n <= 3; ++n) {
        ObjKukanKigou &m = gKukanKigou.Append();
        m.ObjectID = n;
        m.GridX = at[n - 1].X;
        m.GridY = at[n - 1].Y;
        m.KigouBangou = n;
    }
    select(Syurui::KukanKigou, 1);
    EXPECT_TRUE(confirmDelete(false)); // a route whose rows were never numbered
    ASSERT_EQ(gKukanKigou.UBound(), 2);
    EXPECT_EQ(gKukanKigou[1].KigouBangou, 1);
    EXPECT_EQ(gKukanKigou[2].KigouBangou, 2);
    EXPECT_EQ(KigouMaxBangou, 2);
}
