// Every recipe listed at once, in libraries of brewer's recipes (bench/seed/LibraryRecipes.h:
// 30 child rows and a note each, in 200 folders) and in an exchange file:
//   ExplorerAllRecipes/n   a recipe explorer open on "My Recipe Folders", from choosing
//                          "All Recipes" in its tree until the list is shown and sized;
//   OpenSaveAllRecipes/n   an open dialog, from going to "All Recipes" until the same;
//   ImportChooserList/n    the import of an exchange file of n recipes: its recipe chooser
//                          from its making until shown (the file's tree built and listed);
//                          the counter "open_ms" is the opening and checking of the file
//                          before it;
//   ExportChooserList/n    the export's recipe chooser over a library of n recipes.
// Each iteration times a fresh window. The libraries and files are made before by
// mw_seed_library in a process of its own, so their making leaves nothing in this heap;
// MW_BENCH_LIBRARIES names a folder that keeps them between runs. Counters: "held_MB" is
// the heap the window holds more once it lists every recipe than before (the list, or the
// whole chooser), "rss_MB" the growth of the resident set over the first iteration.
#include "core/MainDatabase.h"
#include "library/ExchangeCommands.h"
#include "library/LibraryList.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeChooser.h"
#include "library/frmExplorer.h"
#include "library/frmImportExport.h"
#include "library/frmOpenSave.h"
#include "platform/UserDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>

namespace {

QString BinFile(const QString &name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

// The folder the made libraries stay in: MW_BENCH_LIBRARIES, or one for this run.
QString LibraryFolder()
{
    static const std::unique_ptr<QTemporaryDir> temporary = std::make_unique<QTemporaryDir>();
    const QString kept = qEnvironmentVariable("MW_BENCH_LIBRARIES");
    if (kept.isEmpty())
        return temporary->path();
    QDir().mkpath(kept);
    return kept;
}

// A library (or with exchange an exchange file) of the given size, made once.
QString MadeFile(int recipes, bool exchange)
{
    const QString path =
        LibraryFolder()
        + (exchange ? QStringLiteral("/exchange-%1.mwr").arg(recipes) : QStringLiteral("/library-%1.db").arg(recipes));
    if (QFile::exists(path))
        return path;
    QStringList args;
    if (exchange)
        args << QStringLiteral("--exchange");
    args << BinFile(QStringLiteral("Maltwright.db")) << path + QStringLiteral(".part") << QString::number(recipes);
    if (!exchange)
        args << QStringLiteral("200");
    QFile::remove(path + QStringLiteral(".part"));
    QProcess seed;
    seed.setProcessChannelMode(QProcess::ForwardedChannels);
    seed.start(BinFile(QStringLiteral("mw_seed_library")), args);
    if (!seed.waitForFinished(-1) || seed.exitCode() != 0 || !QFile::rename(path + QStringLiteral(".part"), path))
        return QString();
    return path;
}

double HeapInUse()
{
    return double(mallinfo2().uordblks);
}

double ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

// Until the window has laid out and painted what the last step changed.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The main database of a library of that many recipes, with its recipe tree, while it lives.
class OpenLibrary
{
public:
    explicit OpenLibrary(int recipes)
    {
        const QString path = MadeFile(recipes, false);
        if (path.isEmpty())
            return;
        m_db = OpenUserDatabase(BinFile(QStringLiteral("Maltwright.db")), path);
        SetMainDatabase(&m_db);
        CreateRecipeTree();
        m_ok = true;
    }
    ~OpenLibrary()
    {
        DestroyRecipeTree();
        SetMainDatabase(nullptr);
    }
    bool Ok() const { return m_ok; }

private:
    Database m_db;
    bool m_ok = false;
};

struct Memory {
    double held = 0;
    double rss = 0;
};

void Report(benchmark::State &state, const Memory &m)
{
    state.counters["held_MB"] = m.held / 1e6 / double(state.iterations());
    state.counters["rss_MB"] = m.rss / 1e6;
}

// Each iteration a fresh window on a library of state.range(0) recipes, shown by open;
// the step timed until the window has shown its list, whose rows are counted by rows.
template <typename Window>
void TimeListing(benchmark::State &state, const std::function<void(Window &)> &open,
                 const std::function<void(Window &)> &step, const std::function<int(Window &)> &rows)
{
    const int recipes = int(state.range(0));
    OpenLibrary library(recipes);
    if (!library.Ok()) {
        state.SkipWithError("could not make the library");
        return;
    }
    Memory memory;
    for (auto _ : state) {
        Window window;
        open(window);
        window.show();
        Settle();
        const double heap = HeapInUse();
        const double rss = ResidentBytes();
        QElapsedTimer clock;
        clock.start();
        step(window);
        Settle();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        memory.held += HeapInUse() - heap;
        if (memory.rss == 0)
            memory.rss = ResidentBytes() - rss;
        if (rows(window) != recipes) {
            state.SkipWithError("not every recipe was listed");
            return;
        }
    }
    Report(state, memory);
}

void ExplorerAllRecipes(benchmark::State &state)
{
    TimeListing<frmExplorer>(
        state, [](frmExplorer &) {},
        [](frmExplorer &e) { e.treeFolders[0]->setCurrentItem(FindTreeItem(e.treeFolders[0], Keys::AllRecipes)); },
        [](frmExplorer &e) { return e.lvNames[0]->RowCount(); });
}
BENCHMARK(ExplorerAllRecipes)->Arg(5000)->Arg(30000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void OpenSaveAllRecipes(benchmark::State &state)
{
    TimeListing<frmOpenSave>(
        state,
        [](frmOpenSave &d) {
            d.SetStyle(0);
            d.SetNodeKey(Keys::MyRecipeFolders);
        },
        [](frmOpenSave &d) { d.SetNodeKey(Keys::AllRecipes); }, [](frmOpenSave &d) { return d.lvNames->RowCount(); });
}
BENCHMARK(OpenSaveAllRecipes)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The chooser of a transfer, timed from its making until it is shown; the counter
// "open_ms" is the command's work before it (an import opens and checks the file).
void TimeChooser(benchmark::State &state, Memory &memory, const std::function<void(const ExchangeSteps &)> &command)
{
    double opening = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        bool listed = false;
        ExchangeSteps steps;
        steps.ChooseRecipes = [&](Database &db, bool import) -> std::optional<ExchangeChoice> {
            opening += double(clock.nsecsElapsed()) / 1e6;
            const double heap = HeapInUse();
            const double rss = ResidentBytes();
            clock.restart();
            frmImportExport dialog;
            dialog.SetDB(&db);
            dialog.SetImport(import);
            dialog.show();
            Settle();
            state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
            memory.held += HeapInUse() - heap;
            if (memory.rss == 0)
                memory.rss = ResidentBytes() - rss;
            listed = dialog.RecipeChooser1->Tree() && dialog.RecipeChooser1->Tree()->NodeCount() > 0;
            return std::nullopt;
        };
        clock.start();
        command(steps);
        if (!listed) {
            state.SkipWithError("the chooser was not shown");
            return;
        }
    }
    Report(state, memory);
    state.counters["open_ms"] = opening / double(state.iterations());
}

void ImportChooserList(benchmark::State &state)
{
    const QString file = MadeFile(int(state.range(0)), true);
    // The import needs a main database to import into.
    OpenLibrary library(0);
    if (file.isEmpty() || !library.Ok()) {
        state.SkipWithError("could not make the exchange file");
        return;
    }
    Memory memory;
    TimeChooser(state, memory, [&file](const ExchangeSteps &steps) { ImportRecipeFile(file, steps); });
}
BENCHMARK(ImportChooserList)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void ExportChooserList(benchmark::State &state)
{
    OpenLibrary library(int(state.range(0)));
    if (!library.Ok()) {
        state.SkipWithError("could not make the library");
        return;
    }
    Memory memory;
    TimeChooser(state, memory, [](const ExchangeSteps &steps) { ExportRecipesCommand(steps); });
}
BENCHMARK(ExportChooserList)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
