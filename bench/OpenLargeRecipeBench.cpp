// Opening a recipe of 1,000 and of 10,000 stored rows through the document window
// (OpenRecipe: read, check, fill the grids, recalculate). The rows are spread over the
// seven grids in turn, so every grid grows to a seventh of the count.
#include "BenchSupport.h"
#include "platform/Database.h"
#include "recipe/RecipeTables.h"
#include "shell/frmMain.h"
#include "tests/support/documents/DocumentAccess.h"

#include <benchmark/benchmark.h>

namespace {

// The same name is used to store each recipe and to open it, keyed by its row count.
QString RecipeName(int rows)
{
    return QStringLiteral("Large recipe %1").arg(rows);
}

RecipeRecord LargeRecipe(int rows)
{
    RecipeRecord r;
    r[rcNAME] = RecipeName(rows);
    r[rcSTYLE_ID] = qint64(0);
    r[rcFOLDER_ID] = qint64(0);
    r[rcTV] = QStringLiteral("5 gal");
    r[rcTV_DATA] = 5.0;
    r[rcTEMPERATURE] = QStringLiteral("38");
    r[rcTEMPERATURE_DATA] = 38.0;
    r[rcIBU_METHOD] = qint64(0);
    r[rcBOTTLED] = true;
    // Grain, extract, hop, salt, sugar, adjunct and log rows in turn.
    int next[7] = {};
    for (int i = 0; i < rows; ++i) {
        // With 1,000 rows, 1000 = 7 × 142 + 6, so kinds 0 to 5 get 143 rows each and kind 6 gets
        // 142.
        const int kind = i % 7;
        const qint64 id = next[kind]++;
        switch (kind) {
        case 0:
        // Kinds 0 and 1 both go to the grain table and differ only in gcGRAIN; their separate
        // counters give each flag its own ids starting at 0.
        case 1: {
            RecipeRow &g = r.AddRow(ctGrains);
            g[gcGRAIN] = kind == 0;
            g[gcROW_ID] = id;
            g[gcNAME] = QStringLiteral("Malt %1").arg(id);
            g[gcAMOUNT] = QStringLiteral("1 lb");
            g[gcAMOUNT_DATA] = 1.0;
            g[gcPPG_DATA] = 36.0;
            g[gcCOLOR_DATA] = 3.0;
            break;
        }
        case 2: {
            RecipeRow &h = r.AddRow(ctHops);
            h[hcROW_ID] = id;
            h[hcNAME] = QStringLiteral("Hop %1").arg(id);
            h[hcHOP_FORM] = qint64(0);
            h[hcAMOUNT] = QStringLiteral("0.1 oz");
            h[hcAMOUNT_DATA] = QStringLiteral("0.1");
            h[hcAA_DATA] = 5.0;
            h[hcDURATION_DATA] = 60.0;
            break;
        }
        case 3: {
            RecipeRow &s = r.AddRow(ctSalts);
            s[scROW_ID] = id;
            s[scNAME] = QStringLiteral("Gypsum");
            s[scAMOUNT_DATA] = 0.1;
            s[scCA] = 61.5;
            s[scSO4] = 147.4;
            break;
        }
        case 4: {
            RecipeRow &u = r.AddRow(ctSugars);
            u[ucROW_ID] = id;
            u[ucNAME] = QStringLiteral("Corn sugar");
            u[ucFERMENT_DATA] = 100.0;
            u[ucAMOUNT_DATA] = 0.01;
            break;
        }
        case 5: {
            RecipeRow &a = r.AddRow(ctAdjuncts);
            a[acROW_ID] = id;
            a[acNAME] = QStringLiteral("Irish moss");
            break;
        }
        default: {
            RecipeRow &l = r.AddRow(ctLog);
            l[lcROW_ID] = id;
            l[lcACTION] = QStringLiteral("Note %1").arg(id);
            break;
        }
        }
    }
    return r;
}

// Both large recipes, 1,000 and 10,000 rows, are inserted into the fixture's database once.
struct Fixture : RecipeDatabaseFixture {
    Fixture()
        : RecipeDatabaseFixture([](Database &db) {
              for (int rows : {1000, 10000})
                  InsertRecipe(db, LargeRecipe(rows));
          })
    {}
};

void BM_DocumentOpenLargeRecipe(benchmark::State &state)
{
    // Both arguments use the same shared database and main window.
    Fixture &f = SharedFixture<Fixture>();
    const Registered registered(f);
    const QString name = RecipeName(int(state.range(0)));
    for (auto _ : state) {
        // Making the window is untimed, so only OpenRecipe is measured.
        state.PauseTiming();
        frmDocument *doc = f.main->NewDocumentWindow();
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc->OpenRecipe(name));
        state.PauseTiming();
        // The window is removed from the main window before it is deleted, in the same order that
        // Close uses in the persistence benchmarks.
        f.main->DeleteWindow(doc);
        delete doc;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocumentOpenLargeRecipe)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
