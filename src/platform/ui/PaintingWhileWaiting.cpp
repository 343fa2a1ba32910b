#include "platform/ui/PaintingWhileWaiting.h"

#include "platform/Waiting.h"

#include <QApplication>
#include <QBackingStore>
#include <QPointer>
#include <QRegion>
#include <QThread>
#include <QWidget>

#include <vector>

namespace ui {
namespace {

void paintShownWindows()
{
    // Only the program's thread may touch the windows.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    // A paint handler that itself waits paints nothing more: the windows are
    // being painted already.
    static bool painting = false;
    if (painting)
        return;
    painting = true;
    std::vector<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows.emplace_back(window);
    for (const QPointer<QWidget> &window : windows) {
        if (!window || !window->isVisible() || window->isMinimized())
            continue;
        // repaint, not update: update only asks the event loop for a paint,
        // which does not run while the wait lasts.
        window->repaint();
        // The screen lost what a window closed over this one or a window of
        // another program covered: the display server says so by expose
        // events, which the wait does not read. repaint puts back only what
        // Qt itself painted anew, and it leaves out an opaque child (a
        // grid's cells) that was not changed. The whole window goes to the
        // screen from its backing store instead.
        if (QBackingStore *store = window->backingStore(); store && window->windowHandle())
            store->flush(QRegion(window->rect()), window->windowHandle());
    }
    painting = false;
}

// The wait pointer over every window of the program while its thread waits.
void showWaiting(bool waits)
{
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;
    if (waits)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace

void installPaintingWhileWaiting()
{
    zel::PaintWindows.install(&paintShownWindows);
    zel::ShowWaiting.install(&showWaiting);
}

} // namespace ui
