// Speed of the resistance calculation: recalculating every row of 100
// systems of 300 mixed rows (straight ducts and fittings of every type the
// master holds) with their totals, and one row with its system's totals.
//
// The project is a copy of the master the build makes (build/data/
// ZelMaster.mdb), or of the small test master when that is all there is.
// Each type's inputs are filled from its labels with plausible sizes; a type
// whose calculation fails on them is left out of the mix (and counted).
#include "BenchProject.h"
#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "foundation/LabelProject.h"
#include "platform/VbError.h"
#include "platform/dao/Dao.h"
#include "project/clsBukkenData.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int32_t Systems = 100;
constexpr int32_t RowsPerSystem = 300;

struct Fixture
{
    std::unique_ptr<WorkingCopy> work;
    std::unique_ptr<clsBukkenData> b;
    std::vector<int32_t> types;
    int32_t failedTypes = 0;
    QString master;
    modPublic::LabelProjectOf<clsBukkenData> labels{gBukkenData};

    Fixture()
    {
        const QString built = builtMasterPath();
        const QString fixture =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../data/fixture/ZelMaster.mdb");
        master = QFile::exists(built) ? built : fixture;
        work = std::make_unique<WorkingCopy>(master);
        b = std::make_unique<clsBukkenData>();
        b->OpenDatabase(work->path);
        b->RebuildCaches();
        gBukkenData = b.get();
        modPublic::setLabelProject(&labels);
        modKeisan::InstallKeisan();

        // Each type once in system 1, row 1: keep those that calculate.
        types = calculatingTypes(*b, failedTypes);
        if (!types.empty())
            fillMixedProject(*b, types, Systems, RowsPerSystem);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Tool > 再計算 measured in its calculation alone: every row of every
// system, then the totals of each system, inside one transaction; without
// the row commit that rebuilds each row's inputs and without the window
// (bench_program measures the command itself).
void BM_CalculationOnlyOfAllRows(benchmark::State &state)
{
    Fixture &f = fixture();
    if (f.types.empty()) {
        state.SkipWithError("no type calculates on this master");
        return;
    }
    dao::Database &db = *f.b->Database();
    f.b->setTeikou(Systems, RowsPerSystem, NotCalculated);
    f.b->setKeitouTeikouKei(Systems, NotCalculated);
    for (auto _ : state) {
        db.BeginTrans();
        for (int32_t K = 1; K <= Systems; ++K) {
            for (int32_t M = 1; M <= RowsPerSystem; ++M)
                modKeisan::Keisan_Meisai(K, M);
            modKeisan::Keisan_TeikouKei(K);
        }
        db.CommitTrans();
    }
    state.counters["rows"] = Systems * RowsPerSystem;
    state.counters["types"] = double(f.types.size());
    state.counters["failed_types"] = f.failedTypes;
    if (f.b->Teikou(Systems, RowsPerSystem) == NotCalculated || f.b->KeitouTeikouKei(Systems) == NotCalculated)
        state.SkipWithError("the last system was not calculated");
}
BENCHMARK(BM_CalculationOnlyOfAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The row of system 50 that a loop stepping through its rows from row 1
// calculates last, its resistance marked as not calculated; after the loop
// checkRowCalculated stops the benchmark when the mark is still there.
int32_t markLastRow(benchmark::State &state, clsBukkenData &b)
{
    const auto M = int32_t((state.max_iterations - 1) % RowsPerSystem) + 1;
    b.setTeikou(50, M, NotCalculated);
    return M;
}

void checkRowCalculated(benchmark::State &state, clsBukkenData &b, int32_t M)
{
    if (b.Teikou(50, M) == NotCalculated)
        state.SkipWithError("the row was not calculated");
}

// A cell edited in the main grid, measured in its calculation alone: one
// row, then its system's totals (each write committed), without the grid.
void BM_CalculationOnlyOfOneRowAndItsTotals(benchmark::State &state)
{
    Fixture &f = fixture();
    if (f.types.empty()) {
        state.SkipWithError("no type calculates on this master");
        return;
    }
    const int32_t last = markLastRow(state, *f.b);
    f.b->setKeitouTeikouKei(50, NotCalculated);
    int32_t M = 0;
    for (auto _ : state) {
        M = M % RowsPerSystem + 1;
        f.b->setFuusoku(50, M, f.b->Fuusoku(50, M) == 8.0 ? 8.5 : 8.0);
        modKeisan::Keisan_Meisai(50, M);
        modKeisan::Keisan_TeikouKei(50);
    }
    checkRowCalculated(state, *f.b, last);
    if (f.b->KeitouTeikouKei(50) == NotCalculated)
        state.SkipWithError("the system's total was not calculated");
}
BENCHMARK(BM_CalculationOnlyOfOneRowAndItsTotals)->Unit(benchmark::kMicrosecond);

// The two halves of the above: the row alone and the totals alone.
void BM_CalculationOnlyOfOneRow(benchmark::State &state)
{
    Fixture &f = fixture();
    const int32_t last = markLastRow(state, *f.b);
    int32_t M = 0;
    for (auto _ : state) {
        M = M % RowsPerSystem + 1;
        modKeisan::Keisan_Meisai(50, M);
    }
    checkRowCalculated(state, *f.b, last);
}
BENCHMARK(BM_CalculationOnlyOfOneRow)->Unit(benchmark::kMicrosecond);

void BM_CalculationOnlyOfSystemTotals(benchmark::State &state)
{
    Fixture &f = fixture();
    f.b->setKeitouTeikouKei(50, NotCalculated);
    for (auto _ : state)
        modKeisan::Keisan_TeikouKei(50);
    if (f.b->KeitouTeikouKei(50) <= 0)
        state.SkipWithError("the system's total was not calculated");
}
BENCHMARK(BM_CalculationOnlyOfSystemTotals)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("master: %s\n", qPrintable(fixture().master));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
