// The main window: start-up and shut-down with the settings, the fatal database path,
// document windows and their numbering, closing with unsaved changes, the recent list,
// the command state and the File commands' error reports.
#include "FileSizeLimit.h"
#include "HelpTestFolder.h"
#include "MainWindowFixture.h"
#include "ScriptedMessages.h"
#include "TestFiles.h"

#include "core/ImageSets.h"
#include "core/MainDatabase.h"
#include "core/SettingsStore.h"
#include "editor/EditorHelp.h"
#include "ingredients/IngredientServices.h"
#include "library/LibraryBroadcasts.h"
#include "library/LibraryHelp.h"
#include "library/LibraryList.h"
#include "library/RecipeLibraryOps.h"
#include "library/frmOpenSave.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/HeldFiles.h"
#include "platform/Schema.h"
#include "platform/SystemServices.h"
#include "platform/Twips.h"
#include "platform/UserDatabase.h"
#include "shell/GuardedApplication.h"
#include "shell/StateReport.h"
#include "shell/frmAssistant.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "tests/support/documents/DocumentAccess.h"
#include "tools/ToolHelp.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

const QString kAbsent = QStringLiteral("<absent>");

QString Stored(const QString &section, const QString &name)
{
    return ReadSetting(section, name, kAbsent);
}

class MainWindowTest : public MainWindowFixture
{
};

// ---- Start-up and shut-down ------------------------------------------------------------------

TEST_F(MainWindowTest, FirstStartPlacesTheWindowAtTheDefaultTwips)
{
    main->MDIForm_Load();
    EXPECT_EQ(main->x(), TwipsToPixelsX(1000));
    EXPECT_EQ(main->y(), TwipsToPixelsY(1000));
    EXPECT_EQ(main->width(), TwipsToPixelsX(6500));
    EXPECT_EQ(main->height(), TwipsToPixelsY(6500));
    EXPECT_FALSE(main->isMaximized());
}

TEST_F(MainWindowTest, ShutDownWithoutStoredSettingsWritesTheDefaultsButNotLPMaxIter)
{
    Start();
    EXPECT_TRUE(main->HopSocks);
    EXPECT_FALSE(main->AppendRows);
    EXPECT_TRUE(main->ShowAssistantAtStartup);
    EXPECT_FALSE(main->DoAutoSave());

    EXPECT_TRUE(main->close());
    EXPECT_EQ(endCodes, QList<int>{0});
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("AppendRows")), QStringLiteral("0"));
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("HopSocks")), QStringLiteral("True"));
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("DoAutoSaveEvery")), QStringLiteral("5"));
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("DoAutoSave")), QStringLiteral("False"));
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("GridReadOnlyBg")), QStringLiteral("65535"));
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("MainWidth")), QStringLiteral("6500"));
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("LPMaxIter")), kAbsent);
    EXPECT_EQ(MainDatabase(), nullptr);
}

TEST_F(MainWindowTest, LPMaxIterPlacedByHandIsReadAndLeftAlone)
{
    WriteSetting(QStringLiteral("Settings"), QStringLiteral("LPMaxIter"), QStringLiteral("250"));
    Start();
    EXPECT_EQ(main->LPMaxIter, 250);
    main->close();
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("LPMaxIter")), QStringLiteral("250"));
}

TEST_F(MainWindowTest, TheRealSplashInitialisesThenClosesItselfOnce)
{
    qputenv("MALTWRIGHT_SPLASH_MS", "20");
    WriteSetting(QStringLiteral("Settings"), QStringLiteral("ShowAssistantAtStartup"), QStringLiteral("False"));
    SetModalHandler(nullptr); // the dialog's own modal loop
    main->RunStartup();
    SetModalHandler([this](QDialog &d) { return OnModal(d); });
    qunsetenv("MALTWRIGHT_SPLASH_MS");
    EXPECT_NE(MainDatabase(), nullptr);
    EXPECT_EQ(main->findChild<frmSplash *>(), nullptr);

    main->RunStartup(); // a later activation
    EXPECT_EQ(splashShown, 0);
}

// The splash takes the keyboard while it shows; once it has closed the main window has it
// again and counts itself active, with or without a window manager to hand it back.
TEST_F(MainWindowTest, TheMainWindowIsActiveOnceTheSplashHasClosed)
{
    qputenv("MALTWRIGHT_SPLASH_MS", "20");
    WriteSetting(QStringLiteral("Settings"), QStringLiteral("ShowAssistantAtStartup"), QStringLiteral("False"));
    bool doneDuringSplash = true;
    SetModalHandler([&](QDialog &d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmSplash"));
        doneDuringSplash = main->SplashDone();
        return d.exec();
    });
    main->show(); // the start-up runs once the window shows
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->Started() && !QApplication::activeModalWidget(); }));
    SetModalHandler([this](QDialog &d) { return OnModal(d); });
    qunsetenv("MALTWRIGHT_SPLASH_MS");
    EXPECT_FALSE(doneDuringSplash);
    EXPECT_TRUE(main->SplashDone());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); }))
        << "active: "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
}

TEST_F(MainWindowTest, MissingDatabaseIsFatalAndCreatesNoFile)
{
    const QString path = dir.filePath(QStringLiteral("Maltwright.db"));
    ASSERT_TRUE(QFile::remove(path));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Could not open Maltwright database!\r\n"), vbOK,
                               QStringLiteral("Fatal Error"));
        main->MDIForm_Load();
        main->RunStartup();
    }
    EXPECT_EQ(MainDatabase(), nullptr);
    EXPECT_EQ(endCodes, QList<int>{1});
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(UserDatabasePath()));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    // The settings read so far are written on this path too.
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("HopSocks")), QStringLiteral("True"));
}

TEST_F(MainWindowTest, DatabaseHeldElsewhereIsFatal)
{
    ASSERT_TRUE(QDir().mkpath(UserDataFolder()));
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("Maltwright.db")), UserDatabasePath()));
    Database other = Database::openExclusive(UserDatabasePath());
    const int previous = Database::SetDefaultBusyTimeout(50);
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Could not open Maltwright database!"), vbOK,
                               QStringLiteral("Fatal Error"));
        main->RunStartup();
    }
    Database::SetDefaultBusyTimeout(previous);
    EXPECT_EQ(MainDatabase(), nullptr);
    EXPECT_EQ(endCodes, QList<int>{1});
}

TEST_F(MainWindowTest, EmptyOrForeignFileInPlaceOfTheDatabaseIsFatalAndLeftAsItWas)
{
    const QString path = dir.filePath(QStringLiteral("Maltwright.db"));
    struct Case {
        const char *name;
        std::function<void()> make;
        QString detail;
    };
    // As the template, while the user has no database yet: nothing is copied.
    const std::vector<Case> cases = {
        {"empty file", [&] { WriteFile(path, QByteArray()); }, QStringLiteral("not a database")},
        {"another program's database",
         [&] { Database::openOrCreate(path).exec(QStringLiteral("CREATE TABLE NOTES (TEXT TEXT)")); },
         QStringLiteral("is not a Maltwright database")},
        {"text file", [&] { WriteFile(path, QByteArray(600, 'x')); }, QStringLiteral("not a database")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::remove(path));
        c.make();
        const QByteArray before = FileBytes(path);
        const QString shown = FatalStart();
        EXPECT_TRUE(shown.contains(c.detail)) << shown.toStdString();
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(QDir(UserDataFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList())
            << "no copy, whole or half, is left for the user";
    }
}

// The user's own file damaged: refused at start-up, never changed. A table that lacks a
// column counts as damaged, and so does a file from a newer program.
TEST_F(MainWindowTest, DamagedUserDatabaseIsFatalAndLeftAsItWas)
{
    const QString user = UserDatabasePath();
    struct Case {
        const char *name;
        const char *damage;
        QString detail;
    };
    const Case cases[] = {
        {"recipes without notes", "ALTER TABLE RECIPES DROP COLUMN NOTES",
         QStringLiteral("table RECIPES has no column NOTES")},
        {"hops without a key",
         "DROP TRIGGER HOPS_NAME_KEY_INSERT; DROP TRIGGER HOPS_NAME_KEY_UPDATE; DROP INDEX HOPS_NAME; "
         "ALTER TABLE HOPS DROP COLUMN NAME_KEY",
         QStringLiteral("table HOPS has no column NAME_KEY")},
        {"no yeast", "DROP TABLE YEAST", QStringLiteral("has no table YEAST")},
        {"newer program", "PRAGMA user_version = 99", QStringLiteral("newer version of Maltwright")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(user);
        ASSERT_TRUE(QDir().mkpath(UserDataFolder()));
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("Maltwright.db")), user));
        QFile::setPermissions(user, QFile::ReadOwner | QFile::WriteOwner);
        Database::openExisting(user).exec(QString::fromLatin1(c.damage));
        const QByteArray before = FileBytes(user);
        const QString shown = FatalStart();
        EXPECT_TRUE(shown.contains(c.detail)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(user))) << shown.toStdString();
        EXPECT_EQ(FileBytes(user), before);
    }
}

// The database beside the program is a template: the first start copies it for the
// user, and later starts use the user's copy whatever became of the template (a build
// or an update replaces it), so saved recipes stay.
TEST_F(MainWindowTest, RecipesLiveInTheUsersDatabaseNotInTheTemplate)
{
    const QString templ = dir.filePath(QStringLiteral("Maltwright.db"));
    const QByteArray shipped = FileBytes(templ);
    Start();
    EXPECT_EQ(QFileInfo(MainDatabase()->path()).canonicalFilePath(), QFileInfo(UserDatabasePath()).canonicalFilePath());
    AddRecipe(QStringLiteral("Kept Kölsch"));
    main->MDIForm_Unload();
    EXPECT_EQ(FileBytes(templ), shipped) << "the template is never written";

    // A rebuild puts a new template in place; then none at all.
    ASSERT_TRUE(QFile::remove(templ));
    {
        Database rebuilt = CreateDatabaseFromSchema(templ);
        rebuilt.run(QStringLiteral("INSERT INTO STYLES (NAME) VALUES ('Brand New Style')"));
    }
    for (bool withTemplate : {true, false}) {
        SCOPED_TRACE(withTemplate ? "new template" : "no template");
        if (!withTemplate) {
            ASSERT_TRUE(QFile::remove(templ));
        }
        main = std::make_unique<frmMain>();
        main->ProgramFolder = dir.path();
        Start();
        EXPECT_TRUE(MainDatabase()
                        ->scalar(QStringLiteral("SELECT 1 FROM RECIPES WHERE NAME_KEY = NAMEKEY(?1)"),
                                 QStringLiteral("KEPT KÖLSCH"))
                        .isValid());
        EXPECT_FALSE(
            MainDatabase()->scalar(QStringLiteral("SELECT 1 FROM STYLES WHERE NAME = 'Brand New Style'")).isValid());
        main->MDIForm_Unload();
    }
    EXPECT_EQ(QDir(UserDataFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Maltwright.db")});
}

TEST_F(MainWindowTest, StoredValuesOutOfRangeOrNotNumbersFallBack)
{
    const QString s = QStringLiteral("Settings");
    WriteSetting(s, QStringLiteral("IconStyle"), QStringLiteral("5"));
    WriteSetting(s, QStringLiteral("HopForm"), QStringLiteral("9"));
    WriteSetting(s, QStringLiteral("IBUMethod"), QStringLiteral("-1"));
    WriteSetting(s, QStringLiteral("Packaging"), QStringLiteral("abc"));
    WriteSetting(s, QStringLiteral("DoAutoSaveEvery"), QStringLiteral("soon"));
    WriteSetting(s, QStringLiteral("HopSocks"), QString());
    WriteSetting(s, QStringLiteral("ChildState"), QStringLiteral("1"));
    WriteSetting(s, QStringLiteral("GridTotalBg"), QStringLiteral("99999999999"));
    WriteSetting(s, QStringLiteral("CopyHeaders"), QStringLiteral("-1"));
    // Far off every screen.
    WriteSetting(s, QStringLiteral("MainLeft"), QStringLiteral("-900000"));
    WriteSetting(s, QStringLiteral("MainTop"), QStringLiteral("900000"));
    Start();
    EXPECT_EQ(main->IconStyle, 2); // the last image set
    // The windows' icon is the recipe picture of that set.
    EXPECT_EQ(QApplication::windowIcon().pixmap(36).toImage(),
              ListImage(2, ImageList::Large, QStringLiteral("document")).toImage());
    EXPECT_EQ(main->HopForm, 0);
    EXPECT_EQ(main->IBUMethod, IbuMethod::Tinseth);
    EXPECT_EQ(main->Packaging, PackagingKind::Bottling);
    EXPECT_EQ(main->DoAutoSaveEvery, 5);
    EXPECT_TRUE(main->HopSocks);
    EXPECT_EQ(main->ChildState(), ChildWindowState::Normal);
    EXPECT_EQ(main->GridTotalBg, 65280u);
    EXPECT_TRUE(main->CopyHeaders);
    EXPECT_EQ(main->x(), TwipsToPixelsX(1000));
    EXPECT_EQ(main->y(), TwipsToPixelsY(1000));
    EXPECT_EQ(main->width(), TwipsToPixelsX(6500));
}

// Settings are written a second after they change (and at shut-down); while nothing
// changes the writer does not run, so an idle program sleeps.
TEST_F(MainWindowTest, ChangedSettingsAreWrittenBeforeShutDown)
{
    Start();
    QTimer *writer = main->findChild<QTimer *>(QStringLiteral("tmrSaveSettings"));
    ASSERT_NE(writer, nullptr);
    WaitForInput();
    EXPECT_FALSE(writer->isActive()); // nothing changed: nothing wakes the program
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("AppendRows")), kAbsent);

    main->mnuEditAppendFlag->trigger(); // Ctrl+I
    EXPECT_TRUE(main->AppendRows);
    main->AddToMRU(QStringLiteral("Porter"));
    WaitForInput();
    EXPECT_TRUE(writer->isActive());
    for (int waited = 0; writer->isActive() && waited < 5000; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("AppendRows")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("MRU"), QStringLiteral("File0")), QStringLiteral("Porter"));
    // Unchanged values are not rewritten.
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("HopSocks")), kAbsent);
    WaitForInput();
    EXPECT_FALSE(writer->isActive()); // written: asleep again
}

// The first start shows the assistant once the splash has gone; its choice runs after it
// closed, and its check box decides the next start.
TEST_F(MainWindowTest, FirstStartShowsTheAssistantWhoseChoiceRunsOnceItHasClosed)
{
    assistant = [this](frmAssistant &window) {
        EXPECT_TRUE(window.chkShowAtStartup->isChecked());
        window.chkShowAtStartup->setChecked(false);
        const QPoint onNew = window.lbl[0]->geometry().center();
        window.Form_MouseMove(onNew);
        window.Form_MouseDown();
        window.Form_MouseUp();
        EXPECT_TRUE(main->Documents().isEmpty()); // not while the assistant is open
        return window.result();
    };
    Start();
    EXPECT_EQ(assistantShown, 1);
    EXPECT_EQ(main->Documents().size(), 1); // New
    EXPECT_FALSE(main->ShowAssistantAtStartup);
    Inside(main->Documents().constFirst())->Changed = false;
    main->close();
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("ShowAssistantAtStartup")), QStringLiteral("False"));

    main = std::make_unique<frmMain>();
    main->ProgramFolder = dir.path();
    assistant = nullptr;
    Start();
    EXPECT_EQ(assistantShown, 1);
    main->mnuToolsAssistant->trigger(); // F3 shows it whatever the setting
    EXPECT_EQ(assistantShown, 2);
}

// Shut-down writes every value in one write of the settings file, not one per value.
TEST_F(MainWindowTest, ShutDownWritesTheSettingsFileOnce)
{
    Start();
    main->AddToMRU(QStringLiteral("Porter"));
    const QFileInfo file(
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quellmoor"), QStringLiteral("Maltwright"))
            .fileName());
    QDir().mkpath(file.absolutePath());
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    // Each write of the file puts a new copy in its place (or creates it).
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(file.absolutePath()).constData(), IN_MOVED_TO | IN_CREATE), 0);
    main->close();
    int writes = 0;
    alignas(inotify_event) char buffer[8192];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (event->len > 0 && QString::fromUtf8(event->name) == file.fileName())
                ++writes;
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("GridTotalFg")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("MRU"), QStringLiteral("File0")), QStringLiteral("Porter"));
}

// Placement values are brought within the screens before any arithmetic, so values at
// the ends of the number range give a usable window, and that is what is written back.
TEST_F(MainWindowTest, PlacementBeyondTheScreensIsClampedBeforeUse)
{
    QRect screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens |= screen->availableGeometry();
    ASSERT_FALSE(screens.isEmpty());
    const struct {
        const char *left, *top, *width, *height;
    } cases[] = {
        {"-1e308", "1000", "6500", "6500"},   {"1000", "1000", "1e308", "6500"}, {"-1e308", "-1e308", "1e308", "1e308"},
        {"1e308", "1e308", "-1e308", "6500"}, {"1000", "1000", "6500", "1e308"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.top + " " + c.width + " " + c.height);
        const QString s = QStringLiteral("Settings");
        WriteSetting(s, QStringLiteral("MainLeft"), QString::fromLatin1(c.left));
        WriteSetting(s, QStringLiteral("MainTop"), QString::fromLatin1(c.top));
        WriteSetting(s, QStringLiteral("MainWidth"), QString::fromLatin1(c.width));
        WriteSetting(s, QStringLiteral("MainHeight"), QString::fromLatin1(c.height));
        main = std::make_unique<frmMain>();
        main->MDIForm_Load();
        const QRect placed(main->pos(), main->size());
        EXPECT_TRUE(placed.intersects(screens)) << placed.x() << "," << placed.y();
        EXPECT_LE(placed.width(), screens.width());
        EXPECT_LE(placed.height(), screens.height());
        main->WriteSettings(true);
        EXPECT_LE(Stored(s, QStringLiteral("MainWidth")).toDouble(), PixelsToTwipsX(screens.width()));
        EXPECT_LE(Stored(s, QStringLiteral("MainHeight")).toDouble(), PixelsToTwipsY(screens.height()));
        EXPECT_GE(Stored(s, QStringLiteral("MainLeft")).toDouble(), PixelsToTwipsX(screens.left()));
    }
}

// Every window's F1 below the main window reaches the help pages from start-up to shut-down.
TEST_F(MainWindowTest, HelpHooksOfEveryWindowShowTheHelpPagesWhileTheProgramRuns)
{
    HelpTestFolder help;
    help.AddContext(QStringLiteral("frmColor"), QStringLiteral("?"), QStringLiteral("colour-scales.html"));
    const QString name = QStringLiteral("frmColor"), context = QStringLiteral("?");
    const std::function<void()> asks[] = {
        [&] { ShowIngredientHelp(name, context); },
        [&] { ShowLibraryHelp(name, context); },
        [&] {
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            HandleEditorHelpKey(&f1, name);
        },
        [&] {
            const ToolHelpHook hook = SetToolHelpHook({});
            SetToolHelpHook(hook);
            if (hook)
                hook(name, context);
        },
    };
    Start();
    for (const auto &ask : asks)
        ask();
    EXPECT_EQ(help.opened.size(), std::size(asks));
    main->close();
    for (const auto &ask : asks)
        ask();
    EXPECT_EQ(help.opened.size(), std::size(asks));
}

TEST_F(MainWindowTest, TheSplashStaysItsFullSecond)
{
    frmSplash splash(main.get());
    EXPECT_EQ(splash.tmrQuit->interval(), 1000);
    EXPECT_EQ(splash.tmrQuit->timerType(), Qt::PreciseTimer);
}

// ---- Document windows ------------------------------------------------------------------------

TEST_F(MainWindowTest, UntitledNumbersKeepCountingAfterWindowsClose)
{
    Start();
    main->mnuFileNew->trigger();
    main->mnuFileNew->trigger();
    QList<frmDocument *> docs = main->Documents();
    ASSERT_EQ(docs.size(), 2);
    EXPECT_EQ(docs.at(0)->windowTitle(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(docs.at(1)->windowTitle(), QStringLiteral("Untitled 2"));
    EXPECT_EQ(main->ActiveChild(), docs.at(1));
    EXPECT_TRUE(main->mnuFileCloseAll->isEnabled());
    EXPECT_TRUE(main->mnuWindowCascade->isEnabled());

    main->mnuFileCloseAll->trigger();
    EXPECT_TRUE(main->Documents().isEmpty());
    EXPECT_FALSE(main->mnuFileClose->isEnabled());
    EXPECT_FALSE(main->mnuFileSaveAs->isEnabled());
    EXPECT_FALSE(main->mnuWindowCascade->isEnabled());
    EXPECT_EQ(main->mnuEditUndo->text(), QStringLiteral("&Undo "));

    main->mnuFileNew->trigger();
    ASSERT_EQ(main->Documents().size(), 1);
    EXPECT_EQ(main->Documents().first()->windowTitle(), QStringLiteral("Untitled 3"));
    EXPECT_EQ(Inside(main->Documents().first())->Key, QStringLiteral("2"));
}

// Every window takes the next number, a recipe's window too (it shows it when its name is
// cleared); a window that is never kept, for a recipe that could not be read or one that
// could not be built, gives its number back: no number goes to no window.
TEST_F(MainWindowTest, UntitledNumbersSkipNoneForWindowsThatWereNeverKept)
{
    Start();
    AddRecipe(QStringLiteral("Dunkel"));
    const int broken = AddRecipe(QStringLiteral("Broken Bock"));
    MainDatabase()->run(QStringLiteral("INSERT INTO RECIPE_HOPS (RECIPE_ID, ROW_ID, HOP_FORM) VALUES (?1, -1, 0)"),
                        broken);
    auto newTitle = [&] {
        main->mnuFileNew->trigger();
        return main->ActiveChild() ? main->ActiveChild()->windowTitle() : QString();
    };
    EXPECT_EQ(newTitle(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(newTitle(), QStringLiteral("Untitled 2"));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Broken Bock"), vbOK, QStringLiteral("Could not open recipe"));
        main->LoadDoc(QStringLiteral("Broken Bock"));
    }
    ASSERT_EQ(main->Documents().size(), 2);
    EXPECT_EQ(newTitle(), QStringLiteral("Untitled 3"));
    {
        // The style list cannot be read: no window.
        MainDatabase()->exec(QStringLiteral("ALTER TABLE STYLES RENAME TO STYLES_AWAY"));
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Error creating a new recipe:"), vbOK);
        main->mnuFileNew->trigger();
        MainDatabase()->exec(QStringLiteral("ALTER TABLE STYLES_AWAY RENAME TO STYLES"));
    }
    ASSERT_EQ(main->Documents().size(), 3);
    main->LoadDoc(QStringLiteral("Dunkel"));
    ASSERT_EQ(main->Documents().size(), 4);
    EXPECT_EQ(Inside(main->Documents().last())->Untitled_Seq_Num, 4);
    EXPECT_EQ(newTitle(), QStringLiteral("Untitled 5"));
}

TEST_F(MainWindowTest, CancelOnTheSecondUnsavedDocumentStopsTheExitAfterTheFirstClosed)
{
    Start();
    for (int i = 0; i < 3; ++i) {
        main->mnuFileNew->trigger();
        Inside(main->Documents().last())->MarkChanged();
    }
    const QList<frmDocument *> docs = main->Documents();
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Recipe 'Untitled 1' has changed. Do you wish to save your changes?"), vbNo,
                     QStringLiteral("Unsaved Changes"));
        boxes.expect(QStringLiteral("Recipe 'Untitled 2' has changed. Do you wish to save your changes?"), vbCancel,
                     QStringLiteral("Unsaved Changes"));
        EXPECT_FALSE(main->close());
    }
    EXPECT_EQ(main->Documents(), (QList<frmDocument *>{docs.at(1), docs.at(2)}));
    EXPECT_TRUE(endCodes.isEmpty());
    EXPECT_NE(MainDatabase(), nullptr);
    EXPECT_EQ(Stored(QStringLiteral("Settings"), QStringLiteral("HopSocks")), kAbsent); // nothing written
}

// The user's database no longer where the program opened it (its data folder removed, or
// another file put in its place), or no longer held for it alone (its locks lost where the
// system gives only plain record locks), before the run's first save or after one: File > Save is
// refused in the words of the failure, the recipe stays changed, and File > Exit answered
// Yes stays in the program rather than ending as if the change had been saved. With the
// file in place the same steps save and end.
struct DatabaseMove {
    const char *name;
    bool savedBefore;
    QString (*move)(); // moves the database away: the words of the refusal; none where it stays
    int code = SQLITE_READONLY_DBMOVED;
    bool plainLocks = false; // the system taken to give no locks of the open file description
};

QString RemoveDataFolder()
{
    const QString folder = QFileInfo(UserDataFolder()).canonicalFilePath();
    EXPECT_TRUE(QDir(folder).removeRecursively());
    return QStringLiteral("The folder \"%1\" no longer exists.").arg(folder);
}

QString ReplaceDatabaseFile()
{
    const QString path = QFileInfo(UserDatabasePath()).canonicalFilePath();
    const QString other = path + QStringLiteral(".other");
    EXPECT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db"), other));
    EXPECT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
    return QStringLiteral("The file \"%1\" was replaced by another file.").arg(path);
}

// The hold on the database lost, as the toolkit's file dialog loses it where the system
// gives only plain record locks: it opens the file to learn its type and closes it again.
QString CloseADescriptorOfTheDatabase()
{
    const QString path = QFileInfo(UserDatabasePath()).canonicalFilePath();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    ::close(fd);
    return QStringLiteral("The file \"%1\" is no longer locked for Maltwright alone: another program may have "
                          "changed it since, so nothing was written to it. Close Maltwright and start it again.")
        .arg(path);
}

class MovedDatabaseTest : public MainWindowFixture, public testing::WithParamInterface<DatabaseMove>
{
protected:
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        RefuseDescriptionLocks(false);
    }
};

TEST_P(MovedDatabaseTest, ASaveToADatabaseNoLongerWhereItWasOpenedIsRefusedAndSoIsTheExit)
{
    RefuseDescriptionLocks(GetParam().plainLocks);
    Start();
    main->mnuFileNew->trigger();
    frmDocument *doc = main->ActiveChild();
    ASSERT_NE(doc, nullptr);
    Inside(doc)->txtName->setText(QStringLiteral("Gone Ale"));
    Inside(doc)->FolderID = 0;
    if (GetParam().savedBefore) {
        main->mnuFileSave->trigger();
        ASSERT_FALSE(Inside(doc)->Changed);
    }
    const QString words = GetParam().move();
    Inside(doc)->txtNotes->setPlainText(QStringLiteral("Dry hop on day three."));
    ASSERT_TRUE(Inside(doc)->Changed);
    const QString refusal = QStringLiteral("Error during save:\r\n%1 (%2)").arg(words).arg(GetParam().code);
    {
        ScriptedMessages boxes;
        if (!words.isEmpty())
            boxes.expect(refusal, vbOK, QStringLiteral("Error"));
        main->mnuFileSave->trigger();
        EXPECT_EQ(boxes.shown().size(), words.isEmpty() ? 0 : 1);
    }
    EXPECT_EQ(Inside(doc)->Changed, !words.isEmpty());
    EXPECT_EQ(main->mnuFileSave->isEnabled(), !words.isEmpty());
    if (words.isEmpty()) {
        EXPECT_EQ(MainDatabase()->scalar(QStringLiteral("SELECT NOTES FROM RECIPES")).toString(),
                  QStringLiteral("Dry hop on day three."));
        EXPECT_TRUE(main->close());
        EXPECT_EQ(endCodes, QList<int>{0});
        return;
    }
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Recipe 'Gone Ale' has changed. Do you wish to save your changes?"), vbYes,
                     QStringLiteral("Unsaved Changes"));
        boxes.expect(refusal, vbOK, QStringLiteral("Error"));
        EXPECT_FALSE(main->close());
        EXPECT_EQ(boxes.shown().size(), 2);
    }
    EXPECT_EQ(main->Documents(), QList<frmDocument *>{doc});
    EXPECT_TRUE(Inside(doc)->Changed);
    EXPECT_TRUE(endCodes.isEmpty());
    // The brewer can still leave without the change.
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("has changed"), vbNo, QStringLiteral("Unsaved Changes"));
        EXPECT_TRUE(main->close());
    }
    EXPECT_EQ(endCodes, QList<int>{0});
}

INSTANTIATE_TEST_SUITE_P(Moves, MovedDatabaseTest,
                         testing::Values(DatabaseMove{"LeftInPlace", true, [] { return QString(); }},
                                         DatabaseMove{"FolderRemovedAfterASave", true, RemoveDataFolder},
                                         DatabaseMove{"FolderRemovedBeforeAnySave", false, RemoveDataFolder},
                                         DatabaseMove{"FileReplacedAfterASave", true, ReplaceDatabaseFile},
                                         DatabaseMove{"HoldLostAfterASave", true, CloseADescriptorOfTheDatabase,
                                                      SQLITE_IOERR_LOCK, true},
                                         DatabaseMove{"HoldLostBeforeAnySave", false, CloseADescriptorOfTheDatabase,
                                                      SQLITE_IOERR_LOCK, true}),
                         [](const testing::TestParamInfo<DatabaseMove> &info) { return std::string(info.param.name); });

// A save that would grow the database past the process's file size limit is refused in the
// system's words, not SQLite's "disk I/O error", and the program goes on: the recipe stays
// changed with its notes, the database as it was, and with room again the same save goes
// through.
TEST_F(MainWindowTest, ASaveThatWouldGrowTheDatabasePastTheFileSizeLimitIsRefusedInWords)
{
    Start();
    main->mnuFileNew->trigger();
    frmDocument *doc = main->ActiveChild();
    ASSERT_NE(doc, nullptr);
    Inside(doc)->txtName->setText(QStringLiteral("Long Notes Ale"));
    Inside(doc)->FolderID = 0;
    const QString notes = QStringLiteral("Stir the mash every ten minutes. ").repeated(3000).trimmed();
    Inside(doc)->txtNotes->setPlainText(notes);
    const QString database = QFileInfo(UserDatabasePath()).canonicalFilePath();
    const QByteArray before = FileBytes(database);
    {
        FileSizeLimit full(rlim_t(before.size()));
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Error during save:\r\nFile too large (%1)").arg(SQLITE_IOERR_WRITE), vbOK,
                     QStringLiteral("Error"));
        main->mnuFileSave->trigger();
        EXPECT_EQ(boxes.shown().size(), 1);
    }
    EXPECT_TRUE(Inside(doc)->Changed);
    EXPECT_TRUE(main->mnuFileSave->isEnabled());
    EXPECT_EQ(Inside(doc)->txtNotes->toPlainText(), notes);
    EXPECT_EQ(FileBytes(database), before);

    main->mnuFileSave->trigger();
    EXPECT_FALSE(Inside(doc)->Changed);
    EXPECT_EQ(MainDatabase()->scalar(QStringLiteral("SELECT NOTES FROM RECIPES")).toString(), notes);
}

TEST_F(MainWindowTest, CloseAllStopsAtTheWindowThatStaysOpen)
{
    Start();
    for (int i = 0; i < 3; ++i)
        main->mnuFileNew->trigger();
    Inside(main->Documents().at(1))->MarkChanged();
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Untitled 2"), vbCancel, QStringLiteral("Unsaved Changes"));
        main->mnuFileCloseAll->trigger();
    }
    ASSERT_EQ(main->Documents().size(), 2);
    EXPECT_EQ(Inside(main->Documents().at(0))->Untitled_Seq_Num, 2);
    EXPECT_EQ(Inside(main->Documents().at(1))->Untitled_Seq_Num, 3);
}

TEST_F(MainWindowTest, SaveAsNamesAnUntitledRecipeWhichThenOpensFromTheRecentList)
{
    Start();
    EXPECT_FALSE(main->mnuFileDelete->isEnabled()); // nothing stored yet
    main->mnuFileNew->trigger();
    frmDocument *doc = main->ActiveChild();
    ASSERT_NE(doc, nullptr);

    QString proposed;
    openSave = [&](frmOpenSave &d) {
        proposed = d.txtName->text();
        EXPECT_EQ(d.Style(), 1);
        EXPECT_EQ(d.NodeKey(), QStringLiteral("F:0"));
        d.txtName->setText(QStringLiteral("  Brewer's Best & Co "));
        d.cmdOK_Click();
        return d.result();
    };
    main->mnuFileSaveAs->trigger();
    EXPECT_EQ(proposed, QStringLiteral("Untitled 1"));
    EXPECT_EQ(doc->OrigName().trimmed(), QStringLiteral("Brewer's Best & Co"));
    EXPECT_EQ(Inside(doc)->FolderID, 0);
    EXPECT_FALSE(Inside(doc)->Changed);
    EXPECT_TRUE(main->mnuFileDelete->isEnabled());
    EXPECT_TRUE(main->mnuFileOpen->isEnabled());
    ASSERT_TRUE(main->mnuFileMRU[0]->isVisible());
    EXPECT_EQ(main->mnuFileMRU[0]->text(), QStringLiteral("&1 Brewer's Best && Co"));
    EXPECT_TRUE(main->findChild<QAction *>(QStringLiteral("mnuFileBar7"))->isVisible());

    // Closing and choosing the entry opens it again; an open window is only brought forward.
    FrameOf(doc)->close();
    ASSERT_TRUE(main->Documents().isEmpty());
    main->mnuFileMRU[0]->trigger();
    ASSERT_EQ(main->Documents().size(), 1);
    frmDocument *reopened = main->Documents().first();
    EXPECT_EQ(Inside(reopened)->txtName->text(), QStringLiteral("Brewer's Best & Co"));
    EXPECT_EQ(Inside(reopened)->Untitled_Seq_Num, 2);
    main->mnuFileMRU[0]->trigger();
    EXPECT_EQ(main->Documents().size(), 1);
}

TEST_F(MainWindowTest, LoadDocMatchesTheStoredNameAsTheDatabaseDoesAndBringsItsWindowForward)
{
    Start();
    AddRecipe(QStringLiteral("Dunkel"));
    AddRecipe(QStringLiteral("Märzen"));
    int beeps = 0;
    auto previousBeep = SetBeepHandler([&] { ++beeps; });
    main->LoadDoc(QStringLiteral("Dunkel"));
    ASSERT_EQ(main->Documents().size(), 1);
    EXPECT_EQ(main->Documents().first()->windowTitle(), QStringLiteral("Dunkel"));
    main->LoadDoc(QStringLiteral("Dunkel"));
    EXPECT_EQ(main->Documents().size(), 1);
    EXPECT_EQ(beeps, 1);
    // Another case or surrounding blanks name the same stored recipe: still one window.
    for (const QString &name : {QStringLiteral("DUNKEL"), QStringLiteral(" dunkel  ")}) {
        main->LoadDoc(name);
        EXPECT_EQ(main->Documents().size(), 1) << name.toStdString();
    }
    EXPECT_EQ(beeps, 3);
    main->LoadDoc(QStringLiteral("MÄRZEN"));
    ASSERT_EQ(main->Documents().size(), 2);
    // The window takes the stored name's letters.
    EXPECT_EQ(main->Documents().at(1)->windowTitle(), QStringLiteral("Märzen"));
    EXPECT_EQ(main->Documents().at(1)->OrigName(), QStringLiteral("Märzen"));
    EXPECT_EQ(main->MRUList.value(0), QStringLiteral("Märzen"));
    main->LoadDoc(QStringLiteral("märzen"));
    EXPECT_EQ(main->Documents().size(), 2);
    EXPECT_EQ(beeps, 4);
    SetBeepHandler(previousBeep);
}

// A recipe picked in File > Open becomes the active document, whichever window had the
// keys before: the dialog is shown, picked from with the mouse and closed as a brewer does,
// and then the frame is made active again, as the window manager does. Giving the frame its
// keys back must not bring the window that had them before forward again.
TEST_F(MainWindowTest, ARecipeOpenedOrBroughtForwardBecomesTheActiveDocument)
{
    Start();
    for (const char *name : {"Alpha", "Beta", "Gamma"})
        AddRecipe(QString::fromLatin1(name));
    main->CheckEnableDelete();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    auto documentNamed = [&](const char *name) -> frmDocument * {
        for (frmDocument *doc : main->Documents()) {
            if (doc->windowTitle() == QLatin1String(name))
                return doc;
        }
        return nullptr;
    };
    auto clickInto = [&](frmDocument *doc) {
        QLineEdit *field = Inside(doc)->txtTotalVol;
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        ASSERT_EQ(main->mdiArea->activeSubWindow(), FrameOf(doc));
        ASSERT_EQ(QApplication::focusWidget(), field);
    };
    const struct {
        const char *opened;
        bool closedFirst; // the window that had the keys was closed before File > Open
    } cases[] = {{"Alpha", true}, {"Gamma", false}, {"Alpha", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.opened) + (c.closedFirst ? ", closed first" : ""));
        main->mnuFileCloseAll->trigger();
        main->LoadDoc(QStringLiteral("Alpha"));
        main->LoadDoc(QStringLiteral("Beta"));
        main->mnuWindowTileVertical->trigger();
        if (c.closedFirst) {
            clickInto(documentNamed("Alpha"));
            main->mnuFileClose->trigger();
            ASSERT_EQ(main->ActiveChild(), documentNamed("Beta"));
        } else {
            clickInto(documentNamed("Beta"));
        }
        openSave = [&](frmOpenSave &d) {
            d.setWindowModality(Qt::ApplicationModal);
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            QAbstractItemView *view = d.lvNames->ActiveView();
            int row = 0;
            while (row < d.lvNames->RowCount() && d.lvNames->Text(row) != QLatin1String(c.opened))
                ++row;
            const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            return d.result();
        };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        QCoreApplication::processEvents();

        frmDocument *opened = documentNamed(c.opened);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(main->mdiArea->activeSubWindow(), FrameOf(opened));
        EXPECT_EQ(main->ActiveChild(), opened);
        EXPECT_EQ(main->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), FrameOf(opened));
        // The keys go to that window: its frame or a control in it.
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == FrameOf(opened) || FrameOf(opened)->isAncestorOf(focus));
    }
    EXPECT_EQ(openSaveShown, 3);
    for (frmDocument *doc : main->Documents())
        Inside(doc)->Changed = false;
}

TEST_F(MainWindowTest, DamagedRecipeIsRefusedByNameAndItsWindowClosed)
{
    Start();
    const int id = AddRecipe(QStringLiteral("Broken Bock"));
    MainDatabase()->run(QStringLiteral("INSERT INTO RECIPE_HOPS (RECIPE_ID, ROW_ID, HOP_FORM) VALUES (?1, -1, 0)"), id);
    main->mnuFileNew->trigger(); // another window stays as it is
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Recipe 'Broken Bock' could not be opened:"), vbOK,
                               QStringLiteral("Could not open recipe"));
        main->LoadDoc(QStringLiteral("Broken Bock"));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(boxes.shown().at(0).text.endsWith(
            QStringLiteral("A hop has 0 as its row, which is not between 1 and 10001.")));
    }
    ASSERT_EQ(main->Documents().size(), 1);
    EXPECT_EQ(main->Documents().first()->windowTitle(), QStringLiteral("Untitled 1"));
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(main->MRUList.isEmpty());

    main->mnuFileCloseAll->trigger();
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Broken Bock"), vbOK, QStringLiteral("Could not open recipe"));
        main->LoadDoc(QStringLiteral("Broken Bock"));
    }
    EXPECT_TRUE(main->Documents().isEmpty());
    EXPECT_TRUE(main->mdiArea->subWindowList().isEmpty());
    EXPECT_FALSE(main->mnuFileClose->isEnabled());
}

// Every recipe File > Open lists opens when picked: also one stored with blanks around
// its name or with no name at all (by another program, or an import).
TEST_F(MainWindowTest, EveryListedRecipeOpensFromFileOpen)
{
    Start();
    for (const QString &stored :
         {QStringLiteral("  Spaced Stout "), QString(QLatin1String("")), QStringLiteral("Plain Porter")})
        AddRecipe(stored);
    main->CheckEnableDelete(); // stored recipes: File > Open is available
    ASSERT_TRUE(main->mnuFileOpen->isEnabled());
    QStringList listed;
    for (const QString &stored : {QStringLiteral("  Spaced Stout "), QString(QLatin1String(""))}) {
        SCOPED_TRACE(stored.toStdString());
        openSave = [&](frmOpenSave &d) {
            d.show();
            QCoreApplication::processEvents();
            listed.clear();
            for (int row = 0; row < d.lvNames->RowCount(); ++row)
                listed << d.lvNames->Text(row);
            QAbstractItemView *view = d.lvNames->ActiveView();
            const QPoint at = view->visualRect(view->model()->index(int(listed.indexOf(stored)), 0)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            return d.result();
        };
        main->mnuFileOpen->trigger();
        EXPECT_EQ(listed.size(), 3);
        ASSERT_EQ(main->Documents().size(), 1);
        EXPECT_EQ(Inside(main->Documents().first())->txtName->text(), stored);
        main->mnuFileCloseAll->trigger();
    }
    // Nothing typed and nothing stored without a name: the dialog stays open.
    MainDatabase()->run(QStringLiteral("DELETE FROM RECIPES WHERE NAME_KEY = ''"));
    openSave = [&](frmOpenSave &d) {
        d.txtName->clear();
        d.cmdOK_Click();
        EXPECT_EQ(d.result(), 0);
        d.cmdCancel_Click();
        return d.result();
    };
    main->mnuFileOpen->trigger();
    EXPECT_TRUE(main->Documents().isEmpty());
}

TEST_F(MainWindowTest, SaveAllSendsEachUntitledDocumentThroughTheDialog)
{
    Start();
    main->mnuFileNew->trigger();
    main->mnuFileNew->trigger();
    Inside(main->Documents().at(0))->MarkChanged();
    QStringList proposed;
    openSave = [&](frmOpenSave &d) {
        proposed << d.txtName->text();
        d.cmdCancel_Click();
        return d.result();
    };
    EXPECT_TRUE(main->mnuFileSaveAll->isEnabled());
    main->mnuFileSaveAll->trigger();
    EXPECT_EQ(proposed, (QStringList{QStringLiteral("Untitled 1"), QStringLiteral("Untitled 2")}));
    // Quietly (auto-save) an untitled document is passed by without a dialog.
    EXPECT_FALSE(main->SaveRecipe(main->Documents().at(0), true));
    EXPECT_EQ(openSaveShown, 2);
}

TEST_F(MainWindowTest, RecentEntryOfADeletedRecipeSaysSoAndStays)
{
    Start();
    main->AddToMRU(QStringLiteral("O'Hara's Stout"));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Recipe 'O'Hara's Stout' no longer exists!"), vbOK,
                     QStringLiteral("Could not find recipe"));
        main->mnuFileMRU[0]->trigger();
    }
    EXPECT_TRUE(main->Documents().isEmpty());
    EXPECT_EQ(main->mnuFileMRU[0]->text(), QStringLiteral("&1 O'Hara's Stout"));
}

TEST_F(MainWindowTest, RecentListReadsWithGapsAndDropsLeftEntriesAtShutDown)
{
    const QString mru = QStringLiteral("MRU");
    WriteSetting(mru, QStringLiteral("File0"), QStringLiteral("A"));
    WriteSetting(mru, QStringLiteral("File2"), QStringLiteral("B"));
    WriteSetting(mru, QStringLiteral("File3"), QStringLiteral("C"));
    WriteSetting(mru, QStringLiteral("File4"), QStringLiteral("Gone"));
    Start();
    EXPECT_EQ(main->mnuFileMRU[0]->text(), QStringLiteral("&1 A"));
    EXPECT_EQ(main->mnuFileMRU[1]->text(), QStringLiteral("&2 B"));
    EXPECT_FALSE(main->mnuFileMRU[4]->isVisible());

    main->RemoveFromMRU(QStringLiteral("gone "));
    main->RemoveFromMRU(QStringLiteral("c"));
    main->close();
    EXPECT_EQ(Stored(mru, QStringLiteral("File0")), QStringLiteral("A"));
    EXPECT_EQ(Stored(mru, QStringLiteral("File1")), QStringLiteral("B"));
    EXPECT_EQ(Stored(mru, QStringLiteral("File2")), kAbsent);
    EXPECT_EQ(Stored(mru, QStringLiteral("File3")), kAbsent);
    EXPECT_EQ(Stored(mru, QStringLiteral("File4")), kAbsent);
}

TEST_F(MainWindowTest, RecentCaptionsDoubleAmpersandsAndGiveTheNameBack)
{
    EXPECT_EQ(frmMain::MRUCaption(2, QStringLiteral("Salt & Pepper")), QStringLiteral("&3 Salt && Pepper"));
    EXPECT_EQ(frmMain::MRUNameFromCaption(QStringLiteral("&3 Salt && Pepper")), QStringLiteral("Salt & Pepper"));
}

// ---- Command state ---------------------------------------------------------------------------

TEST_F(MainWindowTest, PrintFollowsOpenDocumentsNotStoredRecipes)
{
    Start();
    AddRecipe(QStringLiteral("Mild"));
    main->CheckEnableDelete();
    EXPECT_TRUE(main->mnuFileDelete->isEnabled());
    EXPECT_FALSE(main->mnuFilePrint->isEnabled()); // no document open

    main->mnuFileNew->trigger();
    EXPECT_TRUE(main->mnuFilePrint->isEnabled());
    MainDatabase()->run(QStringLiteral("DELETE FROM RECIPES"));
    main->CheckEnableDelete();
    EXPECT_FALSE(main->mnuFileDelete->isEnabled());
    EXPECT_TRUE(main->mnuFilePrint->isEnabled()); // a document is still open
}

TEST_F(MainWindowTest, EveryCommandIsBuilt)
{
    for (QAction *item : main->findChildren<QAction *>()) {
        EXPECT_FALSE(item->toolTip().contains(QStringLiteral("not available yet"))) << item->objectName().toStdString();
    }
    EXPECT_EQ(main->mnuFileSaveAll->text(), QStringLiteral("Save A&ll"));
    EXPECT_EQ(main->mnuFileNew->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_TRUE(main->mnuFileReport->isVisible()); // the report wizard is reachable
}

// The whole menu bar as it stands before any document opens: each menu's items in order
// with their names, captions, shortcuts and states ("-" a separator).
TEST_F(MainWindowTest, TheMenuBarListsEveryCommandInItsPlace)
{
    QStringList shown;
    for (QAction *title : main->menuBar()->actions()) {
        QMenu *menu = title->menu();
        ASSERT_NE(menu, nullptr);
        shown.append(menu->objectName() + u' ' + menu->title());
        for (QAction *a : menu->actions()) {
            if (a->isSeparator()) {
                shown.append(QStringLiteral("  - ") + a->objectName()
                             + (a->isVisible() ? QString() : QStringLiteral(" hidden")));
                continue;
            }
            if (!a->isVisible())
                continue; // the empty recent-recipe entries
            QString line = QStringLiteral("  ") + a->objectName() + u' ' + a->text();
            if (!a->shortcut().isEmpty())
                line += u' ' + a->shortcut().toString();
            line += a->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off");
            if (a->isCheckable())
                line += QStringLiteral(" check");
            shown.append(line);
            EXPECT_EQ(main->findChildren<QAction *>(a->objectName()).size(), 1) << a->objectName().toStdString();
        }
    }
    const QStringList expected{
        "mnuFile &File",
        "  mnuFileNew &New Ctrl+N on",
        "  mnuFileOpen &Open... Ctrl+O on",
        "  - mnuFileBar0",
        "  mnuFileClose &Close off",
        "  mnuFileCloseAll Clos&e All off",
        "  - mnuFileBar1",
        "  mnuFileSave &Save Ctrl+S off",
        "  mnuFileSaveAs Save &As... off",
        "  mnuFileSaveAll Save A&ll off",
        "  - mnuFileBar2",
        "  mnuFileImport &Import... on",
        "  mnuFileExport Expo&rt... on",
        "  - mnuFileBar3",
        "  mnuFileDelete &Delete... Ctrl+D on",
        "  - mnuFileBar4",
        "  mnuFilePrint &Print... Ctrl+P off",
        "  - mnuFileBar5",
        "  mnuFileReport Create Repor&t... on",
        "  - mnuFileBar6",
        "  - mnuFileBar7 hidden",
        "  mnuFileExit E&xit on",
        "mnuEdit &Edit",
        "  mnuEditUndo &Undo Ctrl+Z off",
        "  mnuEditRedo &Redo Ctrl+Y off",
        "  - mnuEditBar1",
        "  mnuEditCut Cu&t Ctrl+X off",
        "  mnuEditCopy &Copy Ctrl+C off",
        "  mnuEditPaste &Paste Ctrl+V off",
        "  mnuEditClear Delete off",
        "  mnuEditSelectAll Select &All Ctrl+A off",
        "  - mnuEditBar2",
        "  mnuEditInsert &Insert Row off",
        "  mnuEditDelete &Delete Row off",
        "  - mnuEditBar3",
        "  mnuEditAppendFlag &Append on Insert Ctrl+I on check",
        "mnuTools &Tools",
        "  mnuToolsDataSetup &Database Setup... F4 on",
        "  mnuToolsExplorer Recipe &Explorer... F5 on",
        "  mnuToolsAssistant Maltwright &Assistant... F3 on",
        "  - mnuToolBar1",
        "  mnuToolsResizeRecipe &Resize Recipe... off",
        "  mnuToolsChangeStrength Adjust &Strength... off",
        "  mnuToolsChangeBitterness Adjust &Bitterness... off",
        "  mnuToolsChangeCO2 Adjust &Carbonation... off",
        "  - mnuToolBar2",
        "  mnuToolsUnits Convert &Units... on",
        "  mnuToolsHydrometer &Hydrometer Calibration... on",
        "  mnuToolsColorScale Co&lor Scales... on",
        "  mnuToolsHopUtil Hop Utilization &Graphs... on",
        "  - mnuToolBar3",
        "  mnuToolsOptions &Options... F6 on",
        "mnuWindow &Window",
        "  mnuWindowCascade &Cascade off",
        "  mnuWindowTileHorizontal Tile &Horizontal off",
        "  mnuWindowTileVertical Tile &Vertical off",
        "mnuHelp &Help",
        "  mnuHelpContents &Contents... on",
        "  mnuHelpAuto &Help... F1 on",
        "  - mnuHelpBar",
        "  mnuHelpAbout &About Maltwright... on",
    };
    EXPECT_EQ(shown, expected);
}

TEST_F(MainWindowTest, EditCommandsWithoutADocumentDoNothing)
{
    Start();
    main->mnuEditUndo_Click();
    main->mnuEditInsert_Click();
    main->mnuEditCopy_Click();
    EXPECT_TRUE(main->Documents().isEmpty());
}

TEST_F(MainWindowTest, EditCommandsReachTheActiveDocument)
{
    Start();
    main->mnuFileNew->trigger();
    frmDocument *doc = main->ActiveChild();
    ASSERT_NE(doc, nullptr);
    Inside(doc)->SetOption(Inside(doc)->optKeg);
    ASSERT_TRUE(main->mnuEditUndo->isEnabled());
    main->mnuEditUndo->trigger();
    EXPECT_TRUE(Inside(doc)->optBottle->isChecked());
    main->mnuEditRedo->trigger();
    EXPECT_TRUE(Inside(doc)->optKeg->isChecked());

    Inside(doc)->SSTab1->setCurrentIndex(6); // other adjuncts
    const int rows = Inside(doc)->gridAdjuncts->Rows();
    main->mnuEditInsert_Click();
    EXPECT_EQ(Inside(doc)->gridAdjuncts->Rows(), rows + 1);

    // The clipboard commands are offered while a control that takes them has the focus.
    main->EnableCopyPaste(true, true);
    EXPECT_TRUE(main->mnuEditCopy->isEnabled());
    EXPECT_TRUE(main->mnuEditSelectAll->isEnabled());
    EXPECT_TRUE(main->mnuEditCut->isEnabled());
    EXPECT_TRUE(main->mnuEditClear->isEnabled());
}

TEST_F(MainWindowTest, DatabaseFailureOfAFileCommandIsReported)
{
    Start();
    main->AddToMRU(QStringLiteral("Bitter"));
    MainDatabase()->exec(QStringLiteral("DROP TABLE RECIPES"));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Error during open:"), vbOK, QStringLiteral("Error"));
        main->mnuFileMRU[0]->trigger();
    }
    EXPECT_TRUE(main->Documents().isEmpty());
}

TEST_F(MainWindowTest, DeleteAsksTheDialogAndDropsTheRecentEntry)
{
    Start();
    AddRecipe(QStringLiteral("Old Ale"));
    main->CheckEnableDelete();
    main->AddToMRU(QStringLiteral("Old Ale"));
    openSave = [&](frmOpenSave &d) {
        EXPECT_EQ(d.Style(), 2);
        d.txtName->setText(QStringLiteral("old ale"));
        d.cmdOK_Click();
        return d.result();
    };
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Are you sure want to delete the recipe 'old ale'?"), vbYes,
                     QStringLiteral("Confirm Delete"));
        main->mnuFileDelete->trigger();
    }
    EXPECT_TRUE(main->MRUList.isEmpty());
    EXPECT_FALSE(main->mnuFileMRU[0]->isVisible());
    EXPECT_FALSE(main->mnuFileDelete->isEnabled());
}

TEST_F(MainWindowTest, DeleteThatFailsIsReportedAndKeepsTheRecipeAndItsEntry)
{
    Start();
    const int id = AddRecipe(QStringLiteral("Old Ale"));
    MainDatabase()->run(QStringLiteral("INSERT INTO RECIPE_LOG (RECIPE_ID, ROW_ID, ACTION) VALUES (?1, 0, 'Brew')"),
                        id);
    main->CheckEnableDelete();
    main->AddToMRU(QStringLiteral("Old Ale"));
    MainDatabase()->exec(QStringLiteral("CREATE TRIGGER keep_log BEFORE DELETE ON RECIPE_LOG "
                                        "BEGIN SELECT RAISE(ABORT, 'log kept'); END;"));
    openSave = [&](frmOpenSave &d) {
        d.txtName->setText(QStringLiteral("Old Ale"));
        d.cmdOK_Click();
        return d.result();
    };
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Are you sure want to delete the recipe 'Old Ale'?"), vbYes,
                     QStringLiteral("Confirm Delete"));
        boxes.expectContaining(QStringLiteral("Error during delete:\r\n"), vbOK, QStringLiteral("Error"));
        main->mnuFileDelete->trigger();
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(boxes.shown().at(1).text.contains(QStringLiteral("log kept")));
    }
    EXPECT_EQ(MainDatabase()->scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 1);
    EXPECT_EQ(MainDatabase()->scalar(QStringLiteral("SELECT count(*) FROM RECIPE_LOG")).toInt(), 1);
    EXPECT_EQ(main->MRUList, QStringList{QStringLiteral("Old Ale")});
    EXPECT_TRUE(main->mnuFileDelete->isEnabled());

    // Without the database a delete is reported, never taken for done.
    Database *db = MainDatabase();
    SetMainDatabase(nullptr);
    EXPECT_THROW(main->DeleteRecipe(QStringLiteral("Old Ale")), AppError);
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Error during open:\r\nThe recipe database is not open."), vbOK,
                               QStringLiteral("Error"));
        main->mnuFileMRU[0]->trigger();
    }
    EXPECT_TRUE(main->Documents().isEmpty());
    SetMainDatabase(db);
}

// The recipe library's notices: the main window's own step first, then every open
// document hears of the change.
TEST_F(MainWindowTest, LibraryNoticesDoTheirOwnStepAndReachEveryDocument)
{
    Start();
    ASSERT_EQ(Broadcasts(), main.get());
    main->mnuFileNew->trigger();
    main->mnuFileNew->trigger();
    const QList<frmDocument *> docs = main->Documents();
    ASSERT_EQ(docs.size(), 2);
    for (frmDocument *doc : docs) {
        Inside(doc)->StoredName = QStringLiteral("Pale Ale");
        Inside(doc)->FolderID = 3;
        Inside(doc)->Changed = false;
    }
    main->AddToMRU(QStringLiteral("Pale Ale"));
    const int style = MainDatabase()->scalar(QStringLiteral("SELECT MIN(ID) FROM STYLES")).toInt();
    ASSERT_GT(style, 0);
    LibraryBroadcasts &notices = *Broadcasts();

    notices.NotifyRecipeMoved(QStringLiteral("pale ale"), 5);
    notices.NotifyRecipeNewStyle(QStringLiteral("Pale Ale"), style);
    for (frmDocument *doc : docs) {
        EXPECT_EQ(Inside(doc)->FolderID, 5);
        EXPECT_EQ(Inside(doc)->StyleID, style);
    }
    notices.NotifyStyleRenamed(style, QStringLiteral("renamed elsewhere"));
    EXPECT_EQ(Inside(docs.at(1))->StyleID, style);
    notices.NotifyStyleDeleted(style);
    for (frmDocument *doc : docs)
        EXPECT_EQ(Inside(doc)->StyleID, 0);

    notices.NotifyRecipeRenamed(QStringLiteral("Pale Ale"), QStringLiteral("Golden Ale"));
    EXPECT_EQ(main->MRUList, QStringList{QStringLiteral("Golden Ale")});
    for (frmDocument *doc : docs)
        EXPECT_EQ(doc->OrigName(), QStringLiteral("Golden Ale"));

    // Only the remembered folder itself goes back to the top.
    main->OpenSaveNodeKey = QStringLiteral("F:5");
    notices.NotifyRecipeFolderDeleted(7);
    EXPECT_EQ(main->OpenSaveNodeKey, QStringLiteral("F:5"));
    EXPECT_EQ(Inside(docs.at(0))->FolderID, 5);
    notices.NotifyRecipeFolderDeleted(5);
    EXPECT_EQ(main->OpenSaveNodeKey, QStringLiteral("F:0"));
    for (frmDocument *doc : docs) {
        EXPECT_EQ(Inside(doc)->FolderID, -1);
        EXPECT_TRUE(Inside(doc)->Changed);
    }

    notices.NotifyRecipeDeleted(QStringLiteral("golden ale"));
    EXPECT_TRUE(main->MRUList.isEmpty());
    for (frmDocument *doc : docs)
        Inside(doc)->Changed = false;
}

// Until the state report at PATH gives VALUE for KEY (STATE then holds the whole report).
bool ReportHolds(const QString &path, QMap<QString, QString> &state, const QString &key, const QString &value)
{
    return QTest::qWaitFor(
        [&] {
            // The report is written while the program waits for input: let it wait a moment.
            QEventLoop idle;
            QTimer::singleShot(20, &idle, &QEventLoop::quit);
            idle.exec();
            state.clear();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                const qsizetype eq = line.indexOf(QLatin1Char('='));
                if (eq > 0)
                    state.insert(line.left(eq), line.mid(eq + 1));
            }
            return state.value(key) == value;
        },
        5000);
}

// A script clicks where the state report says a grain cell is; the point must lie on
// that cell (grid rows count the header row, the view's rows do not).
TEST_F(MainWindowTest, StateReportPlacesGrainCellsWhereTheyAreOnScreen)
{
    const QString path = StartReporting();
    main->mnuFileNew->trigger();
    frmDocument *doc = main->ActiveChild();
    ASSERT_NE(doc, nullptr);
    Inside(doc)->SSTab1->setCurrentIndex(1);
    main->mnuEditInsert_Click();
    FlexGrid *grid = Inside(doc)->gridGrain;
    ASSERT_EQ(grid->Rows(), 3); // header, the new row, Total

    QMap<QString, QString> state;
    ASSERT_TRUE(ReportHolds(path, state, QStringLiteral("doc0.gridGrain.count"), QStringLiteral("3")));
    for (int r = 1; r <= 2; ++r) {
        for (int c = 0; c <= 1; ++c) {
            const QString key = QStringLiteral("doc0.at.gridGrain%1_%2").arg(r).arg(c);
            const QStringList xy = state.value(key).split(QLatin1Char(','));
            ASSERT_EQ(xy.size(), 2) << key.toStdString() << " is '" << state.value(key).toStdString() << "'";
            const QPoint at = grid->viewport()->mapFromGlobal(QPoint(xy[0].toInt(), xy[1].toInt()));
            const QModelIndex cell = grid->indexAt(at);
            EXPECT_EQ(cell.row() + grid->FixedRows(), r) << key.toStdString();
            EXPECT_EQ(cell.column(), c) << key.toStdString();
        }
    }
}

// The report is rewritten at most every 20 ms, a moment later where the program waits again
// sooner. Once it has said all, the program sleeps: the writer's own moment is no change
// that calls for another. Any other event within the moment calls for one more look (on a
// busy machine a repaint or an animation's step still due may fall there), so the program
// is let run until the writer rests, at most 50 looks: a writer that wakes itself never
// rests.
TEST_F(MainWindowTest, StateReportLetsTheProgramSleepOnceItHasSaidAll)
{
    const QString path = StartReporting();
    auto *writer = main->findChild<QTimer *>(QStringLiteral("stateReportWriter"));
    ASSERT_NE(writer, nullptr);
    WaitForInput();
    QSignalSpy wrote(writer, &QTimer::timeout);
    writer->start(0);
    ASSERT_TRUE(wrote.wait(5000));
    WaitForInput();
    for (int looks = 1; writer->isActive() && looks < 50; ++looks) {
        ASSERT_TRUE(wrote.wait(5000));
        WaitForInput();
    }
    EXPECT_FALSE(writer->isActive()) << "the writer woke the program again with nothing changed";

    // A change still reaches the report, however soon after the last write it comes.
    QMap<QString, QString> state;
    main->mnuFileSaveAll->setEnabled(!main->mnuFileSaveAll->isEnabled());
    const QString saveAll = main->mnuFileSaveAll->isEnabled() ? QStringLiteral("1") : QStringLiteral("0");
    EXPECT_TRUE(ReportHolds(path, state, QStringLiteral("act.mnuFileSaveAll"), saveAll));
}

// A script sends keys to a pop-up once X gives it the keyboard: X tells the window of a
// keyboard grab by a focus event of mode Grab as it takes effect, and of mode Ungrab as it
// ends. Until then the pop-up is open but keys sent to it would go elsewhere.
TEST_F(MainWindowTest, StateReportTellsWhenThePopUpHasTheKeyboard)
{
    const QString path = StartReporting();
    main->mnuFile->popup(main->mapToGlobal(QPoint(0, 0)));
    const auto window = xcb_window_t(main->mnuFile->internalWinId());
    const auto deliver = [](uint8_t type, uint8_t mode, uint8_t detail, xcb_window_t to) {
        xcb_focus_in_event_t event{};
        event.response_type = type;
        event.mode = mode;
        event.detail = detail;
        event.event = to;
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), &event,
                                                                &result);
    };
    const QString popupKeys = QStringLiteral("popupKeys");
    QMap<QString, QString> state;
    ASSERT_TRUE(ReportHolds(path, state, QStringLiteral("popup"), QStringLiteral("mnuFile")));
    EXPECT_EQ(state.value(popupKeys), QStringLiteral("0"));

    // Another window's grab, and the events the pointer's window gets, are not the pop-up's.
    deliver(XCB_FOCUS_IN, XCB_NOTIFY_MODE_GRAB, XCB_NOTIFY_DETAIL_NONLINEAR, window + 1);
    deliver(XCB_FOCUS_IN, XCB_NOTIFY_MODE_GRAB, XCB_NOTIFY_DETAIL_POINTER, window);
    deliver(XCB_FOCUS_IN, XCB_NOTIFY_MODE_NORMAL, XCB_NOTIFY_DETAIL_NONLINEAR, window);
    // A report made after them: one with Save All's state changed.
    main->mnuFileSaveAll->setEnabled(!main->mnuFileSaveAll->isEnabled());
    const QString saveAll = main->mnuFileSaveAll->isEnabled() ? QStringLiteral("1") : QStringLiteral("0");
    ASSERT_TRUE(ReportHolds(path, state, QStringLiteral("act.mnuFileSaveAll"), saveAll));
    EXPECT_EQ(state.value(popupKeys), QStringLiteral("0"));

    deliver(XCB_FOCUS_IN, XCB_NOTIFY_MODE_GRAB, XCB_NOTIFY_DETAIL_NONLINEAR, window);
    EXPECT_TRUE(ReportHolds(path, state, popupKeys, QStringLiteral("1")));
    deliver(XCB_FOCUS_OUT, XCB_NOTIFY_MODE_UNGRAB, XCB_NOTIFY_DETAIL_NONLINEAR, window);
    EXPECT_TRUE(ReportHolds(path, state, popupKeys, QStringLiteral("0")));
    EXPECT_EQ(state.value(QStringLiteral("popup")), QStringLiteral("mnuFile"));

    // A grab that ends as its pop-up closes leaves none for the next.
    deliver(XCB_FOCUS_IN, XCB_NOTIFY_MODE_GRAB, XCB_NOTIFY_DETAIL_NONLINEAR, window);
    EXPECT_TRUE(ReportHolds(path, state, popupKeys, QStringLiteral("1")));
    main->mnuFile->close();
    EXPECT_TRUE(ReportHolds(path, state, QStringLiteral("popup"), QString()));
    EXPECT_EQ(state.value(popupKeys), QStringLiteral("0"));
    deliver(XCB_FOCUS_OUT, XCB_NOTIFY_MODE_UNGRAB, XCB_NOTIFY_DETAIL_NONLINEAR, window);
}

TEST(GuardedApplication, AnExceptionLeavingAnEventHandlerIsReportedNotFatal)
{
    struct Case {
        const char *name;
        std::function<bool()> deliver;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"program error", []() -> bool { throw AppError(1003, QStringLiteral("Grid"), QStringLiteral("bad row")); },
         QStringLiteral("An unexpected error occurred:\r\nbad row (1003)")},
        {"library error", []() -> bool { throw std::out_of_range("index 12"); },
         QStringLiteral("An unexpected error occurred:\r\nindex 12")},
        {"anything else", []() -> bool { throw 42; }, QStringLiteral("An unexpected error occurred:\r\nUnknown error")},
    };
    for (const Case &c : cases) {
        ScriptedMessages boxes;
        boxes.expect(c.shown, vbOK, QStringLiteral("Error"));
        bool result = true;
        EXPECT_NO_THROW(result = GuardedApplication::Deliver(c.deliver)) << c.name;
        EXPECT_FALSE(result) << c.name;
    }
    // A handler failing again while the box is up gives no second box.
    int boxes = 0;
    MessageResponder previous = SetMessageResponder([&](const MessageRequest &) {
        ++boxes;
        GuardedApplication::Deliver([]() -> bool { throw std::runtime_error("again"); });
        return int(vbOK);
    });
    GuardedApplication::Deliver([]() -> bool { throw std::runtime_error("first"); });
    SetMessageResponder(previous);
    EXPECT_EQ(boxes, 1);

    // A delivery that raises nothing keeps its result and shows nothing.
    ScriptedMessages none;
    EXPECT_TRUE(GuardedApplication::Deliver([] { return true; }));
    EXPECT_FALSE(GuardedApplication::Deliver([] { return false; }));
    EXPECT_TRUE(none.shown().isEmpty());
}

} // namespace

// Files named on the command line are imported once start-up has finished (a missing one
// is reported), and only then does the command channel run its queue.
TEST_F(MainWindowTest, CommandLineFilesAreImportedAfterStartUpAndTheChannelOpensThen)
{
    const QString missing = dir.filePath(QStringLiteral("gone.mwr"));
    main->CommandLineFiles = {missing};
    EXPECT_FALSE(main->CommandChannelOn);
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("An error occurred trying to import a file:\n  %1\nThis file could not be found.")
                         .arg(missing),
                     vbOK, QStringLiteral("Invalid Import File"));
        Start();
        EXPECT_EQ(splashShown, 1);
    }
    EXPECT_TRUE(main->CommandChannelOn);
    EXPECT_TRUE(main->CommandLineFiles.isEmpty());
}

// A file named on the command line is imported before the assistant shows.
TEST_F(MainWindowTest, CommandLineFilesAreImportedBeforeTheAssistantShows)
{
    const QString missing = dir.filePath(QStringLiteral("gone.mwr"));
    main->CommandLineFiles = {missing};
    ScriptedMessages boxes;
    boxes.expectContaining(QStringLiteral("This file could not be found."), vbOK,
                           QStringLiteral("Invalid Import File"));
    qsizetype boxesBeforeAssistant = -1;
    assistant = [&](frmAssistant &) {
        boxesBeforeAssistant = boxes.shown().size();
        return int(QDialog::Rejected);
    };
    Start();
    EXPECT_EQ(assistantShown, 1);
    EXPECT_EQ(boxesBeforeAssistant, 1);
}
