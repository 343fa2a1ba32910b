#include "output/workbook/Xlsx.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace xlsx {

QString CellFormat::key() const
{
    const auto border = [](const Border &b) { return QString::number(int(b.style)) + QLatin1Char(':') + QString::number(b.color, 16); };
    return fontName + QLatin1Char('|') + QString::number(fontSize) + QLatin1Char('|') + QString::number(int(bold))
        + QString::number(int(italic)) + QString::number(underline) + QLatin1Char('|') + QString::number(fontColor, 16)
        + QLatin1Char('|') + QString::number(fill, 16) + QLatin1Char('|') + border(left) + QLatin1Char(',')
        + border(right) + QLatin1Char(',') + border(top) + QLatin1Char(',') + border(bottom) + QLatin1Char('|')
        + QString::number(int(hAlign)) + QString::number(int(vAlign)) + QString::number(int(wrap))
        + QString::number(int(shrink)) + QLatin1Char('|') + numberFormat;
}

void *NodePool::allocate(size_t size, size_t align)
{
    if (m_size == 0)
        m_size = (std::max(size, sizeof(void *)) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t)
            * alignof(std::max_align_t);
    if (size > m_size || align > alignof(std::max_align_t))
        return ::operator new(size);
    if (m_free) {
        void *node = m_free;
        m_free = *static_cast<void **>(node);
        return node;
    }
    if (m_next == m_end) {
        // Small sheets take small blocks; a long one takes blocks of one huge
        // page each, so that its million nodes are touched through a few
        // hundred page faults and TLB entries instead of tens of thousands.
        size_t bytes = m_blockNodes * m_size;
        size_t blockAlign = alignof(std::max_align_t);
        if (bytes >= kHugePage / 2) {
            bytes = kHugePage;
            blockAlign = kHugePage;
        }
        auto *block = static_cast<std::byte *>(std::aligned_alloc(blockAlign, bytes));
        if (!block)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        if (blockAlign == kHugePage)
            madvise(block, bytes, MADV_HUGEPAGE); // a hint: without it the block works the same
#endif
        m_blocks.emplace_back(block);
        m_next = block;
        m_end = block + bytes / m_size * m_size;
        m_blockNodes = std::min(m_blockNodes * 2, kHugePage / m_size);
    }
    void *node = m_next;
    m_next += m_size;
    return node;
}

void NodePool::deallocate(void *node, size_t size)
{
    if (size > m_size) {
        ::operator delete(node);
        return;
    }
    *static_cast<void **>(node) = m_free;
    m_free = node;
}

const Cell *Sheet::cell(int row, int col) const
{
    const auto found = cells.find(cellKey(row, col));
    return found == cells.end() ? nullptr : &found->second;
}

Cell &Sheet::cellAt(int row, int col)
{
    return cells[cellKey(row, col)];
}

QVariant Sheet::value(int row, int col) const
{
    const Cell *c = cell(row, col);
    return c ? c->value : QVariant();
}

void Sheet::setValue(int row, int col, const QVariant &value)
{
    cellAt(row, col).value = value;
}

double Sheet::rowHeight(int row) const
{
    const auto found = rowHeights.find(row);
    return found == rowHeights.end() ? defaultRowHeight : found->second;
}

void Sheet::setRowHeight(int row, double points)
{
    rowHeights[row] = points;
}

double Sheet::columnWidth(int col) const
{
    const auto found = colWidths.find(col);
    return found == colWidths.end() ? defaultColWidth : found->second;
}

double Sheet::columnPoints(int col) const
{
    // The file's width counts widths of the digit "0" of the standard font
    // (7 pixels), padding included.
    return std::floor(columnWidth(col) * 7.0 + 0.5) * 0.75;
}

std::optional<Range> Sheet::usedRange() const
{
    std::optional<Range> used;
    const auto extend = [&used](int row, int col) {
        if (!used)
            used = Range{0, 0, row, col};
        used->row2 = std::max(used->row2, row);
        used->col2 = std::max(used->col2, col);
    };
    for (const auto &[key, c] : cells)
        if (c.value.isValid() || c.format != 0)
            extend(keyRow(key), keyCol(key));
    for (const Range &m : merges)
        extend(m.row2, m.col2);
    for (const Picture &p : pictures)
        extend(p.to.row, p.to.col);
    return used;
}

const Range *Sheet::mergeAt(int row, int col) const
{
    for (const Range &m : merges)
        if (m.contains(row, col))
            return &m;
    return nullptr;
}

int Workbook::formatIndex(const CellFormat &format)
{
    if (m_formatIndex.isEmpty())
        for (int i = 0; i < int(formats.size()); ++i)
            m_formatIndex.insert(formats[size_t(i)].key(), i);
    const QString key = format.key();
    const auto found = m_formatIndex.constFind(key);
    if (found != m_formatIndex.constEnd())
        return found.value();
    formats.push_back(format);
    const int index = int(formats.size()) - 1;
    m_formatIndex.insert(key, index);
    return index;
}

const CellFormat &Workbook::format(int index) const
{
    if (index < 0 || index >= int(formats.size()))
        return formats.front();
    return formats[size_t(index)];
}

int Workbook::sheetIndex(const QString &name) const
{
    for (int i = 0; i < int(sheets.size()); ++i)
        if (sheets[size_t(i)].name == name)
            return i;
    return -1;
}

QString columnName(int col)
{
    QString name;
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString cellName(int row, int col)
{
    return columnName(col) + QString::number(row + 1);
}

bool parseCellName(const QString &text, int &row, int &col)
{
    int i = 0;
    const int n = int(text.size());
    if (i < n && text[i] == u'$')
        ++i;
    int c = 0;
    const int letters = i;
    while (i < n && text[i] >= u'A' && text[i] <= u'Z')
        c = c * 26 + (text[i++].unicode() - u'A' + 1);
    if (i == letters || i - letters > 3)
        return false;
    if (i < n && text[i] == u'$')
        ++i;
    int r = 0;
    const int digits = i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128)
        r = r * 10 + (text[i++].unicode() - u'0');
    if (i == digits || i != n || r < 1)
        return false;
    row = r - 1;
    col = c - 1;
    return true;
}

} // namespace xlsx
