// Speed of the main window's detail grid on a system of 300 rows: selecting
// the system and showing it (the full redisplay with locks, labels and
// totals), and one air-volume cell committed the way the grid's edit-mode
// event commits it (stored, recalculated through the hidden fitting dialog,
// row, locks, subtotals and total shown again).
//
// The project is a copy of the master the build makes (build/data/
// ZelMaster.mdb). Rows alternate rectangular ducts, round ducts and
// straight-run fittings, each with a section mark every ten rows.
#include "BenchWindows.h"
#include "calc/modKeisan.h"
#include "grid/KeitouMeisaiCommit.h"
#include "platform/dao/Dao.h"
#include "platform/spread/Spread.h"
#include "shell/RowCalculator.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t Rows = 300;

struct Fixture : MainWindowProject
{
    bool ready = false;

    Fixture()
    {
        if (!b)
            return;
        b->EnsureKeitou(1);
        b->setKeitouMei(1, QStringLiteral("系統1"));
        b->EnsureKeitou(2);
        b->setKeitouMei(2, QStringLiteral("系統2"));

        // Rectangular duct, round duct and a fitting of the straight-run kind
        // with a coefficient table, taken in turn; calculated through the row
        // calculator as the grid does it.
        const int32_t types[] = {1, 2, 3};
        dao::Database &db = *b->Database();
        db.BeginTrans();
        for (int32_t M = 1; M <= Rows; ++M) {
            const QString mark = QString::number((M - 1) / 10 + 1);
            b->EnsureMeisai(1, M, mark, mark + QStringLiteral("'"));
            RowCalculator::Kakutei(1, M, types[(M - 1) % 3], true);
            frmMainGrid::SetMeisaiValue(*b, 1, M, 7, 1000 + M);
            frmMainGrid::SetMeisaiValue(*b, 1, M, 9, 300);
            frmMainGrid::SetMeisaiValue(*b, 1, M, 10, 400);
            frmMainGrid::SetMeisaiValue(*b, 1, M, 11, 300);
            frmMainGrid::SetMeisaiValue(*b, 1, M, 15, 5);
            RowCalculator::Kakutei(1, M, types[(M - 1) % 3], true);
        }
        modKeisan::Keisan_TeikouKei(1);
        db.CommitTrans();
        window->FillSystemCombo();
        ready = b->MeisaiSuu(1) == Rows;
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void select(frmMain *window, int position)
{
    window->cmbKeitou->setCurrentIndex(position);
    Q_EMIT window->cmbKeitou->activated(position);
}

// The user picks the system in the selector; the grid shows its 300 rows.
void BM_SelectSystemOf300Rows(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.ready) {
        state.SkipWithError("no project of 300 rows");
        return;
    }
    for (auto _ : state) {
        select(f.window, 1);
        select(f.window, 0);
        QCoreApplication::processEvents();
    }
    state.SetLabel("system 2 (empty) then system 1 (300 rows)");
}
BENCHMARK(BM_SelectSystemOf300Rows)->Unit(benchmark::kMillisecond);

// One air volume typed into row 150 and committed: stored, recalculated,
// the row and the totals shown again.
void BM_CommitOneAirVolume(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.ready) {
        state.SkipWithError("no project of 300 rows");
        return;
    }
    select(f.window, 0);
    spread::Spread *grid = f.window->ssKeitouMeisai;
    int32_t value = 2000;
    for (auto _ : state) {
        f.window->HenshuuMaeText = grid->GetText(7, 150);
        grid->SetText(7, 150, QString::number(value));
        f.window->ssKeitouMeisai_EditMode(7, 150, 0, true);
        value = value == 2000 ? 2100 : 2000;
    }
}
BENCHMARK(BM_CommitOneAirVolume)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, [] { frmMain::unload(); });
}
