// Pages of a sheet as they print: the print area (else the used range) cut
// into pages by the paper, the margins, the zoom and the manual breaks, and
// each page painted with QPainter. Printing, the print preview and the PDF
// all paint through here, so they show the same pages.
#pragma once

#include "output/workbook/Xlsx.h"

#include <QPageLayout>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

class QPainter;

namespace xlsx {

class TextMeasure;

class SheetLayout
{
public:
    // Lays out the sheet at its page set-up's zoom (or scaled to its fit).
    SheetLayout(const Workbook &book, const Sheet &sheet);
    SheetLayout(SheetLayout &&) noexcept;
    ~SheetLayout();

    int pageCount() const { return int(m_pages.size()); }
    // The cells printed on each page, down first, then across.
    const std::vector<Range> &pages() const { return m_pages; }
    double scale() const { return m_scale; }
    // The laid-out area's width and height at zoom 100, in points.
    QSizeF areaPoints() const;
    // The paper's printable width and height in points (inside the margins).
    QSizeF printablePoints() const;
    // The paper in points, turned as the sheet prints.
    QSizeF paperPoints() const { return m_paper; }
    QPageLayout pageLayout() const;

    // Paints page `index` with the painter's unit being one point of paper,
    // the origin at the paper's top left corner.
    void paintPage(QPainter &painter, int index, int pageNumber, int pageTotal) const;

private:
    double columnOffset(int col) const; // points from the range's first column
    double rowOffset(int row) const;
    void paintCells(QPainter &painter, const Range &page) const;
    void paintPictures(QPainter &painter, const Range &page) const;
    void paintHeaderFooter(QPainter &painter, int pageNumber, int pageTotal) const;

    const Workbook &m_book;
    const Sheet &m_sheet;
    Range m_area;
    bool m_empty = true;
    double m_scale = 1.0;
    QSizeF m_paper;
    std::vector<double> m_colX; // offsets of m_area's columns, one past the last too
    std::vector<double> m_rowY;
    std::vector<Range> m_pages;
    // The book's measure of the texts' widths.
    std::shared_ptr<TextMeasure> m_measure;
};

// The paper of a file's paper code, portrait, in points (A4 for codes we do
// not know).
QSizeF paperSizePoints(int paperCode);

// Gives the sheet a page setup under which a spreadsheet program breaks its
// pages where this layout does: the print area as laid out, and a manual row
// break in front of every page's first row. A program that reads the columns
// no wider than we do (as they are read by the book's default font) prints
// the pages at the sheet's zoom, as we do. Where one reads them wider, or
// the sheet's pages stand side by side, the sheet is scaled to one page
// wide, its pages as they were at the sheet's zoom; one whose zoom is set by
// the height of its pages then gets an empty column at the right of its
// print area, so that fitting it to the width gives no larger scale than
// the zoom.
void pinPages(const Workbook &book, Sheet &sheet);

// Settles how each text of the sheet prints, as any program printing the
// file shows it, at its page's scale (its zoom fitted first): a number, a
// wrapped text or a text that shrinks to fit that does not fit its cell gets
// the largest whole type size that holds it, down to the smallest readable
// size, and no longer shrinks to fit. A number that the smallest size cannot
// hold prints as a row of "#"; the row of a wrapped text that the smallest
// size cannot hold grows to hold it. Each distinct text of a format in a
// column is measured once.
void fitTexts(Workbook &book, Sheet &sheet);

// Whether the text fits on one line across a cell `cellWidth` points wide
// at `size` points, as fitting and painting judge it: within the room that
// every program reading the file gives it (ours pads a text 1.5 points from
// each side of its cell; LibreOffice reads the column widths by the digits
// of the book's default font, pads a text one point from each side and
// lays some letters out a little wider than we do).
bool fitsAcross(const Workbook &book, const CellFormat &format, double size, double cellWidth, const QString &text);
// The lines a wrapping cell `cellWidth` points wide breaks the text into at
// `size` points: at blanks and between ideographs, and inside a word that
// no line holds, as LibreOffice breaks it.
int wrappedLines(const Workbook &book, const CellFormat &format, double size, double cellWidth, const QString &text);

// The rows from `row` down that a text written into the cell at `row`, `col`
// takes to print whole at the cell's own type size: 1 when it fits its row
// (or the cell does not wrap), else as many as hold its wrapped lines with
// the room that fitTexts gives a grown row, at most `maxRows`. The cell's
// text laid out over a merge of that many rows keeps every row's height.
int rowsToHold(const Workbook &book, const Sheet &sheet, int row, int col, const QString &text, int maxRows);

} // namespace xlsx
