// Printing and workbook output on the user's path: the print dialog's
// "Excel出力..." over 100 systems of 300 rows with the calculation sheets and
// the input check lists, and its "印刷プレビュー" until the first page is
// painted. Each run clicks the dialog's button, answers its save dialog and
// question, and goes through the whole output run.
#include "BenchProject.h"
#include "GuiBenchmarkMain.h"

#include "output/frmInsatu.h"
#include "output/workbook/SheetLayout.h"
#include "output/workbook/WorkbookPrinter.h"
#include "platform/dao/Database.h"
#include "platform/spread/Spread.h"
#include "platform/ui/AnswerScript.h"
#include "platform/ui/MsgBox.h"
#include "foundation/modPublic.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>

namespace {

struct Fixture
{
    OpenBenchProject project;
    QTemporaryDir out;
    int32_t systems = 0;

    // Systems 1..count of 300 rows each, in sections of ten rows, with the
    // values a calculation leaves in them.
    void fill(int32_t count)
    {
        clsBukkenData &b = *project.b;
        dao::Database &db = *b.Database();
        db.BeginTrans();
        for (int32_t K = systems + 1; K <= count; ++K) {
            b.EnsureKeitou(K);
            b.setKeitouMei(K, QStringLiteral("系統%1").arg(K));
            for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M) {
                const QString mark = QString::number((M - 1) / 10 + 1);
                b.EnsureMeisai(K, M, mark, mark + QStringLiteral("'"));
            }
            fillDuctSystem(b, K, 1);
            for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M) {
                b.setKyokubuTeikouMeisyou(K, M, M % 2 ? QStringLiteral("直管(長方形)") : QStringLiteral("直管(円形)"));
                b.setFuuryou(K, M, 3600);
                b.setFuusoku(K, M, 8.0 + M % 7);
                b.setDouatu(K, M, 40.5);
                b.setKancyou(K, M, 10000);
                b.setTaniTeikou(K, M, 1.25);
                b.setTeikou(K, M, 12.5);
                b.setTeikouKei(K, M, 125.0);
                b.setDakutoZaishituMeisyou(K, M, b.ZaishituMeisyou(1));
            }
        }
        db.CommitTrans();
        systems = count;
        modPublic::TempFolder = out.path() + QStringLiteral("/");
        qputenv("TMPDIR", out.path().toUtf8());
        frmInsatu::TemplateFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../data/template");
        xlsx::printing::printerList = [] { return QStringList{QStringLiteral("PDF")}; };
    }

    // The dialog with the chosen items and every system selected.
    std::unique_ptr<frmInsatu> dialog(std::initializer_list<int> boxes)
    {
        auto form = std::make_unique<frmInsatu>();
        form->show();
        for (int box : boxes)
            form->chkPrintItem[size_t(box)]->setChecked(true);
        form->ss系統リスト->SetSelection(-1, 1, -1, form->ss系統リスト->MaxRows());
        form->UpdateButtons();
        return form;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_ExcelOutput100Systems(benchmark::State &state)
{
    Fixture &f = fixture();
    f.fill(100);
    const QString destination = f.out.filePath(QStringLiteral("出力.xlsx"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(destination);
        std::unique_ptr<frmInsatu> form = f.dialog({1, 3});
        ui::script::install();
        ui::script::expect(ui::Answer::save(destination));
        ui::script::expect(ui::Answer::msgBox(ui::vbNo));
        state.ResumeTiming();
        form->cmdExcelOut->click();
        state.PauseTiming();
        ui::script::uninstall();
        if (!QFile::exists(destination))
            state.SkipWithError("no workbook written");
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExcelOutput100Systems)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The typical request (six systems, every item) to the preview's first page.
void BM_PreviewFirstPage(benchmark::State &state)
{
    Fixture &f = fixture();
    f.fill(6);
    QImage page(595, 842, QImage::Format_RGB32);
    xlsx::printing::previewShow = [&page](const xlsx::Workbook &book, QPrinter &) {
        QPainter painter(&page);
        xlsx::SheetLayout(book, book.sheets.front()).paintPage(painter, 0, 1, 1);
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<frmInsatu> form = f.dialog({0, 1, 3});
        form->ss系統リスト->SetSelection(-1, 1, -1, 6);
        form->UpdateButtons();
        state.ResumeTiming();
        form->cmdPreview->click();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    xlsx::printing::previewShow = nullptr;
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
