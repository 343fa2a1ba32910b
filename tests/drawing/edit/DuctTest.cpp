// Duct placement: how a drawn duct joins the drawing (lengthen, bend, branch,
// box branch, split, cross), its refusals, the chambers it touches, and that
// every junction it defers is made and no row is left over.
#include "EditFixture.h"

#include <algorithm>
#include <functional>
#include <set>

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

namespace {

const QString R1 = QStringLiteral("空調機・チャンバーへの接続が正しくありません。\r\n再度設定して下さい。");
const QString R2 = QStringLiteral("ダクトの設定に誤りがあります。\r\n再度設定して下さい。");
const QString R3 = QStringLiteral("既にダクトが設定されています。");
const QString Full = QStringLiteral("これ以上オブジェクトの追加はできません。");

// The ducts, bends, branches and crossings of the drawing, each kind sorted:
// "D 10,20-12,18", "M 12,18/0" (bend and kind), "B 14,16/4" (branch and
// kind), "X 14,16/1,3" (crossing and its two directions).
QString drawing()
{
    QStringList ducts, others;
    for (const ObjDuct &d : gDuct)
        ducts << QStringLiteral("D %1-%2").arg(gridAt(d.X1, d.Y1), gridAt(d.X2, d.Y2));
    for (const ObjMagari &m : gMagari)
        others << QStringLiteral("M %1,%2/%3").arg(m.GridX).arg(m.GridY).arg(m.MagariSyurui);
    for (const ObjBunki &b : gBunki)
        others << QStringLiteral("B %1,%2/%3").arg(b.GridX).arg(b.GridY).arg(b.BunkiSyurui);
    for (const ObjKousa &k : gKousa)
        others << QStringLiteral("X %1,%2/%3,%4").arg(k.GridX).arg(k.GridY).arg(k.LineDirection[0]).arg(
            k.LineDirection[1]);
    ducts.sort();
    others.sort();
    return (ducts + others).join(QLatin1Char(' '));
}

// The rows the drawing registers are exactly the rows its objects own.
void expectRowsOwned()
{
    std::multiset<int16_t> owned, registered(MeisaiBangouList.begin(), MeisaiBangouList.end());
    for (int16_t kind = Syurui::First; kind <= Syurui::Last; ++kind)
        ForKind(kind, [&](auto &array) {
            for (int16_t i = 1; i <= array.UBound(); ++i)
                for (int16_t n : ObjectMeisaiBangou(kind, i))
                    owned.insert(n);
        });
    EXPECT_EQ(std::set<int16_t>(owned.begin(), owned.end()).size(), owned.size()) << "a row owned twice";
    EXPECT_EQ(owned, registered);
}

void draw(int16_t c1, int16_t r1, int16_t c2, int16_t r2)
{
    HaichiDuct(gx(c1), gy(r1), gx(c2), gy(r2));
}

// A dimension label anchored at a lattice point.
void label(int16_t c, int16_t r, int16_t targetID)
{
    ASSERT_TRUE(AddObject(Syurui::Sunpou));
    ObjSunpou &s = gSunpou.Last();
    s.X1 = s.X2 = gx(c);
    s.Y1 = s.Y2 = gy(r);
    s.TargetSyurui = Syurui::Duct;
    s.TargetObjectID = targetID;
}

template <class Mark>
void markAt(int16_t kind, VbArray<Mark> &array, int16_t c, int16_t r)
{
    ASSERT_TRUE(AddObject(kind));
    array.Last().GridX = c;
    array.Last().GridY = r;
}

struct Case
{
    const char *name;
    std::function<void()> before;
    int16_t c1, r1, c2, r2;
    QString after;
    QString warning = {};
};

class DuctPlacementTest : public EditTest
{
};

} // namespace

TEST_F(DuctPlacementTest, ADrawnDuctJoinsTheDrawingAsItsPlaceAsks)
{
    // Lattice directions: (+2, -2) rises to the right (direction 1), (+2, +2)
    // falls to the right (2), a column is vertical (3).
    const Case cases[] = {
        {"continues a free end in its line", [] { duct(10, 20, 12, 18); }, 12, 18, 15, 15,
         QStringLiteral("D 10,20-15,15")},
        {"continues a free end in its line across a duct",
         [] {
             duct(10, 20, 12, 18);
             duct(14, 12, 14, 20);
         },
         12, 18, 16, 14, QStringLiteral("D 10,20-16,14 D 14,12-14,20 X 14,16/1,3")},
        {"runs up to the first end of a duct in its line", [] { duct(14, 16, 16, 14); }, 10, 20, 14, 16,
         QStringLiteral("D 10,20-16,14")},
        {"leaves a free end at an angle", [] { duct(10, 20, 12, 18); }, 12, 18, 14, 20,
         QStringLiteral("D 10,20-12,18 D 12,18-14,20 M 12,18/0")},
        {"ends at a free end at an angle", [] { duct(14, 16, 16, 18); }, 12, 18, 14, 16,
         QStringLiteral("D 12,18-14,16 D 14,16-16,18 M 14,16/0")},
        {"ends at a bend with a leg in its line",
         [] {
             duct(10, 20, 12, 18);
             duct(12, 18, 14, 20);
             bend(12, 18);
         },
         12, 18, 14, 16, QStringLiteral("D 10,20-12,18 D 12,18-14,16 D 12,18-14,20 B 12,18/0")},
        {"ends at a bend with no leg in its line",
         [] {
             duct(10, 20, 12, 18);
             duct(12, 18, 12, 22);
             bend(12, 18);
         },
         12, 18, 14, 20, QStringLiteral("D 10,20-12,18 D 12,18-12,22 D 12,18-14,20 B 12,18/4")},
        {"ends at a box bend",
         [] {
             duct(10, 20, 12, 18);
             duct(12, 18, 14, 20);
             bend(12, 18).MagariSyurui = MagariSyurui::Box;
         },
         12, 18, 14, 16, QStringLiteral("D 10,20-12,18 D 12,18-14,16 D 12,18-14,20 B 12,18/4")},
        {"ends on the inside of a duct", [] { duct(14, 12, 14, 20); }, 12, 18, 14, 16,
         QStringLiteral("D 12,18-14,16 D 14,12-14,16 D 14,16-14,20 B 14,16/0")},
        {"starts on the inside of a duct", [] { duct(12, 14, 12, 22); }, 12, 18, 14, 16,
         QStringLiteral("D 12,14-12,18 D 12,18-12,22 D 12,18-14,16 B 12,18/0")},
        {"starts on the inside of a duct and crosses another",
         [] {
             duct(12, 14, 12, 22);
             duct(14, 12, 14, 20);
         },
         12, 18, 16, 14,
         QStringLiteral("D 12,14-12,18 D 12,18-12,22 D 12,18-16,14 D 14,12-14,20 B 12,18/0 X 14,16/1,3")},
        {"passes the free end of a duct", [] { duct(14, 16, 16, 18); }, 12, 18, 16, 14,
         QStringLiteral("D 12,18-14,16 D 14,16-16,14 D 14,16-16,18 B 14,16/0")},
        {"crosses two ducts",
         [] {
             duct(14, 12, 14, 20);
             duct(16, 10, 16, 18);
         },
         12, 18, 18, 12, QStringLiteral("D 12,18-18,12 D 14,12-14,20 D 16,10-16,18 X 14,16/1,3 X 16,14/1,3")},
        // Two junctions pending at once: a bend where it leaves a free end,
        // a split where it ends inside a duct that is labelled there.
        {"leaves a free end and ends inside a labelled duct",
         [] {
             duct(10, 16, 12, 18);
             label(16, 14, duct(16, 10, 16, 18));
         },
         12, 18, 16, 14,
         QStringLiteral("D 10,16-12,18 D 12,18-16,14 D 16,10-16,14 D 16,14-16,18 B 16,14/0 M 12,18/0")},
        {"starts and ends inside labelled ducts",
         [] {
             label(12, 18, duct(12, 14, 12, 22));
             label(16, 14, duct(16, 10, 16, 18));
         },
         12, 18, 16, 14,
         QStringLiteral("D 12,14-12,18 D 12,18-12,22 D 12,18-16,14 D 16,10-16,14 D 16,14-16,18 B 12,18/0 "
                        "B 16,14/0")},

        // Refusals.
        {"starts where three ducts end",
         [] {
             duct(10, 20, 12, 18);
             duct(12, 18, 14, 20);
             duct(12, 14, 12, 18);
             branch(12, 18);
         },
         12, 18, 14, 16, QStringLiteral("D 10,20-12,18 D 12,14-12,18 D 12,18-14,20 B 12,18/0"), R2},
        {"passes the common end of two ducts",
         [] {
             duct(14, 16, 16, 18);
             duct(14, 12, 14, 16);
             bend(14, 16);
         },
         12, 18, 16, 14, QStringLiteral("D 14,12-14,16 D 14,16-16,18 M 14,16/0"), R2},
        {"passes the common end of two ducts after a free end",
         [] {
             duct(12, 18, 14, 20);
             duct(14, 16, 16, 18);
             duct(14, 12, 14, 16);
         },
         10, 20, 16, 14,
         QStringLiteral("D 10,20-12,18 D 12,18-14,20 D 14,12-14,16 D 14,16-16,18 M 12,18/0"), R2},
        {"ends on a fan on a bend",
         [] {
             duct(14, 16, 16, 18);
             duct(14, 12, 14, 16);
             bend(14, 16).MagariSyurui = MagariSyurui::Fan;
         },
         12, 18, 14, 16, QStringLiteral("D 14,12-14,16 D 14,16-16,18 M 14,16/3"), R2},
        {"ends on an inlet",
         [] {
             duct(14, 16, 16, 18);
             markAt(Syurui::Suikomiguchi, gSuikomiguchi, 14, 16);
         },
         12, 18, 14, 16, QStringLiteral("D 14,16-16,18"), R2},
        {"ends on a fitting",
         [] {
             duct(14, 12, 14, 16);
             duct(14, 16, 14, 20);
             edittest::fitting(14, 16, 4);
         },
         12, 18, 14, 16, QStringLiteral("D 14,12-14,16 D 14,16-14,20"), R2},
        {"crosses a crossing mark",
         [] {
             duct(14, 12, 14, 20);
             markAt(Syurui::Kousa, gKousa, 14, 16);
         },
         12, 18, 16, 14, QStringLiteral("D 14,12-14,20 X 14,16/0,0"), R2},
        {"lies along a duct", [] { duct(10, 20, 14, 16); }, 12, 18, 16, 14, QStringLiteral("D 10,20-14,16"), R3},
        {"runs through the unit", [] { unit(20, 20); }, 17, 23, 23, 17, QString(), R1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.before();
        {
            Boxes boxes;
            if (!c.warning.isEmpty())
                boxes.warning(c.warning);
            draw(c.c1, c.r1, c.c2, c.r2);
        }
        EXPECT_EQ(drawing(), c.after);
        expectRowsOwned();
        consistent(QString::fromUtf8(c.name));
        EXPECT_TRUE(DuctChamberID.empty());
    }
}

TEST_F(DuctPlacementTest, ALengthenedDuctKeepsItsIdRowAndData)
{
    const int16_t id = duct(10, 20, 12, 18);
    const int16_t row = gDuct[1].MeisaiBangou;
    project->setKyokubuTeikouNyuuryokuchi(1, row, 0, 0, 4.5);
    draw(12, 18, 15, 15);
    ASSERT_EQ(gDuct.UBound(), 1);
    EXPECT_EQ(gDuct[1].ObjectID, id);
    EXPECT_EQ(gDuct[1].MeisaiBangou, row);
    EXPECT_EQ(project->KyokubuTeikouNyuuryokuchi(1, row, 0, 0), 4.5);
    EXPECT_TRUE(gMagari.empty());
    EXPECT_TRUE(gBunki.empty());
    EXPECT_EQ(host.log.count(QStringLiteral("Refresh")), 0) << "nothing new was laid";
}

// Without the mend the branch came with three fresh rows of method 0, and
// the box's method, lining and entered data were gone without a word.
TEST_F(DuctPlacementTest, ABranchWhereABoxBendStoodKeepsTheBoxsRowsMethodAndLining)
{
    duct(10, 20, 12, 18);
    duct(12, 18, 14, 20);
    ObjMagari &b = bend(12, 18);
    b.MagariSyurui = MagariSyurui::Box;
    b.BoxCalcProcessID = 2;
    b.InnerChamberThicknessID = 1;
    b.BoxMeisaiBangou = {b.MeisaiBangou, 400, 401};
    AddMeisaiBangou(1, 400, true);
    AddMeisaiBangou(1, 401, true);
    const std::array<int16_t, 3> rows = b.BoxMeisaiBangou;
    project->setKyokubuTeikouNyuuryokuchi(1, 400, 2, 1, 650.0);

    draw(12, 18, 14, 16);
    ASSERT_EQ(gBunki.UBound(), 1);
    const ObjBunki &o = gBunki[1];
    EXPECT_EQ(o.BunkiSyurui, BunkiSyuruiBox);
    EXPECT_EQ(o.BoxMeisaiBangou, rows);
    EXPECT_EQ(o.MeisaiBangou, rows[0]);
    EXPECT_EQ(o.BoxCalcProcessID, 2);
    EXPECT_EQ(o.InnerChamberThicknessID, 1);
    EXPECT_EQ(project->KyokubuTeikouNyuuryokuchi(1, 400, 2, 1), 650.0);
    // Typed as a box with two outlet directions now.
    EXPECT_EQ(project->KyokubuTeikouBangou(1, rows[1]), 20);
    EXPECT_EQ(MeisaiBangouList.UBound(), 3 + 3) << "three ducts' rows and the box's three";
    expectRowsOwned();
    consistent(QStringLiteral("drawing onto the box bend"));
    EXPECT_TRUE(host.log.contains(QStringLiteral("Refresh")));
}

TEST_F(DuctPlacementTest, ASplitDuctKeepsItsRowAndItsLabelMovesOntoIt)
{
    const int16_t id = duct(14, 12, 14, 20);
    const int16_t row = gDuct[1].MeisaiBangou;
    label(14, 19, id); // in the part that is cut off
    draw(12, 18, 14, 16);
    const int16_t kept = GetObjectIndex(Syurui::Duct, id);
    EXPECT_EQ(gridAt(gDuct[kept].X2, gDuct[kept].Y2), QStringLiteral("14,16"));
    EXPECT_EQ(gDuct[kept].MeisaiBangou, row);
    EXPECT_EQ(gridAt(gSunpou[1].X1, gSunpou[1].Y1), QStringLiteral("14,14"));
}

TEST_F(DuctPlacementTest, ADuctBetweenTwoChambersRecordsBoth)
{
    chamber(30, 20);
    chamber(40, 30);
    // From inside the first chamber's front right face into the second one
    // through its back left edge, where its end is put.
    draw(31, 21, 39, 29);
    ASSERT_EQ(DuctChamberID.UBound(), 2);
    EXPECT_EQ(DuctChamberID[1], gChamber[1].ObjectID);
    EXPECT_EQ(DuctChamberID[2], gChamber[2].ObjectID);
    EXPECT_EQ(drawing(), QStringLiteral("D 31,21-38,28"));
}

TEST_F(DuctPlacementTest, ADuctDrawnOutOfAChamberThroughAHiddenFaceStartsOnItsOutline)
{
    chamber(30, 20);
    draw(31, 19, 35, 15);
    EXPECT_EQ(drawing(), QStringLiteral("D 32,18-35,15"));
    EXPECT_EQ(DuctChamberID.UBound(), 1);
}

// A drawing with room for `free` more objects.
void fillTo(int32_t free)
{
    while (GetObjectCount() < MaxObjectCount - free)
        gIppanSen.Append().ObjectID = gIppanSen.UBound();
}

TEST_F(DuctPlacementTest, ASplitWithoutRoomForItsPartsIsRefusedAndTheDuctStaysWhole)
{
    for (int32_t free : {0, 1, 2}) {
        SCOPED_TRACE(free);
        TearDown();
        SetUp();
        duct(14, 12, 14, 20);
        fillTo(free);
        {
            Boxes boxes;
            boxes.warning(Full);
            draw(12, 18, 14, 16);
        }
        EXPECT_EQ(drawing(), QStringLiteral("D 14,12-14,20"));
        expectRowsOwned();
    }
    // With room for the second part, the new duct and the branch.
    TearDown();
    SetUp();
    duct(14, 12, 14, 20);
    fillTo(3);
    draw(12, 18, 14, 16);
    EXPECT_EQ(drawing(), QStringLiteral("D 12,18-14,16 D 14,12-14,16 D 14,16-14,20 B 14,16/0"));
}
