// The spreadsheet grid control of every editable table of the program.
//
// Cell settings are read and written through a property cursor: Col and Row
// (and, with BlockMode, Col2 and Row2) name the cell or block that Text,
// Value, Lock, BackColor, CellType ... apply to; -1 stands for every column
// or row. The cursor is separate from the active (focused) cell and from the
// user's block selection. Setting Action performs a numbered operation on the
// cursor (spread::Action). Events are Qt signals with the names and
// arguments the window code expects; arguments that a handler answers
// (Cancel, KeyCode, KeyAscii) are references and need direct connections.
//
// Sizes are in twips (15 per pixel). Colours are &H00BBGGRR numbers or system
// colours (SpreadColor.h).
#pragma once

#include "platform/spread/SpreadData.h"
#include "platform/spread/SpreadTypes.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QPainter;
class QRect;
class QTableView;

namespace spread {

class SpreadTableModel;
class SpreadView;
class SpreadHeader;
class SpreadDelegate;

class Spread : public QWidget
{
    Q_OBJECT
public:
    explicit Spread(QWidget *parent = nullptr);
    ~Spread() override;

    // Pixels of a combo cell's drop-down button (at most half the cell).
    static constexpr int ComboButtonWidth = 15;

    // Size of the sheet.
    int32_t MaxCols() const;
    void setMaxCols(int32_t value);
    int32_t MaxRows() const;
    void setMaxRows(int32_t value);

    // Property cursor.
    int32_t Col() const { return m_col; }
    void setCol(int32_t value) { m_col = value; }
    int32_t Row() const { return m_row; }
    void setRow(int32_t value) { m_row = value; }
    int32_t Col2() const { return m_col2; }
    void setCol2(int32_t value) { m_col2 = value; }
    int32_t Row2() const { return m_row2; }
    void setRow2(int32_t value) { m_row2 = value; }
    bool BlockMode() const { return m_blockMode; }
    void setBlockMode(bool value) { m_blockMode = value; }

    // Active cell (the focused one).
    int32_t ActiveCol() const { return m_activeCol; }
    int32_t ActiveRow() const { return m_activeRow; }

    // Selection. With whole rows selected the column bounds are -1, with
    // whole columns the row bounds; with nothing marked the block is the
    // active cell.
    int32_t SelBlockCol() const;
    int32_t SelBlockCol2() const;
    int32_t SelBlockRow() const;
    int32_t SelBlockRow2() const;
    int32_t SelectionCount() const;
    // Corners of block index (0-based); false when there is no such block.
    bool GetSelection(int32_t index, int32_t &col, int32_t &row, int32_t &col2, int32_t &row2) const;
    // Selects one block (-1 bounds: whole lines), replacing the selection.
    void SetSelection(int32_t col, int32_t row, int32_t col2, int32_t row2);
    // Cells: inside a selected block. Row headers (col 0): the row is selected
    // as a whole row; column headers (row 0): the column as a whole column.
    bool IsCellSelected(int32_t col, int32_t row) const;
    int16_t SelectBlockOptions() const { return m_blockOptions; }
    void setSelectBlockOptions(int16_t value);

    // Numbered operations (spread::Action) on the cursor.
    int16_t Action() const { return m_lastAction; }
    void setAction(int16_t value);

    // Cell settings at the cursor.
    QString Text() const;
    void setText(const QString &value);
    // Check boxes: "0" or "1"; other cells: their text.
    QString Value() const;
    void setValue(const QString &value);
    int16_t CellType() const;
    void setCellType(int16_t value);
    bool Lock() const;
    void setLock(bool value);
    OleColor BackColor() const;
    void setBackColor(OleColor value);
    OleColor ForeColor() const;
    void setForeColor(OleColor value);
    OleColor LockBackColor() const;
    void setLockBackColor(OleColor value);
    OleColor LockForeColor() const;
    void setLockForeColor(OleColor value);
    int16_t TypeHAlign() const;
    void setTypeHAlign(int16_t value);
    int32_t TypeMaxEditLen() const;
    void setTypeMaxEditLen(int32_t value);
    int16_t TypeEditCharCase() const;
    void setTypeEditCharCase(int16_t value);
    int16_t TypeEditCharSet() const;
    void setTypeEditCharSet(int16_t value);
    bool TypeEditMultiLine() const;
    void setTypeEditMultiLine(bool value);
    bool TypeEditPassword() const;
    void setTypeEditPassword(bool value);
    int16_t TypeTextAlignVert() const;
    void setTypeTextAlignVert(int16_t value);
    bool TypeTextPrefix() const;
    void setTypeTextPrefix(bool value);
    bool TypeTextShadow() const;
    void setTypeTextShadow(bool value);
    bool TypeTextShadowIn() const;
    void setTypeTextShadowIn(bool value);
    bool TypeTextWordWrap() const;
    void setTypeTextWordWrap(bool value);
    int16_t TypeButtonAlign() const;
    void setTypeButtonAlign(int16_t value);
    OleColor TypeButtonBorderColor() const;
    void setTypeButtonBorderColor(OleColor value);
    OleColor TypeButtonColor() const;
    void setTypeButtonColor(OleColor value);
    OleColor TypeButtonDarkColor() const;
    void setTypeButtonDarkColor(OleColor value);
    OleColor TypeButtonLightColor() const;
    void setTypeButtonLightColor(OleColor value);
    int16_t TypeButtonShadowSize() const;
    void setTypeButtonShadowSize(int16_t value);
    QString TypeButtonText() const;
    void setTypeButtonText(const QString &value);
    OleColor TypeButtonTextColor() const;
    void setTypeButtonTextColor(OleColor value);
    int16_t TypeButtonType() const;
    void setTypeButtonType(int16_t value);
    bool TypeCheckCenter() const;
    void setTypeCheckCenter(bool value);
    QString TypeCheckText() const;
    void setTypeCheckText(const QString &value);
    int16_t TypeCheckTextAlign() const;
    void setTypeCheckTextAlign(int16_t value);
    // Combo boxes: the selected entry (-1 none), typing allowed, the entries
    // separated by TAB, the drop-down width (0 as the cell, 1 as the widest entry).
    int16_t TypeComboBoxCurSel() const;
    void setTypeComboBoxCurSel(int16_t value);
    bool TypeComboBoxEditable() const;
    void setTypeComboBoxEditable(bool value);
    QString TypeComboBoxList() const;
    void setTypeComboBoxList(const QString &value);
    int16_t TypeComboBoxWidth() const;
    void setTypeComboBoxWidth(int16_t value);
    int16_t TypeComboBoxCount() const;

    // Border that Action SetBorder draws on the cursor cells.
    int16_t CellBorderType() const { return m_borderType; }
    void setCellBorderType(int16_t value) { m_borderType = value; }
    int16_t CellBorderStyle() const { return m_borderStyle; }
    void setCellBorderStyle(int16_t value) { m_borderStyle = value; }
    OleColor CellBorderColor() const { return m_borderColor; }
    void setCellBorderColor(OleColor value) { m_borderColor = value; }

    // Direct cell text, the cursor left alone.
    QString GetText(int32_t col, int32_t row) const;
    void SetText(int32_t col, int32_t row, const QString &text);

    // Lines: sizes in twips; -1 as the index means every line. No column is
    // wider than WidestColWidth.
    int32_t ColWidth(int32_t col) const;
    void setColWidth(int32_t col, int32_t twips);
    // The widest a column may be: the width of the work area of the grid's
    // screen (of the primary screen while the grid has none; no limit while
    // no screen is attached at all).
    int32_t WidestColWidth() const;
    int32_t RowHeight(int32_t row) const;
    void setRowHeight(int32_t row, int32_t twips);
    bool ColHidden(int32_t col) const;
    void setColHidden(int32_t col, bool hidden);
    bool RowHidden(int32_t row) const;
    void setRowHidden(int32_t row, bool hidden);
    int32_t GetRowItemData(int32_t row) const;
    void SetRowItemData(int32_t row, int32_t value);
    int32_t GetColItemData(int32_t col) const;
    void SetColItemData(int32_t col, int32_t value);
    // Item data of the cursor's row / column.
    int32_t RowItemData() const { return GetRowItemData(m_row); }
    void setRowItemData(int32_t value) { SetRowItemData(m_row, value); }
    int32_t ColItemData() const { return GetColItemData(m_col); }
    void setColItemData(int32_t value) { SetColItemData(m_col, value); }
    // Width of the widest shown text of a column, in twips.
    int32_t MaxTextColWidth(int32_t col) const;
    // The text cell (col, row) shows at its column's present width: its own
    // text, except that a number too wide for the cell shows as "#" marks
    // across the cell, as spreadsheets show it, never with digits cut off.
    QString ShownText(int32_t col, int32_t row) const;

    // Fitting a column to what it shows. Designed widths hold their texts in
    // the narrow fonts they were made for; in the installed font a column
    // grows just enough to show them whole, and never becomes narrower than
    // it is (set the designed width first). FitColWidthToTexts: each text
    // whole in a cell of the column, with extraPixels more room (a combo
    // cell's button). FitColWidthToNumbers: every value from minimum to
    // maximum written with the number format, so that "#" marks appear only
    // for a value the format itself cannot hold.
    void FitColWidthToTexts(int32_t col, const QStringList &texts, int extraPixels = 0);
    void FitColWidthToNumbers(int32_t col, const QString &format, double minimum, double maximum);
    // The largest value a number format writes within its digit places
    // ("##0.00": 999.99, "###,##0": 999999): the range of a computed column,
    // whose larger values show the format's overflow mark.
    static double FormatMaximum(const QString &format);
    // The texts of the values of minimum..maximum that are the widest in any
    // font: every digit repeated at every length the range allows, each
    // sign, and the bounds themselves.
    static QStringList WidestNumberTexts(const QString &format, double minimum, double maximum);

    // Scrolling.
    int32_t TopRow() const;
    void setTopRow(int32_t row);
    int32_t LeftCol() const;
    void setLeftCol(int32_t col);
    int32_t VisibleRows() const;
    // Width of the area the columns are shown in (without the row headings
    // and the scroll bar), in twips.
    int32_t ViewWidth() const;

    // Redrawing off: changes are not shown until it is switched on again.
    bool ReDraw() const { return m_redraw; }
    void setReDraw(bool value);

    // Edit mode: a cell editor is open on the active cell. Switching it off
    // keeps what was typed. EditModeReplace: typing replaces the cell's text.
    bool EditMode() const { return m_editing; }
    void setEditMode(bool value);
    bool EditModeReplace() const { return m_editModeReplace; }
    void setEditModeReplace(bool value) { m_editModeReplace = value; }
    // The open editor's selection; outside edit mode, the part of the active
    // cell's text that the next typed key replaces (see SelStart).
    int32_t SelStart() const;
    int32_t SelLength() const;
    // The grid's own clipboard keys (Ctrl+C, Ctrl+X, Ctrl+V) outside edit mode.
    bool AutoClipboard() const { return m_autoClipboard; }
    void setAutoClipboard(bool value) { m_autoClipboard = value; }
    int16_t OperationMode() const { return m_operationMode; }
    void setOperationMode(int16_t value);
    // Tab and Shift+Tab move between cells instead of leaving the grid.
    bool ProcessTab() const { return m_processTab; }
    void setProcessTab(bool value) { m_processTab = value; }
    // Whether the grid or its cell editor has the keyboard focus.
    bool HasFocusWithin() const { return m_hasFocus; }
    // Opens the drop-down list of the active combo cell (the Alt+Down key).
    void ShowComboList();

    // Look of the headers and the lines.
    OleColor ShadowColor() const { return m_shadowColor; }
    OleColor ShadowText() const { return m_shadowText; }
    void setShadowText(OleColor value);
    OleColor GridColor() const { return m_gridColor; }
    void setGridColor(OleColor value);
    void setStartingRowNumber(int32_t value);

    // Geometry in the grid's own pixel coordinates. GetCellPos: false when
    // the cell is not on screen. GetCellFromPoint: false outside every cell;
    // headers give row or column 0.
    bool GetCellPos(int32_t col, int32_t row, int32_t &x, int32_t &y, int32_t &width, int32_t &height) const;
    bool GetCellFromPoint(int32_t x, int32_t y, int32_t &col, int32_t &row) const;

    // The data and the view, for the grid's own parts and for tests.
    const SpreadData &data() const { return m_data; }
    QTableView *view() const;

    // The EditMode event for connect(), whose name it shares with the property:
    // connect(grid, Spread::editModeSignal(), owner, &Owner::grid_EditMode).
    static auto editModeSignal() { return qOverload<int32_t, int32_t, int16_t, bool>(&Spread::EditMode); }

Q_SIGNALS:
    // Mode 1 when editing of (Col, Row) starts, 0 when it ends; ChangeMade
    // tells whether the text was changed.
    void EditMode(int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade);
    void Change(int32_t Col, int32_t Row);
    void Click(int32_t Col, int32_t Row);
    void DblClick(int32_t Col, int32_t Row);
    // The user moves the active cell; Cancel keeps it where it is.
    void LeaveCell(int32_t Col, int32_t Row, int32_t NewCol, int32_t NewRow, bool &Cancel);
    // KeyCode 0 consumes the key.
    void KeyDown(int16_t &KeyCode, int16_t Shift);
    // KeyAscii: the UTF-16 code of the character (negative beyond &H7FFF);
    // 0 drops it, another value types that character instead.
    void KeyPress(int16_t &KeyAscii);
    // Text pasted into the open cell editor of (Col, Row) by any of the
    // editor's own ways (the paste keys, its context menu, the middle
    // button, a drop): Text goes in at the editor's selection. A handler may
    // change it, or Cancel the paste, which leaves the editor as it was.
    void EditPaste(int32_t Col, int32_t Row, QString &Text, bool &Cancel);
    void RightClick(int16_t ClickType, int32_t Col, int32_t Row, int32_t MouseX, int32_t MouseY);
    void ColWidthChange(int32_t Col1, int32_t Col2);
    // The area the columns are shown in changed its size (ViewWidth).
    void ViewResize();
    void GotFocus();
    void LostFocus();
    // A check box or button cell was clicked; ButtonDown is the new state.
    void ButtonClicked(int32_t Col, int32_t Row, int16_t ButtonDown);
    void SelChange(int32_t BlockCol, int32_t BlockRow, int32_t BlockCol2, int32_t BlockRow2, int32_t CurCol,
                   int32_t CurRow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SpreadView;
    friend class SpreadHeader;
    friend class SpreadDelegate;
    friend void paintHeaderCell(const Spread *grid, QPainter *painter, const QRect &rect, int32_t col,
                                int32_t row);

    struct Block
    {
        int32_t col, row, col2, row2; // -1 pairs: whole lines
    };
    struct Range
    {
        int32_t c1, r1, c2, r2;
        bool allRows, allCols;
    };

    Block normalisedBlock(int32_t col, int32_t row, int32_t col2, int32_t row2) const;
    Range cursorRange() const;
    const SpreadCell &cursorCell() const;
    template <typename Apply> void applyToCursor(Apply apply, bool touchesTemplates = true);
    void setCellText(int32_t col, int32_t row, const QString &text);
    QString cellText(int32_t col, int32_t row) const;

    // Interaction, called by the view.
    void viewKeyPress(QKeyEvent *event);
    // onComboButton: the press lies on the drop-down button of a combo cell.
    void viewMousePress(QMouseEvent *event, int32_t col, int32_t row, bool onComboButton = false);
    void viewMouseMove(QMouseEvent *event, int32_t col, int32_t row);
    void viewMouseRelease(QMouseEvent *event, int32_t col, int32_t row);
    void viewDoubleClick(QMouseEvent *event, int32_t col, int32_t row);
    bool viewShortcutOverride(QKeyEvent *event) const;
    bool editorKeyPress(QKeyEvent *event);

    bool userMoveActive(int32_t col, int32_t row, bool extend);
    void moveActiveBy(int32_t dCol, int32_t dRow, bool extend, int16_t vk);
    void setActiveCell(int32_t col, int32_t row);
    void selectionChanged(bool byUser);
    void selectLines(bool rows, int32_t from, int32_t to, bool add);
    bool isEditable(int32_t col, int32_t row) const;
    void beginEdit(QString initial, bool dropDown);
    void endEdit(bool keep);
    void placeEditor();
    void syncEditorFromCell();
    QLineEdit *editorLine() const;
    void focusChanged(QWidget *old, QWidget *now);
    void toggleCheck(int32_t col, int32_t row);
    void copySelection(bool cut);
    void copyOrPasteKey(int key);
    void pasteClipboard();
    void clearRange(const Range &range, bool textOnly, bool unlockedOnly);
    void syncLines(bool rows, int32_t first, int32_t last);
    void updateHeaderSizes();
    void refresh();
    int defaultRowHeightPx() const;
    int defaultColWidthPx() const;
    int32_t visibleNeighbour(bool rows, int32_t from, int32_t step) const;

    SpreadData m_data;
    std::unique_ptr<SpreadTableModel> m_model;
    SpreadView *m_view = nullptr;
    SpreadHeader *m_hHeader = nullptr;
    SpreadHeader *m_vHeader = nullptr;
    SpreadDelegate *m_delegate = nullptr;

    int32_t m_col = 1, m_row = 1, m_col2 = 1, m_row2 = 1;
    bool m_blockMode = false;
    int32_t m_activeCol = 1, m_activeRow = 1;
    std::vector<Block> m_blocks;
    int32_t m_anchorCol = 1, m_anchorRow = 1; // fixed corner of a block the user extends
    int32_t m_cornerCol = 1, m_cornerRow = 1; // moving corner
    enum class Drag { None, Cells, Rows, Cols } m_drag = Drag::None;
    int16_t m_blockOptions = BlockOptions::Everything;
    int16_t m_lastAction = 0;
    int16_t m_borderType = Border::None;
    int16_t m_borderStyle = BorderStyle::Solid;
    OleColor m_borderColor = SysColor::WindowText;
    bool m_redraw = true;
    bool m_syncing = false;

    bool m_editing = false;
    bool m_editModeReplace = false;
    int32_t m_editCol = 0, m_editRow = 0;
    QString m_editStartText;
    // The key that started an edit is going into the editor (one Change for it).
    bool m_insertingFirstKey = false;
    int16_t m_editStartSel = -1;
    QPointer<QWidget> m_editor;
    bool m_autoClipboard = true;
    int16_t m_operationMode = OperationMode::Normal;
    bool m_processTab = false;
    bool m_hasFocus = false;

    OleColor m_shadowColor = SysColor::ButtonFace;
    OleColor m_shadowText = SysColor::ButtonText;
    OleColor m_gridColor = rgb(0xC0, 0xC0, 0xC0);
};

} // namespace spread
