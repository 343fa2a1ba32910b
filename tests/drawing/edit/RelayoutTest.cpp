// Re-laying the route's rows when a box on the route changes its method: the
// rows behind it move by the change, the box's slots are numbered after its
// first row or parked, and the row records travel with their numbers.
#include "EditFixture.h"

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

namespace {

// The system drawing with a silencer box on its branch point, routed:
// inlet 1, duct 2, box 3, duct 4, unit 5, duct 6, outlet 7.
class BoxOnTheRoute : public SystemDrawing
{
protected:
    void SetUp() override
    {
        SystemDrawing::SetUp();
        project->setBoxCalcProcessSilentBox(0);
        HaichiSyouonBox(gx(16), gy(24), gx(16), gy(24));
        ASSERT_EQ(gBunki[1].BunkiSyurui, BunkiSyuruiBox);
        SearchKeiro(1);
        consistent(QStringLiteral("the route search"));
        ASSERT_EQ(gFukidashiguchi[1].MeisaiBangou, 7);
    }

    // The rows of the route's elements in flow order, a box's used slots
    // joined with "+".
    QString rows()
    {
        const ObjBunki &b = gBunki[1];
        QStringList box;
        for (int16_t j = 0; j <= b.BoxCalcProcessID; ++j)
            box << QString::number(b.BoxMeisaiBangou[size_t(j)]);
        return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
            .arg(gSuikomiguchi[1].MeisaiBangou)
            .arg(gDuct[1].MeisaiBangou)
            .arg(box.join(QLatin1Char('+')))
            .arg(gDuct[2].MeisaiBangou)
            .arg(gKuuchouki[1].MeisaiBangou)
            .arg(gDuct[3].MeisaiBangou)
            .arg(gFukidashiguchi[1].MeisaiBangou);
    }

    // The type of every row 1..n, to follow the records.
    QString types(int16_t n)
    {
        QStringList list;
        for (int16_t M = 1; M <= n; ++M)
            list << QString::number(project->KyokubuTeikouBangou(1, M));
        return list.join(QLatin1Char(' '));
    }

    void change(int16_t method)
    {
        ObjBunki &b = gBunki[1];
        RelayoutBoxMeisai(Syurui::Bunki, b.ObjectID, int16_t(method - b.BoxCalcProcessID));
        b.BoxCalcProcessID = method;
        SetObjectMeisaiSyurui(Syurui::Bunki, 1);
        consistent(QStringLiteral("method %1").arg(method));
    }
};

} // namespace

TEST_F(BoxOnTheRoute, MoreBoxRowsMoveTheRowsBehindUpAndFewerMoveThemBack)
{
    EXPECT_EQ(rows(), QStringLiteral("1 2 3 4 5 6 7"));
    const QStringList before = types(7).split(QLatin1Char(' '));

    change(2);
    EXPECT_EQ(rows(), QStringLiteral("1 2 3+4+5 6 7 8 9"));
    EXPECT_EQ(gBunki[1].MeisaiBangou, 3);
    // The records behind the box moved with their numbers.
    const QStringList after = types(9).split(QLatin1Char(' '));
    EXPECT_EQ(after.mid(5), before.mid(3));
    EXPECT_EQ(after.mid(0, 2), before.mid(0, 2));
    EXPECT_EQ(after.mid(2, 3), (QStringList{QStringLiteral("9"), QStringLiteral("20"), QStringLiteral("11")}))
        << "the box's rows of method 2";

    change(1);
    EXPECT_EQ(rows(), QStringLiteral("1 2 3+4 5 6 7 8"));
    EXPECT_GE(gBunki[1].BoxMeisaiBangou[2], FirstParkedMeisai) << "the slot no longer used is parked";

    change(0);
    EXPECT_EQ(rows(), QStringLiteral("1 2 3 4 5 6 7"));
    EXPECT_EQ(types(7).split(QLatin1Char(' ')).mid(3), before.mid(3));

    change(2);
    change(0);
    EXPECT_EQ(rows(), QStringLiteral("1 2 3 4 5 6 7"));
    EXPECT_GE(gBunki[1].BoxMeisaiBangou[1], FirstParkedMeisai);
    EXPECT_GE(gBunki[1].BoxMeisaiBangou[2], FirstParkedMeisai);
}

// Without the mend a box that took more rows moved the route's last rows
// onto the rows typed behind the route, whose index entries were lost.
TEST_F(BoxOnTheRoute, RowsTypedBehindTheRouteMoveWithItsRows)
{
    project->EnsureMeisai(1, 8, QString(), QString());
    project->setKukanStart(1, 8, QStringLiteral("T"));
    const int32_t typed = project->MeisaiRecNum(1, 8);
    change(2);
    EXPECT_EQ(rows(), QStringLiteral("1 2 3+4+5 6 7 8 9"));
    EXPECT_EQ(project->MeisaiRecNum(1, 10), typed);
    change(0);
    EXPECT_EQ(project->MeisaiRecNum(1, 8), typed);
    EXPECT_EQ(project->KukanStart(1, 8), QStringLiteral("T"));
}

// Before, a typed row pushed past the last visible row left the table
// without a word.
TEST_F(BoxOnTheRoute, ATypedRowPushedPastTheLastVisibleRowIsNamed)
{
    project->EnsureMeisai(1, 300, QString(), QString());
    project->setKyokubuTeikouMeisyou(1, 300, QStringLiteral("手入力"));
    const int32_t typed = project->MeisaiRecNum(1, 300);
    const int16_t kept = GetFreeMeisaiBangou(1);
    {
        Boxes boxes;
        boxes.warning(QStringLiteral("\u3000300行目\u3000手入力 → 明細番号%1\r\n").arg(kept));
        change(1);
    }
    EXPECT_EQ(project->MeisaiRecNum(1, kept), typed);
    EXPECT_EQ(project->MeisaiRecNum(1, 300), 0);
}

TEST_F(BoxOnTheRoute, NothingMovesWithoutARouteOrForABoxOffTheRoute)
{
    chamber(40, 20);
    const CanvasState before = State;
    RelayoutBoxMeisai(Syurui::Chamber, gChamber[1].ObjectID, 1);
    EXPECT_TRUE(State == before);

    ClearKeiro();
    const CanvasState parked = State;
    host.log.clear();
    RelayoutBoxMeisai(Syurui::Bunki, gBunki[1].ObjectID, 1);
    EXPECT_TRUE(State == parked);
    EXPECT_TRUE(host.log.isEmpty()) << "not even a recalculation";
}
