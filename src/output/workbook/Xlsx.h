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
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

class QImage;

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

// A cell as a sheet keeps it: sixteen bytes, since a long output holds a
// million cells or more. Its value is nothing, a number, or a text of the
// sheet's own list of texts; the sheet gives it out as a QVariant.
struct Cell
{
    enum class Kind : uint8_t { Empty, Number, Text };

    double number = 0; // a number's value; for a text, its index in the sheet's texts
    int32_t format = 0;
    uint16_t col = 0; // the cell's column (in a copied range, from the range's left)
    Kind kind = Kind::Empty;

    bool hasValue() const { return kind != Kind::Empty; }
    bool isText() const { return kind == Kind::Text; }
    uint32_t textIndex() const { return uint32_t(number); }
};
static_assert(sizeof(Cell) == 16);

// The cells of one row, by column.
using CellRow = std::vector<Cell>;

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

// A picture's bytes as the workbook embeds it: PNG, every pixel kept, and
// deflated, as the workbook stores pictures as they are. A printed diagram
// has millions of pixels, mostly white: the fastest deflate level packs it
// nearly as well as the default, in a fraction of the time. An opaque
// picture (the diagrams) is written straight from its pixel rows without
// trying the row filters one by one: on a drawing of lines on white the
// search costs several times the deflate and saves little. Empty when the
// image is null.
QByteArray pngData(const QImage &image);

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

inline constexpr double kDefaultRowHeight = 13.5;      // points
inline constexpr double kDefaultColumnWidth = 9.140625; // the file's width unit

struct Sheet
{
    QString name;
    std::vector<CellRow> cellRows; // by row
    std::map<int, double> rowHeights;  // points
    std::map<int, double> colWidths;   // the file's width unit (about one digit)
    double defaultRowHeight = kDefaultRowHeight;
    double defaultColWidth = kDefaultColumnWidth;
    std::vector<Range> merges;
    PageSetup page;
    std::vector<Picture> pictures;
    bool showGridLines = true;

    // The cell, or none when the sheet holds nothing there.
    const Cell *cell(int row, int col) const;
    // The cell, made empty and without a format when the sheet has none.
    // A reference holds until the next cell of its row is made or removed.
    Cell &cellAt(int row, int col);
    // The row's cells in the columns col1..col2, left to right.
    std::span<const Cell> cellsIn(int row, int col1, int col2) const;
    // Removes the row's cells in the columns col1..col2.
    void eraseCells(int row, int col1, int col2);
    size_t cellCount() const;

    // Values: a double, a text or nothing.
    QVariant value(int row, int col) const;
    QVariant value(const Cell &cell) const;
    // Makes the cell when there is none, also for an empty value; any type
    // other than a text is stored as a number.
    void setValue(int row, int col, const QVariant &value);
    void setValue(Cell &cell, const QVariant &value);
    void setNumber(Cell &cell, double value);
    void setText(Cell &cell, const QString &text);
    // A text cell's text; empty for other cells.
    const QString &text(const Cell &cell) const;
    // The index of a text in the sheet's list, added when new.
    uint32_t textIndex(const QString &text);
    const std::vector<QString> &texts() const { return m_texts; }

    double rowHeight(int row) const;
    void setRowHeight(int row, double points);
    double columnWidth(int col) const;
    // A column's width in points, as a screen of 96 pixels an inch shows it.
    double columnPoints(int col) const;

    // The last row and column that hold a value or a format of their own,
    // a merge or a picture; nothing for an empty sheet.
    std::optional<Range> usedRange() const;

private:
    // Texts are kept once each, however many cells show them.
    std::vector<QString> m_texts;
    QHash<QString, uint32_t> m_textIndex;
};

class TextMeasure;

struct Workbook
{
    std::vector<Sheet> sheets;
    std::vector<CellFormat> formats{CellFormat{}}; // index 0: the default format

    // The index of an equal format, added when new.
    int formatIndex(const CellFormat &format);
    const CellFormat &format(int index) const;
    int sheetIndex(const QString &name) const; // -1 when none

    // How wide the book's texts print (SheetLayout.cpp): one measure for
    // every layout, fitting and page painted of the book, so that each text
    // of a font is measured once. Made when first asked for, and again when
    // the default format's font (by which other programs read the column
    // widths) is no longer the one it was made for.
    const std::shared_ptr<TextMeasure> &measure() const;

private:
    QHash<QString, int> m_formatIndex;
    mutable std::shared_ptr<TextMeasure> m_measure;
};

// The largest sheet that spreadsheet programs open: cells beyond it make
// them refuse the file.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// "A1" style references, 0-based.
QString columnName(int col);
QString cellName(int row, int col);
// The column's letters ("AB", at most three), and a cell's name ("AB12"),
// written at `at`; each returns the end of what it wrote.
char *putColumnName(char *at, int col);
char *putCellName(char *at, int row, int col);
// Parses "B12" (also "$B$12"); false when the text is not a reference.
bool parseCellName(const QString &text, int &row, int &col);

} // namespace xlsx
