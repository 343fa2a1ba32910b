// Placing fans, fittings, silencer elbows, inlet chambers and boxes: what
// each makes on a straight run, on a bend and on a branch point, and their
// refusals.
#include "EditFixture.h"

#include <functional>
#include <set>

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

namespace {

const QString NotHere = QStringLiteral("この位置には設定できません。");
const QString Br = QStringLiteral("\r\n");
const QString OneFan =
    QStringLiteral("既にファンが設定されています。\r\nファンは１つしか設定できません。シンボル方向変更のみ可能です。");
const QString LineHint = QStringLiteral("ダクトのライン上に設定して下さい。");
const QString FanHint = QStringLiteral("ダクトのライン上・曲がり部に設定して下さい。");
const QString BendHint = QStringLiteral("曲がり部に設定して下さい。");
const QString BoxHint = QStringLiteral("曲がり・分岐部に設定して下さい。");

QString ducts()
{
    QStringList list;
    for (const ObjDuct &d : gDuct)
        list << QStringLiteral("%1-%2").arg(gridAt(d.X1, d.Y1), gridAt(d.X2, d.Y2));
    list.sort();
    return list.join(QLatin1Char(' '));
}

// A bend at (14, 16) between a duct up its column and one down to the right.
void twoLegBend()
{
    duct(14, 12, 14, 16);
    duct(14, 16, 16, 18);
    bend(14, 16);
}

using Tool = std::function<void(float, float)>;
const Tool fanTool = [](float x, float y) { HaichiFan(x, y, x, y); };
const Tool damperTool = [](float x, float y) { HaichiKyokubuTeikou(4, x, y, x, y); };
const Tool elbowTool = [](float x, float y) { HaichiSyouonElbow(x, y, x, y); };
const Tool inletChamberTool = [](float x, float y) { HaichiSuikomiguchiChamber(x, y, x, y); };
const Tool boxTool = [](float x, float y) { HaichiSyouonBox(x, y, x, y); };

void use(const Tool &tool, int16_t c, int16_t r)
{
    tool(gx(c), gy(r));
}

class FittingPlacementTest : public EditTest
{
};

} // namespace

TEST_F(FittingPlacementTest, AFanOnAStraightRunCutsTheDuctAndIsTheOnlyFan)
{
    const int16_t id = duct(14, 12, 14, 20);
    const int16_t row = gDuct[1].MeisaiBangou;
    use(fanTool, 14, 16);
    EXPECT_EQ(ducts(), QStringLiteral("14,12-14,16 14,16-14,20"));
    EXPECT_EQ(gDuct[GetObjectIndex(Syurui::Duct, id)].MeisaiBangou, row) << "the first half keeps its row";
    ASSERT_EQ(gKyokubuTeikou.UBound(), 1);
    const ObjKyokubuTeikou &f = gKyokubuTeikou[1];
    EXPECT_EQ(f.KyokubuTeikouSyurui, KyokubuTeikouSyuruiFan);
    EXPECT_EQ((GridPoint{f.GridX, f.GridY}), (GridPoint{14, 16}));
    EXPECT_EQ(f.Direction, 5);
    EXPECT_EQ(f.Left, gx(14) - 7);
    EXPECT_EQ(f.Right, gx(14) + 7);
    EXPECT_EQ(FanCount, 1);
    EXPECT_TRUE(host.log.contains(QStringLiteral("Refresh")));
    // The halves meet exactly at the point's stored coordinates.
    EXPECT_EQ(gDuct[1].X2, gDuct[2].X1);
    EXPECT_EQ(gDuct[1].Y2, gDuct[2].Y1);

    // A second fan: on a straight run, on a plain bend, on nothing.
    duct(20, 12, 20, 20);
    duct(24, 12, 24, 16);
    duct(24, 16, 26, 18);
    bend(24, 16);
    for (GridPoint P : {GridPoint{20, 16}, GridPoint{24, 16}, GridPoint{30, 30}}) {
        Boxes boxes;
        boxes.warning(OneFan);
        use(fanTool, P.X, P.Y);
    }
    EXPECT_EQ(gKyokubuTeikou.UBound(), 1);
}

TEST_F(FittingPlacementTest, AFanOnABendTakesTheDirectionsOfItsLegs)
{
    twoLegBend();
    use(fanTool, 14, 16);
    const ObjMagari &m = gMagari[1];
    EXPECT_EQ(m.MagariSyurui, MagariSyurui::Fan);
    EXPECT_EQ(m.Direction[0], 5);
    EXPECT_EQ(m.Direction[1], 2);
    EXPECT_EQ(FanCount, 1);
    EXPECT_EQ(categoryOf(*project, m.MeisaiBangou), 20);
}

TEST_F(FittingPlacementTest, AnExpansionClickedWithTheContractionToolIsTurnedOnYes)
{
    duct(14, 12, 14, 20);
    HaichiKyokubuTeikou(1, gx(14), gy(16), gx(14), gy(16));
    ASSERT_EQ(gKyokubuTeikou.UBound(), 1);
    EXPECT_EQ(gKyokubuTeikou[1].Direction, 5);
    {
        Boxes boxes;
        boxes.expect(ui::Answer::msgBox(ui::vbYes, QStringLiteral("シンボルの向きを変更しますか?")));
        HaichiKyokubuTeikou(2, gx(14), gy(16), gx(14), gy(16));
    }
    EXPECT_EQ(gKyokubuTeikou[1].Direction, 6);
    EXPECT_EQ(gKyokubuTeikou[1].KyokubuTeikouSyurui, 1);
    {
        Boxes boxes;
        boxes.expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("シンボルの向きを変更しますか?")));
        HaichiKyokubuTeikou(1, gx(14), gy(16), gx(14), gy(16));
    }
    EXPECT_EQ(gKyokubuTeikou[1].Direction, 6);
    EXPECT_EQ(gKyokubuTeikou.UBound(), 1);
}

TEST_F(FittingPlacementTest, BendObjectsTakeTheirLegsAndBoxesTheirThreeRows)
{
    struct Case
    {
        const char *name;
        Tool tool;
        int16_t magariSyurui;
        bool boxRows;
        bool label;
    };
    const Case cases[] = {
        {"silencer elbow", elbowTool, MagariSyurui::SilentElbow, false, true},
        {"inlet chamber", inletChamberTool, MagariSyurui::InletChamber, true, true},
        {"silencer box", boxTool, MagariSyurui::Box, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        host.log.clear();
        project->setBoxCalcProcessSilentBox(1);
        project->setBoxCalcProcessChamber(2);
        twoLegBend();
        use(c.tool, 14, 16);
        consistent(QString::fromUtf8(c.name));
        const ObjMagari &m = gMagari[1];
        EXPECT_EQ(m.MagariSyurui, c.magariSyurui);
        EXPECT_EQ(m.Direction[0], 5);
        EXPECT_EQ(m.Direction[1], 2);
        if (c.boxRows) {
            EXPECT_EQ(m.BoxMeisaiBangou[0], m.MeisaiBangou);
            EXPECT_GT(m.BoxMeisaiBangou[1], FirstParkedMeisai);
            EXPECT_GT(m.BoxMeisaiBangou[2], m.BoxMeisaiBangou[1]);
            EXPECT_EQ(MeisaiBangouList.UBound(), 2 + 3);
        } else {
            EXPECT_EQ(MeisaiBangouList.UBound(), 2 + 1);
        }
        if (c.magariSyurui == MagariSyurui::Box) {
            EXPECT_EQ(m.BoxCalcProcessID, 1);
            EXPECT_EQ(project->KyokubuTeikouBangou(1, m.BoxMeisaiBangou[1]), 11);
        }
        if (c.magariSyurui == MagariSyurui::InletChamber) {
            EXPECT_EQ(m.BoxCalcProcessID, 2) << "the project's chamber method";
            EXPECT_EQ(project->KyokubuTeikouBangou(1, m.BoxMeisaiBangou[1]), 4);
        }
        EXPECT_EQ(host.log.contains(QStringLiteral("MakeSunpouText 8 %1").arg(m.ObjectID)), c.label);
    }
}

TEST_F(FittingPlacementTest, TheElbowAcceptsABendOfOneDuctTheBoxesDoNot)
{
    duct(14, 12, 14, 16);
    bend(14, 16);
    for (const auto &[tool, hint] : {std::pair{inletChamberTool, BendHint}, std::pair{boxTool, BoxHint}}) {
        Boxes boxes;
        boxes.warning(NotHere + QStringLiteral("\r\n") + hint);
        use(tool, 14, 16);
    }
    EXPECT_EQ(gMagari[1].MagariSyurui, MagariSyurui::Plain);
    use(elbowTool, 14, 16);
    EXPECT_EQ(gMagari[1].MagariSyurui, MagariSyurui::SilentElbow);
    EXPECT_EQ(gMagari[1].Direction[0], 5);
    EXPECT_EQ(gMagari[1].Direction[1], 0);
}

TEST_F(FittingPlacementTest, ABoxOnABranchPointTakesThreeRowsOnce)
{
    duct(14, 12, 14, 16);
    duct(14, 16, 16, 18);
    duct(12, 18, 14, 16);
    ObjBunki &b = branch(14, 16);
    SetObjectMeisaiSyurui(Syurui::Bunki, 1);
    use(boxTool, 14, 16);
    EXPECT_EQ(b.BunkiSyurui, BunkiSyuruiBox);
    EXPECT_EQ(b.BoxMeisaiBangou[0], b.MeisaiBangou);
    EXPECT_EQ(MeisaiBangouList.UBound(), 3 + 3);
    EXPECT_TRUE(host.log.contains(QStringLiteral("MakeSunpouText 9 %1").arg(b.ObjectID)));
    Boxes boxes;
    boxes.warning(QStringLiteral("既に消音ボックスが設定されています。"));
    use(boxTool, 14, 16);
    EXPECT_EQ(MeisaiBangouList.UBound(), 3 + 3);
}

TEST_F(FittingPlacementTest, RefusalsLeaveTheDrawingAsItWas)
{
    struct Case
    {
        const char *name;
        std::function<void()> before;
        Tool tool;
        int16_t c, r;
        QString warning;
    };
    const Case cases[] = {
        {"fan at a duct end", [] { duct(14, 12, 14, 20); }, fanTool, 14, 20, NotHere + Br + FanHint},
        {"fan on nothing", [] {}, fanTool, 30, 30, QStringLiteral("ファンはダクトのライン上または曲がり部にのみ設定可能です。")},
        {"fan on the unit", [] { unit(20, 20); }, fanTool, 20, 20, QStringLiteral("空調機には設定できません。\r\n") + FanHint},
        {"fan on a fitting", [] { duct(14, 12, 14, 20); edittest::fitting(14, 16, 4); }, fanTool, 14, 16,
         QStringLiteral("既に局部抵抗が設定されています。")},
        {"fan on a silencer elbow", [] { twoLegBend(); gMagari[1].MagariSyurui = MagariSyurui::SilentElbow; },
         fanTool, 14, 16, QStringLiteral("既に消音エルボが設定されています。")},
        {"damper at a duct end", [] { duct(14, 12, 14, 20); }, damperTool, 14, 12, NotHere + Br + LineHint},
        {"damper on a bend", [] { twoLegBend(); }, damperTool, 14, 16, NotHere + Br + LineHint},
        {"damper on a damper", [] { duct(14, 12, 14, 20); edittest::fitting(14, 16, 4); }, damperTool, 14, 16,
         QStringLiteral("既に局部抵抗が設定されています。")},
        {"damper on a fan", [] { duct(14, 12, 14, 20); edittest::fitting(14, 16, 7); }, damperTool, 14, 16,
         QStringLiteral("既にファンが設定されています。")},
        {"damper on a crossing", [] {
             duct(14, 12, 14, 20);
             ASSERT_TRUE(AddObject(Syurui::Kousa));
             gKousa.Last().GridX = 14;
             gKousa.Last().GridY = 16;
         },
         damperTool, 14, 16, NotHere + Br + QStringLiteral("ダクトの交差しないライン上に設定して下さい。")},
        {"damper in a chamber", [] { chamber(30, 20); }, damperTool, 30, 20,
         QStringLiteral("チャンバーには設定できません。\r\n") + LineHint},
        {"elbow on a fan bend", [] { twoLegBend(); gMagari[1].MagariSyurui = MagariSyurui::Fan; }, elbowTool, 14, 16,
         QStringLiteral("既にファンが設定されています。")},
        {"elbow on a branch", [] { duct(14, 12, 14, 16); branch(14, 16); }, elbowTool, 14, 16,
         NotHere + Br + BendHint},
        {"box on a duct", [] { duct(14, 12, 14, 20); }, boxTool, 14, 16, NotHere + Br + BoxHint},
        {"box on an inlet chamber", [] { twoLegBend(); gMagari[1].MagariSyurui = MagariSyurui::InletChamber; },
         boxTool, 14, 16, QStringLiteral("既に吸込口チャンバーが設定されています。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.before();
        const CanvasState before = State;
        {
            Boxes boxes;
            boxes.warning(c.warning);
            use(c.tool, c.c, c.r);
        }
        EXPECT_TRUE(State == before);
    }
}

TEST_F(FittingPlacementTest, ASplitWithoutRoomForBothPartsIsRefusedAndTheDuctStaysWhole)
{
    duct(14, 12, 14, 20);
    while (GetObjectCount() < MaxObjectCount - 1)
        gIppanSen.Append().ObjectID = gIppanSen.UBound();
    const CanvasState before = State;
    Boxes boxes;
    boxes.warning(QStringLiteral("これ以上オブジェクトの追加はできません。"));
    use(damperTool, 14, 16);
    EXPECT_TRUE(State == before);
}

// Before, the legs of the bend were written before the rows were asked for,
// so a box refused for want of a row number still turned the bend.
TEST_F(FittingPlacementTest, ABoxRefusedForWantOfRowNumbersLeavesTheBendAsItWas)
{
    for (const auto &[name, tool] : {std::pair{"inlet chamber", inletChamberTool}, std::pair{"silencer box", boxTool}}) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        twoLegBend();
        // One parked number left: a box needs two.
        const std::set<int16_t> owned(MeisaiBangouList.begin(), MeisaiBangouList.end());
        for (int32_t n = FirstParkedMeisai; n < LastParkedMeisai; ++n)
            if (!owned.count(int16_t(n)))
                MeisaiBangouList.Append(int16_t(n));
        const CanvasState before = State;
        {
            Boxes boxes;
            boxes.warning(QStringLiteral("空いている明細番号がないため、これ以上オブジェクトの追加はできません。"));
            use(tool, 14, 16);
        }
        EXPECT_TRUE(State == before);
        EXPECT_EQ(gMagari[1].Direction, (std::array<int16_t, 2>{0, 0}));
    }
}
