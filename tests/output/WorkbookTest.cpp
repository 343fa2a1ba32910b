// The workbook file and the finishing steps: what a file keeps, what another
// reader makes of it, page fitting, pictures and the printer.
#include "OutputFixture.h"
#include "PreviewCatcher.h"

#include "output/workbook/SheetLayout.h"
#include "output/workbook/WorkbookPrinter.h"
#include "platform/VbError.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ScriptGuard.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include <map>

using outputtest::OpenBook;

namespace {

QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// One sheet with a bit of every feature the file keeps.
xlsx::Workbook everyFeature()
{
    xlsx::Workbook book;
    xlsx::Sheet sheet;
    sheet.name = QStringLiteral("抵抗計算書 (様式30)");
    xlsx::CellFormat heading;
    heading.fontSize = 14;
    heading.bold = true;
    heading.underline = 2;
    heading.hAlign = xlsx::HAlign::Center;
    heading.vAlign = xlsx::VAlign::Top;
    heading.fill = 0xFFDDEEFF;
    heading.top = {xlsx::BorderStyle::Medium, 0xFF000000};
    heading.bottom = {xlsx::BorderStyle::Double, 0xFF0000FF};
    xlsx::CellFormat number;
    number.numberFormat = QStringLiteral("#,##0.0");
    number.hAlign = xlsx::HAlign::Right;
    number.left = {xlsx::BorderStyle::Hair, 0xFF000000};
    number.right = {xlsx::BorderStyle::Dotted, 0xFF808080};
    number.wrap = true;
    number.shrink = true;
    number.italic = true;
    sheet.setValue(0, 0, QStringLiteral("ダクト抵抗計算書"));
    sheet.cellAt(0, 0).format = book.formatIndex(heading);
    sheet.merges.push_back({0, 0, 0, 5});
    sheet.setValue(3, 2, 1234.5);
    sheet.cellAt(3, 2).format = book.formatIndex(number);
    sheet.setValue(4, 2, QStringLiteral(" 前後の空白 "));
    sheet.setValue(5, 2, QStringLiteral("改行\nと\v制御_x0041_文字"));
    sheet.setValue(6, 2, -0.000125);
    sheet.cellAt(9, 5).format = book.formatIndex(number); // format only
    sheet.setRowHeight(0, 27.75);
    sheet.colWidths[0] = 4.5;
    sheet.colWidths[1] = 12.25;
    sheet.colWidths[2] = 12.25;
    sheet.page.orientation = xlsx::Orientation::Landscape;
    sheet.page.paperSize = 9;
    sheet.page.left = 15;
    sheet.page.right = 12.5;
    sheet.page.top = 20;
    sheet.page.bottom = 18;
    sheet.page.header = 9;
    sheet.page.footer = 7;
    sheet.page.header3 = {QString(), QString(), QStringLiteral("&08 物件&&名")};
    sheet.page.footer3 = {QStringLiteral("&P / &N"), QString(), QString()};
    sheet.page.printArea = xlsx::Range{0, 0, 79, 5};
    sheet.page.rowBreaks = {40};
    sheet.page.zoom = 78;
    sheet.showGridLines = false;
    sheet.pictures.push_back({pngBytes(16, 8), {1, 12700, 10, 25400}, {4, 0, 20, 6350}});
    book.sheets.push_back(sheet);
    xlsx::Sheet fitted;
    fitted.name = QStringLiteral("表紙");
    fitted.page.fitToPage = true;
    fitted.page.fitHeight = 2;
    fitted.setValue(2, 1, QStringLiteral("表紙"));
    book.sheets.push_back(fitted);
    return book;
}

// Writes the book into a folder of the test and reads it back: every sheet
// with every cell's value and format and all else it held.
void expectSameAfterRoundTrip(const xlsx::Workbook &book, const QString &name)
{
    const QString path = testsupport::makeTempFolder(name) + name + QStringLiteral(".xlsx");
    xlsx::writeWorkbook(book, path);
    const xlsx::Workbook back = xlsx::readWorkbook(path);
    ASSERT_EQ(back.sheets.size(), book.sheets.size());
    for (size_t s = 0; s < book.sheets.size(); ++s) {
        const xlsx::Sheet &a = book.sheets[s];
        const xlsx::Sheet &b = back.sheets[s];
        EXPECT_EQ(b.name, a.name);
        ASSERT_EQ(b.cellCount(), a.cellCount()) << a.name.toStdString();
        for (size_t row = 0; row < a.cellRows.size(); ++row)
            for (const xlsx::Cell &cell : a.cellRows[row]) {
                const QString where = xlsx::cellName(int(row), cell.col);
                const xlsx::Cell *other = b.cell(int(row), cell.col);
                ASSERT_NE(other, nullptr) << where.toStdString();
                ASSERT_EQ(b.value(*other), a.value(cell)) << where.toStdString();
                ASSERT_TRUE(back.format(other->format) == book.format(cell.format)) << where.toStdString();
            }
        EXPECT_EQ(b.rowHeights, a.rowHeights);
        EXPECT_EQ(b.colWidths, a.colWidths);
        EXPECT_EQ(b.merges, a.merges);
        EXPECT_TRUE(b.page == a.page) << a.name.toStdString();
        EXPECT_EQ(b.pictures, a.pictures);
        EXPECT_EQ(b.showGridLines, a.showGridLines);
    }
}

} // namespace

TEST(OutputFile, aWrittenWorkbookReadsBackWithEverythingItHeld)
{
    const xlsx::Workbook book = everyFeature();
    expectSameAfterRoundTrip(book, QStringLiteral("roundtrip"));
}

TEST(OutputFile, anotherReaderOpensOurFileAsWeWroteIt)
{
    // openpyxl refuses a damaged package and reports what it found, so it
    // shows that the file opens without repair in other programs.
    // The system's Python, where the Debian package installs the module.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    if (python.isEmpty() || !probe.waitForFinished() || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/setup installs it)";

    const QString path = testsupport::makeTempFolder(QStringLiteral("openpyxl")) + QStringLiteral("book.xlsx");
    xlsx::writeWorkbook(everyFeature(), path);
    const QString script = QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
c = ws['C4']
print(wb.sheetnames[0])
print(ws['A1'].value, ws['A1'].font.b, ws['A1'].font.u, ws['A1'].alignment.horizontal)
print(c.value, c.number_format, ws['A1'].border.bottom.style)
print(ws.merged_cells.ranges[0].coord, ws.row_dimensions[1].height, ws.column_dimensions['B'].width)
print(ws.page_setup.orientation, ws.page_setup.scale, ws.print_area, list(b.id for b in ws.row_breaks.brk))
print(round(ws.page_margins.left * 25.4, 3), ws.oddHeader.right.size, ws.oddHeader.right.text)
)");
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(reader.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    const QStringList expected = {
        QStringLiteral("抵抗計算書 (様式30)"),
        QStringLiteral("ダクト抵抗計算書 True double center"),
        QStringLiteral("1234.5 #,##0.0 double"),
        QStringLiteral("A1:F1 27.75 12.25"),
    };
    ASSERT_EQ(lines.size(), 6) << lines.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i], expected[i]);
    EXPECT_EQ(lines[4], QStringLiteral("landscape 78 ['$A$1:$F$80'] [40]"));
    EXPECT_EQ(lines[5], QStringLiteral("15.0 8 物件&&名"));
}

// A sheet of many pages is written in pieces that are deflated apart and
// joined into one stream, and its rows are made in parts on several threads,
// bypassing the XML writer. Without exact joining the file fails its
// checksum or reads back cut short, or rows (here some with a height and no
// cells, and one below the last cell) go missing or twice; without the exact
// number text a value reads back changed.
TEST(OutputFile, aLongSheetReadsBackExactlyWithEveryNumberAndText)
{
    xlsx::Workbook book;
    xlsx::CellFormat framed;
    framed.bottom.style = xlsx::BorderStyle::Thin;
    const int format = book.formatIndex(framed);
    xlsx::Sheet &sheet = book.sheets.emplace_back();
    sheet.name = QStringLiteral("入力チェックリスト");
    const double numbers[] = {0.1 + 0.2, 1.0 / 3.0, 98.1 / 9.81, 1e-7, 100000.0, 1e15, 1e21, -0.0, -2.5, 12345678.9};
    const QString shared = QStringLiteral("〃");
    const int rows = 30000;
    for (int row = 0; row < rows; ++row) {
        if (row % 997 == 0) { // a row of its height alone now and then
            sheet.setRowHeight(row, 30.0);
            continue;
        }
        sheet.setValue(row, 0, numbers[size_t(row) % std::size(numbers)] * (row + 1));
        sheet.setValue(row, 1, shared); // one text, many cells
        sheet.setValue(row, 2, QStringLiteral("系統%1").arg(row % 700));
        sheet.cellAt(row, 3).format = format;
        if (row % 3 == 0)
            sheet.setRowHeight(row, 13.5 + row % 2);
    }
    sheet.setRowHeight(rows + 5, 40.0); // below the last cell
    expectSameAfterRoundTrip(book, QStringLiteral("long"));
}

// A number is spelt in the file as Qt spells it shortest ("1e+05",
// "0.30000000000000004"): whole numbers take a quicker way than fractions,
// and a spelling of their own would change the bytes of every workbook.
TEST(OutputFile, numbersAreSpeltShortestAsQtSpellsThem)
{
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    const double numbers[] = {0,     -0.0,    1,        -1,     12,          3600,     10000, 99999,  -99999,
                              1e5,   -1e5,    123456,   1e6,    100001,      12.5,     -2.5,  0.1 + 0.2,
                              1e-7,  1e15,    1e21,     99999.5, 1.0 / 3.0,  123456789012345.0};
    xlsx::Workbook book;
    xlsx::Sheet &sheet = book.sheets.emplace_back();
    sheet.name = QStringLiteral("数");
    for (size_t row = 0; row < std::size(numbers); ++row)
        sheet.setValue(int(row), 0, numbers[row]);
    const QString path = testsupport::makeTempFolder(QStringLiteral("spelling")) + QStringLiteral("book.xlsx");
    xlsx::writeWorkbook(book, path);
    QProcess reader;
    reader.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import re, sys, zipfile
xml = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()
print('\n'.join(re.findall(r'<v>([^<]*)</v>', xml)))
)"),
                            path});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QList<QByteArray> spelt = reader.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(size_t(spelt.size()), std::size(numbers));
    for (size_t row = 0; row < std::size(numbers); ++row) {
        const double value = numbers[row] == 0 ? 0.0 : numbers[row];
        EXPECT_EQ(spelt[qsizetype(row)], QByteArray::number(value, 'g', QLocale::FloatingPointShortest))
            << numbers[row];
    }
}

// A range copied on one sheet and pasted on another brings its texts,
// numbers, formats and merges, replaces what stood in the target and leaves
// the cells beside it in the same rows alone. The sheets keep their texts in
// lists of their own, so a text pasted under the wrong number shows another
// text; a row put together wrongly loses or reorders its neighbours.
TEST(OutputSheet, aRangePastedOnAnotherSheetKeepsItsTextsAndTheNeighbours)
{
    OpenBook open;
    XlsCreator &c = open.creator;
    xlsx::CellFormat bold;
    bold.bold = true;
    const int boldFormat = c.book().formatIndex(bold);
    c.setCurrentSheet(c.SheetIndex(QStringLiteral("A")));
    c.Cell(1, 0).Str(QStringLiteral("甲"));
    c.Cell(2, 0).Double(2.5);
    c.Cell(1, 1).Str(QStringLiteral("乙"));
    c.Cell(3, 1).Str(QStringLiteral("甲"));
    c.sheet(c.currentSheet()).cellAt(1, 2).format = boldFormat; // format only
    c.sheet(c.currentSheet()).merges.push_back({1, 1, 1, 2});
    c.CellRange(1, 0, 3, 1).Copy();

    c.setCurrentSheet(c.SheetIndex(QStringLiteral("B")));
    c.Cell(0, 1).Str(QStringLiteral("左"));
    c.Cell(7, 1).Str(QStringLiteral("右"));
    c.Cell(5, 2).Str(QStringLiteral("上書き"));
    c.Cell(6, 1).Double(99); // inside the target, empty in the copy
    c.Cell(4, 1).Paste();

    const xlsx::Sheet &b = c.sheet(c.currentSheet());
    struct Expected { int row, col; QVariant value; int format; };
    const Expected expected[] = {
        {0, 0, QStringLiteral("B"), 0},
        {1, 0, QStringLiteral("左"), 0},
        {1, 4, QStringLiteral("甲"), 0},
        {1, 5, 2.5, 0},
        {1, 7, QStringLiteral("右"), 0},
        {2, 4, QStringLiteral("乙"), 0},
        {2, 5, QVariant(), boldFormat},
        {2, 6, QStringLiteral("甲"), 0},
    };
    size_t cells = 0;
    for (const Expected &e : expected) {
        const xlsx::Cell *cell = b.cell(e.row, e.col);
        ASSERT_NE(cell, nullptr) << xlsx::cellName(e.row, e.col).toStdString();
        EXPECT_EQ(b.value(*cell), e.value) << xlsx::cellName(e.row, e.col).toStdString();
        EXPECT_EQ(cell->format, e.format) << xlsx::cellName(e.row, e.col).toStdString();
        ++cells;
    }
    EXPECT_EQ(b.cellCount(), cells); // 上書き and 99 are gone
    for (const xlsx::CellRow &row : b.cellRows)
        EXPECT_TRUE(std::is_sorted(row.begin(), row.end(),
                                   [](const xlsx::Cell &l, const xlsx::Cell &r) { return l.col < r.col; }));
    EXPECT_EQ(b.merges, (std::vector<xlsx::Range>{{2, 4, 2, 5}}));
}

TEST(OutputFile, aFileThatIsNotAWorkbookIsAnError)
{
    const QString folder = testsupport::makeTempFolder(QStringLiteral("bad"));
    QFile text(folder + QStringLiteral("not.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text");
    text.close();
    struct Case { QString path; int error; };
    const Case cases[] = {{folder + QStringLiteral("missing.xlsx"), VbErr::FileNotFound},
                          {folder + QStringLiteral("not.xlsx"), VbErr::BadFileFormat}};
    for (const Case &c : cases) {
        try {
            xlsx::readWorkbook(c.path);
            ADD_FAILURE() << c.path.toStdString();
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}

// The workbook object starts its finishing application at the first open
// and keeps it, also with no workbook open, until it ends: the output run
// reads it after an open that failed to tell which message to show.
TEST(OutputBook, theFinishingApplicationIsHeldFromTheFirstOpenUntilTheEnd)
{
    OpenBook open;
    clsPelmoExBook fresh;
    fresh.Init(&open.creator, &open.files);
    EXPECT_EQ(fresh.ExcelApp(), nullptr);
    EXPECT_NE(open.book->ExcelApp(), nullptr);
    open.book->CloseBook();
    EXPECT_NE(open.book->ExcelApp(), nullptr);
    open.book->Term();
    EXPECT_EQ(open.book->ExcelApp(), nullptr);
    fresh.Term();
}

// Cell names are written and read as spreadsheet programs do, up to the
// last cell of a sheet (XFD1048576), and a name beyond a sheet's edge is no
// cell: without the limits a damaged template would place cells where no
// program opens the file. Without the right letters a merge, the used range
// or the print area names other cells than it means.
TEST(OutputFile, cellNamesReachTheLastCellOfASheetAndNoFurther)
{
    struct Case { int row, col; const char *name; };
    const Case cases[] = {
        {0, 0, "A1"},       {0, 25, "Z1"},   {0, 26, "AA1"},
        {9, 701, "ZZ10"},   {0, 702, "AAA1"}, {xlsx::kMaxRows - 1, xlsx::kMaxColumns - 1, "XFD1048576"},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(xlsx::cellName(c.row, c.col), name);
        int row = -1, col = -1;
        EXPECT_TRUE(xlsx::parseCellName(name, row, col)) << c.name;
        EXPECT_EQ(row, c.row) << c.name;
        EXPECT_EQ(col, c.col) << c.name;
    }
    for (const char *beyond : {"XFE1", "A1048577", "A99999999999", "AAAA1", "A0", "1A"}) {
        int row = -1, col = -1;
        EXPECT_FALSE(xlsx::parseCellName(QString::fromLatin1(beyond), row, col)) << beyond;
    }
}

TEST(OutputFitting, zoomGoesDownInStepsOfTwoUntilThePagesFit)
{
    struct Case
    {
        const char *name;
        int32_t start, blocks;
        std::function<int32_t(int32_t)> pages;
        int32_t expected;
        std::vector<int32_t> tried;
    };
    const Case cases[] = {
        {"fits at once", 100, 1, [](int32_t) { return 1; }, 100, {100}},
        {"4 pages at 80, 3 at 78", 80, 3, [](int32_t z) { return z > 78 ? 4 : 3; }, 78, {80, 78}},
        {"never fits: stops at 50", 60, 1, [](int32_t) { return 2; }, 50, {60, 58, 56, 54, 52, 50}},
        {"odd start: 51 is the last", 55, 1, [](int32_t) { return 2; }, 51, {55, 53, 51}},
        {"start below 50 is tried once", 49, 1, [](int32_t) { return 2; }, 49, {49}},
    };
    for (const Case &c : cases) {
        std::vector<int32_t> tried;
        const int32_t zoom = clsPelmoExBook::FittedZoom(c.start, c.blocks, [&](int32_t z) {
            tried.push_back(z);
            return c.pages(z);
        });
        EXPECT_EQ(zoom, c.expected) << c.name;
        EXPECT_EQ(tried, c.tried) << c.name;
    }
}

TEST(OutputFitting, aSheetWiderThanThePaperIsFittedOnItsOwnPages)
{
    // Six columns of 130 points on A4 portrait (about 540 points to print
    // on): two pages across at 100 %, one from about 69 %.
    xlsx::Workbook book;
    xlsx::Sheet sheet;
    sheet.name = QStringLiteral("wide");
    for (int col = 0; col < 6; ++col)
        sheet.colWidths[col] = 130 / 0.75 / 7;
    sheet.setValue(39, 5, 1.0);
    sheet.page.left = sheet.page.right = 10;
    book.sheets.push_back(sheet);
    EXPECT_EQ(xlsx::SheetLayout(book, book.sheets[0]).pageCount(), 2);

    OpenBook open(book);
    EXPECT_EQ(open.sheet(QStringLiteral("wide")).Zoom(), 100);
    ASSERT_TRUE(open.book->OutputBook({}, true, false, false));
    const xlsx::Workbook saved = xlsx::readWorkbook(open.path);
    EXPECT_EQ(saved.sheets[0].page.zoom, 68);
    EXPECT_EQ(xlsx::SheetLayout(saved, saved.sheets[0]).pageCount(), 1);
}

// The book keeps one measure of its texts, made for its default font, by
// whose digits another program reads the column widths: a sheet whose pages
// stand in the paper's width at our reading is scaled to the width for one
// that reads them wider. A book whose default font changed after it was
// first measured pins its pages as a book made with that font does; with a
// measure kept for the font it was made for, it pinned them as before.
TEST(OutputFitting, aBookMeasuresItsTextsByTheDefaultFontItHasNow)
{
    const auto pinned = [](xlsx::Workbook &book) {
        xlsx::Sheet sheet;
        sheet.name = QStringLiteral("pins");
        for (int col = 0; col < 6; ++col)
            sheet.colWidths[col] = 12;
        sheet.setValue(39, 5, 1.0);
        xlsx::pinPages(book, sheet);
        return sheet.page.fitToPage;
    };
    std::map<double, bool> fitted;
    for (const double size : {6.0, 9.0, 11.0, 16.0}) {
        xlsx::Workbook fresh;
        fresh.formats[0].fontSize = size;
        fitted[size] = pinned(fresh);
    }
    // Small type reads the columns no wider than we do, large type wider.
    ASSERT_FALSE(fitted[9.0]);
    ASSERT_TRUE(fitted[11.0]);
    xlsx::Workbook reused;
    for (const double size : {6.0, 9.0, 11.0, 16.0, 9.0}) {
        reused.formats[0].fontSize = size;
        EXPECT_EQ(pinned(reused), fitted[size]) << size;
    }
}

// Another spreadsheet program measures our columns its own way and ignores
// our zoom when the sheet is fitted to the page width: it must still break
// the pages where we do. Such a program is played here by our own layout of
// the saved sheet with its zoom taken away (fitted to the width, at most
// 100 %). Without the fit to the width the wide sheet prints its right part
// on pages of its own; without the padding column each block of the
// height-bound sheet spills onto a second page. The file carries every
// break of ours as a manual one, also those our layout made by itself in
// blocks too tall even at 50 %, so that a program with other row metrics
// still breaks there.
TEST(OutputBook, aSavedSheetPrintsOurPagesInAProgramThatFitsItToTheWidth)
{
    struct Case
    {
        const char *name;
        double columnPoints, rowPoints;
        int32_t pages; // of three page blocks
    };
    const Case cases[] = {
        {"width-bound: wider than the paper", 130, 15, 3},
        {"height-bound: page blocks taller than the paper", 60, 24, 3},
        {"taller than the paper even at 50 %", 60, 45, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        xlsx::Workbook design = outputtest::smallTemplate();
        xlsx::Sheet &block = design.sheets[0];
        for (int col = 0; col < 6; ++col)
            block.colWidths[col] = c.columnPoints / 0.75 / 7;
        for (int row = 0; row < 40; ++row)
            block.setRowHeight(row, c.rowPoints);
        block.page.left = block.page.right = 10;
        OpenBook open(design);
        clsPelmoExBookSheet &sheet = open.sheet();
        for (int32_t page = 1; page <= 3; ++page) {
            if (page > 1)
                sheet.NewPage();
            sheet.SetMarkerValue(21, 0, 0, QStringLiteral("頁%1").arg(page));
        }
        ASSERT_TRUE(open.book->OutputBook({}, true, false, false));
        const xlsx::Sheet &ours = open.creator.book().sheets[0];
        const std::vector<xlsx::Range> pages = xlsx::SheetLayout(open.creator.book(), ours).pages();
        EXPECT_EQ(int32_t(pages.size()), c.pages);

        const xlsx::Workbook saved = xlsx::readWorkbook(open.path);
        xlsx::Workbook other = saved;
        xlsx::Sheet &theirs = other.sheets[0];
        EXPECT_TRUE(theirs.page.fitToPage);
        EXPECT_EQ(theirs.page.fitWidth, 1);
        EXPECT_EQ(theirs.page.fitHeight, 0);
        std::set<int> starts;
        for (size_t i = 1; i < pages.size(); ++i)
            starts.insert(pages[i].row1);
        EXPECT_EQ(theirs.page.rowBreaks, starts);
        EXPECT_EQ(xlsx::SheetLayout(saved, saved.sheets[0]).pages(), pages) << "our own printing of the file";
        theirs.page.zoom = 100;
        EXPECT_EQ(xlsx::SheetLayout(other, theirs).pages(), pages) << "fitted to the width alone";
    }
}

TEST(OutputPictures, aPictureKeepsItsAspectCentredInItsCells)
{
    struct Case { QSizeF picture; QRectF expected; };
    const QRectF cells(100, 50, 400, 300);
    const Case cases[] = {
        {{800, 400}, {100, 100, 400, 200}}, // wide: full width, centred down
        {{300, 600}, {225, 50, 150, 300}},  // tall: full height, centred across
        {{400, 300}, cells},                // same ratio: unchanged
    };
    for (const Case &c : cases)
        EXPECT_EQ(clsPelmoExBook::PictureRect(cells, c.picture, true), c.expected);
    EXPECT_EQ(clsPelmoExBook::PictureRect(cells, {800, 400}, false), cells);
}

// A picture goes into the workbook as PNG with every pixel kept. An opaque
// picture is written by our own encoder, its rows in bands of 128 deflated
// apart and joined into one stream: without the exact joining a picture of
// more than one band fails its checksum or comes back with rows lost or
// shifted; with the channels in the wrong order its colours come back
// swapped. Other pictures (here with see-through pixels) go through Qt's
// writer and keep their alpha. Mostly white, a picture of printer size
// stays small.
TEST(OutputPictures, aPictureIsStoredAsPngWithEveryPixelKept)
{
    struct Case
    {
        QSize size;
        QImage::Format format;
    };
    const Case cases[] = {
        {{1, 1}, QImage::Format_RGB32},     {{37, 128}, QImage::Format_RGB32},
        {{301, 129}, QImage::Format_RGB32}, {{203, 1000}, QImage::Format_RGB32},
        {{50, 300}, QImage::Format_ARGB32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        QImage image(c.size, c.format);
        image.fill(Qt::white);
        // Every pixel of every third row and a column of each band's last
        // row a colour of its own; the alpha varies where there is one.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (y % 3 == 0 || x == y % 128)
                    image.setPixel(x, y,
                                   qRgba((x * 7 + y) & 0xFF, (y * 13) & 0xFF, (x ^ y) & 0xFF,
                                         c.format == QImage::Format_ARGB32 ? (x + y) % 256 : 255));
        const QByteArray data = xlsx::pngData(image);
        ASSERT_TRUE(data.startsWith("\x89PNG\r\n\x1a\n"));
        QImage back;
        ASSERT_TRUE(back.loadFromData(data, "PNG"));
        EXPECT_EQ(back.size(), c.size);
        EXPECT_TRUE(back.convertToFormat(QImage::Format_ARGB32) ==
                    image.convertToFormat(QImage::Format_ARGB32));
    }

    QImage page(4000, 3000, QImage::Format_RGB32);
    page.fill(Qt::white);
    for (int y = 100; y < 2900; y += 50)
        for (int x = 100; x < 3900; ++x)
            page.setPixel(x, y, qRgb(0, 0, 0));
    EXPECT_LT(xlsx::pngData(page).size(), 200 * 1024);
}

TEST(PdfPrinter, isAlwaysListedAndPrintsToTheFileNamedOrNothingWhenDeclined)
{
    // The PDF printer is there even on a machine with no print queue (the
    // tests' print system has none); the system's queues come before it
    // (PrintQueue tests).
    EXPECT_EQ(xlsx::availablePrinters(), QStringList{xlsx::pdfPrinterName()});

    const xlsx::Workbook book = outputtest::smallTemplate();
    const QString pdf = testsupport::makeTempFolder(QStringLiteral("pdfprinter")) + QStringLiteral("sheets.pdf");
    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    script.expect(ui::Answer::save(pdf));
    EXPECT_TRUE(xlsx::printWorkbook(book, xlsx::pdfPrinterName()));
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5).startsWith("%PDF"));

    // Declining the file prints nothing and is no failure.
    script.expect(ui::Answer::cancel(ui::DialogKind::Save));
    EXPECT_TRUE(xlsx::printWorkbook(book, xlsx::pdfPrinterName()));
}

TEST(OutputBook, aPrinterThatCannotBeSetStopsPrintingButNotASave)
{
    OpenBook open;
    open.sheet().SetMarkerValue(21, 0, 0, QStringLiteral("保存される"));
    const PrinterChoice missing{QStringLiteral("P1"), QStringLiteral("Ne01:")};
    {
        ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("プリンタ 'P1 on Ne01:' を Excel に設定できませんでした。")));
        EXPECT_FALSE(open.book->OutputBook(missing, false, true, false));
        EXPECT_EQ(script.shown().at(0).icon(), ui::vbCritical);
        // Nothing printed: the PDF printer would have asked for its file.
        EXPECT_EQ(script.shown().size(), 1u);
    }
    // Saving needs no printer.
    EXPECT_TRUE(open.book->OutputBook(missing, true, false, false));
    EXPECT_EQ(xlsx::readWorkbook(open.path).sheets[0].value(9, 1).toString(), QStringLiteral("保存される"));
    // The workbook is open in the writer again, with the same wrappers.
    EXPECT_TRUE(open.creator.isOpen());
    EXPECT_EQ(open.book->Sheets()->Count(), 6);
}

TEST(OutputBook, printingPlacesPicturesFitsPagesAndPrintsOnTheChosenPrinter)
{
    OpenBook open;
    clsPelmoExBookSheet &sheet = open.sheet();
    sheet.SetMarkerValue(1, 0, 0, QStringLiteral("系統1"));
    QImage drawing(800, 400, QImage::Format_RGB32);
    drawing.fill(Qt::red);
    clsPelmoExBookShape *shape = sheet.Shapes()->AddPictureAtMarkers(5, 30, drawing, 0, 0);
    const QString pictureFile = shape->PictureFile();
    std::vector<QString> progress;
    QObject::connect(open.book.get(), &clsPelmoExBook::Progress, open.book.get(),
                     [&progress](const QString &text, int32_t) { progress.push_back(text); });

    const PrinterChoice chosen{xlsx::pdfPrinterName(), QStringLiteral("")};
    const QString pdf = open.folder + QStringLiteral("printed.pdf");
    {
        ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        script.expect(ui::Answer::save(pdf));
        EXPECT_TRUE(open.book->OutputBook(chosen, true, true, false));
    }
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    EXPECT_FALSE(QFile::exists(pictureFile)); // placed, then given up
    EXPECT_EQ(progress.size(), 6u);
    const xlsx::Workbook saved = xlsx::readWorkbook(open.path);
    ASSERT_EQ(saved.sheets[0].pictures.size(), 1u);
    // Within the rectangle of the markers' cells (rows 5 to 30 of column C).
    const xlsx::Picture &placed = saved.sheets[0].pictures[0];
    EXPECT_EQ(placed.from.col, 2);
    EXPECT_GE(placed.from.row, 4);
    EXPECT_LE(placed.to.row, 29);
    EXPECT_FALSE(open.book->HasShapes());
}

TEST(OutputBook, previewAndPrintBothSetPrintsOnly)
{
    OpenBook open;
    int previewStarts = 0;
    QObject::connect(open.book.get(), &clsPelmoExBook::PrintPreviewStart, open.book.get(),
                     [&previewStarts] { ++previewStarts; });
    outputtest::PreviewCatcher previews;
    const PrinterChoice chosen{xlsx::pdfPrinterName(), QStringLiteral("lp0")};
    const QString pdf = open.folder + QStringLiteral("printed.pdf");
    ui::ScriptGuard script([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
    script.expect(ui::Answer::save(pdf));
    EXPECT_TRUE(open.book->OutputBook(chosen, false, true, true));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(previews.windows, 0);
    EXPECT_TRUE(open.book->OutputBook(chosen, false, false, true));
    EXPECT_EQ(previews.windows, 1);
    EXPECT_EQ(previewStarts, 1);
    EXPECT_EQ(script.shown().size(), 1u); // the preview asked nothing
}

TEST(OutputBook, aCancelledFittingSavesNothing)
{
    // The page fitting would change the zoom and the pictures would be placed;
    // after a cancel the file is as it was before the output.
    OpenBook open;
    const QByteArray before = [&] {
        QFile file(open.path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    open.sheet().SetMarkerValue(21, 0, 0, QStringLiteral("written"));
    QImage drawing(80, 40, QImage::Format_RGB32);
    drawing.fill(Qt::red);
    open.sheet().Shapes()->AddPictureAtMarkers(5, 30, drawing, 0, 0);
    QObject::connect(open.book.get(), &clsPelmoExBook::CancelStatus, open.book.get(), [](bool &cancel) { cancel = true; });
    EXPECT_FALSE(open.book->OutputBook({xlsx::pdfPrinterName(), {}}, true, false, false));
    QFile file(open.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST(OutputBook, thePrinterIsFoundByEitherFormOfItsName)
{
    const PrinterChoice p1{QStringLiteral("P1"), QStringLiteral("Ne01:")};
    EXPECT_EQ(clsPelmoExBook::ActivePrinterNameOn(p1), QStringLiteral("P1 on Ne01:"));
    EXPECT_EQ(clsPelmoExBook::ActivePrinterNameNo(p1), QStringLiteral("Ne01: の P1"));
    // The PDF printer is the one printer every machine has.
    const QString pdf = xlsx::pdfPrinterName();
    struct Case { QString text; bool accepted; };
    const Case cases[] = {{pdf + QStringLiteral(" on Ne01:"), true},
                          {QStringLiteral("Ne01: の ") + pdf, true},
                          {QStringLiteral("P2 on Ne01:"), false},
                          {pdf, false}};
    for (const Case &c : cases) {
        clsPelmoExBook::FinishingApp app;
        EXPECT_EQ(clsPelmoExBook::TrySetActivePrinter(app, c.text), c.accepted) << c.text.toStdString();
        EXPECT_EQ(app.printerName, c.accepted ? pdf : QString()) << c.text.toStdString();
    }
}

TEST(OutputFitting, aSheetScaledToFitItsPagesIsLeftAsItIs)
{
    // Zoom 0 stands for "fit to pages": the template's own scaling stays.
    xlsx::Workbook book;
    xlsx::Sheet sheet;
    sheet.name = QStringLiteral("fitted");
    for (int col = 0; col < 6; ++col)
        sheet.colWidths[col] = 30;
    sheet.setValue(39, 5, 1.0);
    sheet.page.fitToPage = true;
    book.sheets.push_back(sheet);
    OpenBook open(book);
    EXPECT_EQ(open.sheet(QStringLiteral("fitted")).Zoom(), 0);
    ASSERT_TRUE(open.book->OutputBook({}, true, false, false));
    const xlsx::Workbook saved = xlsx::readWorkbook(open.path);
    EXPECT_TRUE(saved.sheets[0].page.fitToPage);
    EXPECT_EQ(saved.sheets[0].page.zoom, 100);
}

namespace {

// A wrapped cell's text takes one line for each of its paragraphs that its
// cell holds across, an empty paragraph too: the line breaker counted an
// empty one as two lines, reading the character before it ("abc\n" took
// three lines, "\n" four, and a debug build stopped there).
TEST(OutputFitting, aWrappedTextTakesOneLineForEachShortParagraph)
{
    xlsx::Workbook book;
    xlsx::CellFormat wrapped;
    wrapped.wrap = true;
    const struct
    {
        const char *name;
        QString text;
        int lines;
    } cases[] = {
        {"one word", QStringLiteral("abc"), 1},
        {"a closing line break", QStringLiteral("abc\n"), 2},
        {"a line break alone", QStringLiteral("\n"), 2},
        {"a blank line between two", QStringLiteral("abc\n\ndef"), 3},
        {"a line break of another system", QStringLiteral("abc\r\ndef\r\n"), 3},
        {"an opening line break", QStringLiteral("\nabc"), 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(xlsx::wrappedLines(book, wrapped, 9, 200, c.text), c.lines) << c.name;
}

} // namespace
