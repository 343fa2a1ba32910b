/*
 * Stores the grid as one row-major vector of (maxCols + 1) * (maxRows + 1) cells, beside vectors
 * of row lines, column lines and column templates that must keep matching lengths and order.
 * Resizing rebuilds or extends these vectors between two shape notifications, while inserting or
 * deleting a line rotates them in place and then reports the cells and lines that moved. Cells
 * created along the way are copied from templates, header cells from a plain default. Cell writes
 * go through a reference and stay silent until the caller reports them with cellsChanged().
 */
#include "platform/spread/SpreadData.h"

#include <QStringList>

#include <algorithm>

namespace spread {

OleColor shownBackColor(const SpreadCell &cell)
{
    return cell.lock && cell.lockBackColor != kNoColor ? cell.lockBackColor : cell.backColor;
}

OleColor shownForeColor(const SpreadCell &cell)
{
    return cell.lock && cell.lockForeColor != kNoColor ? cell.lockForeColor : cell.foreColor;
}

// Only one trailing empty entry is removed, so "A\tB\t" gives A and B, while "A\t\t" gives A and
// an empty entry.
QStringList comboEntries(const QString &list)
{
    // Splitting an empty string would yield one empty entry, not an empty list.
    if (list.isEmpty())
        return {};
    QStringList entries = list.split(QLatin1Char('\t'));
    if (entries.last().isEmpty())
        entries.removeLast();
    return entries;
}

SpreadData::SpreadData(int32_t maxCols, int32_t maxRows)
{
    // Header row, header column and corner cell exist even in a 0 x 0 grid; setMaxCols() moves the
    // corner cell out of m_cells, so it must be there first.
    m_colTemplates.resize(1);
    m_cols.resize(1);
    m_rows.resize(1);
    m_cells.resize(1);
    setMaxCols(maxCols);
    setMaxRows(maxRows);
}

// Relies on m_colTemplates already being in its final order for col; the column moves therefore
// don't use it.
SpreadCell SpreadData::freshCell(int32_t col, int32_t row) const
{
    if (col == 0 || row == 0)
        return SpreadCell{};
    return columnTemplate(col);
}

void SpreadData::setMaxCols(int32_t count)
{
    count = std::max<int32_t>(count, 0);
    // A negative count has become 0 by now, and an unchanged count returns without notifying the
    // listener.
    if (count == m_maxCols && !m_cells.empty())
        return;
    if (m_listener)
        m_listener->shapeAboutToChange();
    const int32_t oldCols = m_maxCols;
    // Added columns copy the sheet template as it is now; later edits to it don't reach them.
    m_colTemplates.resize(count + 1, m_sheetTemplate);
    m_cols.resize(count + 1);
    // The row width is part of each cell's position, so the cells need a new layout: going from 2
    // to 3 columns, cell (1, 1) moves from 1 * 3 + 1 = 4 to 1 * 4 + 1 = 5.
    std::vector<SpreadCell> cells(static_cast<size_t>(count + 1) * (m_maxRows + 1));
    for (int32_t r = 0; r <= m_maxRows; ++r)
        for (int32_t c = 0; c <= count; ++c)
            cells[r * (count + 1) + c] =
                c <= oldCols ? std::move(m_cells[index(c, r)]) : (r == 0 ? SpreadCell{} : m_colTemplates[c]);
    m_cells = std::move(cells);
    // Set only after the move, because index() has to use the old width to find the source cells.
    m_maxCols = count;
    if (m_listener)
        m_listener->shapeChanged();
}

void SpreadData::setMaxRows(int32_t count)
{
    count = std::max<int32_t>(count, 0);
    if (count == m_maxRows && !m_cells.empty())
        return;
    if (m_listener)
        m_listener->shapeAboutToChange();
    const int32_t oldRows = m_maxRows;
    m_rows.resize(count + 1);
    // The row width stays the same, so existing cells keep their positions and only the added rows
    // need filling.
    m_cells.resize(static_cast<size_t>(count + 1) * (m_maxCols + 1));
    for (int32_t r = oldRows + 1; r <= count; ++r)
        for (int32_t c = 0; c <= m_maxCols; ++c)
            m_cells[index(c, r)] = freshCell(c, r);
    m_maxRows = count;
    if (m_listener)
        m_listener->shapeChanged();
}

const SpreadCell &SpreadData::cell(int32_t col, int32_t row) const
{
    static const SpreadCell none;
    if (!contains(col, row))
        return none;
    return m_cells[index(col, row)];
}

SpreadCell &SpreadData::cellForWrite(int32_t col, int32_t row)
{
    // Writes outside the grid land in this shared dummy, which is reset on each such call so that
    // earlier writes don't show through.
    static SpreadCell scratch;
    if (!contains(col, row)) {
        scratch = SpreadCell{};
        return scratch;
    }
    return m_cells[index(col, row)];
}

void SpreadData::cellsChanged(int32_t c1, int32_t r1, int32_t c2, int32_t r2)
{
    if (m_listener)
        m_listener->cellsChanged(c1, r1, c2, r2);
}

const SpreadCell &SpreadData::columnTemplate(int32_t col) const
{
    if (col < 1 || col > m_maxCols)
        return m_sheetTemplate;
    return m_colTemplates[col];
}

// A column outside 1..maxCols, including 0, gives the sheet template, so writing there affects
// columns created later. Existing cells keep their formatting in either case.
SpreadCell &SpreadData::columnTemplateForWrite(int32_t col)
{
    if (col < 1 || col > m_maxCols)
        return m_sheetTemplate;
    return m_colTemplates[col];
}

const SpreadLine &SpreadData::row(int32_t row) const
{
    static const SpreadLine none;
    return row >= 0 && row <= m_maxRows ? m_rows[row] : none;
}

const SpreadLine &SpreadData::col(int32_t col) const
{
    static const SpreadLine none;
    return col >= 0 && col <= m_maxCols ? m_cols[col] : none;
}

void SpreadData::setRowSize(int32_t row, int32_t twips)
{
    if (row < 0 || row > m_maxRows || m_rows[row].size == twips)
        return;
    m_rows[row].size = twips;
    if (m_listener)
        m_listener->linesChanged(true, row, row);
}

void SpreadData::setColSize(int32_t col, int32_t twips)
{
    if (col < 0 || col > m_maxCols || m_cols[col].size == twips)
        return;
    m_cols[col].size = twips;
    if (m_listener)
        m_listener->linesChanged(false, col, col);
}

void SpreadData::setRowHidden(int32_t row, bool hidden)
{
    if (row < 0 || row > m_maxRows || m_rows[row].hidden == hidden)
        return;
    m_rows[row].hidden = hidden;
    if (m_listener)
        m_listener->linesChanged(true, row, row);
}

void SpreadData::setColHidden(int32_t col, bool hidden)
{
    if (col < 0 || col > m_maxCols || m_cols[col].hidden == hidden)
        return;
    m_cols[col].hidden = hidden;
    if (m_listener)
        m_listener->linesChanged(false, col, col);
}

void SpreadData::setRowItemData(int32_t row, int32_t value)
{
    if (row >= 0 && row <= m_maxRows)
        m_rows[row].itemData = value;
}

void SpreadData::setColItemData(int32_t col, int32_t value)
{
    if (col >= 0 && col <= m_maxCols)
        m_cols[col].itemData = value;
}

void SpreadData::insertRow(int32_t at)
{
    if (at < 1 || at > m_maxRows)
        return;
    const int32_t width = m_maxCols + 1;
    // Rotate rows at..maxRows down by one: the last row comes round to `at`.
    std::rotate(m_cells.begin() + index(0, at), m_cells.begin() + index(0, m_maxRows),
                m_cells.begin() + index(0, m_maxRows) + width);
    // The slot now holds the old last row, which is overwritten here: with 5 rows, inserting at 2
    // gives the order 1, 5, 2, 3, 4, and the old row 5 is lost.
    for (int32_t c = 0; c <= m_maxCols; ++c)
        m_cells[index(c, at)] = freshCell(c, at);
    std::rotate(m_rows.begin() + at, m_rows.begin() + m_maxRows, m_rows.begin() + m_maxRows + 1);
    m_rows[at] = SpreadLine{};
    cellsChanged(0, at, m_maxCols, m_maxRows);
    if (m_listener)
        m_listener->linesChanged(true, at, m_maxRows);
}

void SpreadData::deleteRow(int32_t at)
{
    if (at < 1 || at > m_maxRows)
        return;
    // When `at` is the last row, the middle equals the end and the rotation does nothing; the row
    // is then just cleared below.
    std::rotate(m_cells.begin() + index(0, at), m_cells.begin() + index(0, at + 1),
                m_cells.begin() + index(0, m_maxRows) + m_maxCols + 1);
    for (int32_t c = 0; c <= m_maxCols; ++c)
        m_cells[index(c, m_maxRows)] = freshCell(c, m_maxRows);
    std::rotate(m_rows.begin() + at, m_rows.begin() + at + 1, m_rows.begin() + m_maxRows + 1);
    m_rows[m_maxRows] = SpreadLine{};
    cellsChanged(0, at, m_maxCols, m_maxRows);
    if (m_listener)
        m_listener->linesChanged(true, at, m_maxRows);
}

void SpreadData::insertCol(int32_t at)
{
    if (at < 1 || at > m_maxCols)
        return;
    for (int32_t r = 0; r <= m_maxRows; ++r) {
        auto first = m_cells.begin() + index(at, r);
        auto last = m_cells.begin() + index(m_maxCols, r);
        std::rotate(first, last, last + 1);
        // Uses the sheet template directly, since m_colTemplates[at] still belongs to the column
        // being pushed right.
        m_cells[index(at, r)] = r == 0 ? SpreadCell{} : m_sheetTemplate;
    }
    // Templates travel with their columns, so rows added later still get the formatting of the
    // column they fall in.
    std::rotate(m_colTemplates.begin() + at, m_colTemplates.begin() + m_maxCols,
                m_colTemplates.begin() + m_maxCols + 1);
    m_colTemplates[at] = m_sheetTemplate;
    std::rotate(m_cols.begin() + at, m_cols.begin() + m_maxCols, m_cols.begin() + m_maxCols + 1);
    m_cols[at] = SpreadLine{};
    cellsChanged(at, 0, m_maxCols, m_maxRows);
    if (m_listener)
        m_listener->linesChanged(false, at, m_maxCols);
}

void SpreadData::deleteCol(int32_t at)
{
    if (at < 1 || at > m_maxCols)
        return;
    for (int32_t r = 0; r <= m_maxRows; ++r) {
        auto first = m_cells.begin() + index(at, r);
        auto last = m_cells.begin() + index(m_maxCols, r);
        std::rotate(first, first + 1, last + 1);
        // The freed last column starts from the sheet template, matching the template entry it
        // gets below.
        m_cells[index(m_maxCols, r)] = r == 0 ? SpreadCell{} : m_sheetTemplate;
    }
    std::rotate(m_colTemplates.begin() + at, m_colTemplates.begin() + at + 1,
                m_colTemplates.begin() + m_maxCols + 1);
    m_colTemplates[m_maxCols] = m_sheetTemplate;
    std::rotate(m_cols.begin() + at, m_cols.begin() + at + 1, m_cols.begin() + m_maxCols + 1);
    m_cols[m_maxCols] = SpreadLine{};
    cellsChanged(at, 0, m_maxCols, m_maxRows);
    if (m_listener)
        m_listener->linesChanged(false, at, m_maxCols);
}

} // namespace spread
