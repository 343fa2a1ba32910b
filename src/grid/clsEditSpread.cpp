// The grid editing object: connection, switches, selection shape, the
// header indicator, the empty-line test and the buffer getters. Copy, cut,
// delete and insert are in clsEditSpread_Edit.cpp, paste in
// clsEditSpread_Paste.cpp.
#include "grid/clsEditSpread.h"

#include "grid/clsEditSpread_p.h"

#include "platform/VbString.h"
#include "platform/ui/EntryPolicy.h"
#include "platform/ui/MsgBox.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

using namespace spread;

namespace editspread {

// Attaches the editing layer to one grid, marks the active cell's headers, tests lines for
// emptiness and moves cells between the grid and the copy buffer. Most grid access goes through
// the grid's property cursor: a column and row are set, then properties are read or written there,
// so methods that must not disturb the cursor hold a CursorKeeper. The buffer is addressed by
// line, then position, and is read through bufferCell, which checks the bounds. Connect has to
// attach a grid before the private helpers run, because several of them use m_spread without
// testing it.
bool clipboardHasText()
{
    // The clipboard may offer no MIME data at all, so the pointer is tested before it is asked for
    // text.
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasText();
}

QString clipboardText()
{
    return clipboardHasText() ? QGuiApplication::clipboard()->text() : QString();
}

// A message about what the user's command was given; within a paste it is
// one of the paste's one box.
void warn(const QString &message)
{
    ui::entryMessage(message, ui::vbExclamation);
}

} // namespace editspread

using namespace editspread;

clsEditSpread::clsEditSpread(QObject *parent) : QObject(parent) {}

clsEditSpread::~clsEditSpread()
{
    Clear();
    m_spread = nullptr;
}

bool clsEditSpread::requireSpread() const
{
    // For commands that should tell the user why nothing happens; the other methods here test
    // m_spread themselves and return quietly.
    if (m_spread)
        return true;
    warn(kNoSpreadMessage);
    return false;
}

// ---------------------------------------------------------------- connection

QString clsEditSpread::BarToLineBreak(const QString &Text)
{
    // Works on a copy: "A|B" comes back as "A", a carriage return and "B".
    QString result = Text;
    result.replace(QLatin1Char('|'), QLatin1Char('\r'));
    return result;
}

void clsEditSpread::Connect(spread::Spread *Spread, const QString &Title)
{
    // Stored before the null test, so connecting a null pointer detaches the object and leaves its
    // buffer and switches as they were.
    m_spread = Spread;
    if (!Spread)
        return;
    CursorKeeper keep(*Spread);
    // A unique connection keeps a second Connect of the same grid from handling each editor paste
    // twice.
    connect(Spread, &spread::Spread::EditPaste, this, &clsEditSpread::editorPaste, Qt::UniqueConnection);
    // The grid's own clipboard keys stay off until EditMode turns them on for an open cell editor.
    Spread->setAutoClipboard(false);
    Spread->SetText(0, 0, Title);
    // Starts at column 1 because the header cell at column 0 is the corner, which has just
    // received the title.
    for (int32_t col = 1; col <= Spread->MaxCols(); ++col)
        Spread->SetText(col, 0, BarToLineBreak(Spread->GetText(col, 0)));
    Count = 0;
    Spread->setBlockMode(false);
    // With both coordinates at kAll, the colour setters below address the whole sheet and not one
    // cell.
    Spread->setCol(kAll);
    Spread->setRow(kAll);
    Spread->setForeColor(SysColor::WindowText);
    Spread->setBackColor(SysColor::Window);
    Spread->setLockForeColor(SysColor::WindowText);
    Spread->setLockBackColor(kLockedCellBackColor);
}

// ---------------------------------------------------------------- selection

int32_t clsEditSpread::SelType() const
{
    if (!m_spread)
        return 0;
    // A negative coordinate means the selection has no limit in that direction. Rows 3 to 5
    // selected whole give a negative Col2 and Row 3, hence 1; whole columns give a valid Col2 and
    // a negative Row2, hence 2; both negative give 3.
    if (m_spread->SelBlockCol2() < 0)
        return m_spread->SelBlockRow() < 0 ? 3 : 1;
    return m_spread->SelBlockRow2() < 0 ? 2 : 0;
}

// ---------------------------------------------------------------- indicator

void clsEditSpread::DrawIndicator(int32_t Col, int32_t Row)
{
    // No null test here: each caller has to check m_spread first.
    Spread &grid = *m_spread;
    RedrawOff redraw(grid);
    CursorKeeper keep(grid);
    if (m_indicatorMode == 0)
        return;
    grid.setBlockMode(false);
    grid.setCellBorderStyle(IndicatorBorderStyle);
    if (m_indicatorMode == 1 || m_indicatorMode == 3) {
        // The old header is cleared before the new one is drawn, so moving from column 3 to 5
        // leaves only column 5 marked, and a redraw of the same column still ends with its border.
        // -1 means no header is marked.
        if (m_indicatorCol != -1)
            setHeaderBorder(grid, m_indicatorCol, 0, Border::None, grid.CellBorderColor());
        setHeaderBorder(grid, Col, 0, IndicatorBorderTypeCol, IndicatorBorderColor);
        // Remembered because the next draw and HideIndicator find the header to clear only through
        // this member.
        m_indicatorCol = Col;
    }
    if (m_indicatorMode == 2 || m_indicatorMode == 3) {
        if (m_indicatorRow != -1)
            setHeaderBorder(grid, 0, m_indicatorRow, Border::None, grid.CellBorderColor());
        setHeaderBorder(grid, 0, Row, IndicatorBorderTypeRow, IndicatorBorderColor);
        m_indicatorRow = Row;
    }
}

void clsEditSpread::HideIndicator()
{
    // Only headers that the current mode covers are cleared, so call this before switching to a
    // mode that covers fewer of them, mode 0 included.
    if (!m_spread || m_indicatorMode == 0)
        return;
    Spread &grid = *m_spread;
    RedrawOff redraw(grid);
    CursorKeeper keep(grid);
    grid.setBlockMode(false);
    if ((m_indicatorMode == 1 || m_indicatorMode == 3) && m_indicatorCol != -1) {
        setHeaderBorder(grid, m_indicatorCol, 0, Border::None, grid.CellBorderColor());
        m_indicatorCol = -1;
    }
    if ((m_indicatorMode == 2 || m_indicatorMode == 3) && m_indicatorRow != -1) {
        setHeaderBorder(grid, 0, m_indicatorRow, Border::None, grid.CellBorderColor());
        m_indicatorRow = -1;
    }
}

void clsEditSpread::SetActiveTitle(int32_t Col, int32_t Row)
{
    // Zero passes: only negative coordinates are turned away.
    if (!m_spread || Col < 0 || Row < 0)
        return;
    DrawIndicator(Col, Row);
}

void clsEditSpread::setIndicatorMode(int32_t NewValue)
{
    m_indicatorMode = NewValue;
    // Mode 0 only stores the value; borders already drawn are not removed here.
    if (m_spread && NewValue != 0)
        DrawIndicator(m_spread->ActiveCol(), m_spread->ActiveRow());
}

void clsEditSpread::SetActiveCell(int32_t Col, int32_t Row)
{
    if (!m_spread)
        return;
    Spread &grid = *m_spread;
    RedrawOff redraw(grid);
    CursorKeeper keep(grid);
    grid.setBlockMode(false);
    grid.setCol(Col);
    grid.setRow(Row);
    // An already active cell returns before the indicator is drawn, so this call does not refresh
    // a missing border; SetActiveTitle does.
    if (Col == grid.ActiveCol() && Row == grid.ActiveRow())
        return;
    if (m_indicatorMode != 0)
        DrawIndicator(Col, Row);
    // The ActiveCell action takes its target from the property cursor, so both coordinates are set
    // directly before it. The CursorKeeper then puts the cursor back on return.
    grid.setCol(Col);
    grid.setRow(Row);
    grid.setAction(Action::ActiveCell);
}

// ---------------------------------------------------------------- editing

void clsEditSpread::Edit()
{
    if (!m_spread)
        return;
    Spread &grid = *m_spread;
    // There is no CursorKeeper in this method: the property cursor is left on the active cell.
    grid.setBlockMode(false);
    grid.setCol(grid.ActiveCol());
    grid.setRow(grid.ActiveRow());
    if (grid.Lock())
        return;
    QCoreApplication::processEvents();
    // Handlers run by processEvents may destroy or detach the grid. The reference taken above must
    // not be used until this second test has passed.
    if (!m_spread)
        return;
    if (grid.CellType() == CellType::Edit)
        grid.setEditMode(true);
    else if (grid.CellType() == CellType::ComboBox)
        grid.ShowComboList();
}

void clsEditSpread::EditMode(int16_t Mode, int32_t Col, int32_t Row)
{
    if (!m_spread)
        return;
    Spread &grid = *m_spread;
    // Done before the switch is looked at, so EditModeReplaceChangeCancel affects replace-on-edit
    // only and never the clipboard keys.
    grid.setAutoClipboard(Mode != 0);
    if (EditModeReplaceChangeCancel)
        return;
    // The edited cell decides; the property cursor may stand anywhere.
    const SpreadCell &cell = grid.data().cell(Col, Row);
    // Replace-on-edit is turned on for right-aligned edit cells, numeric cells and editable combo
    // boxes. For other cells it is turned off explicitly, since the grid would otherwise keep the
    // setting of the cell edited before.
    bool replace = false;
    switch (cell.cellType) {
    case CellType::Edit:
        replace = cell.hAlign == HAlign::Right;
        break;
    case CellType::Float:
    case CellType::Integer:
        replace = true;
        break;
    case CellType::ComboBox:
        replace = cell.comboEditable;
        break;
    default:
        break;
    }
    grid.setEditModeReplace(replace);
}

// ---------------------------------------------------------------- empty lines

bool clsEditSpread::EmptyCheck(int32_t Pos)
{
    // Without a grid, every line counts as empty.
    if (!m_spread)
        return true;
    Spread &grid = *m_spread;
    const bool columns = m_operationMode == 2;
    // Decided by the line's item data alone, where 0 means empty; texts in the line play no part.
    if (EmptyCheckPos < 0)
        return (columns ? grid.GetColItemData(Pos) : grid.GetRowItemData(Pos)) == 0;

    CursorKeeper keep(grid);
    grid.setBlockMode(false);
    // Maps a line and a position to the grid. For Pos 4 and position 7 this is column 4, row 7
    // when working on columns, and column 7, row 4 when working on rows.
    auto moveTo = [&](int32_t position) {
        grid.setCol(columns ? Pos : position);
        grid.setRow(columns ? position : Pos);
    };
    // This one position decides by its trimmed text, even when it is hidden; a text of blanks only
    // counts as empty.
    if (EmptyCheckPos > 0) {
        moveTo(EmptyCheckPos);
        return vb::Trim(grid.Text()).isEmpty();
    }
    const int32_t last = columns ? grid.MaxRows() : grid.MaxCols();
    for (int32_t position = 1; position <= last; ++position) {
        // Data in hidden positions does not keep a line from counting as empty.
        if (columns ? grid.RowHidden(position) : grid.ColHidden(position))
            continue;
        moveTo(position);
        // A check box is judged by its value, so an unchecked box with "0" leaves the line empty.
        // Other cells are judged by their trimmed text.
        const bool filled = grid.CellType() == CellType::CheckBox ? grid.Value() != QLatin1String("0")
                                                                  : !vb::Trim(grid.Text()).isEmpty();
        if (filled)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- buffer

void clsEditSpread::Clear()
{
    // The copied rectangle and the buffer type keep their last values; a Count of 0 is what marks
    // the buffer as empty.
    Count = 0;
    Count2 = 0;
    m_copiedClipText.clear();
    m_cellBuffer.clear();
    m_lineItemData.clear();
    m_lineExtData.clear();
    m_hiddenPositions.clear();
}

const clsEditSpread::BufferCell *clsEditSpread::bufferCell(int32_t BufX, int32_t BufY) const
{
    // Tested against the cells really held, not against Count and Count2, which may be larger
    // after loading clipboard text. The returned pointer is good only until the buffer is cleared
    // or refilled.
    if (BufY < 0 || BufY >= static_cast<int32_t>(m_cellBuffer.size()))
        return nullptr;
    const auto &line = m_cellBuffer[BufY];
    if (BufX < 0 || BufX >= static_cast<int32_t>(line.size()))
        return nullptr;
    return &line[BufX];
}

int32_t clsEditSpread::GetItemData(int32_t BufIndex) const
{
    if (BufIndex < 0 || BufIndex >= static_cast<int32_t>(m_lineItemData.size()))
        return 0;
    return m_lineItemData[BufIndex];
}

bool clsEditSpread::GetLock(int32_t BufX, int32_t BufY) const
{
    // A position that is not held reads as unlocked; the getters below likewise answer with an
    // empty text or 0.
    const BufferCell *cell = bufferCell(BufX, BufY);
    return cell && cell->Lock;
}

QString clsEditSpread::GetText(int32_t BufX, int32_t BufY) const
{
    const BufferCell *cell = bufferCell(BufX, BufY);
    return cell ? cell->Text : QString();
}

int16_t clsEditSpread::GetCellType(int32_t BufX, int32_t BufY) const
{
    const BufferCell *cell = bufferCell(BufX, BufY);
    return cell ? cell->CellType : int16_t(0);
}

int16_t clsEditSpread::GetValue(int32_t BufX, int32_t BufY) const
{
    const BufferCell *cell = bufferCell(BufX, BufY);
    return cell ? cell->Value : int16_t(0);
}

int16_t clsEditSpread::GetTypeComboBoxCurSel(int32_t BufX, int32_t BufY) const
{
    const BufferCell *cell = bufferCell(BufX, BufY);
    return cell ? cell->TypeComboBoxCurSel : int16_t(0);
}

// Reads the cell under the grid's property cursor.
void clsEditSpread::readCell(BufferCell &cell) const
{
    const Spread &grid = *m_spread;
    cell.CellType = grid.CellType();
    cell.Lock = grid.Lock();
    cell.BackColor = grid.BackColor();
    cell.ForeColor = grid.ForeColor();
    cell.Text = grid.Text();
    cell.TypeHAlign = grid.TypeHAlign();
    // Only the fields of the cell's own type are filled and the others are not reset, so pass a
    // fresh BufferCell.
    switch (cell.CellType) {
    case CellType::Edit:
        cell.TypeEditCharCase = grid.TypeEditCharCase();
        cell.TypeEditCharSet = grid.TypeEditCharSet();
        cell.EditLengthLimit = grid.TypeMaxEditLen();
        cell.TypeEditMultiLine = grid.TypeEditMultiLine();
        cell.TypeEditPassword = grid.TypeEditPassword();
        break;
    case CellType::StaticText:
        cell.TypeTextAlignVert = grid.TypeTextAlignVert();
        cell.TypeTextPrefix = grid.TypeTextPrefix();
        cell.TypeTextShadow = grid.TypeTextShadow();
        cell.TypeTextShadowIn = grid.TypeTextShadowIn();
        cell.TypeTextWordWrap = grid.TypeTextWordWrap();
        break;
    case CellType::Button:
        cell.TypeButtonAlign = grid.TypeButtonAlign();
        cell.TypeButtonBorderColor = grid.TypeButtonBorderColor();
        cell.TypeButtonColor = grid.TypeButtonColor();
        cell.TypeButtonDarkColor = grid.TypeButtonDarkColor();
        cell.TypeButtonLightColor = grid.TypeButtonLightColor();
        cell.TypeButtonShadowSize = grid.TypeButtonShadowSize();
        cell.TypeButtonText = grid.TypeButtonText();
        cell.TypeButtonTextColor = grid.TypeButtonTextColor();
        cell.TypeButtonType = grid.TypeButtonType();
        break;
    case CellType::ComboBox:
        cell.TypeComboBoxCurSel = grid.TypeComboBoxCurSel();
        cell.TypeComboBoxEditable = grid.TypeComboBoxEditable();
        cell.TypeComboBoxList = grid.TypeComboBoxList();
        break;
    case CellType::CheckBox:
        // A value that is no number is stored as 0, because toInt returns 0 when it fails.
        cell.Value = static_cast<int16_t>(grid.Value().toInt());
        cell.TypeCheckCenter = grid.TypeCheckCenter();
        cell.TypeCheckText = grid.TypeCheckText();
        cell.CheckSetting = grid.TypeCheckTextAlign();
        break;
    default:
        break;
    }
}

// Writes a whole buffered cell to the cell under the property cursor.
void clsEditSpread::writeCell(const BufferCell &cell)
{
    Spread &grid = *m_spread;
    // The type is set first because the switch below reads it back from the grid to choose which
    // settings to write.
    grid.setCellType(cell.CellType);
    grid.setBackColor(cell.BackColor);
    grid.setForeColor(cell.ForeColor);
    grid.setTypeHAlign(cell.TypeHAlign);
    // Skipping this leaves the destination cell with the lock it already had.
    if (!LockPasteCancel)
        grid.setLock(cell.Lock);
    switch (grid.CellType()) {
    case CellType::Edit:
        grid.setTypeEditCharCase(cell.TypeEditCharCase);
        grid.setTypeEditCharSet(cell.TypeEditCharSet);
        grid.setTypeMaxEditLen(cell.EditLengthLimit);
        grid.setTypeEditMultiLine(cell.TypeEditMultiLine);
        grid.setTypeEditPassword(cell.TypeEditPassword);
        // Written after the length limit, character set and multi-line setting, so the text meets
        // the buffered cell's settings and not those the destination had before.
        grid.setText(cell.Text);
        break;
    case CellType::StaticText:
        grid.setText(cell.Text);
        grid.setTypeTextAlignVert(cell.TypeTextAlignVert);
        grid.setTypeTextPrefix(cell.TypeTextPrefix);
        grid.setTypeTextShadow(cell.TypeTextShadow);
        grid.setTypeTextShadowIn(cell.TypeTextShadowIn);
        grid.setTypeTextWordWrap(cell.TypeTextWordWrap);
        break;
    case CellType::Button:
        grid.setTypeButtonAlign(cell.TypeButtonAlign);
        grid.setTypeButtonBorderColor(cell.TypeButtonBorderColor);
        grid.setTypeButtonColor(cell.TypeButtonColor);
        grid.setTypeButtonDarkColor(cell.TypeButtonDarkColor);
        grid.setTypeButtonLightColor(cell.TypeButtonLightColor);
        grid.setTypeButtonShadowSize(cell.TypeButtonShadowSize);
        grid.setTypeButtonText(cell.TypeButtonText);
        grid.setTypeButtonTextColor(cell.TypeButtonTextColor);
        grid.setTypeButtonType(cell.TypeButtonType);
        break;
    case CellType::ComboBox:
        grid.setTypeComboBoxEditable(cell.TypeComboBoxEditable);
        grid.setTypeComboBoxList(cell.TypeComboBoxList);
        // An editable combo box may hold a text that is not in its list, which an index could not
        // restore. Otherwise the index is used, and the list must already be set for it to refer
        // to.
        if (cell.TypeComboBoxEditable)
            grid.setText(cell.Text);
        else
            grid.setTypeComboBoxCurSel(cell.TypeComboBoxCurSel);
        break;
    case CellType::CheckBox:
        grid.setValue(QString::number(cell.Value));
        grid.setTypeCheckCenter(cell.TypeCheckCenter);
        grid.setTypeCheckText(cell.TypeCheckText);
        grid.setTypeCheckTextAlign(cell.CheckSetting);
        break;
    case CellType::Float:
    case CellType::Integer:
        // Numeric cells have no settings of their own here; they keep the number.
        grid.setText(cell.Text);
        break;
    default:
        break;
    }
}

int32_t clsEditSpread::lineSize(bool columns, int32_t line) const
{
    return columns ? m_spread->ColWidth(line) : m_spread->RowHeight(line);
}

void clsEditSpread::setLineSize(bool columns, int32_t line, int32_t twips)
{
    if (columns)
        m_spread->setColWidth(line, twips);
    else
        m_spread->setRowHeight(line, twips);
}

// Selects whole rows (or whole columns) first..last.
void clsEditSpread::selectLines(bool columns, int32_t first, int32_t last)
{
    Spread &grid = *m_spread;
    // kAll on the crossing axis makes the block whole lines: rows 3 to 5 become Col and Col2 kAll,
    // Row 3, Row2 5. The property cursor is left on this block, so a caller that needs its old
    // place must keep it.
    grid.setCol(columns ? first : kAll);
    grid.setCol2(columns ? last : kAll);
    grid.setRow(columns ? kAll : first);
    grid.setRow2(columns ? kAll : last);
    grid.setAction(Action::SelectBlock);
}

// ---------------------------------------------------------------- clipboard

bool clsEditSpread::EqualBuffer() const
{
    // Compares texts only, so the same text put there by another program also counts as equal.
    return clipboardHasText() && QGuiApplication::clipboard()->text() == m_copiedClipText;
}

bool clsEditSpread::IsPaste() const
{
    // Clipboard text counts only when both switches are on, and then the buffer's own Count is not
    // looked at.
    if (!(PasteTextOnly && AllowDifferDestPos))
        return Count > 0;
    return clipboardHasText() && !QGuiApplication::clipboard()->text().isEmpty();
}

void clsEditSpread::LoadBufferFromClipboardText(int32_t heldLines, int32_t heldPositions)
{
    if (!clipboardHasText()) {
        Clear();
        return;
    }
    // Rows end with CR LF. Text from other programs of this desktop ends them
    // with LF alone, or with CR alone, and is taken the same way: a cell
    // takes no line break.
    const QString text = QGuiApplication::clipboard()->text();
    // The views point into text, which therefore has to stay alive and unchanged until the cells
    // are filled.
    std::vector<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype at = 0; at < all.size(); ++at) {
        const QChar ch = all[at];
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        lines.push_back(all.sliced(start, at - start));
        // CR LF is one line end; without this step the LF would add an empty line after each row.
        if (ch == QLatin1Char('\r') && at + 1 < all.size() && all[at + 1] == QLatin1Char('\n'))
            ++at;
        start = at + 1;
    }
    // Takes a last line that has no line end. "A" followed by CR LF gives one line, not a second
    // empty one.
    if (start < all.size())
        lines.push_back(all.sliced(start));

    int32_t width = 0;
    // The widest line sets the width: two tabs make three fields.
    for (const QStringView line : lines)
        width = std::max<int32_t>(width, static_cast<int32_t>(line.count(QLatin1Char('\t')) + 1));
    const int32_t height = static_cast<int32_t>(lines.size());
    const bool byColumns = m_operationMode == 2;
    // Two text rows of three fields give Count 2 and Count2 3 when working on rows, and Count 3
    // and Count2 2 when working on columns, where each field position is a line.
    Count = byColumns ? width : height;
    Count2 = byColumns ? height : width;
    // The text has no place in the grid, so its rectangle is set as if copied from the top left
    // cell, with text rows as grid rows in both modes.
    m_bufSelCol = 1;
    m_bufSelCol2 = width;
    m_bufSelRow = 1;
    m_bufSelRow2 = height;

    // Count and Count2 are the shape of the whole text, which the paste
    // compares with the selection; the cells are held only as far as the
    // grid can receive them, so that a long or wide text costs no more than
    // the grid.
    heldLines = std::clamp(heldLines, 0, Count);
    // A negative request holds nothing. With 1000 text rows and room for 300 lines, Count stays
    // 1000 while 300 lines are held.
    heldPositions = std::clamp(heldPositions, 0, Count2);
    m_cellBuffer.assign(heldLines, std::vector<BufferCell>(heldPositions));
    // Sized for the whole text, unlike the cells. Plain text carries no owner data, so the item
    // data is 0 and no position is marked hidden.
    m_lineItemData.assign(Count, 0);
    m_lineExtData.assign(Count, QString());
    m_hiddenPositions.assign(Count2, false);
    // t counts text rows, which are positions when working on columns and lines otherwise, so the
    // held limit is chosen to match.
    for (int32_t t = 0; t < height && t < (byColumns ? heldPositions : heldLines); ++t) {
        int32_t f = 0;
        // Empty fields are kept, so two tabs in a row leave an empty cell and later fields stay in
        // their columns. A row with fewer fields than the widest leaves its remaining cells with
        // empty text and type 0, not Edit.
        for (const QStringView field : lines[t].tokenize(QLatin1Char('\t'))) {
            if (f >= (byColumns ? heldLines : heldPositions))
                break;
            // Working on columns swaps the indexes: the third field of the second text row goes to
            // [2][1] instead of [1][2].
            BufferCell &cell = byColumns ? m_cellBuffer[f][t] : m_cellBuffer[t][f];
            cell.Text = field.toString();
            cell.CellType = CellType::Edit;
            ++f;
        }
    }
}
