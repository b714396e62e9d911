// The Edit commands between the main window and its documents, with the main window shown
// as a brewer has it: the undo and clipboard keys of a field reach the Edit menu, the
// field's right button pops up that menu, blocks travel between documents through the
// main window's clipboard, and File > Save reports a refused field text once.
#include "MainWindowDocumentFixture.h"

#include "editor/UndoStack.h"
#include "platform/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace {

class DocumentEditCommandsTest : public MainWindowDocumentFixture
{
protected:
    void SetUp() override
    {
        MainWindowDocumentFixture::SetUp();
        onModal = [](QDialog &) { return int(QDialog::Accepted); }; // the splash
        main->resize(1200, 900);
        main->show();
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
        QCoreApplication::processEvents();
        doc = main->NewDocumentWindow();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        if (QMenu *menu = main->mnuEdit)
            menu->hide();
        MainWindowDocumentFixture::TearDown();
    }

    // Whether the window system gives the focus, as the key tests need.
    bool Focus(QWidget *control)
    {
        control->setFocus();
        QCoreApplication::processEvents();
        return QApplication::focusWidget() == control;
    }

    frmDocument *doc = nullptr;
};

TEST_F(DocumentEditCommandsTest, UndoAndRedoKeysInAFieldAreTheRecipesUndoAndRedo)
{
    Inside(doc)->SetOption(Inside(doc)->optKeg);
    ASSERT_TRUE(main->mnuEditUndo->isEnabled());
    if (!Focus(Inside(doc)->txtName))
        GTEST_SKIP() << "no keyboard focus on this platform";
    QTest::keyClick(Inside(doc)->txtName, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Inside(doc)->optBottle->isChecked());
    QTest::keyClick(Inside(doc)->txtName, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(Inside(doc)->optKeg->isChecked());
}

TEST_F(DocumentEditCommandsTest, TheRightButtonOnAFieldPopsUpTheEditMenuWhoseCutIsAnUndoStep)
{
    Inside(doc)->txtName->setText(QStringLiteral("Oatmeal Stout"));
    if (!Focus(Inside(doc)->txtName))
        GTEST_SKIP() << "no keyboard focus on this platform";
    Inside(doc)->txtName->setSelection(0, 8);
    QTest::mouseClick(Inside(doc)->txtName, Qt::RightButton);
    EXPECT_TRUE(main->mnuEdit->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), main->mnuEdit);
    ASSERT_TRUE(main->mnuEditCut->isEnabled());
    main->mnuEditCut->trigger();
    main->mnuEdit->hide();
    EXPECT_EQ(Inside(doc)->txtName->text(), QStringLiteral("Stout"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Oatmeal "));
    EXPECT_EQ(main->mnuEditUndo->text(), QStringLiteral("&Undo Cut"));
    EXPECT_TRUE(main->mnuEditPaste->isEnabled());
    main->mnuEditUndo->trigger();
    EXPECT_EQ(Inside(doc)->txtName->text(), QStringLiteral("Oatmeal Stout"));
}

TEST_F(DocumentEditCommandsTest, AGridBlockWithHeadersPastesIntoAnotherDocumentAsData)
{
    main->CopyHeaders = true;
    Inside(doc)->SSTab1->setCurrentIndex(6);
    FlexGrid *from = Inside(doc)->gridAdjuncts;
    for (int i = 0; i < 2; ++i)
        Inside(doc)->InsertRowForGrid(from);
    ASSERT_TRUE(from->SimulateEdit(1, 0, QStringLiteral("Orange Peel")));
    ASSERT_TRUE(from->SimulateEdit(2, 0, QStringLiteral("Coriander")));
    if (!Focus(from))
        GTEST_SKIP() << "no keyboard focus on this platform";
    main->mnuEditSelectAll->trigger();
    main->mnuEditCopy->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Adjunct\tAmount")));
    EXPECT_EQ(main->LastClip.LastClipRowHeaders, 1);

    frmDocument *other = main->NewDocumentWindow();
    QCoreApplication::processEvents();
    Inside(other)->SSTab1->setCurrentIndex(6);
    for (int i = 0; i < 2; ++i)
        Inside(other)->InsertRowForGrid(Inside(other)->gridAdjuncts);
    Inside(other)->gridAdjuncts->setFocus();
    Inside(other)->gridAdjuncts->Select(1, 0, 1, 0);
    QCoreApplication::processEvents();
    ASSERT_EQ(main->ActiveChild(), other);
    main->mnuEditPaste_Click();
    EXPECT_EQ(Inside(other)->gridAdjuncts->TextMatrix(1, 0), QStringLiteral("Orange Peel"));
    EXPECT_EQ(Inside(other)->gridAdjuncts->TextMatrix(2, 0), QStringLiteral("Coriander"));
    EXPECT_EQ(main->mnuEditUndo->text(), QStringLiteral("&Undo Paste"));
}

TEST_F(DocumentEditCommandsTest, SavingWithARefusedFieldTextSaysInvalidEntryOnce)
{
    Inside(doc)->txtName->setText(QStringLiteral("Brown Ale"));
    Inside(doc)->FolderID = 0;
    if (!Focus(Inside(doc)->txtBoilVol))
        GTEST_SKIP() << "no keyboard focus on this platform";
    Inside(doc)->txtBoilVol->setText(QStringLiteral("a bucket"));
    for (QAction *command : {main->mnuFileSave, main->mnuFileSaveAll}) {
        SCOPED_TRACE(command->objectName().toStdString());
        Inside(doc)->Changed = true;
        main->EnableSave(true);
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a valid volume"), vbOK, QStringLiteral("Invalid Entry"));
        command->trigger();
        EXPECT_FALSE(Inside(doc)->Changed);
        EXPECT_EQ(Inside(doc)->txtBoilVol->text(), QStringLiteral("a bucket"));
    }
}

} // namespace
