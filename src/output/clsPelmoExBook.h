// The output workbook of one print or workbook-output run. The writer
// (XlsCreator) holds the working copy of the template open while the print
// items fill it; the finishing steps then read the stored file again, as a
// spreadsheet program would: they place the pictures, fit each sheet's zoom
// to the pages the items laid out, choose the printer, and save, print or
// preview the pages.
#pragma once

#include "output/clsPelmoExBookSheets.h"
#include "output/workbook/Xlsx.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class VbError;
class XlsCreator;
class clsTemporaryFiles;

// The printer chosen in the print dialog.
struct PrinterChoice
{
    QString DeviceName;
    QString Port;
};

class clsPelmoExBook : public QObject
{
    Q_OBJECT

public:
    // The finishing side: the workbook as read back from the stored file
    // and the printer it prints on.
    struct FinishingApp
    {
        QString ActivePrinter;
        QString printerName; // the system's name of the active printer
        bool DisplayAlerts = true;
        // The book read back from the stored file when the writer has none
        // open (the writer's own book otherwise).
        std::unique_ptr<xlsx::Workbook> book;
    };

    clsPelmoExBook();
    ~clsPelmoExBook() override;

    void Init(XlsCreator *creator, clsTemporaryFiles *temporaryFiles);
    void Term();
    XlsCreator *Creator() const { return m_creator; }
    FinishingApp *ExcelApp() const { return m_app.get(); }
    clsTemporaryFiles *TemporaryFiles() const { return m_temporaryFiles; }
    clsPelmoExBookSheets *Sheets() { return &m_sheets; }
    QString FileName() const { return m_fileName; }
    bool IsOpen() const { return !m_fileName.isEmpty(); }
    bool OpenBook(const QString &path);
    // Why the last OpenBook failed: the error number of reading the file
    // (321 for a file that is not a workbook); 0 after a success.
    int32_t OpenError() const { return m_openError; }
    void CloseBook();
    bool HasShapes() const;
    // Finishes one sheet for print, as OutputBook finishes each: its
    // pictures placed, its zoom fitted to its page blocks (after the cancel
    // point and progress report of the fitting), the print of its texts
    // settled and its pages pinned for other programs. The sheet is the
    // wrapper's worksheet, in `book` or moved into a book of its own with
    // the formats of this one. False when cancelled.
    bool FinishSheet(xlsx::Workbook &book, xlsx::Sheet &sheet, clsPelmoExBookSheet &wrapper);
    static void PlacePicture(xlsx::Sheet &sheet, const QString &pictureFile, double pictureWidth,
                             double pictureHeight, int32_t row1, int32_t col1, int32_t row2, int32_t col2,
                             bool keepAspect);
    // A printer that cannot be set stops printing and the preview; a plain
    // save goes on without one.
    bool OutputBook(const PrinterChoice &printer, bool save, bool print, bool preview);
    // The PDF file that printing on the PDF printer offers to save to, and
    // the file it saved the last time (empty when it saved none).
    void setPdfSuggestion(const QString &path) { m_pdfSuggestion = path; }
    QString SavedPdf() const { return m_savedPdf; }

    // The beginning of an output step: the sheet counter from 0 and
    // ProgressStart raised.
    void BeginOutput();
    // The error box of an unexpected error in the output step.
    static void ShowOutputError(const VbError &error);
    // Sets the printer for the output by either form of its name; false,
    // after the message, when neither is taken and `required` (printing and
    // the preview need one, a plain save goes on without).
    bool SetPrinter(const PrinterChoice &printer, bool required);

    // The sheets the print items use: the lowest position (1-based) of a
    // sheet used since ResetSheetUse, INT32_MAX when none was. The items
    // write their sheets in workbook order and never go back to one they
    // have left, so every sheet before it is written.
    void ResetSheetUse() { m_lowestSheetUsed = INT32_MAX; }
    int32_t LowestSheetUsed() const { return m_lowestSheetUsed; }
    void noteSheetUse(int32_t index) { m_lowestSheetUsed = std::min(m_lowestSheetUsed, index); }

    static QString ActivePrinterNameOn(const PrinterChoice &printer);
    static QString ActivePrinterNameNo(const PrinterChoice &printer);
    static bool TrySetActivePrinter(FinishingApp &app, const QString &text);
    int32_t SheetCount() const { return m_sheets.Count(); }

    // The zoom that page fitting ends with: from the start, lowered in steps
    // of 2 while the sheet prints on more pages than it has page blocks, the
    // last zoom tried being the smallest of those steps that is at least 50.
    static int32_t FittedZoom(int32_t start, int32_t pageBlocks, const std::function<int32_t(int32_t)> &pagesAtZoom);
    // The rectangle a picture of that size takes in the cell rectangle: with
    // keep aspect as large as fits, centred along the side that has room.
    static QRectF PictureRect(const QRectF &cells, const QSizeF &picture, bool keepAspect);

Q_SIGNALS:
    void CancelStatus(bool &cancel);
    void ProgressStart(const QString &title, int32_t steps);
    void Progress(const QString &text, int32_t step);
    void ProgressEnd();
    void PrintPreviewStart();

private:
    void placeShapes(xlsx::Sheet &sheet, clsPelmoExBookSheet &wrapper);
    bool fitSheetZoom(const xlsx::Workbook &book, xlsx::Sheet &sheet, const clsPelmoExBookSheet &wrapper);
    xlsx::Sheet &sheetOf(xlsx::Workbook &book, const clsPelmoExBookSheet &wrapper);

    XlsCreator *m_creator = nullptr;
    clsTemporaryFiles *m_temporaryFiles = nullptr;
    std::unique_ptr<FinishingApp> m_app;
    QString m_fileName;
    int32_t m_openError = 0;
    clsPelmoExBookSheets m_sheets;
    int32_t m_sheetCounter = 0;
    QString m_pdfSuggestion;
    QString m_savedPdf;
    int32_t m_lowestSheetUsed = INT32_MAX;
};
