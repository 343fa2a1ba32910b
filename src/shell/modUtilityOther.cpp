/*
 * Brings a window forward, hidden or minimised; null does nothing.
 */
#include "shell/modUtilityOther.h"

#include <QWidget>

namespace modUtilityOther {

void ForceForegroundWindow(QWidget *hWnd)
{
    if (!hWnd)
        return;
    // Clears only the minimised bit, so a maximised window returns maximised.
    if (hWnd->isMinimized())
        hWnd->setWindowState((hWnd->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    hWnd->show();
    hWnd->raise();
    hWnd->activateWindow();
}

} // namespace modUtilityOther
