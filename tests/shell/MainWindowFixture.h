#pragma once
// The real main window over a temporary copy of the program's database, with settings and
// a user data folder of the test's own: its modal dialogs (the splash, the assistant, the
// open/save dialog) are answered by the test, and the program's end is recorded.
#include "ScriptedMessages.h"

#include "core/MainDatabase.h"
#include "editor/frmDocument.h"
#include "library/RecipeLibraryOps.h"
#include "library/frmOpenSave.h"
#include "platform/Database.h"
#include "platform/SystemServices.h"
#include "shell/StateReport.h"
#include "shell/frmAssistant.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QList>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quellmoor"), QStringLiteral("Maltwright"))
            .clear();
        ASSERT_TRUE(dir.isValid());
        // Each test owns its copy: the program holds its database exclusively.
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db"),
                                dir.filePath(QStringLiteral("Maltwright.db"))));
        QFile::setPermissions(dir.filePath(QStringLiteral("Maltwright.db")), QFile::ReadOwner | QFile::WriteOwner);
        // The user's database of this test: a folder of its own.
        previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
        previousEnd = SetEndProcessHandler([this](int code) { endCodes.append(code); });
        previousModal = SetModalHandler([this](QDialog &d) { return OnModal(d); });
        main = std::make_unique<frmMain>();
        main->ProgramFolder = dir.path();
    }

    void TearDown() override
    {
        main.reset();
        SetMainForm(nullptr);
        SetEndProcessHandler(previousEnd);
        SetModalHandler(previousModal);
        qputenv("XDG_DATA_HOME", previousDataHome);
    }

    int OnModal(QDialog &d)
    {
        if (auto *splash = qobject_cast<frmSplash *>(&d)) {
            ++splashShown;
            splash->Form_Activate();
            return QDialog::Accepted;
        }
        if (auto *window = qobject_cast<frmAssistant *>(&d)) {
            ++assistantShown;
            return assistant ? assistant(*window) : int(QDialog::Rejected); // closed at once
        }
        if (auto *dialog = qobject_cast<frmOpenSave *>(&d)) {
            if (!openSave) {
                ADD_FAILURE() << "unexpected open/save dialog";
                return QDialog::Rejected;
            }
            ++openSaveShown;
            return openSave(*dialog);
        }
        ADD_FAILURE() << "unexpected modal dialog: " << d.objectName().toStdString();
        return QDialog::Rejected;
    }

    void Start()
    {
        main->MDIForm_Load();
        main->RunStartup();
        ASSERT_NE(MainDatabase(), nullptr);
    }

    // Starts the program shown, with its state report in the test's folder; its path.
    QString StartReporting()
    {
        const QString path = dir.filePath(QStringLiteral("state.txt"));
        qputenv("MALTWRIGHT_STATE_FILE", path.toLocal8Bit());
        Start();
        InstallStateReport(main.get());
        qunsetenv("MALTWRIGHT_STATE_FILE");
        main->show();
        return path;
    }

    // Runs the event loop until the program waits for input: the dispatcher announces the
    // wait, and the program's own handlers of the announcement run first.
    static void WaitForInput()
    {
        QEventLoop loop;
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                         &QEventLoop::quit);
        loop.exec();
    }

    int AddRecipe(const QString &name)
    {
        MainDatabase()->run(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_ID, FOLDER_ID) VALUES (?1, 0, 0)"), name);
        const int id = int(MainDatabase()->lastInsertId());
        AddRecipeNodes(id, name, 0, 0); // the library list shows the recipe tree
        return id;
    }

    QMdiSubWindow *FrameOf(frmDocument *doc) { return qobject_cast<QMdiSubWindow *>(doc->parentWidget()); }

    // A new main window's start-up that must end in the fatal database box: returns the
    // box's text after checking that the program ended without a database.
    QString FatalStart()
    {
        main = std::make_unique<frmMain>();
        main->ProgramFolder = dir.path();
        endCodes.clear();
        QString shown;
        {
            ScriptedMessages boxes;
            boxes.expectContaining(QStringLiteral("Could not open Maltwright database!\r\n"), vbOK,
                                   QStringLiteral("Fatal Error"));
            main->RunStartup();
            EXPECT_EQ(boxes.shown().size(), 1);
            shown = boxes.shown().value(0).text;
        }
        EXPECT_EQ(MainDatabase(), nullptr);
        EXPECT_EQ(endCodes, QList<int>{1});
        return shown;
    }

    QTemporaryDir dir;
    std::unique_ptr<frmMain> main;
    QList<int> endCodes;
    std::function<int(frmOpenSave &)> openSave;
    int openSaveShown = 0;
    int splashShown = 0;
    int assistantShown = 0;
    std::function<int(frmAssistant &)> assistant;
    std::function<void(int)> previousEnd;
    std::function<int(QDialog &)> previousModal;
    QByteArray previousDataHome;
};
