#include "platform/ui/ScreenFit.h"

#include "platform/FormGeometry.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace ui {
namespace {

// Set on a window whose last fit could only estimate its frame, or which
// has just left the maximised or minimised state: it is fitted again at its
// next exposure or change of size, when the desktop has framed it and given
// it its size.
constexpr char FitAgainProperty[] = "ui::ScreenFit.fitAgain";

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
                widget->setProperty(FitAgainProperty, true);
                fit(widget);
            }
            break;
        case QEvent::WindowStateChange:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && placed(widget) && widget->isVisible()) {
                const auto *change = static_cast<QWindowStateChangeEvent *>(event);
                const Qt::WindowStates away = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
                if ((change->oldState() & away) && !(widget->windowState() & away))
                    widget->setProperty(FitAgainProperty, true);
            }
            break;
        case QEvent::Resize:
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && placed(widget))
                fitAgainIfDue(widget);
            break;
        case QEvent::Expose:
            if (auto *window = qobject_cast<QWindow *>(watched); window && window->isExposed())
                if (QWidget *widget = widgetOf(window); widget && placed(widget))
                    fitAgainIfDue(widget);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void fitAgainIfDue(QWidget *widget)
    {
        if (!widget->isVisible() || !widget->property(FitAgainProperty).toBool())
            return;
        if (widget->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
            return;
        widget->setProperty(FitAgainProperty, false);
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
