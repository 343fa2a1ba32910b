// Filling a detail grid like the main window's: 300 rows x 18 columns with
// text, locks and colours through the property cursor, as the full
// redisplay after choosing a system does (redrawing switched off meanwhile,
// then one repaint), without the main window and its project reads
// (bench_mainwindow measures the choice through the window). Goal: under 30 ms.
#include "GuiBenchmarkMain.h"
#include "platform/spread/Spread.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace spread;

namespace {

void fill(Spread &grid)
{
    for (int32_t row = 1; row <= 300; ++row) {
        for (int32_t col = 1; col <= 18; ++col) {
            grid.setCol(col);
            grid.setRow(row);
            grid.setText(QString::number(row * 100 + col));
            const bool locked = col >= 8 && col != 18;
            grid.setLock(locked);
            grid.setBackColor(col <= 15 ? rgb(255, 255, 255) : rgb(255, 255, 179));
            grid.setForeColor(col == 13 ? rgb(0, 0, 255) : SysColor::WindowText);
        }
    }
}

void prepare(Spread &grid)
{
    grid.resize(1200, 800);
    grid.setMaxCols(18);
    grid.setMaxRows(300);
    grid.setCol(kAll);
    grid.setRow(kAll);
    grid.setLockBackColor(rgb(255, 255, 179));
    grid.show();
    QCoreApplication::processEvents();
}

// Stops the benchmark unless the grid holds the last cell's text.
void checkFilled(benchmark::State &state, const Spread &grid)
{
    if (grid.GetText(18, 300) != QStringLiteral("30018"))
        state.SkipWithError("the grid was not filled");
}

void BM_Fill300x18RedrawOff(benchmark::State &state)
{
    Spread grid;
    prepare(grid);
    for (auto _ : state) {
        grid.setReDraw(false);
        fill(grid);
        grid.setReDraw(true);
        grid.repaint();
    }
    checkFilled(state, grid);
}
BENCHMARK(BM_Fill300x18RedrawOff)->Unit(benchmark::kMillisecond);

// For comparison: every write announced to the view at once.
void BM_Fill300x18RedrawOn(benchmark::State &state)
{
    Spread grid;
    prepare(grid);
    for (auto _ : state) {
        fill(grid);
        grid.repaint();
    }
    checkFilled(state, grid);
}
BENCHMARK(BM_Fill300x18RedrawOn)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
