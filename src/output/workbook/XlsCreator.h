// The workbook writer that the print items fill. It keeps one workbook open
// (read from an .xlsx file) and one current sheet; every cell, page and print
// operation acts on the current sheet. Rows and columns are 0-based.
//
// Markers: when a workbook is opened, every cell whose text is the marker
// prefix followed by a number ("#21") is remembered by that text and its
// cell, and the text is taken out of the cell (its format stays). A marker
// thus keeps its page-1 position for as long as the workbook is open,
// whatever is written into its cell or pasted below it, and a marker that
// never receives a value prints as an empty cell.
#pragma once

#include "output/workbook/Xlsx.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <vector>

class XlsCreator;

// What a Copy takes: the cells of each of its rows, columns counted from its
// left, with the texts they show (the cells' text indexes are into these),
// its merges relative to its top left cell, and its size.
struct XlsClip
{
    std::vector<xlsx::CellRow> cellRows;
    std::vector<QString> texts;
    std::vector<xlsx::Range> merges;
    int rows = 0, cols = 0;
};

// A cell or a rectangle of cells of one sheet, as the writer hands it out.
class XlsRange
{
public:
    XlsRange(XlsCreator *owner, int sheet, const xlsx::Range &range)
        : m_owner(owner), m_sheet(sheet), m_range(range)
    {
    }

    // Values, written into every cell of the range.
    void Long(int32_t value);
    void Double(double value);
    void Str(const QString &value);
    // Any type: numbers as numbers, texts as texts, Boolean as TRUE / FALSE,
    // an empty variant empties the cells.
    void setValueV(const QVariant &value);
    // The value of the first cell: a double, a text or nothing.
    QVariant ValueV() const;
    void Value(const QVariant &value) { setValueV(value); }
    // Underline of the cells' font: 0 none, 1 single, 2 double.
    void FontULine(int style);
    // Height of the first cell's row in points.
    double RowHeight2() const;
    void setRowHeight2(double points);
    // A manual page break in front of the first cell's row.
    void setBreak(bool on);
    // Merges the range's cells into one: the first cell's value and format
    // show over the whole range.
    void Merge();
    // Copy remembers the range; Paste puts the last copied range, values,
    // formats and merges, with this cell as its top left cell.
    void Copy();
    void Paste();
    // Puts a kept copy as Paste puts the last one.
    void PasteFrom(const XlsClip &clip);

    const xlsx::Range &range() const { return m_range; }

private:
    xlsx::Sheet &sheet() const;
    void setAll(const QVariant &value);

    XlsCreator *m_owner;
    int m_sheet;
    xlsx::Range m_range;
};

class XlsCreator
{
public:
    void setMarkerPrefix(const QString &prefix) { m_prefix = prefix; }

    // Opens the workbook file for writing (VbError from the reader when it
    // cannot); the first sheet becomes current.
    void Open(const QString &path);
    // With save, the workbook is written back to its file; either way it is
    // closed. Nothing happens when none is open.
    void Close(bool save);
    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }

    // Error 9 when no sheet has that index.
    void setCurrentSheet(int index);
    int currentSheet() const { return m_current; }
    QString SheetName() const;
    void setSheetName(const QString &name);
    int SheetCount() const;
    // Error 9 when no sheet has that name.
    int SheetIndex(const QString &name) const;
    // Appends sheets named "Sheet<n>" with the first free n.
    void AddSheets(int count);
    // Error 9 when the range of sheets does not exist.
    void DeleteSheets(int index, int count);
    // Inserts a copy of the source sheet at the destination index; the copy
    // is named "<source> (2)", "(3)" … with the first free number.
    void CopySheet(int source, int destination);

    // The last used column and row of the current sheet (cells with a value
    // or a format, merges, pictures, markers); error 5 when it is empty.
    void UsedRange(int &lastCol, int &lastRow) const;
    // The marker's cell on the current sheet; error 5 when it has none.
    void FindMarker(const QString &marker, int *col, int *row) const;
    XlsRange MarkerCell(const QString &marker, int colOffset, int rowOffset);
    XlsRange Cell(int col, int row);
    XlsRange CellRange(int col1, int row1, int col2, int row2);

    void PrintArea(int col1, int row1, int col2, int row2);
    // Left, right, top and bottom margins in millimetres.
    void Margins(int left, int right, int top, int bottom);
    // Up to three sections: left, centre, right; the sections not given
    // keep their text.
    void Header(const QStringList &sections);
    void Footer(const QStringList &sections);
    // Orientation code 2 portrait, 0 landscape; paper the file's paper code;
    // zoom in percent. An argument not given leaves its setting alone.
    void PageSetup(std::optional<int> orientation, std::optional<int> paper = {}, std::optional<int> zoom = {});

    // The last copied range; a kept one can be made the one to paste again.
    using Clip = XlsClip;
    const std::optional<Clip> &clipboard() const { return m_clipboard; }
    void setClipboard(std::optional<Clip> clip) { m_clipboard = std::move(clip); }

    // The open workbook, for the finishing steps and for tests.
    xlsx::Workbook &book() { return m_book; }
    const xlsx::Workbook &book() const { return m_book; }
    xlsx::Sheet &sheet(int index);

private:
    friend class XlsRange;
    xlsx::Sheet &current();
    const xlsx::Sheet &current() const;
    void requireOpen() const;
    void collectMarkers(int sheet);
    QString freeSheetName(const QString &base) const;

    QString m_prefix = QStringLiteral("#");
    bool m_open = false;
    QString m_path;
    xlsx::Workbook m_book;
    // Markers of each sheet, in the order of the workbook's sheets.
    std::vector<QHash<QString, QPoint>> m_markers; // x column, y row
    int m_current = 0;
    std::optional<Clip> m_clipboard;
};
