// Placing the air-handling unit and chambers: the box's corners, its method
// and duct count, and that a refused box leaves the drawing, its route and
// its rows exactly as they were.
#include "EditFixture.h"

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

namespace {

class BoxPlacementTest : public EditTest
{
};

} // namespace

TEST_F(BoxPlacementTest, AChamberStandsAroundItsFrontCornerWithTheProjectsMethod)
{
    project->setBoxCalcProcessChamber(2);
    duct(10, 10, 10, 18); // ends on the top face
    HaichiChamber(10, 20);
    ASSERT_EQ(gChamber.UBound(), 1);
    const ObjChamber &c = gChamber[1];
    const char *corners[8] = {"10,20", "10,16", "12,18", "12,22", "10,24", "8,22", "8,18", "10,20"};
    for (size_t n = 0; n < 8; ++n)
        EXPECT_EQ(gridAt(c.Point[n].X, c.Point[n].Y), QString::fromLatin1(corners[n])) << n;
    EXPECT_EQ(c.BoxCalcProcessID, 2);
    EXPECT_FALSE(c.LiningFlg);
    EXPECT_EQ(c.InnerChamberThicknessID, 0);
    EXPECT_EQ(c.DuctCount, 1);
    EXPECT_EQ(project->KyokubuTeikouBangou(1, c.MeisaiBangou[1]), 4) << "method 2, one direction";
    EXPECT_TRUE(host.log.contains(QStringLiteral("Refresh")));
}

TEST_F(BoxPlacementTest, ABoxAtTheEdgeOfThePaperIsClampedToTheGrid)
{
    HaichiKuuchouki(1, 2);
    ASSERT_EQ(gKuuchouki.UBound(), 1);
    EXPECT_EQ(gridAt(gKuuchouki[1].Point[1].X, gKuuchouki[1].Point[1].Y), QStringLiteral("1,0"));
    EXPECT_EQ(gridAt(gKuuchouki[1].Point[6].X, gKuuchouki[1].Point[6].Y), QStringLiteral("0,0"));
}

TEST_F(SystemDrawing, ARefusedBoxLeavesTheDrawingItsRouteAndItsRowsAsTheyWere)
{
    SearchKeiro(1);
    HaichiKukanKigouAuto();
    ASSERT_EQ(gKukanKigou.UBound(), 4);
    const CanvasState before = State;
    auto rows = [&] {
        QStringList list;
        for (int16_t M = 1; M <= 7; ++M)
            list << QString::number(project->KyokubuTeikouBangou(1, M));
        return list;
    };
    const QStringList rowsBefore = rows();

    struct Case
    {
        const char *name;
        void (*place)(int16_t, int16_t);
        int16_t c, r;
        QString warning;
    };
    const Case cases[] = {
        {"a chamber over the unit", HaichiChamber, 21, 21,
         QStringLiteral("チャンバーの接続が正しくないのでチャンバーを設定できません。")},
        {"a chamber over a branch point", HaichiChamber, 16, 24,
         QStringLiteral("チャンバーの接続が正しくないのでチャンバーを設定できません。")},
        {"a second unit across a duct", HaichiKuuchouki, 14, 26,
         QStringLiteral("空調機の接続が正しくないので空調機を設定できません。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            Boxes boxes;
            boxes.warning(c.warning);
            c.place(c.c, c.r);
        }
        EXPECT_TRUE(State == before);
        EXPECT_EQ(rows(), rowsBefore);
    }
}

TEST_F(SystemDrawing, APlacedChamberClearsTheRoute)
{
    SearchKeiro(1);
    HaichiChamber(40, 20);
    EXPECT_EQ(gChamber.UBound(), 1);
    EXPECT_TRUE(Keiro.empty());
    EXPECT_TRUE(gKukanKigou.empty());
}
