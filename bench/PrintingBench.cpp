// Printing a full recipe sheet to PDF, the sheet of a recipe whose notes are one long paragraph, and writing an HTML report of 100 stored recipes and a
// text and an HTML one of 1,500.
#include "BenchSupport.h"
#include "platform/Database.h"
#include "platform/Schema.h"
#include "printing/RecipeSheet.h"
#include "printing/ReportFile.h"
#include "shell/frmMain.h"
#include "tests/printing/SheetRecipeFill.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include <sys/resource.h>

// The sheet of the recipe `fill` makes, printed to a PDF each iteration.
static void PrintSheetEachIteration(benchmark::State &state, const std::function<void(frmDocument &)> &fill)
{
    QTemporaryDir dir;
    auto main = std::make_unique<frmMain>();
    const Registered registered(main.get(), nullptr);
    auto doc = std::make_unique<frmDocument>();
    fill(*doc);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("sheet.pdf")));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
    for (auto _ : state) {
        if (!PrintRecipeSheet(doc.get(), printer))
            state.SkipWithError("the sheet did not print");
    }
}

static void BM_PrintFullRecipeToPdf(benchmark::State &state)
{
    PrintSheetEachIteration(state, [](frmDocument &doc) { FillSheetRecipe(doc, 12); });
}
BENCHMARK(BM_PrintFullRecipeToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The sheet of a recipe whose notes are one paragraph of state.range(0) characters without a
// line break: its wrapping should cost about in proportion to its length.
static void BM_PrintSheetWithLongNotes(benchmark::State &state)
{
    const int length = int(state.range(0));
    PrintSheetEachIteration(state, [length](frmDocument &doc) {
        FillSheetRecipe(doc);
        const QString sentence = QStringLiteral("Stir the mash. ");
        Inside(doc).txtNotes->setPlainText(sentence.repeated(length / int(sentence.size()) + 1).left(length));
    });
}
BENCHMARK(BM_PrintSheetWithLongNotes)
    ->ArgName("characters")
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Arg(126000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A database in memory with count stored recipes of one style, and their names.
static QStringList StoreReportRecipes(Database &db, int count)
{
    ApplyMainSchema(db);
    db.run(QStringLiteral("INSERT INTO STYLES (NAME) VALUES ('American Pale Ale')"));
    QStringList names;
    Transaction tx(db);
    for (int i = 1; i <= count; ++i) {
        names << QStringLiteral("Recipe %1").arg(i);
        db.run(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_ID, OG_DATA, FG_DATA, BG_DATA, ABV, COLOR, IBU, "
                              "CO2_VOLS, BV, BV_DATA, TV, TV_DATA, NOTES) VALUES (?1, 1, 1.052, 1.012, 1.044, "
                              "'5.2% abv', '8 SRM (20 HCU)', '38', '2.45 volumes', '6.5 gal', 6.5, '5 gal', 5.0, ?2)"),
               names.last(), QStringLiteral("Mash at 152 F for an hour.\r\nFerment cool & steady <2 weeks>."));
    }
    tx.commit();
    return names;
}

// A report of state.range(1) recipes of type state.range(0), replacing the last one each time.
static void BM_ReportOfRecipes(benchmark::State &state)
{
    QTemporaryDir dir;
    Database db = Database::openMemory();
    const QStringList names = StoreReportRecipes(db, int(state.range(1)));
    const QString path = dir.filePath(QStringLiteral("report.out"));
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        if (!WriteReportFile(db, path, int(state.range(0)), names, ReportUnits()))
            state.SkipWithError("the report was not written");
    }
    ::getrusage(RUSAGE_SELF, &after);
    // Pages the process touched anew for each report: a buffer grown anew for each piece shows,
    // in a process of its own (scripts/bench.sh), where no earlier large block has made the
    // allocator keep such buffers.
    state.counters["faults"] =
        benchmark::Counter(double(after.ru_minflt - before.ru_minflt), benchmark::Counter::kAvgIterations);
}
// HTML (1) of 100 recipes; text (0) and HTML of 1,500, a long report written in many pieces.
BENCHMARK(BM_ReportOfRecipes)
    ->ArgNames({"type", "recipes"})
    ->Args({1, 100})
    ->Args({0, 1500})
    ->Args({1, 1500})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
