// Printing and workbook output on the user's path: the print dialog's
// "Excel出力..." over 100 systems of 300 rows with the calculation sheets and
// the input check lists, the same over a drawing project of 100 systems with
// their system diagrams, and its "印刷プレビュー" on the table project's
// output until the preview window shows its first page, and then its
// paging. Each run clicks the dialog's button, answers its save dialog and
// question, and goes through the whole output run.
#include "BenchDrawing.h"
#include "BenchProject.h"
#include "GuiBenchmarkMain.h"

#include "drawing/render/RenderCanvasHost.h"
#include "fitting/MainWindowLink.h"
#include "output/PrintPreviewWindow.h"
#include "output/frmInsatu.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/spread/Spread.h"
#include "platform/ui/AnswerScript.h"
#include "platform/ui/MsgBox.h"
#include "foundation/modPublic.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>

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

// The process's peak resident memory in MB since the last reset (Linux:
// VmHWM, which writing 5 to clear_refs sets back to the current size).
void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// A memory figure of /proc/self/status in MB: "VmHWM" the peak, "VmRSS"
// the current size.
double memoryMB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// One timed "Excel出力..." of an open print dialog into destination, timing
// paused on entry and on return: the peak memory while the output ran and
// what the process held before go into the counters, and a run that wrote no
// workbook stops the benchmark with an error.
void timeExcelOutput(benchmark::State &state, frmInsatu &form, const QString &destination)
{
    ui::script::install();
    ui::script::expect(ui::Answer::save(destination));
    ui::script::expect(ui::Answer::msgBox(ui::vbNo));
    const double before = memoryMB("VmRSS");
    resetPeakMemory();
    state.ResumeTiming();
    form.cmdExcelOut->click();
    state.PauseTiming();
    state.counters["peak_MB"] = std::max(state.counters["peak_MB"].value, memoryMB("VmHWM"));
    state.counters["before_MB"] = before;
    ui::script::uninstall();
    if (!QFile::exists(destination))
        state.SkipWithError("no workbook written");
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
        timeExcelOutput(state, *form, destination);
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExcelOutput100Systems)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Watches for the print preview window that the dialog's button opens: the
// time of its first event (its title, set before it lays out the pages) and
// of its first page on screen; then hands the window to `whenShown`, which
// closes it when done (by default at once, with 閉じる).
class PreviewWatch : public QObject
{
public:
    using Clock = std::chrono::steady_clock;
    Clock::time_point opened, shown;
    std::function<void(PrintPreviewWindow &)> whenShown;

    PreviewWatch() { qApp->installEventFilter(this); }
    ~PreviewWatch() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<PrintPreviewWindow *>(watched);
        if (!window || window->property("watched").toBool())
            return false;
        window->setProperty("watched", true);
        opened = Clock::now();
        QObject::connect(window, &PrintPreviewWindow::pageShown, window, [this, window] {
            if (window->property("shown").toBool())
                return;
            window->setProperty("shown", true);
            shown = Clock::now();
            QTimer::singleShot(0, window, [this, window] {
                if (whenShown)
                    whenShown(*window);
                window->cmdClose->click();
            });
        });
        return false;
    }
};

double milliseconds(PreviewWatch::Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// 印刷プレビュー over 100 systems of 300 rows (calculation sheets and check
// lists, every system selected), clicked in the print dialog: the time from
// the preview window's opening (the output run has built the workbook) to
// its first page on the screen. The counter click_to_page_ms is the whole
// wait of the user, from the click, output run included.
void BM_PreviewWindowFirstPage100Systems(benchmark::State &state)
{
    Fixture &f = fixture();
    f.fill(100);
    double clickToPage = 0;
    for (auto _ : state) {
        std::unique_ptr<frmInsatu> form = f.dialog({1, 3});
        PreviewWatch watch;
        const auto clicked = PreviewWatch::Clock::now();
        form->cmdPreview->click();
        if (watch.shown == PreviewWatch::Clock::time_point())
            state.SkipWithError("no page shown");
        state.SetIterationTime(milliseconds(watch.shown - watch.opened) / 1000.0);
        clickToPage += milliseconds(watch.shown - clicked);
    }
    state.counters["click_to_page_ms"] = benchmark::Counter(clickToPage, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PreviewWindowFirstPage100Systems)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Paging in that preview window: the user types a page number into the
// page box, the pages spread over the whole output; each time runs from the
// typing to the page on the screen.
void BM_PreviewWindowPaging100Systems(benchmark::State &state)
{
    Fixture &f = fixture();
    f.fill(100);
    std::unique_ptr<frmInsatu> form = f.dialog({1, 3});
    PreviewWatch watch;
    int pages = 0;
    watch.whenShown = [&state, &pages](PrintPreviewWindow &window) {
        pages = window.pageCount();
        int turn = 0;
        for (auto _ : state) {
            const int target = int((int64_t(++turn) * 7919) % pages); // hops back and forth
            const auto typed = PreviewWatch::Clock::now();
            window.spnPage->setValue(target + 1);
            while (window.currentPage() != target || window.shownImage().isNull())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            state.SetIterationTime(milliseconds(PreviewWatch::Clock::now() - typed) / 1000.0);
        }
    };
    form->cmdPreview->click();
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewWindowPaging100Systems)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// A project of the drawing kind: 100 systems of ten rows, each with a
// stored drawing of 200 objects on a landscape page. It becomes the
// program's document when it is made, so its benchmark runs last.
struct DrawingFixture
{
    OpenBenchProject project;
    QTemporaryDir out;
    // The editor draws the diagrams, loaded unseen; no main window is there.
    fitting::MainWindowLink noWindow;
    bool ready = false;

    DrawingFixture()
    {
        clsBukkenData &b = *project.b;
        modPublic::Picture2Folder = QString::fromUtf8(ZEL_SYMBOL_FOLDER);
        InstallRenderCanvasHost();
        fitting::setMainWindowLink(&noWindow);
        {
            auto info = b.Database()->OpenTable(QStringLiteral("Information"));
            info->MoveFirst();
            info->Edit();
            info->setValue(QStringLiteral("EditTypeID"), 1);
            info->Update();
            info->Close();
        }
        b.RebuildCaches();
        dao::Database &db = *b.Database();
        db.BeginTrans();
        for (int32_t K = 1; K <= 100; ++K) {
            b.EnsureKeitou(K);
            b.setKeitouMei(K, QStringLiteral("系統%1").arg(K));
            for (int32_t M = 1; M <= 10; ++M) {
                b.EnsureMeisai(K, M, QStringLiteral("A"), QStringLiteral("B"));
                b.setKyokubuTeikouBangou(K, M, 1 + M % 2);
                b.setKyokubuTeikouMeisyou(K, M, M % 2 ? QStringLiteral("直管(長方形)") : QStringLiteral("直管(円形)"));
                b.setFuuryou(K, M, 3600);
            }
            benchdrawing::makeDrawing(200);
            modCanvas::SaveAisomeZu(int16_t(K), false);
        }
        db.CommitTrans();
        modCanvas::ResetCanvasState();
        modPublic::TempFolder = out.path() + QStringLiteral("/");
        qputenv("TMPDIR", out.path().toUtf8());
        frmInsatu::TemplateFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../data/template");
        ready = b.EditTypeID() == 1 && b.AisomeZuObjectSuu(100) > 0;
    }
};

// "Excel出力..." of the drawing project with every item (cover, calculation
// sheets, system diagrams, check lists) for all 100 systems: the time, the
// peak memory while it runs and the size of the workbook it writes.
void BM_ExcelOutput100DrawnSystems(benchmark::State &state)
{
    static DrawingFixture f;
    if (!f.ready) {
        state.SkipWithError("the drawing project could not be made");
        return;
    }
    const QString destination = f.out.filePath(QStringLiteral("出力.xlsx"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(destination);
        auto form = std::make_unique<frmInsatu>();
        form->show();
        form->cmdPrintItemAllSelect_Click();
        timeExcelOutput(state, *form, destination);
        state.counters["workbook_MB"] = double(QFileInfo(destination).size()) / (1024.0 * 1024.0);
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExcelOutput100DrawnSystems)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
