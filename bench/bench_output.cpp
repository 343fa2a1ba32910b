// The output workbook on the user's path: a workbook output run opens the
// template's working copy, the print items fill 30 pages of the resistance
// calculation sheet at its markers, and the workbook is finished and saved;
// and the same 30 pages painted into a PDF (the paint path of printing and
// the preview).
#include "GuiBenchmarkMain.h"

#include "foundation/clsTemporaryFiles.h"
#include "output/clsPelmoExBook.h"
#include "output/workbook/WorkbookPrinter.h"
#include "output/workbook/XlsCreator.h"
#include "output/workbook/XlsxFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString templatePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../data/template/Zel PrintBook.xlsx");
}

// 30 pages of all their detail lines, every column written as the item
// writes it.
void fillThirtyPages(clsPelmoExBookSheet &sheet)
{
    const int lines = sheet.MarkerRow(90) - sheet.MarkerRow(21) + 1;
    for (int page = 1; page <= 30; ++page) {
        if (page > 1)
            sheet.NewPage();
        sheet.SetMarkerValue(1, 0, 0, QStringLiteral("定圧法"));
        sheet.SetMarkerValue(2, 0, 0, QStringLiteral("系統 %1 [%2/30]").arg(page).arg(page));
        for (int n : {11, 14, 15})
            sheet.SetMarkerValue(n, 0, 0, QStringLiteral("[Pa]"));
        for (int line = 0; line < lines; ++line) {
            sheet.SetMarkerValue(21, line, 0, QStringLiteral("A%1～B%1").arg(line));
            sheet.SetMarkerValue(23, line, 0, QStringLiteral("直管(長方形)"));
            sheet.SetMarkerNumberText(24, line, 0, QStringLiteral("  1200"));
            for (int n = 25; n <= 35; ++n)
                sheet.SetMarkerNumberText(n, line, 0, QString::number(n * 1.25 + line, 'g', 15));
            sheet.SetMarkerValue(28, line, 0, QStringLiteral("×"));
            sheet.SetMarkerValue(36, line, 0, QStringLiteral("備考"));
        }
    }
}

struct Run
{
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("work.xlsx"));
    XlsCreator creator;
    clsTemporaryFiles files;
    clsPelmoExBook book;

    Run()
    {
        QFile::copy(templatePath(), path);
        files.Init(nullptr);
        book.Init(&creator, &files);
    }
    ~Run()
    {
        book.Term();
        files.Term();
    }
};

void BM_OpenFillThirtyPagesAndSave(benchmark::State &state)
{
    if (!QFile::exists(templatePath())) {
        state.SkipWithError("the template is not built");
        return;
    }
    for (auto _ : state) {
        Run run;
        run.book.OpenBook(run.path);
        fillThirtyPages(*run.book.Sheets()->FindByName(QStringLiteral("抵抗計算書 (様式30)")));
        // A plain save: no printer involved.
        if (!run.book.OutputBook({}, true, false, false) || QFileInfo(run.path).size() == 0)
            state.SkipWithError("the output failed");
        run.book.CloseBook();
    }
}
BENCHMARK(BM_OpenFillThirtyPagesAndSave)->Unit(benchmark::kMillisecond);

void BM_ThirtyPagesToPdf(benchmark::State &state)
{
    if (!QFile::exists(templatePath())) {
        state.SkipWithError("the template is not built");
        return;
    }
    Run run;
    run.book.OpenBook(run.path);
    fillThirtyPages(*run.book.Sheets()->FindByName(QStringLiteral("抵抗計算書 (様式30)")));
    // Only the filled sheet, as a run that prints the calculation sheets.
    xlsx::Workbook pages;
    pages.formats = run.creator.book().formats;
    pages.sheets.push_back(run.creator.sheet(run.creator.book().sheetIndex(QStringLiteral("抵抗計算書 (様式30)"))));
    const QString pdf = run.folder.filePath(QStringLiteral("pages.pdf"));
    for (auto _ : state)
        xlsx::exportPdf(pages, pdf);
    // Every page object of the file names its type "/Page"; the page tree's
    // own dictionary says "/Pages".
    QFile file(pdf);
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    const qsizetype pageObjects = text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")));
    state.counters["pages"] = double(pageObjects);
    if (pageObjects < 30)
        state.SkipWithError("the PDF does not hold the 30 pages");
}
BENCHMARK(BM_ThirtyPagesToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
