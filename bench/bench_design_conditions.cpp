// Speed of closing the design conditions dialog as the program runs it: the
// real main window showing system 1 of a project of 100 systems of 300 rows
// of every calculating fitting type, the dialog opened over it, a material
// row inserted above the used ones, and 閉じる: the tables stored, every
// row's material renumbered, every system recalculated and the main grid
// redisplayed.
//
// Each figure is one close; run with --benchmark_repetitions=3 for a median.
#include "BenchProject.h"
#include "GuiBenchmarkMain.h"
#include "dialogs/EditCommands.h"
#include "dialogs/frmオプション.h"
#include "platform/spread/Spread.h"
#include "project/clsBukkenData.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t Systems = 100;
constexpr int32_t RowsPerSystem = 300;

struct Fixture
{
    WorkingCopy work{builtMasterPath()};
    frmMain *window = nullptr;
    bool ready = false;

    Fixture()
    {
        startProgram();
        if (work.path.isEmpty())
            return;
        window = frmMain::instance();
        window->resize(1200, 800);
        window->show();
        clsBukkenData *b = window->BukkenData();
        b->OpenDatabase(work.path);
        b->RebuildCaches();
        int32_t failed = 0;
        const std::vector<int32_t> types = calculatingTypes(*b, failed);
        if (types.empty())
            return;
        fillMixedProject(*b, types, Systems, RowsPerSystem);
        window->FillSystemCombo();
        ready = b->KeitouSuu() == Systems;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Each run inserts one more material above the used ones, so every row's
// material moves by one.
void BM_CloseDesignConditionsOverTheMainWindow(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.ready) {
        state.SkipWithError("no project of 100 systems");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto form = std::make_unique<frmオプション>(f.window);
        form->show();
        form->tab設計条件->setCurrentIndex(1);
        spread::Spread *grid = form->ssDakutoZaishitu;
        grid->SetSelection(-1, 1, -1, 1);
        form->edit->menuItem(dialogs::EditCommand::Insert)->trigger();
        grid->SetText(1, 1, QStringLiteral("新"));
        grid->SetText(2, 1, QStringLiteral("新しい材質"));
        grid->SetText(3, 1, QStringLiteral("0.10"));
        state.ResumeTiming();
        form->cmdClose->click();
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = Systems * RowsPerSystem;
}
BENCHMARK(BM_CloseDesignConditionsOverTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, [] { frmMain::unload(); });
}
