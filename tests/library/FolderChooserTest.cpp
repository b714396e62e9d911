// The folder chooser and the folder dialog, driven with the mouse and their menus.
#include "ItemViewFit.h"
#include "LibraryFixture.h"

#include "library/FolderChooser.h"
#include "library/NodeKey.h"
#include "library/frmChooseFolder.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

// Each test starts from the same tree. Under the recipe root, "Top" holds "Sub", "New Folder" and
// "Sibling", and "Lagers" is the only style folder made here. "New Folder" and "Sibling" are there
// so that a made folder must take a numbered name and a rename can clash.
class FolderChooserTest : public LibraryFixture
{
protected:
    FolderChooserTest()
    {
        top = Folder("Top");
        sub = Folder("Sub", top);
        Folder("New Folder", top);
        Folder("Sibling", top);
        styleTop = Folder("Lagers", 0, true);
        LoadTree();
    }

    static QTreeWidgetItem *Item(FolderChooser &c, const QString &key)
    {
        // A missing key records a failure but lets the test go on, and nullptr is returned to the
        // caller.
        QTreeWidgetItem *item = FindTreeItem(c.treeFolders, key);
        EXPECT_NE(item, nullptr) << key.toStdString();
        return item;
    }
    static QPoint At(FolderChooser &c, const QString &key)
    {
        // This is the centre of the item's rectangle in viewport coordinates, where Click and
        // RightClick aim their events. A child of a collapsed folder has no visible rectangle, so
        // tests expand "Top" before aiming at "Sub".
        return c.treeFolders->visualItemRect(Item(c, key)).center();
    }
    static void Click(FolderChooser &c, const QString &key)
    {
        QTest::mouseClick(c.treeFolders->viewport(), Qt::LeftButton, {}, At(c, key));
    }
    static void RightClick(FolderChooser &c, const QString &key)
    {
        const QPoint at = At(c, key);
        // The event carries the Mouse reason with the item's local and global positions. It is
        // sent straight to the viewport, so the menu's entries are set before the call returns and
        // can be checked at once.
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, c.treeFolders->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(c.treeFolders->viewport(), &e);
    }
    static void TypeLabel(FolderChooser &c, const QString &text) { TypeLabelIn(c.treeFolders->viewport(), text); }

    // These are folder IDs as the fixture stored them: styleTop is a style folder, and the others
    // are recipe folders.
    int top = 0, sub = 0, styleTop = 0;
};

} // namespace

TEST_F(FolderChooserTest, FillTheTreeOpensAtTheFolderOfItsKind)
{
    FolderChooser styles;
    styles.SetStyles(true);
    styles.FillTheTree();
    EXPECT_EQ(styles.lblTitle->text(), QStringLiteral("Style Folder"));
    EXPECT_EQ(ItemKey(styles.treeFolders->currentItem()), QStringLiteral("G:0"));
    EXPECT_TRUE(styles.treeFolders->currentItem()->isExpanded());
    EXPECT_EQ(styles.lblFolderName->text(), QStringLiteral("My Style Folders"));
    EXPECT_EQ(styles.treeFolders->topLevelItem(0)->childCount(), 1); // folders only, no "(None)"

    FolderChooser recipes;
    EXPECT_EQ(recipes.lblTitle->text(), QStringLiteral("Recipe Folder"));
    recipes.SetFolderID(sub);
    recipes.FillTheTree();
    EXPECT_EQ(ItemKey(recipes.treeFolders->currentItem()), FolderKey(false, sub));
    EXPECT_EQ(recipes.lblFolderName->text(), QStringLiteral("Sub"));
    // A folder deleted since opens the top.
    recipes.SetFolderID(999);
    recipes.FillTheTree();
    // When the ID that was set no longer names a folder, FolderID itself falls back to 0, the
    // root.
    EXPECT_EQ(recipes.FolderID(), 0);
    EXPECT_EQ(ItemKey(recipes.treeFolders->currentItem()), QStringLiteral("F:0"));

    recipes.SetLocked(true);
    EXPECT_TRUE(recipes.Locked());
    EXPECT_FALSE(recipes.treeFolders->isEnabled());
}

TEST_F(FolderChooserTest, MenuNewFolderAndRenameWorkOnTheFolderRightClicked)
{
    FolderChooser c;
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    QSignalSpy changed(&c, &FolderChooser::FolderChanged);
    Item(c, FolderKey(false, top))->setExpanded(true);

    // The root "F:0" can take a new folder but cannot be renamed, while "Top" allows both.
    RightClick(c, QStringLiteral("F:0"));
    EXPECT_TRUE(c.mnuNewFolder->isEnabled());
    EXPECT_FALSE(c.mnuRename->isEnabled());
    c.mnuPopup->close();
    RightClick(c, FolderKey(false, top));
    EXPECT_TRUE(c.mnuNewFolder->isEnabled());
    EXPECT_TRUE(c.mnuRename->isEnabled());
    c.mnuPopup->close();
    EXPECT_EQ(c.FolderID(), top);
    EXPECT_EQ(changed.count(), 2); // each right-click picks its folder

    // The new folder goes under "Top", the folder the last right-click picked. "New Folder" is
    // taken there, so it is named "New Folder (2)", and as the newest row its ID is max(ID).
    c.mnuNewFolder->trigger();
    const int made = Count("SELECT max(ID) FROM FOLDERS");
    EXPECT_EQ(Node(FolderKey(false, made)).Name(), QStringLiteral("New Folder (2)"));
    EXPECT_EQ(ItemKey(c.treeFolders->currentItem()), FolderKey(false, made));
    EXPECT_EQ(changed.last().at(0).toInt(), made);
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("A folder with that name already exists"), vbOK,
                     QStringLiteral("Could not rename recipe folder"));
        // "sibling" is refused as a clash with "Sibling" even though the case differs, so the name
        // stays as it was made.
        TypeLabel(c, QStringLiteral("sibling"));
    }
    EXPECT_EQ(c.treeFolders->currentItem()->text(0), QStringLiteral("New Folder (2)"));
    EXPECT_EQ(c.lblFolderName->text(), QStringLiteral("New Folder (2)"));
    c.mnuRename->trigger();
    TypeLabel(c, QStringLiteral("Bottled"));
    EXPECT_EQ(c.lblFolderName->text(), QStringLiteral("Bottled"));
    EXPECT_EQ(Text(QStringLiteral("SELECT NAME FROM FOLDERS WHERE ID = %1").arg(made)), QStringLiteral("Bottled"));

    // The menu key with nothing selected offers nothing.
    c.treeFolders->setCurrentItem(nullptr);
    // This uses the Keyboard reason at the tree's corner with no current item, so the menu has no
    // folder to act on.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), c.treeFolders->mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(c.treeFolders->viewport(), &key);
    EXPECT_FALSE(c.mnuNewFolder->isEnabled());
    EXPECT_FALSE(c.mnuRename->isEnabled());
    c.mnuPopup->close();
}

TEST_F(FolderChooserTest, ClicksPickFoldersAndDragsMoveThem)
{
    FolderChooser c;
    c.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&c));
    Item(c, FolderKey(false, top))->setExpanded(true);
    QSignalSpy changed(&c, &FolderChooser::FolderChanged);
    Click(c, FolderKey(false, sub));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(c.FolderID(), sub);
    EXPECT_EQ(c.lblFolderName->text(), QStringLiteral("Sub"));

    const QString dragged = FolderKey(false, top);
    // Only a drag that started in this tree is offered an effect.
    EXPECT_EQ(SendDrag(c.treeFolders->viewport(), At(c, FolderKey(false, sub)), dragged, false), Qt::IgnoreAction);
    // This marks the drag as started in this tree, and the same hover over "Sub" is now offered
    // MoveAction.
    c.treeFolders_OLEStartDrag();
    EXPECT_EQ(SendDrag(c.treeFolders->viewport(), At(c, FolderKey(false, sub)), dragged, false), Qt::MoveAction);
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("The destination folder is a sub-folder of the source folder"), vbOK,
                     QStringLiteral("Could not move folder"));
        // Dropping "Top" on its own child "Sub" is refused with a message, and "Top" keeps the
        // root as its parent.
        SendDrag(c.treeFolders->viewport(), At(c, FolderKey(false, sub)), dragged, true);
    }
    EXPECT_EQ(ParentKey(dragged), QStringLiteral("F:0"));

    // "Sub" is dropped on the root. In FOLDERS the root is a PARENT_ID of 0, which Count reads
    // back below.
    SendDrag(c.treeFolders->viewport(), At(c, QStringLiteral("F:0")), FolderKey(false, sub), true);
    c.treeFolders_OLECompleteDrag();
    EXPECT_EQ(ParentKey(FolderKey(false, sub)), QStringLiteral("F:0"));
    EXPECT_EQ(Count(QStringLiteral("SELECT PARENT_ID FROM FOLDERS WHERE ID = %1").arg(sub)), 0);
    // Refilled: the moved folder now sits at the top, selected; the chosen folder stays.
    EXPECT_EQ(c.treeFolders->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(ItemKey(c.treeFolders->currentItem()), FolderKey(false, sub));
    EXPECT_EQ(c.FolderID(), sub);
}

TEST_F(FolderChooserTest, DialogReturnsThePickedOrMadeFolderOnlyWithOk)
{
    {
        frmChooseFolder d;
        d.show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Select a Folder"));
        EXPECT_EQ(ItemKey(d.FolderChooser1->treeFolders->currentItem()), QStringLiteral("F:0"));
        // With no folder set, the dialog opens at the recipe root, and OK returns its ID, 0.
        d.cmdOK->click();
        EXPECT_FALSE(d.Cancelled());
        EXPECT_EQ(d.FolderID(), 0);
    }
    {
        frmChooseFolder d;
        d.SetFolderID(top);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTreeWidget *tree = d.FolderChooser1->treeFolders;
        // A click in the dialog's chooser changes the dialog's FolderID at once, before OK or
        // Cancel is pressed.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(FindTreeItem(tree, FolderKey(false, sub))).center());
        EXPECT_EQ(d.FolderID(), sub);
        d.cmdCancel->click();
        EXPECT_TRUE(d.Cancelled());
    }
    {
        frmChooseFolder d;
        d.SetStyleFolders(true);
        d.SetFolderID(styleTop);
        d.show();
        // Called directly, the menu handler makes a folder under "Lagers", the folder that was
        // set, and opens its label for editing.
        d.FolderChooser1->mnuNewFolder_Click();
        // The new folder's name is left as it came: Esc ends the editing.
        QLineEdit *editor = LabelEditorIn(d.FolderChooser1->treeFolders->viewport());
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Escape);
        d.cmdOK->click();
        EXPECT_FALSE(d.Cancelled());
        // The made folder is the newest row with STYLE = 1, so OK returns it rather than the
        // folder the dialog opened at.
        EXPECT_EQ(d.FolderID(), Count("SELECT max(ID) FROM FOLDERS WHERE STYLE = 1"));
        EXPECT_NE(d.FolderID(), styleTop);
    }
}

// Long folder names, nested, show whole when the dialog opens, within the screen, for
// recipe folders and style folders; the buttons stay inside the window at its right.
TEST_F(FolderChooserTest, TheDialogOpensWideEnoughForEveryFolderName)
{
    // The long names are nested under "Sub" and under "Lagers", so indentation adds to the width
    // each one needs.
    Folder("Recipes Brewed for the Autumn Competition", sub);
    Folder("British Bitters and Pale Ales from Burton upon Trent", styleTop, true);
    LoadTree();
    const frmChooseFolder designed;
    // This is the gap between the window's right edge and Cancel's right edge in the dialog as
    // designed, never shown. Every shown dialog must keep the same gap, so the buttons move with
    // any widening.
    const int margin = designed.width() - designed.cmdCancel->geometry().right();
    for (const bool styles : {false, true}) {
        SCOPED_TRACE(styles ? "style folders" : "recipe folders");
        frmChooseFolder d;
        d.SetStyleFolders(styles);
        d.show();
        // This lets the sizing done on show settle before any width is measured.
        QCoreApplication::processEvents();
        // An empty result means no folder name in the tree is cut off.
        EXPECT_EQ(CutTexts(*d.FolderChooser1->treeFolders), "");
        EXPECT_LE(d.width(), d.screen()->availableGeometry().width());
        EXPECT_EQ(d.width() - d.cmdCancel->geometry().right(), margin);
    }
}
