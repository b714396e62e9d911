// Writing 10,000 cells into a shown grid and reading them back; the document rebuilds
// every figure from its grids, so this must stay far below a frame.
#include "platform/FlexGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Row 0 is left unwritten; rows 1 to 100 times 100 columns give the 10,000 cells.
constexpr int kRows = 101; // header + 100 data rows
constexpr int kCols = 100;

void WriteAndRead(FlexGrid &grid, benchmark::State &state, bool redrawOff)
{
    QStringList texts;
    // Texts are formatted once outside the timed loop; i++ % 1000 cycles through them.
    for (int i = 0; i < 1000; ++i)
        texts << QString::number(i * 0.37, 'f', 3);
    for (auto _ : state) {
        // With redrawOff the grid stops repainting during writes and reads, and redraw is restored
        // after.
        if (redrawOff)
            grid.SetRedraw(false);
        int i = 0;
        for (int r = 1; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                grid.SetTextMatrix(r, c, texts[i++ % 1000]);
                // i has already been incremented, so cell data runs 1 to 10,000.
                grid.SetCellData(r, c, double(i));
            }
        double sum = 0;
        for (int r = 1; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                sum += grid.TextMatrix(r, c).size() + grid.CellData(r, c).toDouble();
        if (redrawOff)
            grid.SetRedraw(true);
        benchmark::DoNotOptimize(sum);
        // Inside the timed loop, so the repaint cost counts in the figure.
        QApplication::processEvents(); // the repaint the writes asked for
    }
    // Cells per iteration are 100 × 100 = 10,000.
    state.SetItemsProcessed(state.iterations() * (kRows - 1) * kCols);
}

void BM_GridWriteRead10kShown(benchmark::State &state)
{
    FlexGrid grid;
    grid.resize(800, 600);
    grid.SetCols(kCols);
    grid.SetRows(kRows);
    grid.SetColFormat(3, "#.0");
    grid.show();
    // The first paint after show runs here, outside the timed loop.
    QApplication::processEvents();
    WriteAndRead(grid, state, state.range(0) != 0);
}
BENCHMARK(BM_GridWriteRead10kShown)->Arg(0)->Arg(1)->ArgName("redrawOff")->Unit(benchmark::kMillisecond);

void BM_GridDataWriteRead10k(benchmark::State &state)
{
    // The same cells without a widget; ValueMatrix reads the number back from the stored text.
    GridData data(kRows, kCols);
    for (auto _ : state) {
        for (int r = 1; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                data.SetTextMatrix(r, c, QStringLiteral("12.5"));
        double sum = 0;
        for (int r = 1; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                sum += data.ValueMatrix(r, c);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GridDataWriteRead10k)->Unit(benchmark::kMillisecond);

} // namespace
