// The output workbook in memory: sheets of cells with values and formats, row
// heights and column widths, merged cells, page set-up and pictures anchored
// to cells. It is what the .xlsx reader and writer (XlsxFile.h) exchange with
// a file, what the sheet operations of the output change, and what the page
// layout (SheetLayout.h) prints.
//
// Rows and columns are 0-based here, as in the file's own cell references
// (row 0 is row "1", column 0 is column "A").
#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QSize>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace xlsx {

enum class BorderStyle : uint8_t { None, Thin, Medium, Thick, Double, Hair, Dotted, Dashed };
enum class HAlign : uint8_t { General, Left, Center, Right };
enum class VAlign : uint8_t { Bottom, Center, Top };

struct Border
{
    BorderStyle style = BorderStyle::None;
    QRgb color = 0xFF000000;
    bool operator==(const Border &) const = default;
};

// The look of a cell. Formats are shared: cells hold an index into the
// workbook's list, and equal formats have one index.
struct CellFormat
{
    QString fontName = QStringLiteral("Noto Sans CJK JP");
    double fontSize = 10.0;
    bool bold = false;
    bool italic = false;
    int underline = 0; // 0 none, 1 single, 2 double
    QRgb fontColor = 0xFF000000;
    QRgb fill = 0; // alpha 0: no fill
    Border left, right, top, bottom;
    HAlign hAlign = HAlign::General;
    VAlign vAlign = VAlign::Center;
    bool wrap = false;
    bool shrink = false;
    QString numberFormat; // empty: General

    bool operator==(const CellFormat &) const = default;
    QString key() const;
};

struct Cell
{
    QVariant value; // double, QString or nothing
    int format = 0;
};

struct Range
{
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0; // inclusive
    bool contains(int row, int col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
    bool operator==(const Range &) const = default;
};

// One corner of a picture: a cell and an offset into it in EMU (12700 a point).
struct Anchor
{
    int col = 0;
    int64_t colOffset = 0;
    int row = 0;
    int64_t rowOffset = 0;
    bool operator==(const Anchor &) const = default;
};

struct Picture
{
    QByteArray data; // the file's bytes (PNG)
    Anchor from, to;
    bool operator==(const Picture &) const = default;
};

enum class Orientation : uint8_t { Portrait, Landscape };

struct PageSetup
{
    Orientation orientation = Orientation::Portrait;
    int paperSize = 9; // the file's paper code: 9 A4, 8 A3, 11 A5, 1 Letter
    // Margins in millimetres.
    double left = 19.0, right = 19.0, top = 25.0, bottom = 25.0, header = 8.0, footer = 8.0;
    std::array<QString, 3> header3; // left, centre, right section
    std::array<QString, 3> footer3;
    std::optional<Range> printArea;
    std::set<int> rowBreaks; // rows that begin a new printed page
    int zoom = 100;
    bool fitToPage = false; // scaled to fit pages instead of a zoom
    int fitWidth = 1, fitHeight = 1;
    bool operator==(const PageSetup &) const = default;
};

// Storage for the nodes of one sheet's cell map: blocks of many nodes,
// handed out in turn, with a list of the nodes given back. A long output
// pastes its page block a thousand times, a million cells; a heap allocation
// for each would cost more than the rest of the paste together.
class NodePool
{
public:
    NodePool() = default;
    NodePool(const NodePool &) = delete;
    NodePool &operator=(const NodePool &) = delete;

    void *allocate(size_t size, size_t align);
    void deallocate(void *node, size_t size);

private:
    static constexpr size_t kHugePage = size_t(2) << 20;
    struct FreeBlock
    {
        void operator()(std::byte *block) const { std::free(block); }
    };

    size_t m_size = 0; // the node size: the first one asked for
    std::vector<std::unique_ptr<std::byte, FreeBlock>> m_blocks;
    std::byte *m_next = nullptr;
    std::byte *m_end = nullptr;
    size_t m_blockNodes = 32;
    void *m_free = nullptr; // nodes given back, each holding the next
};

// The allocator of a cell map: its nodes come from the map's own pool. A
// copy of a map gets a pool of its own, so that a sheet's memory goes with
// the sheet.
template <class T>
class PoolAllocator
{
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::true_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    PoolAllocator() : m_pool(std::make_shared<NodePool>()) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U> &other) noexcept : m_pool(other.m_pool)
    {
    }
    PoolAllocator select_on_container_copy_construction() const { return {}; }

    T *allocate(size_t n)
    {
        if (n != 1)
            return std::allocator<T>().allocate(n);
        return static_cast<T *>(m_pool->allocate(sizeof(T), alignof(T)));
    }
    void deallocate(T *p, size_t n)
    {
        if (n != 1)
            std::allocator<T>().deallocate(p, n);
        else
            m_pool->deallocate(p, sizeof(T));
    }
    template <class U>
    bool operator==(const PoolAllocator<U> &other) const noexcept
    {
        return m_pool == other.m_pool;
    }

private:
    template <class U>
    friend class PoolAllocator;
    std::shared_ptr<NodePool> m_pool;
};

using CellMap = std::map<uint64_t, Cell, std::less<uint64_t>, PoolAllocator<std::pair<const uint64_t, Cell>>>;

inline constexpr double kDefaultRowHeight = 13.5;      // points
inline constexpr double kDefaultColumnWidth = 9.140625; // the file's width unit

struct Sheet
{
    QString name;
    CellMap cells; // by cellKey(row, col): rows first, then columns
    std::map<int, double> rowHeights;  // points
    std::map<int, double> colWidths;   // the file's width unit (about one digit)
    double defaultRowHeight = kDefaultRowHeight;
    double defaultColWidth = kDefaultColumnWidth;
    std::vector<Range> merges;
    PageSetup page;
    std::vector<Picture> pictures;
    bool showGridLines = true;

    static uint64_t cellKey(int row, int col) { return (uint64_t(uint32_t(row)) << 20) | uint32_t(col); }
    static int keyRow(uint64_t key) { return int(key >> 20); }
    static int keyCol(uint64_t key) { return int(key & 0xFFFFF); }

    const Cell *cell(int row, int col) const;
    Cell &cellAt(int row, int col);
    QVariant value(int row, int col) const;
    void setValue(int row, int col, const QVariant &value);

    double rowHeight(int row) const;
    void setRowHeight(int row, double points);
    double columnWidth(int col) const;
    // A column's width in points, as a screen of 96 pixels an inch shows it.
    double columnPoints(int col) const;

    // The last row and column that hold a value or a format of their own,
    // a merge or a picture; nothing for an empty sheet.
    std::optional<Range> usedRange() const;
    // The merge that covers the cell, if any.
    const Range *mergeAt(int row, int col) const;
};

struct Workbook
{
    std::vector<Sheet> sheets;
    std::vector<CellFormat> formats{CellFormat{}}; // index 0: the default format

    // The index of an equal format, added when new.
    int formatIndex(const CellFormat &format);
    const CellFormat &format(int index) const;
    int sheetIndex(const QString &name) const; // -1 when none

private:
    QHash<QString, int> m_formatIndex;
};

// "A1" style references, 0-based.
QString columnName(int col);
QString cellName(int row, int col);
// Parses "B12" (also "$B$12"); false when the text is not a reference.
bool parseCellName(const QString &text, int &row, int &col);

} // namespace xlsx
