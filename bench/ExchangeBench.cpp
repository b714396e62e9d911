// Export of 500 recipes into a new exchange file, and import of those 500 into another
// program folder's database. Both databases are files that sync on every commit (one
// per recipe), so the figures include the disk's sync time. And the memory an import of
// a one-recipe file takes at its peak, above what the program held just before.
#include "core/MainDatabase.h"
#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "platform/Database.h"
#include "platform/Schema.h"
#include "platform/SystemServices.h"
#include "recipe/RecipeTables.h"
#include "seed/LibraryRecipes.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <new>

#include <sys/resource.h>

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

// The program folder's database holding the recipes to export.
Database ExchangeDatabase(const QTemporaryDir &dir)
{
    Database db = StyledDatabase(dir.filePath(QStringLiteral("Maltwright.db")),
                                 QStringLiteral("('Dry Stout'), ('Munich Helles'), ('Altbier')"));
    Transaction tx(db);
    for (int n = 0; n < Recipes; ++n)
        InsertRecipe(db, ExchangeRecipe(n));
    tx.commit();
    return db;
}

struct Fixture {
    QTemporaryDir dir;
    Database main;
    QStringList names;
    QString file;

    Fixture()
    {
        main = ExchangeDatabase(dir);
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

// The older file an export replaces or appends to: five recipes that none exported has.
struct OlderFile {
    QTemporaryDir dir;
    Database main;
    QStringList names; // the exported recipes
    QByteArray older;

    OlderFile()
    {
        main = ExchangeDatabase(dir);
        Transaction tx(main);
        QStringList olderNames;
        for (int n = Recipes; n < Recipes + 5; ++n) {
            RecipeRecord r = ExchangeRecipe(n);
            r[rcNAME] = QStringLiteral("Older recipe %1").arg(n);
            olderNames << r[rcNAME].toString();
            InsertRecipe(main, r);
        }
        tx.commit();
        names = StoredRecipeNames(main);
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [](const QString &n) { return n.startsWith(QLatin1String("Older")); }),
                    names.end());
        const QString path = dir.filePath(QStringLiteral("older.mwr"));
        ExportRecipesToFile(main, olderNames, path, false);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            older = file.readAll();
    }
};

// An export of range(0) recipes into a file of five others that it replaces (range(1) 0)
// or appends to (1), as the program's File > Export runs it: its folder cleared of
// leftovers, the target held, the older file read, the new one written, synced and put in
// place.
void BM_ExportIntoAnExistingFile(benchmark::State &state)
{
    static OlderFile f;
    const int count = int(state.range(0));
    const bool append = state.range(1) != 0;
    const QStringList names = f.names.mid(0, count);
    const QString path = f.dir.filePath(QStringLiteral("bench.mwr"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(f.older) != f.older.size()) {
            state.SkipWithError("the older file cannot be written");
            break;
        }
        file.close();
        state.ResumeTiming();
        const TransferResult result = ExportRecipesToFile(f.main, names, path, append);
        state.PauseTiming();
        if (result.Written.size() != count) {
            state.SkipWithError("not every recipe was written");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExportIntoAnExistingFile)
    ->ArgNames({"recipes", "append"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({Recipes, 0})
    ->Args({Recipes, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A memory figure of this process from /proc/self/status, in kB ("VmRSS", "VmHWM").
double StatusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(status.readAll())).captured(1).toDouble();
}

// Makes the peak resident size start again from the present one.
bool ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

struct OneRecipeFile {
    QTemporaryDir dir;
    QString file;
    OneRecipeFile()
    {
        Database main = StyledDatabase(dir.filePath(QStringLiteral("Maltwright.db")), QStringLiteral("('Dry Stout')"));
        Transaction tx(main);
        InsertRecipe(main, ExchangeRecipe(1));
        tx.commit();
        file = dir.filePath(QStringLiteral("one.mwr"));
        ExportRecipesToFile(main, StoredRecipeNames(main), file, false);
    }
};

// The counters: PeakAboveIdleMB, the mean over the iterations of the peak resident size
// during the import less the size just before it; WorstAboveIdleMB, the largest of them
// (the first import of a run also builds what later ones reuse).
void BM_ImportOneRecipePeakMemory(benchmark::State &state)
{
    static OneRecipeFile f;
    const QString path = f.dir.filePath(QStringLiteral("Other.db"));
    double sum = 0, worst = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Database target = StyledDatabase(path, QStringLiteral("('Altbier')"));
        SetMainDatabase(&target);
        const auto previous = SetModalHandler([](QDialog &) { return 1; });
        const double idle = StatusKb("VmRSS");
        const char *error = ResetPeakMemory() ? nullptr : "the peak memory cannot be reset (/proc/self/clear_refs)";
        // No more than 20 MB of address space besides: a reservation far beyond what
        // the file needs fails the import here, as under a memory limit.
        rlimit kept{};
        getrlimit(RLIMIT_AS, &kept);
        rlimit limited = kept;
        limited.rlim_cur = std::min(kept.rlim_cur, rlim_t((StatusKb("VmSize") + 20 * 1024) * 1024));
        setrlimit(RLIMIT_AS, &limited);
        state.ResumeTiming();
        ImportOutcome outcome;
        try {
            outcome = ImportRecipeFile(f.file);
        } catch (const std::bad_alloc &) {
            error = "the import wanted more than 20 MB of address space";
        }
        state.PauseTiming();
        setrlimit(RLIMIT_AS, &kept);
        const double above = (StatusKb("VmHWM") - idle) / 1024.0;
        sum += above;
        worst = std::max(worst, above);
        ++runs;
        if (error == nullptr && outcome.Result.Written.size() != 1)
            error = "the recipe did not arrive";
        SetModalHandler(previous);
        SetMainDatabase(nullptr);
        target.close();
        if (error != nullptr) {
            state.SkipWithError(error);
            break;
        }
        state.ResumeTiming();
    }
    state.counters["PeakAboveIdleMB"] = runs > 0 ? sum / runs : 0;
    state.counters["WorstAboveIdleMB"] = worst;
}
BENCHMARK(BM_ImportOneRecipePeakMemory)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
