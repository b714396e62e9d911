// Export of 500 recipes into a new exchange file, and import of those 500 into another
// program folder's database. Both databases are files that sync on every commit (one
// per recipe), so the figures include the disk's sync time.
#include "core/MainDatabase.h"
#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "platform/Database.h"
#include "platform/Schema.h"
#include "platform/SystemServices.h"
#include "recipe/RecipeTables.h"
#include "seed/LibraryRecipes.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Recipes = 500;

// A recipe of 30 child rows, its style given by ID.
RecipeRecord ExchangeRecipe(int n)
{
    RecipeRecord r = LibrarySeed::LibraryRecipe(n, 1 + n % 3, 0);
    r[rcNAME] = QStringLiteral("Exported recipe %1").arg(n);
    return r;
}

Database StyledDatabase(const QString &path, const QString &styles)
{
    QFile::remove(path);
    Database db = CreateDatabaseFromSchema(path);
    db.exec(QStringLiteral("INSERT INTO STYLES (NAME) VALUES ") + styles);
    return db;
}

struct Fixture {
    QTemporaryDir dir;
    Database main;
    QStringList names;
    QString file;

    Fixture()
    {
        main = StyledDatabase(dir.filePath(QStringLiteral("Maltwright.db")),
                              QStringLiteral("('Dry Stout'), ('Munich Helles'), ('Altbier')"));
        Transaction tx(main);
        for (int n = 0; n < Recipes; ++n)
            InsertRecipe(main, ExchangeRecipe(n));
        tx.commit();
        names = StoredRecipeNames(main);
        file = dir.filePath(QStringLiteral("all.mwr"));
        ExportRecipesToFile(main, names, file, false);
    }
};

Fixture &Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_Export500Recipes(benchmark::State &state)
{
    Fixture &f = Shared();
    const QString path = f.dir.filePath(QStringLiteral("bench.mwr"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ExportRecipesToFile(f.main, f.names, path, false));
    }
}
BENCHMARK(BM_Export500Recipes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Import500Recipes(benchmark::State &state)
{
    Fixture &f = Shared();
    const QString path = f.dir.filePath(QStringLiteral("Other.db"));
    for (auto _ : state) {
        state.PauseTiming();
        Database target = StyledDatabase(path, QStringLiteral("('Altbier'), ('dry stout')"));
        SetMainDatabase(&target);
        // The notice of the styles the target lacks closes at once.
        const auto previous = SetModalHandler([](QDialog &) { return 1; });
        state.ResumeTiming();
        const ImportOutcome outcome = ImportRecipeFile(f.file);
        state.PauseTiming();
        if (outcome.Result.Written.size() != Recipes)
            state.SkipWithError("not every recipe arrived");
        SetModalHandler(previous);
        SetMainDatabase(nullptr);
        target.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Import500Recipes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
