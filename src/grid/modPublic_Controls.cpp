// Window and control helpers of modPublic (see modPublic_Controls.h).
#include "grid/modPublic_Controls.h"

#include "grid/clsEditSpread.h"

#include "foundation/modPublic.h"
#include "platform/MsgBoxCall.h"
#include "platform/RangeMessage.h"
#include "platform/ShownText.h"
#include "platform/Vb.h"
#include "platform/VbError.h"
#include "platform/spread/Spread.h"
#include "platform/spread/SpreadColor.h"
#include "platform/ui/Application.h"
#include "platform/ui/EntryPolicy.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TextEntry.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTabBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <functional>

namespace SysColor = spread::SysColor;

namespace modPublic {

namespace {

const QString kMessagePanel = QStringLiteral("Message");

// 180 twips between a status text and the progress bar.
constexpr int kProgressGapPx = 180 / 15;

// The Enabled of the control itself, whatever its parents say.
bool ownEnabled(const QWidget *control)
{
    return !control->testAttribute(Qt::WA_ForceDisabled);
}

void setBackground(QWidget *control, spread::OleColor color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, spread::toQColor(color));
    control->setPalette(palette);
}

void selectTab(int count, int current, bool forward, const std::function<void(int)> &select)
{
    if (count <= 0)
        return;
    int next = current + (forward ? 1 : -1);
    if (next >= count)
        next = 0;
    else if (next < 0)
        next = count - 1;
    select(next);
}

} // namespace

void StatusMessage(const QString &text, QWidget *form, ui::StatusBar *statusBar, QProgressBar *progressBar)
{
    statusBar->setPanelText(kMessagePanel, text);
    statusBar->Refresh();
    if (!progressBar)
        return;

    // The text's width in the status bar's own font.
    const QLabel *label = statusBar->panelLabel(kMessagePanel);
    const int textWidth = QFontMetrics(label->font()).horizontalAdvance(text);
    const QRect panel = statusBar->panelRect(kMessagePanel);
    const int left = panel.left() + label->frameWidth() + textWidth + kProgressGapPx;
    const int top = (statusBar->height() - progressBar->height()) / 2;

    QWidget *parent = progressBar->parentWidget();
    QPoint place(left, top);
    if (parent && parent != statusBar)
        place = parent->mapFromGlobal(statusBar->mapToGlobal(place));
    progressBar->move(place);
    Q_UNUSED(form);
}

void SetComboDropDownHeight(QComboBox *combo, int32_t rows)
{
    combo->setMaxVisibleItems(std::max<int32_t>(rows, 1));
}

int32_t GetComboItemData(const QComboBox *combo)
{
    const int index = combo->currentIndex();
    if (index < 0)
        return 0;
    return combo->itemData(index, kItemDataRole).toInt();
}

int32_t FindItemData(const QComboBox *combo, int32_t itemData)
{
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant data = combo->itemData(i, kItemDataRole);
        if (data.isValid() && data.toInt() == itemData)
            return i;
    }
    return -1;
}

int32_t FindItemData(const QListWidget *list, int32_t itemData)
{
    for (int i = 0; i < list->count(); ++i) {
        const QVariant data = list->item(i)->data(kItemDataRole);
        if (data.isValid() && data.toInt() == itemData)
            return i;
    }
    return -1;
}

void SelectNextTab(QTabBar *tabs, bool forward)
{
    selectTab(tabs->count(), tabs->currentIndex(), forward,
              [tabs](int index) { tabs->setCurrentIndex(index); });
}

void SetControlEnabled(QWidget *control, bool enabled)
{
    if (ownEnabled(control) == enabled)
        return;
    control->setEnabled(enabled);

    if (auto *toolbar = qobject_cast<QToolBar *>(control)) {
        for (QAction *action : toolbar->actions())
            action->setEnabled(enabled);
        return;
    }
    if (auto *grid = qobject_cast<spread::Spread *>(control)) {
        // Redrawing off while the colours change, so the grid does not flicker.
        const bool redraw = grid->ReDraw();
        grid->setReDraw(false);
        const int32_t col = grid->Col(), row = grid->Row();
        const bool blockMode = grid->BlockMode();
        grid->setBlockMode(false);
        grid->setCol(spread::kAll);
        grid->setRow(spread::kAll);
        const spread::OleColor text = enabled ? SysColor::WindowText : SysColor::GrayText;
        grid->setForeColor(text);
        grid->setLockForeColor(text);
        grid->setBackColor(enabled ? SysColor::Window : SysColor::ButtonFace);
        grid->setLockBackColor(enabled ? spread::rgb(255, 255, 179) : SysColor::ButtonFace);
        grid->setShadowText(enabled ? SysColor::ButtonText : SysColor::GrayText);
        grid->setCol(col);
        grid->setRow(row);
        grid->setBlockMode(blockMode);
        grid->setReDraw(redraw);
        return;
    }
    // Lists, list views, text boxes, combo boxes and drawing areas.
    if (qobject_cast<QAbstractScrollArea *>(control) || qobject_cast<QLineEdit *>(control) ||
        qobject_cast<QComboBox *>(control)) {
        setBackground(control, enabled ? SysColor::Window : SysColor::ButtonFace);
    }
}

bool SelectCellAtPoint(spread::Spread *grid, clsEditSpread &editSpread, float X, float Y)
{
    int32_t col = 0, row = 0;
    if (!grid->GetCellFromPoint(static_cast<int32_t>(std::floor(X)), static_cast<int32_t>(std::floor(Y)), col,
                                row))
        return false;
    if (row < 1)
        return false;
    if (col == 0) {
        const int32_t first = grid->SelBlockRow();
        const int32_t last = grid->SelBlockRow2();
        if (first == last || row < first || row > last) {
            editSpread.SetActiveCell(1, row);
            const int32_t keepCol = grid->Col(), keepRow = grid->Row();
            const int32_t keepCol2 = grid->Col2(), keepRow2 = grid->Row2();
            grid->setCol(1);
            grid->setRow(row);
            grid->setCol2(spread::kAll);
            grid->setRow2(row);
            grid->setAction(spread::Action::SelectBlock);
            grid->setCol(keepCol);
            grid->setRow(keepRow);
            grid->setCol2(keepCol2);
            grid->setRow2(keepRow2);
        }
        return true;
    }
    if ((col != grid->ActiveCol() || row != grid->ActiveRow()) && !grid->IsCellSelected(col, row))
        editSpread.SetActiveCell(col, row);
    return true;
}

void MoveNextUnlockCell(spread::Spread *grid)
{
    const int32_t maxCols = grid->MaxCols();
    const int32_t maxRows = grid->MaxRows();
    const auto &data = grid->data();
    int32_t col = grid->ActiveCol() + 1;
    for (int32_t row = grid->ActiveRow(); row <= maxRows; ++row, col = 1) {
        for (; col <= maxCols; ++col) {
            if (data.cell(col, row).lock)
                continue;
            const int32_t keepCol = grid->Col(), keepRow = grid->Row();
            grid->setCol(col);
            grid->setRow(row);
            grid->setAction(spread::Action::ActiveCell);
            grid->setCol(keepCol);
            grid->setRow(keepRow);
            return;
        }
    }
}

bool IsCellLocked(spread::Spread *grid, int32_t col, int32_t row)
{
    if (col == kActiveCell)
        col = grid->ActiveCol();
    if (row == kActiveCell)
        row = grid->ActiveRow();
    const int32_t keepCol = grid->Col(), keepRow = grid->Row();
    grid->setCol(col);
    grid->setRow(row);
    const bool locked = grid->Lock();
    grid->setCol(keepCol);
    grid->setRow(keepRow);
    return locked;
}

void GridNumKeyPress(spread::Spread *grid, int16_t &KeyAscii, const QString &format, double minimum,
                     double maximum, bool checkRange)
{
    EntryState state;
    if (grid->EditMode()) {
        state.text = grid->GetText(grid->ActiveCol(), grid->ActiveRow());
        state.selStart = grid->SelStart();
        state.selLength = grid->SelLength();
    }
    // The grid gives the UTF-16 unit; the filter takes and gives the code
    // page 932 code, as key codes are.
    if (KeyAscii >= 0 && KeyAscii < 32) {
        NumKeyPress(state, KeyAscii, format, minimum, maximum, checkRange);
        return;
    }
    int16_t code = 0;
    try {
        code = vb::Asc(vb::ChrW(uint16_t(KeyAscii)));
    } catch (const VbError &) {
        KeyAscii = 0;
        return;
    }
    NumKeyPress(state, code, format, minimum, maximum, checkRange);
    KeyAscii = code == 0 ? int16_t(0) : vb::AscW(vb::Chr(code));
}

std::optional<QString> NumKeyText(const QString &text, const QString &format, double minimum, double maximum)
{
    return NumKeyText(EntryState{}, text, format, minimum, maximum);
}

namespace {

// The half-width key that a character of a pasted number stands for, as the
// key filter types it ("５" as "5", "－" as "-", "．" as "."), and the
// grouping comma in either width; 0 for any other character.
char16_t numberKey(QChar ch)
{
    const char16_t code = ch.unicode();
    if (code < 0x80)
        return code;
    if (code >= 0xFF10 && code <= 0xFF19)
        return char16_t(u'0' + (code - 0xFF10));
    if (code == 0xFF0C)
        return u',';
    if (ch.isSurrogate())
        return 0;
    // Any other character is typed through the filter's own conversion.
    int16_t key = 0;
    try {
        key = vb::Asc(QString(ch));
    } catch (const VbError &) {
        return 0;
    }
    key = HalfWidthKey(key);
    return key > 0 && key < 0x80 ? char16_t(key) : 0;
}

bool isDigitKey(char16_t key)
{
    return key >= u'0' && key <= u'9';
}

} // namespace

std::optional<QString> NumKeyText(const EntryState &box, const QString &text, const QString &format,
                                  double minimum, double maximum)
{
    // The whole text but the blanks at its ends must be one number: a sign
    // first, digits, at most one point with digits after it. A comma belongs
    // to the number only where it groups the digits before the point by
    // three ("1,200", "12,345.5"); "1,2,3", "3,00" or "3.500,5" are no
    // numbers, nor is a text with a tab or a line break inside. One pass
    // over the text, which stops at the first character that breaks the
    // number.
    const QStringView number = QStringView(text).trimmed();
    QString keys;
    keys.reserve(number.size());
    qsizetype point = -1; // where the point stands in keys
    bool grouped = false; // a comma stood in the whole part
    qsizetype run = 0;    // digits since the whole part began or since its last comma
    bool anyDigit = false;
    for (const QChar ch : number) {
        const char16_t key = numberKey(ch);
        if (isDigitKey(key)) {
            anyDigit = true;
            ++run;
            keys += QChar(key);
        } else if (key == u',') {
            if (point >= 0 || run == 0 || (grouped ? run != 3 : run > 3))
                return std::nullopt;
            grouped = true;
            run = 0;
        } else if (key == u'.') {
            if (point >= 0 || (grouped && run != 3))
                return std::nullopt;
            point = keys.size();
            keys += QChar(key);
        } else if (key == u'-') {
            if (!keys.isEmpty() || grouped)
                return std::nullopt;
            keys += QChar(key);
        } else {
            return std::nullopt;
        }
    }
    if (number.isEmpty())
        return QString();
    if (!anyDigit || (point < 0 && grouped && run != 3))
        return std::nullopt;

    // The sign and the point meet what the entry holds as their typed keys
    // would: a sign only where the entry allows negatives and at its start,
    // a point only where the format has decimals and no other point stands.
    const auto typed = [&](qsizetype at, char16_t key) {
        EntryState state = box;
        if (at > 0) {
            state.text =
                box.text.left(box.selStart) + keys.left(at) + box.text.mid(box.selStart + box.selLength);
            state.selStart = box.selStart + int32_t(at);
            state.selLength = 0;
        }
        int16_t code = int16_t(key);
        NumKeyPress(state, code, format, minimum, maximum, false);
        return code != 0;
    };
    if (keys.startsWith(QLatin1Char('-')) && !typed(0, u'-'))
        return std::nullopt;
    if (point >= 0 && !typed(point, u'.'))
        return std::nullopt;
    return keys;
}

QString RefusedNumber(const QString &where, const QString &text)
{
    // A line break, a tab or another invisible character would break the
    // list or hide in it.
    return where + shown::quoted(text);
}

namespace {

const QString kRefusedReason = ui::unreadableNumberReason();

} // namespace

namespace {

QString refusedNumbersText(const QStringList &refused)
{
    return QStringLiteral("貼り付けた次の値は、セルに入る数値として読めないため（") + kRefusedReason +
           QStringLiteral("）、貼り付けませんでした。\nこれらのセルは元のままです。値を確かめてから、"
                          "もう一度貼り付けてください。\n\n") +
           ui::MessageList(refused);
}

} // namespace

void TellRefusedNumbers(const QStringList &refused)
{
    if (refused.isEmpty())
        return;
    ui::entryMessage(refusedNumbersText(refused), ui::vbExclamation);
}

namespace {

// Whether the characters read from a paste fit the entry's character limit
// once they replace its selection.
bool fitsEntry(const EntryState &box, const QString &typed, int32_t room)
{
    return room <= 0 || box.text.size() - box.selLength + typed.size() <= room;
}

} // namespace

bool TypedInRange(const EntryState &box, const QString &typed, const QString &format, double minimum,
                  double maximum)
{
    // The entry's text once the keys replace its selection, its last digit
    // typed last: the key filter takes that digit when the whole number is
    // one it lets typing reach.
    const QString wouldBe = box.text.left(box.selStart) + typed + box.text.mid(box.selStart + box.selLength);
    qsizetype last = wouldBe.size() - 1;
    while (last >= 0 && !isDigitKey(wouldBe[last].unicode()))
        --last;
    if (last < 0)
        return true;
    EntryState before;
    before.text = wouldBe.left(last) + wouldBe.mid(last + 1);
    before.selStart = int32_t(last);
    int16_t key = int16_t(wouldBe[last].unicode());
    NumKeyPress(before, key, format, minimum, maximum, true);
    return key != 0;
}

QString RangeNote(double minimum, double maximum)
{
    if (minimum > maximum)
        std::swap(minimum, maximum);
    return QStringLiteral("（") + vb::CStr(minimum) + QStringLiteral("～") + vb::CStr(maximum) +
           QStringLiteral("）");
}

void TellOutOfRangeNumbers(const QStringList &refused)
{
    if (refused.isEmpty())
        return;
    ui::entryMessage(
        QStringLiteral("貼り付けた次の値は、セルに入力できる範囲の外にあるため、貼り付けませんでした。\n"
                       "これらのセルは元のままです。\n\n") +
            ui::MessageList(refused),
        ui::vbExclamation);
}

std::optional<QString> PastedNumber(const EntryState &box, const QString &text, const QString &format,
                                    double minimum, double maximum, int32_t room, const QString &where)
{
    const std::optional<QString> typed = NumKeyText(box, text, format, minimum, maximum);
    if (!typed || !fitsEntry(box, *typed, room)) {
        ui::entryMessage(refusedNumbersText({RefusedNumber(where, text)}), ui::vbExclamation);
        return std::nullopt;
    }
    if (!TypedInRange(box, *typed, format, minimum, maximum)) {
        ui::entryMessage(
            RangeMessage(minimum, maximum) +
                QStringLiteral("\n貼り付けた値は貼り付けませんでした。セルは元のままです。\n\n") +
                RefusedNumber(where, text),
            ui::vbExclamation);
        return std::nullopt;
    }
    return typed;
}

std::optional<QString> PastedNumber(const QLineEdit *box, const QString &text, const QString &format,
                                    double minimum, double maximum, const QString &caption, bool checkRange)
{
    const EntryState state = entryStateOf(box);
    // The box's character limit holds for a box that set none, too: the box
    // would cut a longer text at it, giving a number nobody entered.
    const int32_t room = box->maxLength();
    const std::optional<QString> typed = NumKeyText(state, text, format, minimum, maximum);
    if (!typed || !fitsEntry(state, *typed, room)) {
        ui::entryMessage(ui::unreadableNumberMessage(caption, text), ui::vbExclamation);
        return std::nullopt;
    }
    if (checkRange && !TypedInRange(state, *typed, format, minimum, maximum)) {
        ui::entryMessage(RangeMessage(minimum, maximum) + QStringLiteral("\n貼り付けた値は、") + caption +
                             QStringLiteral("に貼り付けませんでした。") + caption +
                             QStringLiteral("は元のままです。\n\n") + RefusedNumber(QString(), text),
                         ui::vbExclamation);
        return std::nullopt;
    }
    return typed;
}

QString CaptionOf(const QLabel *label)
{
    QString caption = label->text().simplified();
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QStringLiteral("：")))
        caption.chop(1);
    return caption;
}

namespace {

class NumKeyFilter : public QObject
{
public:
    NumKeyFilter(QLineEdit *box, const QString &format, double minimum, double maximum, bool checkRange,
                 const QString &caption, std::optional<double> smallest)
        : QObject(box), m_box(box), m_format(format), m_minimum(minimum), m_maximum(maximum),
          m_checkRange(checkRange), m_caption(caption), m_smallest(smallest)
    {
        // The box has a rule of its own, not the text rule of the program.
        ui::markNumberEntry(box);
        // Pasted text is read as a number of the box, as a pasted grid cell is.
        // A paste is a whole number: it is held to the box's own range.
        ui::readPastes(box, [this](const QString &text) {
            return PastedNumber(m_box, text, m_format, m_smallest.value_or(m_minimum), m_maximum, m_caption,
                                m_checkRange);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return ui::guardedOr(true, [&] {
            if (watched != m_box || event->type() != QEvent::KeyPress)
                return QObject::eventFilter(watched, event);
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(m_box, &tab);
                return true;
            }
            const QString text = key->text();
            if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            // Each character of the event on its own, as keys arrive one by
            // one. A control character among them (a tab, a line feed) is no
            // text a box takes.
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QString character = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
                i += character.size() - 1;
                if (!character.at(0).isPrint() && !character.at(0).isSurrogate())
                    continue;
                int16_t code = 0;
                try {
                    code = vb::Asc(character);
                } catch (const VbError &) {
                    continue;
                }
                NumKeyPress(m_box, code, m_format, m_minimum, m_maximum, m_checkRange);
                if (code != 0)
                    m_box->insert(vb::Chr(code));
            }
            return true;
        });
    }

public:
    void setRange(const QString &format, double minimum, double maximum, bool checkRange,
                  const QString &caption, std::optional<double> smallest)
    {
        m_format = format;
        m_minimum = minimum;
        m_maximum = maximum;
        m_checkRange = checkRange;
        m_caption = caption;
        m_smallest = smallest;
    }

private:
    QLineEdit *m_box;
    QString m_format;
    double m_minimum;
    double m_maximum;
    bool m_checkRange;
    QString m_caption;
    std::optional<double> m_smallest;
};

} // namespace

void AttachNumKeyPress(QLineEdit *box, const QString &format, double minimum, double maximum, bool checkRange,
                       const QString &caption, std::optional<double> smallest)
{
    for (QObject *child : box->children()) {
        if (auto *filter = dynamic_cast<NumKeyFilter *>(child)) {
            filter->setRange(format, minimum, maximum, checkRange, caption, smallest);
            return;
        }
    }
    box->installEventFilter(new NumKeyFilter(box, format, minimum, maximum, checkRange, caption, smallest));
}

} // namespace modPublic
