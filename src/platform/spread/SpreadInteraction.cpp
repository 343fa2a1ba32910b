// Keys, mouse, focus, the cell editor and the clipboard of the grid control.
//
// The user's moves of the active cell end an open editor first (EditMode with
// Mode 0), then ask LeaveCell, whose Cancel keeps the cell. Programmatic moves
// (Action ActiveCell) raise no LeaveCell. Every key raises KeyDown, and keys
// that type a character then raise KeyPress; a handler that zeroes the code
// consumes the key.
#include "platform/spread/Spread.h"

#include "platform/spread/SpreadTableModel.h"
#include "platform/spread/SpreadView.h"
#include "platform/ui/EntryPolicy.h"
#include "platform/ui/TextEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

#include <optional>

namespace spread {

namespace {

// The result is a sum of independent bits, so Ctrl+Shift gives both masks at once and no modifier
// gives 0. Other modifiers, such as the keypad flag, are dropped here; keyCodeOf reads that flag
// itself.
int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= Key::ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= Key::CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= Key::AltMask;
    return shift;
}

// The program's key number of a Qt key (0 for keys it has no number for).
int16_t keyCodeOf(const QKeyEvent *event)
{
    const int key = event->key();
    // Qt numbers the letter keys by their upper-case ASCII codes whatever the Shift state, so the
    // value passes through unchanged: A gives 65 for both "a" and "A".
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<int16_t>(key);
    // The keypad flag tells the two sets of digit keys apart: 5 on the main row gives 53, 5 on the
    // keypad gives 96 + 5 = 101.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (event->modifiers() & Qt::KeypadModifier)
            return static_cast<int16_t>(96 + key - Qt::Key_0);
        return static_cast<int16_t>(key);
    }
    // Both ranges run without gaps, so an offset is enough: F3 becomes Key::F1 + 2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<int16_t>(Key::F1 + key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return Key::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own. Both give Key::Tab, and a KeyDown handler tells
    // the direction from the Shift bit that shiftOf supplies.
    case Qt::Key_Backtab:
        return Key::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Return;
    case Qt::Key_Shift:
        return Key::Shift;
    case Qt::Key_Control:
        return Key::Control;
    case Qt::Key_Alt:
        return Key::Menu;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_Space:
        return Key::Space;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Insert:
        return Key::Insert;
    case Qt::Key_Delete:
        return Key::Delete;
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return (event->modifiers() & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Period:
        return (event->modifiers() & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Slash:
        return 111;
    case Qt::Key_Comma:
        return 188;
    default:
        return 0;
    }
}

// The character code KeyPress carries (0 when the key types none): control
// codes for Backspace, Enter, Escape and Ctrl+letter, else the UTF-16 code,
// kept as its bit pattern so that codes above &H7FFF read negative.
int16_t asciiOf(const QKeyEvent *event)
{
    const int key = event->key();
    const auto modifiers = event->modifiers();
    // Alt is tested before Ctrl, so a letter pressed with both yields 0 and not a control code.
    if (modifiers & Qt::AltModifier)
        return 0;
    if (modifiers & Qt::ControlModifier) {
        // A is 1 and Z is 26, so Ctrl+C gives 67 - 65 + 1 = 3.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<int16_t>(key - Qt::Key_A + 1);
        return 0;
    }
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    const QString text = event->text();
    // Control characters that the cases above don't name, and the 127 that Delete may carry, count
    // as no character, so such keys raise KeyDown without KeyPress.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return 0;
    // The sign flips from U+8000 on: U+FF11 is 65297 and is returned as 65297 - 65536 = -239.
    // Going back to a character therefore needs a cast through uint16_t, as the callers do.
    return static_cast<int16_t>(text.at(0).unicode());
}

// Keys whose KeyPress character a handler may drop without stopping the
// grid's own handling of the key.
bool isNavigationKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

// Negative codes are the characters above U+7FFF, so they must count as printable: -239 passes,
// while 0 and control codes such as 13 do not.
bool isPrintable(int16_t ascii)
{
    return ascii < 0 || ascii >= 32;
}

// The cell types that open an editor widget. viewKeyPress asks this before a typed character
// starts an edit, and beginEdit asks it again for its other callers; check boxes and buttons
// change without an editor.
bool typesText(int16_t cellType)
{
    return cellType == CellType::Edit || cellType == CellType::Float || cellType == CellType::Integer ||
           cellType == CellType::ComboBox;
}

} // namespace

// ---------------------------------------------------------------- active cell and selection

void Spread::setActiveCell(int32_t col, int32_t row)
{
    // Anchor and corner collapse onto the new cell, so a later Shift move extends from here.
    // m_blocks is left alone and no event is raised: a caller that wants the selection gone clears
    // it itself, as userMoveActive does.
    m_activeCol = col;
    m_activeRow = row;
    m_anchorCol = m_cornerCol = col;
    m_anchorRow = m_cornerRow = row;
    // Columns and rows count from 1, with 0 for the headers, while the model counts from 0: the
    // cell in column 3, row 5 is index(4, 2). Header positions have no model index to scroll to.
    if (m_data.contains(col, row) && col > 0 && row > 0)
        m_view->scrollTo(m_model->index(row - 1, col - 1));
    refresh();
}

// Call this after m_blocks and the active cell have their new values, because SelChange reports
// whatever they hold at that moment.
void Spread::selectionChanged(bool byUser)
{
    refresh();
    if (byUser)
        Q_EMIT SelChange(SelBlockCol(), SelBlockRow(), SelBlockCol2(), SelBlockRow2(), m_activeCol,
                         m_activeRow);
}

// Moves the active cell, or with extend stretches the selection, for a key or mouse action. The
// result is false only when a LeaveCell handler cancelled; callers must then drop the rest of the
// action, such as Click or a drag.
bool Spread::userMoveActive(int32_t col, int32_t row, bool extend)
{
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when its
    // bounds cross, as they would in a grid without columns or rows.
    col = std::clamp<int32_t>(col, 1, std::max<int32_t>(1, m_data.maxCols()));
    row = std::clamp<int32_t>(row, 1, std::max<int32_t>(1, m_data.maxRows()));
    // Extending moves the corner while the anchor and the active cell stay, so LeaveCell is not
    // asked and an open editor stays open. When block selection is off, the call goes on as a
    // plain move.
    if (extend && (m_blockOptions & BlockOptions::Blocks)) {
        m_cornerCol = col;
        m_cornerRow = row;
        m_blocks.assign(1, normalisedBlock(m_anchorCol, m_anchorRow, col, row));
        m_view->scrollTo(m_model->index(row - 1, col - 1));
        selectionChanged(true);
        return true;
    }
    // A move onto the cell that is already active leaves nothing: it raises no LeaveCell and keeps
    // an open editor. It still collapses a selection, and SelChange is raised only if there was
    // one.
    if (col == m_activeCol && row == m_activeRow) {
        if (!m_blocks.empty()) {
            m_blocks.clear();
            selectionChanged(true);
        }
        m_anchorCol = m_cornerCol = col;
        m_anchorRow = m_cornerRow = row;
        return true;
    }
    // The edit is stored before LeaveCell is raised, so that the handler judges the text the user
    // has just entered and not the one before it.
    if (m_editing)
        endEdit(true);
    bool cancel = false;
    Q_EMIT LeaveCell(m_activeCol, m_activeRow, col, row, cancel);
    if (cancel)
        return false;
    // Remembered before the clearing, because SelChange is due only when a selection vanished. It
    // is raised after setActiveCell so that it reports the new active cell.
    const bool hadBlocks = !m_blocks.empty();
    m_blocks.clear();
    setActiveCell(col, row);
    if (hadBlocks)
        selectionChanged(true);
    return true;
}

int32_t Spread::visibleNeighbour(bool rows, int32_t from, int32_t step) const
{
    const int32_t count = rows ? m_data.maxRows() : m_data.maxCols();
    int32_t candidate = from;
    int32_t found = from;
    for (int32_t moved = 0; moved < std::abs(step);) {
        candidate += step > 0 ? 1 : -1;
        // At the edge the walk keeps what it has found, so a long step is cut short and not
        // refused: in 10 visible rows, from 8 by 5 gives 10.
        if (candidate < 1 || candidate > count)
            break;
        if (!(rows ? m_data.row(candidate).hidden : m_data.col(candidate).hidden)) {
            found = candidate;
            ++moved;
        }
    }
    return found;
}

// An extending move starts at the corner and not at the active cell, so that repeated Shift+arrow
// keys keep growing the block.
void Spread::moveActiveBy(int32_t dCol, int32_t dRow, bool extend, int16_t vk)
{
    const int32_t fromCol = extend ? m_cornerCol : m_activeCol;
    const int32_t fromRow = extend ? m_cornerRow : m_activeRow;
    int32_t col = dCol ? visibleNeighbour(false, fromCol, dCol) : fromCol;
    int32_t row = dRow ? visibleNeighbour(true, fromRow, dRow) : fromRow;
    // An unchanged column means that no visible one is left in that direction. With five visible
    // columns, Tab in column 5 of row 2 goes to column 1 of row 3; Shift+Tab there goes back to
    // column 5 of row 2. In the last visible row nextRow equals fromRow and the cell stays.
    if (vk == Key::Tab && dCol != 0 && col == fromCol) {
        // Tab wraps to the next (previous) row.
        const int32_t nextRow = visibleNeighbour(true, fromRow, dCol);
        if (nextRow != fromRow) {
            row = nextRow;
            col =
                dCol > 0 ? visibleNeighbour(false, 0, 1) : visibleNeighbour(false, m_data.maxCols() + 1, -1);
        }
    }
    userMoveActive(col, row, extend);
}

// kAll in one direction marks whole lines, so the block needs no update when the grid's size
// changes. The new block goes to the back of m_blocks, where viewMouseMove finds it to stretch it
// during a drag.
void Spread::selectLines(bool rows, int32_t from, int32_t to, bool add)
{
    const Block block = rows ? normalisedBlock(kAll, from, kAll, to) : normalisedBlock(from, kAll, to, kAll);
    if (!add)
        m_blocks.clear();
    m_blocks.push_back(block);
    selectionChanged(true);
}

// ---------------------------------------------------------------- mouse

void Spread::viewMousePress(QMouseEvent *event, int32_t col, int32_t row, bool onComboButton)
{
    if (!isEnabled())
        return;
    // The event may come from the viewport or the corner widget, so the position goes through
    // global coordinates to become relative to the whole control.
    const QPoint pos = mapFromGlobal(event->globalPosition().toPoint());
    // A right click is reported even outside the cells, where col or row may be negative, and it
    // leaves the active cell and the selection as they are.
    if (event->button() == Qt::RightButton) {
        Q_EMIT RightClick(ClickType::Press, col, row, pos.x(), pos.y());
        return;
    }
    if (event->button() != Qt::LeftButton || col < 0 || row < 0)
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Cleared first, so that a press that returns early, for example because LeaveCell was
    // cancelled, leaves no drag running.
    m_drag = Drag::None;
    if (col > 0 && row > 0) {
        if (shift && (m_blockOptions & BlockOptions::Blocks)) {
            userMoveActive(col, row, true);
        } else {
            // A cancelled move ends the press here: no Click is raised, and no box or button in
            // the cell reacts.
            if (!userMoveActive(col, row, false))
                return;
            if (m_blockOptions & BlockOptions::Blocks)
                m_drag = Drag::Cells;
        }
        Q_EMIT Click(col, row);
        // Looked up after Click, so a cell type changed by the handler counts. The handler may
        // also have moved the active cell, which is why the combo test below compares it once
        // more.
        const SpreadCell &cell = m_data.cell(col, row);
        // One click on the drop-down button opens the list, as the button
        // promises; the click has made the cell active first.
        if (onComboButton && !shift && cell.cellType == CellType::ComboBox && m_activeCol == col &&
            m_activeRow == row && m_operationMode == OperationMode::Normal) {
            // The drag armed above is dropped, so that mouse moves while the list is open don't
            // select cells.
            m_drag = Drag::None;
            ShowComboList();
            return;
        }
        // toggleCheck tests the lock and the operation mode itself. The button branch has to test
        // them here, because it changes no cell and only raises its event.
        if (cell.cellType == CellType::CheckBox)
            toggleCheck(col, row);
        else if (cell.cellType == CellType::Button && !cell.lock && m_operationMode == OperationMode::Normal)
            Q_EMIT ButtonClicked(col, row, 1);
        return;
    }
    // In a row header Click comes before the move and is raised even when row selection is off or
    // LeaveCell then cancels, unlike in a cell.
    if (col == 0 && row > 0) {
        Q_EMIT Click(0, row);
        if (!(m_blockOptions & BlockOptions::Rows))
            return;
        // Shift selects the rows from the anchor to the clicked one and leaves the active cell
        // alone. Without Shift the active cell moves to the clicked row first, which also puts the
        // anchor there for a following drag.
        if (shift) {
            selectLines(true, m_anchorRow, row, false);
        } else {
            if (!userMoveActive(m_activeCol, row, false))
                return;
            selectLines(true, row, row, ctrl);
        }
        m_drag = Drag::Rows;
        return;
    }
    // Column headers mirror the row headers: the active cell keeps its row and takes the clicked
    // column.
    if (row == 0 && col > 0) {
        Q_EMIT Click(col, 0);
        if (!(m_blockOptions & BlockOptions::Cols))
            return;
        if (shift) {
            selectLines(false, m_anchorCol, col, false);
        } else {
            if (!userMoveActive(col, m_activeRow, false))
                return;
            selectLines(false, col, col, ctrl);
        }
        m_drag = Drag::Cols;
        return;
    }
    // The corner selects the whole grid as one block with kAll on all four sides. The active cell
    // doesn't move, so LeaveCell is not asked.
    Q_EMIT Click(0, 0);
    if (m_blockOptions & BlockOptions::All) {
        m_blocks.assign(1, Block{kAll, kAll, kAll, kAll});
        selectionChanged(true);
    }
}

void Spread::viewMouseMove(QMouseEvent *event, int32_t col, int32_t row)
{
    // A move event names no single button, so the held ones are tested. m_drag is set only by a
    // left press that was allowed to select.
    if (!(event->buttons() & Qt::LeftButton) || m_drag == Drag::None)
        return;
    // Comparing with the corner limits SelChange to one per cell entered, however many mouse
    // events arrive inside it. The block is rebuilt from the fixed anchor, so dragging back
    // shrinks it again.
    if (m_drag == Drag::Cells && col > 0 && row > 0 && (col != m_cornerCol || row != m_cornerRow)) {
        m_cornerCol = col;
        m_cornerRow = row;
        m_blocks.assign(1, normalisedBlock(m_anchorCol, m_anchorRow, col, row));
        selectionChanged(true);
    } else if (m_drag == Drag::Rows && row > 0 && row != m_cornerRow) {
        m_cornerRow = row;
        // The last block is the one this drag began. An event handler may have cleared the
        // selection meanwhile, and back() on an empty list is undefined.
        if (!m_blocks.empty())
            m_blocks.back() = normalisedBlock(kAll, m_anchorRow, kAll, row);
        selectionChanged(true);
    } else if (m_drag == Drag::Cols && col > 0 && col != m_cornerCol) {
        m_cornerCol = col;
        if (!m_blocks.empty())
            m_blocks.back() = normalisedBlock(m_anchorCol, kAll, col, kAll);
        selectionChanged(true);
    }
}

void Spread::viewMouseRelease(QMouseEvent *event, int32_t col, int32_t row)
{
    // The drag ends before the enabled test, so that a grid disabled while the button was down
    // doesn't resume selecting later.
    m_drag = Drag::None;
    if (!isEnabled())
        return;
    if (event->button() == Qt::RightButton) {
        const QPoint pos = mapFromGlobal(event->globalPosition().toPoint());
        Q_EMIT RightClick(ClickType::Release, col, row, pos.x(), pos.y());
    }
}

void Spread::viewDoubleClick(QMouseEvent *event, int32_t col, int32_t row)
{
    if (!isEnabled() || event->button() != Qt::LeftButton || col < 0 || row < 0)
        return;
    Q_EMIT DblClick(col, row);
    // If LeaveCell was cancelled on the first click, another cell is still active and must not
    // open. The DblClick handler may also have moved the cell or started an edit itself.
    if (col > 0 && row > 0 && col == m_activeCol && row == m_activeRow && !m_editing) {
        // Qt delivers the second press of a double click as this event and not as a press, so the
        // box toggles here again and two quick clicks count as two.
        if (m_data.cell(col, row).cellType == CellType::CheckBox)
            toggleCheck(col, row);
        else
            beginEdit(QString(), m_data.cell(col, row).cellType == CellType::ComboBox);
    }
}

// ---------------------------------------------------------------- keys

bool Spread::viewShortcutOverride(QKeyEvent *event) const
{
    // Keys the grid acts on itself; the others stay free for the window's
    // menu shortcuts (Delete, Ctrl+C ... reach the owner's commands unless
    // the grid's own clipboard handling is on).
    const auto modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    // Returning true claims the key for the grid before it can trigger a window shortcut. Of the
    // Ctrl combinations, C, X and V alone are claimed, and only while m_autoClipboard is on.
    if (modifiers & Qt::ControlModifier) {
        const int key = event->key();
        return m_autoClipboard && (key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V);
    }
    // Alt+Down opens the combo list; other Alt keys stay with the menus.
    if (modifiers & Qt::AltModifier)
        return event->key() == Qt::Key_Down;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Escape:
        return false;
    default:
        // Function keys are left to the window except F2, which starts an edit.
        return event->key() < Qt::Key_F1 || event->key() > Qt::Key_F35 || event->key() == Qt::Key_F2;
    }
}

void Spread::viewKeyPress(QKeyEvent *event)
{
    // Accepted up front, so that a key the grid ignores, or one pressed while it is disabled,
    // doesn't travel on to the parent. Enter and Escape undo this further down.
    event->accept();
    if (!isEnabled())
        return;
    int16_t code = keyCodeOf(event);
    if (code != 0) {
        // The handler receives code by reference. Setting it to 0 ends the key here, before
        // KeyPress and before the grid moves or edits anything.
        Q_EMIT KeyDown(code, shiftOf(event->modifiers()));
        if (code == 0)
            return;
    }
    // The code before KeyPress is kept, so that the end of the function can tell whether a handler
    // replaced the character.
    const int16_t typed = asciiOf(event);
    int16_t ascii = typed;
    if (ascii != 0) {
        Q_EMIT KeyPress(ascii);
        if (ascii == 0 && !isNavigationKey(event->key()))
            return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        moveActiveBy(0, -1, shift, Key::Up);
        return;
    case Qt::Key_Down:
        if (alt) {
            ShowComboList();
            return;
        }
        moveActiveBy(0, 1, shift, Key::Down);
        return;
    case Qt::Key_Left:
        moveActiveBy(-1, 0, shift, Key::Left);
        return;
    case Qt::Key_Right:
        moveActiveBy(1, 0, shift, Key::Right);
        return;
    case Qt::Key_PageUp:
        // A page is the number of rows in view, but at least one, so that the key still moves in a
        // grid too low to show a full row. Hidden rows are skipped and not counted.
        moveActiveBy(0, -std::max<int32_t>(1, VisibleRows()), shift, Key::PageUp);
        return;
    case Qt::Key_PageDown:
        moveActiveBy(0, std::max<int32_t>(1, VisibleRows()), shift, Key::PageDown);
        return;
    case Qt::Key_Home:
        // The search starts in the header column 0, so a hidden first column is passed over. With
        // Ctrl the row goes to the first visible one as well.
        userMoveActive(visibleNeighbour(false, 0, 1), ctrl ? visibleNeighbour(true, 0, 1) : m_activeRow,
                       shift);
        return;
    case Qt::Key_End:
        // The search starts one past the last column and goes back, which finds the last visible
        // one; Ctrl does the same for the rows.
        userMoveActive(visibleNeighbour(false, m_data.maxCols() + 1, -1),
                       ctrl ? visibleNeighbour(true, m_data.maxRows() + 1, -1) : m_activeRow, shift);
        return;
    case Qt::Key_F2:
        beginEdit(QString(), false);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Outside edit mode the grid has no use for them: they go on to the
        // window (its default and cancel buttons).
        event->ignore();
        return;
    // In other cells a space is an ordinary character and goes on to start an edit.
    case Qt::Key_Space:
        if (m_data.cell(m_activeCol, m_activeRow).cellType == CellType::CheckBox) {
            toggleCheck(m_activeCol, m_activeRow);
            return;
        }
        break;
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        // Without the grid's own clipboard handling, Ctrl+C, X and V end here with only their
        // events raised. The plain letters go on to be typed.
        if (ctrl) {
            if (m_autoClipboard)
                copyOrPasteKey(event->key());
            return;
        }
        break;
    default:
        break;
    }
    if (ctrl || alt || !isPrintable(ascii))
        return;
    const SpreadCell &cell = m_data.cell(m_activeCol, m_activeRow);
    // In a combo cell that can't be edited there is no text line to take the character, so typing
    // doesn't open it.
    if (!typesText(cell.cellType) || (cell.cellType == CellType::ComboBox && !cell.comboEditable))
        return;
    // The key's whole text starts the edit when no handler changed it, so
    // that a character of two UTF-16 units arrives whole.
    QString initial(QChar(static_cast<char16_t>(static_cast<uint16_t>(ascii))));
    // If a handler turned "a" (97) into "A" (65), "A" alone starts the edit. If it left the code
    // alone, a character beyond U+FFFF keeps both its units, of which ascii holds just the first.
    if (ascii == typed && event->text().startsWith(initial))
        initial = event->text();
    beginEdit(initial, false);
}

void Spread::copyOrPasteKey(int key)
{
    if (key == Qt::Key_C)
        copySelection(false);
    else if (key == Qt::Key_X)
        copySelection(true);
    else
        pasteClipboard();
}

// Called by eventFilter for key presses in the open editor. True means that the key is used up and
// the editor must not see it; false lets the editor handle it as usual.
bool Spread::editorKeyPress(QKeyEvent *event)
{
    int16_t code = keyCodeOf(event);
    if (code != 0) {
        Q_EMIT KeyDown(code, shiftOf(event->modifiers()));
        // The handler may have ended the edit. The editor is then on its way out and m_editor is
        // null, so the key must stop here; the same test follows KeyPress.
        if (code == 0 || !m_editing)
            return true;
    }
    int16_t ascii = asciiOf(event);
    if (ascii != 0) {
        const int16_t typed = ascii;
        Q_EMIT KeyPress(ascii);
        if (!m_editing)
            return true;
        // Enter and Escape end the edit whatever a key filter answers: the
        // grid acts on them before the character would be typed.
        if (ascii == 0 && !isNavigationKey(event->key()))
            return true;
        // The key event still carries the old character, so the replacement is inserted by hand
        // and the event is swallowed. A combo box that can't be edited has no line, and there the
        // key just ends.
        if (ascii != typed && isPrintable(ascii)) {
            QLineEdit *line = qobject_cast<QLineEdit *>(m_editor.data());
            if (!line)
                if (auto *box = qobject_cast<QComboBox *>(m_editor.data()))
                    line = box->lineEdit();
            if (line) {
                line->insert(QString(QChar(static_cast<char16_t>(static_cast<uint16_t>(ascii)))));
                Q_EMIT Change(m_editCol, m_editRow);
            }
            return true;
        }
    }
    const bool isCombo = qobject_cast<QComboBox *>(m_editor.data()) != nullptr;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter stores the text and stays on the cell; Escape below closes the editor without
        // storing.
        endEdit(true);
        return true;
    case Qt::Key_Escape:
        endEdit(false);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The edit ends before the move, so that its text is stored and EditMode is raised while
        // the old cell is still active.
        endEdit(true);
        // With m_processTab the grid moves by itself, wrapping at the row's end. Otherwise the
        // view gets the focus and then the same key event, so that Tab is handled as if pressed
        // outside the editor.
        if (m_processTab)
            moveActiveBy(event->key() == Qt::Key_Tab ? 1 : -1, 0, false, Key::Tab);
        else
            m_view->setFocus(Qt::TabFocusReason), QCoreApplication::sendEvent(m_view, event);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // In a combo box plain Up and Down go to the box, which steps through its entries. In a
        // text cell they store the text and move to the neighbouring row.
        if (isCombo) {
            if (event->modifiers() & Qt::AltModifier) {
                static_cast<QComboBox *>(m_editor.data())->showPopup();
                return true;
            }
            return false;
        }
        endEdit(true);
        moveActiveBy(0, event->key() == Qt::Key_Up ? -1 : 1, false, code);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Unlike the arrow keys, the page keys leave a combo box too.
        endEdit(true);
        moveActiveBy(0, (event->key() == Qt::Key_PageUp ? -1 : 1) * std::max<int32_t>(1, VisibleRows()),
                     false, code);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- editing

bool Spread::isEditable(int32_t col, int32_t row) const
{
    // Only the lock, the range and the grid's state are tested here, not the cell type, because
    // toggleCheck relies on this as well as beginEdit. Headers, with col or row 0, are refused.
    if (!isEnabled() || m_operationMode != OperationMode::Normal)
        return false;
    if (col < 1 || row < 1 || col > m_data.maxCols() || row > m_data.maxRows())
        return false;
    const SpreadCell &cell = m_data.cell(col, row);
    return !cell.lock;
}

// Switching the mode off stores the text, as Enter does. A program can't discard the edit through
// this call.
void Spread::setEditMode(bool value)
{
    if (value)
        beginEdit(QString(), false);
    else
        endEdit(true);
}

void Spread::ShowComboList()
{
    const SpreadCell &cell = m_data.cell(m_activeCol, m_activeRow);
    if (cell.cellType != CellType::ComboBox)
        return;
    // With an open edit the box already exists, so its list just drops down and no second edit
    // begins.
    if (m_editing) {
        if (auto *box = qobject_cast<QComboBox *>(m_editor.data()))
            box->showPopup();
        return;
    }
    beginEdit(QString(), true);
}

// Opens the editor over the active cell. A non-empty initial is the text of the key that started
// the edit; dropDown also opens a combo box's list. Locked cells, cell types without an editor and
// an edit already open make the call do nothing.
void Spread::beginEdit(QString initial, bool dropDown)
{
    if (m_editing || !isEditable(m_activeCol, m_activeRow))
        return;
    const int32_t col = m_activeCol;
    const int32_t row = m_activeRow;
    if (!typesText(m_data.cell(col, row).cellType))
        return;
    // Set before the event although no widget exists yet, so that a handler can end the edit.
    // endEdit copes with the null m_editor and the test after the event then stops the opening.
    m_editing = true;
    m_editCol = col;
    m_editRow = row;
    Q_EMIT EditMode(col, row, 1, false);
    // The handler may have ended editing again, or moved on.
    if (!m_editing || m_editCol != col || m_editRow != row)
        return;

    // Fetched after the event, so that text, entries or limits set by the EditMode handler show in
    // the editor.
    const SpreadCell &cell = m_data.cell(col, row);
    QWidget *editor = nullptr;
    QLineEdit *line = nullptr;
    if (cell.cellType == CellType::ComboBox) {
        auto *box = new QComboBox(m_view->viewport());
        box->setEditable(cell.comboEditable);
        const QStringList entries = comboEntries(cell.comboList);
        box->addItems(entries);
        // The index goes in before the text, because selecting an entry writes that entry into the
        // edit line. An index of -1 selects none.
        box->setCurrentIndex(cell.comboCurSel);
        if (cell.comboEditable) {
            box->setEditText(cell.text);
            line = box->lineEdit();
            // The limit of a text cell counts code page 932 bytes, the
            // width of the field the text is stored in.
            ui::attachTextEntry(line, cell.maxEditLen);
        }
        // The list is made as wide as its longest entry plus 30 pixels, however narrow the cell: a
        // widest text of 120 gives 150.
        if (cell.comboWidth == 1) {
            const QFontMetrics metrics(box->font());
            int widest = 0;
            for (const QString &entry : entries)
                widest = std::max(widest, metrics.horizontalAdvance(entry));
            box->view()->setMinimumWidth(widest + 30);
        }
        // Kept for endEdit, which compares it with the final index to see whether the user chose
        // another entry.
        m_editStartSel = cell.comboCurSel;
        // activated comes from the user's choice and not from setCurrentIndex, so filling the box
        // doesn't end the edit. Change is raised while the editor is still open.
        connect(box, &QComboBox::activated, this, [this](int) {
            Q_EMIT Change(m_editCol, m_editRow);
            endEdit(true);
        });
        editor = box;
    } else {
        line = new QLineEdit(m_view->viewport());
        line->setFrame(false);
        // Text cells get the byte-counting limit; the others use Qt's count of characters, where a
        // limit of 0 or less becomes 32767, Qt's own default.
        if (cell.cellType == CellType::Edit)
            ui::attachTextEntry(line, cell.maxEditLen);
        else
            line->setMaxLength(cell.maxEditLen > 0 ? cell.maxEditLen : 32767);
        // The patterns restrict which characters can go in and say nothing about their order, so
        // half-typed input such as "-" is accepted.
        if (cell.cellType == CellType::Float)
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9.,]*")), line));
        else if (cell.cellType == CellType::Integer)
            line->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+0-9]*")), line));
        if (cell.editPassword)
            line->setEchoMode(QLineEdit::Password);
        // 1 leaves letters as typed, 2 makes them upper case and other values lower case.
        if (cell.editCharCase != 1) {
            // Letters typed into an upper- or lower-case cell change case as they come.
            const bool upper = cell.editCharCase == 2;
            connect(line, &QLineEdit::textEdited, line, [line, upper](const QString &text) {
                const QString cased = upper ? text.toUpper() : text.toLower();
                if (cased != text) {
                    // setText puts the cursor at the end, so its place is restored; otherwise
                    // typing in the middle of a word would jump. setText doesn't raise textEdited,
                    // so the slot doesn't call itself.
                    const int position = line->cursorPosition();
                    line->setText(cased);
                    line->setCursorPosition(position);
                }
            });
        }
        Qt::Alignment alignment = Qt::AlignLeft;
        if (cell.hAlign == HAlign::Right)
            alignment = Qt::AlignRight;
        else if (cell.hAlign == HAlign::Center)
            alignment = Qt::AlignHCenter;
        line->setAlignment(alignment | Qt::AlignVCenter);
        line->setText(cell.text);
        m_editStartSel = -1;
        editor = line;
    }
    if (line) {
        // Connected after the case conversion, and Qt runs slots in the order of connection, so a
        // Change handler reads the converted text. The flag silences the insertion of the first
        // key, for which beginEdit raises Change itself.
        connect(line, &QLineEdit::textEdited, this, [this] {
            if (!m_insertingFirstKey)
                Q_EMIT Change(m_editCol, m_editRow);
        });
        // Pasted text passes the owner before it goes in. The grid's own
        // filter is installed after this one and so sees each key first:
        // Ctrl+V raises KeyDown as any key does.
        ui::readPastes(line, [this, col, row](const QString &text) -> std::optional<QString> {
            QString pasted = text;
            // The handler may alter pasted or set cancel; an empty optional then drops the paste.
            bool cancel = false;
            Q_EMIT EditPaste(col, row, pasted, cancel);
            if (cancel)
                return std::nullopt;
            return pasted;
        });
        line->installEventFilter(this);
    }
    // In an editable combo box keys reach the inner line, hence a filter on both. For a plain line
    // this is the same object, and Qt then moves the filter to the front and doesn't run it twice.
    editor->installEventFilter(this);
    // endEdit compares against this text to decide whether the cell is written at all.
    m_editStartText = cell.text;
    m_editor = editor;
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, toQColor(shownBackColor(cell)));
    palette.setColor(QPalette::Text, toQColor(shownForeColor(cell)));
    editor->setPalette(palette);
    placeEditor();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);

    // The first character doesn't pass through the typing slot when it is put in with setText, so
    // its case is adjusted here.
    if (cell.editCharCase == 2)
        initial = initial.toUpper();
    else if (cell.editCharCase == 0)
        initial = initial.toLower();
    if (line) {
        // With "12" in the cell and "3" typed, replace mode leaves "3" and the other mode "123".
        // Without a first key, as after F2, the text stays and is either fully selected or has the
        // cursor at its end.
        if (!initial.isEmpty()) {
            if (m_editModeReplace && ui::textEntryByteLimit(line) < 0) {
                line->setText(initial);
            } else {
                // Inserted as the user's input, so that a text cell checks it.
                if (m_editModeReplace)
                    line->selectAll();
                else
                    line->end(false);
                // insert raises textEdited as typing does; without the flag the first key would
                // raise Change twice.
                m_insertingFirstKey = true;
                line->insert(initial);
                m_insertingFirstKey = false;
            }
            Q_EMIT Change(col, row);
        } else if (m_editModeReplace) {
            line->selectAll();
        } else {
            line->end(false);
        }
    }
    // Done last, because the list is placed by the box, which must have its geometry and be shown
    // first.
    if (dropDown)
        if (auto *box = qobject_cast<QComboBox *>(editor))
            box->showPopup();
    refresh();
}

// Closes the editor and, with keep, writes its content to the cell. Without an open edit it does
// nothing, so callers needn't check. EditMode with Mode 0 is raised even if the content was
// dropped or unchanged, with changed telling which.
void Spread::endEdit(bool keep)
{
    if (!m_editing)
        return;
    const int32_t col = m_editCol;
    const int32_t row = m_editRow;
    bool changed = false;
    // There is no widget yet when an EditMode handler ends the edit while it is being opened; then
    // only the state and the event remain to be dealt with.
    if (QWidget *editor = m_editor.data()) {
        QString text;
        int16_t selected = -1;
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            selected = static_cast<int16_t>(box->currentIndex());
            text = box->currentText();
            box->hidePopup();
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            text = line->text();
        }
        const bool isCombo = qobject_cast<QComboBox *>(editor) != nullptr;
        if (keep) {
            // The index is compared as well as the text, because two entries may read the same:
            // choosing the second "A" instead of the first is a change.
            changed = text != m_editStartText || (isCombo && selected != m_editStartSel);
            if (changed) {
                SpreadCell &cell = m_data.cellForWrite(col, row);
                if (isCombo && !cell.comboEditable) {
                    cell.comboCurSel = selected;
                    cell.text = selected >= 0 ? text : QString();
                } else if (isCombo) {
                    cell.text = text;
                    // Typed text may or may not match an entry, so the index is looked up from it:
                    // with the entries red and blue, "blue" gives 1 and "green" gives -1.
                    cell.comboCurSel = static_cast<int16_t>(comboEntries(cell.comboList).indexOf(text));
                } else {
                    cell.text = text;
                }
                m_data.cellsChanged(col, row, col, row);
            }
        }
        // Asked before hide, which takes the focus away. The focus may sit in the line inside a
        // combo box, hence the ancestor test.
        const bool hadFocus = editor->hasFocus() || editor->isAncestorOf(QApplication::focusWidget());
        // Cleared before the editor is hidden, so that events raised while it closes are no longer
        // treated as the editor's own.
        m_editor = nullptr;
        editor->removeEventFilter(this);
        if (auto *box = qobject_cast<QComboBox *>(editor); box && box->lineEdit())
            box->lineEdit()->removeEventFilter(this);
        editor->hide();
        // endEdit is often called from the editor's own key event or activated signal, so deleting
        // the widget at once would destroy an object still in use.
        editor->deleteLater();
        if (hadFocus)
            m_view->setFocus(Qt::OtherFocusReason);
    }
    // Cleared before the event, so that an EditMode handler can start a new edit or move the cell.
    m_editing = false;
    refresh();
    Q_EMIT EditMode(col, row, 0, changed);
}

void Spread::placeEditor()
{
    if (!m_editor || !m_view)
        return;
    if (!m_data.contains(m_editCol, m_editRow))
        return;
    // visualRect follows scrolling and column widths, so this must be called again when they
    // change. One pixel stays free at the right and bottom: a 100 by 20 cell gets a 99 by 19
    // editor.
    const QRect rect = m_view->visualRect(m_model->index(m_editRow - 1, m_editCol - 1));
    m_editor->setGeometry(rect.adjusted(0, 0, -1, -1));
}

// Brings an open editor in line with a cell whose content changed underneath it. The start values
// are reset too, so that endEdit doesn't take the new content for the user's change.
void Spread::syncEditorFromCell()
{
    const SpreadCell &cell = m_data.cell(m_editCol, m_editRow);
    if (auto *line = qobject_cast<QLineEdit *>(m_editor.data())) {
        line->setText(cell.text);
        m_editStartText = cell.text;
    } else if (auto *box = qobject_cast<QComboBox *>(m_editor.data())) {
        // The box is silenced while it is refilled. Index and text are set after the entries,
        // because clearing and filling changes both.
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(comboEntries(cell.comboList));
        box->setCurrentIndex(cell.comboCurSel);
        if (cell.comboEditable)
            box->setEditText(cell.text);
        m_editStartText = cell.text;
        m_editStartSel = cell.comboCurSel;
    }
}

// Outside edit mode the selection is the part of the active cell's text that
// the next typed key acts on: all of it when typing replaces the text, else
// the end. Key filters called before the first key opens the editor thus see
// the text that key will make.
int32_t Spread::SelStart() const
{
    if (auto *line = editorLine())
        return line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    // An edit without a text line: a combo box that can't be edited, or an EditMode handler
    // running before the editor exists.
    if (m_editing)
        return 0;
    // For a cell holding "abc", replace mode gives start 0 and length 3, the other mode start 3
    // and length 0.
    return m_editModeReplace ? 0 : static_cast<int32_t>(m_data.cell(m_activeCol, m_activeRow).text.size());
}

int32_t Spread::SelLength() const
{
    if (auto *line = editorLine())
        return static_cast<int32_t>(line->selectedText().size());
    if (m_editing)
        return 0;
    return m_editModeReplace ? static_cast<int32_t>(m_data.cell(m_activeCol, m_activeRow).text.size()) : 0;
}

// Null without an open editor and also for a combo box that can't be edited, since Qt gives that
// box no line.
QLineEdit *Spread::editorLine() const
{
    if (auto *line = qobject_cast<QLineEdit *>(m_editor.data()))
        return line;
    if (auto *box = qobject_cast<QComboBox *>(m_editor.data()))
        return box->lineEdit();
    return nullptr;
}

void Spread::toggleCheck(int32_t col, int32_t row)
{
    // A locked cell, or an operation mode other than Normal, leaves the box as it is and raises no
    // event.
    if (!isEditable(col, row))
        return;
    SpreadCell &cell = m_data.cellForWrite(col, row);
    // Empty text and "0" are unchecked and other text is checked, so "" becomes "1" and "1"
    // becomes "0".
    const QString value = cell.text.trimmed();
    const bool on = value.isEmpty() || value == QLatin1String("0");
    cell.text = on ? QStringLiteral("1") : QStringLiteral("0");
    // The new value is stored before the events, so handlers read the state that ButtonClicked
    // reports.
    m_data.cellsChanged(col, row, col, row);
    Q_EMIT ButtonClicked(col, row, on ? 1 : 0);
    Q_EMIT Change(col, row);
}

// ---------------------------------------------------------------- clipboard

void Spread::copySelection(bool cut)
{
    // Without a selection the active cell is copied. With several blocks only the first one is.
    Block block =
        m_blocks.empty() ? Block{m_activeCol, m_activeRow, m_activeCol, m_activeRow} : m_blocks.front();
    // kAll stands for a whole line and can't be looped over, so it is replaced by the range from 1
    // to the last column or row; headers are left out.
    if (block.col == kAll) {
        block.col = 1;
        block.col2 = m_data.maxCols();
    }
    if (block.row == kAll) {
        block.row = 1;
        block.row2 = m_data.maxRows();
    }
    QString text;
    for (int32_t r = block.row; r <= block.row2; ++r) {
        for (int32_t c = block.col; c <= block.col2; ++c) {
            if (c > block.col)
                text += QLatin1Char('\t');
            const SpreadCell &cell = m_data.cell(c, r);
            // A check box goes out as 0 or 1 by the same test toggleCheck uses, so an untouched,
            // empty box is copied as 0.
            if (cell.cellType == CellType::CheckBox) {
                const QString value = cell.text.trimmed();
                text += value.isEmpty() || value == QLatin1String("0") ? QStringLiteral("0")
                                                                       : QStringLiteral("1");
            } else {
                text += cellText(c, r);
            }
        }
        // The last row is ended too, so a 2 by 2 block reads "a", tab, "b", line end, "c", tab,
        // "d", line end. pasteClipboard drops the empty piece this leaves.
        text += QLatin1String("\r\n");
    }
    QGuiApplication::clipboard()->setText(text);
    // Clearing comes after the text is on the clipboard, since the cells are its source.
    if (cut)
        clearRange(Range{block.col, block.row, block.col2, block.row2, false, false}, true, true);
}

void Spread::pasteClipboard()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // A text without CR LF comes back as a single piece and is then split at LF, so text from
    // programs that use bare line feeds works as well.
    QStringList lines = text.split(QLatin1String("\r\n"));
    if (lines.size() == 1)
        lines = text.split(QLatin1Char('\n'));
    // A closing line end leaves an empty last piece, which would otherwise blank the row below the
    // pasted ones. Just one is dropped; further empty lines are pasted as empty fields.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Pasting starts at the top left of the selection. A value below 1 is raised to 1, so pasting
    // starts in the cells and not in a header.
    const int32_t col1 = std::max<int32_t>(1, SelBlockCol());
    const int32_t row1 = std::max<int32_t>(1, SelBlockRow());
    int32_t lastCol = col1;
    ui::PastedTexts pasted;
    for (int32_t i = 0; i < lines.size(); ++i) {
        const int32_t row = row1 + i;
        // Input beyond the last row or column is dropped; pasting doesn't enlarge the grid.
        if (row > m_data.maxRows())
            break;
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        for (int32_t j = 0; j < fields.size(); ++j) {
            const int32_t col = col1 + j;
            if (col > m_data.maxCols())
                break;
            lastCol = std::max(lastCol, col);
            // A locked cell keeps its text but uses up its field, so the fields after it still
            // land in their own columns.
            if (m_data.cell(col, row).lock)
                continue;
            const SpreadCell &cell = m_data.cell(col, row);
            setCellText(col, row,
                        pasted.take(col, row, fields.at(j), cell.cellType == CellType::Edit ? cell.maxEditLen : 0));
        }
    }
    // One notice covers the whole rectangle, cut at the grid's end: three lines pasted at row 9 of
    // 10 report rows 9 to 10.
    m_data.cellsChanged(col1, row1, lastCol, std::min<int32_t>(row1 + lines.size() - 1, m_data.maxRows()));
    pasted.tell();
}

// ---------------------------------------------------------------- focus and the editor's events

void Spread::focusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    // The cell view and an open editor count as the grid itself, so moving between them raises
    // neither GotFocus nor LostFocus.
    const bool inside = now && (now == this || isAncestorOf(now));
    if (inside) {
        if (!m_hasFocus) {
            m_hasFocus = true;
            Q_EMIT GotFocus();
        }
        return;
    }
    // No new focus widget, as when the user switches to another application, leaves the grid
    // counted as focused and the edit open.
    if (!now || !m_hasFocus)
        return;
    // A message about the input of the open edit interrupts it and leaves
    // it as it was.
    if (ui::isEntryMessageFocusMove())
        return;
    // A pop-up (the combo list, a menu) keeps the grid focused.
    if (now->window()->windowType() == Qt::Popup)
        return;
    // Cleared before the events, so the state is already right when handlers run. An edit that
    // ends here raises EditMode before LostFocus, and the LostFocus handler finds the text stored.
    m_hasFocus = false;
    // Another control of the same window takes over: the open edit ends as
    // if the cell were left. A dialog opened meanwhile leaves it open.
    if (m_editing && now->window() == window())
        endEdit(true);
    Q_EMIT LostFocus();
}

bool Spread::eventFilter(QObject *watched, QEvent *event)
{
    // The ancestor test covers the line inside an editable combo box. Events other than key
    // presses pass through untouched.
    if (m_editor &&
        (watched == m_editor.data() || m_editor->isAncestorOf(qobject_cast<QWidget *>(watched)))) {
        if (event->type() == QEvent::KeyPress)
            return editorKeyPress(static_cast<QKeyEvent *>(event));
        return false;
    }
    // A direct child of the view is treated as the header corner, that is cell (0, 0): it is
    // painted like a header cell, and its clicks take the same path as those of the other cells.
    if (auto *corner = qobject_cast<QWidget *>(watched); corner && m_view && watched->parent() == m_view) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(corner);
            paintHeaderCell(this, &painter, corner->rect(), 0, 0);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The view takes the focus first, so that the keys that follow go to the grid.
            if (!m_view->hasFocus())
                m_view->setFocus(Qt::MouseFocusReason);
            viewMousePress(mouse, 0, 0);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            viewMouseRelease(static_cast<QMouseEvent *>(event), 0, 0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace spread
