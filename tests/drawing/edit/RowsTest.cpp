// The rows the drawing's objects own: their types, their numbers along the
// route up to the 300-row limit, and parking them again.
#include "EditFixture.h"

using namespace modCanvas;
using namespace modEditObject;
using namespace edittest;

namespace {

// A route of n ducts (no geometry is needed to number rows).
void ductRoute(int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        AddObject(Syurui::Duct);
        Keiro.Append({Syurui::Duct, gDuct.Last().ObjectID});
    }
}

const QString limitMessage = QStringLiteral(
    "経路明細数が最大明細登録数(300行)を超えました。\r\n"
    "正しく計算できなくなってしまうので最大明細登録数以内になるように作図して下さい。");

} // namespace

TEST_F(EditTest, ThreeHundredRowsAreNumberedAndTheThreeHundredAndFirstIsWarnedAndParked)
{
    for (const int32_t n : {300, 301}) {
        SCOPED_TRACE(n);
        // A fresh project too: the rows of the case before, owned by no
        // object now, would stand in the table as typed rows.
        TearDown();
        SetUp();
        ductRoute(n);
        {
            Boxes boxes;
            if (n > 300)
                boxes.warning(limitMessage);
            OptimizeMeisaiHaichi();
        }
        for (int16_t i = 1; i <= 300; ++i)
            ASSERT_EQ(gDuct[i].MeisaiBangou, i);
        if (n > 300) {
            EXPECT_GE(gDuct[301].MeisaiBangou, FirstParkedMeisai);
            EXPECT_NE(project->MeisaiRecNum(1, gDuct[301].MeisaiBangou), 0) << "its row is kept";
        }
    }
}

TEST_F(EditTest, AChamberOrBoxNumbersTheRowsOfItsMethodAndStopsAtTheLimit)
{
    struct Case
    {
        const char *name;
        int32_t ductsBefore;
        int16_t method;
        std::array<int16_t, 3> slots; // -1: no row in that slot
        std::array<bool, 3> visible;
    } cases[] = {
        {"method 0", 0, 0, {0, 0, 0}, {true, false, false}},
        {"method 1", 0, 1, {0, 0, 0}, {true, true, false}},
        {"method 2", 0, 2, {0, 0, 0}, {true, true, true}},
        {"a slot without a row is skipped", 0, 2, {0, -1, 0}, {true, false, true}},
        {"the limit inside the chamber", 299, 2, {0, 0, 0}, {true, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ObjChamber &ch = chamber(40, 40); // adding a box clears the route: first
        ductRoute(c.ductsBefore);
        ch.BoxCalcProcessID = c.method;
        for (size_t j = 0; j < 3; ++j)
            if (c.slots[j] == -1) {
                DeleteMeisaiBangou(1, ch.MeisaiBangou[j], true);
                ch.MeisaiBangou[j] = -1;
            }
        Keiro.Append({Syurui::Chamber, ch.ObjectID});
        {
            Boxes boxes;
            if (c.ductsBefore + 3 > 300 && c.method == 2)
                boxes.warning(limitMessage);
            OptimizeMeisaiHaichi();
        }
        int16_t expected = int16_t(c.ductsBefore);
        for (size_t j = 0; j < 3; ++j) {
            const int16_t n = gChamber[1].MeisaiBangou[j];
            if (c.visible[j])
                EXPECT_EQ(n, ++expected) << j;
            else
                EXPECT_TRUE(n == -1 || n >= FirstParkedMeisai) << j << " holds " << n;
        }
    }
}

TEST_F(EditTest, ABoxOnABendTakesItsFirstBoxRowAsItsRow)
{
    ObjMagari &m = bend(30, 30);
    m.MagariSyurui = MagariSyurui::Box;
    m.BoxCalcProcessID = 1;
    m.BoxMeisaiBangou = {m.MeisaiBangou, GetFreeMeisaiBangou(1), -1};
    AddMeisaiBangou(1, m.BoxMeisaiBangou[1], true);
    Keiro.Append({Syurui::Magari, m.ObjectID});
    OptimizeMeisaiHaichi();
    EXPECT_EQ(gMagari[1].BoxMeisaiBangou, (std::array<int16_t, 3>{1, 2, -1}));
    EXPECT_EQ(gMagari[1].MeisaiBangou, 1);

    // Parking again keeps the empty slot and the first box row as the row.
    Keiro.Clear();
    ChangeMeisaiHaichi();
    EXPECT_GE(gMagari[1].BoxMeisaiBangou[0], FirstParkedMeisai);
    EXPECT_GE(gMagari[1].BoxMeisaiBangou[1], FirstParkedMeisai);
    EXPECT_EQ(gMagari[1].BoxMeisaiBangou[2], -1);
    EXPECT_EQ(gMagari[1].MeisaiBangou, gMagari[1].BoxMeisaiBangou[0]);
}

TEST_F(EditTest, ParkedRowsTakeTheFreeNumbersInVisitingOrder)
{
    // Parked 301 and 303; two route rows 1 and 2 become 302 and 304.
    for (int16_t row : {int16_t(301), int16_t(1), int16_t(303), int16_t(2)}) {
        AddMeisaiBangou(1, row, true);
        gDuct.Append().MeisaiBangou = row;
        gDuct.Last().ObjectID = GetNewObjectID(Syurui::Duct);
    }
    const int32_t first = project->MeisaiRecNum(1, 1);
    ChangeMeisaiHaichi();
    EXPECT_EQ(gDuct[2].MeisaiBangou, 302);
    EXPECT_EQ(gDuct[4].MeisaiBangou, 304);
    EXPECT_EQ(project->MeisaiRecNum(1, 302), first);
    EXPECT_EQ(project->MeisaiRecNum(1, 1), 0);
}

// Without the check a row would be parked at number 0, owned by no row, or
// at the number of a row typed into the table, whose index entry it then
// overwrote; and a route of two rows with one number left was parked by half,
// its other row left visible for the next route to number over.
TEST_F(EditTest, ParkingWithoutAFreeNumberForEveryRowIsRefusedAndNoRowMoves)
{
    struct Case
    {
        const char *name;
        int16_t routeRows;
        bool lastNumberFree;
        bool lastNumberTyped;
    } cases[] = {
        {"no parked number left", 1, false, false},
        {"the last free number holds a typed row", 1, true, true},
        {"one number for two rows", 2, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        for (int16_t M = 1; M <= c.routeRows; ++M) {
            AddMeisaiBangou(1, M, true);
            gDuct.Append() = ObjDuct{M, false, 0, 0, 0, 0, 0, 0, false, M};
        }
        const int32_t routeRecord = project->MeisaiRecNum(1, 1);
        for (int32_t n = FirstParkedMeisai; n <= LastParkedMeisai - (c.lastNumberFree ? 1 : 0); ++n)
            MeisaiBangouList.Append(int16_t(n));
        int32_t typed = 0;
        if (c.lastNumberTyped) {
            project->EnsureMeisai(1, LastParkedMeisai, QString(), QString());
            typed = project->MeisaiRecNum(1, LastParkedMeisai);
        }
        {
            Boxes boxes;
            boxes.warning(QStringLiteral("空いている明細番号がないため、明細データの配置を変更できません。"));
            ChangeMeisaiHaichi();
        }
        for (int16_t i = 1; i <= c.routeRows; ++i)
            EXPECT_EQ(gDuct[i].MeisaiBangou, i);
        EXPECT_EQ(project->MeisaiRecNum(1, 1), routeRecord);
        EXPECT_EQ(project->MeisaiRecNum(1, LastParkedMeisai), typed);
    }
}

// Before, a typed row the route had moved above the visible rows stayed
// there for good, out of the table.
TEST_F(EditTest, ATypedRowMovedOutOfTheTableComesBackWhenTheRouteLeavesRoom)
{
    ductRoute(300);
    project->EnsureMeisai(1, 5, QString(), QString());
    project->setKukanStart(1, 5, QStringLiteral("T"));
    const int32_t typed = project->MeisaiRecNum(1, 5);
    {
        Boxes boxes;
        boxes.warning(QStringLiteral("\u30005行目 → 明細番号301\r\n"));
        OptimizeMeisaiHaichi();
    }
    EXPECT_EQ(project->MeisaiRecNum(1, 301), typed);

    ClearKeiro();
    for (int16_t i = 1; i <= 200; ++i)
        Keiro.Append({Syurui::Duct, gDuct[i].ObjectID});
    OptimizeMeisaiHaichi();
    EXPECT_EQ(project->MeisaiRecNum(1, 201), typed) << "behind the route's 200 rows";
    EXPECT_EQ(project->KukanStart(1, 201), QStringLiteral("T"));
    EXPECT_EQ(project->MeisaiRecNum(1, 301), 0);
}

TEST_F(EditTest, EachObjectGivesItsRowsATypeThatFitsIt)
{
    struct Case
    {
        const char *name;
        std::function<int16_t()> place; // places the object, returns its kind
        std::array<int32_t, 3> types;   // fixed types of its rows, or 0 and a category
        int32_t category;
    } cases[] = {
        {"an outlet facing south",
         [] {
             duct(30, 30, 30, 34);
             outlet(30, 34);
             return Syurui::Fukidashiguchi;
         },
         {}, 18},
        {"an outlet facing sideways",
         [] {
             duct(30, 30, 33, 33);
             outlet(33, 33);
             return Syurui::Fukidashiguchi;
         },
         {87, -1, -1}, 0},
        {"a chamber, three ducts, unlined, method 0",
         [] {
             ObjChamber &c = chamber(40, 40);
             c.DuctCount = 3;
             return Syurui::Chamber;
         },
         {61, 0, 0}, 0},
        {"a chamber, two ducts, method 2",
         [] {
             ObjChamber &c = chamber(40, 40);
             c.DuctCount = 2;
             c.BoxCalcProcessID = 2;
             return Syurui::Chamber;
         },
         {9, 4, 11}, 0},
        {"a chamber, three ducts, method 2",
         [] {
             ObjChamber &c = chamber(40, 40);
             c.DuctCount = 3;
             c.BoxCalcProcessID = 2;
             return Syurui::Chamber;
         },
         {9, 20, 11}, 0},
        {"a silencer elbow", [] {
             bend(30, 30).MagariSyurui = MagariSyurui::SilentElbow;
             return Syurui::Magari;
         },
         {}, 4},
        {"a damper", [] {
             edittest::fitting(30, 30, 4);
             return Syurui::KyokubuTeikou;
         },
         {}, 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetCanvasState();
        SetPaperLayout();
        const int16_t kind = c.place();
        int16_t index = 0;
        ForKind(kind, [&](auto &array) { index = array.UBound(); });
        SetObjectMeisaiSyurui(kind, index);
        const std::vector<int16_t> rows =
            kind == Syurui::Chamber ? std::vector<int16_t>(gChamber[index].MeisaiBangou.begin(),
                                                           gChamber[index].MeisaiBangou.end())
                                    : ObjectMeisaiBangou(kind, index);
        if (c.category != 0) {
            EXPECT_EQ(project->Bunrui_ID2(project->KyokubuTeikouBangou(1, rows[0])), c.category);
            continue;
        }
        for (size_t j = 0; j < rows.size() && c.types[j] >= 0; ++j) {
            EXPECT_EQ(project->KyokubuTeikouBangou(1, rows[j]), c.types[j]) << "row " << j;
            EXPECT_EQ(project->KyokubuTeikouMeisyou(1, rows[j]).isEmpty(), c.types[j] == 0) << "row " << j;
            EXPECT_EQ(project->DakutoZaishituBangou(1, rows[j]), 1) << "row " << j;
        }
    }
}
