// The recipe tree of large libraries: loading it from the database file of 5,000, 30,000
// and 100,000 recipes of brewer's size (bench/seed/LibraryRecipes.h: 30 child rows each)
// in 200 folders, made from the shipped template. The counter "read_x_file" is the bytes
// the load read from files (the process's read calls) over the database file's size.
#include "BenchSupport.h"
#include "library/MWTree.h"
#include "platform/UserDatabase.h"
#include "seed/LibraryRecipes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

struct ScaleLibrary {
    QTemporaryDir dir;
    Database db;
    double fileBytes = 0;
};

ScaleLibrary &LibraryOf(int recipes)
{
    static std::map<int, std::unique_ptr<ScaleLibrary>> libraries;
    std::unique_ptr<ScaleLibrary> &library = libraries[recipes];
    if (!library) {
        library = std::make_unique<ScaleLibrary>();
        const QString path = library->dir.filePath(QStringLiteral("Maltwright.db"));
        library->db = OpenUserDatabase(QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db"), path);
        LibrarySeed::AddLibrary(library->db, recipes, 200);
        library->fileBytes = double(QFileInfo(path).size());
    }
    return *library;
}

// Bytes this process has read through read calls so far.
double BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toDouble();
    return 0;
}

void BM_LoadRecipeTreeOfLibrary(benchmark::State &state)
{
    ScaleLibrary &library = LibraryOf(int(state.range(0)));
    const Registered registered(nullptr, &library.db);
    double read = 0;
    for (auto _ : state) {
        const double before = BytesRead();
        MWTree tree;
        tree.InitFromDatabase();
        benchmark::DoNotOptimize(tree.NodeCount());
        read += BytesRead() - before;
        state.PauseTiming();
        tree.Clear();
        state.ResumeTiming();
    }
    state.counters["read_x_file"] = read / double(state.iterations()) / library.fileBytes;
    state.counters["file_MB"] = library.fileBytes / 1e6;
}
BENCHMARK(BM_LoadRecipeTreeOfLibrary)->Arg(5000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
