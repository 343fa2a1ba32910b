#include "output/workbook/WorkbookPrinter.h"

#include "output/OutputFile.h"
#include "output/OutputRunFiles.h"
#include "output/workbook/PdfTextMaps.h"
#include "platform/ui/CommonDialogs.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <bitset>

namespace xlsx {

WorkbookPages::WorkbookPages(const Workbook &book) : m_book(book)
{
    m_layouts.reserve(book.sheets.size());
    for (const Sheet &sheet : book.sheets) {
        m_layouts.emplace_back(book, sheet);
        const int layout = int(m_layouts.size()) - 1;
        for (int page = 0; page < m_layouts.back().pageCount(); ++page)
            m_pages.push_back(Page{layout, page});
    }
}

QPageLayout WorkbookPages::pageLayout(int index) const
{
    return m_layouts[size_t(m_pages[size_t(index)].layout)].pageLayout();
}

QSizeF WorkbookPages::paperPoints(int index) const
{
    return m_layouts[size_t(m_pages[size_t(index)].layout)].paperPoints();
}

QString WorkbookPages::sheetName(int index) const
{
    return m_book.sheets[size_t(m_pages[size_t(index)].layout)].name;
}

void WorkbookPages::paint(QPainter &painter, int index) const
{
    if (index < 0 || index >= count())
        return;
    const Page &page = m_pages[size_t(index)];
    const SheetLayout &layout = m_layouts[size_t(page.layout)];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    layout.paintPage(painter, page.page, page.page + 1, layout.pageCount());
    painter.restore();
}

namespace {

// Sets the paper of the page about to begin, painted from the paper's
// corner. Qt's PDF engine gives a page the paper that is set when the page
// begins (at begin() for the first page, at newPage() for the others), and
// takes a change between pages; a refusal would print the page on the wrong
// paper, cut at its edge, so it stops the job.
bool setPaper(QPdfWriter &writer, QPageLayout layout)
{
    layout.setMode(QPageLayout::FullPageMode);
    return writer.setPageLayout(layout) || writer.pageLayout().orientation() == layout.orientation();
}

// Hands a PDF file to the system's print queue as a job of that title, on
// the paper of its first page (the queue turns and fits the others as its
// own PDF filter does).
bool sendToQueue(const QString &printerName, const QString &pdf, const QString &title, const QPageSize &paper)
{
    // A queue's instance ("queue/instance") only selects the options the
    // user saved for it; the job goes to the queue.
    const QByteArray queue = printerName.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray media = paper.key().toLocal8Bit();
    cups_option_t *options = nullptr;
    int count = cupsAddOption("media", media.constData(), 0, &options);
    const int job = cupsPrintFile(queue.constData(), QFile::encodeName(pdf).constData(), title.toLocal8Bit().constData(),
                                  count, options);
    cupsFreeOptions(count, options);
    return job > 0;
}

// Every character the book's pages can show, each once: the sheets' texts,
// names, headers and footers and the number formats, and the characters
// that numbers, page numbers, dates and the mark of a number too wide for
// its cell print with. The mend of the PDF's text maps lays these out to
// find the forms running text draws them with, and the rest of the code
// page only for a glyph they leave unexplained.
QString printedCharacters(const Workbook &book)
{
    std::bitset<0x10000> seen;
    QString characters;
    const auto add = [&seen, &characters](const QString &text) {
        for (const QChar c : text)
            if (!seen[c.unicode()]) {
                seen[c.unicode()] = true;
                characters += c;
            }
    };
    add(QStringLiteral("0123456789+-.,E#/: "));
    for (const CellFormat &format : book.formats)
        add(format.numberFormat);
    for (const Sheet &sheet : book.sheets) {
        add(sheet.name);
        for (const QString &text : sheet.texts())
            add(text);
        for (const auto *sections : {&sheet.page.header3, &sheet.page.footer3})
            for (const QString &section : *sections)
                add(section);
    }
    return characters;
}

} // namespace

bool paintWorkbook(const Workbook &book, QPdfWriter &writer)
{
    const WorkbookPages pages(book);
    QPainter painter;
    if (pages.count() == 0) // nothing to print: an empty page rather than no document
        return setPaper(writer, writer.pageLayout()) && painter.begin(&writer) && painter.end();
    for (int index = 0; index < pages.count(); ++index) {
        if (!setPaper(writer, pages.pageLayout(index))) {
            if (painter.isActive())
                painter.end();
            return false;
        }
        if (index == 0) {
            if (!painter.begin(&writer))
                return false;
        } else if (!writer.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        // One unit is one point of paper from its top left corner.
        const double dpi = writer.resolution();
        painter.scale(dpi / 72.0, dpi / 72.0);
        pages.paint(painter, index);
        painter.restore();
    }
    return painter.end();
}

QStringList availablePrinters()
{
    return QPrinterInfo::availablePrinterNames() << pdfPrinterName();
}

QString pdfPrinterName()
{
    return QStringLiteral("PDF に保存");
}

bool printWorkbook(const Workbook &book, const QString &printerName, const QString &jobName, QString *pdfPath)
{
    if (printerName.isEmpty() || !availablePrinters().contains(printerName))
        return false;
    if (printerName == pdfPrinterName()) {
        ui::FileDialogOptions options;
        options.title = QStringLiteral("印刷結果を名前を付けて保存");
        options.filter = QStringLiteral("PDF ファイル (*.pdf)|*.pdf");
        options.defaultExt = QStringLiteral("pdf");
        options.flags = ui::cdlOFNOverwritePrompt | ui::cdlOFNPathMustExist;
        if (pdfPath)
            options.fileName = *pdfPath;
        const std::optional<QString> path = ui::ShowSave(options);
        if (pdfPath)
            *pdfPath = path.value_or(QString());
        // Declining to name a file prints nothing; it is not a failure.
        return !path || exportPdf(book, *path, jobName);
    }
    // The queue receives our own PDF rather than the one Qt's print engine
    // would write, so that its text reads as ours does.
    // Made in the output runs' folder, which only the user can list: no
    // other user reads the printed pages or takes the name away.
    const QString folder = OutputRunFiles::Folder();
    if (folder.isEmpty())
        return false;
    QTemporaryFile pdf(folder + QStringLiteral("zel-print-XXXXXX.pdf"));
    if (!pdf.open())
        return false;
    pdf.close();
    const QPageSize paper =
        book.sheets.empty() ? QPageSize(QPageSize::A4) : SheetLayout(book, book.sheets.front()).pageLayout().pageSize();
    return exportPdf(book, pdf.fileName(), jobName) && sendToQueue(printerName, pdf.fileName(), jobName, paper);
}

bool exportPdf(const Workbook &book, const QString &path, const QString &title)
{
    // Made in memory and written to the file only when whole, so that the
    // file is either the whole document or, after a failure, as it was.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setTitle(title);
        if (!paintWorkbook(book, writer))
            return false;
    }
    if (!mendPdfTextMaps(pdf, printedCharacters(book)))
        return false;
    OutputFile::Write(path, pdf);
    return true;
}

} // namespace xlsx
