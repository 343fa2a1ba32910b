// A real print queue for a test: a CUPS scheduler of the test's own, started
// with a private configuration and spool at the socket that the test
// process's print system asks (CUPS_SERVER), with one queue on the cups-pdf
// printer, which writes every job it receives to a PDF file. The scheduler is
// stopped and the files it wrote are removed when the object goes.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace outputtest {

class PrintQueue
{
public:
    PrintQueue();
    ~PrintQueue();
    PrintQueue(const PrintQueue &) = delete;
    PrintQueue &operator=(const PrintQueue &) = delete;

    // Empty when this machine can run the queue; otherwise what it lacks
    // (CUPS, the cups-pdf printer, pdfinfo, root).
    QString unavailable() const { return m_unavailable; }
    // Empty when the queue is up; otherwise why it failed on a machine that
    // can run it.
    QString failure() const { return m_failure; }
    // The queue's name, as the system's printer list shows it.
    static QString name() { return QStringLiteral("ZEL_TEST_PDF"); }
    // Waits until the queue has finished every job and returns the PDF file
    // that its job `number` (0 for the first it received) became; empty
    // after the timeout.
    QString waitForJob(int number, int timeoutMs = 120000);
    // The scheduler's error log, to show when a job went wrong.
    QString log() const;

private:
    bool start();
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr);

    QString m_unavailable;
    QString m_failure;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_socket;
    QProcess m_scheduler;
    int m_firstJob = 0;
    QString m_outFolder;
    bool m_madeOutFolder = false;
    QString m_backendLog; // the backend's log of the queue, when it is new
};

// The pages of a PDF file as pdfinfo reports them, each turned by its
// rotation: width and height in points.
struct PdfPage
{
    int width = 0;
    int height = 0;
    bool operator==(const PdfPage &) const = default;
};
std::vector<PdfPage> pdfPages(const QString &path);

// The pages of a PDF file as pictures, rendered by poppler's pdftoppm.
std::vector<QImage> renderPdf(const QString &path, int dpi = 40);

// Where a page has ink (anything darker than a light grey), as fractions of
// its width and height: a page cut at an edge, turned the wrong way or
// painted with other margins has its ink elsewhere. Empty for a blank page.
QRectF inkBox(const QImage &page);

} // namespace outputtest
