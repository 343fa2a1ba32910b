#include "platform/FormGeometry.h"

namespace FormPlacement {

QScreen *ScreenFor(const QRect &rect)
{
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        const QRect shared = screen->geometry().intersected(rect);
        const qint64 area = shared.isEmpty() ? 0 : qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

namespace {

// One side of FittedCorner: where a span of `length` from `start` begins
// inside the span of the work area, with `keep` (an offset into the span
// and a length; a length of 0 for none).
int fittedStart(int start, int length, int workStart, int workLength, int keepOffset, int keepLength)
{
    const int workEnd = workStart + workLength;
    if (start + length > workEnd)
        start = workEnd - length;
    if (start < workStart)
        start = workStart;
    if (length > workLength && keepLength > 0) {
        if (start + keepOffset + keepLength > workEnd)
            start = workEnd - keepOffset - keepLength;
        if (start + keepOffset < workStart)
            start = workStart - keepOffset;
    }
    return start;
}

} // namespace

QPoint FittedCorner(const QRect &frame, const QRect &work, const QRect &keep)
{
    const QRect k = keep.isEmpty() ? QRect() : keep.translated(-frame.topLeft());
    return QPoint(fittedStart(frame.left(), frame.width(), work.left(), work.width(), k.left(), k.width()),
                  fittedStart(frame.top(), frame.height(), work.top(), work.height(), k.top(), k.height()));
}

namespace {

// A shown window in its normal state with a frame of the desktop's around
// it.
bool framed(const QWindow *window)
{
    if (!window || !window->isVisible() || window->flags().testFlag(Qt::FramelessWindowHint) ||
        (window->windowStates() & WideStates))
        return false;
    const Qt::WindowType type = window->type();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
        return false;
    return !window->frameMargins().isNull();
}

} // namespace

QMargins ExpectedFrameMargins(const QWindow *owner)
{
    if (framed(owner))
        return owner->frameMargins();
    if (const QWindow *focus = QGuiApplication::focusWindow(); framed(focus))
        return focus->frameMargins();
    const auto windows = QGuiApplication::topLevelWindows();
    for (const QWindow *window : windows)
        if (framed(window))
            return window->frameMargins();
    return {};
}

} // namespace FormPlacement
