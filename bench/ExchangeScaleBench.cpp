// Imports at scale: one exchange file of 8,000 recipes imported into a new library, and
// 500 recipes imported into a library of 30,000 with the recipe tree loaded, followed by
// the recipe tree's upkeep that the main window does after an import (until the window
// answers again). Recipes are of brewer's size (bench/seed/LibraryRecipes.h), with
// styles the library knows.
#include "core/MainDatabase.h"
#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/MWTree.h"
#include "platform/Schema.h"
#include "platform/UserDatabase.h"
#include "seed/LibraryRecipes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString Template()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db");
}

// An exchange file of count recipes named "Imported nnnnnn", styles by name.
QString MakeExchangeFile(const QString &folder, int count)
{
    const QString source = folder + QStringLiteral("/source.db");
    const QString file = folder + QStringLiteral("/import.mwr");
    Database db = OpenUserDatabase(Template(), source);
    std::vector<qint64> styles;
    {
        Statement s = db.query(QStringLiteral("SELECT ID FROM STYLES ORDER BY ID"));
        while (s.next())
            styles.push_back(s.integer(0));
    }
    Transaction tx(db);
    for (int n = 0; n < count; ++n) {
        RecipeRecord r = LibrarySeed::LibraryRecipe(n, styles.at(size_t(n) % styles.size()), 0);
        r[rcNAME] = QStringLiteral("Imported %1").arg(n, 6, 10, QLatin1Char('0'));
        InsertRecipe(db, r);
    }
    tx.commit();
    ExportRecipesToFile(db, StoredRecipeNames(db), file, false);
    return file;
}

void BM_ImportFileOf8000Recipes(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = MakeExchangeFile(dir.path(), 8000);
    const QString target = dir.filePath(QStringLiteral("Maltwright.db"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        Database main = OpenUserDatabase(Template(), target);
        SetMainDatabase(&main);
        state.ResumeTiming();
        const ImportOutcome outcome = ImportRecipeFile(file);
        state.PauseTiming();
        if (outcome.Result.Written.size() != 8000)
            state.SkipWithError("not every recipe arrived");
        SetMainDatabase(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportFileOf8000Recipes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// The transfer and then the tree's upkeep, as the main window runs them once the last
// dialog has closed; "tree_ms" is the upkeep alone.
void BM_Import500IntoLibraryOf30000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = MakeExchangeFile(dir.path(), 500);
    const QString library = dir.filePath(QStringLiteral("library.db"));
    {
        Database db = OpenUserDatabase(Template(), library);
        LibrarySeed::AddLibrary(db, 30000, 200);
    }
    const QString target = dir.filePath(QStringLiteral("Maltwright.db"));
    double treeMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(target);
        QFile::copy(library, target);
        Database main = Database::openExisting(target);
        SetMainDatabase(&main);
        CreateRecipeTree();
        state.ResumeTiming();
        const ImportOutcome outcome = ImportRecipeFile(file);
        QElapsedTimer tree;
        tree.start();
        UpdateRecipeTreeAfterImport(outcome);
        treeMs += double(tree.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (outcome.Result.Written.size() != 500 || gTree->NodeCount() < 4 * 30500)
            state.SkipWithError("not every recipe arrived");
        DestroyRecipeTree();
        SetMainDatabase(nullptr);
        state.ResumeTiming();
    }
    state.counters["tree_ms"] = treeMs / double(state.iterations());
}
BENCHMARK(BM_Import500IntoLibraryOf30000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace
