// The two text lines of the dimension labels, built from the rows of the
// labelled objects by component class and display flags.

#include "common/TestSupport.h"
#include "drawing/model/modCanvas.h"
#include "drawing/render/SunpouText.h"
#include "project/clsBukkenData.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace modCanvas;

constexpr int16_t K = 1;

// A copy of the shipped master as the open project (its fitting types carry
// the size items the size part reads), system 1 shown, every display flag
// off, and an empty drawing.
class SunpouText : public ::testing::Test
{
protected:
    std::unique_ptr<clsBukkenData> b;

    void SetUp() override
    {
        const QString path = testsupport::makeTempFolder(QStringLiteral("labels")) + QStringLiteral("work.mdb");
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_MASTER_DATABASE), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        b = std::make_unique<clsBukkenData>();
        b->OpenDatabase(path);
        b->RebuildCaches();
        gBukkenData = b.get();
        DefaultHost().Project = b.get();
        DefaultHost().Keitou = K;
        b->EnsureKeitou(K);
        for (int i = 1; i <= 14; ++i)
            for (int j = 1; j <= 10; ++j)
                b->setBuzaiHyoujiSettei(i, j, false);
        b->setKancyouTaniBangou(0);
        ResetCanvasState();
    }

    void TearDown() override
    {
        ResetCanvasState();
        DefaultHost().Project = nullptr;
        gBukkenData = nullptr;
    }

    void show(int buzai, std::initializer_list<int> ordinals)
    {
        for (int j : ordinals)
            b->setBuzaiHyoujiSettei(buzai, j, true);
    }

    // Row M with a type, its name, a size and an air volume.
    void row(int16_t M, int32_t type, const QString &name, int32_t W, int32_t H, int32_t D, int32_t Q)
    {
        b->EnsureMeisai(K, M, QString(), QString());
        b->setKyokubuTeikouBangou(K, M, type);
        b->setKyokubuTeikouMeisyou(K, M, name);
        b->setDakutoSunpou_Haba(K, M, W);
        b->setDakutoSunpou_Takasa(K, M, H);
        b->setDakutoSunpou_Cyokkei(K, M, D);
        b->setFuuryou(K, M, Q);
    }

    ObjDuct &duct(int16_t id, int16_t M, int16_t round)
    {
        ObjDuct &d = gDuct.Append();
        d.ObjectID = id;
        d.MeisaiBangou = M;
        d.RoundFlg = round;
        return d;
    }

    ObjSunpou &label(int16_t kind, int16_t id)
    {
        ObjSunpou &s = gSunpou.Append();
        s.ObjectID = int16_t(gSunpou.UBound());
        s.TargetSyurui = kind;
        s.TargetObjectID = id;
        return s;
    }
};

TEST_F(SunpouText, ADuctLabelShowsItsPartsInOrderOnTheirLines)
{
    row(1, 1, QStringLiteral(" 長方形ダクト "), 400, 300, 0, 1200);
    b->setKancyou(K, 1, 1500);
    duct(1, 1, 0);
    label(Syurui::Duct, 1);
    const struct
    {
        const char *name;
        std::vector<int> ordinals;
        QString text1, text2;
    } cases[] = {
        {"all five on line 1", {1, 2, 3, 4, 5},
         QStringLiteral("[1]長方形ダクト 400×300mm 1.5ｍ 1,200CMH "), QString()},
        {"size above, length and air volume below", {3, 9, 10},
         QStringLiteral("400×300mm "), QStringLiteral("1.5ｍ 1,200CMH ")},
        {"a part on both lines", {2, 7}, QStringLiteral("長方形ダクト "), QStringLiteral("長方形ダクト ")},
        {"all flags off: both lines empty", {}, QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int j = 1; j <= 10; ++j)
            b->setBuzaiHyoujiSettei(1, j, false);
        for (int j : c.ordinals)
            b->setBuzaiHyoujiSettei(1, j, true);
        MakeSunpouText(0, 0);
        EXPECT_EQ(gSunpou[1].Text1, c.text1);
        EXPECT_EQ(gSunpou[1].Text2, c.text2);
    }
}

TEST_F(SunpouText, DuctLengthsAndSizesFollowTheUnitAndTheShape)
{
    row(1, 1, QStringLiteral("長方形ダクト"), 1250, 1000, 0, -1);
    row(2, 2, QStringLiteral("円形ダクト"), 0, 0, 1250, 0);
    duct(1, 1, 0);
    duct(2, 2, 1);
    label(Syurui::Duct, 1);
    label(Syurui::Duct, 2);
    show(1, {3, 4, 5});
    const struct
    {
        const char *name;
        int32_t unit;
        int32_t length;
        QString rect, round;
    } cases[] = {
        {"1250 mm in metres", 0, 1250, QStringLiteral("1,250×1,000mm 1.25ｍ "), QStringLiteral("1,250φ 1.25ｍ ")},
        {"1250 mm in millimetres, no grouping", 1, 1250, QStringLiteral("1,250×1,000mm 1250mm "),
         QStringLiteral("1,250φ 1250mm ")},
        {"no length entered", 0, -1, QStringLiteral("1,250×1,000mm 0ｍ "), QStringLiteral("1,250φ 0ｍ ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        b->setKancyouTaniBangou(c.unit);
        b->setKancyou(K, 1, c.length);
        b->setKancyou(K, 2, c.length);
        MakeSunpouText(0, 0);
        EXPECT_EQ(gSunpou[1].Text1, c.rect);
        EXPECT_EQ(gSunpou[2].Text1, c.round);
    }
}

TEST_F(SunpouText, FittingRowsShowTheirSizeItemsAndRemarks)
{
    // Type 65 has the size items W and H, type 2 the diameter D.
    row(1, 65, QStringLiteral("長方形ダンパー"), 1250, 1000, 0, 800);
    row(2, 2, QStringLiteral("円形"), 0, 0, 200, 0);
    b->setBikou(K, 2, QStringLiteral("備考"));
    EXPECT_EQ(GetKyokubuTeikouSunpouText(K, 1), QStringLiteral("1,250×1000mm "));
    EXPECT_EQ(GetKyokubuTeikouSunpouText(K, 2), QStringLiteral("200φ 備考 "));
    // A row without a type has no size.
    b->EnsureMeisai(K, 3, QString(), QString());
    EXPECT_EQ(GetKyokubuTeikouSunpouText(K, 3), QString());
}

TEST_F(SunpouText, ABoxSizeGrowsByItsLiningWhenComputedWithSeveralRows)
{
    const std::array<int16_t, 3> rows{1, 2, 3};
    for (int16_t M : rows)
        b->EnsureMeisai(K, M, QString(), QString());
    b->setKyokubuTeikouNyuuryokuchi(K, 1, 2, 1, 500.0); // W
    b->setKyokubuTeikouNyuuryokuchi(K, 2, 0, 2, 400.0); // H of the second row
    b->setKyokubuTeikouNyuuryokuchi(K, 1, 2, 2, 600.0); // L
    b->setKyokubuTeikouNyuuryokuchi(K, 1, 2, 0, 1500.0);
    QString fuuryou;
    EXPECT_EQ(GetChamberSunpouText(K, rows, 1, false, 25, fuuryou), QStringLiteral("550×450×650mm"));
    EXPECT_EQ(fuuryou, QStringLiteral("1,500CMH "));
    EXPECT_EQ(GetChamberSunpouText(K, rows, 1, false, 0, fuuryou), QStringLiteral("500×400×600mm"));
}

// The display flags of each component class decide its label; a chamber or
// box never shows a type number, and other objects have no length part.
TEST_F(SunpouText, EachComponentClassTakesItsOwnFlags)
{
    row(1, 70, QStringLiteral("吸込グリル"), 300, 200, 0, 500);
    row(2, 88, QStringLiteral("吹出グリル"), 200, 100, 0, 250);
    ObjTerminal &in = gSuikomiguchi.Append();
    in.ObjectID = 1;
    in.MeisaiBangou = 1;
    ObjTerminal &out = gFukidashiguchi.Append();
    out.ObjectID = 1;
    out.MeisaiBangou = 2;
    ObjMagari &box = gMagari.Append();
    box.ObjectID = 1;
    box.MagariSyurui = MagariSyurui::Box;
    box.BoxMeisaiBangou = {3, 4, 5};
    for (int16_t M : {3, 4, 5})
        b->EnsureMeisai(K, M, QString(), QString());
    b->setKyokubuTeikouNyuuryokuchi(K, 4, 1, 1, 500.0);
    b->setKyokubuTeikouNyuuryokuchi(K, 3, 2, 3, 400.0);
    b->setKyokubuTeikouNyuuryokuchi(K, 3, 2, 2, 600.0);
    b->setKyokubuTeikouNyuuryokuchi(K, 3, 0, 0, 900.0);
    label(Syurui::Suikomiguchi, 1);
    label(Syurui::Fukidashiguchi, 1);
    label(Syurui::Magari, 1);
    show(4, {1, 4, 10}); // 吸込口: number above, air volume below; its length shows nothing
    show(5, {2});         // 吹出口: name only
    show(3, {1, 2, 3, 5}); // チャンバー・ボックス
    MakeSunpouText(0, 0);
    EXPECT_EQ(gSunpou[1].Text1, QStringLiteral("[70]"));
    EXPECT_EQ(gSunpou[1].Text2, QStringLiteral("500CMH "));
    EXPECT_EQ(gSunpou[2].Text1, QStringLiteral("吹出グリル "));
    EXPECT_EQ(gSunpou[3].Text1, QStringLiteral("制気口ボックス 500×400×600mm900CMH "));
}

// Catches "0CMH" on the label of an object never given data (its row's
// input items all not entered, its air volume the 0 a new row holds) and of
// a box whose air volume is not entered: the detail grid shows those air
// volumes blank, and the label does too. An air volume entered shows.
TEST_F(SunpouText, AnAirVolumeTheGridShowsBlankIsBlankOnTheLabel)
{
    row(1, 88, QStringLiteral("吹出グリル"), 0, 0, 0, 0);
    for (int i = 0; i < 16; ++i)
        b->setKyokubuTeikouNyuuryokuchi(K, 1, i / 4, i % 4, -1.0);
    row(2, 88, QStringLiteral("吹出グリル"), 200, 100, 0, 250);
    for (int16_t id : {1, 2}) {
        ObjTerminal &out = gFukidashiguchi.Append();
        out.ObjectID = id;
        out.MeisaiBangou = id;
        label(Syurui::Fukidashiguchi, id);
    }
    for (int16_t id : {1, 2}) {
        ObjMagari &box = gMagari.Append();
        box.ObjectID = id;
        box.MagariSyurui = MagariSyurui::Box;
        const int16_t first = int16_t(3 * id);
        box.BoxMeisaiBangou = {first, int16_t(first + 1), int16_t(first + 2)};
        for (int16_t M : box.BoxMeisaiBangou)
            b->EnsureMeisai(K, M, QString(), QString());
        b->setKyokubuTeikouNyuuryokuchi(K, first, 0, 0, id == 1 ? -1.0 : 900.0);
        label(Syurui::Magari, id);
    }
    show(5, {2, 10}); // the outlets' defaults: the name above, the air volume below
    show(3, {5});
    MakeSunpouText(0, 0);
    EXPECT_EQ(gSunpou[1].Text1, QStringLiteral("吹出グリル "));
    EXPECT_EQ(gSunpou[1].Text2, QString());
    EXPECT_EQ(gSunpou[2].Text2, QStringLiteral("250CMH "));
    EXPECT_EQ(gSunpou[3].Text1, QString());
    EXPECT_EQ(gSunpou[4].Text1, QStringLiteral("900CMH "));
}

// A mend: a label whose object was deleted read the empty element 0 of the
// arrays as its object; it is now left alone, and the others are rebuilt.
TEST_F(SunpouText, ALabelWhoseObjectIsGoneIsSkipped)
{
    row(1, 1, QStringLiteral("長方形ダクト"), 400, 300, 0, 100);
    duct(1, 1, 0);
    ObjSunpou &orphan = label(Syurui::Duct, 9);
    orphan.Text1 = QStringLiteral("前の文字");
    label(Syurui::Duct, 1);
    show(1, {3});
    MakeSunpouText(0, 0);
    EXPECT_EQ(gSunpou[1].Text1, QStringLiteral("前の文字"));
    EXPECT_EQ(gSunpou[2].Text1, QStringLiteral("400×300mm "));
}

TEST_F(SunpouText, AKindAndIdRebuildOnlyTheLabelsOfThatObject)
{
    ObjMagari &five = gMagari.Append();
    five.ObjectID = 5;
    ObjMagari &six = gMagari.Append();
    six.ObjectID = 6;
    label(Syurui::Magari, 5);
    label(Syurui::Magari, 6);
    show(6, {1});
    MakeSunpouText(Syurui::Magari, 5);
    EXPECT_EQ(gSunpou[1].Text1, QStringLiteral("[0]"));
    EXPECT_EQ(gSunpou[2].Text1, QString());
    MakeSunpouText(Syurui::Magari, 0);
    EXPECT_EQ(gSunpou[2].Text1, QStringLiteral("[0]"));
}

} // namespace
