#include "platform/ui/PaintingWhileWaiting.h"

#include "platform/Waiting.h"

#include <QApplication>
#include <QPointer>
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
    // repaint, not update: update only asks the event loop for a paint,
    // which does not run while the wait lasts.
    for (const QPointer<QWidget> &window : windows)
        if (window && window->isVisible() && !window->isMinimized())
            window->repaint();
    painting = false;
}

} // namespace

void installPaintingWhileWaiting()
{
    zel::PaintWindows.install(&paintShownWindows);
}

} // namespace ui
