#include "output/PrintPreviewRun.h"

#include "output/PrintPreviewWindow.h"
#include "output/clsPrintItems.h"
#include "output/frmPrinting.h"
#include "output/workbook/XlsCreator.h"
#include "platform/VbError.h"
#include "platform/ZelAssert.h"
#include "platform/ui/Application.h"

namespace {

// Should the preview paint no page (a window that is never exposed), the
// rest is written all the same after this long.
constexpr int kMakeUnshownAfterMs = 250;

} // namespace

PrintPreviewRun::PrintPreviewRun(clsPrintItems &items, clsPelmoExBook &book,
                                 std::function<void(clsPelmoExBookSheet &)> pageSettings)
    : m_items(items), m_book(book), m_pageSettings(std::move(pageSettings))
{
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, ui::guarded([this] { makeMore(); }));
    // The items' cancel points see the preview closed as they see キャンセル,
    // so that an item that asks within its step (a diagram before each
    // picture) stops there too.
    connect(&m_items, &clsPrintItems::CancelStatus, this, [this](bool &cancel) {
        if (m_closed)
            cancel = true;
    });
}

PrintPreviewRun::~PrintPreviewRun() = default;

bool PrintPreviewRun::Run(const PrinterChoice &printer, QWidget *owner, frmPrinting *progress)
{
    m_printer = printer;
    m_progress = progress;
    PrintPreviewWindow window(owner);
    m_window = &window;
    // What the first page needs, first: the items' steps until they have
    // left their first sheet, with their cancel points as in any output.
    while (m_finished == 0 && !m_stopped && step()) {
    }
    if (!m_stopped && m_progress && m_progress->CancelFlg())
        m_stopped = true;
    if (m_stopped || (!m_items.Running() && !window.isComplete())) {
        m_items.Stop();
        m_window = nullptr;
        return false;
    }
    // The rest is written from the event loop, once the first page is on
    // the screen (at once when the sheets so far have no page).
    connect(&window, &PrintPreviewWindow::pageShown, this, &PrintPreviewRun::beginMaking);
    QTimer::singleShot(window.pageCount() > 0 ? kMakeUnshownAfterMs : 0, this, [this] { beginMaking(); });
    // Closing the preview stops the writing at once, also while an item
    // lets the events through within its step.
    connect(&window, &QDialog::finished, this, [this] {
        m_closed = true;
        m_next.stop();
    });
    // With every page made the progress window has nothing more to show.
    if (window.isComplete() && m_progress)
        m_progress->hide();
    Q_EMIT m_book.PrintPreviewStart();
    window.exec();
    m_closed = true;
    m_next.stop();
    // Closed while the items were still writing: they stop where they are.
    m_items.Stop();
    showProgressInPreview(false);
    m_window = nullptr;
    return !m_stopped;
}

bool PrintPreviewRun::step()
{
    m_book.ResetSheetUse();
    const bool going = m_items.Step();
    int32_t written = m_finished;
    if (going) {
        const int32_t lowest = m_book.LowestSheetUsed();
        if (lowest != INT32_MAX) {
            // An item that went back to a sheet already shown would change
            // pages the user has seen.
            ZEL_ASSERT(lowest > m_finished, return true);
            written = lowest - 1;
        }
    } else if (m_items.Result()) {
        written = m_book.SheetCount();
    } else {
        // Cancelled, or failed outside the items: what is shown is not the
        // output (unless the user closed it, which stopped them).
        m_stopped = !m_closed;
        return false;
    }
    try {
        if (written > m_finished || !going)
            finishSheets(written);
    } catch (const VbError &error) {
        clsPelmoExBook::ShowOutputError(error);
        m_stopped = true;
    }
    if (m_stopped) {
        m_items.Stop();
        return false;
    }
    if (!going) {
        Q_EMIT m_book.ProgressEnd();
        m_window->setComplete();
    }
    return going;
}

void PrintPreviewRun::finishSheets(int32_t upTo)
{
    if (!m_outputBegun) {
        m_outputBegun = true;
        m_book.BeginOutput();
        if (!m_book.SetPrinter(m_printer, true)) {
            m_stopped = true;
            return;
        }
    }
    XlsCreator &creator = *m_book.Creator();
    while (m_finished < upTo) {
        clsPelmoExBookSheet &wrapper = *m_book.Sheets()->ItemByIndex(m_finished + 1);
        m_pageSettings(wrapper);
        // The items are done with the sheet, and the book is closed unsaved
        // after the preview: the sheet moves into a book of its own, with
        // the formats it prints with, which the window keeps. An empty sheet
        // of the same name stands in its place.
        auto own = std::make_unique<xlsx::Workbook>();
        own->formats = creator.book().formats;
        xlsx::Sheet &written = creator.sheet(m_finished);
        own->sheets.push_back(std::move(written));
        written = xlsx::Sheet();
        written.name = own->sheets.front().name;
        if (!m_book.FinishSheet(*own, own->sheets.front(), wrapper)) {
            m_stopped = true;
            return;
        }
        ++m_finished;
        m_window->addSheet(std::move(own));
    }
}

void PrintPreviewRun::beginMaking()
{
    if (m_making || m_closed || !m_items.Running())
        return;
    m_making = true;
    showProgressInPreview(true);
    m_next.start();
}

void PrintPreviewRun::makeMore()
{
    if (m_closed)
        return;
    if (m_progress && m_progress->CancelFlg())
        m_stopped = true;
    if (!m_stopped && step()) {
        // Unless the preview was closed while an item let the events through.
        if (!m_closed)
            m_next.start();
        return;
    }
    if (m_stopped)
        abandon();
    else
        showProgressInPreview(false);
}

void PrintPreviewRun::abandon()
{
    m_items.Stop();
    showProgressInPreview(false);
    if (m_window && !m_closed)
        m_window->reject();
}

void PrintPreviewRun::showProgressInPreview(bool inPreview)
{
    frmPrinting *progress = m_progress;
    if (!progress || !m_window)
        return;
    if (!inPreview) {
        if (progress->window() == m_window) {
            progress->hide();
            progress->setParent(m_progressOwner, m_progressFlags);
            m_window->setCornerPanel(nullptr);
        }
        return;
    }
    // The preview is modal, and a window of its own would be kept from the
    // user or lost behind it: the progress window goes into the preview's
    // corner while the pages are made, and back when they are.
    m_progressOwner = progress->parentWidget();
    m_progressFlags = progress->windowFlags();
    m_window->setCornerPanel(progress);
}
