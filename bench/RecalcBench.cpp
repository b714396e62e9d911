// The whole recalculation chain of a well-filled recipe: every row routine, the column
// totals, gravity, alcohol, colour, bitterness, carbonation and water figures.
#include "BenchSupport.h"
#include "shell/frmMain.h"
#include "tests/support/documents/SampleRecipe.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <memory>

static void BM_RecalcWholeRecipe(benchmark::State &state)
{
    auto main = std::make_unique<frmMain>();
    const Registered registered(main.get(), nullptr);
    auto doc = std::make_unique<frmDocument>();
    FillSampleRecipe(*doc);
    RecalcWholeRecipe(*doc);
    if (Inside(doc)->txtOG->text().isEmpty() || Inside(doc)->txtIBU->text().isEmpty()
        || Inside(doc)->txtCO2->text().isEmpty())
        state.SkipWithError("the filled recipe did not calculate");
    for (auto _ : state) {
        RecalcWholeRecipe(*doc);
        benchmark::DoNotOptimize(Inside(doc)->IBUValue);
    }
}
BENCHMARK(BM_RecalcWholeRecipe)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
