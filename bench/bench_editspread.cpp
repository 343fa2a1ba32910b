// The grid editing object on a detail grid like the main window's (300 rows
// x 18 columns with text, locks and colours), without the main window and
// its row commits: Edit > Copy of whole rows into the buffer, Edit > Paste
// of them in front of a row, and Edit > Delete clearing a block of cells.
#include "GuiBenchmarkMain.h"
#include "grid/clsEditSpread.h"

#include "platform/spread/Spread.h"
#include "platform/ui/AnswerScript.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QClipboard>

#include <benchmark/benchmark.h>

using namespace spread;

namespace {

void fill(Spread &grid, int32_t lastRow)
{
    grid.setReDraw(false);
    for (int32_t row = 1; row <= lastRow; ++row) {
        for (int32_t col = 1; col <= 18; ++col) {
            grid.setCol(col);
            grid.setRow(row);
            grid.setText(QString::number(row * 100 + col));
            grid.setLock(col >= 8 && col != 18);
            grid.setBackColor(col <= 15 ? rgb(255, 255, 255) : rgb(255, 255, 179));
        }
    }
    grid.setReDraw(true);
}

struct Sheet
{
    Sheet()
    {
        grid.resize(1200, 800);
        grid.setMaxCols(18);
        grid.setMaxRows(300);
        grid.show();
        QCoreApplication::processEvents();
        es.Connect(&grid, QString());
        es.setOperationMode(0);
        es.EditModeReplaceChangeCancel = true;
        es.AllowDifferDestPos = true;
        es.PasteTextOnly = true;
        es.LockCellPasteCancel = true;
        es.LockCellDeleteCancel = true;
    }
    Spread grid;
    clsEditSpread es;
};

// Copy of 100 whole rows: buffer of whole cells plus the clipboard text.
void BM_CopyHundredWholeRowsGridOnly(benchmark::State &state)
{
    Sheet sheet;
    fill(sheet.grid, 300);
    sheet.grid.SetSelection(kAll, 1, kAll, 100);
    for (auto _ : state)
        sheet.es.Copy();
    const QString copied = QApplication::clipboard()->text();
    if (copied.count(QLatin1Char('\n')) < 99 || !copied.startsWith(QStringLiteral("101")))
        state.SkipWithError("the rows were not copied");
}
BENCHMARK(BM_CopyHundredWholeRowsGridOnly)->Unit(benchmark::kMillisecond);

// Paste of 100 own whole rows in front of row 1, as whole cells; the rows
// are removed again outside the measurement.
void BM_PasteHundredWholeRowsGridOnly(benchmark::State &state)
{
    Sheet sheet;
    fill(sheet.grid, 100);
    sheet.grid.SetSelection(kAll, 1, kAll, 100);
    sheet.es.Copy();
    sheet.es.PasteTextOnly = false;
    sheet.es.LockCellPasteCancel = false;
    for (auto _ : state) {
        sheet.grid.SetSelection(1, 1, 1, 1);
        sheet.es.Paste();
        state.PauseTiming();
        // The rows were filled only up to row 100: the first row's text shows
        // at row 101 when the paste put the 100 rows in front.
        if (sheet.grid.GetText(1, 101) != QStringLiteral("101"))
            state.SkipWithError("the rows were not pasted");
        sheet.grid.setBlockMode(true);
        sheet.grid.setCol(1);
        sheet.grid.setRow(1);
        sheet.grid.setRow2(100);
        sheet.grid.setAction(Action::DeleteRow);
        sheet.grid.setBlockMode(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteHundredWholeRowsGridOnly)->Unit(benchmark::kMillisecond);

// Clearing all 300 x 18 cells as a block: the unlocked ones are emptied
// one by one with their events; the grid is filled again outside the
// measurement.
void BM_ClearWholeBlockGridOnly(benchmark::State &state)
{
    Sheet sheet;
    for (auto _ : state) {
        state.PauseTiming();
        fill(sheet.grid, 300);
        sheet.grid.SetSelection(1, 1, 18, 300);
        state.ResumeTiming();
        sheet.es.Delete(true);
    }
    // The last cell of the block is unlocked; a locked one keeps its text.
    if (!sheet.grid.GetText(18, 300).isEmpty() || sheet.grid.GetText(8, 300).isEmpty())
        state.SkipWithError("the block was not cleared");
}
BENCHMARK(BM_ClearWholeBlockGridOnly)->Unit(benchmark::kMillisecond);

// Paste of clipboard text far larger than the grid onto its first cell: one
// line of 3,000 fields and 2,999 short lines (15 KB). Only the cells that
// land in the 300 x 18 grid are held and written; the end-of-grid message is
// answered by a script.
void BM_PasteClipboardTextLargerThanTheGridGridOnly(benchmark::State &state)
{
    Sheet sheet;
    QStringList fields;
    for (int32_t f = 0; f < 3000; ++f)
        fields << QString::number(f % 10);
    QStringList lines{fields.join(QLatin1Char('\t'))};
    for (int32_t t = 1; t < 3000; ++t)
        lines << QStringLiteral("1");
    QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")));
    ui::script::install();
    for (auto _ : state) {
        ui::script::expect(ui::Answer::msgBox(ui::vbOK, QStringLiteral("これ以上追加できません。")));
        sheet.grid.SetSelection(1, 1, 1, 1);
        sheet.es.Paste();
    }
    if (sheet.grid.GetText(18, 1) != QStringLiteral("7") || sheet.grid.GetText(1, 300) != QStringLiteral("1"))
        state.SkipWithError("the text was not pasted");
    ui::script::uninstall();
}
BENCHMARK(BM_PasteClipboardTextLargerThanTheGridGridOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runGuiBenchmarks(argc, argv);
}
