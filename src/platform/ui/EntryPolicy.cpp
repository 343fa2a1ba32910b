#include "platform/ui/EntryPolicy.h"

#include "platform/RangeMessage.h"
#include "platform/VbString.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextEntry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVariant>

#include <algorithm>
#include <exception>
#include <utility>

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

// A number as every number entry reads it: full-width digits, sign, point
// and blanks as their half-width forms, the blanks at the ends left out, and
// commas that group the digits before the point by three dropped ("1,200");
// any other comma stays, and makes no number.
QString halfWidthNumber(const QString &text)
{
    QString number = vb::StrConv(text, vb::Narrow).trimmed();
    static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
    if (grouped.match(number).hasMatch())
        number.remove(QLatin1Char(','));
    return number;
}

// Whether the spin box's text is a number of its kind: a whole number, or
// one with no more decimals than the box shows; a sign only where the box
// takes negative values. Its range is not looked at.
bool isNumberOf(const QAbstractSpinBox *spin, QString text)
{
    const QString prefix = spin->property("prefix").toString();
    const QString suffix = spin->property("suffix").toString();
    if (!prefix.isEmpty() && text.startsWith(prefix))
        text.remove(0, prefix.size());
    if (!suffix.isEmpty() && text.endsWith(suffix))
        text.chop(suffix.size());
    text = text.trimmed();
    const auto *decimal = qobject_cast<const QDoubleSpinBox *>(spin);
    const QString places = decimal ? QStringLiteral("(\\.\\d{0,%1})?").arg(decimal->decimals()) : QString();
    const QString sign =
        spin->property("minimum").toDouble() < 0 ? QStringLiteral("[+-]?") : QStringLiteral("\\+?");
    return QRegularExpression(QStringLiteral("^") + sign + QStringLiteral("\\d+") + places +
                              QStringLiteral("$"))
        .match(text)
        .hasMatch();
}

// The spin box as a message names it: its accessible name, else the text of
// the label that is its buddy without its mnemonic and closing colon.
QString captionOf(const QAbstractSpinBox *spin)
{
    if (!spin->accessibleName().isEmpty())
        return spin->accessibleName();
    for (const QLabel *label : spin->window()->findChildren<QLabel *>()) {
        if (label->buddy() != spin)
            continue;
        QString caption = label->text();
        caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
        caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        caption = caption.simplified();
        while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QStringLiteral("：")))
            caption.chop(1);
        if (!caption.isEmpty())
            return caption;
    }
    return QStringLiteral("この欄");
}

// A spin box, or the box inside one.
bool isSpinBoxPart(const QObject *watched)
{
    if (qobject_cast<const QAbstractSpinBox *>(watched))
        return true;
    const auto *box = qobject_cast<const QLineEdit *>(watched);
    return box && qobject_cast<const QAbstractSpinBox *>(box->parentWidget());
}

// A key or an input method's text that types full-width digits, signs or
// points into a spin box, sent again in their half-width forms: the spin
// box's own check knows only those. False when there is nothing to change.
bool typeHalfWidth(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::KeyPress;
    const QString text = key ? static_cast<QKeyEvent *>(event)->text()
                             : static_cast<QInputMethodEvent *>(event)->commitString();
    if (std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x80; }))
        return false;
    const QString narrow = vb::StrConv(text, vb::Narrow);
    if (narrow == text)
        return false;
    if (key) {
        const auto *typed = static_cast<QKeyEvent *>(event);
        QKeyEvent halfWidth(typed->type(), typed->key(), typed->modifiers(), narrow, typed->isAutoRepeat(),
                            typed->count());
        QCoreApplication::sendEvent(watched, &halfWidth);
    } else {
        const auto *typed = static_cast<QInputMethodEvent *>(event);
        QInputMethodEvent halfWidth(typed->preeditString(), typed->attributes());
        halfWidth.setCommitString(narrow, typed->replacementStart(), typed->replacementLength());
        QCoreApplication::sendEvent(watched, &halfWidth);
    }
    return true;
}

class EntryPolicy : public QObject
{
public:
    explicit EntryPolicy(QObject *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("ui::EntryPolicy"));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) &&
            isSpinBoxPart(watched) && typeHalfWidth(watched, event))
            return true;
        switch (event->type()) {
        case QEvent::FocusOut:
        case QEvent::FocusIn:
            return focusEvent(watched, static_cast<QFocusEvent *>(event));
        // The box is seen when it is polished (when its window is shown,
        // hidden boxes too) and, for a box of a window never shown, at the
        // first input it gets.
        case QEvent::KeyPress:
            // A spin box hands its keys to its box directly, past the box's
            // paste reader: a paste is sent to the box as an event instead.
            if (auto *spin = qobject_cast<QAbstractSpinBox *>(watched);
                spin && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
                if (auto *box = spin->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)) {
                    applyEntryPolicy(box);
                    QCoreApplication::sendEvent(box, event);
                    return true;
                }
            }
            [[fallthrough]];
        case QEvent::Polish:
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
        // Only widgets' focus counts: the window's own QWindow gets its
        // focus-in before the entry does when the message is gone.
        if (!h.entry || (h.depth == 0 && !h.returning) || !watched->isWidgetType())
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
    // The box of a spin box reads its text as the spin box's number: a paste,
    // read as every number entry reads it, goes in only when the spin box
    // takes the text it makes, as typing it would; else it is refused at
    // once, with the spin box's range when it is a number of the box, as
    // no number when it is none.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(box->parentWidget())) {
        if (isNumberEntry(box))
            return;
        markNumberEntry(box);
        const QPointer<QAbstractSpinBox> owner(spin);
        readPastes(box, [owner, box](const QString &text) -> std::optional<QString> {
            if (!owner)
                return std::nullopt;
            const QString number = halfWidthNumber(text);
            const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
            const int length = box->hasSelectedText() ? int(box->selectedText().size()) : 0;
            QString made = box->text().replace(start, length, number);
            int position = start + int(number.size());
            if (owner->validate(made, position) == QValidator::Acceptable)
                return number;
            if (isNumberOf(owner, made))
                entryMessage(rangeMessage(owner->property("minimum").toDouble(),
                                          owner->property("maximum").toDouble()),
                             vbOKOnly | vbExclamation);
            else
                entryMessage(unreadableNumberMessage(captionOf(owner), text), vbOKOnly | vbExclamation);
            return std::nullopt;
        });
        return;
    }
    // A box with a rule of its own: a declared text entry, a number box, a
    // cell editor's number validator. A validator of its own refuses a paste
    // without a word: the paste is read by the rule, which tells.
    if (isNumberEntry(box) || isTextEntry(box))
        return;
    if (box->validator()) {
        readPastesByRule(box);
        return;
    }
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

namespace {

// The messages kept for the one box of the action under way.
struct Gathered
{
    int depth = 0;
    QStringList messages;
    int32_t icon = 0;
};

Gathered &gathered()
{
    static Gathered value;
    return value;
}

int iconWeight(int32_t icon)
{
    switch (icon) {
    case vbCritical:
        return 3;
    case vbExclamation:
        return 2;
    case 0:
        return 0;
    default:
        return 1;
    }
}

} // namespace

OneEntryMessage::OneEntryMessage() : m_uncaught(std::uncaught_exceptions())
{
    ++gathered().depth;
}

OneEntryMessage::~OneEntryMessage()
{
    Gathered &g = gathered();
    if (--g.depth > 0)
        return;
    const QStringList messages = std::exchange(g.messages, {});
    const int32_t icon = std::exchange(g.icon, 0);
    if (messages.isEmpty() || std::uncaught_exceptions() > m_uncaught)
        return;
    entryMessage(messages.join(QStringLiteral("\n\n")), vbOKOnly | icon);
}

int32_t entryMessage(const QString &prompt, int32_t buttons)
{
    Gathered &g = gathered();
    if (g.depth > 0 && (buttons & MsgBoxButtonSetMask) == vbOKOnly) {
        if (!g.messages.contains(prompt))
            g.messages << prompt;
        if (iconWeight(buttons & MsgBoxIconMask) > iconWeight(g.icon))
            g.icon = buttons & MsgBoxIconMask;
        return vbOK;
    }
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

bool isReturnFromEntryMessage(const QWidget *window)
{
    const HeldFocus &h = held();
    // (While the message is still up, too: a window manager may give the
    // activation back before the message's own loop has returned.)
    return (h.depth > 0 || h.returning) && h.entry && h.entry->window() == window;
}

} // namespace ui
