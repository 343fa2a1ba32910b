// One sheet of the output workbook as the print items see it. The sheet was
// designed as one printed page, its page block (the used range when the
// sheet object is made); the items write values at its markers ("#21") with
// row and column offsets, and ask for a new page when their data does not
// fit: a clean copy of the page block below the last page, behind a manual
// page break. Every operation first makes this sheet the writer's current
// sheet, so operations of different sheets may be interleaved.
//
// Rows and columns are 1-based here; the writer counts from 0.
#pragma once

#include "output/clsPelmoExBookShapes.h"
#include "output/workbook/XlsCreator.h"

#include <QPoint>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class clsPelmoExBookSheets;

class clsPelmoExBookSheet
{
public:
    clsPelmoExBookSheet();
    ~clsPelmoExBookSheet();

    void Init(clsPelmoExBookSheets *parent, int32_t key, const QString &name);
    void Term();

    clsPelmoExBookSheets *Parent() const { return m_parent; }
    clsPelmoExBookShapes *Shapes() { return &m_shapes; }
    int32_t Key() const { return m_key; }
    int32_t Index() const;
    QString Name() const { return m_name; }
    void setName(const QString &name);

    static QString MarkerName(int32_t number);
    QVariant CellValue(int32_t row, int32_t col);
    void setCellValue(int32_t row, int32_t col, const QVariant &value);
    bool MarkerExists(const QString &marker);
    // Nothing (an invalid variant) when the sheet has no such marker.
    QVariant MarkerValue(int32_t number, int32_t rowOffset, int32_t colOffset);
    // Writes at the marker plus the offsets on the current page: a 32-bit
    // whole number, a double, a text, or any other value as it converts.
    // Nothing is written, and nothing reported, when the marker is missing.
    void SetMarkerValue(int32_t number, int32_t rowOffset, int32_t colOffset, const QVariant &value);
    // The number rounded to 15 significant digits.
    void SetMarkerDouble(int32_t number, int32_t rowOffset, int32_t colOffset, double value);
    // A number as its 15-significant-digit text reads back (0 for NaN).
    static double FifteenDigits(double value);
    // The number the text starts with ("12.5", "1,234" → 1, "abc" → 0); an
    // empty text is written as the empty text.
    void SetMarkerNumberText(int32_t number, int32_t rowOffset, int32_t colOffset, const QString &text);
    // The lines, from the marker's row down, that a text written at the
    // marker takes to print whole at the marker's type size: 1 when it fits
    // the marker's row, when the marker's cell does not wrap or when the
    // sheet has no such marker; at most `maxRows`.
    int32_t MarkerTextRows(int32_t number, const QString &text, int32_t maxRows);
    // Merges the marker's cell at the row offset on the current page with
    // the cells below it, `rows` in all, so that its text prints over them.
    void MergeMarkerRows(int32_t number, int32_t rowOffset, int32_t rows);
    void SetMarkerUnderline(int32_t number, int32_t rowOffset, int32_t colOffset, int32_t style);
    // The marker's page-1 row and column; the writer's error when missing.
    int32_t MarkerRow(int32_t number);
    int32_t MarkerCol(int32_t number);
    void AddPictureBetweenMarkers(int32_t marker1, int32_t marker2, const QImage &picture);
    // The size in points (at zoom 100) of the cells from the first marker's
    // cell to the second's, both included.
    QSizeF MarkerRectangleSize(int32_t marker1, int32_t marker2);

    void NewPage();
    int32_t PageCount() const { return m_pageCount; }
    int32_t PageRows() const { return m_pageRows; }
    int32_t PageColumns() const { return m_pageColumns; }
    int32_t PageRowOffset() const { return m_pageRowOffset; }
    void ClearPage();

    static QString CellKey(int32_t row, int32_t col);
    static void ParseCellKey(const QString &key, int32_t &row, int32_t &col);

    void setPageSetupParam4(int32_t value);
    void setPageSetupParam5(int32_t value);
    void ApplyPageSetup(int32_t kind);
    // Margins 0..3: left, right, top, bottom; error 9 for another index.
    void SetMargin(int32_t index, int32_t value);
    // Sections 0..2: left, centre, right; error 9 for another index.
    void SetHeader(int32_t index, const QString &text);
    void SetFooter(int32_t index, const QString &text);
    void ApplyHeader(int32_t index);
    void ApplyFooter(int32_t index);
    void SetPageBreak(int32_t row, int32_t col);

    int32_t Zoom() const { return m_zoom; }
    void setZoom(int32_t percent) { m_zoom = percent; }
    // 1 portrait, 2 landscape, -1 unset.
    int32_t Orientation() const;
    void setOrientation(int32_t excelCode);

private:
    XlsCreator &creator() const;
    void makeCurrent() const;
    // The page-1 cell of a marker; false when the sheet has none.
    bool markerPlace(int32_t number, int &col, int &row);
    // The cell at the marker plus the offsets on the current page, made
    // when missing; none when the sheet has no such marker. Cells written
    // on page 1 are remembered for ClearPage.
    xlsx::Cell *markerCell(int32_t number, int32_t rowOffset, int32_t colOffset, xlsx::Sheet *&sheet);
    void applySections(const std::array<QString, 3> &sections, int32_t index, bool header);

    clsPelmoExBookSheets *m_parent = nullptr;
    int32_t m_key = 0;
    QString m_name;
    clsPelmoExBookShapes m_shapes;
    int32_t m_pageCount = 1;
    int32_t m_pageRows = 0;
    int32_t m_pageColumns = 0;
    int32_t m_pageRowOffset = 0;
    // The page block as it was before anything was written: what a new page
    // starts from.
    std::optional<XlsCreator::Clip> m_cleanPage;
    // Marker places by number, looked up once each: a long output writes a
    // million values through them.
    struct MarkerPlace
    {
        bool known = false;   // looked up
        bool present = false; // the sheet has the marker
        QPoint cell;          // x column, y row
    };
    std::vector<MarkerPlace> m_markerPlaces;
    mutable int32_t m_indexHint = 0; // the position found last
    std::set<std::pair<int32_t, int32_t>> m_writtenCells;   // row, col of page 1
    std::set<std::pair<int32_t, int32_t>> m_underlinedCells;
    std::array<int32_t, 4> m_margins{};
    int32_t m_orientation = -1; // the writer's code: 2 portrait, 0 landscape
    int32_t m_pageSetup4 = -1;
    int32_t m_pageSetup5 = -1;
    std::array<QString, 3> m_header;
    std::array<QString, 3> m_footer;
    int32_t m_zoom = 100;
};
