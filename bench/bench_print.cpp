// Printing and workbook output on the user's path: the print dialog's
// "Excel出力..." over 100 systems of 300 rows with the calculation sheets and
// the input check lists, the same over drawing projects of 10 and of 100
// systems with their system diagrams, and its "印刷プレビュー" on the table
// project's output, from the click until the preview window shows its first
// page (the rest it makes while that page is read), and then its paging;
// and the first PDF a process prints through the dialog's PDF printer,
// each in a process of its own. Each run clicks the dialog's button, answers
// its save dialog and question, and goes through the whole output run;
// after its loop each benchmark checks that the workbook holds every sheet,
// or that the preview ends up holding every sheet's pages and has painted
// them, and stops with an error when not.
#include "BenchDrawing.h"
#include "BenchProject.h"
#include "GuiBenchmarkMain.h"

#include "drawing/render/RenderCanvasHost.h"
#include "fitting/MainWindowLink.h"
#include "output/PrintPreviewWindow.h"
#include "output/frmInsatu.h"
#include "output/workbook/WorkbookPrinter.h"
#include "output/workbook/XlsxFile.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/spread/Spread.h"
#include "platform/ui/AnswerScript.h"
#include "platform/ui/MsgBox.h"
#include "foundation/modPublic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <vector>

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

// The sheets an output of systems 1..systems writes, in order: the cover
// when asked for, the calculation sheets (five systems to a sheet, named
// after the first and last of them), the system diagrams when asked for and
// the input check list.
QStringList expectedSheets(bool cover, bool diagrams, int systems = 100)
{
    QStringList names;
    if (cover)
        names << QStringLiteral("表紙");
    for (int first = 1; first <= systems; first += 5) {
        const int last = std::min(first + 4, systems);
        names << (last == first ? QStringLiteral("抵抗計算書 %1").arg(first)
                                : QStringLiteral("抵抗計算書 %1-%2").arg(first).arg(last));
    }
    if (diagrams)
        names << QStringLiteral("系統図");
    names << QStringLiteral("入力チェックリスト");
    return names;
}

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The CPU time this thread has used, in milliseconds.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// What a piece of work took: the time the user waits and the CPU time of
// the thread that does it (the program's main thread), which the other
// programs on the machine do not stretch.
struct Took
{
    double wallMs = 0;
    double cpuMs = 0;

    template <class Work> void add(Work &&work)
    {
        const Clock::time_point start = Clock::now();
        const double cpu = threadCpuMs();
        work();
        cpuMs += threadCpuMs() - cpu;
        wallMs += milliseconds(Clock::now() - start);
    }
};

// One timed "Excel出力..." of an open print dialog into destination, timing
// paused on entry and on return: the peak memory while the output ran and
// what the process held before go into the counters, and what it took into
// `took` when given. False when the run wrote no workbook.
bool timeExcelOutput(benchmark::State &state, frmInsatu &form, const QString &destination, Took *took = nullptr)
{
    ui::script::install();
    ui::script::expect(ui::Answer::save(destination));
    ui::script::expect(ui::Answer::msgBox(ui::vbNo));
    const double before = memoryMB("VmRSS");
    resetPeakMemory();
    Took spent;
    spent.add([&] {
        state.ResumeTiming();
        form.cmdExcelOut->click();
        state.PauseTiming();
    });
    if (took) {
        took->wallMs += spent.wallMs;
        took->cpuMs += spent.cpuMs;
    }
    state.counters["peak_MB"] = std::max(state.counters["peak_MB"].value, memoryMB("VmHWM"));
    state.counters["before_MB"] = before;
    ui::script::uninstall();
    return QFile::exists(destination);
}

// After the loop: every run wrote its workbook, and the last one holds the
// expected sheets; the diagram sheet, when there is one, a picture for each
// of the systems.
void checkWorkbook(benchmark::State &state, int64_t unwritten, const QString &destination, const QStringList &expected,
                   int systems = 100)
{
    if (unwritten > 0) {
        state.SkipWithError("no workbook written");
        return;
    }
    const xlsx::Workbook book = xlsx::readWorkbook(destination);
    QStringList names;
    for (const xlsx::Sheet &sheet : book.sheets)
        names << sheet.name;
    if (names != expected) {
        state.SkipWithError("the workbook does not hold the expected sheets");
        return;
    }
    const int diagrams = book.sheetIndex(QStringLiteral("系統図"));
    if (diagrams >= 0 && book.sheets[size_t(diagrams)].pictures.size() != size_t(systems))
        state.SkipWithError("the diagram sheet does not hold a picture of each system");
}

void BM_ExcelOutput100Systems(benchmark::State &state)
{
    Fixture &f = fixture();
    f.fill(100);
    const QString destination = f.out.filePath(QStringLiteral("出力.xlsx"));
    int64_t unwritten = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(destination);
        std::unique_ptr<frmInsatu> form = f.dialog({1, 3});
        unwritten += timeExcelOutput(state, *form, destination) ? 0 : 1;
        form.reset();
        state.ResumeTiming();
    }
    checkWorkbook(state, unwritten, destination, expectedSheets(false, false));
}
BENCHMARK(BM_ExcelOutput100Systems)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Watches for the print preview window that the dialog's button opens: the
// time of its first event (its title, set before it lays out the pages) and
// of its first page on screen; then hands the window to `whenShown`, which
// closes it when done (by default at once, with 閉じる).
class PreviewWatch : public QObject
{
public:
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

// The sheets a preview's pages belong to, each once, in the order of the
// pages, as the window names them above each page it turns to; it is left
// on its first page again.
QStringList sheetsOfPages(PrintPreviewWindow &window)
{
    QStringList names;
    for (int page = 0; page < window.pageCount(); ++page) {
        window.showPage(page);
        const QString name = window.lblSheet->text();
        if (names.isEmpty() || names.back() != name)
            names << name;
    }
    window.showPage(0);
    return names;
}

// Whether the picture of a page holds more than blank paper: the cells'
// texts and borders are painted in black.
bool inked(const QImage &page)
{
    const QImage rgb = page.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(line[x]) < 128)
                return true;
    }
    return false;
}

// Waits, letting the preview make its pages, until it has them all; false
// when that takes more than a minute.
bool waitAllPages(PrintPreviewWindow &window)
{
    const auto start = Clock::now();
    while (!window.isComplete() && Clock::now() - start < std::chrono::minutes(1))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return window.isComplete();
}

// 印刷プレビュー over 100 systems of 300 rows (calculation sheets and check
// lists, every system selected), clicked in the print dialog: the user's
// wait, from the click through the output run to the preview window's first
// page painted on the screen. The counter window_to_page_ms is the part
// from the window's opening to that page; all_pages_ms is the time from the
// click until the preview has made every page, which it does while the
// first one is read.
// After the loop: every click showed a page, the preview ends up holding
// the pages of every sheet, and its first page was painted with the sheet's
// cells.
void BM_PreviewWindowFirstPage100Systems(benchmark::State &state)
{
    Fixture &f = fixture();
    f.fill(100);
    double windowToPage = 0, allPages = 0;
    int64_t unshown = 0, unmade = 0;
    QStringList sheets;
    QImage firstPage;
    for (auto _ : state) {
        std::unique_ptr<frmInsatu> form = f.dialog({1, 3});
        PreviewWatch watch;
        Clock::time_point made;
        watch.whenShown = [&](PrintPreviewWindow &window) {
            firstPage = window.shownImage();
            if (!waitAllPages(window)) {
                ++unmade;
                return;
            }
            made = Clock::now();
            sheets = sheetsOfPages(window);
        };
        const auto clicked = Clock::now();
        form->cmdPreview->click();
        if (watch.shown == Clock::time_point()) {
            ++unshown;
            state.SetIterationTime(milliseconds(Clock::now() - clicked) / 1000.0);
            continue;
        }
        state.SetIterationTime(milliseconds(watch.shown - clicked) / 1000.0);
        windowToPage += milliseconds(watch.shown - watch.opened);
        if (made != Clock::time_point())
            allPages += milliseconds(made - clicked);
    }
    state.counters["window_to_page_ms"] = benchmark::Counter(windowToPage, benchmark::Counter::kAvgIterations);
    state.counters["all_pages_ms"] = benchmark::Counter(allPages, benchmark::Counter::kAvgIterations);
    if (unshown > 0)
        state.SkipWithError("no page shown");
    else if (unmade > 0)
        state.SkipWithError("the preview did not make all its pages");
    else if (sheets != expectedSheets(false, false))
        state.SkipWithError("the preview does not hold the pages of every sheet");
    else if (!inked(firstPage))
        state.SkipWithError("the first page was painted blank");
}
BENCHMARK(BM_PreviewWindowFirstPage100Systems)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Paging in that preview window, once it has made all its pages: the user
// types a page number into the page box, the pages spread over the whole
// output; each time runs from the typing to the page on the screen. After
// the loop: every page typed was painted, the last one with its sheet's
// cells.
void BM_PreviewWindowPaging100Systems(benchmark::State &state)
{
    Fixture &f = fixture();
    f.fill(100);
    std::unique_ptr<frmInsatu> form = f.dialog({1, 3});
    PreviewWatch watch;
    int pages = 0;
    int64_t unpainted = 0;
    QImage lastPage;
    watch.whenShown = [&state, &pages, &unpainted, &lastPage](PrintPreviewWindow &window) {
        if (!waitAllPages(window))
            return;
        pages = window.pageCount();
        int turn = 0;
        for (auto _ : state) {
            const int target = int((int64_t(++turn) * 7919) % pages); // hops back and forth
            const auto typed = Clock::now();
            window.spnPage->setValue(target + 1);
            while ((window.currentPage() != target || window.shownImage().isNull())
                   && Clock::now() - typed < std::chrono::seconds(5))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            state.SetIterationTime(milliseconds(Clock::now() - typed) / 1000.0);
            const bool painted = window.currentPage() == target && !window.shownImage().isNull();
            unpainted += painted ? 0 : 1;
        }
        lastPage = window.shownImage();
    };
    form->cmdPreview->click();
    state.counters["pages"] = pages;
    if (pages == 0)
        state.SkipWithError("the preview showed no page");
    else if (unpainted > 0)
        state.SkipWithError("a page typed was not painted");
    else if (!inked(lastPage))
        state.SkipWithError("the last page was painted blank");
}
BENCHMARK(BM_PreviewWindowPaging100Systems)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// A project of the drawing kind: systems of ten rows, each with a stored
// drawing of 200 objects on a landscape page; grown to the number of
// systems a benchmark asks for, as the table project is. It becomes the
// program's document when it is made, so its benchmarks run last.
struct DrawingFixture
{
    OpenBenchProject project;
    QTemporaryDir out;
    // The editor draws the diagrams, loaded unseen; no main window is there.
    fitting::MainWindowLink noWindow;
    int32_t systems = 0;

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
        modPublic::TempFolder = out.path() + QStringLiteral("/");
        qputenv("TMPDIR", out.path().toUtf8());
        frmInsatu::TemplateFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../data/template");
    }

    // Systems up to `count` (none taken away); true when the project holds
    // exactly that many, each with its drawing.
    bool fill(int32_t count)
    {
        clsBukkenData &b = *project.b;
        dao::Database &db = *b.Database();
        db.BeginTrans();
        for (int32_t K = systems + 1; K <= count; ++K) {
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
        systems = std::max(systems, count);
        return systems == count && b.EditTypeID() == 1 && b.AisomeZuObjectSuu(count) > 0;
    }
};

// "Excel出力..." of a drawing project of range(0) systems with every item
// (cover, calculation sheets, system diagrams, check lists) for all of its
// systems: the time, the peak memory while it runs and the size of the
// workbook it writes; after the loop the workbook holds every sheet and a
// diagram of each system.
// Each iteration also outputs the same project with only its first two
// systems chosen in the dialog's list (untimed): what each further system
// added is per_system_ms, (all - two) / (systems - 2), and per_system_cpu_ms
// the same of the main thread's CPU time; both stay the same from 10 to 100
// systems when the output grows in step with its systems. (The first two
// diagrams of an output are painted on pixels of their own, the later ones
// on theirs: two systems hold what an output spends once.)
// The process's memory after each output is kept: first_output_MB is what
// the first output left held (caches it fills once), growth_MB what the
// later outputs added to that, which stays near zero when an output leaves
// nothing behind.
void BM_ExcelOutputDrawnSystems(benchmark::State &state)
{
    static DrawingFixture f;
    const int32_t systems = int32_t(state.range(0));
    if (!f.fill(systems)) {
        state.SkipWithError("the drawing project could not be made");
        return;
    }
    const QString destination = f.out.filePath(QStringLiteral("出力.xlsx"));
    const QString twoSystems = f.out.filePath(QStringLiteral("二系統.xlsx"));
    int64_t unwritten = 0;
    Took all, two;
    const double start = memoryMB("VmRSS");
    std::vector<double> after;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(destination);
        QFile::remove(twoSystems);
        auto form = std::make_unique<frmInsatu>();
        form->show();
        form->cmdPrintItemAllSelect_Click();
        unwritten += timeExcelOutput(state, *form, destination, &all) ? 0 : 1;
        state.counters["workbook_MB"] = double(QFileInfo(destination).size()) / (1024.0 * 1024.0);
        // The same dialog with only the first two systems chosen in its list.
        form->ss系統リスト->SetSelection(-1, 1, -1, 2);
        form->UpdateButtons();
        ui::script::install();
        ui::script::expect(ui::Answer::save(twoSystems));
        ui::script::expect(ui::Answer::msgBox(ui::vbNo));
        two.add([&] { form->cmdExcelOut->click(); });
        ui::script::uninstall();
        unwritten += QFile::exists(twoSystems) ? 0 : 1;
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        after.push_back(memoryMB("VmRSS"));
        state.ResumeTiming();
    }
    if (!after.empty()) {
        state.counters["first_output_MB"] = after.front() - start;
        state.counters["growth_MB"] = after.back() - after.front();
        const double runs = double(after.size());
        state.counters["two_systems_ms"] = two.wallMs / runs;
        state.counters["per_system_ms"] = (all.wallMs - two.wallMs) / runs / double(systems - 2);
        state.counters["per_system_cpu_ms"] = (all.cpuMs - two.cpuMs) / runs / double(systems - 2);
    }
    checkWorkbook(state, unwritten, destination, expectedSheets(true, true, systems), systems);
}
BENCHMARK(BM_ExcelOutputDrawnSystems)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The program's own PDF of a small project (three systems of ten rows, the
// rows' section marks primed as "1'", every item) printed through the print
// dialog on its PDF printer: the click on 印刷 until the file is written,
// once in a process that has printed nothing before and once more in it.
// Shaped forms of the quotation marks make the PDF's text maps lay out
// characters of the fonts, which a process does once; only a process of
// its own shows what the first PDF costs, so BM_FirstPdfOfAProcess runs
// this one in a new process of this program for each iteration.
void BM_PdfInAFreshProcess(benchmark::State &state)
{
    if (!qEnvironmentVariableIsSet("ZEL_BENCH_FRESH_PROCESS")) {
        state.SkipWithError("runs only in a process of its own, started by BM_FirstPdfOfAProcess");
        return;
    }
    OpenBenchProject project;
    clsBukkenData &b = *project.b;
    b.Database()->BeginTrans();
    for (int32_t K = 1; K <= 3; ++K) {
        b.EnsureKeitou(K);
        b.setKeitouMei(K, QStringLiteral("系統%1").arg(K));
        for (int32_t M = 1; M <= 10; ++M) {
            const QString mark = QString::number(M);
            b.EnsureMeisai(K, M, mark, mark + QStringLiteral("'"));
            fillPlausibleRow(b, K, M, 1 + M % 2);
            b.setKyokubuTeikouMeisyou(K, M, M % 2 ? QStringLiteral("直管(長方形)") : QStringLiteral("直管(円形)"));
        }
    }
    b.Database()->CommitTrans();
    QTemporaryDir out;
    modPublic::TempFolder = out.path() + QStringLiteral("/");
    qputenv("TMPDIR", out.path().toUtf8());
    frmInsatu::TemplateFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/../data/template");
    Took first, second;
    int64_t unwritten = 0;
    for (auto _ : state) {
        for (Took *took : {&first, &second}) {
            const QString pdf = out.filePath(took == &first ? QStringLiteral("first.pdf") : QStringLiteral("second.pdf"));
            auto form = std::make_unique<frmInsatu>();
            form->show();
            form->cmdPrintItemAllSelect_Click();
            form->cboPrinter->setCurrentIndex(form->cboPrinter->findText(xlsx::pdfPrinterName()));
            ui::script::install();
            ui::script::expect(ui::Answer::save(pdf));
            took->add([&] { form->cmdPrint->click(); });
            ui::script::uninstall();
            unwritten += QFileInfo(pdf).size() > 0 ? 0 : 1;
        }
        state.SetIterationTime(first.wallMs / 1000.0);
    }
    state.counters["first_ms"] = first.wallMs;
    state.counters["first_cpu_ms"] = first.cpuMs;
    state.counters["second_ms"] = second.wallMs;
    state.counters["second_cpu_ms"] = second.cpuMs;
    if (unwritten > 0)
        state.SkipWithError("no PDF written");
}
BENCHMARK(BM_PdfInAFreshProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The first PDF a process prints (above), each iteration in a new process:
// the time is the first PDF's, from the click to the file; first_cpu_ms
// the main thread's CPU time for it, second_ms the next PDF of the same
// project in the same process. After the loop: every process printed both.
void BM_FirstPdfOfAProcess(benchmark::State &state)
{
    double firstCpu = 0, second = 0, secondCpu = 0;
    int64_t failed = 0;
    for (auto _ : state) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZEL_BENCH_FRESH_PROCESS"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--benchmark_filter=^BM_PdfInAFreshProcess/"), QStringLiteral("--benchmark_format=json")});
        child.waitForFinished(-1);
        const QJsonObject result = QJsonDocument::fromJson(child.readAllStandardOutput())
                                       .object()
                                       .value(QStringLiteral("benchmarks"))
                                       .toArray()
                                       .first()
                                       .toObject();
        if (child.exitCode() != 0 || result.value(QStringLiteral("error_occurred")).toBool()
            || !result.contains(QStringLiteral("first_ms"))) {
            ++failed;
            state.SetIterationTime(0);
            continue;
        }
        state.SetIterationTime(result.value(QStringLiteral("first_ms")).toDouble() / 1000.0);
        firstCpu += result.value(QStringLiteral("first_cpu_ms")).toDouble();
        second += result.value(QStringLiteral("second_ms")).toDouble();
        secondCpu += result.value(QStringLiteral("second_cpu_ms")).toDouble();
    }
    state.counters["first_cpu_ms"] = benchmark::Counter(firstCpu, benchmark::Counter::kAvgIterations);
    state.counters["second_ms"] = benchmark::Counter(second, benchmark::Counter::kAvgIterations);
    state.counters["second_cpu_ms"] = benchmark::Counter(secondCpu, benchmark::Counter::kAvgIterations);
    if (failed > 0)
        state.SkipWithError("a process printed no PDF");
}
BENCHMARK(BM_FirstPdfOfAProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
