// Speed of the main window's detail grid on a system of 300 rows: selecting
// the system and showing it (the full redisplay with locks, labels and
// totals), and one air-volume cell committed the way the grid's edit-mode
// event commits it (stored, recalculated through the hidden fitting dialog,
// row, locks, subtotals and total shown again), up to the cell painted anew
// on the screen.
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
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QTableView>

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
    spread::Spread *grid = f.window->ssKeitouMeisai;
    for (auto _ : state) {
        select(f.window, 1);
        select(f.window, 0);
        QCoreApplication::processEvents();
    }
    state.SetLabel("system 2 (empty) then system 1 (300 rows)");
    if (grid->GetText(7, Rows).isEmpty())
        state.SkipWithError("the grid does not show the system's last row");
}
BENCHMARK(BM_SelectSystemOf300Rows)->Unit(benchmark::kMillisecond);

// Notes the viewport's paint events that cover one cell's rectangle.
class CellPaintWatch : public QObject
{
public:
    CellPaintWatch(QWidget *viewport, const QRect &cell) : m_viewport(viewport), m_cell(cell)
    {
        viewport->installEventFilter(this);
    }
    ~CellPaintWatch() override { m_viewport->removeEventFilter(this); }

    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Paint &&
            static_cast<QPaintEvent *>(event)->region().contains(m_cell))
            painted = true;
        return false;
    }

private:
    QWidget *m_viewport;
    QRect m_cell;
};

// One air volume typed into row 150 and committed: stored, recalculated,
// the row and the totals shown again, up to the paint of the cell on the
// screen (the events run until the grid's viewport has painted it).
void BM_CommitOneAirVolume(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!f.ready) {
        state.SkipWithError("no project of 300 rows");
        return;
    }
    constexpr int32_t Col = 7, Row = 150;
    select(f.window, 0);
    spread::Spread *grid = f.window->ssKeitouMeisai;
    grid->setTopRow(Row - 5);
    QCoreApplication::processEvents();
    int32_t x = 0, y = 0, width = 0, height = 0;
    if (!grid->GetCellPos(Col, Row, x, y, width, height)) {
        state.SkipWithError("the cell is not on the screen");
        return;
    }
    QWidget *viewport = grid->view()->viewport();
    CellPaintWatch watch(viewport, QRect(viewport->mapFrom(grid, QPoint(x, y)), QSize(width, height)));
    int32_t value = 2000;
    int64_t unpainted = 0;
    for (auto _ : state) {
        watch.painted = false;
        f.window->HenshuuMaeText = grid->GetText(Col, Row);
        grid->SetText(Col, Row, QString::number(value));
        f.window->ssKeitouMeisai_EditMode(Col, Row, 0, true);
        QElapsedTimer waited;
        waited.start();
        while (!watch.painted && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        unpainted += watch.painted ? 0 : 1;
        value = value == 2000 ? 2100 : 2000;
    }
    const int32_t last = value == 2000 ? 2100 : 2000;
    if (unpainted > 0)
        state.SkipWithError("the committed cell was not painted");
    else if (f.b->Fuuryou(1, Row) != last)
        state.SkipWithError("the air volume was not stored");
}
BENCHMARK(BM_CommitOneAirVolume)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv, [] { frmMain::unload(); });
}
