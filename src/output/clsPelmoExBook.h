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

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class clsTemporaryFiles;
class XlsCreator;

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
    bool FitZoom(xlsx::Workbook &book);
    void PlaceShapes(xlsx::Workbook &book);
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
    XlsCreator *m_creator = nullptr;
    clsTemporaryFiles *m_temporaryFiles = nullptr;
    std::unique_ptr<FinishingApp> m_app;
    QString m_fileName;
    int32_t m_openError = 0;
    clsPelmoExBookSheets m_sheets;
    int32_t m_sheetCounter = 0;
    QString m_pdfSuggestion;
    QString m_savedPdf;
};
