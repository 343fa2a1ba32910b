// The pages of a whole workbook onto a printer, into a PDF file or onto the
// screen of the print preview. All of them paint the same pages through
// WorkbookPages (and so SheetLayout), each page on its own sheet's paper and
// orientation.
#pragma once

#include "output/workbook/SheetLayout.h"
#include "output/workbook/Xlsx.h"

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class QPdfWriter;

namespace xlsx {

// Every printed page of a workbook, sheet after sheet in workbook order.
// The sheets are laid out once, which only measures rows and columns; a page
// is painted only when it is asked for, so that a preview of a thousand pages
// shows its first one at once.
class WorkbookPages
{
public:
    // The book must outlive the pages.
    explicit WorkbookPages(const Workbook &book);

    int count() const { return int(m_pages.size()); }
    // The paper of the page, turned as its sheet prints, without margins.
    QPageLayout pageLayout(int index) const;
    // The paper in points, turned as its sheet prints.
    QSizeF paperPoints(int index) const;
    QString sheetName(int index) const;
    // Paints the page with the painter's unit being one point of paper and
    // the origin at the paper's top left corner. Page numbers in headers and
    // footers count within the page's sheet.
    void paint(QPainter &painter, int index) const;

private:
    struct Page
    {
        int layout;
        int page;
    };
    const Workbook &m_book;
    std::vector<SheetLayout> m_layouts;
    std::vector<Page> m_pages;
};

// Paints every page into the PDF writer, each after setting its own paper
// and orientation, from the paper's corner. The painting starts and ends
// here; false when the writer could not start or refused a page.
bool paintWorkbook(const Workbook &book, QPdfWriter &writer);

// The printers of the system, by name, and after them the PDF printer that
// every installation has (as every current Windows does), so that the
// calculation sheets can be printed and their workbook saved on a machine
// with no printer set up.
QStringList availablePrinters();
// The name of the PDF printer; printing on it asks where to save the PDF.
QString pdfPrinterName();
// Prints on the named printer as a job of that name (shown in the printer's
// queue and the title of the PDF it is sent as); false when the printer is
// not one of availablePrinters() or the job could not be sent. On the PDF
// printer the save dialog offers *pdfPath (when given), which then becomes
// the file chosen, or empty when none was. A PDF that cannot be written
// raises the error of exportPdf.
bool printWorkbook(const Workbook &book, const QString &printerName, const QString &jobName = QString(),
                   QString *pdfPath = nullptr);
// Writes the pages to a PDF file with that title, its text searchable as
// printed (see PdfTextMaps.h), whole or not at all (OutputFile::Write, whose
// error naming the file and the cause it raises); false when the pages
// cannot be painted. Every PDF of the program, saved or sent to a print
// queue, is written here.
bool exportPdf(const Workbook &book, const QString &path, const QString &title = QString());

} // namespace xlsx
