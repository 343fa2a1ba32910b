// The resistance calculation sheet: its pages, headers, detail columns, units
// and totals, written into the build's template.
#include "PrintProject.h"
#include "PrintedTexts.h"

#include "fitting/frmKyokubuTeikouSettei.h"
#include "grid/KeitouMeisaiCommit.h"
#include "output/PrintItemCalcSheet.h"

#include <QRegularExpression>

using namespace outputtest;

namespace {

const QString kSheet1 = QStringLiteral("抵抗計算書 1");

class CalcSheet : public PrintProject
{
protected:
    ItemRun run;
    bool print(std::vector<int32_t> systems) { return run.run({PrintItemKind抵抗計算書}, std::move(systems)); }
    QVariant at(int32_t marker, int32_t line = 0, const QString &sheet = kSheet1)
    {
        return run.at(sheet, marker, line);
    }
};

// One system that fits a page: the header, one detail line with every
// column, the totals on the same page, and no template sheet left.
TEST_F(CalcSheet, aSystemOnOnePageShowsItsRowsAndTotals)
{
    std::vector<Row> list = rows(2);
    list[1].teikouKei = 10.0; // the same section's subtotal, written once
    list[1].bikou = QStringLiteral("備考2");
    makeSystem(1, QStringLiteral("系統A"), list);
    b->setKuuchoukiTeikou(1, 50);
    ASSERT_TRUE(print({1}));

    EXPECT_EQ(run.sheetNames(), QStringList{kSheet1});
    EXPECT_EQ(at(2).toString(), QStringLiteral("系統A"));
    EXPECT_EQ(at(1).toString(), QStringLiteral("定圧法"));
    EXPECT_EQ(at(21).toString(), QStringLiteral("A～B"));
    EXPECT_EQ(at(23).toString(), QStringLiteral("行1"));
    EXPECT_EQ(at(24).toDouble(), 1000);
    EXPECT_EQ(at(25).toDouble(), 5);
    EXPECT_EQ(at(30).toDouble(), 15);
    EXPECT_EQ(at(26).toDouble(), 300);
    // A round duct leaves width, sign and height alone.
    for (int32_t marker : {27, 28, 29})
        EXPECT_FALSE(at(marker).isValid()) << marker;
    EXPECT_EQ(at(33).toDouble(), 1.5);
    EXPECT_EQ(at(32).toDouble(), 1.2);
    EXPECT_EQ(at(34).toDouble(), 1.8);
    EXPECT_EQ(at(35).toDouble(), 10);
    EXPECT_FALSE(at(35, 1).isValid()) << "the subtotal stands on the section's first row only";
    EXPECT_FALSE(at(21, 1).isValid());
    EXPECT_EQ(at(36, 1).toString(), QStringLiteral("備考2"));
    EXPECT_EQ(at(111).toDouble(), 10);
    EXPECT_EQ(at(113).toDouble(), 10);
    EXPECT_EQ(at(116).toDouble(), 50);
    EXPECT_EQ(at(117).toDouble(), 60);
}

// One row more than a page block's lines needs two page blocks: page
// numbers in both headers, the section label not repeated, the totals only
// on the last page.
TEST_F(CalcSheet, aSystemOverTwoPagesIsNumberedAndTotalledOnItsLastPage)
{
    clsPelmoExBookSheet *block = run.open.book->Sheets()->FindByName(clsPrintItem抵抗計算書::TemplateName);
    const int32_t lines = block->MarkerRow(90) - block->MarkerRow(21) + 1;
    makeSystem(1, QStringLiteral("系統A"), rows(lines + 1));
    ASSERT_TRUE(print({1}));
    const int32_t page = run.pageRows(kSheet1);
    EXPECT_EQ(page, 29);
    EXPECT_EQ(at(2).toString(), QStringLiteral("系統A [1/2]"));
    EXPECT_EQ(at(2, page).toString(), QStringLiteral("系統A [2/2]"));
    EXPECT_EQ(at(23, lines - 1).toString(), QStringLiteral("行%1").arg(lines));
    EXPECT_EQ(at(23, page).toString(), QStringLiteral("行%1").arg(lines + 1));
    EXPECT_EQ(at(21, page).toString(), QString());
    EXPECT_FALSE(at(111).isValid());
    EXPECT_EQ(at(111, page).toDouble(), 10);
    EXPECT_EQ(at(117, page).toDouble(), 10);
    // Nothing beyond the second page block.
    const xlsx::Sheet &sheet = run.open.creator.book().sheets[0];
    EXPECT_EQ(sheet.page.rowBreaks, std::set<int>{page});
}

// Pressures and lengths in the project's units, with the unit labels to
// match.
TEST_F(CalcSheet, pressuresAndLengthsFollowTheProjectsUnits)
{
    struct Case
    {
        const char *name;
        int32_t pressureUnit, lengthUnit;
        double resistance, length, subtotal;
        QString pa, perMetre, metres;
    } cases[] = {
        {"Pa and m", 0, 0, 98.1, 1.5, 98.1, QStringLiteral("[Pa]"), QStringLiteral("[Pa/ｍ]"), QStringLiteral("[ｍ]")},
        {"mmH2O and mm", 1, 1, 10, 1500, 10, QStringLiteral("[mmH2O]"), QStringLiteral("[mmH2O/ｍ]"),
         QStringLiteral("[mm]")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        b->setAturyokuTaniBangou(c.pressureUnit);
        b->setKancyouTaniBangou(c.lengthUnit);
        std::vector<Row> list = rows(1);
        list[0].teikou = 98.1;
        list[0].douatu = 98.1;
        list[0].taniTeikou = 98.1;
        list[0].teikouKei = 98.1;
        makeSystem(1, QStringLiteral("系統A"), list);
        ItemRun one;
        ASSERT_TRUE(one.run({PrintItemKind抵抗計算書}, {1}));
        EXPECT_DOUBLE_EQ(one.at(kSheet1, 34).toDouble(), c.resistance);
        EXPECT_DOUBLE_EQ(one.at(kSheet1, 30).toDouble(), c.resistance);
        EXPECT_DOUBLE_EQ(one.at(kSheet1, 32).toDouble(), c.resistance);
        EXPECT_DOUBLE_EQ(one.at(kSheet1, 33).toDouble(), c.length);
        EXPECT_DOUBLE_EQ(one.at(kSheet1, 111).toDouble(), c.subtotal);
        for (int32_t marker : {11, 14, 15, 101, 102, 103, 106, 107})
            EXPECT_EQ(one.at(kSheet1, marker).toString(), c.pa) << marker;
        EXPECT_EQ(one.at(kSheet1, 12).toString(), c.perMetre);
        EXPECT_EQ(one.at(kSheet1, 13).toString(), c.metres);
    }
}

// Sections: a blank line between them, a label on the first row of each,
// the subtotal of each counted once, also where the row numbers have a gap,
// and a grand total equal to the sum of its parts.
TEST_F(CalcSheet, sectionsAreSeparatedAndEachSubtotalIsCountedOnce)
{
    std::vector<Row> list;
    const struct
    {
        int32_t M;
        const char *start, *end;
        double kei;
    } def[] = {{1, "A", "B", 10}, {2, "A", "B", 10}, {4, "A", "B", 10}, {5, "C", "D", 20}, {7, "C", "D", 20}};
    for (const auto &d : def) {
        Row r;
        r.M = d.M;
        r.start = QString::fromUtf8(d.start);
        r.end = QString::fromUtf8(d.end);
        r.teikouKei = d.kei;
        list.push_back(r);
    }
    makeSystem(1, QStringLiteral("系統A"), list);
    b->setKuuchoukiTeikou(1, 100);
    ASSERT_TRUE(print({1}));
    EXPECT_EQ(at(21, 0).toString(), QStringLiteral("A～B"));
    EXPECT_FALSE(at(23, 3).isValid()) << "a blank line between the sections";
    EXPECT_EQ(at(21, 4).toString(), QStringLiteral("C～D"));
    EXPECT_EQ(at(35, 0).toDouble(), 10);
    EXPECT_FALSE(at(35, 2).isValid()) << "row 4 follows a gap but continues its section";
    EXPECT_EQ(at(35, 4).toDouble(), 20);
    EXPECT_FALSE(at(35, 5).isValid());
    EXPECT_EQ(at(111).toDouble(), 30);
    EXPECT_EQ(at(117).toDouble(), at(113).toDouble() + at(116).toDouble());
    EXPECT_EQ(at(117).toDouble(), 130);
}

// Five systems to a sheet, each beginning on a page block of its own, the
// sheets named after the ordinals of their first and last system.
TEST_F(CalcSheet, sixAndSevenSystemsMakeTwoSheetsNamedByTheirSystems)
{
    for (int32_t K = 1; K <= 7; ++K)
        makeSystem(K, QStringLiteral("系統%1").arg(K), rows(2));
    {
        ItemRun six;
        ASSERT_TRUE(six.run({PrintItemKind抵抗計算書}, {1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(six.sheetNames(), (QStringList{QStringLiteral("抵抗計算書 1-5"), QStringLiteral("抵抗計算書 6")}));
        const int32_t page = six.pageRows(QStringLiteral("抵抗計算書 1-5"));
        EXPECT_EQ(six.at(QStringLiteral("抵抗計算書 1-5"), 2, 4 * page).toString(), QStringLiteral("系統5"));
        EXPECT_EQ(six.at(QStringLiteral("抵抗計算書 6"), 2).toString(), QStringLiteral("系統6"));
    }
    ItemRun seven;
    ASSERT_TRUE(seven.run({PrintItemKind抵抗計算書}, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(seven.sheetNames(), (QStringList{QStringLiteral("抵抗計算書 1-5"), QStringLiteral("抵抗計算書 6-7")}));
}

// The air volume with the system's factor; rectangular sizes with their
// sign; empty and not-computed values as empty cells.
TEST_F(CalcSheet, detailColumnsByCase)
{
    struct Case
    {
        const char *name;
        Row row;
        double factor;
        int32_t marker;
        QVariant expected;
    };
    Row base;
    Row rect = base;
    rect.type = 1;
    rect.width = 400;
    rect.height = 300;
    rect.diameter = -1;
    Row still = base;
    still.fuusoku = 0;
    still.douatu = 0;
    Row unknown = base;
    unknown.teikou = -1;
    unknown.fuuryou = -1;
    const Case cases[] = {
        {"1000 m3/h with the factor 1.2", base, 1.2, 24, 1200.0},
        {"width of a rectangular duct", rect, 1.0, 27, 400.0},
        {"the sign between width and height", rect, 1.0, 28, QStringLiteral("×")},
        {"height of a rectangular duct", rect, 1.0, 29, 300.0},
        {"velocity 0 is empty", still, 1.0, 25, QString()},
        {"dynamic pressure 0 is empty", still, 1.0, 30, QString()},
        {"a resistance not computed is empty", unknown, 1.0, 34, QString()},
        {"an air volume not entered is empty", unknown, 1.0, 24, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeSystem(1, QStringLiteral("系統A"), {c.row});
        b->setKeitouFuuryouHiritu(1, c.factor);
        ItemRun one;
        ASSERT_TRUE(one.run({PrintItemKind抵抗計算書}, {1}));
        EXPECT_EQ(one.at(kSheet1, c.marker), c.expected);
        b->setKeitouFuuryouHiritu(1, 1.0);
    }
}

// A figure wider than the format that shapes it (an air volume of 999,999
// m3/h with the system's factor 1.20 is 1,199,999, more than "#####0"
// holds; a length of 1,234.567 m more than "##0.000") was written as the
// number its overflow mark "<<<<<<" reads as: 0, while the velocity and the
// resistance beside it were computed with the whole figure. Both sheets now
// write the figure whole, for the sheet to print it whole or mark it.
TEST_F(CalcSheet, figuresWiderThanTheirFormatsAreWrittenWholeOnBothSheets)
{
    constexpr int32_t kCheckListLength = 34;
    const QString checkList = QStringLiteral("入力チェックリスト");
    struct Case
    {
        const char *name;
        int32_t fuuryou, length;
        double factor;
        QString sheet;
        int32_t marker;
        double expected;
    };
    const Case cases[] = {
        {"999,999 m3/h with the factor 1.2", 999999, 1500, 1.2, kSheet1, 24, 1199999},
        {"999,999 m3/h with the factor 1.0", 999999, 1500, 1.0, kSheet1, 24, 999999},
        {"a length of 1,234.567 m", 1000, 1234567, 1.0, kSheet1, 33, 1234.567},
        {"a length of 1,234.567 m on the check list", 1000, 1234567, 1.0, checkList, kCheckListLength, 1234.567},
        {"a length of 999.999 m", 1000, 999999, 1.0, kSheet1, 33, 999.999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Row r;
        r.fuuryou = c.fuuryou;
        r.length = c.length;
        makeSystem(1, QStringLiteral("系統A"), {r});
        b->setKeitouFuuryouHiritu(1, c.factor);
        ItemRun one;
        ASSERT_TRUE(one.run({PrintItemKind抵抗計算書, PrintItemKind入力チェック}, {1}));
        EXPECT_DOUBLE_EQ(one.at(c.sheet, c.marker).toDouble(), c.expected);
        b->setKeitouFuuryouHiritu(1, 1.0);
    }
}

// A remark that ends with a line break (as a stored remark may) takes its
// line and an empty one, which its row holds on both sheets: the line
// breaker counted an empty paragraph as two lines, reading before the
// paragraph's first character, so that "備考\n" took three lines and a
// row of the line below it, and "\n" four.
TEST_F(CalcSheet, aRemarkEndingWithALineBreakStaysOnItsRowOnBothSheets)
{
    const QString checkList = QStringLiteral("入力チェックリスト");
    const struct
    {
        QString sheet;
        int32_t name, remark;
    } sheets[] = {{kSheet1, 23, 36}, {checkList, 12, 37}};
    for (const QString &remark : {QStringLiteral("備考\n"), QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        SCOPED_TRACE(remark.toStdString());
        std::vector<Row> list = rows(3);
        list[0].bikou = remark;
        makeSystem(1, QStringLiteral("系統A"), list);
        ItemRun one;
        ASSERT_TRUE(one.run({PrintItemKind抵抗計算書, PrintItemKind入力チェック}, {1}));
        for (const auto &[sheet, name, remarkMarker] : sheets) {
            SCOPED_TRACE(sheet.toStdString());
            EXPECT_EQ(one.at(sheet, remarkMarker).toString(), remark);
            EXPECT_EQ(one.at(sheet, name, 1).toString(), QStringLiteral("行2"));
            EXPECT_EQ(one.at(sheet, name, 2).toString(), QStringLiteral("行3"));
            XlsCreator &creator = one.open.creator;
            const int index = creator.book().sheetIndex(sheet);
            creator.setCurrentSheet(index);
            int col = 0, row = 0;
            creator.FindMarker(QStringLiteral("#%1").arg(remarkMarker), &col, &row);
            for (const xlsx::Range &m : creator.sheet(index).merges)
                EXPECT_FALSE(m.contains(row, col)) << "the remark reaches over the row below it";
        }
    }
}

// The row calculation of the main window's grid: the hidden fitting dialog.
class FittingDialogCalculation : public frmMainGrid::RowCalculation
{
public:
    ~FittingDialogCalculation() override { frmKyokubuTeikouSettei::unload(); }
    void Load(int32_t K, int32_t M, int32_t No, bool allCategories) override
    {
        frmKyokubuTeikouSettei::instance().SetMeisai(K, M, No, allCategories, QString());
    }
    void Commit() override { frmKyokubuTeikouSettei::instance().Kakutei(); }
};

// An outlet typed into the grid with its air volume and size, its own
// details (the free-area or opening ratio) not entered, printed a velocity
// of -395.44 m/s and a dynamic pressure of 94,144.2 Pa while the grid showed
// them blank and "<<<<<<": the empty ratio was taken as -1 %. Such a row is
// not computable, and the grid, the workbook and the printed page all leave
// both blank; with a ratio the velocity through the free area is computed,
// twice that of a duct of the same size at 50 %.
TEST_F(CalcSheet, anOutletWithoutItsRatioShowsNoVelocityOnScreenInTheWorkbookOrOnPaper)
{
    using namespace frmMainGrid;
    constexpr int32_t kUniversalOutlet = 87; // ratio "F", free area
    constexpr int32_t kPunchedOutlet = 91;   // ratio "P", opening
    constexpr int32_t kRectangularDuct = 1;
    constexpr int32_t kRatioItem = 8; // both outlets' ratio, block 2, first item
    b->setAturyokuTaniBangou(0);
    makeSystem(1, QStringLiteral("系統A"), {});
    FittingDialogCalculation calculation;
    // Row M typed as the grid commits it: type number, air volume, width, height.
    const auto typeRow = [&](int32_t M, int32_t No, double ratio) {
        b->DeleteMeisai(1, M);
        const auto commit = [&](int32_t col, const QString &typed, const QString &number) {
            CellEdit edit;
            edit.col = col;
            edit.typed = typed;
            edit.typeNumber = number;
            CommitCell(*b, 1, M, edit, calculation);
        };
        commit(Col::SyuruiBangou, QString::number(No), QString());
        ASSERT_EQ(b->KyokubuTeikouBangou(1, M), No);
        if (ratio != -1)
            b->setKyokubuTeikouNyuuryokuchi(1, M, kRatioItem / 4, kRatioItem % 4, ratio);
        commit(Col::Fuuryou, QStringLiteral("1000"), QString::number(No));
        commit(Col::Haba, QStringLiteral("300"), QString::number(No));
        commit(Col::Takasa, QStringLiteral("250"), QString::number(No));
    };
    typeRow(2, kRectangularDuct, -1);
    const double ductVelocity = b->Fuusoku(1, 2);
    ASSERT_GT(ductVelocity, 0);

    const struct
    {
        const char *name;
        int32_t No;
        double ratio; // -1: not entered
        bool computed;
    } cases[] = {
        {"free-area ratio not entered", kUniversalOutlet, -1, false},
        {"free-area ratio 0 %", kUniversalOutlet, 0, false},
        {"opening ratio not entered", kPunchedOutlet, -1, false},
        {"free-area ratio 50 %", kUniversalOutlet, 50, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        typeRow(1, c.No, c.ratio);
        const double V = b->Fuusoku(1, 1);
        const double P = b->Douatu(1, 1);
        ItemRun one;
        ASSERT_TRUE(one.run({PrintItemKind抵抗計算書}, {1}));
        QString printed;
        for (const PrintedText &t : printedTexts(one.open.creator.book()))
            if (t.sheet == kSheet1)
                printed += t.text + QLatin1Char('|');
        if (c.computed) {
            EXPECT_NEAR(V, 2 * ductVelocity, 0.011);
            EXPECT_GT(P, 0);
            EXPECT_FALSE(FuusokuText(V).isEmpty());
            EXPECT_FALSE(DouatuText(P, 0).isEmpty());
            EXPECT_EQ(one.at(kSheet1, 25), QVariant(V));
            EXPECT_EQ(one.at(kSheet1, 30), QVariant(P));
        } else {
            EXPECT_EQ(V, -1);
            EXPECT_EQ(P, -1);
            EXPECT_EQ(FuusokuText(V), QString());
            EXPECT_EQ(DouatuText(P, 0), QString());
            EXPECT_EQ(one.at(kSheet1, 25).toString(), QString());
            EXPECT_EQ(one.at(kSheet1, 30).toString(), QString());
        }
        EXPECT_FALSE(printed.contains(QRegularExpression(QStringLiteral("[-−－△▲]\\s*\\d"))))
            << printed.toStdString();
    }
}

} // namespace
