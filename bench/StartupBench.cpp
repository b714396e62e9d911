// Start-up: from starting the Maltwright process to its main window shown and idle
// (the program prints "ready" the first time it waits for input after the start-up
// sequence), with a database of 5,000 stored recipes. Once with the splash's fixed
// one-second pause cut to 0 (the work itself), once with the pause as shipped. The
// program runs offscreen; MW_STARTUP_QPA=xcb under xvfb-run measures a real X display.
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct StartupFolder {
    QTemporaryDir dir;
    bool ok = false;
    QString exe;
};

StartupFolder &Folder()
{
    static std::unique_ptr<StartupFolder> folder = [] {
        auto f = std::make_unique<StartupFolder>();
        const QString bin = QCoreApplication::applicationDirPath();
        f->exe = f->dir.filePath(QStringLiteral("Maltwright"));
        const QString db = f->dir.filePath(QStringLiteral("Maltwright.db"));
        if (!QFile::copy(bin + QStringLiteral("/Maltwright"), f->exe)
            || !QFile::copy(bin + QStringLiteral("/Maltwright.db"), db))
            return f;
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        Database d = Database::openExisting(db);
        Transaction tx(d);
        Statement insert = d.prepare(QStringLiteral(
            "INSERT INTO RECIPES (NAME, STYLE_ID, FOLDER_ID, TV, TV_DATA, OG, OG_DATA) VALUES (?1, 0, 0, '5 gal', 5, "
            "'1.050', 1.05)"));
        for (int i = 0; i < 5000; ++i)
            insert.bind(1, QStringLiteral("Recipe %1").arg(i, 4, 10, QLatin1Char('0'))).run();
        tx.commit();
        // The first-start assistant waits for the brewer in a modal window: measure the
        // start-up of a brewer who has turned it off.
        QDir(f->dir.path()).mkpath(QStringLiteral("home/Quellmoor"));
        QFile ini(f->dir.filePath(QStringLiteral("home/Quellmoor/Maltwright.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[Settings]\nShowAssistantAtStartup=False\n") < 0)
            return f;
        ini.close();
        f->ok = true;
        return f;
    }();
    return *folder;
}

void StartToIdle(benchmark::State &state, int splashMs)
{
    StartupFolder &f = Folder();
    if (!f.ok) {
        state.SkipWithError("could not prepare the program folder");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), f.dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), f.dir.filePath(QStringLiteral("home")));
    // The user's database (copied from the template at the first start) stays in the folder too.
    env.insert(QStringLiteral("XDG_DATA_HOME"), f.dir.filePath(QStringLiteral("data")));
    // Offscreen unless MW_STARTUP_QPA names another platform (xcb under xvfb-run).
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("MW_STARTUP_QPA", QStringLiteral("offscreen")));
    env.insert(QStringLiteral("MALTWRIGHT_REPORT_READY"), QStringLiteral("1"));
    env.insert(QStringLiteral("MALTWRIGHT_SPLASH_MS"), QString::number(splashMs));
    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        QElapsedTimer clock;
        clock.start();
        p.start(f.exe, {});
        bool ready = false;
        while (!ready && p.waitForReadyRead(10000))
            ready = p.readAllStandardOutput().contains("ready");
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        p.kill();
        p.waitForFinished(5000);
        if (!ready) {
            state.SkipWithError("the program did not report ready");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_StartupToIdle_5000Recipes(benchmark::State &state)
{
    StartToIdle(state, 0);
}
void BM_StartupToIdle_5000Recipes_WithSplashPause(benchmark::State &state)
{
    StartToIdle(state, 1000);
}

} // namespace

BENCHMARK(BM_StartupToIdle_5000Recipes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartupToIdle_5000Recipes_WithSplashPause)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
