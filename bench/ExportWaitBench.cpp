// What an export's wait for another program costs: the program started as a brewer starts
// it and shown, with a recipe window open, exports over an exchange file that another
// export holds (the working file's lock, taken through a description of its own) and
// waits until it is refused at the bound. The figure is the process's CPU time per second
// of that wait, from its first moment to the refusal (counter cpu_ms_per_s, every thread
// of the process counted); beside it the same program idle for as long, its windows
// painting what they paint anyway. The wait lasts MW_WAIT_BENCH_MS (5000 by default).
// Offscreen by default; QT_QPA_PLATFORM=xcb under a window manager measures a real X
// display.
#include "BenchSupport.h"
#include "library/ExchangeCommands.h"
#include "library/ExportTarget.h"
#include "library/ExportWorkingFile.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/WaitBound.h"
#include "recipe/RecipeTables.h"
#include "seed/LibraryRecipes.h"
#include "shell/frmMain.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int WaitMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("MW_WAIT_BENCH_MS", &ok);
    return ok && ms > 0 ? ms : 5000;
}

// The program started and shown, with a recipe window open, and an exchange file.
struct Fixture : StartedProgram {
    Fixture()
    {
        if (db == nullptr)
            return;
        const RecipeRecord recipe = LibrarySeed::LibraryRecipe(1, 0, 0);
        names = QStringList{recipe[rcNAME].toString()};
        InsertRecipe(*db, recipe);
        main->LoadDoc(names.front());
        RunUntilIdle();
        file = dir.filePath(QStringLiteral("held.mwr"));
        ExportRecipesToFile(*db, names, file, false);
        ready = main->ActiveChild() != nullptr && QFile::exists(file);
    }

    QStringList names;
    QString file;
    bool ready = false;
};

void BM_ExportWaitForAnotherProgram(benchmark::State &state)
{
    Fixture &f = SharedFixture<Fixture>();
    const Registered registered(f);
    if (!f.ready) {
        state.SkipWithError("could not show the main window with a recipe window and an exchange file");
        return;
    }
    const int other = ::open(QFile::encodeName(f.file).constData(), O_RDWR | O_CLOEXEC);
    if (other < 0 || LockWorkingFileExclusively(other) != WorkingLock::Taken) {
        state.SkipWithError("could not hold the exchange file");
        return;
    }
    SetWaitBound(WaitMs());
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        double before = 0;
        SetExportWaitHook([&] {
            if (clock.isValid())
                return;
            clock.start();
            before = CpuSeconds();
        });
        try {
            ExportRecipesToFile(*f.db, f.names, f.file, false);
            state.SkipWithError("the export did not wait");
        } catch (const AppError &) {
            // refused at the bound
        }
        SetExportWaitHook(nullptr);
        cpu += CpuSeconds() - before;
        wall += double(clock.nsecsElapsed()) / 1e9;
    }
    ::close(other);
    SetWaitBound(10000);
    state.counters["cpu_ms_per_s"] = wall > 0 ? 1000 * cpu / wall : 0;
}

void BM_IdleWithARecipeWindow(benchmark::State &state)
{
    Fixture &f = SharedFixture<Fixture>();
    const Registered registered(f);
    if (!f.ready) {
        state.SkipWithError("could not show the main window with a recipe window");
        return;
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double before = CpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(WaitMs(), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += CpuSeconds() - before;
        wall += double(clock.nsecsElapsed()) / 1e9;
    }
    state.counters["cpu_ms_per_s"] = wall > 0 ? 1000 * cpu / wall : 0;
}

} // namespace

BENCHMARK(BM_ExportWaitForAnotherProgram)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IdleWithARecipeWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
