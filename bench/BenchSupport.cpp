/*
 * Sets up, for benchmarks, the program-wide state the program's parts reach, and takes it down
 * again. StartedProgram points settings and user data into its own temporary folder, switches off
 * the assistant and the splash pause, shows a main window and turns the event loop until that
 * window has started and is active, then keeps the main database it opened. RecipeDatabaseFixture
 * builds a schema database filled in one transaction and registers a hidden main window with it.
 * Registered sets the main window, the database and, on request, the recipe tree; its destructor
 * clears them in reverse order.
 */
#include "BenchSupport.h"

#include "core/MainDatabase.h"
#include "library/MWTree.h"
#include "platform/Schema.h"
#include "shell/frmMain.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFile>
#include <QSettings>

namespace {

void UseSettingsIn(const QTemporaryDir &dir)
{
    // QSettings::setPath is process-wide, so every later IniFormat user-scope QSettings reads and
    // writes the file under dir.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath(QStringLiteral("settings")));
}

// Until window is the active one (a few turns of the event loop offscreen, more under a
// window manager); false where it does not become so.
bool BecomeActive(QWidget &window)
{
    // At most 100 idle turns, so a window that never becomes active ends the wait instead of
    // hanging the run.
    for (int i = 0; i < 100 && !window.isActiveWindow(); ++i)
        RunUntilIdle();
    return window.isActiveWindow();
}

} // namespace

void RunUntilIdle()
{
    QEventLoop loop;
    // aboutToBlock fires when the dispatcher is about to wait for new events, so the loop quits
    // once nothing is left pending.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                     &QEventLoop::quit);
    loop.exec();
}

StartedProgram::StartedProgram()
{
    UseSettingsIn(dir);
    // Written before the main window exists, so it is read at start-up.
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quellmoor"), QStringLiteral("Maltwright"))
        .setValue(QStringLiteral("Settings/ShowAssistantAtStartup"), QStringLiteral("False"));
    // Both variables are set before frmMain is constructed, which is when they can take effect.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("MALTWRIGHT_SPLASH_MS", "0");
    main = std::make_unique<frmMain>();
    main->show();
    // Bounded like BecomeActive; if start-up never finishes, db still takes whatever
    // MainDatabase() returns, possibly null.
    for (int i = 0; i < 100 && !(main->Started() && main->isActiveWindow()); ++i)
        RunUntilIdle();
    db = MainDatabase();
}

StartedProgram::~StartedProgram() = default;

RecipeDatabaseFixture::RecipeDatabaseFixture(const std::function<void(Database &)> &fill)
{
    db = CreateDatabaseFromSchema(dir.filePath(QStringLiteral("Maltwright.db")));
    Transaction tx(db);
    fill(db);
    tx.commit();
    main = std::make_unique<frmMain>();
    SetMainForm(main.get());
    SetMainDatabase(&db);
}

RecipeDatabaseFixture::~RecipeDatabaseFixture()
{
    // Unregistered before the window is freed, so nothing registered points at a destroyed
    // frmMain.
    SetMainDatabase(nullptr);
    SetMainForm(nullptr);
    main.reset();
}

Registered::Registered(frmMain *main, Database *db, bool tree)
{
    SetMainForm(main);
    SetMainDatabase(db);
    // A tree left by an earlier benchmark is dropped before one is loaded from this db.
    DestroyRecipeTree();
    if (tree)
        CreateRecipeTree();
}

Registered::Registered(RecipeDatabaseFixture &fixture) : Registered(fixture.main.get(), &fixture.db) {}

// A tree is loaded only when the program opened a database.
Registered::Registered(StartedProgram &program) : Registered(program.main.get(), program.db, program.db != nullptr)
{
    // The settings path may have been pointed elsewhere since the program was made, by another
    // StartedProgram, for example.
    UseSettingsIn(program.dir);
    program.main->activateWindow();
    BecomeActive(*program.main);
}

Registered::~Registered()
{
    DestroyRecipeTree();
    SetMainDatabase(nullptr);
    SetMainForm(nullptr);
}
