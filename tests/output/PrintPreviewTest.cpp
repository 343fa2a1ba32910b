// The print preview through the print dialog's 印刷プレビュー button: the
// pages it shows against the program's own PDF of the same output, and its
// page turning.
#include "DiagramFixture.h"
#include "PreviewCatcher.h"
#include "PrintDialogFixture.h"
#include "PrintQueue.h"

#include "output/workbook/WorkbookPrinter.h"
#include "platform/ui/ScriptGuard.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

using namespace outputtest;

namespace {

// Every page of the typical request appears in the preview on its own
// sheet's paper and orientation, whole: each page's shape and the place of
// its ink match the program's own PDF of the same output page for page.
TEST_F(PrintDialog, thePreviewShowsEveryPageAsTheProgramPrintsIt)
{
    makeTypicalRequest();
    const QString pdf = testsupport::makeTempFolder(QStringLiteral("own")) + QStringLiteral("own.pdf");
    printOwnPdf(pdf);
    const std::vector<PdfPage> papers = pdfPages(pdf);
    const std::vector<QImage> printed = renderPdf(pdf);
    // The cover, the calculation sheets of systems 1 to 5 (two pages for
    // system 2) and of system 6, and the check list pages of each system
    // (two for system 2).
    ASSERT_EQ(papers.size(), 1u + 6 + 1 + 7);
    ASSERT_EQ(printed.size(), papers.size()) << "pdftoppm (poppler-utils) renders the PDF";
    EXPECT_EQ(papers.front(), (PdfPage{595, 842})) << "the cover is portrait";
    EXPECT_EQ(papers.back(), (PdfPage{842, 595})) << "the check lists are landscape";

    openDialogForEverything(xlsx::pdfPrinterName());
    int shown = 0;
    PreviewCatcher catcher([&](PrintPreviewWindow &window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("印刷プレビュー"));
        ASSERT_EQ(window.pageCount(), int(papers.size()));
        for (int i = 0; i < window.pageCount(); ++i) {
            if (i > 0)
                window.cmdNext->click();
            ASSERT_TRUE(PreviewCatcher::waitShown(window)) << "page " << i + 1;
            EXPECT_EQ(window.currentPage(), i);
            const QImage image = window.shownImage();
            const double paperRatio = double(papers[size_t(i)].width) / papers[size_t(i)].height;
            EXPECT_NEAR(double(image.width()) / image.height(), paperRatio, 0.02) << "page " << i + 1;
            const QRectF ink = inkBox(image), expected = inkBox(printed[size_t(i)]);
            ASSERT_FALSE(expected.isEmpty()) << "page " << i + 1;
            for (const auto &[got, want] : {std::pair{ink.left(), expected.left()}, {ink.top(), expected.top()},
                                             {ink.right(), expected.right()}, {ink.bottom(), expected.bottom()}})
                EXPECT_NEAR(got, want, 0.02) << "page " << i + 1;
            ++shown;
            // Kept to be looked at when ZEL_SCREENSHOTS names a folder.
            if (const QString shots = qEnvironmentVariable("ZEL_SCREENSHOTS"); !shots.isEmpty() && i < 2)
                window.grab().save(shots + QStringLiteral("/preview-page%1.png").arg(i + 1));
        }
    });
    ui::ScriptGuard script(failOnUnexpected());
    form->cmdPreview->click();
    EXPECT_EQ(catcher.windows, 1);
    EXPECT_EQ(shown, int(papers.size()));
    EXPECT_FALSE(form->Unloaded()) << "the dialog comes back after the preview";
}

// The buttons, the page box and the keys turn the pages, within the first
// and the last; the page box and the sheet's name follow.
TEST_F(PrintDialog, thePreviewTurnsItsPagesByButtonPageBoxAndKey)
{
    makeTypicalRequest();
    openDialogForEverything(xlsx::pdfPrinterName());
    std::vector<std::string> faults;
    PreviewCatcher catcher([&](PrintPreviewWindow &window) {
        const int last = window.pageCount() - 1;
        struct Step
        {
            const char *name;
            std::function<void()> act;
            int page;
        };
        const Step steps[] = {
            {"previous on the first page", [&] { window.cmdPrevious->click(); }, 0},
            {"next", [&] { window.cmdNext->click(); }, 1},
            {"page down", [&] { QTest::keyClick(&window, Qt::Key_PageDown); }, 2},
            {"page up", [&] { QTest::keyClick(&window, Qt::Key_PageUp); }, 1},
            {"last", [&] { window.cmdLast->click(); }, last},
            {"next on the last page", [&] { window.cmdNext->click(); }, last},
            {"home", [&] { QTest::keyClick(&window, Qt::Key_Home); }, 0},
            {"end", [&] { QTest::keyClick(&window, Qt::Key_End); }, last},
            {"first", [&] { window.cmdFirst->click(); }, 0},
            {"page 9 typed", [&] { window.spnPage->setValue(9); }, 8},
        };
        for (const Step &step : steps) {
                step.act();
            if (window.currentPage() != step.page || window.spnPage->value() != step.page + 1)
                faults.push_back(std::string(step.name) + ": page " + std::to_string(window.currentPage() + 1));
            if (!PreviewCatcher::waitShown(window))
                faults.push_back(std::string(step.name) + ": nothing painted");
            const bool first = step.page == 0, atLast = step.page == last;
            if (window.cmdFirst->isEnabled() == first || window.cmdPrevious->isEnabled() == first
                || window.cmdNext->isEnabled() == atLast || window.cmdLast->isEnabled() == atLast)
                faults.push_back(std::string(step.name) + ": buttons");
        }
        // Page 9 is the first check list page, after the cover and seven
        // pages of calculation sheets.
        EXPECT_EQ(window.lblSheet->text(), QStringLiteral("入力チェックリスト"));
        EXPECT_EQ(window.lblPageCount->text(), QStringLiteral("/ %1").arg(last + 1));
    });
    ui::ScriptGuard script(failOnUnexpected());
    form->cmdPreview->click();
    EXPECT_EQ(catcher.windows, 1);
    EXPECT_EQ(faults, std::vector<std::string>());
}

// The preview opens before its pages are all made. The tests below open it
// on the cover, while the calculation sheets and the check list are still
// being written: six systems of four rows, the second of thirty (two pages
// of calculation sheet) and the last of twelve, so that the last page (its
// check list) differs from the one before.
class PreviewWhileWriting : public PrintDialog
{
protected:
    void SetUp() override
    {
        PrintDialog::SetUp();
        for (int32_t K = 1; K <= 6; ++K)
            makeSystem(K, QStringLiteral("系統%1").arg(K), rows(K == 2 ? 30 : K == 6 ? 12 : 4));
        openDialogForEverything(xlsx::pdfPrinterName());
        // A header and margins of the project's own, which every sheet gets.
        form->chkBukkenNameOutput->setChecked(true);
        form->txt件名->setText(QStringLiteral("見本ビル新築工事"));
        for (QSpinBox *margin : form->txtMargin)
            margin->setValue(margin->value() + 7);
        QObject::connect(form.get(), &frmInsatu::RunStarted, form.get(), [this] {
            QObject::connect(form->PrintItems(), &clsPrintItems::Progress, form.get(),
                             [this](const QString &name, int32_t) { itemsBegun << name; });
        });
    }

    // The preview's pages, each as the window paints it, at a point of
    // paper to a pixel (on the screen the scale follows the window's room).
    static std::vector<QImage> everyPage(const PrintPreviewWindow &window)
    {
        std::vector<QImage> pages;
        for (int i = 0; i < window.pageCount(); ++i) {
            QImage page(window.paperPoints(i).toSize(), QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            window.paintPage(painter, i);
            pages.push_back(page);
        }
        return pages;
    }

    QStringList itemsBegun;
};

// Asked for at once, the last page is waited for and then shown: the page
// the window ends on is the output's last page, the same as when it is
// asked for with every page made (without the wait, the last page made so
// far would be taken for the last).
TEST_F(PreviewWhileWriting, theLastPageAskedForAtOnceIsTheOutputsLastPage)
{
    bool madeWhenAsked = true;
    PreviewCatcher catcher(
        [&](PrintPreviewWindow &window) {
            madeWhenAsked = window.isComplete();
            window.cmdLast->click();
            ASSERT_TRUE(PreviewCatcher::waitComplete(window));
            ASSERT_TRUE(PreviewCatcher::waitShown(window));
            // The cover, 2 + 5 calculation sheet pages, 2 + 5 check list pages.
            ASSERT_EQ(window.pageCount(), 15);
            EXPECT_EQ(window.currentPage(), 14);
            EXPECT_EQ(window.spnPage->value(), 15);
            EXPECT_EQ(window.lblSheet->text(), QStringLiteral("入力チェックリスト"));
            EXPECT_FALSE(window.cmdLast->isEnabled());
            const QImage asked = window.shownImage();

            window.cmdFirst->click();
            window.cmdLast->click();
            ASSERT_TRUE(PreviewCatcher::waitShown(window));
            EXPECT_EQ(asked, window.shownImage());
            window.cmdPrevious->click();
            ASSERT_TRUE(PreviewCatcher::waitShown(window));
            EXPECT_NE(asked, window.shownImage()) << "the last two pages look alike: the test shows nothing";
        },
        PreviewCatcher::When::FirstPageShown);
    ui::ScriptGuard script(failOnUnexpected());
    form->cmdPreview->click();
    EXPECT_EQ(catcher.windows, 1);
    EXPECT_FALSE(madeWhenAsked) << "the preview opened with every page made";
}

// While the pages are made, 最終ページ waits for a page not made yet: the
// page box showed it as "16 / 15 (作成中...)", a page beyond the count, and
// 次ページ and 最終ページ moved as the count grew and when "(作成中...)" went.
// The box shows no page beyond the count at any time, and the buttons keep
// their place from the window's first page to its last.
TEST_F(PreviewWhileWriting, thePageBoxNeverShowsAPageBeyondTheCountAndTheButtonsKeepTheirPlace)
{
    bool madeWhenAsked = true;
    PreviewCatcher catcher(
        [&](PrintPreviewWindow &window) {
            madeWhenAsked = window.isComplete();
            window.layout()->activate();
            QPushButton *const moved[] = {window.cmdNext, window.cmdLast};
            std::vector<QRect> places;
            for (QPushButton *button : moved)
                places.push_back(button->geometry());
            QStringList faults;
            const auto look = [&](const char *when) {
                window.layout()->activate();
                const int shown = window.spnPage->text().trimmed().toInt();
                if (shown > window.pageCount())
                    faults << QStringLiteral("%1: %2 %3").arg(QLatin1String(when), window.spnPage->text(),
                                                               window.lblPageCount->text());
                for (size_t i = 0; i < std::size(moved); ++i)
                    if (moved[i]->geometry() != places[i])
                        faults << QStringLiteral("%1: %2 moved").arg(QLatin1String(when), moved[i]->text());
            };
            window.cmdNext->click();
            look("next page");
            window.cmdLast->click();
            look("last page asked for");
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    look("while the pages are made");
                    return window.isComplete();
                },
                30000));
            ASSERT_TRUE(PreviewCatcher::waitShown(window));
            look("every page made");
            EXPECT_EQ(window.currentPage(), 14);
            EXPECT_EQ(window.spnPage->text(), QStringLiteral("15"));
            EXPECT_EQ(window.lblPageCount->text(), QStringLiteral("/ 15"));
            faults.removeDuplicates();
            EXPECT_EQ(faults, QStringList());
        },
        PreviewCatcher::When::FirstPageShown);
    ui::ScriptGuard script(failOnUnexpected());
    form->cmdPreview->click();
    EXPECT_EQ(catcher.windows, 1);
    EXPECT_FALSE(madeWhenAsked) << "the preview opened with every page made";
}

// Every page of the preview is the page of the same output made at once,
// pixel for pixel: writing the output while it is shown changes no page,
// page order, header or total.
TEST_F(PreviewWhileWriting, itsPagesAreThoseOfTheOutputMadeAtOnce)
{
    bool madeWhenShown = true;
    std::vector<QImage> whileWriting, atOnce;
    PreviewCatcher catcher(
        [&](PrintPreviewWindow &window) {
            madeWhenShown = window.isComplete();
            ASSERT_TRUE(PreviewCatcher::waitComplete(window));
            whileWriting = everyPage(window);
        },
        PreviewCatcher::When::FirstPageShown);
    {
        ui::ScriptGuard script(failOnUnexpected());
        form->cmdPreview->click();
    }
    EXPECT_FALSE(madeWhenShown);

    // The same output made whole, then shown, as the workbook's output step
    // shows a finished book.
    const QString copy = testsupport::makeTempFolder(QStringLiteral("whole")) + frmInsatu::TemplateFileName;
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZEL_TEMPLATE_FILE), copy));
    XlsCreator creator;
    clsTemporaryFiles files;
    files.Init(nullptr);
    clsPelmoExBook book;
    book.Init(&creator, &files);
    ASSERT_TRUE(book.OpenBook(copy));
    clsPrintItems items;
    items.Init(gBukkenData, form->SelectedSystems());
    form->SetPrintItems(items);
    ASSERT_TRUE(items.SetData(book));
    form->SetPageSettings(book);
    {
        PreviewCatcher whole([&](PrintPreviewWindow &window) { atOnce = everyPage(window); });
        ui::ScriptGuard script(failOnUnexpected());
        EXPECT_TRUE(book.OutputBook({xlsx::pdfPrinterName(), {}}, false, false, true));
    }
    book.Term();
    files.Term();
    ASSERT_EQ(whileWriting.size(), 15u);
    ASSERT_EQ(atOnce.size(), whileWriting.size());
    for (size_t i = 0; i < atOnce.size(); ++i) {
        EXPECT_TRUE(atOnce[i] == whileWriting[i]) << "page " << i + 1;
    }
}

// Closing the preview while its pages are made stops the writing there: no
// item begins after it, no message, no file of the run is left, the dialog
// comes back, and the next preview shows every page.
TEST_F(PreviewWhileWriting, closingItStopsTheWritingCleanly)
{
    bool madeWhenClosed = true;
    QStringList begunWhenClosed;
    PreviewCatcher catcher(
        [&](PrintPreviewWindow &window) {
            madeWhenClosed = window.isComplete();
            begunWhenClosed = itemsBegun;
            window.cmdClose->click();
            QTest::qWait(50);
        },
        PreviewCatcher::When::FirstPageShown);
    ui::ScriptGuard script(failOnUnexpected());
    form->cmdPreview->click();
    EXPECT_FALSE(madeWhenClosed);
    EXPECT_FALSE(begunWhenClosed.contains(QStringLiteral("入力チェックリスト")));
    EXPECT_EQ(itemsBegun, begunWhenClosed);
    EXPECT_EQ(form->Printing(), nullptr);
    EXPECT_EQ(runFilesLeft(), QStringList());
    EXPECT_FALSE(form->Unloaded());
    EXPECT_TRUE(form->ReshowAfterRun());

    int pages = 0;
    PreviewCatcher again([&](PrintPreviewWindow &window) { pages = window.pageCount(); });
    form->cmdPreview->click();
    EXPECT_EQ(pages, 15);
    EXPECT_EQ(runFilesLeft(), QStringList());
}

// The progress window stays in view and usable while the pages are made,
// although the preview is modal: キャンセル there stops the writing and
// closes the preview, whose pages would be only part of the output.
TEST_F(PreviewWhileWriting, cancellingInTheProgressWindowStopsTheWritingAndClosesThePreview)
{
    bool madeWhenCancelled = true, closed = false;
    QStringList begunWhenCancelled;
    PreviewCatcher catcher(
        [&](PrintPreviewWindow &window) {
            madeWhenCancelled = window.isComplete();
            frmPrinting *progress = form->Printing();
            ASSERT_NE(progress, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible(); }, 5000));
            begunWhenCancelled = itemsBegun;
            // A click through the window system, which does not reach a
            // window under a modal one.
            QWidget *shownIn = progress->window();
            QTest::mouseClick(shownIn->windowHandle(), Qt::LeftButton, {},
                              progress->cmdCancel->mapTo(shownIn, progress->cmdCancel->rect().center()));
            closed = QTest::qWaitFor([&] { return !window.isVisible(); }, 10000);
        },
        PreviewCatcher::When::FirstPageShown);
    ui::ScriptGuard script(failOnUnexpected());
    form->cmdPreview->click();
    EXPECT_FALSE(madeWhenCancelled);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(begunWhenCancelled.contains(QStringLiteral("入力チェックリスト")));
    EXPECT_EQ(itemsBegun, begunWhenCancelled);
    EXPECT_EQ(form->Printing(), nullptr);
    EXPECT_EQ(runFilesLeft(), QStringList());
    EXPECT_FALSE(form->Unloaded());
}

// A drawing project, whose diagrams are drawn in one step that lets the
// events through before each picture: the preview closed there (between two
// pictures, one of them still being stored) stops the drawing at once, the
// check list is not begun, and no picture file of the run is left.
TEST_F(Diagram, closingThePreviewWhileTheDiagramsAreDrawnStopsThem)
{
    for (int32_t K = 1; K <= 3; ++K)
        draw(K);
    frmInsatu form;
    form.show();
    form.cmdPrintItemAllSelect_Click();
    QStringList begun;
    int picturesAsked = 0, picturesDrawn = 0;
    QPointer<PrintPreviewWindow> preview;
    QObject::connect(&form, &frmInsatu::RunStarted, &form, [&] {
        clsPrintItems *items = form.PrintItems();
        QObject::connect(items, &clsPrintItems::Progress, &form, [&, items](const QString &name, int32_t) {
            begun << name;
            // Connected after the preview's own, so it hears the answer.
            if (name == kDiagramSheet)
                QObject::connect(items, &clsPrintItems::CancelStatus, &form,
                                 [&](bool &cancel) { picturesDrawn += cancel ? 0 : 1; });
        });
        // The user's click, taken in while the diagram asks whether to go on.
        QObject::connect(items, &clsPrintItems::CancelStatus, &form, [&](bool &) {
            if (!begun.isEmpty() && begun.back() == kDiagramSheet && ++picturesAsked == 2 && preview)
                preview->cmdClose->click();
        });
    });
    bool closed = false;
    PreviewCatcher catcher(
        [&](PrintPreviewWindow &window) {
            preview = &window;
            closed = QTest::qWaitFor([&] { return !window.isVisible(); }, 30000);
        },
        PreviewCatcher::When::FirstPageShown);
    ui::ScriptGuard script(failOnUnexpected());
    form.cmdPreview->click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(picturesDrawn, 1) << "the diagrams went on after the preview was closed";
    EXPECT_EQ(begun, (QStringList{QStringLiteral("表紙"), QStringLiteral("抵抗計算書"), kDiagramSheet}));
    EXPECT_EQ(QDir(OutputRunFiles::Folder()).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(form.Unloaded());
}

} // namespace
