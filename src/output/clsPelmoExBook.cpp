#include "output/clsPelmoExBook.h"

#include "foundation/clsTemporaryFiles.h"
#include "output/PrintPreviewWindow.h"
#include "output/workbook/SheetLayout.h"
#include "output/workbook/WorkbookPrinter.h"
#include "output/workbook/XlsCreator.h"
#include "output/workbook/XlsxFile.h"
#include "platform/VbError.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace {

constexpr double kEmuPerPoint = 12700.0;

double columnLeft(const xlsx::Sheet &sheet, int col)
{
    double x = 0;
    for (int c = 0; c < col; ++c)
        x += sheet.columnPoints(c);
    return x;
}

double rowTop(const xlsx::Sheet &sheet, int row)
{
    double y = 0;
    for (int r = 0; r < row; ++r)
        y += sheet.rowHeight(r);
    return y;
}

// The cell corner at or before a position, and the offset from it.
xlsx::Anchor anchorAt(const xlsx::Sheet &sheet, double x, double y)
{
    xlsx::Anchor anchor;
    double left = 0;
    while (left + sheet.columnPoints(anchor.col) <= x + 1e-9) {
        left += sheet.columnPoints(anchor.col);
        ++anchor.col;
    }
    double top = 0;
    while (top + sheet.rowHeight(anchor.row) <= y + 1e-9) {
        top += sheet.rowHeight(anchor.row);
        ++anchor.row;
    }
    anchor.colOffset = std::llround((x - left) * kEmuPerPoint);
    anchor.rowOffset = std::llround((y - top) * kEmuPerPoint);
    return anchor;
}

void showError(const VbError &error, const QString &place)
{
    ui::MsgBox(error.description() + QStringLiteral(" (") + QString::number(error.number())
                   + QStringLiteral(")\n\n発生場所: ") + place,
               ui::vbCritical);
}

} // namespace

clsPelmoExBook::clsPelmoExBook() = default;

clsPelmoExBook::~clsPelmoExBook()
{
    if (m_creator)
        Term();
}

void clsPelmoExBook::Init(XlsCreator *creator, clsTemporaryFiles *temporaryFiles)
{
    m_creator = creator;
    m_temporaryFiles = temporaryFiles;
    if (m_creator)
        m_creator->setMarkerPrefix(QStringLiteral("#"));
    m_fileName.clear();
    m_sheets.Init(this);
    m_app.reset();
}

void clsPelmoExBook::Term()
{
    CloseBook();
    m_sheets.Term();
    m_temporaryFiles = nullptr;
    m_creator = nullptr;
    if (m_app) {
        m_app->DisplayAlerts = false;
        m_app.reset();
    }
}

bool clsPelmoExBook::OpenBook(const QString &path)
{
    CloseBook();
    if (!m_app) {
        m_app = std::make_unique<FinishingApp>();
        m_app->DisplayAlerts = false;
    }
    // The page settings of the template as it was designed, by sheet name:
    // zoom 0 for a sheet scaled to fit its pages.
    std::map<QString, std::pair<int32_t, int32_t>> settings;
    m_openError = 0;
    try {
        const xlsx::Workbook designed = xlsx::readWorkbook(path);
        for (const xlsx::Sheet &sheet : designed.sheets)
            settings[sheet.name] = {sheet.page.fitToPage ? 0 : sheet.page.zoom,
                                    sheet.page.orientation == xlsx::Orientation::Landscape ? 2 : 1};
        m_creator->Open(path);
    } catch (const VbError &error) {
        m_openError = error.number();
        return false;
    }
    m_fileName = path;
    m_sheets.Term();
    m_sheets.Init(this);
    for (clsPelmoExBookSheet *sheet : m_sheets.ItemEnum()) {
        const auto found = settings.find(sheet->Name());
        if (found == settings.end())
            continue;
        sheet->setZoom(found->second.first);
        sheet->setOrientation(found->second.second);
    }
    return true;
}

void clsPelmoExBook::CloseBook()
{
    if (!IsOpen())
        return;
    m_fileName.clear();
    m_creator->Close(false);
    m_sheets.Term();
    m_sheets.Init(this);
}

bool clsPelmoExBook::HasShapes() const
{
    for (const clsPelmoExBookSheet *sheet : const_cast<clsPelmoExBookSheets &>(m_sheets).ItemEnum())
        if (const_cast<clsPelmoExBookSheet *>(sheet)->Shapes()->Count() > 0)
            return true;
    return false;
}

int32_t clsPelmoExBook::FittedZoom(int32_t start, int32_t pageBlocks, const std::function<int32_t(int32_t)> &pagesAtZoom)
{
    int32_t zoom = start;
    for (;;) {
        if (pagesAtZoom(zoom) <= pageBlocks)
            return zoom;
        if (zoom - 2 < 50)
            return zoom;
        zoom -= 2;
    }
}

xlsx::Sheet &clsPelmoExBook::sheetOf(xlsx::Workbook &book, const clsPelmoExBookSheet &wrapper)
{
    const int index = book.sheetIndex(wrapper.Name());
    if (index < 0)
        throw VbError(VbErr::SubscriptOutOfRange);
    return book.sheets[size_t(index)];
}

bool clsPelmoExBook::fitSheetZoom(const xlsx::Workbook &book, xlsx::Sheet &sheet, const clsPelmoExBookSheet &wrapper)
{
    bool cancel = false;
    Q_EMIT CancelStatus(cancel);
    if (cancel)
        return false;
    ++m_sheetCounter;
    Q_EMIT Progress(wrapper.Name(), m_sheetCounter);
    const int32_t start = wrapper.Zoom();
    if (start == 0)
        return true;
    sheet.page.fitToPage = false;
    sheet.page.zoom = FittedZoom(start, wrapper.PageCount(), [&](int32_t zoom) {
        sheet.page.zoom = zoom;
        return int32_t(xlsx::SheetLayout(book, sheet).pageCount());
    });
    return true;
}

QRectF clsPelmoExBook::PictureRect(const QRectF &cells, const QSizeF &picture, bool keepAspect)
{
    QRectF rect = cells;
    if (!keepAspect || picture.width() <= 0 || picture.height() <= 0)
        return rect;
    const double pw = picture.width(), ph = picture.height();
    if (rect.height() / ph >= rect.width() / pw) {
        const double height = rect.width() * ph / pw;
        rect.moveTop(rect.top() + (rect.height() - height) / 2);
        rect.setHeight(height);
    } else {
        const double width = rect.height() * pw / ph;
        rect.moveLeft(rect.left() + (rect.width() - width) / 2);
        rect.setWidth(width);
    }
    return rect;
}

void clsPelmoExBook::PlacePicture(xlsx::Sheet &sheet, const QString &pictureFile, double pictureWidth,
                                  double pictureHeight, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                                  bool keepAspect)
{
    const double left = columnLeft(sheet, col1 - 1);
    const double top = rowTop(sheet, row1 - 1);
    const double right = columnLeft(sheet, col2 - 1) + sheet.columnPoints(col2 - 1);
    const double bottom = rowTop(sheet, row2 - 1) + sheet.rowHeight(row2 - 1);
    const QRectF rect =
        PictureRect(QRectF(QPointF(left, top), QPointF(right, bottom)), QSizeF(pictureWidth, pictureHeight), keepAspect);
    xlsx::Picture picture;
    // A PNG file goes in as it is; any other picture is converted.
    QFile file(pictureFile);
    if (file.open(QIODevice::ReadOnly))
        picture.data = file.readAll();
    if (!picture.data.startsWith("\x89PNG\r\n\x1a\n")) {
        const QImage image = QImage::fromData(picture.data);
        if (image.isNull())
            throw VbError(VbErr::BadFileFormat, QStringLiteral("'%1' は画像として読めません。").arg(pictureFile));
        picture.data = xlsx::pngData(image);
    }
    picture.from = anchorAt(sheet, rect.left(), rect.top());
    picture.to = anchorAt(sheet, rect.right(), rect.bottom());
    sheet.pictures.push_back(std::move(picture));
}

void clsPelmoExBook::placeShapes(xlsx::Sheet &sheet, clsPelmoExBookSheet &wrapper)
{
    clsPelmoExBookShapes *shapes = wrapper.Shapes();
    if (shapes->Count() == 0)
        return;
    for (clsPelmoExBookShape *shape : shapes->ItemEnum()) {
        // The size alone, without decoding the picture.
        const QSize picture = QImageReader(shape->PictureFile()).size();
        PlacePicture(sheet, shape->PictureFile(), picture.width(), picture.height(), shape->Row1(), shape->Col1(),
                     shape->Row2(), shape->Col2(), true);
    }
    shapes->Clear();
}

bool clsPelmoExBook::FinishSheet(xlsx::Workbook &book, xlsx::Sheet &sheet, clsPelmoExBookSheet &wrapper)
{
    placeShapes(sheet, wrapper);
    if (!fitSheetZoom(book, sheet, wrapper))
        return false;
    // Other spreadsheet programs measure columns their own way; fitted to
    // the width with our page breaks they print our pages.
    xlsx::fitTexts(book, sheet);
    xlsx::pinPages(book, sheet);
    return true;
}

void clsPelmoExBook::ShowOutputError(const VbError &error)
{
    showError(error, QStringLiteral("clsPelmoExBook.OutputBook(1)"));
}

void clsPelmoExBook::BeginOutput()
{
    m_sheetCounter = 0;
    Q_EMIT ProgressStart(QStringLiteral("改ページ処理中..."), SheetCount());
}

bool clsPelmoExBook::SetPrinter(const PrinterChoice &printer, bool required)
{
    if (!m_app)
        m_app = std::make_unique<FinishingApp>();
    FinishingApp &app = *m_app;
    if (TrySetActivePrinter(app, ActivePrinterNameOn(printer)) || TrySetActivePrinter(app, ActivePrinterNameNo(printer))
        || !required)
        return true;
    ui::MsgBox(QStringLiteral("プリンタ '") + ActivePrinterNameOn(printer)
                   + QStringLiteral("' を Excel に設定できませんでした。\n処理を中止します。\n\nExcelの現在の設定: '")
                   + app.ActivePrinter + QLatin1Char('\''),
               ui::vbCritical);
    return false;
}

QString clsPelmoExBook::ActivePrinterNameOn(const PrinterChoice &printer)
{
    return printer.DeviceName + QStringLiteral(" on ") + printer.Port;
}

QString clsPelmoExBook::ActivePrinterNameNo(const PrinterChoice &printer)
{
    return printer.Port + QStringLiteral(" の ") + printer.DeviceName;
}

bool clsPelmoExBook::TrySetActivePrinter(FinishingApp &app, const QString &text)
{
    // Either form names a printer of the system by its device name.
    for (const QString &name : xlsx::availablePrinters()) {
        if (name.isEmpty())
            continue;
        if (text.startsWith(name + QStringLiteral(" on ")) || text.endsWith(QStringLiteral(" の ") + name)) {
            app.ActivePrinter = text;
            app.printerName = name;
            return true;
        }
    }
    return false;
}

bool clsPelmoExBook::OutputBook(const PrinterChoice &printer, bool save, bool print, bool preview)
{
    bool result = false;
    m_savedPdf.clear();
    if (!m_app)
        m_app = std::make_unique<FinishingApp>();
    FinishingApp &app = *m_app;
    try {
        BeginOutput();
        // The finishing steps work on the book the writer holds (the stored
        // file would read back the same), so that a book of many pages is
        // neither read back nor copied, and written at most once.
        if (!IsOpen())
            app.book = std::make_unique<xlsx::Workbook>(xlsx::readWorkbook(m_fileName));
        xlsx::Workbook &book = IsOpen() ? m_creator->book() : *app.book;
        if (SetPrinter(printer, print || preview)) {
            bool finished = true;
            for (clsPelmoExBookSheet *wrapper : m_sheets.ItemEnum())
                if (!(finished = FinishSheet(book, sheetOf(book, *wrapper), *wrapper)))
                    break;
            if (finished) {
                if (save)
                    xlsx::writeWorkbook(book, m_fileName);
                result = true;
            }
        }
        Q_EMIT ProgressEnd();
        if (result) {
            if (print) {
                QString pdf = m_pdfSuggestion;
                // The job is named after the working copy ("<project> 抵抗計算書").
                const bool printed =
                    xlsx::printWorkbook(book, app.printerName, QFileInfo(m_fileName).completeBaseName(), &pdf);
                if (app.printerName == xlsx::pdfPrinterName())
                    m_savedPdf = pdf;
                if (!printed)
                    throw VbError(VbErr::DeviceIOError,
                                  QStringLiteral("プリンタ '%1' に印刷できませんでした。").arg(app.printerName));
            } else if (preview) {
                Q_EMIT PrintPreviewStart();
                PrintPreviewWindow::ShowModal(book, QApplication::activeWindow());
            }
        }
    } catch (const VbError &error) {
        ShowOutputError(error);
        result = false;
    }
    app.book.reset();
    return result;
}
