// Saving and loading a drawing through the project's drawing records: what
// is stored, what the loader restores and recomputes, and the failures that
// must leave both the stored drawing and the one shown intact.
#include "DrawingGenerator.h"

#include "common/FailingCommits.h"
#include "common/QtWarnings.h"
#include "platform/VbError.h"

using namespace modCanvas;
using namespace canvastest;

namespace {

// A type number whose outlet shape is round (or not), from the project.
int32_t typeWithShape(clsBukkenData &b, bool round)
{
    for (int32_t T = 1; T <= b.KyokubuTeikouSuu(); ++T)
        if ((b.Katachi_Out(T) == 1) == round)
            return T;
    ADD_FAILURE() << "no such type in the test master";
    return 0;
}

} // namespace

TEST_F(CanvasTest, AnEmptyDrawingStoresNoRecordAndRemovesTheOldOnes)
{
    project->WriteAisomeZu(1, {{Syurui::Duct, 1, 301, QStringLiteral("x")}}, 1);
    EXPECT_TRUE(SaveAisomeZu(1, true));
    EXPECT_EQ(project->AisomeZuObjectSuu(1), 0);
    EXPECT_EQ(host.progressMax, 1);
    EXPECT_EQ(host.progressValue, 1);
    EXPECT_EQ(host.calls(QStringLiteral("Status")),
              (QStringList{QStringLiteral("Status データ保存中..."), QStringLiteral("Status ")}));
}

TEST_F(CanvasTest, ADrawingIsStoredWithItsRouteAndSettingsAndCountsItsProgress)
{
    for (int16_t id = 1; id <= 11; ++id)
        putDuct(id, 0, 0, 2, 2, int16_t(300 + id));
    gKukanKigou.Append().ObjectID = 1;
    for (int16_t n = 1; n <= 8; ++n)
        Keiro.Append({Syurui::Duct, n});
    ASSERT_TRUE(SaveAisomeZu(1, true));
    EXPECT_EQ(host.progressMax, 21);
    EXPECT_EQ(host.progressValue, 21);
    EXPECT_EQ(project->AisomeZuObjectSuu(1), 12 + 8 + 4);
    EXPECT_EQ(host.calls(QStringLiteral("SetKukanMeisai")), QStringList{QStringLiteral("SetKukanMeisai 1")});
}

// Records that did not change are not written again.
TEST_F(CanvasTest, SavingTheSameDrawingTwiceChangesNothingTheSecondTime)
{
    putDuct(1, 0, 0, 2, 2, 301);
    ASSERT_TRUE(SaveAisomeZu(1, false));
    project->setChanged(false);
    ASSERT_TRUE(SaveAisomeZu(1, false));
    EXPECT_FALSE(project->Changed());
}

TEST_F(CanvasTest, RecordsOfDeletedObjectsAndShortenedRoutesGo)
{
    putDuct(1, 0, 0, 2, 2, 301);
    putDuct(2, 2, 2, 4, 4, 302);
    Keiro.Append({Syurui::Duct, 1});
    Keiro.Append({Syurui::Duct, 2});
    ASSERT_TRUE(SaveAisomeZu(1, false));
    gDuct.RemoveAt(2);
    Keiro.RemoveAt(2);
    ASSERT_TRUE(SaveAisomeZu(1, false));
    QStringList keys;
    for (const AisomeZuRecord &r : storedRecords(*project, 1))
        keys.append(QStringLiteral("%1:%2").arg(r.種類).arg(r.ObjectID));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("0:1"), QStringLiteral("0:2"), QStringLiteral("0:3"),
                                 QStringLiteral("5:1"), QStringLiteral("100:1")}));
}

TEST_F(CanvasTest, ASaveThatIsNotInteractiveLeavesTheStatusAndProgressAlone)
{
    putDuct(1, 0, 0, 2, 2, 301);
    ASSERT_TRUE(SaveAisomeZu(1, false));
    EXPECT_TRUE(host.calls(QStringLiteral("Status")).isEmpty());
    EXPECT_TRUE(host.calls(QStringLiteral("Progress")).isEmpty());
    EXPECT_EQ(host.calls(QStringLiteral("Busy")).size(), 1);
}

TEST_F(CanvasTest, ASystemWithoutRecordsLoadsEmptyAndKeepsThePreviousPageSettings)
{
    putDuct(1, 0, 0, 2, 2, 301);
    FanCount = 3;
    KigouMaxBangou = 4;
    KigouStrMode = 0;
    KigouDispFlg = false;
    ScaleYLongMode = true;
    GridLineCnt = 44;
    LoadAisomeZu(2, true);
    EXPECT_EQ(GetObjectCount(), 0);
    EXPECT_TRUE(Keiro.empty());
    EXPECT_TRUE(MeisaiBangouList.empty());
    EXPECT_EQ(FanCount, 0);
    EXPECT_EQ(KigouMaxBangou, 0);
    EXPECT_EQ(KigouStrMode, 1);
    EXPECT_TRUE(KigouDispFlg);
    EXPECT_TRUE(ScaleYLongMode);
    EXPECT_EQ(GridLineCnt, 44);
    EXPECT_EQ(host.calls(QStringLiteral("InitTool")), QStringList{QStringLiteral("InitTool 2")});
    EXPECT_TRUE(host.calls(QStringLiteral("ProgressShow")).isEmpty());
    EXPECT_TRUE(host.calls(QStringLiteral("Tool")).isEmpty()) << "the starting tool stays chosen";
}

// The column count is brought into the limits of the orientation stored
// before it: a count above them or below them becomes their maximum, and the
// next save stores it so. Before, such a drawing was refused whole.
TEST_F(CanvasTest, TheStoredColumnCountIsBroughtIntoTheLimitsOfTheStoredOrientation)
{
    struct Case
    {
        const char *name;
        int16_t portrait;
        int16_t stored;
        int16_t loaded;
    } cases[] = {
        {"landscape, the fewest", 0, 30, 30},   {"landscape, the most", 0, 150, 150},
        {"landscape, too many", 0, 160, 150},   {"landscape, too few", 0, 25, 150},
        {"portrait, the fewest", 1, 20, 20},    {"portrait, below the landscape limits", 1, 25, 25},
        {"portrait, too many", 1, 120, 100},    {"the largest 16-bit count", 0, 32767, 150},
        {"a negative count", 1, -5, 100},
    };
    putDuct(1, 0, 0, 2, 2, 301);
    ASSERT_TRUE(SaveAisomeZu(1, false));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVector<AisomeZuRecord> records = storedRecords(*project, 1);
        for (AisomeZuRecord &r : records)
            if (r.種類 == Syurui::Setting && r.ObjectID <= 2)
                r.明細番号 = r.ObjectID == 1 ? c.portrait : c.stored;
        project->WriteAisomeZu(1, records, int32_t(records.size()));
        GridLineCnt = 44;
        LoadAisomeZu(1, false);
        EXPECT_EQ(GridLineCnt, c.loaded);
        EXPECT_EQ(GridLineCntMax, c.portrait ? 100 : 150);
        ASSERT_TRUE(SaveAisomeZu(1, false));
        for (const AisomeZuRecord &r : storedRecords(*project, 1)) {
            if (r.種類 == Syurui::Setting && r.ObjectID == 2) {
                EXPECT_EQ(r.明細番号, c.loaded) << "saved again as loaded";
            }
        }
    }
}

namespace {

AisomeZuRecord &recordOf(QVector<AisomeZuRecord> &records, int16_t kind, int16_t id)
{
    for (AisomeZuRecord &r : records)
        if (r.種類 == kind && r.ObjectID == id)
            return r;
    ADD_FAILURE() << "no record " << kind << ":" << id;
    return records[0];
}

void sortByKey(QVector<AisomeZuRecord> &records)
{
    std::sort(records.begin(), records.end(), [](const AisomeZuRecord &a, const AisomeZuRecord &b) {
        return std::pair(a.種類, a.ObjectID) < std::pair(b.種類, b.ObjectID);
    });
}

} // namespace

// Forms that records may hold besides the saver's own: each loads as its
// values read, and saving the drawing again stores what the saver writes for
// what was loaded. Before, every one of them made the whole drawing refused.
TEST_F(CanvasTest, StoredFormsOtherThanTheSaversLoadAndAreSavedAgainAsTheSaverWritesThem)
{
    putDuct(1, 0, 0, 2, 2, 301);
    ObjEndMark &flange = gFlange.Append();
    flange = {1, false, gx(4), gy(4), gx(5), gy(5), 4, 4, 1};
    ObjChamber &chamber = gChamber.Append();
    chamber.ObjectID = 1;
    placeBox(chamber, 20, 20);
    chamber.MeisaiBangou = {302, -1, -1};
    ObjText &text = gText.Append();
    text = {1, false, gx(10), gy(10), gx(14), gy(11), QStringLiteral("系統A")};
    ObjKukanKigou &mark = gKukanKigou.Append();
    mark.ObjectID = 1;
    mark.KigouBangou = 1;
    Keiro.Append({Syurui::Duct, 1});
    Keiro.Append({Syurui::Flange, 1});
    Keiro.Append({Syurui::Chamber, 1});
    ASSERT_TRUE(SaveAisomeZu(1, false));
    QVector<AisomeZuRecord> saved = storedRecords(*project, 1);
    const auto setting = [](QVector<AisomeZuRecord> &r, int16_t id) -> AisomeZuRecord & {
        return recordOf(r, Syurui::Setting, id);
    };
    const auto data = [](QVector<AisomeZuRecord> &r, int16_t kind) -> QString & { return recordOf(r, kind, 1).Data; };
    const QString textHead = data(saved, Syurui::Text).left(40);
    const QString ductHead = data(saved, Syurui::Duct).left(20);

    using Records = QVector<AisomeZuRecord>;
    struct Case
    {
        const char *name;
        std::function<void(Records &)> store;   // the form stored
        std::function<void()> loaded;           // what the load gives
        std::function<void(Records &)> resaved; // what the next save stores
    } cases[] = {
        {"KigouStrMode 7", [&](Records &r) { setting(r, 3).明細番号 = 7; }, [] { EXPECT_EQ(KigouStrMode, 7); },
         [&](Records &r) { setting(r, 3).明細番号 = 7; }},
        {"KigouDispFlg 2", [&](Records &r) { setting(r, 4).明細番号 = 2; }, [] { EXPECT_TRUE(KigouDispFlg); }, {}},
        {"setting keys with blanks around them",
         [&](Records &r) {
             setting(r, 2).Data = QStringLiteral("  GridLineCnt ");
             setting(r, 2).明細番号 = 60;
         },
         [] { EXPECT_EQ(GridLineCnt, 60); }, [&](Records &r) { setting(r, 2).明細番号 = 60; }},
        {"a setting key in other case",
         [&](Records &r) {
             setting(r, 2).Data = QStringLiteral("gridlinecnt");
             setting(r, 2).明細番号 = 60;
         },
         [] { EXPECT_EQ(GridLineCnt, 44) << "ignored: the count held before stays"; },
         [&](Records &r) { setting(r, 2).明細番号 = 44; }},
        {"a setting under record kind 57",
         [&](Records &r) { r.append({57, 9, 0, QStringLiteral("KigouStrMode")}); },
         [] { EXPECT_EQ(KigouStrMode, 0) << "read after the kind-0 record"; },
         [&](Records &r) { setting(r, 3).明細番号 = 0; }},
        {"a record of another kind that holds no key",
         [&](Records &r) { r.append({77, 1, 3, QStringLiteral("0000100001")}); }, [] { EXPECT_EQ(GetObjectCount(), 5); },
         {}},
        {"no setting records",
         [&](Records &r) { r.removeIf([](const AisomeZuRecord &x) { return x.種類 == Syurui::Setting; }); },
         [] {
             EXPECT_EQ(GridLineCnt, 44) << "the count held before stays";
             EXPECT_EQ(KigouStrMode, 1);
             EXPECT_TRUE(KigouDispFlg);
         },
         [&](Records &r) { setting(r, 2).明細番号 = 44; }},
        {"a free text stored with leading blanks",
         [&](Records &r) { data(r, Syurui::Text) = textHead + QStringLiteral("  系統A"); },
         [] { EXPECT_EQ(gText[1].Text, QStringLiteral("系統A")); }, {}},
        {"a free text of more than 40 bytes",
         [&](Records &r) { data(r, Syurui::Text) = textHead + QString(45, QLatin1Char('W')); },
         [] { EXPECT_EQ(gText[1].Text, QString(40, QLatin1Char('W'))); },
         [&](Records &r) { data(r, Syurui::Text) = textHead + QString(40, QLatin1Char('W')); }},
        {"a duct record shortened to two coordinates",
         [&](Records &r) { data(r, Syurui::Duct) = ductHead; },
         [] {
             EXPECT_EQ(gDuct[1].X1, gx(0));
             EXPECT_EQ(gDuct[1].X2, 0) << "a column past the end reads 0";
             EXPECT_EQ(gDuct[1].Y2, 0);
         },
         [&](Records &r) { data(r, Syurui::Duct) = ductHead + QStringLiteral("00000.000000000.0000"); }},
        {"bytes after the last column", [&](Records &r) { data(r, Syurui::Duct) += QStringLiteral("7"); },
         [] { EXPECT_EQ(gDuct[1].Y2, gy(2)); }, {}},
        {"a lining flag of 2", [&](Records &r) { data(r, Syurui::Chamber)[80] = QLatin1Char('2'); },
         [] { EXPECT_TRUE(gChamber[1].LiningFlg); }, [&](Records &r) { data(r, Syurui::Chamber)[80] = QLatin1Char('1'); }},
        {"a lattice point off the largest page",
         [&](Records &r) { data(r, Syurui::Flange).replace(40, 5, QStringLiteral("00151")); },
         [] { EXPECT_EQ(gFlange[1].GridX, 151) << "taken as stored"; },
         [&](Records &r) { data(r, Syurui::Flange).replace(40, 5, QStringLiteral("00151")); }},
        {"a row number on a flange", [&](Records &r) { recordOf(r, Syurui::Flange, 1).明細番号 = 305; },
         [] {
             EXPECT_EQ(std::count(MeisaiBangouList.begin(), MeisaiBangouList.end(), int16_t(305)), 0);
         },
         {}},
        {"route positions with a gap",
         [&](Records &r) { recordOf(r, Syurui::Keiro, 2).ObjectID = 7; },
         [] {
             ASSERT_EQ(Keiro.UBound(), 3);
             EXPECT_EQ(Keiro[2], (KeiroItem{Syurui::Chamber, 1}));
             EXPECT_EQ(Keiro[3], (KeiroItem{Syurui::Flange, 1}));
         },
         [&](Records &r) { std::swap(recordOf(r, Syurui::Keiro, 2).Data, recordOf(r, Syurui::Keiro, 3).Data); }},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Records stored = saved;
        c.store(stored);
        project->WriteAisomeZu(1, stored, int32_t(stored.size()));
        ResetCanvasState();
        SetPaperLayout();
        GridLineCnt = 44;
        LoadAisomeZu(1, false);
        c.loaded();
        ASSERT_TRUE(SaveAisomeZu(1, false));
        Records expected = saved;
        if (c.resaved)
            c.resaved(expected);
        sortByKey(expected);
        EXPECT_EQ(storedRecords(*project, 1), expected);
    }
}

TEST_F(CanvasTest, StoredSettingsComeBackAsSaved)
{
    putDuct(1, 0, 0, 2, 2, 301);
    gKukanKigou.Append().ObjectID = 1;
    ScaleYLongMode = true;
    SetGridLineCntLimits(true);
    GridLineCnt = 44;
    KigouStrMode = 0;
    KigouDispFlg = false;
    ASSERT_TRUE(SaveAisomeZu(1, false));
    ResetCanvasState();
    LoadAisomeZu(1, false);
    EXPECT_TRUE(ScaleYLongMode);
    EXPECT_EQ(GridLineCnt, 44);
    EXPECT_EQ(KigouStrMode, 0);
    EXPECT_FALSE(KigouDispFlg);
}

TEST_F(CanvasTest, DuctsAreRoundOnlyForAStandardTypeOfRoundOutletShape)
{
    const int32_t round = typeWithShape(*project, true);
    const int32_t square = typeWithShape(*project, false);
    struct Case
    {
        const char *name;
        int32_t type; // 0: no row
        int16_t roundFlg;
    } cases[] = {
        {"a round standard type", round, 1},
        {"a square standard type", square, 0},
        {"a user kind", 201, 0},
        {"beyond the standard types", project->KyokubuTeikouSuu() + 1, 0},
        {"a missing row", 0, 0},
    };
    int16_t id = 1;
    for (const Case &c : cases) {
        putDuct(id, 0, 0, 2, 2, int16_t(300 + id));
        if (c.type != 0) {
            project->EnsureMeisai(1, 300 + id, QString(), QString());
            project->setKyokubuTeikouBangou(1, 300 + id, c.type);
        }
        ++id;
    }
    // A terminal at the end of the round duct and inside no other.
    ObjTerminal &t = gSuikomiguchi.Append();
    t.ObjectID = 1;
    t.GridX = 2;
    t.GridY = 2;
    t.MeisaiBangou = 320;
    ASSERT_TRUE(SaveAisomeZu(1, false));
    LoadAisomeZu(1, false);
    for (int16_t i = 1; i <= 5; ++i) {
        SCOPED_TRACE(cases[i - 1].name);
        EXPECT_EQ(gDuct[i].RoundFlg, cases[i - 1].roundFlg);
        EXPECT_FALSE(gDuct[i].CompleteFlg);
    }
    // Completeness follows the round flag: a diameter for the round duct.
    project->setKancyou(1, 301, 1000);
    project->setFuuryou(1, 301, 500);
    project->setDakutoSunpou_Cyokkei(1, 301, 200);
    LoadAisomeZu(1, false);
    EXPECT_TRUE(gDuct[1].CompleteFlg);
    // All five ducts end at (2,2): the last in hit order, the highest id, decides.
    EXPECT_EQ(gSuikomiguchi[1].RoundFlg, 0);
}

// The duct whose end the terminal sits on sorts after a duct that merely
// passes through the point, and so decides its round flag.
TEST_F(CanvasTest, ATerminalTakesTheRoundFlagOfTheDuctItEnds)
{
    const int32_t round = typeWithShape(*project, true);
    putDuct(1, 0, 0, 4, 4, 301); // passes through (2,2), square
    putDuct(2, 2, 2, 2, 8, 302); // ends at (2,2), round
    project->EnsureMeisai(1, 302, QString(), QString());
    project->setKyokubuTeikouBangou(1, 302, round);
    ObjTerminal &t = gFukidashiguchi.Append();
    t.ObjectID = 1;
    t.GridX = 2;
    t.GridY = 2;
    t.MeisaiBangou = 303;
    ObjTerminal &alone = gSuikomiguchi.Append();
    alone.ObjectID = 1;
    alone.GridX = 40;
    alone.GridY = 40;
    alone.MeisaiBangou = 304;
    project->EnsureMeisai(1, 303, QString(), QString());
    project->setKyokubuTeikouBangou(1, 303, 87);
    ASSERT_TRUE(SaveAisomeZu(1, false));
    LoadAisomeZu(1, false);
    EXPECT_EQ(gFukidashiguchi[1].RoundFlg, 1);
    EXPECT_EQ(gFukidashiguchi[1].KyokubuTeikouBangou, 87) << "the type comes from the row";
    EXPECT_EQ(gSuikomiguchi[1].RoundFlg, 0);
}

TEST_F(CanvasTest, TheLoaderRecountsFansMarksAndTheRowsOfBoxes)
{
    ObjMagari &fan = gMagari.Append();
    fan = {1, false, 0, 0, 0, 0, 2, 2, {1, 2}, MagariSyurui::Fan, 301, {}, 0, 0};
    ObjMagari &box = gMagari.Append();
    box = {2, false, 0, 0, 0, 0, 4, 4, {1, 2}, MagariSyurui::Box, 302, {302, 303, 304}, 1, 0};
    ObjMagari &inletChamber = gMagari.Append();
    inletChamber = {3, false, 0, 0, 0, 0, 6, 6, {1, 2}, MagariSyurui::InletChamber, 305, {305, 306, 307}, 0, 0};
    ObjKyokubuTeikou &runFan = gKyokubuTeikou.Append();
    runFan = {1, false, 0, 0, 0, 0, 8, 8, 1, KyokubuTeikouSyuruiFan, 308};
    for (int16_t n : {4, 9, 2}) {
        ObjKukanKigou &m = gKukanKigou.Append();
        m.ObjectID = n;
        m.KigouBangou = n;
    }
    ASSERT_TRUE(SaveAisomeZu(1, false));
    LoadAisomeZu(1, true);
    EXPECT_EQ(FanCount, 2);
    EXPECT_EQ(KigouMaxBangou, 9);
    std::vector<int16_t> rows(MeisaiBangouList.begin(), MeisaiBangouList.end());
    // The inlet chamber's second and third rows are owned like its first.
    EXPECT_EQ(rows, (std::vector<int16_t>{301, 302, 303, 304, 305, 306, 307, 308}));
    EXPECT_EQ(CurrentToolType, 6) << "with a fan the duct tool is chosen";
    EXPECT_EQ(host.calls(QStringLiteral("Tool")), QStringList{QStringLiteral("Tool 6")});
}

TEST_F(CanvasTest, RouteRecordsAreOrderedByPositionAndKeptEvenForMissingObjects)
{
    putDuct(1, 0, 0, 2, 2, 301);
    ASSERT_TRUE(SaveAisomeZu(1, false));
    QVector<AisomeZuRecord> records{{Syurui::Keiro, 3, 0, QStringLiteral("0000500003")},
                                    {Syurui::Keiro, 1, 0, QStringLiteral("0000300001")},
                                    {Syurui::Keiro, 2, 0, QStringLiteral("0000500099")}};
    records += storedRecords(*project, 1);
    project->WriteAisomeZu(1, records, int32_t(records.size()));
    LoadAisomeZu(1, false);
    ASSERT_EQ(Keiro.UBound(), 3);
    EXPECT_EQ(Keiro[1], (KeiroItem{3, 1}));
    EXPECT_EQ(Keiro[2], (KeiroItem{5, 99})) << "duct 99 does not exist and stays in the route";
    EXPECT_EQ(Keiro[3], (KeiroItem{5, 3}));
}

TEST_F(CanvasTest, ObjectsLoadInIdOrderWithTheirFreeTextAndLining)
{
    putDuct(5, 0, 0, 2, 2, 301);
    putDuct(2, 2, 2, 4, 4, 302);
    gDuct[1].Selected = true;
    ObjText &t = gText.Append();
    t.ObjectID = 1;
    t.Text = QStringLiteral("系統A");
    ObjChamber &c = gChamber.Append();
    c.ObjectID = 1;
    c.LiningFlg = true;
    ASSERT_TRUE(SaveAisomeZu(1, false));
    LoadAisomeZu(1, false);
    EXPECT_EQ(gDuct[1].ObjectID, 2);
    EXPECT_EQ(gDuct[2].ObjectID, 5);
    EXPECT_FALSE(gDuct[2].Selected);
    EXPECT_EQ(gText[1].Text, QStringLiteral("系統A"));
    EXPECT_TRUE(gChamber[1].LiningFlg);
}

TEST_F(CanvasTest, RandomDrawingsComeBackFieldForField)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        ClearAisomeZu();
        DrawingGenerator gen(seed);
        gen.fill(*project, 1, 6);
        const CanvasState expected = storedPart();
        std::vector<int16_t> rows(MeisaiBangouList.begin(), MeisaiBangouList.end());
        std::sort(rows.begin(), rows.end());
        ASSERT_TRUE(SaveAisomeZu(1, false));

        // Load over a different drawing with other settings.
        ClearAisomeZu();
        putDuct(1, 0, 0, 2, 2, 999);
        ScaleYLongMode = !expected.ScaleYLongMode;
        GridLineCnt = 31;
        KigouStrMode = 5;
        LoadAisomeZu(1, false);

        const CanvasState got = storedPart();
        EXPECT_TRUE(got.gKuuchouki == expected.gKuuchouki);
        EXPECT_TRUE(got.gChamber == expected.gChamber);
        EXPECT_TRUE(got.gSuikomiguchi == expected.gSuikomiguchi);
        EXPECT_TRUE(got.gFukidashiguchi == expected.gFukidashiguchi);
        EXPECT_TRUE(got.gDuct == expected.gDuct);
        EXPECT_TRUE(got.gFlange == expected.gFlange);
        EXPECT_TRUE(got.gSyouryaku == expected.gSyouryaku);
        EXPECT_TRUE(got.gMagari == expected.gMagari);
        EXPECT_TRUE(got.gBunki == expected.gBunki);
        EXPECT_TRUE(got.gKyokubuTeikou == expected.gKyokubuTeikou);
        EXPECT_TRUE(got.gSunpou == expected.gSunpou);
        EXPECT_TRUE(got.gKukanKigou == expected.gKukanKigou);
        EXPECT_TRUE(got.gKousa == expected.gKousa);
        EXPECT_TRUE(got.gIppanSen == expected.gIppanSen);
        EXPECT_TRUE(got.gText == expected.gText);
        EXPECT_TRUE(got.Keiro == expected.Keiro);
        EXPECT_TRUE(got == expected) << "settings";
        std::vector<int16_t> loadedRows(MeisaiBangouList.begin(), MeisaiBangouList.end());
        std::sort(loadedRows.begin(), loadedRows.end());
        EXPECT_EQ(loadedRows, rows);
    }
}

// Without the transaction a failure after some records were written left a
// stored drawing that was neither the old one nor the new one.
TEST_F(CanvasTest, AFailedSaveLeavesTheStoredDrawingAsItWasAndIsReported)
{
    putDuct(1, 0, 0, 2, 2, 301);
    Keiro.Append({Syurui::Duct, 1});
    ASSERT_TRUE(SaveAisomeZu(1, false));
    const QVector<AisomeZuRecord> before = storedRecords(*project, 1);

    putDuct(2, 2, 2, 4, 4, 302);
    gDuct[1].X2 = gx(6);
    Keiro.Clear();
    host.onSetKukanMeisai = [] { throw VbError(VbErr::DiskFull, QStringLiteral("ディスクがいっぱいです。")); };
    {
        const auto script = answering(ui::vbOK, QStringLiteral("アイソメ図を保存できませんでした。"));
        EXPECT_FALSE(SaveAisomeZu(1, true));
    }
    EXPECT_EQ(storedRecords(*project, 1), before);
    EXPECT_EQ(host.log.last(), QStringLiteral("Idle"));

    host.onSetKukanMeisai = nullptr;
    ASSERT_TRUE(SaveAisomeZu(1, false)) << "the project stays usable";
    EXPECT_EQ(project->AisomeZuObjectSuu(1), 2 + 3);
}

// Without this, a drawing save whose commit failed on a disk that then
// answered no more ended with the error of putting the project back: the
// user was not told that the drawing was not saved, nor that the screen may
// not show what is stored.
TEST_F(CanvasTest, ASaveThatCannotReadTheProjectBackSaysSo)
{
    // A project opened while commits can be made to fail.
    ScopedFailingCommits disk;
    project = projecttest::newProject();
    project->EnsureKeitou(1);
    host.project = project.get();
    putDuct(1, 0, 0, 2, 2, 301);
    QtWarnings warnings;
    disk.setFailing(true, ScopedFailingCommits::After::NothingAnswers);
    {
        const auto script = answering(ui::vbOK, QStringLiteral("アイソメ図を保存できませんでした。"));
        EXPECT_FALSE(SaveAisomeZu(1, true));
        ASSERT_EQ(script->shown().size(), 1u);
        EXPECT_TRUE(script->shown().at(0).prompt.contains(
            QStringLiteral("画面の表示は保存されている内容と異なる可能性があります。")))
            << script->shown().at(0).prompt.toStdString();
    }
    disk.setFailing(false);
    disk.setStatementsFailing(false);
    EXPECT_EQ(host.log.last(), QStringLiteral("Idle"));
    const QStringList logged = QtWarnings::take();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("could not be read back as stored"))) << logged[0].toStdString();
}

// Without keeping the shown drawing aside, a failed load left a partial
// drawing in the store, and the editor's next save stored it as the system.
TEST_F(CanvasTest, AFailedLoadKeepsTheShownDrawingAndRefusesToSaveIt)
{
    // System 2: a duct and then a record whose number overflows 16 bits.
    const QVector<AisomeZuRecord> broken{{Syurui::Duct, 1, 301, QStringLiteral("00014.000000014.0000")},
                                         {Syurui::Magari, 1, 302, QStringLiteral("0") + QString(49, QLatin1Char('0')) + QStringLiteral("99")},
                                         {Syurui::Flange, 1, 0, QString(40, QLatin1Char('0')) + QStringLiteral("99999")}};
    project->WriteAisomeZu(2, broken, 3);
    const QVector<AisomeZuRecord> storedBroken = storedRecords(*project, 2);

    putDuct(7, 0, 0, 2, 2, 305);
    MeisaiBangouList.Append(305);
    ScaleYLongMode = true;
    const CanvasState shown = State;
    EXPECT_THROW(LoadAisomeZu(2, true), VbError);
    State.SaveBlocked = false;
    EXPECT_TRUE(State == shown);
    State.SaveBlocked = true;
    EXPECT_EQ(host.log.last(), QStringLiteral("Idle"));
    EXPECT_EQ(host.calls(QStringLiteral("ProgressHide")).size(), 2);

    {
        const auto script = answering(ui::vbOK, QStringLiteral("読み込めなかったため、保存しませんでした。"));
        EXPECT_FALSE(SaveAisomeZu(2, true)) << "a save that cannot run says so";
    }
    EXPECT_EQ(storedRecords(*project, 2), storedBroken);

    LoadAisomeZu(1, false);
    EXPECT_TRUE(SaveAisomeZu(1, false)) << "a good load allows saving again";
}
