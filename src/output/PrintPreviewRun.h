// The print preview of an output run, shown while the run still writes its
// pages. The print items write the sheets in workbook order and never go
// back to a sheet they have left; each sheet they have left is finished for
// print at once (its page settings, pictures, zoom and texts, as the
// workbook's output step finishes every sheet) and its pages go to the
// preview. So the window opens as soon as the items have written their first
// sheet, and they write the rest a step at a time between the window's
// events while the user reads; meanwhile the progress window stands in the
// preview's corner. Closing the preview, or キャンセル in the progress
// window, stops them at their next step, and nothing of a stopped run is
// shown any longer. All of it runs on the GUI thread.
#pragma once

#include "output/clsPelmoExBook.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>

class PrintPreviewWindow;
class QWidget;
class clsPrintItems;
class frmPrinting;

class PrintPreviewRun : public QObject
{
    Q_OBJECT

public:
    // `pageSettings` gives a sheet its header and margins before it is
    // finished.
    PrintPreviewRun(clsPrintItems &items, clsPelmoExBook &book,
                    std::function<void(clsPelmoExBookSheet &)> pageSettings);
    ~PrintPreviewRun() override;

    // With the items' run begun (clsPrintItems::Start): writes until the
    // items have left their first sheet, then shows the preview modally over
    // `owner` until the user closes it, while the items write the rest; the
    // progress window stands in the preview's corner until they are done.
    // False when the run was cancelled or failed before the preview opened,
    // or cancelled or failed while it was open (which closes it).
    bool Run(const PrinterChoice &printer, QWidget *owner, frmPrinting *progress);

private:
    // One step of the items, then the sheets they have left finished and
    // shown; false when the items are done or stopped.
    bool step();
    // Finishes and shows the sheets up to that position.
    void finishSheets(int32_t upTo);
    // Begins writing the rest while the user reads.
    void beginMaking();
    // The next step, each time the event loop comes round.
    void makeMore();
    // Ends a run the user stopped or that failed: the preview is closed.
    void abandon();
    // Puts the progress window into the preview's corner, or takes it back.
    void showProgressInPreview(bool inPreview);

    clsPrintItems &m_items;
    clsPelmoExBook &m_book;
    std::function<void(clsPelmoExBookSheet &)> m_pageSettings;
    PrinterChoice m_printer;
    PrintPreviewWindow *m_window = nullptr;
    QPointer<frmPrinting> m_progress;
    QWidget *m_progressOwner = nullptr;
    Qt::WindowFlags m_progressFlags;
    QTimer m_next;
    int32_t m_finished = 0; // the sheets finished and shown, from the first
    bool m_outputBegun = false;
    bool m_making = false;   // the rest is being written
    bool m_closed = false;   // the preview was closed
    bool m_stopped = false;  // cancelled, or failed
};
