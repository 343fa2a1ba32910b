// Copy, cut, delete and insert of the grid editing object: the operations
// that take cells out of the grid or make room in it, each in the unit that
// OperationMode and the selection choose, with the owner's vetoes.
#include "grid/clsEditSpread.h"

#include "grid/clsEditSpread_p.h"

#include "platform/ui/MsgBox.h"

#include <optional>

using namespace spread;
using namespace editspread;

namespace {

// Selection bounds with whole lines (negative bounds) widened to 1..max.
struct Bounds
{
    int32_t c1, c2, r1, r2;
};

// The two axes are widened independently, and one negative bound is enough to widen its pair:
// columns -1..-1 with rows 3..5 become columns 1..MaxCols, rows still 3..5.
Bounds selectionBounds(const Spread &grid)
{
    Bounds b{grid.SelBlockCol(), grid.SelBlockCol2(), grid.SelBlockRow(), grid.SelBlockRow2()};
    if (b.c1 < 0 || b.c2 < 0) {
        b.c1 = 1;
        b.c2 = grid.MaxCols();
    }
    if (b.r1 < 0 || b.r2 < 0) {
        b.r1 = 1;
        b.r2 = grid.MaxRows();
    }
    return b;
}

} // namespace

void clsEditSpread::Copy()
{
    if (!requireSpread())
        return;
    Spread &grid = *m_spread;
    WaitCursor wait;
    // The loop at the end only appends to the line buffers and counts Count up from where it
    // stands, so the previous contents must be gone first.
    Clear();

    const int32_t selCol = grid.SelBlockCol();
    const int32_t selCol2 = grid.SelBlockCol2();
    const int32_t selRow = grid.SelBlockRow();
    const int32_t selRow2 = grid.SelBlockRow2();
    const bool wholeRows = selCol2 < 0;

    if (m_operationMode == 1 || m_operationMode == 2)
        m_wholeLinesFlg = true;
    else
        m_wholeLinesFlg = selCol < 0 || selCol2 < 0;

    const int32_t rowFrom = selRow < 0 ? 1 : selRow;
    const int32_t rowTo = selRow2 < 0 ? grid.MaxRows() : selRow2;
    const int32_t colFrom = wholeRows ? 1 : selCol;
    const int32_t colTo = wholeRows ? grid.MaxCols() : selCol2;
    // m_bufType steers Paste: 1 and 2 insert whole rows or columns, 0 overwrites cells. Mode 0
    // yields 1 when whole rows are selected; mode 3 yields 0 even then.
    switch (m_operationMode) {
    case 1:
        m_bufType = 1;
        m_bufSelCol = 1;
        m_bufSelCol2 = grid.MaxCols();
        m_bufSelRow = rowFrom;
        m_bufSelRow2 = rowTo;
        break;
    case 2:
        m_bufType = 2;
        m_bufSelCol = colFrom;
        m_bufSelCol2 = colTo;
        m_bufSelRow = 1;
        m_bufSelRow2 = grid.MaxRows();
        break;
    default:
        m_bufType = wholeRows && m_operationMode == 0 ? 1 : 0;
        m_bufSelCol = colFrom;
        m_bufSelCol2 = colTo;
        m_bufSelRow = rowFrom;
        m_bufSelRow2 = rowTo;
        break;
    }

    {
        CursorKeeper keep(grid);
        grid.setAction(Action::ClipboardCopy);
    }
    m_copiedClipText = clipboardText();

    const bool columns = m_bufType == 2;
    const int32_t firstLine = columns ? m_bufSelCol : m_bufSelRow;
    const int32_t lastLine = columns ? m_bufSelCol2 : m_bufSelRow2;
    const int32_t firstPosition = columns ? m_bufSelRow : m_bufSelCol;
    Count2 = columns ? m_bufSelRow2 - m_bufSelRow + 1 : m_bufSelCol2 - m_bufSelCol + 1;
    m_hiddenPositions.assign(std::max<int32_t>(Count2, 0), false);

    grid.setBlockMode(false);
    for (int32_t line = firstLine; line <= lastLine; ++line) {
        ++Count;
        m_cellBuffer.emplace_back(std::max<int32_t>(Count2, 0));
        m_lineItemData.push_back(columns ? grid.GetColItemData(line) : grid.GetRowItemData(line));
        m_lineExtData.emplace_back();
        auto &cells = m_cellBuffer.back();
        for (int32_t k = 0; k < Count2; ++k) {
            const int32_t position = firstPosition + k;
            // Hiding applies to a whole position, so the first line settles it for the rest. Paste
            // skips these positions when it writes a block of cells.
            if (line == firstLine)
                m_hiddenPositions[k] = columns ? grid.RowHidden(position) : grid.ColHidden(position);
            grid.setCol(columns ? line : position);
            grid.setRow(columns ? position : line);
            readCell(cells[k]);
        }
        // The owner fills extData through the reference; Paste hands it back in PasteExtData with
        // the same buffer line.
        QString extData;
        Q_EMIT CopyExtData(line, extData);
        m_lineExtData.back() = extData;
    }
}

// For whole lines the owner is asked before anything changes, and one refusal ends the cut with
// buffer and grid as they were. The question has to come here because Delete(true) does not act on
// the answers to its own checks.
bool clsEditSpread::Cut()
{
    if (!requireSpread())
        return false;
    Spread &grid = *m_spread;
    // Copy leaves the property cursor on the last cell it read, with block mode off. This keeper
    // outlives the one inside Delete, so the position from before the cut is what remains.
    CursorKeeper keep(grid);

    const Bounds b = selectionBounds(grid);
    const bool rowLines =
        (grid.SelBlockCol() < 0 || grid.SelBlockCol2() < 0 || m_operationMode == 1) && m_operationMode != 3;
    if (rowLines) {
        for (int32_t row = b.r1; row <= b.r2; ++row) {
            bool cancel = false;
            Q_EMIT DeleteCheck(row, cancel);
            if (cancel)
                return false;
        }
    } else if (m_operationMode == 2) {
        for (int32_t col = b.c1; col <= b.c2; ++col) {
            bool cancel = false;
            Q_EMIT DeleteCheck(col, cancel);
            if (cancel)
                return false;
        }
    }
    Copy();
    if (!m_spread)
        return false;
    Delete(true);
    return true;
}

// Runs in three stages: checks, decision, removal. NoCheckFlg skips only the decision; the
// BeforeDelete and BeforeDeleteCell vetoes still hold back single lines or cells. The result is
// true even if those vetoes left everything in place.
bool clsEditSpread::Delete(bool NoCheckFlg)
{
    if (!requireSpread())
        return false;
    Spread &grid = *m_spread;
    WaitCursor wait;

    // Read before the marked cell is widened below, so that the selection put back after a removal
    // is the original one.
    int32_t blockCol = 0, blockRow = 0, blockCol2 = 0, blockRow2 = 0;
    const bool hadBlock = grid.GetSelection(0, blockCol, blockRow, blockCol2, blockRow2);
    const int32_t activeCol = grid.ActiveCol();
    const int32_t activeRow = grid.ActiveRow();

    // At the end, in this order: the cursor back, the indicator at the
    // active cell, redrawing as it was, then the pointer.
    std::optional<RedrawOff> redraw;
    AtScopeEnd indicator([this] {
        if (m_spread)
            DrawIndicator(m_spread->ActiveCol(), m_spread->ActiveRow());
    });
    CursorKeeper keep(grid);

    const Bounds b = selectionBounds(grid);
    const bool columns = m_operationMode == 2;
    // In mode 3 even selected whole rows count as cells: their texts are emptied and the rows
    // stay.
    const bool wholeLines =
        m_operationMode == 1 || m_operationMode == 2 || (m_operationMode == 0 && grid.SelBlockCol2() < 0);

    // A single marked cell stands for its row (column): show what will go.
    bool widened = false;
    if ((m_operationMode == 1 || m_operationMode == 2) && grid.SelBlockCol() >= 1 &&
        grid.SelBlockRow() >= 1 && grid.SelBlockCol() == grid.SelBlockCol2() &&
        grid.SelBlockRow() == grid.SelBlockRow2()) {
        if (columns)
            grid.SetSelection(grid.SelBlockCol(), kAll, grid.SelBlockCol(), kAll);
        else
            grid.SetSelection(kAll, grid.SelBlockRow(), kAll, grid.SelBlockRow());
        widened = true;
    }

    // Pre-check.
    bool refused = false;
    // Set for whole lines only, so a block of cells is emptied without the question.
    bool holdsData = false;
    if (!wholeLines) {
        for (int32_t row = b.r1; row <= b.r2 && !refused; ++row) {
            for (int32_t col = b.c1; col <= b.c2 && !refused; ++col)
                Q_EMIT DeleteCellCheck(col, row, refused);
        }
    } else {
        const int32_t first = columns ? b.c1 : b.r1;
        const int32_t last = columns ? b.c2 : b.r2;
        for (int32_t line = first; line <= last; ++line) {
            Q_EMIT DeleteCheck(line, refused);
            if (refused)
                break;
            if (!EmptyCheck(line)) {
                holdsData = true;
                break;
            }
        }
    }

    // Decision.
    bool cancelled = false;
    if (!NoCheckFlg) {
        // A refusal by the owner cancels without a message. Otherwise the question appears only if
        // a line holds data, with No as the default button.
        if (refused)
            cancelled = true;
        else if (holdsData)
            cancelled = ui::MsgBox(kDeleteQuestion, ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2) !=
                        ui::vbYes;
    }
    if (cancelled) {
        if (widened) {
            grid.setAction(Action::DeselectBlock);
            grid.setBlockMode(false);
            grid.setCol(activeCol);
            grid.setRow(activeRow);
            grid.setAction(Action::ActiveCell);
        }
        return false;
    }

    // Redrawing stops only now, so the widened selection can be seen while the question is open.
    // The optional is declared ahead of the other guards, so it is still destroyed after them
    // although it is filled last.
    redraw.emplace(grid);
    grid.setBlockMode(false);
    if (!wholeLines) {
        for (int32_t row = b.r1; row <= b.r2; ++row) {
            bool cancel = false;
            Q_EMIT BeforeDelete(row, cancel);
            if (cancel)
                continue;
            for (int32_t col = b.c1; col <= b.c2; ++col) {
                grid.setCol(col);
                grid.setRow(row);
                if (LockCellDeleteCancel && grid.Lock())
                    continue;
                bool keepCell = false;
                Q_EMIT BeforeDeleteCell(col, row, keepCell);
                if (keepCell)
                    continue;
                // A handler of BeforeDeleteCell may have moved the property cursor, so it is set
                // again before the text is cleared.
                grid.setCol(col);
                grid.setRow(row);
                grid.setText(QString());
                Q_EMIT AfterDeleteCell(col, row);
            }
            Q_EMIT AfterDelete(row);
        }
        return true;
    }

    const int32_t count = columns ? b.c2 - b.c1 + 1 : b.r2 - b.r1 + 1;
    const int32_t lastLine = columns ? grid.MaxCols() : grid.MaxRows();
    // p stays put after a removal because the next line moves into its place, and advances only
    // past a vetoed line. With rows 4..6 and a veto on the second: row 4 goes, the former row 5 is
    // refused at p = 4, the former row 6 goes at p = 5. Handlers thus receive current line
    // numbers, not the original ones.
    int32_t p = columns ? b.c1 : b.r1;
    for (int32_t pass = 0; pass < count; ++pass) {
        bool cancel = false;
        Q_EMIT BeforeDelete(p, cancel);
        if (cancel) {
            ++p;
            continue;
        }
        // The size must be read before the line goes; the line that becomes free at the grid's end
        // then takes it over.
        const int32_t size = lineSize(columns, p);
        grid.setBlockMode(false);
        grid.setCol(p);
        grid.setRow(p);
        grid.setAction(columns ? Action::DeleteCol : Action::DeleteRow);
        setLineSize(columns, lastLine, size);
        if (hadBlock)
            grid.SetSelection(blockCol, blockRow, blockCol2, blockRow2);
        else
            grid.setAction(Action::DeselectBlock);
        Q_EMIT AfterDelete(p);
    }
    return true;
}

// Adds as many lines as the selection spans, columns in mode 2 and rows in modes 0 and 1. True
// means at least one was inserted; a veto uses up its pass, so fewer lines may come than were
// selected.
bool clsEditSpread::Insert()
{
    if (!requireSpread())
        return false;
    if (m_operationMode == 3)
        return false;
    Spread &grid = *m_spread;
    WaitCursor wait;
    RedrawOff redraw(grid);
    AtScopeEnd indicator([this] {
        if (m_spread)
            DrawIndicator(m_spread->ActiveCol(), m_spread->ActiveRow());
    });
    CursorKeeper keep(grid);

    const bool columns = m_operationMode == 2;
    const Bounds b = selectionBounds(grid);
    const int32_t count = columns ? b.c2 - b.c1 + 1 : b.r2 - b.r1 + 1;
    // The insertion point does not move: with rows 4..6 selected and no veto, three rows go in at
    // 4 and the former row 4 ends up as row 7.
    const int32_t at = columns ? b.c1 : b.r1;
    const int32_t lastLine = columns ? grid.MaxCols() : grid.MaxRows();

    bool inserted = false;
    for (int32_t pass = 0; pass < count; ++pass) {
        // An insertion pushes the last line out of the grid, so that line must be empty. It is
        // tested on every pass because each insertion shifts another line there; lines already
        // inserted stay when the test fails.
        if (!EmptyCheck(lastLine)) {
            warn(kCannotInsertMessage);
            break;
        }
        bool cancel = false;
        Q_EMIT BeforeInsert(at, cancel);
        if (cancel)
            continue;
        if (!inserted)
            HideIndicator();
        inserted = true;
        // The new line takes the size of the line it pushes aside, which has to be read before the
        // insertion.
        const int32_t size = lineSize(columns, at);
        grid.setBlockMode(false);
        grid.setCol(at);
        grid.setRow(at);
        grid.setAction(columns ? Action::InsertCol : Action::InsertRow);
        setLineSize(columns, at, size);
        Q_EMIT AfterInsert(at);
    }
    return inserted;
}
