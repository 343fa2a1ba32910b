/*
 * Answers the views' questions straight from the grid data and keeps no copy of the cells. Cells
 * and headers both take their text from displayText, so captions, row numbers, column letters and
 * masked passwords follow one set of rules. Cell changes reported while suspended wait behind
 * m_dirty, but resets and line size changes pass through at once. The data must outlive the model,
 * whose destructor still detaches itself from it.
 */
#include "platform/spread/SpreadTableModel.h"

#include <QBrush>

namespace spread {

namespace {

// Column letters as spreadsheets show them: A..Z, AA..
QString columnLetters(int32_t col)
{
    // There is no letter for zero, so one is taken off before each division: 28 gives digit 1 (B)
    // and leaves 1, which gives A, hence AB. A column of 0 or less gives an empty text.
    QString letters;
    while (col > 0) {
        const int32_t digit = (col - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        col = (col - 1) / 26;
    }
    return letters;
}

Qt::Alignment alignmentOf(const SpreadCell &cell)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (cell.hAlign == HAlign::Right)
        horizontal = Qt::AlignRight;
    else if (cell.hAlign == HAlign::Center)
        horizontal = Qt::AlignHCenter;
    return horizontal | Qt::AlignVCenter;
}

} // namespace

SpreadTableModel::SpreadTableModel(SpreadData &data, QObject *parent)
    : QAbstractTableModel(parent), m_data(data)
{
    m_data.setListener(this);
}

SpreadTableModel::~SpreadTableModel()
{
    m_data.setListener(nullptr);
}

int SpreadTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_data.maxRows();
}

int SpreadTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_data.maxCols();
}

QString SpreadTableModel::displayText(int32_t col, int32_t row) const
{
    const SpreadCell &cell = m_data.cell(col, row);
    if (row == 0 && col == 0)
        return cell.text;
    if (row == 0)
        return cell.text.isEmpty() ? columnLetters(col) : cell.text;
    if (col == 0)
        return cell.text.isEmpty() ? QString::number(m_startingRowNumber + row - 1) : cell.text;
    switch (cell.cellType) {
    case CellType::CheckBox:
        return cell.checkText;
    case CellType::Button:
        return cell.buttonText;
    default:
        return cell.editPassword ? QString(cell.text.size(), QLatin1Char('*')) : cell.text;
    }
}

QVariant SpreadTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int32_t col = index.column() + 1;
    const int32_t row = index.row() + 1;
    const SpreadCell &cell = m_data.cell(col, row);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(col, row);
    case Qt::EditRole:
        return cell.text;
    case Qt::BackgroundRole:
        return QBrush(toQColor(shownBackColor(cell)));
    case Qt::ForegroundRole:
        return QBrush(toQColor(shownForeColor(cell)));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(cell));
    case Qt::CheckStateRole:
        // Blank and 0 count as unchecked, other texts as checked. The delegate applies the same
        // rule when it paints, so the two must change together.
        if (cell.cellType == CellType::CheckBox)
            return cell.text.trimmed() == QLatin1String("0") || cell.text.trimmed().isEmpty() ? Qt::Unchecked
                                                                                              : Qt::Checked;
        return {};
    default:
        return {};
    }
}

QVariant SpreadTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return displayText(section + 1, 0);
    return displayText(0, section + 1);
}

void SpreadTableModel::setSuspended(bool suspended)
{
    if (m_suspended == suspended)
        return;
    m_suspended = suspended;
    // Single changes were not recorded, so the whole grid and both headers are announced.
    // Suspensions are not counted: one resume ends them.
    if (!m_suspended && m_dirty) {
        m_dirty = false;
        if (rowCount() > 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
        Q_EMIT headerDataChanged(Qt::Vertical, 0, std::max(0, rowCount() - 1));
    }
}

void SpreadTableModel::cellsChanged(int32_t c1, int32_t r1, int32_t c2, int32_t r2)
{
    if (m_suspended) {
        m_dirty = true;
        return;
    }
    // In a grid that holds them, a change from (0, 0) to column 3, row 2 announces horizontal
    // sections 0 to 2, vertical sections 0 to 1, then the cells up to model row 1, column 2.
    if (r1 == 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, std::max(0, c1 - 1), std::max(0, c2 - 1));
    if (c1 == 0)
        Q_EMIT headerDataChanged(Qt::Vertical, std::max(0, r1 - 1), std::max(0, r2 - 1));
    // A change in row 0 alone gives firstRow 1 and lastRow 0, so no cell signal goes out.
    const int32_t firstCol = std::max(c1, 1);
    const int32_t firstRow = std::max(r1, 1);
    const int32_t lastCol = std::min(c2, m_data.maxCols());
    const int32_t lastRow = std::min(r2, m_data.maxRows());
    if (firstCol <= lastCol && firstRow <= lastRow)
        Q_EMIT dataChanged(index(firstRow - 1, firstCol - 1), index(lastRow - 1, lastCol - 1));
}

void SpreadTableModel::shapeAboutToChange()
{
    // Must be followed by shapeChanged, with the new size set in between, because views drop their
    // indexes over a reset.
    beginResetModel();
}

void SpreadTableModel::shapeChanged()
{
    endResetModel();
}

void SpreadTableModel::linesChanged(bool rows, int32_t first, int32_t last)
{
    if (m_linesChanged)
        m_linesChanged(rows, first, last);
}

} // namespace spread
