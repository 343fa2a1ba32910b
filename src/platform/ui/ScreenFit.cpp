#include "platform/ui/ScreenFit.h"

#include "platform/FormGeometry.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace ui {
namespace {

// Set on a window that has just been shown, whose fit could only take the
// frame it was expected to get: as soon as the desktop tells the window a
// frame other than the one expected (FrameProperty), the window is fitted
// again, until it is first exposed; a size the program gives it afterwards
// is the program's.
constexpr char FitAgainProperty[] = "ui::ScreenFit.fitAgain";
constexpr char FrameProperty[] = "ui::ScreenFit.frame";
// Set on a window that was maximised or made full-screen before it was ever
// on the screen in its normal state: its normal rectangle was placed with a
// frame it could only expect, and is looked at once, when the desktop first
// gives it back. A window shown in its normal state has a normal rectangle
// that was fitted or put by the user, and the desktop gives that back as it
// was. Where the window is once the program hears of it being given back is
// not told apart from a move of the user's right after (a busy program hears
// of both at once), so it is never looked at again.
constexpr char UnplacedNormalProperty[] = "ui::ScreenFit.unplacedNormal";
// Set on such a window that has just left the maximised or full-screen
// state: the inside size it had then. The desktop gives the window back its
// normal rectangle, which it remembered, after it has told the new state
// (first putting the frame back around the maximised size, which is no
// rectangle of the window's); the first size other than this one is that
// rectangle. It is fitted only when it does not fit the work area, and left
// as it is otherwise: what the user does with the window afterwards is the
// user's.
constexpr char RestoringProperty[] = "ui::ScreenFit.restoring";
// Set on a window that has been given back its normal rectangle: the frame
// margins it was last looked at with. The desktop may tell the frame of the
// normal state only after the rectangle; whenever the frame changes, the
// window is looked at again. A move or resize leaves the frame as it is.
constexpr char RestoredFrameProperty[] = "ui::ScreenFit.restoredFrame";

// Set on a window shown larger than the work area that cannot be made
// smaller (a fixed dialog), until it is first exposed. A window manager
// keeps the title bar of a window it maps on the screen, also where that
// puts the window's buttons below the work area, and the program may not
// hear of it: once the window is mapped, it is placed again.
constexpr char OversizeProperty[] = "ui::ScreenFit.oversize";

using FormPlacement::WideStates;
// The states in which the window is not in its normal rectangle.
constexpr Qt::WindowStates AwayStates = WideStates | Qt::WindowMinimized;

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

// What a window larger than the work area must still show, in the window's
// coordinates: its row of push buttons lowest in it (OK, Cancel, Close),
// with what lies below and right of the row to the window's edges. Empty
// when the window has no push button.
QRect buttonRow(const QWidget *window)
{
    QList<QRect> buttons;
    const auto found = window->findChildren<QPushButton *>();
    for (const QPushButton *button : found)
        if (button->isVisibleTo(window))
            buttons << QRect(button->mapTo(window, QPoint()), button->size());
    const auto lowest = std::max_element(buttons.begin(), buttons.end(), [](const QRect &a, const QRect &b) {
        return a.bottom() < b.bottom();
    });
    if (lowest == buttons.end())
        return {};
    QRect row = *lowest;
    for (const QRect &button : std::as_const(buttons))
        if (button.bottom() >= lowest->top() && button.top() <= lowest->bottom())
            row |= button;
    return QRect(row.topLeft(), window->rect().bottomRight());
}

void fit(QWidget *window)
{
    FormPlacement::FitInWorkArea(window, buttonRow(window));
}

// Whether the window cannot be made as small as its work area.
bool oversize(QWidget *window)
{
    if (FormPlacement::IsSizable(window))
        return false;
    const QRect frame = FormPlacement::OuterRect(window);
    const QScreen *screen = FormPlacement::ScreenFor(frame);
    const QSize work = screen ? screen->availableGeometry().size() : frame.size();
    return work.expandedTo(frame.size()) != work;
}

// Places an oversize window again as it is first exposed (OversizeProperty):
// through its native window, whatever the program last heard of where it is.
void placeOversizeIfDue(QWidget *window)
{
    if (!window->property(OversizeProperty).toBool() || !window->isVisible())
        return;
    window->setProperty(OversizeProperty, QVariant());
    if (window->windowState() & AwayStates)
        return;
    if (QWindow *handle = window->windowHandle())
        handle->setFramePosition(FormPlacement::CornerInWorkArea(window, buttonRow(window)));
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
                widget->setProperty(UnplacedNormalProperty, bool(widget->windowState() & WideStates));
                widget->setProperty(FitAgainProperty, true);
                widget->setProperty(OversizeProperty, oversize(widget));
                widget->setProperty(FrameProperty, QVariant::fromValue(FormPlacement::FrameMargins(widget)));
            }
            break;
        case QEvent::WindowStateChange:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && placed(widget)) {
                const auto *change = static_cast<QWindowStateChangeEvent *>(event);
                widget->setProperty(RestoringProperty, QVariant());
                widget->setProperty(RestoredFrameProperty, QVariant());
                // Maximised before the desktop first framed it.
                if ((widget->windowState() & WideStates) && widget->property(FitAgainProperty).toBool())
                    widget->setProperty(UnplacedNormalProperty, true);
                if (widget->isVisible() && widget->property(UnplacedNormalProperty).toBool() &&
                    (change->oldState() & WideStates) && !(widget->windowState() & AwayStates))
                    widget->setProperty(RestoringProperty, widget->size());
            }
            break;
        case QEvent::Hide:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && placed(widget)) {
                widget->setProperty(RestoringProperty, QVariant());
                widget->setProperty(RestoredFrameProperty, QVariant());
                widget->setProperty(OversizeProperty, QVariant());
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && placed(widget))
                fitAgainIfDue(widget, false);
            break;
        case QEvent::Expose:
            if (auto *window = qobject_cast<QWindow *>(watched); window && window->isExposed())
                if (QWidget *widget = widgetOf(window); widget && placed(widget)) {
                    fitAgainIfDue(widget, true);
                    placeOversizeIfDue(widget);
                }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Fits a window given back its normal rectangle from maximised when that
    // does not fit the work area.
    static void fitRestored(QWidget *widget)
    {
        if (!widget->isVisible() || (widget->windowState() & AwayStates))
            return;
        widget->setProperty(UnplacedNormalProperty, false);
        widget->setProperty(RestoredFrameProperty, QVariant::fromValue(FormPlacement::FrameMargins(widget)));
        fit(widget);
    }

    // Fits the window again while it is due to be (FitAgainProperty,
    // RestoringProperty, RestoredFrameProperty).
    static void fitAgainIfDue(QWidget *widget, bool exposed)
    {
        if (!widget->isVisible())
            return;
        const bool away = widget->windowState() & AwayStates;
        if (const QVariant wide = widget->property(RestoringProperty); wide.isValid() && !away) {
            if (widget->size() == wide.toSize())
                return;
            // The new size is told before the new position: the window is
            // looked at once the rest of the change has been handled.
            widget->setProperty(RestoringProperty, QVariant());
            QMetaObject::invokeMethod(
                widget, [widget] { fitRestored(widget); }, Qt::QueuedConnection);
            return;
        }
        if (const QVariant frame = widget->property(RestoredFrameProperty); frame.isValid() && !away) {
            if (const QMargins margins = FormPlacement::FrameMargins(widget);
                margins != frame.value<QMargins>()) {
                widget->setProperty(RestoredFrameProperty, QVariant::fromValue(margins));
                fit(widget);
            }
        }
        if (!widget->property(FitAgainProperty).toBool())
            return;
        if (const QMargins margins = FormPlacement::FrameMargins(widget);
            !away && margins != widget->property(FrameProperty).value<QMargins>()) {
            widget->setProperty(FrameProperty, QVariant::fromValue(margins));
            fit(widget);
        }
        if (exposed)
            widget->setProperty(FitAgainProperty, false);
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
