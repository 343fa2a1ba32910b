// Paste of the grid editing object: the object's own buffer (whole cells
// and, for whole lines, the owner's data of each line) or text that another
// program put on the clipboard, written as whole cells or as texts only.
// Whole lines are inserted in front of the target (after the selected lines
// are removed when as many whole lines are selected); a block of cells
// overwrites the cells at the selection.
#include "grid/clsEditSpread.h"

#include "grid/clsEditSpread_p.h"
#include "grid/modPublic_Controls.h"
#include "foundation/modPublic.h"
#include "platform/MsgBoxCall.h"
#include "platform/ui/EntryPolicy.h"
#include "platform/ui/TextEntry.h"

#include <algorithm>
#include <optional>

using namespace spread;
using namespace editspread;

namespace {

// A number cell that refused its text, as the list of refused texts names it.
QString cellPlace(int32_t col, int32_t row)
{
    return QStringLiteral("%1 行 %2 列: ").arg(row).arg(col);
}

} // namespace

bool clsEditSpread::Paste()
{
    if (!requireSpread())
        return false;
    if (!IsPaste())
        return false;
    Spread &grid = *m_spread;

    // Texts that had to change to be stored, and numbers that could not be
    // pasted, are listed once the paste is over and the grid is drawn again,
    // in one message with whatever else the paste has to say.
    const ui::OneEntryMessage oneMessage;
    ui::PastedTexts pasted;
    AtScopeEnd tellChanged([&pasted] { pasted.tell(); });
    QStringList refusedNumbers;
    QStringList outOfRange;
    AtScopeEnd tellRefused([&refusedNumbers, &outOfRange] {
        modPublic::TellRefusedNumbers(refusedNumbers);
        modPublic::TellOutOfRangeNumbers(outOfRange);
    });
    // At the end, in this order: the cursor back, the indicator at the
    // active cell, redrawing as it was, then the pointer.
    WaitCursor wait;
    RedrawOff redraw(grid);
    AtScopeEnd indicator([this] {
        if (m_spread)
            DrawIndicator(m_spread->ActiveCol(), m_spread->ActiveRow());
    });
    CursorKeeper keep(grid);

    // Whole lines in the buffer but another text on the clipboard: the text
    // is pasted as a block of cells.
    if (m_bufType != 0 && PasteTextOnly && AllowDifferDestPos && !EqualBuffer()) {
        m_bufType = 0;
        m_wholeLinesFlg = false;
    }

    const bool columns = m_bufType == 2;
    const int32_t maxLine = columns ? grid.MaxCols() : grid.MaxRows();
    const int32_t maxPosition = columns ? grid.MaxRows() : grid.MaxCols();
    int32_t firstLine = 0;
    int32_t firstPosition = 0;

    if (m_bufType != 0) {
        const int32_t selFirst = columns ? grid.SelBlockCol() : grid.SelBlockRow();
        const int32_t selLast = columns ? grid.SelBlockCol2() : grid.SelBlockRow2();
        // Whole lines over all lines start at the first line.
        firstLine = selFirst < 0 || selLast < 0 ? 1 : selFirst;
        const int32_t lastSelected = selFirst < 0 || selLast < 0 ? maxLine : selLast;
        firstPosition = columns ? m_bufSelRow : m_bufSelCol;
        const bool linesSelected = columns ? grid.SelBlockRow2() < 0 : grid.SelBlockCol2() < 0;
        if (linesSelected) {
            if (lastSelected - firstLine + 1 != Count) {
                warn(kShapeMessage);
                return false;
            }
            for (int32_t line = firstLine; line <= lastSelected; ++line) {
                bool cancel = false;
                Q_EMIT DeleteCheck(line, cancel);
                if (cancel)
                    return false;
            }
            if (!Delete(true))
                return false;
        }
    } else {
        const int32_t selCol = grid.SelBlockCol();
        const int32_t selCol2 = grid.SelBlockCol2();
        const int32_t selRow = grid.SelBlockRow();
        const int32_t selRow2 = grid.SelBlockRow2();
        // Text from the clipboard replaces the buffer first, so that the
        // shape test below sees the shape of what will be pasted. Of its
        // cells only those that land inside the grid are kept.
        if (PasteTextOnly && AllowDifferDestPos) {
            if (!clipboardHasText()) {
                warn(kNotTextMessage);
                return false;
            }
            LoadBufferFromClipboardText(maxLine - (selRow < 0 ? 1 : selRow) + 1,
                                        maxPosition - (selCol < 0 ? 1 : selCol) + 1);
        }
        if (!AllowDifferDestPos && selCol != m_bufSelCol) {
            warn(kPositionMessage);
            return false;
        }
        if (selCol != selCol2 || selRow != selRow2) {
            bool fits;
            if (selCol < 0)
                fits = grid.MaxCols() == Count2;
            else if (selRow < 0)
                fits = grid.MaxRows() == Count;
            else
                fits = selCol2 - selCol + 1 == Count2 && selRow2 - selRow + 1 == Count;
            if (!fits) {
                warn(kShapeMessage);
                return false;
            }
        }
        firstPosition = selCol < 0 ? 1 : selCol;
        firstLine = selRow < 0 ? 1 : selRow;
    }

    const int32_t lastBufferPosition = columns ? m_bufSelRow2 - m_bufSelRow : m_bufSelCol2 - m_bufSelCol;
    int32_t i = 0;
    for (; i < Count; ++i) {
        const int32_t line = firstLine + i;
        // A buffer of clipboard text holds no line beyond the grid's end.
        if (line > maxLine || i >= static_cast<int32_t>(m_cellBuffer.size()))
            break;
        if (m_bufType != 0) {
            HideIndicator();
            const int32_t lastLine = maxLine;
            if (!EmptyCheck(lastLine)) {
                warn(kCannotAddMessage);
                return true;
            }
            bool cancel = false;
            Q_EMIT BeforeInsert(lastLine, cancel);
            if (cancel)
                return true;
            const int32_t size = lineSize(columns, line);
            grid.setBlockMode(false);
            grid.setCol(line);
            grid.setRow(line);
            grid.setAction(columns ? Action::InsertCol : Action::InsertRow);
            setLineSize(columns, line, size);
            Q_EMIT AfterInsert(line);
        }

        const auto &cells = m_cellBuffer[i];
        for (int32_t j = 0; j <= lastBufferPosition && j < static_cast<int32_t>(cells.size()); ++j) {
            const BufferCell &cell = cells[j];
            const int32_t position = firstPosition + j;
            const int32_t col = columns ? line : position;
            const int32_t row = columns ? position : line;
            if (LockedBufPasteCancel && cell.Lock)
                continue;
            if (m_bufType == 0 && j < static_cast<int32_t>(m_hiddenPositions.size()) && m_hiddenPositions[j])
                continue;
            if (position > maxPosition)
                continue;
            bool cancel = false;
            Q_EMIT BeforePasteCell(col, row, j, i, cancel);
            if (cancel)
                continue;
            grid.setBlockMode(false);
            grid.setCol(col);
            grid.setRow(row);
            if (LockCellPasteCancel && grid.Lock())
                continue;
            const int32_t room = grid.CellType() == CellType::Edit ? grid.TypeMaxEditLen() : 0;
            QString text = cell.Text;
            // A number cell of a block takes the number as if it were typed,
            // or nothing: never a number cut or read otherwise.
            if (m_bufType == 0 && NumberCell) {
                if (const std::optional<NumberEntry> number = NumberCell(col, row)) {
                    const std::optional<QString> typed =
                        modPublic::NumKeyText(text, number->format, number->minimum, number->maximum);
                    if (!typed || (room > 0 && typed->size() > room)) {
                        refusedNumbers << modPublic::RefusedNumber(cellPlace(col, row), text);
                        continue;
                    }
                    if (!modPublic::TypedInRange({}, *typed, number->format, number->minimum,
                                                 number->maximum)) {
                        outOfRange << modPublic::RefusedNumber(cellPlace(col, row), text) +
                                          modPublic::RangeNote(number->minimum, number->maximum);
                        continue;
                    }
                    text = *typed;
                }
            }
            if (PasteTextOnly) {
                grid.setText(pasted.take(col, row, text, room));
            } else {
                BufferCell written = cell;
                written.Text = text;
                writeCell(written);
            }
            Q_EMIT AfterPasteCell(col, row);
        }

        if (m_bufType != 0) {
            bool cancel = false;
            Q_EMIT PasteItemData(line, m_lineItemData[i], cancel);
            if (!cancel) {
                if (columns)
                    grid.SetColItemData(line, m_lineItemData[i]);
                else
                    grid.SetRowItemData(line, m_lineItemData[i]);
            }
        }
        Q_EMIT PasteExtData(line, m_lineExtData[i]);
    }

    // The pasted area becomes the selection.
    const int32_t lastPasted = firstLine + i - 1;
    if (m_wholeLinesFlg && m_operationMode == 2) {
        selectLines(true, firstLine, firstLine + Count - 1);
    } else if (m_wholeLinesFlg) {
        selectLines(false, firstLine, lastPasted);
    } else {
        const int32_t lastPosition = std::min(firstPosition + Count2 - 1, maxPosition);
        grid.setCol(columns ? firstLine : firstPosition);
        grid.setCol2(columns ? lastPasted : lastPosition);
        grid.setRow(columns ? firstPosition : firstLine);
        grid.setRow2(columns ? lastPosition : lastPasted);
        grid.setAction(Action::SelectBlock);
    }
    if (i < Count)
        warn(kCannotAddMessage);
    return true;
}

void clsEditSpread::editorPaste(int32_t Col, int32_t Row, QString &Text, bool &Cancel)
{
    if (!m_spread || !NumberCell)
        return;
    const std::optional<NumberEntry> number = NumberCell(Col, Row);
    if (!number)
        return;
    // The editor's text and selection, which the pasted characters meet as
    // typed keys would.
    const Spread &grid = *m_spread;
    modPublic::EntryState editor;
    editor.text = grid.GetText(Col, Row);
    editor.selStart = grid.SelStart();
    editor.selLength = grid.SelLength();
    const SpreadCell &cell = grid.data().cell(Col, Row);
    const int32_t room = cell.cellType == CellType::Edit ? cell.maxEditLen : 0;
    const std::optional<QString> typed = modPublic::PastedNumber(editor, Text, number->format, number->minimum,
                                                                 number->maximum, room, cellPlace(Col, Row));
    if (typed)
        Text = *typed;
    else
        Cancel = true;
}
