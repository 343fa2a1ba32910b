// The sheet as the print items fill it: writes at markers, new pages made
// from the page block, and the print settings it hands to the writer.
#include "OutputFixture.h"

#include "output/clsPelmoExBookSheet.h"
#include "platform/Vb.h"
#include "platform/VbError.h"

#include <cmath>
#include <functional>
#include <random>

using outputtest::OpenBook;

TEST(OutputSheet, newPagesFollowThePageBlockWithPrintAreaAndBreaks)
{
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet();
    ASSERT_EQ(sheet.PageRows(), 40);
    ASSERT_EQ(sheet.PageColumns(), 6);
    struct Case { int pageCount, rowOffset, printAreaLastRow, breakRow; };
    // After each NewPage: the new page starts below the last, the print area
    // covers every page, and a manual break stands before the new page's
    // first row (0-based 40 is row 41).
    const Case cases[] = {{2, 40, 79, 40}, {3, 80, 119, 80}};
    for (const Case &c : cases) {
        sheet.NewPage();
        const xlsx::Sheet &model = open.model();
        EXPECT_EQ(sheet.PageCount(), c.pageCount);
        EXPECT_EQ(sheet.PageRowOffset(), c.rowOffset);
        ASSERT_TRUE(model.page.printArea.has_value());
        EXPECT_EQ(*model.page.printArea, (xlsx::Range{0, 0, c.printAreaLastRow, 5}));
        EXPECT_TRUE(model.page.rowBreaks.count(c.breakRow)) << c.breakRow;
        // The copied page carries the template's heading, formats and row heights.
        EXPECT_EQ(model.value(c.rowOffset, 0).toString(), QStringLiteral("抵抗計算"));
        EXPECT_EQ(model.rowHeight(c.rowOffset), 24.0);
        EXPECT_EQ(model.cell(c.rowOffset + 39, 5)->format, model.cell(39, 5)->format);
    }
}

TEST(OutputSheet, aSheetWithoutSecondPageKeepsTheTemplatePrintSettings)
{
    OpenBook open;
    open.sheet().SetMarkerValue(21, 0, 0, QStringLiteral("x"));
    EXPECT_FALSE(open.model().page.printArea.has_value());
    EXPECT_TRUE(open.model().page.rowBreaks.empty());
}

TEST(OutputSheet, markersWrittenOnALaterPageLandOnThatPage)
{
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet();
    EXPECT_EQ(sheet.MarkerRow(21), 10);
    EXPECT_EQ(sheet.MarkerCol(21), 2);
    sheet.NewPage();
    sheet.NewPage();
    for (int line = 0; line < 3; ++line)
        sheet.SetMarkerValue(21, line, 1, line + 1);
    // Page 3 starts 80 rows down: marker row 10 (0-based 9) plus 80 plus the line.
    for (int line = 0; line < 3; ++line)
        EXPECT_EQ(open.model().value(9 + 80 + line, 2).toDouble(), line + 1);
    // The marker keeps its page-1 position after writes and pastes.
    EXPECT_EQ(sheet.MarkerRow(21), 10);
}

TEST(OutputSheet, numberTextsAreWrittenAsTheNumberTheyStartWith)
{
    struct Case { const char16_t *text; QVariant expected; };
    const Case cases[] = {
        {u"12.5", 12.5},
        {u"1,234", 1.0},       // reading stops at the comma
        {u"abc", 0.0},         // no number reads as 0
        {u"  7", 7.0},         // leading blanks of a right-aligned text
        {u"", QString()},      // an empty text stays an empty text
    };
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet();
    int line = 0;
    for (const Case &c : cases) {
        sheet.SetMarkerNumberText(21, line, 0, QString::fromUtf16(c.text));
        const QVariant written = sheet.MarkerValue(21, line, 0);
        EXPECT_EQ(written.typeId(), c.expected.typeId()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(written, c.expected) << QString::fromUtf16(c.text).toStdString();
        ++line;
    }
}

// Numbers reach the sheet as their 15-digit text reads back; the quick way
// taken for numbers of at most 15 digits must give that very number.
TEST(OutputSheet, numbersAreWrittenAsTheirFifteenDigitTextReadsBack)
{
    struct Case { const char *name; double value; };
    const Case cases[] = {
        {"short", 12.5},
        {"fifteen digits", 123456789.012345},
        {"sixteen digits", 0.1 + 0.2},
        {"a third", 1.0 / 3.0},
        {"mmH2O of 98.1 Pa", 98.1 / 9.81},
        {"tiny", 1.2345678901234567e-9},
        {"huge", 1.2345678901234567e+22},
        {"negative", -2.0 / 3.0},
        {"negative zero", -0.0},
        {"whole", 3600.0},
        {"fifteen whole digits", 999999999999999.0},
        {"sixteen whole digits", 1234567890123456.0},
        {"ten-thousandths", -1.2345},
        {"tenths, fifteen digits", 12345678901234.5},
        {"hundredths, seventeen digits", 123456789012345.67},
        {"hundred-thousandths", 0.00001},
    };
    for (const Case &c : cases) {
        const double expected = vb::Val(vb::CStr(c.value));
        const double got = clsPelmoExBookSheet::FifteenDigits(c.value);
        EXPECT_EQ(got, expected) << c.name;
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << c.name;
    }
    std::mt19937_64 random(22);
    for (int i = 0; i < 20000; ++i) {
        const double value = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random), int(random() % 80) - 40);
        ASSERT_EQ(clsPelmoExBookSheet::FifteenDigits(value), vb::Val(vb::CStr(value))) << value;
    }
    // Numbers of a few decimals, as sheets hold most, around fifteen digits.
    const double scales[] = {1, 10, 100, 1000, 10000, 100000};
    for (int i = 0; i < 20000; ++i) {
        const auto whole = int64_t(random() % 20000000000000000) - 10000000000000000;
        const double value = double(whole >> (random() % 40)) / scales[random() % std::size(scales)];
        ASSERT_EQ(clsPelmoExBookSheet::FifteenDigits(value), vb::Val(vb::CStr(value))) << value;
    }
}

TEST(OutputSheet, aNewPageIsCleanOfWhatPageOneReceived)
{
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet();
    sheet.SetMarkerValue(1, 0, 0, QStringLiteral("系統1"));
    sheet.SetMarkerValue(1, 0, 0, QStringLiteral("系統1")); // twice: recorded once
    sheet.SetMarkerValue(21, 2, 0, 3.5);
    sheet.SetMarkerUnderline(21, 2, 0, 1);
    sheet.NewPage();
    const xlsx::Sheet &model = open.model();
    // Page 1 keeps its values; page 2 is the page block as it was before.
    EXPECT_EQ(model.value(1, 1).toString(), QStringLiteral("系統1"));
    EXPECT_EQ(model.value(41, 1).toString(), QString());
    EXPECT_EQ(model.value(51, 1).toString(), QString());
    const xlsx::Cell *underlined = model.cell(51, 1);
    EXPECT_TRUE(!underlined || open.creator.book().format(underlined->format).underline == 0);
    EXPECT_EQ(open.creator.book().format(model.cell(11, 1)->format).underline, 1);
    EXPECT_EQ(model.value(40, 0).toString(), QStringLiteral("抵抗計算"));

    // A cell written only on page 2 is not recorded: page 3 is a copy of
    // page 1, and page 2 keeps its value.
    sheet.SetMarkerValue(5, 0, 0, QStringLiteral("page 2 only"));
    sheet.NewPage();
    EXPECT_EQ(model.value(44, 2).toString(), QStringLiteral("page 2 only"));
    EXPECT_FALSE(model.value(84, 2).isValid());
}

TEST(OutputSheet, aMissingMarkerIsSkippedByWritesButReportedByLookups)
{
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet();
    const auto cellsBefore = open.model().cellCount();
    EXPECT_NO_THROW(sheet.SetMarkerValue(77, 0, 0, QStringLiteral("x")));
    EXPECT_NO_THROW(sheet.SetMarkerNumberText(77, 0, 0, QStringLiteral("1")));
    EXPECT_FALSE(sheet.MarkerValue(77, 0, 0).isValid());
    EXPECT_EQ(open.model().cellCount(), cellsBefore);
    EXPECT_THROW(sheet.MarkerRow(77), VbError);
    EXPECT_THROW(sheet.SetMarkerUnderline(77, 0, 0, 1), VbError);
}

TEST(OutputSheet, unwrittenMarkersPrintEmpty)
{
    // Marker texts are the template's addresses, not content.
    OpenBook open;
    EXPECT_FALSE(open.model().value(9, 1).isValid());
    EXPECT_EQ(open.sheet().MarkerRow(90), 39);
}

TEST(OutputSheet, headerAndFooterSendTheSectionsUpToTheLastUsedOne)
{
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet();
    sheet.SetHeader(2, QStringLiteral("&08 物件A"));
    EXPECT_EQ(open.model().page.header3, (std::array<QString, 3>{QString(), QString(), QStringLiteral("&08 物件A")}));
    sheet.SetFooter(0, QStringLiteral("左"));
    EXPECT_EQ(open.model().page.footer3[0], QStringLiteral("左"));
    EXPECT_THROW(sheet.SetHeader(3, QStringLiteral("x")), VbError);
}

TEST(OutputSheet, marginsAndOrientation)
{
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet();
    sheet.SetMargin(0, 15);
    sheet.SetMargin(2, 20);
    EXPECT_EQ(open.model().page.left, 15.0);
    EXPECT_EQ(open.model().page.top, 20.0);
    EXPECT_EQ(open.model().page.right, 0.0); // all four are sent, unset ones as 0
    try {
        sheet.SetMargin(4, 10);
        ADD_FAILURE() << "margin 4 accepted";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), VbErr::SubscriptOutOfRange);
    }

    struct Case { int set, read; };
    // 1 portrait and 2 landscape are kept; another code leaves the last one.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 2}};
    for (const Case &c : cases) {
        sheet.setOrientation(c.set);
        EXPECT_EQ(sheet.Orientation(), c.read) << c.set;
    }
    sheet.setOrientation(2);
    sheet.ApplyPageSetup(0);
    EXPECT_EQ(open.model().page.orientation, xlsx::Orientation::Landscape);
}

TEST(OutputSheet, cellKeysRoundTrip)
{
    int32_t row = 0, col = 0;
    clsPelmoExBookSheet::ParseCellKey(clsPelmoExBookSheet::CellKey(41, 7), row, col);
    EXPECT_EQ(row, 41);
    EXPECT_EQ(col, 7);
}

// Cell values are read and written by their 1-based row and column on page
// 1, whatever page the sheet is on; numbers of any type are stored as
// numbers, an empty value empties the cell.
TEST(OutputSheet, cellValuesAreAddressedOnPageOneWhateverThePage)
{
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet();
    sheet.NewPage();
    struct Case { QVariant written, read; };
    const Case cases[] = {
        {QStringLiteral("系統1"), QStringLiteral("系統1")},
        {int32_t(3), 3.0},
        {2.5, 2.5},
        {QVariant(), QVariant()},
    };
    for (const Case &c : cases) {
        sheet.setCellValue(3, 2, c.written);
        EXPECT_EQ(sheet.CellValue(3, 2), c.read) << c.written.toString().toStdString();
        EXPECT_EQ(open.model().value(2, 1), c.read) << c.written.toString().toStdString();
        EXPECT_FALSE(open.model().value(42, 1).isValid()) << "page 2 received it";
    }
    EXPECT_EQ(sheet.CellValue(1, 1), QStringLiteral("抵抗計算"));
}

// Clearing a page empties, on the current page only, the cells that
// received values on page 1 and takes their underline off; the template's
// fixed texts stay, and a cell written only on the later page is not
// touched.
TEST(OutputSheet, clearPageEmptiesTheCellsPageOneReceivedOnTheCurrentPage)
{
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet();
    sheet.SetMarkerValue(1, 0, 0, QStringLiteral("系統1"));
    sheet.SetMarkerValue(21, 2, 0, 3.5);
    sheet.SetMarkerUnderline(21, 2, 0, 1);
    sheet.NewPage();
    sheet.SetMarkerValue(1, 0, 0, QStringLiteral("系統2"));
    sheet.SetMarkerValue(21, 2, 0, 7.5);
    sheet.SetMarkerUnderline(21, 2, 0, 2);
    sheet.SetMarkerValue(5, 0, 0, QStringLiteral("page 2 only"));
    sheet.ClearPage();

    const xlsx::Sheet &model = open.model();
    const xlsx::Workbook &book = open.creator.book();
    EXPECT_EQ(model.value(41, 1).toString(), QString());
    EXPECT_EQ(model.value(51, 1).toString(), QString());
    EXPECT_EQ(book.format(model.cell(51, 1)->format).underline, 0);
    EXPECT_EQ(model.value(44, 2).toString(), QStringLiteral("page 2 only"));
    EXPECT_EQ(model.value(40, 0).toString(), QStringLiteral("抵抗計算"));
    // Page 1 keeps what it received.
    EXPECT_EQ(model.value(1, 1).toString(), QStringLiteral("系統1"));
    EXPECT_EQ(model.value(11, 1).toDouble(), 3.5);
    EXPECT_EQ(book.format(model.cell(11, 1)->format).underline, 1);
}

// The paper and the zoom are sent one at a time: setting one leaves the
// other as the sheet had it, and the orientation as the template had it.
TEST(OutputSheet, paperAndZoomAreSentOneAtATime)
{
    xlsx::Workbook design = outputtest::smallTemplate();
    design.sheets[0].page.orientation = xlsx::Orientation::Landscape;
    design.sheets[0].page.zoom = 90;
    OpenBook open(design);
    clsPelmoExBookSheet &sheet = open.sheet();
    const xlsx::PageSetup &page = open.model().page;
    sheet.setPageSetupParam4(8);
    EXPECT_EQ(page.paperSize, 8);
    EXPECT_EQ(page.zoom, 90);
    sheet.setPageSetupParam5(75);
    EXPECT_EQ(page.zoom, 75);
    EXPECT_EQ(page.paperSize, 8);
    EXPECT_EQ(page.orientation, xlsx::Orientation::Landscape);
}

// A cell or range of the writer takes a value into every one of its cells:
// whole numbers and doubles as numbers, texts as texts; Value writes the
// empty text that clears a cell; ValueV reads the first cell back.
TEST(OutputRange, aValueGoesIntoEveryCellOfTheRange)
{
    OpenBook open;
    XlsCreator &c = open.creator;
    c.setCurrentSheet(c.SheetIndex(QStringLiteral("A")));
    struct Case
    {
        const char *name;
        std::function<void(XlsRange &)> write;
        QVariant read;
    };
    const Case cases[] = {
        {"Long", [](XlsRange &r) { r.Long(-7); }, -7.0},
        {"Double", [](XlsRange &r) { r.Double(2.25); }, 2.25},
        {"Str", [](XlsRange &r) { r.Str(QStringLiteral("甲")); }, QStringLiteral("甲")},
        {"Value", [](XlsRange &r) { r.Value(QString()); }, QString()},
    };
    for (const Case &k : cases) {
        XlsRange range = c.CellRange(1, 2, 2, 3); // B3:C4
        k.write(range);
        for (const auto &[col, row] : {std::pair{1, 2}, {2, 2}, {1, 3}, {2, 3}}) {
            const QVariant value = c.Cell(col, row).ValueV();
            EXPECT_EQ(value, k.read) << k.name << " " << xlsx::cellName(row, col).toStdString();
            EXPECT_EQ(value.typeId(), k.read.typeId()) << k.name << " " << xlsx::cellName(row, col).toStdString();
        }
        EXPECT_FALSE(c.Cell(3, 2).ValueV().isValid()) << k.name << ": the cell beside the range";
    }
}
