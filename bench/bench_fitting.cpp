// Speed of the row calculator: one row loaded into the hidden fitting dialog
// and committed, and the recalculation of a system of 300 rows through it
// (a recalculation of everything does this for up to 100 systems).
//
// The project is a copy of the master the build makes, with rows of the
// master's straight ducts and bends filled from their labels.
#include "BenchProject.h"
#include "GuiBenchmarkMain.h"
#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "fitting/MainWindowLink.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "fitting/modPublic_Saikeisan.h"
#include "foundation/LabelProject.h"
#include "project/clsBukkenData.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Fixture : OpenBenchProject
{
    fitting::MainWindowLink noWindow; // the hidden dialog, no main window

    Fixture()
    {
        fitting::setMainWindowLink(&noWindow);
        b->setKeitouMei(1, QStringLiteral("試験"));
        fillDuctSystem(*b, 1, 1);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// A fitting row opened in the fitting dialog and confirmed with 確定, the
// dialog hidden (no paint).
void BM_LoadAndCommitOneRowHiddenDialog(benchmark::State &state)
{
    clsBukkenData &b = *fixture().b;
    frmKyokubuTeikouSettei &dialog = frmKyokubuTeikouSettei::instance();
    b.setTeikou(1, 150, NotCalculated);
    for (auto _ : state) {
        dialog.SetMeisai(1, 150, 2, true, QString());
        dialog.Kakutei();
    }
    if (b.Teikou(1, 150) == NotCalculated)
        state.SkipWithError("the row was not committed");
}
BENCHMARK(BM_LoadAndCommitOneRowHiddenDialog)->Unit(benchmark::kMillisecond);

// Recalculate-all on a project of one system of 300 rows, without the main
// window (bench_program measures it on 100 systems through the window).
void BM_RecalculateOneSystemOf300RowsWithoutWindow(benchmark::State &state)
{
    clsBukkenData &b = *fixture().b;
    b.setTeikou(1, clsBukkenData::MaxMeisai, NotCalculated);
    for (auto _ : state)
        modPublic::Saikeisan(false, 1);
    if (b.Teikou(1, clsBukkenData::MaxMeisai) == NotCalculated)
        state.SkipWithError("the system's last row was not recalculated");
}
BENCHMARK(BM_RecalculateOneSystemOf300RowsWithoutWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
