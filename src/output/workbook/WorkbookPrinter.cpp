#include "output/workbook/WorkbookPrinter.h"

#include "output/workbook/SheetLayout.h"
#include "platform/ui/CommonDialogs.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace xlsx {

bool paintWorkbook(const Workbook &book, QPrinter &printer)
{
    std::vector<SheetLayout> layouts;
    layouts.reserve(book.sheets.size());
    for (const Sheet &sheet : book.sheets)
        layouts.emplace_back(book, sheet);
    printer.setFullPage(true);
    bool first = true;
    QPainter painter;
    for (const SheetLayout &layout : layouts) {
        for (int page = 0; page < layout.pageCount(); ++page) {
            printer.setPageLayout(layout.pageLayout());
            if (first) {
                if (!painter.begin(&printer))
                    return false;
                first = false;
            } else if (!printer.newPage()) {
                painter.end();
                return false;
            }
            painter.save();
            // One unit is one point of paper from its top left corner.
            const double dpi = printer.resolution();
            const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
            painter.translate(-paper.left(), -paper.top());
            painter.scale(dpi / 72.0, dpi / 72.0);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            layout.paintPage(painter, page, page + 1, layout.pageCount());
            painter.restore();
        }
    }
    if (first) // nothing to print: an empty page rather than no document
        return painter.begin(&printer) && painter.end();
    return painter.end();
}

QStringList availablePrinters()
{
    if (printing::printerList)
        return printing::printerList();
    return QPrinterInfo::availablePrinterNames() << pdfPrinterName();
}

QString pdfPrinterName()
{
    return QStringLiteral("PDF に保存");
}

bool printWorkbook(const Workbook &book, const QString &printerName)
{
    if (printerName.isEmpty() || !availablePrinters().contains(printerName))
        return false;
    if (printerName == pdfPrinterName()) {
        ui::FileDialogOptions options;
        options.title = QStringLiteral("印刷結果を名前を付けて保存");
        options.filter = QStringLiteral("PDF ファイル (*.pdf)|*.pdf");
        options.defaultExt = QStringLiteral("pdf");
        options.flags = ui::cdlOFNOverwritePrompt | ui::cdlOFNPathMustExist;
        const std::optional<QString> path = ui::ShowSave(options);
        // Declining to name a file prints nothing; it is not a failure.
        return !path || exportPdf(book, *path);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    if (printing::printJob)
        return printing::printJob(book, printer);
    return paintWorkbook(book, printer);
}

bool exportPdf(const Workbook &book, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return paintWorkbook(book, printer);
}

void previewWorkbook(const Workbook &book, const QString &printerName, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty() && printerName != pdfPrinterName())
        printer.setPrinterName(printerName);
    if (printing::previewShow) {
        printing::previewShow(book, printer);
        return;
    }
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("印刷プレビュー"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&book](QPrinter *target) { paintWorkbook(book, *target); });
    dialog.exec();
}

} // namespace xlsx
