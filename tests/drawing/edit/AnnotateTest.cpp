// Section marks and dimension labels placed by hand.
#include "EditFixture.h"

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

namespace {

const QString Taken = QStringLiteral("このグリッドには既に区間記号が設定されています。");
const QString OffRoute = QStringLiteral("経路内のグリッドしか設定できません。");
const QString Which = QStringLiteral("指定されたポイントに複数の種類が存在します。\r\n"
                                     "反転している種類の寸法を表示しますか?\r\n\r\n"
                                     "反転している種類でよろしければ ［はい］、\r\n"
                                     "違う種類であれば ［いいえ］、\r\n"
                                     "中止する場合は ［キャンセル］をクリックして下さい。");

bool mark(int16_t c, int16_t r)
{
    return HaichiKukanKigou(gx(c), gy(r), gx(c), gy(r));
}

// The marks as "column,row=letters" in array order.
QString marks()
{
    QStringList list;
    for (const ObjKukanKigou &m : gKukanKigou)
        list << QStringLiteral("%1,%2=%3").arg(m.GridX).arg(m.GridY).arg(GetKigouStr(m.KigouBangou));
    return list.join(QLatin1Char(' '));
}

VbArray<HitObject> hitsOf(std::initializer_list<std::pair<int16_t, int16_t>> objects)
{
    VbArray<HitObject> hits;
    for (auto [kind, id] : objects)
        hits.Append({kind, id, HitCode::SharedEnd, false, 0, 0});
    return hits;
}

} // namespace

TEST_F(SystemDrawing, SectionMarksByHandFollowTheRoute)
{
    EXPECT_FALSE(mark(13, 27)) << "no route";
    EXPECT_TRUE(gKukanKigou.empty());

    SearchKeiro(1);
    EXPECT_TRUE(mark(13, 27));
    EXPECT_TRUE(mark(24, 24));
    EXPECT_TRUE(mark(20, 20)) << "inside the unit: its top vertex";
    EXPECT_EQ(marks(), QStringLiteral("13,27=A 24,24=C 20,16=B")) << "lettered in route order";
    EXPECT_EQ(host.log.count(QStringLiteral("Redraw")), 3);

    EXPECT_FALSE(mark(14, 26)) << "a duct has no mark point";
    edittest::fitting(16, 26, 4); // on the stub, off the route
    struct Case
    {
        int16_t c, r;
        QString warning;
    };
    for (const Case &c : {Case{20, 20, Taken}, Case{13, 27, Taken}, Case{16, 26, OffRoute}}) {
        Boxes boxes;
        boxes.warning(c.warning);
        EXPECT_FALSE(mark(c.c, c.r));
    }
    EXPECT_EQ(gKukanKigou.UBound(), 3);
}

TEST_F(SystemDrawing, ALabelAsksAboutEachCandidateAndKeepsOneLabelPerObject)
{
    const int16_t bendID = bend(30, 20).ObjectID;
    const int16_t ductID = duct(30, 20, 30, 26);
    const VbArray<HitObject> hits = hitsOf({{Syurui::Duct, ductID}, {Syurui::Magari, bendID}});
    const float X1 = gx(30) + 3, Y1 = gy(21);

    {
        Boxes boxes;
        boxes.expect(ui::Answer::msgBox(ui::vbNo, Which)).expect(ui::Answer::msgBox(ui::vbYes, Which));
        host.log.clear();
        EXPECT_TRUE(HaichiSunpou(X1, Y1, gx(34), gy(18), hits));
    }
    ASSERT_EQ(gSunpou.UBound(), 1);
    EXPECT_EQ(gSunpou[1].TargetSyurui, Syurui::Magari);
    EXPECT_EQ(gSunpou[1].X1, X1) << "a bend's label starts where the drag began";
    EXPECT_EQ(host.log.filter(QStringLiteral("Highlight")),
              (QStringList{QStringLiteral("Highlight 5:%1").arg(ductID), QStringLiteral("EndHighlight restore"),
                           QStringLiteral("Highlight 8:%1").arg(bendID), QStringLiteral("EndHighlight redraw")}));

    // Yes on the duct: anchored on the duct, then moved by a second drag.
    for (int round = 0; round < 2; ++round) {
        Boxes boxes;
        boxes.expect(ui::Answer::msgBox(ui::vbYes, Which));
        EXPECT_TRUE(HaichiSunpou(X1, Y1 + round, gx(34), gy(24 + round), hits));
    }
    ASSERT_EQ(gSunpou.UBound(), 2);
    EXPECT_EQ(gSunpou[2].TargetSyurui, Syurui::Duct);
    EXPECT_EQ(gSunpou[2].X1, gx(30)) << "on the duct";
    EXPECT_EQ(gSunpou[2].Y1, Y1 + 1);
    EXPECT_EQ(gSunpou[2].Y2, gy(25));
    EXPECT_TRUE(host.log.contains(QStringLiteral("MakeSunpouText 5 %1").arg(ductID)));

    // Cancel: nothing labelled, nothing left selected.
    {
        Boxes boxes;
        boxes.expect(ui::Answer::msgBox(ui::vbCancel, Which));
        host.log.clear();
        EXPECT_FALSE(HaichiSunpou(X1, Y1, gx(40), gy(18), hits));
    }
    EXPECT_EQ(gSunpou.UBound(), 2);
    EXPECT_EQ(host.log.last(), QStringLiteral("EndHighlight restore"));
    EXPECT_FALSE(gDuct[GetObjectIndex(Syurui::Duct, ductID)].Selected);

    // One candidate among objects that carry no label: no question.
    host.log.clear();
    EXPECT_TRUE(HaichiSunpou(gx(13), gy(27), gx(10), gy(30),
                             hitsOf({{Syurui::Flange, 1}, {Syurui::Suikomiguchi, gSuikomiguchi[1].ObjectID}})));
    EXPECT_EQ(gSunpou.Last().TargetSyurui, Syurui::Suikomiguchi);
    EXPECT_TRUE(host.log.contains(QStringLiteral("Redraw")));
}
