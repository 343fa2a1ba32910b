// The input check list: ditto marks, the input-items text, the air volumes
// of user kinds, page breaks that keep every row inside its page block, and
// the pressure columns in the unit their headings name.
#include "PrintProject.h"
#include "PrintedTexts.h"

#include "output/PrintItemCheckList.h"

using namespace outputtest;

namespace {

const QString kSheet = QStringLiteral("入力チェックリスト");

class CheckList : public PrintProject
{
protected:
    ItemRun run;
    bool print(std::vector<int32_t> systems) { return run.run({PrintItemKind入力チェック}, std::move(systems)); }
    QVariant at(int32_t marker, int32_t line = 0) { return run.at(kSheet, marker, line); }
};

// The same material on consecutive rows of a section shows ditto marks; the
// first row of a section and the first row of a page show it in full.
TEST_F(CheckList, dittoMarksStandForTheMaterialOfTheRowAboveInsideASection)
{
    std::vector<Row> list = rows(2);
    std::vector<Row> second = rows(36, QStringLiteral("C"), QStringLiteral("D"));
    for (Row &r : second) {
        r.M += 2;
        list.push_back(r);
    }
    makeSystem(1, QStringLiteral("系統A"), list);
    ASSERT_TRUE(print({1}));
    const QString name = b->ZaishituMeisyou(1);
    const int32_t page = run.pageRows(kSheet);
    EXPECT_EQ(at(14, 0).toString(), name);
    EXPECT_EQ(at(15, 0).toDouble(), b->ZettaiSodo(1));
    EXPECT_EQ(at(14, 1).toString(), QStringLiteral("        〃"));
    EXPECT_EQ(at(15, 1).toString(), QStringLiteral("〃  "));
    EXPECT_EQ(at(11, 3).toString(), QStringLiteral("C～D"));
    EXPECT_EQ(at(14, 3).toString(), name) << "the first row of a section";
    EXPECT_EQ(at(14, 4).toString(), QStringLiteral("        〃"));
    EXPECT_EQ(at(14, page).toString(), name) << "the first row of a page";
    EXPECT_EQ(at(200, page).toString(), QStringLiteral("系統A [2/2]"));
}

// Whether a row's type asks for a material is taken once for each type in an
// output, yet from the master as it stands at each output: a class that
// stops asking for one between two outputs prints no material in the second.
TEST_F(CheckList, theMaterialFollowsTheMasterAsItIsAtEachOutput)
{
    makeSystem(1, QStringLiteral("系統A"), rows(3));
    const int32_t classId = b->Bunrui_ID2(kRoundDuct);
    const auto askMaterial = [&](bool asks) {
        auto rs = b->Database()->OpenTable(QStringLiteral("分類２"));
        rs->setIndex(QStringLiteral("MainKey"));
        rs->Seek(QStringLiteral("="), {classId});
        ASSERT_FALSE(rs->NoMatch());
        rs->Edit();
        rs->setValue(QStringLiteral("ダクト材質指定フラグ"), asks);
        rs->Update();
    };
    const QString name = b->ZaishituMeisyou(1);
    const struct
    {
        bool asks;
        QString first, second;
    } outputs[] = {{true, name, QStringLiteral("        〃")}, {false, {}, {}}, {true, name, QStringLiteral("        〃")}};
    for (const auto &o : outputs) {
        askMaterial(o.asks);
        ItemRun one;
        ASSERT_TRUE(one.run({PrintItemKind入力チェック}, {1}));
        EXPECT_EQ(one.at(kSheet, 14, 0).toString(), o.first) << "asks " << o.asks;
        EXPECT_EQ(one.at(kSheet, 14, 1).toString(), o.second) << "asks " << o.asks;
    }
}

// The input items as one text: a selection item by its chosen option, a
// length in the project's unit, a value not entered as blanks with its unit.
TEST_F(CheckList, inputItemsAreListedWithTheirNamesValuesAndUnits)
{
    const QString selection = modPublic::GetKoumokuMei(kSelection);
    const QString length = modPublic::GetKoumokuMei(kLength);
    struct Case
    {
        const char *name;
        double chosen, millimetres;
        int32_t lengthUnit;
        QString expected;
    } cases[] = {
        {"an option and metres", 0, 1500, 0,
         QStringLiteral("( ") + selection + QStringLiteral(": 単板 ") + length + QStringLiteral(": 1.500m )")},
        {"millimetres", 1, 1500, 1,
         QStringLiteral("( ") + selection + QStringLiteral(": 二重板(翼形) ") + length + QStringLiteral(": 1,500mm )")},
        {"a length not entered", 0, -1, 0,
         QStringLiteral("( ") + selection + QStringLiteral(": 単板 ") + length + QStringLiteral(":        m )")},
        {"no option chosen", 5, 1500, 0,
         QStringLiteral("( ") + selection + QStringLiteral(":     ") + length + QStringLiteral(": 1.500m )")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        b->setKancyouTaniBangou(c.lengthUnit);
        Row r;
        r.type = kTestType;
        makeSystem(1, QStringLiteral("系統A"), {r});
        b->setKyokubuTeikouNyuuryokuchi(1, 1, 0, 1, c.chosen);
        b->setKyokubuTeikouNyuuryokuchi(1, 1, 0, 2, c.millimetres);
        ItemRun one;
        ASSERT_TRUE(one.run({PrintItemKind入力チェック}, {1}));
        EXPECT_EQ(one.at(kSheet, 13).toString(), c.expected);
        // The air-volume item marked "-" and "+" fills both columns.
        EXPECT_EQ(one.at(kSheet, 16).toDouble(), 1000);
        EXPECT_EQ(one.at(kSheet, 17).toDouble(), 1000);
    }
}

// A user kind's air volume stands in both air-volume columns as stored.
TEST_F(CheckList, aUserKindShowsItsAirVolumeInBothColumns)
{
    Row r;
    r.type = 201;
    r.fuuryou = 2400;
    r.material = 0;
    makeSystem(1, QStringLiteral("系統A"), {r});
    b->setKeitouFuuryouHiritu(1, 1.5);
    ASSERT_TRUE(print({1}));
    EXPECT_EQ(at(16).toDouble(), 2400);
    EXPECT_EQ(at(17).toDouble(), 2400);
    b->setKeitouFuuryouHiritu(1, 1.0);
}

// A system whose last row continues its section just past the detail area
// goes on to a second page; nothing is written below the last detail line.
TEST_F(CheckList, theLastRowOfASystemStaysInsideAPageBlock)
{
    clsPelmoExBookSheet *block = run.open.book->Sheets()->FindByName(kSheet);
    const int32_t lines = block->MarkerRow(90) - block->MarkerRow(11) + 1;
    makeSystem(1, QStringLiteral("系統A"), rows(lines + 1));
    makeSystem(2, QStringLiteral("系統B"), rows(1));
    ASSERT_TRUE(print({1, 2}));
    const int32_t page = run.pageRows(kSheet);
    EXPECT_EQ(at(12, lines - 1).toString(), QStringLiteral("行%1").arg(lines));
    EXPECT_EQ(at(200, page).toString(), QStringLiteral("系統A [2/2]"));
    EXPECT_EQ(at(12, page).toString(), QStringLiteral("行%1").arg(lines + 1));
    EXPECT_EQ(at(200, 2 * page).toString(), QStringLiteral("系統B"));
    const xlsx::Sheet &sheet = run.open.creator.book().sheets[0];
    EXPECT_EQ(sheet.page.rowBreaks, (std::set<int>{page, 2 * page}));
}

// A remark too long for its row prints over the lines below it, and the
// page counts those lines: the rows that no longer fit begin the next page
// under its header. Without this the remark's row grew past the paper, and
// the page's last rows printed on a sheet of paper without a header.
TEST_F(CheckList, aRemarkLongerThanItsRowTakesTheLinesBelowItOnItsPage)
{
    clsPelmoExBookSheet *block = run.open.book->Sheets()->FindByName(kSheet);
    const int32_t lines = block->MarkerRow(90) - block->MarkerRow(11) + 1;
    const int32_t remarkRow = block->MarkerRow(37) - 1, remarkCol = block->MarkerCol(37) - 1;
    std::vector<Row> list = rows(lines);
    list[1].bikou = QString(60, u'既');
    makeSystem(1, QStringLiteral("系統A"), list);
    ASSERT_TRUE(print({1}));
    const int32_t page = run.pageRows(kSheet);
    const xlsx::Sheet &sheet = run.open.creator.book().sheets[0];
    int32_t taken = 1;
    for (const xlsx::Range &m : sheet.merges)
        if (m.row1 == remarkRow + 1 && m.col1 == remarkCol && m.col2 == remarkCol)
            taken = m.row2 - m.row1 + 1;
    ASSERT_GT(taken, 1) << "the remark's cell reaches over the lines below it";
    EXPECT_EQ(at(37, 1).toString(), list[1].bikou);
    EXPECT_EQ(at(12, 1 + taken).toString(), QStringLiteral("行3"));
    // The first page holds as many rows as its lines leave room for, the
    // last of them on its last line.
    const int32_t onFirst = lines - (taken - 1);
    EXPECT_EQ(at(12, lines - 1).toString(), QStringLiteral("行%1").arg(onFirst));
    EXPECT_EQ(at(200, 0).toString(), QStringLiteral("系統A [1/2]"));
    EXPECT_EQ(at(200, page).toString(), QStringLiteral("系統A [2/2]"));
    EXPECT_EQ(at(12, page).toString(), QStringLiteral("行%1").arg(onFirst + 1));
    EXPECT_EQ(sheet.page.rowBreaks, (std::set<int>{page}));
}

// The pressure columns are written in the unit their headings name.
TEST_F(CheckList, pressureColumnsMatchTheirUnitLabels)
{
    b->setAturyokuTaniBangou(1);
    std::vector<Row> list = rows(1);
    list[0].douatu = 98.1;
    list[0].taniTeikou = 9.81;
    list[0].teikou = 98.1;
    list[0].teikouKei = 98.1;
    makeSystem(1, QStringLiteral("系統A"), list);
    b->setKuuchoukiTeikou(1, 981);
    ASSERT_TRUE(print({1}));
    EXPECT_DOUBLE_EQ(at(31).toDouble(), 10);
    EXPECT_EQ(at(210).toString(), QStringLiteral("[mmH2O]"));
    EXPECT_DOUBLE_EQ(at(33).toDouble(), 1);
    EXPECT_EQ(at(211).toString(), QStringLiteral("[mmH2O/ｍ]"));
    EXPECT_DOUBLE_EQ(at(35).toDouble(), 10);
    EXPECT_DOUBLE_EQ(at(36).toDouble(), 10);
    EXPECT_DOUBLE_EQ(at(203).toDouble(), 100);
    for (int32_t marker : {204, 213, 214})
        EXPECT_EQ(at(marker).toString(), QStringLiteral("[mmH2O]")) << marker;
    EXPECT_EQ(at(212).toString(), QStringLiteral("[m]"));
    EXPECT_EQ(at(11).toString(), QStringLiteral("A～B"));
}

// The air handler's resistance in the header of every page: in mmH2O (500
// Pa / 9.81) the check list printed "50.9683995923", its cell having no
// number format, while the calculation sheet printed "51.0". Both print it
// to a tenth, in either unit.
TEST_F(CheckList, theAirHandlersResistancePrintsToATenthAsOnTheCalculationSheet)
{
    const struct
    {
        const char *name;
        int32_t unit;
        QString printed;
    } cases[] = {{"mmH2O", 1, QStringLiteral("51.0")}, {"Pa", 0, QStringLiteral("500.0")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        b->setAturyokuTaniBangou(c.unit);
        makeSystem(1, QStringLiteral("系統A"), rows(1));
        b->setKuuchoukiTeikou(1, 500);
        ItemRun one;
        ASSERT_TRUE(one.run({PrintItemKind抵抗計算書, PrintItemKind入力チェック}, {1}));
        QStringList checkList, calculation;
        for (const PrintedText &t : printedTexts(one.open.creator.book()))
            (t.sheet == kSheet ? checkList : calculation) << t.text.trimmed();
        EXPECT_TRUE(calculation.contains(c.printed)) << calculation.join(u'|').toStdString();
        EXPECT_TRUE(checkList.contains(c.printed)) << checkList.join(u'|').toStdString();
    }
}

TEST(CheckListText, spacerMarksBecomeBlanks)
{
    EXPECT_EQ(clsPrintItem入力チェック::InputColumnText(QStringLiteral(" A: \n7\vm B: \n3\v")),
              QStringLiteral("( A:        m B:     )"));
    EXPECT_EQ(clsPrintItem入力チェック::InputColumnText(QStringLiteral(" A: 1")), QStringLiteral("( A: 1 )"));
}

} // namespace
