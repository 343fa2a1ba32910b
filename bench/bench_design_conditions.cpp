// Speed of closing the design conditions dialog as the program runs it: the
// real main window showing system 1 of a project of 100 systems of 300 rows
// of every calculating fitting type, the dialog opened over it, a material
// row inserted above the used ones, and 閉じる: the tables stored, every
// row's material renumbered, every system recalculated and the main grid
// redisplayed.
//
// Each figure is one close; run with --benchmark_repetitions=3 for a median.
#include "BenchWindows.h"

#include <QCoreApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int32_t Systems = 100;
constexpr int32_t RowsPerSystem = 300;

struct Fixture : MainWindowProject
{
    bool ready = false;

    Fixture()
    {
        if (!b)
            return;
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
    const int32_t materialBefore = f.b->DakutoZaishituBangou(Systems, RowsPerSystem);
    for (auto _ : state) {
        state.PauseTiming();
        auto form = designConditionsWithAMaterialInsertedFirst(f.window);
        state.ResumeTiming();
        form->cmdClose->click();
        state.PauseTiming();
        form.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = Systems * RowsPerSystem;
    if (f.b->DakutoZaishituBangou(Systems, RowsPerSystem) != materialBefore + int32_t(state.iterations()))
        state.SkipWithError("the rows' material did not move");
}
BENCHMARK(BM_CloseDesignConditionsOverTheMainWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, [] { frmMain::unload(); });
}
