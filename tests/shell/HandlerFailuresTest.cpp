// Handlers that Qt calls (a key in the style list, a menu command, a dialog's OK, the
// command channel's timer, a file dropped on the frame, a dialog's button), made to fail by a closed or
// damaged database: each reports the failure in its own box, leaves no wait cursor behind
// and the program goes on. No exception reaches the application object: the test main
// fails a test when one does.
#include "MainWindowDocumentFixture.h"
#include "ScriptedMessages.h"

#include "ingredients/IngredientList.h"
#include "ingredients/frmLvShow.h"
#include "library/ExchangeCommands.h"
#include "library/MWTree.h"
#include "library/RecipeLibraryOps.h"
#include "library/frmOpenSave.h"
#include "platform/Database.h"
#include "shell/SingleInstance.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <ostream>

namespace {

class HandlerFailureTest;

struct FailingHandler {
    const char *name;
    void (*fail)(HandlerFailureTest &test);
    // The box the handler shows: the start of its text, and its title.
    const char *text;
    const char *title;
};

void PrintTo(const FailingHandler &handler, std::ostream *out)
{
    *out << handler.name;
}

class HandlerFailureTest : public MainWindowDocumentFixture, public ::testing::WithParamInterface<FailingHandler>
{
public:
    // Tools > Database Setup: the database closes while the set-up window is open, so the
    // documents cannot read their style lists afterwards.
    static void MenuCommand(HandlerFailureTest &t)
    {
        t.onModal = [&t](QDialog &) {
            t.db.close();
            return int(QDialog::Rejected);
        };
        // Chosen in the open menu with the keyboard.
        t.main->mnuTools->popup(QPoint(0, 0));
        t.main->mnuTools->setActiveAction(t.main->mnuToolsDataSetup);
        QTest::keyClick(t.main->mnuTools, Qt::Key_Return);
        EXPECT_FALSE(t.main->mnuTools->isVisible());
    }

    // The style list looks up the chosen style in a closed database.
    static void StyleLookUp(HandlerFailureTest &t)
    {
        t.db.close();
        QTest::keyClick(Inside(t.document)->cmbStyle, Qt::Key_Down);
    }

    // The style chooser's OK hands its choice to a document whose database has closed;
    // the chooser stays open.
    static void ChooserOK(HandlerFailureTest &t)
    {
        t.onModal = [&t](QDialog &d) {
            auto *chooser = qobject_cast<frmLvShow *>(&d);
            if (!chooser) {
                ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            chooser->show();
            chooser->treeFolders_NodeClick(chooser->treeFolders->topLevelItem(0)); // "All Styles"
            chooser->lvItems->SelectRow(0);
            EXPECT_TRUE(chooser->cmdOK->isEnabled());
            t.db.close();
            QTest::mouseClick(chooser->cmdOK, Qt::LeftButton);
            EXPECT_TRUE(chooser->isVisible());
            return int(QDialog::Rejected);
        };
        Inside(t.document)->cmdBrowseStyles->click();
    }

    // The command channel's queue timer runs an import over a database without its
    // recipe table.
    static void ChannelTimer(HandlerFailureTest &t)
    {
        SingleInstance instance(t.dir.filePath(QStringLiteral("mw.socket")));
        t.main->AttachSingleInstance(instance, {});
        t.main->CommandChannelOn = true;
        t.DamageAfterExport();
        instance.Receive(QStringLiteral("[IMPORT(%1)]").arg(t.exchangeFile));
        instance.findChild<QTimer *>(QStringLiteral("tmrProcessCommands"))->setInterval(0);
        for (int i = 0; i < 100 && instance.QueuedCommands() > 0; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(instance.QueuedCommands(), 0);
    }

    // An exchange file dropped on the frame is imported into the same damaged database.
    static void FileDrop(HandlerFailureTest &t)
    {
        t.DamageAfterExport();
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(t.exchangeFile)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
        QCoreApplication::sendEvent(t.main.get(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, {});
        QCoreApplication::sendEvent(t.main.get(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();
    }

    // File > Open, and in the dialog Up One Level and Back: the way back lists the
    // recipes of a database that has closed meanwhile, under the hourglass.
    static void ListUnderWaitCursor(HandlerFailureTest &t)
    {
        t.db.run(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_ID, FOLDER_ID) VALUES ('Shared', 0, 0)"));
        AddRecipeNodes(int(t.db.lastInsertId()), QStringLiteral("Shared"), 0, 0);
        t.onModal = [&t](QDialog &d) {
            auto *dialog = qobject_cast<frmOpenSave *>(&d);
            if (!dialog) {
                ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            dialog->show();
            QTest::mouseClick(dialog->cmdUp, Qt::LeftButton);
            t.db.close();
            QTest::mouseClick(dialog->cmdBack, Qt::LeftButton);
            EXPECT_TRUE(dialog->isVisible());
            return int(QDialog::Rejected);
        };
        t.main->mnuFileOpen->trigger();
    }

protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        CreateRecipeTree();
        document = &NewDoc();
    }
    void TearDown() override
    {
        DestroyRecipeTree();
        MainWindowDocumentFixture::TearDown();
    }

    // An exchange file of one stored recipe, then the recipe table dropped; the import
    // dialog is cancelled.
    void DamageAfterExport()
    {
        db.run(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_ID, FOLDER_ID) VALUES ('Shared', 0, 0)"));
        exchangeFile = dir.filePath(QStringLiteral("shared.mwr"));
        ExportRecipesToFile(db, {QStringLiteral("Shared")}, exchangeFile, false);
        db.exec(QStringLiteral("PRAGMA foreign_keys = OFF; DROP TABLE RECIPES"));
        onModal = [](QDialog &) { return int(QDialog::Rejected); };
    }

    frmDocument *document = nullptr;
    QString exchangeFile;
};

TEST_P(HandlerFailureTest, ReportsInItsOwnBoxAndTheProgramGoesOn)
{
    const FailingHandler &handler = GetParam();
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QString::fromUtf8(handler.text), vbOK, QString::fromUtf8(handler.title));
        handler.fail(*this);
    }
    // No hourglass is left behind by the work that failed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The program goes on: the document is still open and still answers its commands.
    ASSERT_TRUE(main->Documents().contains(document));
    Inside(document)->txtName->setText(QStringLiteral("Still Here"));
    EXPECT_TRUE(Inside(document)->Changed);
}

const FailingHandler FailingHandlers[] = {
    {"StyleLookUp", &HandlerFailureTest::StyleLookUp, "Error during edit:\r\ndatabase not open (21)", "Error"},
    {"MenuCommand", &HandlerFailureTest::MenuCommand, "Error during database setup:\r\ndatabase not open (21)",
     "Error"},
    {"DialogOK", &HandlerFailureTest::ChooserOK, "database not open", "Error!"},
    {"ChannelTimer", &HandlerFailureTest::ChannelTimer, "Error during import:\r\nno such table: RECIPES", "Error"},
    {"FileDrop", &HandlerFailureTest::FileDrop, "Error during import:\r\nno such table: RECIPES", "Error"},
    {"ListUnderWaitCursor", &HandlerFailureTest::ListUnderWaitCursor, "database not open", "Error"},
};

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerFailureTest, ::testing::ValuesIn(FailingHandlers),
                         [](const ::testing::TestParamInfo<FailingHandler> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
