// Speed of the design-condition dialogs on a full project (100 systems of
// 300 rows, a copy of the master the build makes), through the windows as
// the user drives them:
// - closing the design conditions dialog after a material row was inserted
//   above the used ones: the tables stored, every row's material renumbered
//   and every system recalculated, in one transaction;
// - pasting 50 copied whole systems of 300 rows over 50 selected systems in
//   the system registration dialog.
#include "BenchProject.h"
#include "BenchWindows.h"
#include "GuiBenchmarkMain.h"
#include "calc/KeisanBukkenData.h"
#include "calc/modKeisan.h"
#include "dialogs/EditCommands.h"
#include "dialogs/frmKeitou.h"
#include "fitting/MainWindowLink.h"
#include "dialogs/OptionsDialog.h"
#include "foundation/LabelProject.h"
#include "grid/clsEditSpread.h"
#include "platform/spread/Spread.h"
#include "project/clsBukkenData.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int32_t kSystems = clsBukkenData::MaxKeitou;

struct Fixture : OpenBenchProject
{
    fitting::MainWindowLink noWindow; // the hidden fitting dialog, no main window

    Fixture()
    {
        fitting::setMainWindowLink(&noWindow);
        clsBukkenData &p = *b;
        p.setKeitouMei(1, QStringLiteral("系統1"));
        fillDuctSystem(p, 1, 2);
        // The sizes and velocity the row calculator would derive, so that a
        // row calculated alone has a resistance.
        for (int32_t M = 1; M <= clsBukkenData::MaxMeisai; ++M) {
            p.setDakutoZaishituMeisyou(1, M, p.ZaishituMeisyou(2));
            p.setFuuryou(1, M, 3600);
            p.setDakutoSunpou_Haba(1, M, 500);
            p.setDakutoSunpou_Takasa(1, M, 250);
            p.setDakutoSunpou_Cyokkei(1, M, 300);
            p.setKancyou(1, M, 10000);
            p.setFuusoku(1, M, 8);
        }
        const QString text = p.KeitouToText(1);
        for (int32_t K = 2; K <= kSystems; ++K) {
            p.TextToKeitou(K, text);
            p.setKeitouMei(K, QStringLiteral("系統%1").arg(K));
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Each run inserts one more material above the used ones, so every row's
// material moves by one and every system is recalculated.
void BM_CloseDesignConditionsWithAMovedMaterial(benchmark::State &state)
{
    clsBukkenData &b = *fixture().b;
    const int32_t materialBefore = b.DakutoZaishituBangou(kSystems, clsBukkenData::MaxMeisai);
    for (auto _ : state) {
        state.PauseTiming();
        auto form = designConditionsWithAMaterialInsertedFirst();
        state.ResumeTiming();
        form->cmdClose->click();
        state.PauseTiming();
        form.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(kSystems * clsBukkenData::MaxMeisai);
    if (b.DakutoZaishituBangou(kSystems, clsBukkenData::MaxMeisai) != materialBefore + int32_t(state.iterations()))
        state.SkipWithError("the rows' material did not move");
}
BENCHMARK(BM_CloseDesignConditionsWithAMovedMaterial)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// Systems 1..50 copied as whole rows, pasted over systems 51..100. Before
// each paste the last row of system 100 is made to differ from system 50's,
// so that the paste shows in it.
void BM_PasteFiftyWholeSystems(benchmark::State &state)
{
    clsBukkenData &b = *fixture().b;
    constexpr int32_t M = clsBukkenData::MaxMeisai;
    for (auto _ : state) {
        state.PauseTiming();
        b.setFuuryou(kSystems, M, b.Fuuryou(kSystems / 2, M) + 1);
        auto form = std::make_unique<frmKeitou>();
        form->show();
        spread::Spread *grid = form->ssKeitou;
        grid->SetSelection(-1, 1, -1, 50);
        form->edit->menuItem(dialogs::EditCommand::Copy)->trigger();
        grid->SetSelection(-1, 51, -1, 100);
        state.ResumeTiming();
        form->edit->menuItem(dialogs::EditCommand::Paste)->trigger();
        state.PauseTiming();
        if (b.MeisaiSuu(kSystems) != M || b.Fuuryou(kSystems, M) != b.Fuuryou(kSystems / 2, M))
            state.SkipWithError("the paste did not copy the systems");
        form.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteFiftyWholeSystems)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
