// The system diagram: one page block per chosen system that has a drawing,
// its title and its picture; a drawing that cannot be loaded is reported
// under its system, and the other systems and the items after it still print.
#include "DiagramFixture.h"

#include "drawing/editor/frmCanvasMain.h"
#include "fitting/MainWindowLink.h"
#include "foundation/clsINIFile.h"
#include "output/PrintItemDiagram.h"
#include "output/SystemDiagram.h"
#include "platform/ui/MsgBox.h"
#include "output/workbook/WorkbookPrinter.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

using namespace outputtest;
using namespace modCanvas;

namespace {

const QString kSheet = kDiagramSheet;

// Systems without a drawing get no page; each drawn system gets its title
// and its picture on a page block of its own.
TEST_F(Diagram, eachChosenSystemWithADrawingGetsAPageWithItsTitleAndPicture)
{
    draw(1);
    draw(3);
    ItemRun run;
    ASSERT_TRUE(run.run({PrintItemKind系統図}, {1, 2, 3}));
    const int32_t page = run.pageRows(kSheet);
    EXPECT_EQ(run.at(kSheet, 1).toString(), QStringLiteral("系統1  ダ  ク  ト  系  統  図"));
    EXPECT_EQ(run.at(kSheet, 1, page).toString(), QStringLiteral("系統3  ダ  ク  ト  系  統  図"));
    clsPelmoExBookSheet *sheet = run.open.book->Sheets()->FindByName(kSheet);
    ASSERT_EQ(sheet->PageCount(), 2);
    ASSERT_EQ(sheet->Shapes()->Count(), 2);
    const clsPelmoExBookShape *second = sheet->Shapes()->ItemByIndex(2);
    EXPECT_EQ(second->Row1(), sheet->MarkerRow(11) + page);
    EXPECT_EQ(second->Row2(), sheet->MarkerRow(12) + page);
}

// Catches the empty frame of the diagram sheet and the empty check list
// printed beside the cover when no system was chosen: an item with nothing
// to show leaves no sheet, also when the systems chosen have no drawing.
TEST_F(Diagram, onlyTheItemsThatHaveSomethingToShowAreProduced)
{
    draw(1);
    const struct
    {
        const char *name;
        std::vector<int32_t> systems;
        QStringList sheets;
    } cases[] = {
        {"no system chosen", {}, {QStringLiteral("表紙")}},
        {"a system without a drawing", {2},
         {QStringLiteral("表紙"), QStringLiteral("抵抗計算書 1"), QStringLiteral("入力チェックリスト")}},
        {"a system with a drawing", {1},
         {QStringLiteral("表紙"), QStringLiteral("抵抗計算書 1"), kSheet, QStringLiteral("入力チェックリスト")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ItemRun run;
        ASSERT_TRUE(run.run({PrintItemKind表紙, PrintItemKind抵抗計算書, PrintItemKind系統図, PrintItemKind入力チェック},
                            c.systems));
        EXPECT_EQ(run.sheetNames(), c.sheets);
    }

    // Nothing at all to show: the user is told, and nothing is output.
    ui::ScriptGuard script(failOnUnexpected());
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("出力する内容がありません。")));
    ItemRun none;
    EXPECT_FALSE(none.run({PrintItemKind系統図}, {2}));
}

// The print setting decides whether the lattice shows; the picture covers
// the whole page of the drawing.
TEST_F(Diagram, theGridIsDrawnOnlyWhenThePrintSettingAsks)
{
    draw(1);
    const QImage plain = SystemDiagram::Picture(1, false);
    const QImage grid = SystemDiagram::Picture(1, true);
    EXPECT_EQ(plain.size(), QSize(int(std::ceil(PaperWidth)), int(std::ceil(PaperHeight))));
    EXPECT_NE(plain, grid);
    EXPECT_EQ(plain, SystemDiagram::Picture(1, false));
}

// A printout paints each diagram on the pixels of the diagram before: what
// that one left (here a text the next drawing lacks, and its lattice or
// none) must not show through, with or without the lattice.
TEST_F(Diagram, aDiagramPaintedOnThePixelsOfAnotherIsTheSameAsOnePaintedAlone)
{
    draw(1, QStringLiteral("送風機室"));
    draw(2);
    const QSizeF frame(700, 480);
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "with the lattice" : "without the lattice");
        const QImage alone = SystemDiagram::Picture(2, grid, frame);
        QImage other = SystemDiagram::Picture(1, !grid, frame);
        ASSERT_EQ(other.size(), alone.size());
        ASSERT_NE(other, alone);
        const uchar *pixels = other.constBits();
        const QImage over = SystemDiagram::Picture(2, grid, frame, std::move(other));
        EXPECT_EQ(over.constBits(), pixels) << "painted on the pixels given";
        EXPECT_TRUE(over == alone);
    }
}

// One editor, loaded unseen, draws all the diagrams of a printout, one
// system after the other: nothing of the drawing before (its text, its
// portrait page and lattice) may stay in the next one's picture, and a page
// of another shape gets its own picture size. Each picture the item places
// is its system's picture painted alone, and the editor is gone after.
TEST_F(Diagram, diagramsDrawnOneAfterAnotherAreEachAsPaintedAlone)
{
    draw(1, QStringLiteral("送風機室"));
    draw(2, QStringLiteral("機械室"), true);
    draw(3);
    ItemRun run;
    ASSERT_TRUE(run.run({PrintItemKind系統図}, {1, 2, 3}));
    EXPECT_FALSE(frmCanvasMain::loaded());
    clsPelmoExBookSheet *sheet = run.open.book->Sheets()->FindByName(kSheet);
    ASSERT_EQ(sheet->Shapes()->Count(), 3);
    const QSizeF frame = sheet->MarkerRectangleSize(11, 12);
    for (int32_t K = 1; K <= 3; ++K) {
        SCOPED_TRACE("system " + std::to_string(K));
        const QImage placed = sheet->Shapes()->ItemByIndex(K)->Picture();
        const QImage alone = SystemDiagram::Picture(K, b->Grid(), frame);
        EXPECT_EQ(placed.size(), alone.size());
        EXPECT_TRUE(placed.convertToFormat(QImage::Format_RGB32) == alone.convertToFormat(QImage::Format_RGB32));
    }
}

// The diagram printed from a picture at one pixel per drawing unit came out
// jagged (about 110 dots per inch). The picture the item places has at least
// 300 pixels per inch of its printed width, and it is the same drawing: shrunk
// to the one-to-one size it carries about as much ink, which lines and texts
// of one image pixel, or symbols left at their one-to-one size, would not.
TEST_F(Diagram, thePictureIsFineEnoughFor300DpiAndLooksAsTheOneToOnePicture)
{
    draw(1, QStringLiteral("送風機室"));
    ItemRun run;
    ASSERT_TRUE(run.run({PrintItemKind系統図}, {1}));
    clsPelmoExBookSheet *sheet = run.open.book->Sheets()->FindByName(kSheet);
    ASSERT_EQ(sheet->Shapes()->Count(), 1);
    const QImage placed = sheet->Shapes()->ItemByIndex(1)->Picture();
    const QSizeF frame = sheet->MarkerRectangleSize(11, 12);
    const QRectF printed = clsPelmoExBook::PictureRect(QRectF(QPointF(), frame), placed.size(), true);
    EXPECT_GE(placed.width() / (printed.width() / 72.0), 300.0);
    EXPECT_GE(placed.height() / (printed.height() / 72.0), 300.0);

    const QImage oneToOne = SystemDiagram::Picture(1, false);
    const QImage shrunk =
        placed.scaled(oneToOne.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const auto ink = [](const QImage &image) {
        double sum = 0;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                sum += 255 - qGray(rgb.pixel(x, y));
        return sum;
    };
    const double ratio = ink(shrunk) / ink(oneToOne);
    EXPECT_GT(ratio, 0.75);
    EXPECT_LT(ratio, 1.33);
}

// The diagram is painted in the drawing colours and with the drawing font
// of the settings file, which the program takes at start-up: the editor
// loaded unseen for the printout must not fall back to its defaults.
TEST_F(Diagram, thePictureTakesTheDrawingColoursAndFontOfTheSettings)
{
    const CanvasFont keptFont = gCanvas().Font;
    draw(1, QStringLiteral("送風機室"));
    const auto count = [](const QImage &image, const std::function<bool(QRgb)> &take) {
        int n = 0;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                n += take(rgb.pixel(x, y)) ? 1 : 0;
        return n;
    };
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    const auto ink = [&](QRgb p) { return !red(p) && qGray(p) < 128; };
    const QImage before = SystemDiagram::Picture(1, false);

    // The colours of ducts (done and not yet done) made pure red (the
    // settings keep colours as the system's BGR numbers) and a large font,
    // stored as the drawing option dialog stores them and taken as the main
    // window takes them when the program starts.
    LineColorArray colors = LineColor;
    colors[1] = colors[2] = 0x0000FF;
    QFont font(gCanvas().Font.Name);
    font.setPointSizeF(gCanvas().Font.Size * 3);
    const clsINIFile ini;
    ini.SaveLineColor(colors);
    ini.SaveCanvasFont(font);
    LoadCanvasOption(ini);
    gCanvas().LoadFont(ini);
    const QImage after = SystemDiagram::Picture(1, false);
    gCanvas().Font = keptFont;

    EXPECT_EQ(count(before, red), 0);
    EXPECT_GT(count(after, red), 100) << "the ducts in the stored colour";
    EXPECT_GT(count(after, ink), count(before, ink) * 2) << "the text in the stored, larger font";
}

// An error in the diagram item (here a template whose picture frame lost its
// corner) is reported, and the items after it still run.
TEST_F(Diagram, anErrorOfTheDiagramIsReportedAndTheNextItemRuns)
{
    draw(1);
    xlsx::Workbook design = xlsx::readWorkbook(QString::fromUtf8(ZEL_TEMPLATE_FILE));
    xlsx::Sheet &diagram = design.sheets[size_t(design.sheetIndex(kSheet))];
    for (xlsx::CellRow &cells : diagram.cellRows)
        for (xlsx::Cell &cell : cells)
            if (diagram.text(cell) == u"#11")
                diagram.setValue(cell, QVariant());
    ui::ScriptGuard script(failOnUnexpected());
    script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("発生場所: [系統図].SetData()")));
    ItemRun run(design);
    ASSERT_TRUE(run.run({PrintItemKind系統図, PrintItemKind入力チェック}, {1}));
    EXPECT_EQ(run.items.FailedCount(), 1);
    EXPECT_EQ(run.at(QStringLiteral("入力チェックリスト"), 200).toString(), QStringLiteral("系統1"));
}

// The main window with a system selected in its system list.
class MainWindowOnSystem : public fitting::MainWindowLink
{
public:
    explicit MainWindowOnSystem(int32_t K) : m_position(K - 1) {}
    int32_t cmbKeitouListIndex() override { return m_position; }

private:
    int32_t m_position;
};

// With system 1 selected in the main window and its drawing damaged, the
// diagram of system 2 failed with a message about system 1: the editor
// loaded for the printout first loaded the main window's system. Each
// system is now loaded alone: system 2 prints without a word, and a
// printout of both reports system 1 by its name, leaves it out and prints
// system 2 on the first page block.
TEST_F(Diagram, aDamagedDrawingIsReportedUnderItsOwnSystemAndTheOthersPrint)
{
    draw(2);
    // System 1's drawing: a record whose number overflows 16 bits.
    b->WriteAisomeZu(1, {{Syurui::Flange, 1, 0, QString(40, QLatin1Char('0')) + QStringLiteral("99999")}}, 1);
    ASSERT_GE(b->AisomeZuObjectSuu(1), 1);
    MainWindowOnSystem main(1);
    const fitting::ScopedMainWindowLink link(&main);

    struct Case
    {
        const char *name;
        std::vector<int32_t> systems;
        bool reported;
    } cases[] = {
        {"system 2 alone", {2}, false},
        {"systems 1 and 2", {1, 2}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui::ScriptGuard script(failOnUnexpected());
        if (c.reported)
            script.expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("系統 ") + b->KeitouTitle(1)));
        ItemRun run;
        ASSERT_TRUE(run.run({PrintItemKind系統図}, c.systems));
        EXPECT_EQ(run.items.FailedCount(), c.reported ? 1 : 0);
        if (c.reported) {
            const QString said = script.shown().at(0).prompt;
            EXPECT_TRUE(said.contains(QStringLiteral("系統図は出力されません"))) << said.toStdString();
            EXPECT_FALSE(said.contains(b->KeitouTitle(2))) << said.toStdString();
        }
        clsPelmoExBookSheet *sheet = run.open.book->Sheets()->FindByName(kSheet);
        EXPECT_EQ(run.at(kSheet, 1).toString(), QStringLiteral("系統2  ダ  ク  ト  系  統  図"));
        EXPECT_EQ(sheet->PageCount(), 1);
        EXPECT_EQ(sheet->Shapes()->Count(), 1);
        EXPECT_FALSE(frmCanvasMain::loaded());
    }
}

// The typical request of a drawing-based project through the print dialog:
// every item for six systems gives the cover, two calculation sheets, the
// diagrams and the check list; the same pages go to a PDF printer (kept in
// the folder ZEL_SCREENSHOTS names, when it does, to be looked at). The
// workbook is of a size to mail: its diagrams, each a picture of millions of
// pixels, are stored compressed (stored raw they made it over 100 MB), and
// each is, pixel for pixel, the diagram as it prints.
TEST_F(Diagram, theTypicalRequestOfADrawingProjectGivesEverySheetAndPrints)
{
    for (int32_t K = 1; K <= 6; ++K) {
        makeSystem(K, QStringLiteral("系統%1").arg(K), rows(K == 2 ? 30 : 4));
        draw(K);
    }
    const QString shots = qEnvironmentVariable("ZEL_SCREENSHOTS");
    const QString pdf = (shots.isEmpty() ? modPublic::DocumentFolder : shots + QLatin1Char('/'))
                        + QStringLiteral("typical-request.pdf");
    const QString destination = modPublic::DocumentFolder + QStringLiteral("出力.xlsx");
    {
        frmInsatu form;
        form.cmdPrintItemAllSelect_Click();
        EXPECT_TRUE(form.chkPrintItem[2]->isChecked());
        ui::ScriptGuard script(failOnUnexpected());
        script.expect(ui::Answer::save(destination));
        // The one printer of a machine without a print queue.
        script.expect(ui::Answer::save(pdf, QStringLiteral("印刷結果を名前を付けて保存")));
        script.expect(ui::Answer::msgBox(ui::vbNo, QStringLiteral("出力したExcelファイルを表示しますか?")));
        form.cmdPrintAndExcelOut->click();
    }
    const xlsx::Workbook written = xlsx::readWorkbook(destination);
    QStringList names;
    for (const xlsx::Sheet &sheet : written.sheets)
        names << sheet.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("表紙"), QStringLiteral("抵抗計算書 1-5"), QStringLiteral("抵抗計算書 6"),
                                  kSheet, QStringLiteral("入力チェックリスト")}));
    EXPECT_EQ(written.sheets[3].pictures.size(), 6u);
    EXPECT_TRUE(QFile::exists(pdf));

    const qint64 bytes = QFileInfo(destination).size();
    EXPECT_LT(bytes, 10 * 1024 * 1024) << bytes << " bytes";
    QSizeF frame;
    {
        ItemRun run;
        frame = run.open.book->Sheets()->FindByName(kSheet)->MarkerRectangleSize(11, 12);
    }
    for (size_t k = 0; k < written.sheets[3].pictures.size(); ++k) {
        SCOPED_TRACE("system " + std::to_string(k + 1));
        QImage embedded;
        ASSERT_TRUE(embedded.loadFromData(written.sheets[3].pictures[k].data));
        const QImage painted = SystemDiagram::Picture(int32_t(k + 1), b->Grid(), frame);
        EXPECT_EQ(embedded.size(), painted.size());
        EXPECT_TRUE(embedded.convertToFormat(QImage::Format_ARGB32) == painted.convertToFormat(QImage::Format_ARGB32));
    }
}

} // namespace
