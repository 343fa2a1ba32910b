// The grid control's data, kept apart from any Qt view: one record per cell
// (text, type and the settings of each type, lock, colours, alignment,
// borders), per-row and per-column sizes, hidden flags and item data, and the
// column templates that give inserted rows their formatting. Rows and columns
// are numbered from 1; row 0 holds the column headers and column 0 the row
// headers. The widget (Spread) and the view adapter (SpreadTableModel) are
// the only users; a listener hears about every change.
#pragma once

#include "platform/spread/SpreadColor.h"
#include "platform/spread/SpreadTypes.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace spread {

struct SpreadCell
{
    QString text; // check boxes: "0" or "1"; combo boxes: the chosen entry
    OleColor backColor = SysColor::Window;
    OleColor foreColor = SysColor::WindowText;
    OleColor lockBackColor = kNoColor; // shown instead of backColor while locked
    OleColor lockForeColor = kNoColor;
    int16_t cellType = CellType::Edit;
    int16_t hAlign = HAlign::Left;
    bool lock = false;
    int32_t maxEditLen = 255;
    // edit cells
    int16_t editCharCase = 1; // 0 lower, 1 as typed, 2 upper
    int16_t editCharSet = 0;
    bool editMultiLine = false;
    bool editPassword = false;
    // static text cells
    int16_t textAlignVert = 0; // 0 top, 1 centre, 2 bottom
    bool textPrefix = false;
    bool textShadow = false;
    bool textShadowIn = false;
    bool textWordWrap = false;
    // button cells
    int16_t buttonAlign = 0;
    OleColor buttonBorderColor = SysColor::WindowText;
    OleColor buttonColor = SysColor::ButtonFace;
    OleColor buttonDarkColor = SysColor::ButtonShadow;
    OleColor buttonLightColor = SysColor::ButtonHighlight;
    int16_t buttonShadowSize = 2;
    QString buttonText;
    OleColor buttonTextColor = SysColor::ButtonText;
    int16_t buttonType = 0;
    // check box cells
    bool checkCenter = false;
    QString checkText;
    int16_t checkTextAlign = 0; // 0 caption right of the box, 1 left of it
    // combo box cells
    int16_t comboCurSel = -1;
    bool comboEditable = false;
    QString comboList;      // entries separated by TAB; a final TAB ends the list
    int16_t comboWidth = 0; // drop-down width: 0 as the cell, 1 as the widest entry
    // border drawn by the border action
    int16_t borderType = Border::None;
    int16_t borderStyle = BorderStyle::Solid;
    OleColor borderColor = SysColor::WindowText;
};

// The colours a cell is shown in: the lock colours win while the cell is
// locked and they are set.
OleColor shownBackColor(const SpreadCell &cell);
OleColor shownForeColor(const SpreadCell &cell);

// The entries of a combo list (a final TAB does not add an empty entry).
QStringList comboEntries(const QString &list);

struct SpreadLine
{
    int32_t size = -1; // twips; -1 the grid's default
    bool hidden = false;
    int32_t itemData = 0;
};

class SpreadDataListener
{
public:
    virtual ~SpreadDataListener() = default;
    // Cells c1..c2 x r1..r2 changed (header cells included).
    virtual void cellsChanged(int32_t c1, int32_t r1, int32_t c2, int32_t r2) = 0;
    // MaxRows or MaxCols is about to change / has changed.
    virtual void shapeAboutToChange() = 0;
    virtual void shapeChanged() = 0;
    // Sizes or hidden flags of rows (or columns) first..last changed, for
    // instance because lines moved.
    virtual void linesChanged(bool rows, int32_t first, int32_t last) = 0;
};

class SpreadData
{
public:
    SpreadData(int32_t maxCols = 0, int32_t maxRows = 0);

    void setListener(SpreadDataListener *listener) { m_listener = listener; }

    int32_t maxCols() const { return m_maxCols; }
    int32_t maxRows() const { return m_maxRows; }
    // New cells take their column's template; cells beyond the new size are lost.
    void setMaxCols(int32_t count);
    void setMaxRows(int32_t count);

    bool contains(int32_t col, int32_t row) const
    {
        return col >= 0 && row >= 0 && col <= m_maxCols && row <= m_maxRows;
    }
    // A cell outside the grid reads as a default cell.
    const SpreadCell &cell(int32_t col, int32_t row) const;
    // Writing does not notify; call cellsChanged() when done.
    SpreadCell &cellForWrite(int32_t col, int32_t row);
    void cellsChanged(int32_t c1, int32_t r1, int32_t c2, int32_t r2);

    // The formatting that rows inserted later take in column col (1..maxCols),
    // and the one that inserted columns take.
    const SpreadCell &columnTemplate(int32_t col) const;
    SpreadCell &columnTemplateForWrite(int32_t col);
    const SpreadCell &sheetTemplate() const { return m_sheetTemplate; }
    SpreadCell &sheetTemplateForWrite() { return m_sheetTemplate; }

    const SpreadLine &row(int32_t row) const;
    const SpreadLine &col(int32_t col) const;
    // Writing sizes or hidden flags notifies linesChanged; item data does not show.
    void setRowSize(int32_t row, int32_t twips);
    void setColSize(int32_t col, int32_t twips);
    void setRowHidden(int32_t row, bool hidden);
    void setColHidden(int32_t col, bool hidden);
    void setRowItemData(int32_t row, int32_t value);
    void setColItemData(int32_t col, int32_t value);

    // Line moves that keep the number of lines: an insertion drops the last
    // line, a deletion leaves an empty last line formatted by the templates.
    // Header cells, sizes, hidden flags and item data move with their line.
    void insertRow(int32_t at);
    void deleteRow(int32_t at);
    void insertCol(int32_t at);
    void deleteCol(int32_t at);

private:
    int32_t index(int32_t col, int32_t row) const { return row * (m_maxCols + 1) + col; }
    SpreadCell freshCell(int32_t col, int32_t row) const;

    int32_t m_maxCols = 0;
    int32_t m_maxRows = 0;
    std::vector<SpreadCell> m_cells;
    std::vector<SpreadCell> m_colTemplates; // 0..maxCols, entry 0 unused
    SpreadCell m_sheetTemplate;
    std::vector<SpreadLine> m_rows; // 0..maxRows
    std::vector<SpreadLine> m_cols; // 0..maxCols
    SpreadDataListener *m_listener = nullptr;
};

} // namespace spread
