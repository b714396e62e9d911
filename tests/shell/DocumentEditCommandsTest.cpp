// The Edit commands between the main window and its documents, with the main window shown
// as a brewer has it: the undo and clipboard keys of a field reach the Edit menu, the
// field's right button pops up that menu, blocks travel between documents through the
// main window's clipboard, and File > Save reports a refused field text once. Where the
// keyboard is: the arrow of every list cell opens its list at the first click without
// leaving the window, as wide as its longest entry, and the Edit menu opened and closed again with Esc leaves the
// commands of the grid or text box the brewer works in, while a move on to another
// control still counts as leaving it.
#include "ComboArrow.h"
#include "ItemViewFit.h"
#include "MainWindowDocumentFixture.h"
#include "ScriptedMessages.h"

#include "editor/GridDescription.h"
#include "editor/UndoStack.h"
#include "platform/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <functional>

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

    // Shows the page that holds a control of the document.
    static void ShowPageOf(frmDocument &d, QWidget *control)
    {
        for (int i = 0; i < Inside(d).SSTab1->count(); ++i) {
            if (Inside(d).SSTab1->widget(i)->isAncestorOf(control))
                Inside(d).SSTab1->setCurrentIndex(i);
        }
        QCoreApplication::processEvents();
    }

    // Opens the list of every list cell of every grid of the window, each by a click on the
    // arrow of the cell's editor, and hands it to check while it is open; the lists opened.
    int ForEveryCellList(frmDocument &d, const std::function<void(FlexGrid &, int, QComboBox &)> &check)
    {
        int lists = 0;
        for (const GridDescription &g : GridDescriptions()) {
            FlexGrid *grid = Inside(d).*g.Grid;
            for (const ColumnChoices &choices : g.Choices) {
                SCOPED_TRACE(grid->objectName().toStdString() + " column " + std::to_string(choices.Col));
                if (g.RowTab >= 0 && grid->Rows() - int(g.Closing.size()) <= grid->FixedRows())
                    Inside(d).InsertRowForGrid(grid);
                ShowPageOf(d, grid);
                if (!grid->isVisible())
                    continue; // a grid of the other packaging
                if (!Focus(grid)) {
                    ADD_FAILURE() << "the grid did not get the focus";
                    return lists;
                }
                grid->Select(grid->FixedRows(), choices.Col, grid->FixedRows(), choices.Col);
                QTest::keyClick(grid, Qt::Key_F2);
                auto *combo = grid->findChild<QComboBox *>();
                if (!grid->IsEditing() || grid->EditorChoices().isEmpty() || !combo->isVisible()) {
                    grid->CancelEdit();
                    continue; // a plain editor here (no names stored yet)
                }
                ++lists;
                ClickComboArrow(*combo);
                QCoreApplication::processEvents();
                check(*grid, choices.Col, *combo);
                combo->hidePopup();
                QCoreApplication::processEvents();
                grid->CancelEdit();
            }
        }
        return lists;
    }

    // Opens the Edit menu by its title, with the mouse or with Alt+E, then closes it with Esc.
    void OpenAndCloseEditMenu(bool mouse)
    {
        QMenuBar *bar = main->menuBar();
        if (mouse)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(main->mnuEdit->menuAction()).center());
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QCoreApplication::processEvents();
        ASSERT_TRUE(main->mnuEdit->isVisible());
        EXPECT_TRUE(main->mnuEditCopy->isEnabled()) << "Copy while the menu is open";
        QTest::keyClick(main->mnuEdit, Qt::Key_Escape);
        QCoreApplication::processEvents();
        ASSERT_FALSE(main->mnuEdit->isVisible());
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

// Every list cell of every grid, in the second of two recipe windows: the first click on
// the arrow of its editor opens the list, the edit stays open and the window stays in front.
TEST_F(DocumentEditCommandsTest, TheFirstClickOnTheArrowOfEveryListCellOpensItsList)
{
    frmDocument *second = main->NewDocumentWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(main->ActiveChild(), second);
    const int lists = ForEveryCellList(*second, [&](FlexGrid &grid, int, QComboBox &combo) {
        EXPECT_TRUE(combo.view()->isVisible());
        EXPECT_TRUE(grid.IsEditing());
        EXPECT_EQ(main->ActiveChild(), second);
    });
    EXPECT_GE(lists, 6); // malts, hops and forms, water, salts, priming sugars, log actions
}

// Every list cell's list opens as wide as its longest entry, however narrow its column:
// no entry is cut short, the adjunct grid's "When Added" times included.
TEST_F(DocumentEditCommandsTest, EveryListCellsListOpensWideEnoughForItsEntries)
{
    QStringList opened;
    ForEveryCellList(*doc, [&](FlexGrid &grid, int col, QComboBox &combo) {
        opened << grid.objectName() + QLatin1Char(' ') + QString::number(col);
        EXPECT_EQ(CutTexts(*combo.view()), "");
        EXPECT_LE(combo.view()->window()->width(), combo.screen()->availableGeometry().width());
    });
    EXPECT_TRUE(opened.contains(QStringLiteral("gridAdjuncts 2"))) << opened.join(QStringLiteral(", ")).toStdString();
    EXPECT_GE(opened.size(), 7);
}

// The Edit menu opened over a grid or a text box and closed with Esc: Copy, Cut and
// Select All stay as the control has them, and Ctrl+C copies at once.
TEST_F(DocumentEditCommandsTest, ClosingTheEditMenuWithEscKeepsTheFocusedControlsCommands)
{
    Inside(doc)->txtName->setText(QStringLiteral("Oatmeal Stout"));
    FlexGrid *grid = Inside(doc)->gridAdjuncts;
    Inside(doc)->InsertRowForGrid(grid);
    ASSERT_TRUE(grid->SimulateEdit(1, 0, QStringLiteral("Orange Peel")));
    const struct {
        const char *how;
        bool onGrid;
        bool mouse;
    } cases[] = {
        {"grid, menu by its title", true, true},
        {"grid, menu by Alt+E", true, false},
        {"text box, menu by its title", false, true},
        {"text box, menu by Alt+E", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        QWidget *control = c.onGrid ? static_cast<QWidget *>(grid) : Inside(doc)->txtName;
        ShowPageOf(*doc, control);
        ASSERT_TRUE(Focus(control));
        if (c.onGrid)
            grid->Select(1, 0, 1, 0);
        else
            Inside(doc)->txtName->setSelection(0, 7);
        ASSERT_TRUE(main->mnuEditCopy->isEnabled());
        OpenAndCloseEditMenu(c.mouse);
        EXPECT_TRUE(main->mnuEditCopy->isEnabled());
        EXPECT_TRUE(main->mnuEditCut->isEnabled());
        EXPECT_TRUE(main->mnuEditSelectAll->isEnabled());
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed(),
                  c.onGrid ? QStringLiteral("Orange Peel") : QStringLiteral("Oatmeal"));
        // The menu bar lets go of the keyboard: the control has it again.
        if (QApplication::focusWidget() != control)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), control);
        EXPECT_TRUE(main->mnuEditCopy->isEnabled());
    }
}

// Text another program puts on the clipboard, or takes off it, while a text box or grid of
// the recipe has the keys: Paste (menu item and button) follows at once, with no click away
// and back.
TEST_F(DocumentEditCommandsTest, PasteFollowsTheClipboardWhileAControlHasTheKeys)
{
    FlexGrid *grid = Inside(doc)->gridAdjuncts;
    Inside(doc)->InsertRowForGrid(grid);
    QClipboard *clipboard = QGuiApplication::clipboard();
    QAction *button = main->ToolbarButton(QStringLiteral("Paste"));
    ASSERT_NE(button, nullptr);
    for (QWidget *control : {static_cast<QWidget *>(Inside(doc)->txtName), static_cast<QWidget *>(grid)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        clipboard->clear();
        ShowPageOf(*doc, control);
        ASSERT_TRUE(Focus(control));
        if (control == grid)
            grid->Select(1, 0, 1, 0);
        ASSERT_TRUE(main->mnuEditCut->isEnabled()); // the control takes a paste
        EXPECT_FALSE(main->mnuEditPaste->isEnabled());
        EXPECT_FALSE(button->isEnabled());

        clipboard->setText(QStringLiteral("Crystal 60"));
        EXPECT_TRUE(main->mnuEditPaste->isEnabled());
        EXPECT_TRUE(button->isEnabled());
        clipboard->clear();
        EXPECT_FALSE(main->mnuEditPaste->isEnabled());
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), control);
    }
    // With no control that takes a paste, text on the clipboard leaves Paste grey.
    ShowPageOf(*doc, Inside(doc)->txtOG);
    ASSERT_TRUE(Focus(Inside(doc)->txtOG)); // computed: read-only
    clipboard->setText(QStringLiteral("1.050"));
    EXPECT_FALSE(main->mnuEditPaste->isEnabled());
}

// From the menu bar on to another control still leaves the first one: an open cell edit
// is taken over, a refused quantity is said and keeps the focus.
TEST_F(DocumentEditCommandsTest, MovingOnFromTheMenuBarLeavesTheControl)
{
    FlexGrid *grid = Inside(doc)->gridAdjuncts;
    Inside(doc)->InsertRowForGrid(grid);
    ShowPageOf(*doc, grid);
    ASSERT_TRUE(Focus(grid));
    grid->Select(1, 1, 1, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(grid->IsEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2 oz"));
    OpenAndCloseEditMenu(false);
    EXPECT_TRUE(grid->IsEditing());
    ShowPageOf(*doc, Inside(doc)->txtNotes);
    Inside(doc)->txtNotes->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("2 oz"));

    ShowPageOf(*doc, Inside(doc)->txtBoilVol);
    ASSERT_TRUE(Focus(Inside(doc)->txtBoilVol));
    Inside(doc)->txtBoilVol->setText(QStringLiteral("a bucket"));
    OpenAndCloseEditMenu(false);
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a valid volume"), vbOK, QStringLiteral("Invalid Entry"));
        Inside(doc)->txtName->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Inside(doc)->txtBoilVol);
}

} // namespace
