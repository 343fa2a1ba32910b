#include "platform/ui/EntryPolicy.h"

#include "platform/ui/MsgBox.h"
#include "platform/ui/TextEntry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

namespace ui {
namespace {

const char *const kNumberEntry = "zelNumberEntry";

// The entry an entry message interrupted, while the message is up
// (depth > 0) and until the focus comes back to it.
struct HeldFocus
{
    QPointer<QWidget> entry;
    int depth = 0;
    bool returning = false;
};

HeldFocus &held()
{
    static HeldFocus value;
    return value;
}

class EntryPolicy : public QObject
{
public:
    explicit EntryPolicy(QObject *parent) : QObject(parent) { setObjectName(QStringLiteral("ui::EntryPolicy")); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusOut:
        case QEvent::FocusIn:
            return focusEvent(watched, static_cast<QFocusEvent *>(event));
        // The box is seen when it is polished (when its window is shown,
        // hidden boxes too) and, for a box of a window never shown, at the
        // first input it gets.
        case QEvent::Polish:
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonPress:
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                applyEntryPolicy(box);
            return false;
        default:
            return false;
        }
    }

private:
    // The interrupted entry sees no focus leave for the message, nor come
    // back from it: its window's focus handlers would commit, close or
    // check the edit again.
    static bool focusEvent(QObject *watched, QFocusEvent *event)
    {
        HeldFocus &h = held();
        if (!h.entry || (h.depth == 0 && !h.returning))
            return false;
        if (watched != h.entry) {
            // The focus went to another control once the message was gone.
            if (h.depth == 0 && event->type() == QEvent::FocusIn)
                h = HeldFocus{};
            return false;
        }
        if (event->type() == QEvent::FocusOut) {
            if (h.depth > 0)
                return true;
            h = HeldFocus{}; // the entry loses the focus to a control
            return false;
        }
        // The focus coming back with the window that the message left.
        const bool back = event->reason() == Qt::ActiveWindowFocusReason;
        if (h.depth == 0)
            h = HeldFocus{};
        return back;
    }
};

} // namespace

void installEntryPolicy(QCoreApplication *application)
{
    // (By name: the filter class has no meta-object of its own to find it by.)
    if (application->findChild<QObject *>(QStringLiteral("ui::EntryPolicy"), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new EntryPolicy(application));
}

void applyEntryPolicy(QLineEdit *box)
{
    // A box with a rule of its own: a declared text entry, a number box, a
    // cell editor's number validator, the box of a spin box.
    if (box->validator() || isNumberEntry(box) || qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
        return;
    attachPlainTextEntry(box);
}

void markNumberEntry(QLineEdit *box)
{
    box->setProperty(kNumberEntry, true);
}

bool isNumberEntry(const QLineEdit *box)
{
    return box->property(kNumberEntry).toBool();
}

int32_t entryMessage(const QString &prompt, int32_t buttons)
{
    HeldFocus &h = held();
    if (h.depth == 0)
        h.entry = QApplication::focusWidget();
    ++h.depth;
    const int32_t answer = MsgBox(prompt, buttons);
    if (--h.depth == 0)
        h.returning = h.entry != nullptr && QApplication::focusWidget() != h.entry;
    return answer;
}

bool isEntryMessageFocusMove()
{
    return held().depth > 0;
}

} // namespace ui
