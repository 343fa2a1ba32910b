// The pages of a whole workbook onto a printer, into the print preview or
// into a PDF file. All three paint the same pages (SheetLayout), each sheet
// on its own paper and orientation.
#pragma once

#include "output/workbook/Xlsx.h"

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

namespace xlsx {

// Paints every page of every sheet, in workbook order, onto the printer.
// The painting starts and ends here; false when the printer could not start.
bool paintWorkbook(const Workbook &book, QPrinter &printer);

// The printers of the system, by name, and after them the PDF printer that
// every installation has (as every current Windows does), so that the
// calculation sheets can be printed and their workbook saved on a machine
// with no printer set up.
QStringList availablePrinters();
// The name of the PDF printer; printing on it asks where to save the PDF.
QString pdfPrinterName();
// Prints on the named printer; false when it is not one of availablePrinters().
bool printWorkbook(const Workbook &book, const QString &printerName);
// Writes the pages to a PDF file; false when the file cannot be written.
bool exportPdf(const Workbook &book, const QString &path);
// Shows the modal print preview; it returns when the user closes it.
void previewWorkbook(const Workbook &book, const QString &printerName, QWidget *parent = nullptr);

// Seams for tests, which have no printers and nobody to close a preview:
// the printer list, where a print job goes (called with the prepared
// printer in place of sending it to the device) and what showing the
// preview does (called with the preview's printer).
namespace printing {
inline std::function<QStringList()> printerList;
inline std::function<bool(const Workbook &, QPrinter &)> printJob;
inline std::function<void(const Workbook &, QPrinter &)> previewShow;
} // namespace printing

} // namespace xlsx
