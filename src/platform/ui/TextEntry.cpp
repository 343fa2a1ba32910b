#include "platform/ui/TextEntry.h"

#include "platform/Cp932.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace ui {
namespace {

const QString kFieldMessage = QStringLiteral(
    "タブや改行は入力できません。貼り付けた文字列のうち、最初のタブまたは改行から後は除きました。");

// A text cut before its first tab or line break, as the first cell of a
// pasted block of cells takes it. Dropped tells whether anything but tabs
// and line breaks was left out, so that a text copied with a closing line
// break ("abc\r\n", one cell of a spreadsheet) goes in without a word.
struct SingleField
{
    QString text;
    bool dropped = false;
};

bool isFieldBreak(QChar ch)
{
    return ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
}

SingleField singleField(const QString &text)
{
    const auto end = std::find_if(text.cbegin(), text.cend(), isFieldBreak);
    if (end == text.cend())
        return {text, false};
    return {QString(text.cbegin(), end - text.cbegin()), !std::all_of(end, text.cend(), isFieldBreak)};
}

// The check runs as the box's validator, which the box consults after every
// change of its text and before it shows or announces the change. A change
// the user made is on the box's undo list at that moment; a text the program
// set has cleared that list. So only the user's input is checked, and it is
// checked on every way it can arrive (keys, input method, paste, drop, the
// context menu), with no need to know which one it was.
class TextEntryValidator : public QValidator
{
public:
    TextEntryValidator(QLineEdit *box, int32_t maxBytes)
        : QValidator(box), m_box(box), m_maxBytes(maxBytes), m_before(box->text())
    {
        setObjectName(QStringLiteral("ui::TextEntry"));
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { m_before = text; });
    }

    int32_t maxBytes() const { return m_maxBytes; }
    void setMaxBytes(int32_t value) { m_maxBytes = value; }

    State validate(QString &input, int &pos) const override
    {
        if (!m_box->isUndoAvailable())
            return Acceptable; // the program set the text

        // The inserted part: what lies between the parts that the text
        // before the change and the new text have in common at either end.
        const QString &before = m_before;
        const qsizetype shorter = std::min(before.size(), input.size());
        qsizetype head = 0;
        while (head < shorter && before[head] == input[head])
            ++head;
        // The caret stands right after what went in: the kept end never
        // reaches before it, so that an insertion whose last characters
        // repeat the text after it ("12\t6" over "2026") is not taken as a
        // shorter one.
        const qsizetype afterCaret = std::max<qsizetype>(input.size() - pos, 0);
        qsizetype tail = 0;
        while (tail < shorter - head && tail < afterCaret &&
               before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        // Never split a surrogate pair between the kept and the inserted part.
        if (head > 0 && input[head - 1].isHighSurrogate())
            --head;
        if (tail > 0 && input[input.size() - tail].isLowSurrogate())
            --tail;
        const QString inserted = input.mid(head, input.size() - head - tail);
        if (inserted.isEmpty())
            return Acceptable;
        // A box holds one line of one field: of a text with tabs or line
        // breaks it takes what a pasted block of cells puts into its first
        // cell, the text before the first of them.
        const SingleField field = singleField(inserted);

        int32_t room = 0; // 0: no limit
        if (m_maxBytes > 0) {
            room = m_maxBytes - cp932::byteLength(input.left(head)) - cp932::byteLength(input.right(tail));
            if (room <= 0)
                room = -1;
        }
        cp932::StorableText kept = cp932::storableText(field.text, std::max(room, 0));
        if (room < 0) {
            kept.cut = !kept.text.isEmpty();
            kept.text.clear();
        }
        if (kept.text == inserted)
            return Acceptable;

        input = input.left(head) + kept.text + input.right(tail);
        pos = int(head + kept.text.size());
        // A single typed character that does not fit is simply not taken;
        // a longer input that was cut is told.
        const bool oneCharacter = inserted.size() == 1 || (inserted.size() == 2 && inserted[0].isHighSurrogate());
        if (oneCharacter)
            kept.cut = false;
        QString message = cp932::storableTextMessage(kept, m_maxBytes);
        if (field.dropped) {
            if (!message.isEmpty())
                message += QLatin1Char('\n');
            message += kFieldMessage;
        }
        announce(message);
        return Acceptable;
    }

private:
    // The message comes after the box has finished the change and the event
    // that made it: a box shown from inside the change would take the focus
    // from a box (or a grid's editor) that is still at work.
    static void announce(const QString &message)
    {
        if (message.isEmpty())
            return;
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [message] { MsgBox(message, vbOKOnly | vbExclamation); });
    }

    QLineEdit *m_box;
    int32_t m_maxBytes;
    QString m_before;
};

// The ways text is pasted into a line edit, each taken before the box acts
// on it, so that the text passes the reader first. What the box does with
// the reader's answer is what its own paste does: the text goes in at the
// selection as one step of the box's undo.
class PasteFilter : public QObject
{
public:
    PasteFilter(QLineEdit *box, PasteReader take) : QObject(box), m_box(box), m_take(std::move(take))
    {
        setObjectName(QStringLiteral("ui::PasteFilter"));
    }

    void setReader(PasteReader take) { m_take = std::move(take); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the events that paste are looked at: others, such as the
        // focus a box being destroyed gives up, reach the filter when the
        // box is no longer a line edit.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
            break;
        default:
            return false;
        }
        if (watched != m_box || m_box->isReadOnly())
            return false;
        // An error of the reader is reported as any event handler's is, and
        // the paste does not happen.
        return guardedOr(true, [&] { return take(event); });
    }

private:
    bool take(QEvent *event)
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!key->matches(QKeySequence::Paste))
                return false;
            // Ctrl+Shift+Insert pastes the mouse selection, as the box does.
            const bool selection = key->key() == Qt::Key_Insert &&
                                   key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                                   QGuiApplication::clipboard()->supportsSelection();
            paste(clipboardText(selection ? QClipboard::Selection : QClipboard::Clipboard));
            return true;
        }
        case QEvent::ContextMenu: {
            auto *request = static_cast<QContextMenuEvent *>(event);
            QMenu *menu = m_box->createStandardContextMenu();
            if (!menu)
                return false;
            // The menu's paste item is the one that calls the box's paste
            // (connected by name or by function, as the library version has it).
            for (QAction *item : menu->actions()) {
                const bool pasteItem = disconnect(item, SIGNAL(triggered()), m_box, SLOT(paste())) ||
                                       disconnect(item, &QAction::triggered, m_box, &QLineEdit::paste);
                if (pasteItem)
                    connect(item, &QAction::triggered, this,
                            [this] { paste(clipboardText(QClipboard::Clipboard)); });
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(request->globalPos());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            m_box->deselect();
            paste(clipboardText(QClipboard::Selection));
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            // A drag of the box's own text within it moves what is there.
            if (drop->source() == m_box || !drop->mimeData() || !drop->mimeData()->hasText())
                return false;
            m_box->deselect();
            m_box->setCursorPosition(m_box->cursorPositionAt(drop->position().toPoint()));
            paste(drop->mimeData()->text());
            drop->acceptProposedAction();
            return true;
        }
        default:
            return false;
        }
    }

    static QString clipboardText(QClipboard::Mode mode) { return QGuiApplication::clipboard()->text(mode); }

    void paste(const QString &text)
    {
        if (text.isEmpty() && !m_box->hasSelectedText())
            return;
        // The reader may show a message: the box it belongs to stays.
        const QPointer<QLineEdit> box = m_box;
        const std::optional<QString> kept = m_take ? m_take(text) : std::optional<QString>(text);
        if (!kept || !box)
            return;
        // A paste is a step of its own on the box's undo list, as the box's
        // own paste is: the box closes the step before it at a move of the
        // caret, so the caret steps away and back before and after the
        // insertion (with the selection, which the pasted text replaces,
        // chosen again). In an empty box the caret cannot move: a paste
        // there may join a removal that emptied the box.
        separateUndoStep();
        box->insert(*kept);
        separateUndoStep();
    }

    void separateUndoStep()
    {
        const QString &text = m_box->text();
        if (text.isEmpty())
            return;
        const int start = m_box->hasSelectedText() ? m_box->selectionStart() : -1;
        const int length = int(m_box->selectedText().size());
        const int caret = m_box->cursorPosition();
        m_box->setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
        if (start >= 0)
            m_box->setSelection(start, length);
        else
            m_box->setCursorPosition(caret);
    }

    QLineEdit *m_box;
    PasteReader m_take;
};

TextEntryValidator *validatorOf(const QLineEdit *box)
{
    return dynamic_cast<TextEntryValidator *>(const_cast<QValidator *>(box->validator()));
}

} // namespace

void attachTextEntry(QLineEdit *box, int32_t maxBytes)
{
    box->setMaxLength(32767);
    if (TextEntryValidator *existing = validatorOf(box)) {
        existing->setMaxBytes(maxBytes);
        return;
    }
    box->setValidator(new TextEntryValidator(box, maxBytes));
}

int32_t textEntryByteLimit(const QLineEdit *box)
{
    const TextEntryValidator *validator = validatorOf(box);
    return validator ? validator->maxBytes() : -1;
}

void readPastes(QLineEdit *box, PasteReader take)
{
    for (QObject *child : box->children()) {
        if (auto *filter = dynamic_cast<PasteFilter *>(child)) {
            filter->setReader(std::move(take));
            return;
        }
    }
    box->installEventFilter(new PasteFilter(box, std::move(take)));
}

QString PastedTexts::take(int32_t col, int32_t row, const QString &text, int32_t maxBytes)
{
    const cp932::StorableText kept = cp932::storableText(text, maxBytes);
    if (kept.text == text)
        return text;
    QString reason;
    if (!kept.refused.isEmpty()) {
        for (const QString &character : kept.refused)
            reason += QStringLiteral("「") + character + QStringLiteral("」");
        reason += QStringLiteral("を除きました");
    }
    if (kept.cut) {
        if (!reason.isEmpty())
            reason += QStringLiteral("、");
        reason += QStringLiteral("%1 バイトで切り捨てました").arg(maxBytes);
    }
    m_changes << QStringLiteral("%1 行 %2 列: %3").arg(row).arg(col).arg(reason);
    return kept.text;
}

void PastedTexts::tell() const
{
    if (m_changes.isEmpty())
        return;
    MsgBox(QStringLiteral("貼り付けた次の値は、そのままでは保存できないため変更しました。\n\n") +
               MessageList(m_changes),
           vbOKOnly | vbExclamation);
}

} // namespace ui
