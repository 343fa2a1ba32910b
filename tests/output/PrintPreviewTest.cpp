// The print preview through the print dialog's 印刷プレビュー button: the
// pages it shows against the program's own PDF of the same output, and its
// page turning.
#include "PreviewCatcher.h"
#include "PrintDialogFixture.h"
#include "PrintQueue.h"

#include "output/workbook/WorkbookPrinter.h"
#include "platform/ui/ScriptGuard.h"

#include <QImage>
#include <QLabel>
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

} // namespace
