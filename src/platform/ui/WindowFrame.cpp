#include "platform/ui/WindowFrame.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>

namespace ui {
namespace {

// Finishes the frame when the window is shown: its size is known then, and
// its native window exists but is not yet mapped, so the window manager
// reads the final hints when it first frames the window.
class FixedFrame : public QObject
{
public:
    FixedFrame(QWidget *window, bool palette) : QObject(window), m_palette(palette)
    {
        setObjectName(QStringLiteral("ui::FixedFrame"));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->minimumSize() != window->maximumSize())
                window->setFixedSize(window->size());
            // The window type is written onto the native window when the
            // attribute changes; before the window exists it is not.
            if (m_palette && !window->testAttribute(Qt::WA_X11NetWmWindowTypeToolBar))
                window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar);
        }
        return false;
    }

private:
    bool m_palette;
};

} // namespace

void setFixedDialogFrame(QWidget *window, Qt::WindowType type)
{
    window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    const QObjectList &children = window->children();
    if (std::none_of(children.begin(), children.end(),
                     [](QObject *child) { return dynamic_cast<FixedFrame *>(child) != nullptr; }))
        new FixedFrame(window, type == Qt::Tool);
}

} // namespace ui
