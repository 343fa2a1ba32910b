// The template the build makes: the sheets and markers the print items
// write at, page blocks that print on one page each, and a filled page that
// comes out as PDF pages.
#include "OutputFixture.h"

#include "output/workbook/SheetLayout.h"
#include "output/workbook/WorkbookPrinter.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"

#include <QFile>
#include <QPrinter>

namespace {

QString templateFile()
{
    return QStringLiteral(ZEL_TEMPLATE_FILE);
}

std::vector<int> span(int first, int last)
{
    std::vector<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(n);
    return numbers;
}

struct SheetMarkers
{
    const char16_t *sheet;
    std::vector<int> markers;
    int firstDetail = 0; // the marker of the first detail line, 0 for none
};

std::vector<SheetMarkers> expectedSheets()
{
    std::vector<int> calculation = {1, 2, 11, 12, 13, 14, 15, 90, 101, 102, 103, 106, 107, 111, 113, 116, 117};
    for (int n : span(21, 36))
        if (n != 22)
            calculation.push_back(n);
    std::vector<int> checkList = span(11, 37);
    for (int n : {90, 200, 201, 202, 203, 204, 210, 211, 212, 213, 214})
        checkList.push_back(n);
    return {{u"表紙", {1, 2, 3, 4}},
            {u"抵抗計算書 (様式30)", calculation, 21},
            {u"抵抗計算書", calculation, 21},
            {u"系統図", {1, 11, 12}},
            {u"入力チェックリスト", checkList, 11}};
}

} // namespace

TEST(OutputTemplate, everySheetHasTheMarkersItsItemWritesAt)
{
    outputtest::OpenBook open(xlsx::readWorkbook(templateFile()));
    QStringList names;
    for (clsPelmoExBookSheet *sheet : open.book->Sheets()->ItemEnum())
        names.append(sheet->Name());
    QStringList expectedNames;
    for (const SheetMarkers &expected : expectedSheets())
        expectedNames.append(QString::fromUtf16(expected.sheet));
    EXPECT_EQ(names, expectedNames);

    for (const SheetMarkers &expected : expectedSheets()) {
        clsPelmoExBookSheet &sheet = open.sheet(QString::fromUtf16(expected.sheet));
        const std::string name = sheet.Name().toStdString();
        for (int marker : expected.markers)
            EXPECT_NO_THROW(sheet.MarkerRow(marker)) << name << " #" << marker;
        if (expected.firstDetail == 0)
            continue;
        // The detail columns stand on the first detail line's row, and the
        // last detail line (#90) lies below it in the same column.
        const int32_t row = sheet.MarkerRow(expected.firstDetail);
        for (int marker : expected.markers) {
            if (marker > expected.firstDetail && marker < 90) {
                EXPECT_EQ(sheet.MarkerRow(marker), row) << name << " #" << marker;
            }
        }
        EXPECT_GT(sheet.MarkerRow(90), row + 10) << name;
        EXPECT_EQ(sheet.MarkerCol(90), sheet.MarkerCol(expected.firstDetail)) << name;
        EXPECT_LE(sheet.MarkerRow(90), sheet.PageRows()) << name;
    }
}

TEST(OutputTemplate, eachPageBlockPrintsOnOneA4PageAtItsZoom)
{
    // Otherwise page fitting would shrink every output of the sheet.
    const xlsx::Workbook book = xlsx::readWorkbook(templateFile());
    outputtest::OpenBook open(book);
    for (const xlsx::Sheet &sheet : book.sheets) {
        const std::string name = sheet.name.toStdString();
        EXPECT_EQ(sheet.page.paperSize, 9) << name;
        ASSERT_TRUE(sheet.page.printArea.has_value()) << name;
        // The page block the wrapper reads is the print area.
        EXPECT_EQ(open.sheet(sheet.name).PageRows(), sheet.page.printArea->row2 + 1) << name;
        EXPECT_EQ(open.sheet(sheet.name).PageColumns(), sheet.page.printArea->col2 + 1) << name;
        EXPECT_EQ(xlsx::SheetLayout(book, sheet).pageCount(), 1) << name;
    }
}

TEST(OutputTemplate, aFilledCalculationSheetPrintsOnePdfPagePerPageBlock)
{
    outputtest::OpenBook open(xlsx::readWorkbook(templateFile()));
    clsPelmoExBookSheets &sheets = *open.book->Sheets();
    for (const char16_t *unused : {u"表紙", u"抵抗計算書", u"系統図", u"入力チェックリスト"})
        sheets.RemoveByName(QString::fromUtf16(unused));
    clsPelmoExBookSheet &sheet = open.sheet(QStringLiteral("抵抗計算書 (様式30)"));
    const int32_t lines = sheet.MarkerRow(90) - sheet.MarkerRow(21) + 1;
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            sheet.NewPage();
        sheet.SetMarkerValue(2, 0, 0, QStringLiteral("SA-1 [%1/3]").arg(page));
        for (int line = 0; line < lines; ++line)
            sheet.SetMarkerNumberText(34, line, 0, QString::number(line * 1.5));
    }
    ASSERT_TRUE(open.book->OutputBook({}, true, false, false));
    const xlsx::Workbook saved = xlsx::readWorkbook(open.path);
    EXPECT_EQ(saved.sheets[0].page.zoom, 100); // three blocks, three pages: no shrinking
    const QString pdf = open.folder + QStringLiteral("pages.pdf");
    ASSERT_TRUE(xlsx::exportPdf(saved, pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    EXPECT_EQ(data.count("/Type /Page\n") + data.count("/Type /Page\r") + data.count("/Type /Page "), 3);
}

// Without room for it, the check list printed "スパイラルダクト(亜鉛鉄" for
// the spiral duct: every material name of the shipped master fits the
// material column (#14) at its type size, on the two lines the cell wraps it
// to, as fitting and painting measure it.
TEST(OutputTemplate, theCheckListsMaterialColumnHoldsEveryMaterialName)
{
    const xlsx::Workbook book = xlsx::readWorkbook(templateFile());
    outputtest::OpenBook open(book);
    clsPelmoExBookSheet &sheet = open.sheet(QStringLiteral("入力チェックリスト"));
    const xlsx::Sheet &model = open.model(QStringLiteral("入力チェックリスト"));
    const xlsx::Cell *cell = model.cell(sheet.MarkerRow(14) - 1, sheet.MarkerCol(14) - 1);
    ASSERT_NE(cell, nullptr);
    const xlsx::CellFormat &format = open.creator.book().format(cell->format);
    const double width = model.columnPoints(sheet.MarkerCol(14) - 1);

    auto master = dao::Database::Open(QStringLiteral(ZEL_MASTER_DATABASE), false, true);
    auto materials = master->OpenTable(QStringLiteral("ダクト材質"));
    int names = 0;
    for (materials->MoveFirst(); !materials->Eof(); materials->MoveNext()) {
        const QString name = materials->value(QStringLiteral("Meisyou")).toString();
        EXPECT_LE(xlsx::wrappedLines(open.creator.book(), format, format.fontSize, width, name), 2) << name.toStdString();
        ++names;
    }
    EXPECT_GE(names, 10) << "the master's materials were not read";
}

// The check list printed "#### × 800" for a 1200 x 800 duct, "####" for
// every size of 1,000 mm and more and "######" for every air volume of
// 100,000 m3/h and more: each number column of both sheets holds at its
// type size the widest figure an ordinary design puts in it, in the room
// that every program reading the workbook gives it; a size of 10,000 mm is
// no ordinary one and does not fit the check list even at the 7 points that
// its type shrinks to at the zoom of the default margins.
TEST(OutputTemplate, theNumberColumnsHoldTheFiguresOfAnOrdinaryDesign)
{
    const xlsx::Workbook book = xlsx::readWorkbook(templateFile());
    outputtest::OpenBook open(book);
    struct Case
    {
        const char16_t *sheet;
        std::vector<int> markers;
        const char *widest;
    };
    const Case cases[] = {
        {u"入力チェックリスト", {16, 17}, "999,999"},
        {u"入力チェックリスト", {19, 20, 22, 23, 24, 26, 27, 28, 30}, "9,999"},
        {u"入力チェックリスト", {18}, "99.9"},
        {u"入力チェックリスト", {31}, "999.9"},
        {u"入力チェックリスト", {33}, "999.99"},
        {u"入力チェックリスト", {34}, "99.999"},
        {u"入力チェックリスト", {35, 36}, "9999.9"},
        {u"抵抗計算書 (様式30)", {24}, "999,999"},
        {u"抵抗計算書 (様式30)", {26, 27, 29}, "9,999"},
        {u"抵抗計算書 (様式30)", {25}, "999.9"},
        {u"抵抗計算書 (様式30)", {30, 34, 35}, "99999.9"},
        {u"抵抗計算書 (様式30)", {32}, "9999.99"},
        {u"抵抗計算書 (様式30)", {33}, "999.999"},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf16(c.sheet);
        clsPelmoExBookSheet &sheet = open.sheet(name);
        const xlsx::Sheet &model = open.model(name);
        for (int marker : c.markers) {
            SCOPED_TRACE(name.toStdString() + " #" + std::to_string(marker));
            const int col = sheet.MarkerCol(marker) - 1;
            const xlsx::Cell *cell = model.cell(sheet.MarkerRow(marker) - 1, col);
            ASSERT_NE(cell, nullptr);
            const xlsx::CellFormat &format = open.creator.book().format(cell->format);
            const double width = model.columnPoints(col);
            EXPECT_TRUE(xlsx::fitsAcross(open.creator.book(), format, format.fontSize, width, QString::fromLatin1(c.widest)))
                << c.widest;
            if (name == u"入力チェックリスト" && QByteArray(c.widest) == "9,999") {
                EXPECT_FALSE(xlsx::fitsAcross(open.creator.book(), format, 7, width, QStringLiteral("10,000")));
            }
        }
    }
}
