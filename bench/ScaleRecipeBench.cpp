// Resizing a whole recipe: every amount of the 37-row sample rewritten, the carbonation
// kept, the bitterness kept, and everything recalculated.
#include "BenchSupport.h"
#include "shell/frmMain.h"
#include "tests/support/documents/DocumentAccess.h"
#include "tests/support/documents/SampleRecipe.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <memory>

static void BM_ResizeRecipe(benchmark::State &state)
{
    auto main = std::make_unique<frmMain>();
    const Registered registered(main.get(), nullptr);
    main->AskNonUndoableChange = false; // no question to answer between the runs
    auto doc = std::make_unique<frmDocument>();
    FillSampleRecipe(*doc);
    RecalcWholeRecipe(*doc);
    const QString og = Inside(doc)->txtOG->text();
    if (og.isEmpty() || Inside(doc)->txtIBU->text().isEmpty() || Inside(doc)->txtCO2->text().isEmpty())
        state.SkipWithError("the filled recipe did not calculate");
    bool larger = true;
    for (auto _ : state) {
        // Back and forth, so the amounts stay where they started.
        if (larger)
            doc->ScaleRecipe(10.0, QStringLiteral("10 gal"), true, true);
        else
            doc->ScaleRecipe(5.0, QStringLiteral("5 gal"), true, true);
        larger = !larger;
        benchmark::DoNotOptimize(Inside(doc)->IBUValue);
    }
    if (Inside(doc)->txtOG->text() != og)
        state.SkipWithError("the resize changed the gravity");
}
BENCHMARK(BM_ResizeRecipe)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
