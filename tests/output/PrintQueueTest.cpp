// Printing through a real print queue (a CUPS scheduler of the test's own
// with the cups-pdf printer): what the queue receives from the print
// dialog's 印刷 button against the program's own PDF of the same output.
#include "PrintDialogFixture.h"
#include "PrintQueue.h"

#include "common/QtWarnings.h"

#include "output/workbook/WorkbookPrinter.h"
#include "platform/ui/ScriptGuard.h"

#include <QComboBox>
#include <QPushButton>

#include <QCheckBox>
#include <QFile>
#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace outputtest;

namespace {

// Whether a page that came out of the queue shows the same page as one of
// the program's own PDF: the same paper, and the ink in the same place. A
// landscape page comes out as it comes out of a printer fed with portrait
// paper, on a portrait sheet with the page turned a quarter (either way).
bool samePage(const QImage &queued, const PdfPage &queuedPaper, const QImage &own, const PdfPage &ownPaper,
              std::string &why)
{
    if (std::minmax(queuedPaper.width, queuedPaper.height) != std::minmax(ownPaper.width, ownPaper.height)) {
        why = "another paper";
        return false;
    }
    const QRectF want = inkBox(own);
    const bool turned = (queuedPaper.width > queuedPaper.height) != (ownPaper.width > ownPaper.height);
    double best = 1.0;
    for (const int angle : turned ? std::vector<int>{90, -90} : std::vector<int>{0}) {
        const QRectF got = inkBox(queued.transformed(QTransform().rotate(angle)));
        best = std::min({best, std::max({std::abs(got.left() - want.left()), std::abs(got.top() - want.top()),
                                         std::abs(got.right() - want.right()), std::abs(got.bottom() - want.bottom())})});
    }
    why = "the ink is " + std::to_string(best) + " of the page away";
    return best < 0.02;
}

// The dialog lists the system's queue besides "PDF に保存"; 印刷 on it sends
// the whole output, and the queue puts out the pages of the program's own
// PDF: as many, each whole and turned as its sheet prints, whether the job
// begins with the portrait cover or with a landscape sheet; and Qt refuses
// no page its paper on the way.
TEST_F(PrintDialog, aPrintQueueReceivesThePagesOfTheProgramsOwnPdf)
{
    PrintQueue queue;
    if (!queue.unavailable().isEmpty())
        GTEST_SKIP() << queue.unavailable().toStdString();
    ASSERT_TRUE(queue.failure().isEmpty()) << queue.failure().toStdString();
    makeTypicalRequest();

    openDialog();
    QStringList listed;
    for (int i = 0; i < form->cboPrinter->count(); ++i)
        listed << form->cboPrinter->itemText(i);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{xlsx::pdfPrinterName(), PrintQueue::name()}));

    const bool withCover[] = {true, false};
    for (int job = 0; job < 2; ++job) {
        SCOPED_TRACE(withCover[job] ? "with the cover" : "without the cover");
        const auto choose = [&] {
            form->chkPrintItem[0]->setChecked(withCover[job]);
            form->UpdateButtons();
        };
        const QString jobFolder = testsupport::makeTempFolder(QStringLiteral("job%1").arg(job));
        const QString own = jobFolder + QStringLiteral("own.pdf");
        openDialogForEverything(xlsx::pdfPrinterName());
        choose();
        {
            ui::ScriptGuard script(failOnUnexpected());
            script.expect(ui::Answer::save(own));
            form->cmdPrint->click();
        }
        const std::vector<PdfPage> ownPapers = pdfPages(own);
        ASSERT_GT(ownPapers.size(), 2u);
        EXPECT_EQ(ownPapers.front(), withCover[job] ? (PdfPage{595, 842}) : (PdfPage{842, 595}));
        EXPECT_EQ(ownPapers.back(), (PdfPage{842, 595}));

        openDialogForEverything(PrintQueue::name());
        choose();
        {
            QtWarnings warnings;
            ui::ScriptGuard script(failOnUnexpected());
            form->cmdPrint->click();
            EXPECT_EQ(QtWarnings::take(), QStringList());
        }
        const QString received = queue.waitForJob(job);
        ASSERT_FALSE(received.isEmpty()) << queue.log().toStdString();
        QFile::copy(received, jobFolder + QStringLiteral("queued.pdf"));
        const std::vector<PdfPage> queuedPapers = pdfPages(received);
        ASSERT_EQ(queuedPapers.size(), ownPapers.size());
        const std::vector<QImage> ownPages = renderPdf(own), queuedPages = renderPdf(jobFolder + QStringLiteral("queued.pdf"));
        ASSERT_EQ(ownPages.size(), ownPapers.size()) << "pdftoppm (poppler-utils) renders the PDF";
        ASSERT_EQ(queuedPages.size(), queuedPapers.size());
        for (size_t i = 0; i < ownPages.size(); ++i) {
            std::string why;
            EXPECT_TRUE(samePage(queuedPages[i], queuedPapers[i], ownPages[i], ownPapers[i], why))
                << "page " << i + 1 << ": " << why;
        }
    }
}

} // namespace
