// Saving and opening a 40-row recipe in a database file of 5,000 recipes, through the
// document window (Save, OpenRecipe) and through the tables alone. Every save commits
// durably (the database syncs on commit), so the figures include the disk's sync time.
#include "BenchSupport.h"
#include "core/MainDatabase.h"
#include "editor/DocumentPersistence.h"
#include "editor/RecipeCalc.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "recipe/RecipeTables.h"
#include "shell/frmMain.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

constexpr int StoredRecipes = 5000;

// Each filler has 8 grain-table rows and 4 hop rows, with folder ids cycling from 0 to 19.
RecipeRecord FillerRecipe(int n)
{
    RecipeRecord r;
    r[rcNAME] = QStringLiteral("Stored recipe %1").arg(n);
    r[rcSTYLE_ID] = qint64(0);
    r[rcFOLDER_ID] = qint64(n % 20);
    r[rcCREATED_WHEN] = QDateTime(QDate(2025, 1, 1), QTime(12, 0));
    r[rcMODIFIED_WHEN] = r[rcCREATED_WHEN];
    r[rcBV] = QStringLiteral("6 gal");
    r[rcBV_DATA] = 6.0;
    r[rcIBU_METHOD] = qint64(0);
    r[rcBOTTLED] = true;
    for (int i = 0; i < 8; ++i) {
        RecipeRow &g = r.AddRow(ctGrains);
        g[gcGRAIN] = i < 6;
        // Rows 0 to 5 are grains with ids 0 to 5; rows 6 and 7 are extracts with ids 0 and 1.
        g[gcROW_ID] = qint64(i < 6 ? i : i - 6);
        g[gcNAME] = QStringLiteral("Malt %1").arg(i);
        g[gcAMOUNT_DATA] = 1.0 + i;
    }
    for (int i = 0; i < 4; ++i) {
        RecipeRow &h = r.AddRow(ctHops);
        h[hcROW_ID] = qint64(i);
        h[hcNAME] = QStringLiteral("Hop %1").arg(i);
        h[hcHOP_FORM] = qint64(0);
        h[hcAMOUNT_DATA] = QStringLiteral("1");
    }
    return r;
}

// One database file of 5,000 recipes and a main window using it, made once.
struct Fixture : RecipeDatabaseFixture {
    // All 5,000 fillers are inserted once, when the shared fixture is first made.
    Fixture()
        : RecipeDatabaseFixture([](Database &db) {
              for (int n = 0; n < StoredRecipes; ++n)
                  InsertRecipe(db, FillerRecipe(n));
          })
    {}
};

Fixture &Shared()
{
    return SharedFixture<Fixture>();
}

// Adds blank rows until the grid has more than row + 1 rows; for row 1 it ends with at least 3.
// Each cell gets the same value as its display text and as its data.
void Row(frmDocument &doc, FlexGrid *grid, int row, std::initializer_list<std::pair<int, QVariant>> cells)
{
    while (grid->Rows() <= row + 1)
        AddBlankDataRow(doc, grid);
    for (const auto &[col, value] : cells) {
        grid->SetTextMatrix(row, col, value.toString());
        grid->SetCellData(row, col, value);
    }
}

// 40 rows: 10 grains, 5 extracts, 10 hops, 5 salts, 3 sugars, 4 adjuncts, 3 log entries.
frmDocument *FortyRowRecipe(frmMain &main)
{
    frmDocument *doc = main.NewDocumentWindow();
    Inside(doc)->txtName->setText(QStringLiteral("Benchmark Bock"));
    Inside(doc)->FolderID = 1;
    Inside(doc)->txtTotalVol->setText(QStringLiteral("5 gal"));
    // Calls the total volume's lost-focus handler directly, since no focus change happens here.
    Inside(doc)->txtTotalVol_LostFocus();
    for (int i = 0; i < 10; ++i)
        Row(*doc, Inside(doc)->gridGrain, 1 + i,
            {{0, QStringLiteral("Grain %1").arg(i)}, {1, 1.0 + i}, {2, 35.0}, {4, 3.0 + i}});
    for (int i = 0; i < 5; ++i)
        Row(*doc, Inside(doc)->gridExtract, 1 + i,
            {{0, QStringLiteral("Extract %1").arg(i)}, {1, 0.5}, {2, 44.0}, {4, 4.0}});
    for (int i = 0; i < 10; ++i)
        Row(*doc, Inside(doc)->gridHops, 1 + i,
            {{0, QStringLiteral("Hop %1").arg(i)}, {1, 5.0}, {4, QStringLiteral("0.5")}, {6, 5.0 * i}});
    for (int i = 0; i < 5; ++i)
        Row(*doc, Inside(doc)->gridTreatment, 1 + i,
            {{0, QStringLiteral("Salt %1").arg(i)}, {1, 1.0}, {2, 60.0}, {7, 140.0}});
    for (int i = 0; i < 3; ++i)
        Row(*doc, Inside(doc)->gridPriming, 1 + i, {{0, QStringLiteral("Sugar %1").arg(i)}, {1, 100.0}, {2, 1.0}});
    for (int i = 0; i < 4; ++i)
        Row(*doc, Inside(doc)->gridAdjuncts, 1 + i,
            {{0, QStringLiteral("Adjunct %1").arg(i)}, {1, QStringLiteral("1 tsp")}});
    for (int i = 0; i < 3; ++i)
        Row(*doc, Inside(doc)->gridLog, 1 + i,
            {{0, QStringLiteral("03/0%1/2026").arg(i + 1)}, {1, QStringLiteral("Note")}});
    // The cells were written raw, so the row figures are worked out here. The grain and extract
    // HCU and points come before gravity and colour, followed by hops, treatment and priming.
    RecalcAllHCU(*doc, Inside(doc)->gridGrain);
    RecalcAllPoints(*doc, Inside(doc)->gridGrain, true);
    RecalcAllHCU(*doc, Inside(doc)->gridExtract);
    RecalcAllPoints(*doc, Inside(doc)->gridExtract, false);
    RecalcGravityAndColor(*doc);
    RecalcAllHops(*doc);
    RecalcAllTreatment(*doc);
    RecalcAllPriming(*doc);
    return doc;
}

// Removes the window from the main window first, then deletes it.
void Close(frmMain &main, frmDocument *doc)
{
    main.DeleteWindow(doc);
    delete doc;
}

// The 40-row recipe stored once for the benchmarks that read it.
void EnsureStored(Fixture &f)
{
    // Every benchmark that reads calls this, so the 40-row recipe is stored only the first time.
    if (FindRecipeId(f.db, QStringLiteral("Benchmark Bock")))
        return;
    frmDocument *source = FortyRowRecipe(*f.main);
    source->Save(false, true);
    Close(*f.main, source);
}

void BM_DocumentSave40Rows(benchmark::State &state)
{
    Fixture &f = Shared();
    const Registered registered(f);
    frmDocument *doc = FortyRowRecipe(*f.main);
    // This first save is untimed and stores the new recipe; every timed save then writes the same
    // document again.
    doc->Save(false, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc->Save(false, true));
    Close(*f.main, doc);
}
BENCHMARK(BM_DocumentSave40Rows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DocumentOpen40Rows(benchmark::State &state)
{
    Fixture &f = Shared();
    const Registered registered(f);
    EnsureStored(f);
    for (auto _ : state) {
        state.PauseTiming();
        frmDocument *doc = f.main->NewDocumentWindow();
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc->OpenRecipe(QStringLiteral("Benchmark Bock")));
        state.PauseTiming();
        Close(*f.main, doc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentOpen40Rows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TablesReplace40Rows(benchmark::State &state)
{
    Fixture &f = Shared();
    const Registered registered(f);
    EnsureStored(f);
    // Read once and dereferenced directly; EnsureStored has just made sure the recipe exists.
    const RecipeRecord record = *ReadRecipe(f.db, QStringLiteral("Benchmark Bock"));
    for (auto _ : state) {
        // The delete and the insert commit together, so each iteration makes exactly one commit.
        Transaction tx(f.db);
        DeleteRecipeRecords(f.db, QStringLiteral("Benchmark Bock"));
        benchmark::DoNotOptimize(InsertRecipe(f.db, record));
        tx.commit();
    }
}
BENCHMARK(BM_TablesReplace40Rows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TablesRead40Rows(benchmark::State &state)
{
    Fixture &f = Shared();
    const Registered registered(f);
    EnsureStored(f);
    // Only the table read is timed, reported in microseconds.
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadRecipe(f.db, QStringLiteral("Benchmark Bock")));
}
BENCHMARK(BM_TablesRead40Rows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
