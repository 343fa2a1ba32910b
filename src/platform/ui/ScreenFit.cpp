#include "platform/ui/ScreenFit.h"

#include "platform/FormGeometry.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace ui {
namespace {

// Set on a window that has just been shown, whose fit could only take the
// frame it was expected to get, or that has just left the maximised or
// minimised state. Shown: as soon as the desktop tells the window a frame
// other than the one expected (FrameProperty), the window is fitted again,
// until it is first exposed; a size the program gives it afterwards is the
// program's. Restored: for a while after it left the state, the window is
// fitted again whenever the desktop gives it a size beyond the work area.
constexpr char FitAgainProperty[] = "ui::ScreenFit.fitAgain";
constexpr char FrameProperty[] = "ui::ScreenFit.frame";
enum Due { None, Shown, Restored };
// How long a window given back its normal size is watched.
constexpr int RestoredWatchMs = 5000;

// A window of the program that the rule places: not a menu, tooltip or
// other popup, which Qt puts beside what opened it.
bool placed(const QWidget *widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

QWidget *widgetOf(const QWindow *window)
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows)
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

void fit(QWidget *window)
{
    FormPlacement::FitInWorkArea(window);
}

class ScreenFit : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && placed(widget)) {
                // As it is shown, the desktop has not framed the window yet:
                // the fit takes the frame it is expected to get, and is done
                // again once the window is on the screen with its own.
                fit(widget);
                widget->setProperty(FitAgainProperty, Shown);
                widget->setProperty(FrameProperty, QVariant::fromValue(FormPlacement::FrameMargins(widget)));
            }
            break;
        case QEvent::WindowStateChange:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && placed(widget) && widget->isVisible()) {
                const auto *change = static_cast<QWindowStateChangeEvent *>(event);
                const Qt::WindowStates away = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
                if ((change->oldState() & away) && !(widget->windowState() & away)) {
                    // The desktop may give the window its normal size before
                    // or after it tells the new state: the window is looked
                    // at once the events at hand are handled, and as it is
                    // moved or resized.
                    widget->setProperty(FitAgainProperty, Restored);
                    QMetaObject::invokeMethod(
                        widget, [widget] { fitAgainIfDue(widget, false); }, Qt::QueuedConnection);
                    // The desktop may pass through sizes of its own (the
                    // frame put back around the maximised size, then the
                    // normal size) in any order and at any pace: the window
                    // is watched for a while rather than up to the first
                    // size that fits.
                    QTimer::singleShot(RestoredWatchMs, widget, [widget] {
                        if (widget->property(FitAgainProperty).toInt() == Restored)
                            widget->setProperty(FitAgainProperty, None);
                    });
                }
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && placed(widget))
                fitAgainIfDue(widget, false);
            break;
        case QEvent::Expose:
            if (auto *window = qobject_cast<QWindow *>(watched); window && window->isExposed())
                if (QWidget *widget = widgetOf(window); widget && placed(widget))
                    fitAgainIfDue(widget, true);
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Fits the window again while it is due to be (FitAgainProperty).
    static void fitAgainIfDue(QWidget *widget, bool exposed)
    {
        const int due = widget->property(FitAgainProperty).toInt();
        if (!widget->isVisible() || due == None)
            return;
        if (widget->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
            return;
        if (due == Shown) {
            const QMargins margins = FormPlacement::FrameMargins(widget);
            if (margins != widget->property(FrameProperty).value<QMargins>()) {
                widget->setProperty(FrameProperty, QVariant::fromValue(margins));
                fit(widget);
            }
            if (exposed)
                widget->setProperty(FitAgainProperty, None);
            return;
        }
        // While the window still covers the work area exactly, as maximised,
        // the desktop has not given it its normal size yet (it may tell the
        // new state, and expose the window, before it does).
        const QRect frame = FormPlacement::OuterRect(widget);
        const QScreen *screen = FormPlacement::ScreenFor(frame);
        if (!screen) {
            widget->setProperty(FitAgainProperty, None);
            return;
        }
        const QRect work = screen->availableGeometry();
        if (frame != work && !work.contains(frame))
            fit(widget);
    }
};

} // namespace

void installScreenFit(QApplication *application)
{
    const QString name = QStringLiteral("ui::ScreenFit");
    if (application->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new ScreenFit(application);
    filter->setObjectName(name);
    application->installEventFilter(filter);
}

} // namespace ui
