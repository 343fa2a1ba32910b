#include "platform/ui/TextEntry.h"

#include "platform/Cp932.h"
#include "platform/ShownText.h"
#include "platform/ui/Application.h"
#include "platform/ui/EntryPolicy.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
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

// A tab or a line break typed on its own, and the same said of a paste with
// what became of the text after it.
const QString kBreakMessage = QStringLiteral("タブや改行は入力できません。");
const QString kFieldMessage =
    kBreakMessage + QStringLiteral("貼り付けた文字列のうち、最初のタブまたは改行から後は除きました。");

// A tab or a line break: CR, LF, and the line and paragraph separators
// (U+2028, U+2029) that text copied from documents may hold.
bool isFieldBreak(QChar ch)
{
    return ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n') ||
           ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator;
}

// What of an input goes into a box, and what was left out.
struct EntryInput
{
    QString text;
    QStringList controls; // refused control characters, each once, in order
    cp932::StorableText stored; // the code page's refusals and the cut at the byte limit
    // Characters were dropped at the box's character limit (charLimit).
    bool charCut = false;
    int32_t charLimit = 0;
    // Anything but tabs and line breaks was left after the first of them,
    // so that a text copied with a closing line break ("abc\r\n", one cell
    // of a spreadsheet) goes in without a word.
    bool fieldDropped = false;
    // The input held a tab or a line break.
    bool fieldBreak = false;
};

// Reads an input: a box holds one line of one field, so of a text with
// tabs or line breaks it takes what a pasted block of cells puts into its
// first cell, the text before the first of them; control characters are
// left out; for a field kept in code page 932 (codePage) so are the
// characters the code page cannot hold, and the text is cut to `room`
// bytes (0: no limit, -1: no room left). A box's character limit leaves
// `charRoom` characters for the input (-1: none set).
EntryInput readInput(const QString &input, bool codePage, int32_t room, qsizetype charRoom = -1,
                     int32_t charLimit = 0)
{
    EntryInput result;
    const auto end = std::find_if(input.cbegin(), input.cend(), isFieldBreak);
    result.fieldDropped = !std::all_of(end, input.cend(), isFieldBreak);
    result.fieldBreak = end != input.cend();
    QString field;
    field.reserve(end - input.cbegin());
    for (auto it = input.cbegin(); it != end; ++it) {
        if (!shown::isControl(it->unicode())) {
            field += *it;
            continue;
        }
        const QString control(*it);
        if (!result.controls.contains(control))
            result.controls << control;
    }
    if (codePage) {
        result.stored = cp932::storableText(field, std::max(room, 0));
        if (room < 0) {
            result.stored.cut = !result.stored.text.isEmpty();
            result.stored.text.clear();
        }
        field = result.stored.text;
    }
    if (charRoom >= 0 && field.size() > charRoom) {
        // Never half of a surrogate pair.
        qsizetype kept = charRoom;
        if (kept > 0 && field[kept - 1].isHighSurrogate())
            --kept;
        field.truncate(kept);
        result.charCut = true;
        result.charLimit = charLimit;
    }
    result.text = field;
    return result;
}

// The message that says what was left out of an input and why; "" when
// nothing was. A single typed character that does not fit the limit is
// simply not taken, as a length limit does in any editor; a single line or
// paragraph separator (the keys Tab and Enter type none into a box) is
// refused with the words a paste with one gets.
QString inputMessage(EntryInput input, int32_t maxBytes, bool oneCharacter)
{
    QStringList lines;
    if (!input.controls.isEmpty())
        lines << shown::characters(input.controls) + QStringLiteral(" は制御文字のため入力できません。");
    if (oneCharacter) {
        input.stored.cut = false;
        input.charCut = false;
        if (input.fieldBreak)
            lines << kBreakMessage;
    }
    const QString stored = cp932::storableTextMessage(input.stored, maxBytes);
    if (!stored.isEmpty())
        lines << stored;
    if (input.charCut)
        lines << QStringLiteral("入力できるのは %1 文字までです。超えた部分は切り捨てました。")
                     .arg(input.charLimit);
    if (input.fieldDropped)
        lines << kFieldMessage;
    return lines.join(QLatin1Char('\n'));
}

bool isOneCharacter(const QString &text)
{
    return text.size() == 1 || (text.size() == 2 && text[0].isHighSurrogate());
}

// The message comes after the box has finished the change and the event
// that made it: a box shown from inside the change would take the focus
// from a box (or a grid's editor) that is still at work. It is an entry
// message, so the edit it interrupts stays as it is.
void announce(const QString &message)
{
    if (message.isEmpty())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [message] { entryMessage(message, vbOKOnly | vbExclamation); });
}

// Moves the caret away and back (with the selection chosen again), which
// closes the box's current undo step. In an empty box the caret cannot
// move: an insertion there may join a removal that emptied the box.
void separateUndoStep(QLineEdit *box)
{
    if (box->text().isEmpty())
        return;
    const int start = box->hasSelectedText() ? box->selectionStart() : -1;
    const int length = int(box->selectedText().size());
    const int caret = box->cursorPosition();
    box->setCursorPosition(caret > 0 ? caret - 1 : caret + 1);
    if (start >= 0)
        box->setSelection(start, length);
    else
        box->setCursorPosition(caret);
}

// Inserts `text` at the box's selection as a step of its own on the box's
// undo list, as the box's own paste is: undo gives back what it replaced.
void insertAsOneStep(QLineEdit *box, const QString &text)
{
    separateUndoStep(box);
    box->insert(text);
    separateUndoStep(box);
}

// The check runs as the box's validator, which the box consults after every
// change of its text and before it shows or announces the change. A change
// the user made is on the box's undo list at that moment; a text the program
// set has cleared that list. So only the user's input is checked, and it is
// checked on every way it can arrive (keys, input method, paste, drop, the
// context menu), with no need to know which one it was.
//
// An input the rule changes is refused whole: the box then takes back the
// change itself, its undo list as it was, and what may go in is inserted
// right after as one step of that list, which undo takes back to the text
// the input replaced. (A validator that rewrote the input would make the
// box forget its undo list.)
class TextEntryValidator : public QValidator
{
public:
    TextEntryValidator(QLineEdit *box, int32_t maxBytes, bool codePage)
        : QValidator(box), m_box(box), m_maxBytes(maxBytes), m_codePage(codePage)
    {
        setObjectName(QStringLiteral("ui::TextEntry"));
        noteState();
        // The state before each change: the box announces its changes after
        // the check, so at the check these hold what the change started from.
        connect(box, &QLineEdit::textChanged, this, [this] { noteState(); });
        connect(box, &QLineEdit::cursorPositionChanged, this, [this] { noteState(); });
        connect(box, &QLineEdit::selectionChanged, this, [this] { noteState(); });
    }

    int32_t maxBytes() const { return m_maxBytes; }
    bool codePage() const { return m_codePage; }
    void declare(int32_t maxBytes)
    {
        m_maxBytes = maxBytes;
        m_codePage = true;
    }

    // The room in bytes for what replaces [head, size - tail) of `text`.
    int32_t roomFor(const QString &text, qsizetype head, qsizetype tail) const
    {
        if (!m_codePage || m_maxBytes <= 0)
            return 0;
        const int32_t room =
            m_maxBytes - cp932::byteLength(text.left(head)) - cp932::byteLength(text.right(tail));
        return room <= 0 ? -1 : room;
    }

    // The room in bytes for what replaces the box's selection.
    int32_t roomAtSelection() const
    {
        const qsizetype head = m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition();
        const qsizetype replaced = m_box->selectedText().size();
        return roomFor(m_box->text(), head, m_box->text().size() - head - replaced);
    }

    State validate(QString &input, int &pos) const override
    {
        if (!m_box->isUndoAvailable())
            return Acceptable; // the program set the text

        // What went in is what now stands between where the change started
        // (the caret, or the start of the selection it replaced) and the
        // caret after it.
        const qsizetype start = m_selLength > 0 ? m_selStart : m_cursor;
        const qsizetype length = pos - start;
        qsizetype head = start;
        qsizetype tail = input.size() - pos;
        if (length < 0 || input.size() != m_text.size() - m_selLength + length || start > m_text.size()) {
            // Not an insertion at the caret (a removal, undo, a move of the
            // box's own text): whatever is new lies between the parts both
            // texts share at either end.
            const qsizetype shorter = std::min(m_text.size(), input.size());
            head = 0;
            while (head < shorter && m_text[head] == input[head])
                ++head;
            tail = 0;
            while (tail < shorter - head &&
                   m_text[m_text.size() - 1 - tail] == input[input.size() - 1 - tail])
                ++tail;
        }
        // Never split a surrogate pair between the kept and the inserted part.
        if (head > 0 && input[head - 1].isHighSurrogate())
            --head;
        if (tail > 0 && input[input.size() - tail].isLowSurrogate())
            --tail;
        const QString inserted = input.mid(head, input.size() - head - tail);
        if (inserted.isEmpty())
            return Acceptable;

        const EntryInput kept = readInput(inserted, m_codePage, roomFor(input, head, tail));
        if (kept.text == inserted)
            return Acceptable;

        // The replaced part of the text before the change, chosen again for
        // the insertion of what may go in.
        const QString before = m_text;
        const int selStart = int(head);
        const int selLength = int(m_text.size() - head - tail);
        const bool oneCharacter = isOneCharacter(inserted);
        const QString message = inputMessage(kept, m_maxBytes, oneCharacter);
        if (kept.text.isEmpty() && (selLength == 0 || oneCharacter)) {
            announce(message);
            return Invalid;
        }
        // The insertion comes when the box has finished the change: at the
        // next event the box gets (a key that commits the edit finds the
        // text in place) or, at the latest, when the event loop turns.
        const QPointer<QLineEdit> box = m_box;
        m_pending = [box, before, selStart, selLength, text = kept.text, message](bool eventDone) {
            if (box && box->text() == before) {
                box->setSelection(selStart, selLength);
                if (selLength == 0)
                    box->setCursorPosition(selStart);
                insertAsOneStep(box, text);
            }
            if (eventDone && !message.isEmpty())
                entryMessage(message, vbOKOnly | vbExclamation);
            else
                announce(message);
        };
        QTimer::singleShot(0, this, [this] { insertPending(true); });
        return Invalid;
    }

    // Inserts what a refused input left to go in, if anything is left;
    // eventDone: no event is under way, the message may come at once.
    void insertPending(bool eventDone) const
    {
        if (!m_pending)
            return;
        const std::function<void(bool)> pending = std::move(m_pending);
        m_pending = nullptr;
        pending(eventDone);
    }

private:
    void noteState()
    {
        m_text = m_box->text();
        m_cursor = m_box->cursorPosition();
        m_selStart = m_box->hasSelectedText() ? m_box->selectionStart() : m_cursor;
        m_selLength = m_box->hasSelectedText() ? m_box->selectedText().size() : 0;
    }

    QLineEdit *m_box;
    int32_t m_maxBytes;
    bool m_codePage;
    QString m_text;
    qsizetype m_cursor = 0;
    qsizetype m_selStart = 0;
    qsizetype m_selLength = 0;
    mutable std::function<void(bool)> m_pending;
};

TextEntryValidator *validatorOf(const QLineEdit *box)
{
    return dynamic_cast<TextEntryValidator *>(const_cast<QValidator *>(box->validator()));
}

// What of a paste goes in at the box's selection, and what is told: the
// box's text rule (a box with a validator of its own takes the plain one),
// and the box's character limit, which it would otherwise apply without a
// word.
EntryInput readPaste(const QLineEdit *box, const QString &text)
{
    const TextEntryValidator *rule = validatorOf(box);
    const qsizetype kept = box->text().size() - box->selectedText().size();
    return readInput(text, rule && rule->codePage(), rule ? rule->roomAtSelection() : 0,
                     std::max<qsizetype>(box->maxLength() - kept, 0), box->maxLength());
}

// Whether the box's own validator (one that is not a text entry's) refuses
// `text` in place of its selection, as the box would refuse it unseen.
bool refusedByOwnValidator(const QLineEdit *box, const QString &text)
{
    const QValidator *own = box->validator();
    if (!own || validatorOf(box))
        return false;
    const int start = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    QString made = box->text().replace(start, box->selectedText().size(), text);
    int position = start + int(text.size());
    return own->validate(made, position) == QValidator::Invalid;
}

// The ways text is pasted into a line edit, each taken before the box acts
// on it, so that the text passes the reader and the box's text rule first.
// What the box does with what is left is what its own paste does: the text
// goes in at the selection as one step of the box's undo.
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
        // What a refused input left to go in goes in before the box acts on
        // anything else.
        // (Input events only: others reach the filter while the box is
        // destroyed.)
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            if (watched == m_box)
                if (const TextEntryValidator *rule = validatorOf(m_box))
                    rule->insertPending(false);
            break;
        default:
            break;
        }
        // Only the events that paste are looked at: others, such as the
        // focus a box being destroyed gives up, reach the filter when the
        // box is no longer a line edit.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::InputMethod:
            break;
        default:
            return false;
        }
        if (watched != m_box || m_box->isReadOnly())
            return false;
        if (event->type() == QEvent::InputMethod) {
            readCommit(static_cast<QInputMethodEvent *>(event));
            return false;
        }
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
            if (typesWhatTheBoxIgnores(key)) {
                // Goes in as the box's input, which the rule then checks.
                m_box->insert(key->text());
                return true;
            }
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

    // Whether `key` types a text that a text entry's box would drop without
    // a word: one that starts with a C1 control (U+0080 to U+009F), which a
    // keyboard layout or a tool that types characters can send, and which
    // the box takes for no text at all. Typed as any other text instead, it
    // meets the rule and its message, as the same character pasted does.
    // (The C0 controls come from the keyboard's own keys, Backspace,
    // Escape, Ctrl with a letter, which the box acts on or passes on.)
    bool typesWhatTheBoxIgnores(const QKeyEvent *key) const
    {
        const QString text = key->text();
        if (!validatorOf(m_box) || text.isEmpty())
            return false;
        const char16_t first = text.front().unicode();
        return first >= 0x80 && first <= 0x9F;
    }

    // The text an input method commits passes the text rule before the box
    // takes it: the box's own check cannot take back an input method's
    // change.
    void readCommit(QInputMethodEvent *event)
    {
        const TextEntryValidator *rule = validatorOf(m_box);
        const QString commit = event->commitString();
        if (!rule || commit.isEmpty())
            return;
        const EntryInput input = readPaste(m_box, commit);
        if (input.text == commit)
            return;
        event->setCommitString(input.text, event->replacementStart(), event->replacementLength());
        announce(inputMessage(input, rule->maxBytes(), isOneCharacter(commit)));
    }

    static QString clipboardText(QClipboard::Mode mode) { return QGuiApplication::clipboard()->text(mode); }

    void paste(const QString &text)
    {
        if (text.isEmpty() && !m_box->hasSelectedText())
            return;
        // What the reader and the rule say of the paste is one message,
        // shown once the paste is done. The reader may show a message: the
        // box it belongs to stays.
        OneEntryMessage oneMessage;
        const QPointer<QLineEdit> box = m_box;
        const std::optional<QString> read = m_take ? m_take(text) : std::optional<QString>(text);
        if (!read || !box)
            return;
        const TextEntryValidator *rule = validatorOf(box);
        const EntryInput input = readPaste(box, *read);
        if (refusedByOwnValidator(box, input.text)) {
            entryMessage(
                QStringLiteral("貼り付けた次の文字列は、この欄に入力できる値ではないため、貼り付けません"
                               "でした。この欄は元のままです。\n\n") +
                    shown::quoted(*read),
                vbOKOnly | vbExclamation);
            return;
        }
        if (!input.text.isEmpty() || box->hasSelectedText())
            insertAsOneStep(box, input.text);
        const QString message = inputMessage(input, rule ? rule->maxBytes() : 0, false);
        if (!message.isEmpty())
            entryMessage(message, vbOKOnly | vbExclamation);
    }

    QLineEdit *m_box;
    PasteReader m_take;
};

void installPasteFilter(QLineEdit *box, PasteReader take)
{
    for (QObject *child : box->children()) {
        if (auto *filter = dynamic_cast<PasteFilter *>(child)) {
            if (take)
                filter->setReader(std::move(take));
            return;
        }
    }
    box->installEventFilter(new PasteFilter(box, std::move(take)));
}

} // namespace

void attachTextEntry(QLineEdit *box, int32_t maxBytes)
{
    box->setMaxLength(32767);
    if (TextEntryValidator *existing = validatorOf(box))
        existing->declare(maxBytes);
    else
        box->setValidator(new TextEntryValidator(box, maxBytes, true));
    installPasteFilter(box, nullptr);
}

void attachPlainTextEntry(QLineEdit *box)
{
    if (validatorOf(box))
        return;
    box->setValidator(new TextEntryValidator(box, 0, false));
    installPasteFilter(box, nullptr);
}

int32_t textEntryByteLimit(const QLineEdit *box)
{
    const TextEntryValidator *validator = validatorOf(box);
    return validator && validator->codePage() ? validator->maxBytes() : -1;
}

bool isTextEntry(const QLineEdit *box)
{
    return validatorOf(box) != nullptr;
}

void readPastesByRule(QLineEdit *box)
{
    installPasteFilter(box, nullptr);
}

void readPastes(QLineEdit *box, PasteReader take)
{
    installPasteFilter(box, take ? std::move(take) : PasteReader([](const QString &text) {
        return std::optional<QString>(text);
    }));
}

QString PastedTexts::take(int32_t col, int32_t row, const QString &text, int32_t maxBytes)
{
    const EntryInput kept = readInput(text, true, maxBytes);
    if (kept.text == text)
        return text;
    QString reason;
    const QStringList refused = kept.controls + kept.stored.refused;
    if (!refused.isEmpty())
        reason += shown::characters(refused) + QStringLiteral("を除きました");
    if (kept.stored.cut) {
        if (!reason.isEmpty())
            reason += QStringLiteral("、");
        reason += QStringLiteral("%1 バイトで切り捨てました").arg(maxBytes);
    }
    if (kept.fieldDropped) {
        if (!reason.isEmpty())
            reason += QStringLiteral("、");
        reason += QStringLiteral("最初のタブまたは改行から後を除きました");
    }
    m_changes << QStringLiteral("%1 行 %2 列: %3").arg(row).arg(col).arg(reason);
    return kept.text;
}

void PastedTexts::tell() const
{
    if (m_changes.isEmpty())
        return;
    entryMessage(QStringLiteral("貼り付けた次の値は、そのままでは保存できないため変更しました。\n\n") +
                     MessageList(m_changes),
                 vbOKOnly | vbExclamation);
}

} // namespace ui
