// The editing layer that every editable table puts over its grid control.
//
// One object serves one grid. The owning window attaches its grid with
// Connect, sets the switches, connects to the events and routes its Edit
// commands here. The object cuts, copies, pastes, inserts and deletes over a
// block of cells, whole rows or whole columns, with a copy buffer of its own
// that holds whole cells (type, colours, lock, text and the settings of the
// cell's type) plus the owner's data of each copied line; and it marks the
// header of the active cell's row and/or column with a coloured border.
//
// Every change goes through an event that the owner may refuse (Cancel) or
// complete in its own data. Connect the events directly (the default within
// one thread): handlers answer through reference parameters.
//
// Lines are grid rows, or grid columns when the object works on columns
// (OperationMode 2, BufType 2). In the buffer a cell is addressed by its
// position within its line (BufX, from 0) and its line (BufY, from 0).
#pragma once

#include "platform/spread/Spread.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class clsEditSpread : public QObject
{
    Q_OBJECT

public:
    // One buffered cell: what Copy read from a grid cell. Only the settings
    // of the cell's own type are filled; the others stay zero or empty.
    struct BufferCell
    {
        spread::OleColor BackColor = 0;
        int16_t CellType = 0;
        spread::OleColor ForeColor = 0;
        bool Lock = false;
        QString Text;
        int16_t Value = 0; // check boxes
        int16_t TypeHAlign = 0;
        // button cells
        int16_t TypeButtonAlign = 0;
        spread::OleColor TypeButtonBorderColor = 0;
        spread::OleColor TypeButtonColor = 0;
        spread::OleColor TypeButtonDarkColor = 0;
        spread::OleColor TypeButtonLightColor = 0;
        int16_t TypeButtonShadowSize = 0;
        QString TypeButtonText;
        spread::OleColor TypeButtonTextColor = 0;
        int16_t TypeButtonType = 0;
        // check box cells; CheckSetting is where the caption stands
        bool TypeCheckCenter = false;
        QString TypeCheckText;
        int16_t CheckSetting = 0;
        // combo box cells
        int16_t TypeComboBoxCurSel = 0;
        bool TypeComboBoxEditable = false;
        QString TypeComboBoxList;
        // edit cells; EditLengthLimit is the most characters the cell takes
        int16_t TypeEditCharCase = 0;
        int16_t TypeEditCharSet = 0;
        int32_t EditLengthLimit = 0;
        bool TypeEditMultiLine = false;
        bool TypeEditPassword = false;
        // static text cells
        int16_t TypeTextAlignVert = 0;
        bool TypeTextPrefix = false;
        bool TypeTextShadow = false;
        bool TypeTextShadowIn = false;
        bool TypeTextWordWrap = false;
    };

    explicit clsEditSpread(QObject *parent = nullptr);
    ~clsEditSpread() override;

    // Switches and counts the owners read and set directly.
    // Lines in the buffer and positions per buffered line. For text from
    // the clipboard they give the shape of the whole text, while only the
    // cells that the grid can receive are held.
    int32_t Count = 0;
    int32_t Count2 = 0;
    // A block of cells may be pasted at another column than it was copied
    // from; with PasteTextOnly, Paste also takes text from the clipboard.
    bool AllowDifferDestPos = false;
    // EditMode leaves the grid's replace-on-edit setting alone.
    bool EditModeReplaceChangeCancel = false;
    // Paste skips destination cells that are locked.
    bool LockCellPasteCancel = false;
    // A whole-cell paste keeps the destination's lock.
    bool LockPasteCancel = false;
    // Buffered cells that were locked when copied are not pasted.
    bool LockedBufPasteCancel = false;
    // What EmptyCheck tests: 0 every shown position of the line, a positive
    // number that position only, a negative number the line's item data.
    int32_t EmptyCheckPos = 0;
    // Paste writes texts only, not cell types and attributes.
    bool PasteTextOnly = false;
    // Clearing a block of cells leaves locked cells alone.
    bool LockCellDeleteCancel = true;
    int16_t IndicatorBorderStyle = spread::BorderStyle::Solid;
    int16_t IndicatorBorderTypeCol = spread::Border::Left | spread::Border::Right;
    int16_t IndicatorBorderTypeRow = spread::Border::Top | spread::Border::Bottom;
    spread::OleColor IndicatorBorderColor = spread::SysColor::ButtonHighlight;

    // How a cell takes numbers: the format and range of the key filter that
    // its owner applies to typed keys (modPublic::NumKeyPress).
    struct NumberEntry
    {
        QString format;
        double minimum = 0;
        double maximum = 0;
    };
    // The owner's cells that take numbers, by grid column and row; none (the
    // default) for a cell of text. A block of cells pasted into such a cell,
    // and text pasted into its open cell editor, is read as its characters
    // typed one by one (modPublic::NumKeyText): full-width digits, signs and
    // point are numbers. A text that gives no number of the cell, or more
    // characters than the cell takes, is not pasted; the cells so refused
    // are listed to the user after the paste.
    std::function<std::optional<NumberEntry>(int32_t Col, int32_t Row)> NumberCell;

    // Whether the clipboard still holds the text of this object's last copy.
    bool EqualBuffer() const;
    // Removes the header border(s) of the indicator.
    void HideIndicator();

    // The grid rectangle that was copied (whole lines widened to 1 and the
    // grid's maximum) and the kind of buffer: 0 a block of cells, 1 whole
    // rows, 2 whole columns.
    int32_t BufSelCol() const { return m_bufSelCol; }
    int32_t BufSelCol2() const { return m_bufSelCol2; }
    int32_t BufSelRow() const { return m_bufSelRow; }
    int32_t BufSelRow2() const { return m_bufSelRow2; }
    int32_t BufType() const { return m_bufType; }

    // Empties the buffer.
    void Clear();
    // Fills the buffer from the selection and puts the selection on the
    // clipboard as text.
    void Copy();
    // Copies, then deletes the selection without asking. False when the
    // owner refused a line or no grid is attached.
    bool Cut();
    // Clears a block of cells or removes whole lines. Unless NoCheckFlg, the
    // owner's pre-checks are honoured and the user is asked before lines
    // that hold data are removed. False when refused or cancelled.
    bool Delete(bool NoCheckFlg);
    // Starts editing the active cell (a combo cell opens its list).
    void Edit();
    // To be called from the grid's edit-mode event: while a cell editor is
    // open the grid's own clipboard keys work on the editor's text.
    void EditMode(int16_t Mode, int32_t Col, int32_t Row);

    // The buffer, line BufY, position BufX (both from 0).
    int32_t GetItemData(int32_t BufIndex) const;
    bool GetLock(int32_t BufX, int32_t BufY) const;
    QString GetText(int32_t BufX, int32_t BufY) const;
    int16_t GetCellType(int32_t BufX, int32_t BufY) const;
    int16_t GetValue(int32_t BufX, int32_t BufY) const;
    int16_t GetTypeComboBoxCurSel(int32_t BufX, int32_t BufY) const;

    // Whether there is something to paste (the owners enable Paste by it).
    bool IsPaste() const;

    // Unit of copy, cut, delete and insert: 0 a block of cells, or whole rows
    // when whole rows are selected; 1 whole rows; 2 whole columns; 3 a block
    // of cells only (Insert does nothing).
    int32_t OperationMode() const { return m_operationMode; }
    void setOperationMode(int32_t opNewMode) { m_operationMode = opNewMode; }

    // Shape of the grid's selection: 0 a block of cells (or the active cell
    // alone), 1 whole rows, 2 whole columns, 3 the whole sheet.
    int32_t SelType() const;

    // Makes (Col, Row) the active cell when it is not already, moving the
    // indicator with it. The grid's property cursor and redraw stay.
    void SetActiveCell(int32_t Col, int32_t Row);
    // Draws the indicator for the active cell (Col, Row); negative
    // coordinates do nothing.
    void SetActiveTitle(int32_t Col, int32_t Row);

    // Inserts as many empty lines as are selected in front of the
    // selection, while the grid's last line is empty. True when at least one
    // line was inserted.
    bool Insert();
    // Pastes the buffer, or clipboard text, at the selection. True when the
    // checks passed and pasting began.
    bool Paste();
    // Whether line Pos (row, or column in OperationMode 2) is empty, as
    // EmptyCheckPos says.
    bool EmptyCheck(int32_t Pos);

    spread::Spread *ConnectedSpread() const { return m_spread; }
    spread::Spread *ss() const { return m_spread; }

    // 0 no indicator; 1 on the column header; 2 on the row header; 3 both.
    // Setting a mode other than 0 draws the indicator at the active cell.
    int32_t IndicatorMode() const { return m_indicatorMode; }
    void setIndicatorMode(int32_t NewValue);

    // Attaches the grid: corner text Title, "|" in column headers shown as a
    // line break, the grid's own clipboard keys off, the standard colours.
    void Connect(spread::Spread *Spread, const QString &Title);

Q_SIGNALS:
    // Copy, once per copied line after its cells: the owner puts a text
    // form of the line's own data into ExtData.
    void CopyExtData(int32_t Index, QString &ExtData);
    // Cut, Delete and Paste, before whole lines are removed.
    void DeleteCheck(int32_t Index, bool &Cancel);
    // Delete of a block of cells, for each cell before anything changes.
    void DeleteCellCheck(int32_t Col, int32_t Row, bool &Cancel);
    // Delete, for each line to be removed and each row of a block to be cleared.
    void BeforeDelete(int32_t Index, bool &Cancel);
    // Delete, after a line was removed or a row's cells were cleared.
    void AfterDelete(int32_t Index);
    // Delete of a block of cells, for each cell it will clear.
    void BeforeDeleteCell(int32_t Col, int32_t Row, bool &Cancel);
    // Delete, after the cell's text was cleared.
    void AfterDeleteCell(int32_t Col, int32_t Row);
    // Insert and Paste, before an empty line is inserted.
    void BeforeInsert(int32_t Index, bool &Cancel);
    // Insert and Paste, after an empty line was inserted at Index.
    void AfterInsert(int32_t Index);
    // Paste, for each buffered cell (BufX, BufY) before it is written to (Col, Row).
    void BeforePasteCell(int32_t Col, int32_t Row, int32_t BufX, int32_t BufY, bool &Cancel);
    // Paste, after the cell was written.
    void AfterPasteCell(int32_t Col, int32_t Row);
    // Paste of whole lines, once per line: Cancel keeps the grid's own item data.
    void PasteItemData(int32_t Index, int32_t ItemData, bool &Cancel);
    // Paste, once per pasted line of every kind of buffer.
    void PasteExtData(int32_t Index, const QString &ExtData);

private:
    // The grid's EditPaste: text pasted into the open editor of a number
    // cell is read as a pasted block's text is, or refused.
    void editorPaste(int32_t Col, int32_t Row, QString &Text, bool &Cancel);
    void DrawIndicator(int32_t Col, int32_t Row);
    static QString BarToLineBreak(const QString &Text);
    // Rebuilds the buffer from the clipboard's text, holding the cells of
    // its first heldLines lines and heldPositions positions only.
    void LoadBufferFromClipboardText(int32_t heldLines, int32_t heldPositions);

    bool requireSpread() const;
    void readCell(BufferCell &cell) const;
    void writeCell(const BufferCell &cell);
    void setLineSize(bool columns, int32_t line, int32_t twips);
    int32_t lineSize(bool columns, int32_t line) const;
    void selectLines(bool columns, int32_t first, int32_t last);
    const BufferCell *bufferCell(int32_t BufX, int32_t BufY) const;

    QPointer<spread::Spread> m_spread;
    int32_t m_operationMode = 0;
    int32_t m_indicatorMode = 2;
    int32_t m_bufSelCol = 0;
    int32_t m_bufSelCol2 = 0;
    int32_t m_bufSelRow = 0;
    int32_t m_bufSelRow2 = 0;
    int32_t m_bufType = 0;
    bool m_wholeLinesFlg = false;
    QString m_copiedClipText;
    int32_t m_indicatorCol = -1;
    int32_t m_indicatorRow = -1;

    // CellBuffer[line][position]; LineItemData, LineExtData per line;
    // HiddenPositions per position.
    std::vector<std::vector<BufferCell>> m_cellBuffer;
    std::vector<int32_t> m_lineItemData;
    std::vector<QString> m_lineExtData;
    std::vector<bool> m_hiddenPositions;
};
