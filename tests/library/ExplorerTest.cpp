// The recipe explorer, driven as the brewer drives it: its two views, the lists and
// their arrangements, the pop-up menus and their commands, renaming in place, moving by
// drag and drop onto the trees, and a first size that shows the trees' names whole.
#include "ItemViewFit.h"
#include "LibraryFixture.h"

#include "library/LibraryHelp.h"
#include "library/LibraryList.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "library/StyleEditorLink.h"
#include "library/frmExplorer.h"
#include "platform/Twips.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Stands in for the ingredient database's style editor.
class FakeStyleEditor : public StyleEditorLink
{
public:
    // When no answer is set, EditStyle returns a default-constructed StyleEditorResult, so tests
    // that only need to know whether the editor was reached can leave this empty.
    std::function<StyleEditorResult(const StyleEditorValues &)> onEdit;
    QList<StyleEditorValues> given;
    // Each call is recorded in given before it is answered, so a test can count calls (none where
    // the explorer never reached the editor) and read the values the explorer passed. The parent
    // widget is ignored.
    StyleEditorResult EditStyle(QWidget *, const StyleEditorValues &values) override
    {
        given << values;
        return onEdit ? onEdit(values) : StyleEditorResult{};
    }
};

// Builds a small library once per test. The int IDs kept below are used to form tree keys
// (FolderKey, StyleKey, RecipeKey) and to aim SQL at particular rows.
class ExplorerTest : public LibraryFixture
{
protected:
    // Pale, Amber and Brown go in Ales, Helles in Lagers, and House in no folder, which is why My
    // Recipe Folders lists House alone. Bitter sits in British and Porter in no folder. LoadTree
    // runs after every row exists; a test that adds rows later must load the tree again, as the
    // wide-names test does.
    ExplorerTest()
    {
        ales = Folder("Ales");
        lagers = Folder("Lagers");
        british = Folder("British", 0, true);
        bitter = Style("Bitter", british);
        porter = Style("Porter");
        pale = Recipe("Pale", ales, bitter);
        amber = Recipe("Amber", ales);
        brown = Recipe("Brown", ales, porter);
        helles = Recipe("Helles", lagers);
        house = Recipe("House");
        LoadTree();
    }
    // Tests register a FakeStyleEditor that lives on their own stack. Clearing it here stops the
    // next test from starting with that editor still registered.
    ~ExplorerTest() override { SetStyleEditor(nullptr); }

    // View type 2, arrange key 0 and ascending order are set before showing, so every test starts
    // from the same list view and the same sort, whatever a previous explorer left. Waiting for
    // exposure lets visualItemRect and the mouse events below land on laid-out items.
    std::unique_ptr<frmExplorer> Open()
    {
        auto e = std::make_unique<frmExplorer>();
        e->SetViewType(2);
        e->SetArrangeKey(0);
        e->SetArrangeOrder(0);
        e->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(e.get()));
        return e;
    }

    // Reads the rows in display order, so the result reflects the current sort (the Ales list
    // reads Pale, Brown, Amber once the order is reversed).
    static QStringList Names(const frmExplorer &e, int view)
    {
        QStringList names;
        for (int row = 0; row < e.lvNames[view]->RowCount(); ++row)
            names << e.lvNames[view]->Text(row);
        return names;
    }
    // Names come in the order SelectedRows gives them, so comparisons with more than one name
    // depend on that order.
    static QStringList SelectedNames(const frmExplorer &e, int view)
    {
        QStringList names;
        for (int row : e.lvNames[view]->SelectedRows())
            names << e.lvNames[view]->Text(row);
        return names;
    }
    // The selection is cleared first, so an empty list deselects everything. ASSERT_GE returns
    // only from this helper: a name not in the list fails the test, but the test goes on.
    static void Select(frmExplorer &e, int view, const QStringList &names)
    {
        e.lvNames[view]->ClearSelection();
        for (const QString &name : names) {
            const int row = int(Names(e, view).indexOf(name));
            ASSERT_GE(row, 0) << name.toStdString();
            e.lvNames[view]->SetRowSelected(row, true);
        }
    }
    // Records a failure naming the key when the node is not in the tree.
    static QTreeWidgetItem *Node(frmExplorer &e, int view, const QString &key)
    {
        QTreeWidgetItem *item = FindTreeItem(e.treeFolders[view], key);
        EXPECT_NE(item, nullptr) << key.toStdString();
        return item;
    }
    // Every ancestor is expanded first because a collapsed item has no visible rect to aim at. The
    // centre is in viewport coordinates, which is what mouseClick on the viewport and SendDrag
    // expect.
    static QPoint At(frmExplorer &e, int view, const QString &key)
    {
        QTreeWidgetItem *item = Node(e, view, key);
        for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        return e.treeFolders[view]->visualItemRect(item).center();
    }
    // The click goes through the viewport, so the tree's own mouse handling changes the current
    // item and the explorer reacts as it would to the brewer.
    static void ClickNode(frmExplorer &e, int view, const QString &key)
    {
        QTest::mouseClick(e.treeFolders[view]->viewport(), Qt::LeftButton, {}, At(e, view, key));
    }
    // Enables of the list pop-up as prepared for the current selection.
    static QString ListMenu(frmExplorer &e, int view)
    {
        // ShowListPopup prepares the actions for the current selection; hiding the menu at once
        // leaves those states readable. Each action gives one character in the order Open, Rename,
        // Delete, New Style: '-' hidden, '1' enabled, '0' disabled. For example, "111-" means all
        // three enabled with New Style hidden.
        e.ShowListPopup(view, e.mapToGlobal(QPoint(5, 5)));
        e.mnuPopupList->hide();
        QString s;
        for (QAction *a : {e.mnuOpen, e.mnuRename, e.mnuDelete, e.mnuNewStyle})
            s += !a->isVisible() ? u'-' : (a->isEnabled() ? u'1' : u'0');
        return s;
    }
    // Same as ListMenu, but visibility is not read. The three characters are Rename Folder, Delete
    // Folder and New Folder.
    static QString TreeMenu(frmExplorer &e, int view)
    {
        e.ShowTreePopup(view, e.mapToGlobal(QPoint(5, 5)));
        e.mnuPopupTree->hide();
        QString s;
        for (QAction *a : {e.mnuRenameFolder, e.mnuDeleteFolder, e.mnuNewFolder})
            s += a->isEnabled() ? u'1' : u'0';
        return s;
    }
    // A drag from the explorer's own list or tree over (or dropped on) a tree node.
    static Qt::DropAction DragTo(frmExplorer &e, int view, const QString &payload, const QString &target, bool drop)
    {
        // Aims at the centre of the target node. With drop false only the hover is sent, and the
        // result is the action the tree offers; with drop true the drop itself is sent.
        return SendDrag(e.treeFolders[view]->viewport(), At(e, view, target), payload, drop);
    }

    // IDs returned by the fixture's Folder, Style and Recipe calls in the constructor.
    int ales = 0, lagers = 0, british = 0, bitter = 0, porter = 0;
    int pale = 0, amber = 0, brown = 0, helles = 0, house = 0;
};

} // namespace

TEST_F(ExplorerTest, OpensOnMyRecipeFoldersAndMyStyleFoldersEachWithItsOwnList)
{
    auto e = Open();
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Recipe Explorer"));
    // View 0 is the Recipes view and view 1 the Styles view, as the checks below show.
    EXPECT_EQ(e->ShownView(), 0);
    EXPECT_TRUE(e->treeFolders[0]->isVisible());
    EXPECT_FALSE(e->treeFolders[1]->isVisible());
    EXPECT_EQ(ItemKey(e->treeFolders[0]->currentItem()), Keys::MyRecipeFolders);
    EXPECT_EQ(e->ListKey(0), Keys::MyRecipeFolders);
    // Lists hold only recipes (view 0) or only styles (view 1), never folders.
    EXPECT_EQ(Names(*e, 0), QStringList{QStringLiteral("House")});
    EXPECT_EQ(e->ListKey(1), Keys::MyStyleFolders);
    // At My Style Folders the list holds "(None)" and Porter, the style made with no folder;
    // Bitter is in British, so it is not listed.
    EXPECT_EQ(Names(*e, 1), (QStringList{QStringLiteral("(None)"), QStringLiteral("Porter")}));
    // The Styles view's tree: "All Styles" and "My Style Folders" on top, no "(None)".
    ASSERT_EQ(e->treeFolders[1]->topLevelItemCount(), 2);
    EXPECT_EQ(e->treeFolders[1]->topLevelItem(0)->text(0), QStringLiteral("All Styles"));
    EXPECT_EQ(e->treeFolders[1]->topLevelItem(1)->text(0), QStringLiteral("My Style Folders"));
    EXPECT_EQ(FindTreeItem(e->treeFolders[1], Keys::NoStyleInFolders), nullptr);
    // The Recipes view's tree holds styles but no recipes.
    EXPECT_NE(FindTreeItem(e->treeFolders[0], StyleKey(bitter, StyleView::StyleFolders)), nullptr);
    EXPECT_EQ(FindTreeItem(e->treeFolders[0], RecipeKey(pale, RecipeView::RecipeFolders)), nullptr);
    EXPECT_TRUE(e->mnuList->isChecked());
    EXPECT_TRUE(e->mnuArrangeBy.at(0)->isChecked());

    // Switching views refills nothing.
    e->lvNames[1]->SetRowSelected(1, true);
    e->optStyles->click();
    EXPECT_EQ(e->ShownView(), 1);
    EXPECT_TRUE(e->lvNames[1]->isVisible());
    EXPECT_EQ(SelectedNames(*e, 1), QStringList{QStringLiteral("Porter")});

    // A node chosen in a tree lists its contents; the same node again costs nothing.
    e->optRecipes->click();
    ClickNode(*e, 0, FolderKey(false, ales));
    EXPECT_EQ(Names(*e, 0), (QStringList{QStringLiteral("Amber"), QStringLiteral("Brown"), QStringLiteral("Pale")}));
    ClickNode(*e, 0, StyleKey(porter, StyleView::AllStyles));
    EXPECT_EQ(Names(*e, 0), QStringList{QStringLiteral("Brown")});
    ClickNode(*e, 0, Keys::AllRecipes);
    // All five recipes, whatever their folder.
    EXPECT_EQ(Names(*e, 0).size(), 5);
    // The list is emptied by hand, and a second click on the same node leaves it empty, which
    // proves the explorer did not refill the list for an unchanged node.
    e->lvNames[0]->SetRows({});
    ClickNode(*e, 0, Keys::AllRecipes);
    EXPECT_EQ(Names(*e, 0).size(), 0);
}

TEST_F(ExplorerTest, ViewsAndArrangementsActOnBothListsAndAreReadBack)
{
    auto e = Open();
    // A single call sets both lists.
    e->SetViewType(3);
    for (int v = 0; v < 2; ++v)
        EXPECT_EQ(e->lvNames[v]->View(), 3);
    EXPECT_TRUE(e->mnuDetails->isChecked());
    // Line Up is disabled in view 3 and enabled again in view 0 (large icons).
    EXPECT_FALSE(e->mnuLineUp->isEnabled());
    // The view chosen here is the next open/save dialog's view too.
    EXPECT_EQ(e->ViewType(), 3);
    e->mnuLargeIcons->trigger();
    EXPECT_EQ(e->ViewType(), 0);
    EXPECT_TRUE(e->mnuLineUp->isEnabled());
    EXPECT_FALSE(e->mnuDetails->isChecked());
    // After the previous step the view is 0, yet 9 reads back as 3: a value out of range is taken
    // as 3.
    e->SetViewType(9);
    EXPECT_EQ(e->ViewType(), 3);

    // Arranging by item 1 sets key 1 with ascending order and sorts the Styles list by column 1.
    e->mnuArrangeBy.at(1)->trigger();
    EXPECT_EQ(e->ArrangeKey(), 1);
    EXPECT_EQ(e->ArrangeOrder(), 0);
    EXPECT_EQ(e->lvNames[1]->SortColumn(), 1);
    // Header clicks: the sorted column again reverses, a third time ascends; another
    // column starts ascending.
    const struct {
        int column, key, order;
    } clicks[] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {0, 0, 0}};
    for (const auto &c : clicks) {
        e->lvNames_ColumnClick(c.column);
        EXPECT_EQ(e->ArrangeKey(), c.key);
        EXPECT_EQ(e->ArrangeOrder(), c.order);
        // The first Arrange By item is checked only for key 0 in ascending order.
        EXPECT_EQ(e->mnuArrangeBy.at(0)->isChecked(), c.key == 0 && c.order == 0);
        for (int v = 0; v < 2; ++v)
            EXPECT_EQ(e->lvNames[v]->SortOrder(), c.order);
    }
    ClickNode(*e, 0, FolderKey(false, ales));
    // The clicks ended at key 0 ascending, so one more click on column 0 reverses the list to
    // Pale, Brown, Amber.
    e->lvNames_ColumnClick(0);
    EXPECT_EQ(Names(*e, 0), (QStringList{QStringLiteral("Pale"), QStringLiteral("Brown"), QStringLiteral("Amber")}));
}

TEST_F(ExplorerTest, PopupsOfferWhatTheSelectionAllows)
{
    auto e = Open();
    ClickNode(*e, 0, FolderKey(false, ales));
    // Open, Rename, Delete, New Style ("-" hidden).
    Select(*e, 0, {});
    // With nothing selected, Open, Rename and Delete are disabled.
    EXPECT_EQ(ListMenu(*e, 0), QStringLiteral("000-"));
    Select(*e, 0, {QStringLiteral("Pale")});
    EXPECT_EQ(ListMenu(*e, 0), QStringLiteral("111-"));
    Select(*e, 0, {QStringLiteral("Pale"), QStringLiteral("Amber")});
    // Two recipes selected disable only Rename, which acts on a single item.
    EXPECT_EQ(ListMenu(*e, 0), QStringLiteral("101-"));
    EXPECT_EQ(e->CmdView(), 0);

    // Styles: "(None)" can be neither deleted nor opened; a style opens only in an editor.
    e->optStyles->click();
    Select(*e, 1, {QStringLiteral("(None)"), QStringLiteral("Porter")});
    // Having "(None)" in the selection disables all four actions.
    EXPECT_EQ(ListMenu(*e, 1), QStringLiteral("0000"));
    Select(*e, 1, {QStringLiteral("Porter")});
    // With Porter alone, Open stays disabled while no style editor is registered, and so does New
    // Style.
    EXPECT_EQ(ListMenu(*e, 1), QStringLiteral("0110"));
    FakeStyleEditor editor;
    SetStyleEditor(&editor);
    EXPECT_EQ(ListMenu(*e, 1), QStringLiteral("1111"));
    ClickNode(*e, 1, Keys::AllStyles);
    // New Style is disabled at All Styles but enabled at the British folder.
    EXPECT_EQ(ListMenu(*e, 1).right(1), QStringLiteral("0"));
    ClickNode(*e, 1, FolderKey(true, british));
    EXPECT_EQ(ListMenu(*e, 1).right(1), QStringLiteral("1"));
    // The Delete key does nothing on "(None)" or on a system node.
    ClickNode(*e, 1, Keys::MyStyleFolders);
    Select(*e, 1, {QStringLiteral("(None)")});
    // No ScriptedMessages is in scope for these two keys; the test expects neither of them to ask
    // anything.
    QTest::keyClick(e->lvNames[1]->ActiveView(), Qt::Key_Delete);
    QTest::keyClick(e->treeFolders[1], Qt::Key_Delete);

    // Rename, Delete, New Folder of the tree pop-up.
    const struct {
        QString key;
        const char *enabled;
    } trees[] = {{Keys::Root, "000"},
                 {Keys::AllRecipes, "000"},
                 {Keys::MyRecipeFolders, "001"},
                 {FolderKey(false, ales), "111"},
                 {StyleKey(porter, StyleView::StyleFolders), "110"},
                 {Keys::AllStyles, "000"}};
    // Root, All Recipes and All Styles allow nothing; My Recipe Folders allows only New Folder; a
    // user folder allows all three; a style node allows Rename and Delete but not New Folder.
    for (const auto &t : trees) {
        // The current item is set directly, with no click, before the pop-up is prepared.
        e->treeFolders[0]->setCurrentItem(Node(*e, 0, t.key));
        EXPECT_EQ(TreeMenu(*e, 0), QLatin1String(t.enabled)) << t.key.toStdString();
    }
}

TEST_F(ExplorerTest, DeleteAsksByNameOrCountAndTheOtherViewFollows)
{
    auto e = Open();
    ClickNode(*e, 0, FolderKey(false, ales));
    Select(*e, 0, {QStringLiteral("Pale")});
    {
        ScriptedMessages boxes;
        // Answering No leaves Pale, so Ales still lists three recipes.
        boxes.expect(QStringLiteral("Are you sure you want to delete 'Pale'?"), vbNo, QStringLiteral("Confirm Delete"));
        e->ShowListPopup(0, e->mapToGlobal(QPoint(5, 5)));
        e->mnuPopupList->hide();
        e->mnuDelete->trigger();
    }
    EXPECT_EQ(Names(*e, 0).size(), 3);
    ClickNode(*e, 0, Keys::AllRecipes);
    // With four items selected, the question gives a count instead of a name.
    Select(*e, 0, {QStringLiteral("Amber"), QStringLiteral("Brown"), QStringLiteral("Helles"), QStringLiteral("Pale")});
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Are you sure you want to delete the selected 4 items?"), vbYes,
                     QStringLiteral("Confirm Delete"));
        QTest::keyClick(e->lvNames[0]->ActiveView(), Qt::Key_Delete);
    }
    EXPECT_EQ(Names(*e, 0), QStringList{QStringLiteral("House")});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RECIPES")), 1);
    // Each deleted recipe is broadcast on its own.
    EXPECT_EQ(broadcasts.heard.filter(QStringLiteral("deleted")).size(), 4);

    // A style deleted through the Recipes view's tree: both its nodes go, and the
    // Styles view is rebuilt and refilled.
    e->treeFolders[0]->setCurrentItem(Node(*e, 0, StyleKey(porter, StyleView::StyleFolders)));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Are you sure you want to delete 'Porter'?"), vbYes,
                     QStringLiteral("Confirm Delete"));
        // The Delete key on the tree deletes the current node, here the Porter style node.
        QTest::keyClick(e->treeFolders[0], Qt::Key_Delete);
    }
    EXPECT_EQ(FindTreeItem(e->treeFolders[0], StyleKey(porter, StyleView::AllStyles)), nullptr);
    EXPECT_EQ(FindTreeItem(e->treeFolders[0], StyleKey(porter, StyleView::StyleFolders)), nullptr);
    EXPECT_EQ(Names(*e, 1), QStringList{QStringLiteral("(None)")});
    // The Styles view is rebuilt without being shown; the Recipes view stays in front.
    EXPECT_EQ(e->ShownView(), 0);
    EXPECT_TRUE(broadcasts.heard.contains(QStringLiteral("style deleted %1").arg(porter)));
}

TEST_F(ExplorerTest, DeletingAFolderTakesItsNodeAndAFailureShowsTheLibraryAsItIs)
{
    auto e = Open();
    ClickNode(*e, 0, FolderKey(false, lagers));
    EXPECT_EQ(Names(*e, 0), QStringList{QStringLiteral("Helles")});
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Are you sure you want to delete 'Lagers'?"), vbYes,
                     QStringLiteral("Confirm Delete"));
        // The pop-up is prepared before its Delete Folder action is triggered, as the brewer would
        // reach it.
        e->ShowTreePopup(0, e->mapToGlobal(QPoint(5, 5)));
        e->mnuPopupTree->hide();
        e->mnuDeleteFolder->trigger();
    }
    EXPECT_EQ(FindTreeItem(e->treeFolders[0], FolderKey(false, lagers)), nullptr);
    // Deleting Lagers also deleted Helles, the recipe it held.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RECIPES WHERE NAME = 'Helles'")), 0);
    // The list follows the node the tree moved on to.
    EXPECT_EQ(e->ListKey(0), ItemKey(e->treeFolders[0]->currentItem()));
    EXPECT_TRUE(broadcasts.heard.contains(QStringLiteral("folder deleted %1").arg(lagers)));

    // The trigger aborts any delete of Brown's log rows, so deleting Brown fails with the message
    // 'log kept'.
    db.exec(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON RECIPE_LOG WHEN OLD.RECIPE_ID = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'log kept'); END;")
                .arg(brown));
    ClickNode(*e, 0, FolderKey(false, ales));
    Select(*e, 0, {QStringLiteral("Amber"), QStringLiteral("Brown"), QStringLiteral("Pale")});
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Are you sure you want to delete the selected 3 items?"), vbYes);
        boxes.expectContaining(QStringLiteral("log kept"), vbOK, QStringLiteral("Error"));
        // Called directly; the list's selection, in list order Amber, Brown, Pale, decides what is
        // deleted.
        e->mnuDelete_Click();
    }
    // Amber went; Brown stayed, and so did Pale, after it.
    EXPECT_EQ(Names(*e, 0), (QStringList{QStringLiteral("Brown"), QStringLiteral("Pale")}));
    // Brown and Pale both still belong to Ales in the database.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RECIPES WHERE FOLDER_ID = %1").arg(ales)), 2);
}

TEST_F(ExplorerTest, RenamesInPlaceGoThroughTheLibraryAndRefusalsKeepTheOldText)
{
    auto e = Open();
    ClickNode(*e, 0, FolderKey(false, ales));
    Select(*e, 0, {QStringLiteral("Pale")});
    e->ShowListPopup(0, e->mapToGlobal(QPoint(5, 5)));
    e->mnuPopupList->hide();
    // Starts in-place editing of Pale's label.
    e->mnuRename->trigger();
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("already"), vbOK);
        // "amber" is refused with a message containing "already" although the stored name is
        // "Amber", so the clash check matches names regardless of case.
        TypeLabelIn(e->lvNames[0]->ActiveView()->viewport(), QStringLiteral("amber"));
    }
    EXPECT_TRUE(Names(*e, 0).contains(QStringLiteral("Pale")));
    // Pale is still the selected item, so calling the slot directly renames it.
    e->mnuRename_Click();
    TypeLabelIn(e->lvNames[0]->ActiveView()->viewport(), QStringLiteral("Pale Ale"));
    EXPECT_TRUE(Names(*e, 0).contains(QStringLiteral("Pale Ale")));
    EXPECT_EQ(Text(QStringLiteral("SELECT NAME FROM RECIPES WHERE ID = %1").arg(pale)), QStringLiteral("Pale Ale"));
    EXPECT_TRUE(broadcasts.heard.contains(QStringLiteral("renamed Pale > Pale Ale")));

    // A style folder renamed in the Styles view: the Recipes view's tree is rebuilt,
    // its list is not refilled.
    e->optStyles->click();
    e->treeFolders[1]->setCurrentItem(Node(*e, 1, FolderKey(true, british)));
    // The Recipes list is emptied so that a refill would show as rows.
    e->lvNames[0]->SetRows({});
    e->ShowTreePopup(1, e->mapToGlobal(QPoint(5, 5)));
    e->mnuPopupTree->hide();
    e->mnuRenameFolder->trigger();
    TypeLabelIn(e->treeFolders[1]->viewport(), QStringLiteral("English"));
    // The Recipes view's tree shows the new name for British, so it was rebuilt; the empty list
    // shows that it was not refilled.
    EXPECT_EQ(Node(*e, 0, FolderKey(true, british))->text(0), QStringLiteral("English"));
    EXPECT_EQ(e->lvNames[0]->RowCount(), 0);
    EXPECT_EQ(e->ShownView(), 1);

    // System nodes keep their names: editing never starts.
    e->treeFolders[1]->setCurrentItem(Node(*e, 1, Keys::MyStyleFolders));
    e->mnuRenameFolder_Click();
    // No label editor exists in the tree, so editing never started.
    EXPECT_EQ(LabelEditorIn(e->treeFolders[1]->viewport()), nullptr);
}

TEST_F(ExplorerTest, NewFolderOpensItsNameForEditing)
{
    auto e = Open();
    e->treeFolders[0]->setCurrentItem(Node(*e, 0, Keys::MyRecipeFolders));
    e->ShowTreePopup(0, e->mapToGlobal(QPoint(5, 5)));
    e->mnuPopupTree->hide();
    e->mnuNewFolder->trigger();
    // The new folder becomes the current item, so the label typed next names it.
    QTreeWidgetItem *made = e->treeFolders[0]->currentItem();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->text(0), QStringLiteral("New Folder"));
    EXPECT_TRUE(made->parent()->isExpanded());
    TypeLabelIn(e->treeFolders[0]->viewport(), QStringLiteral("Sours"));
    // The folder is stored with PARENT_ID 0, where folders made under My Recipe Folders go.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM FOLDERS WHERE NAME = 'Sours' AND PARENT_ID = 0")), 1);
    // The shared tree model carries the typed name too, not only the widget.
    EXPECT_EQ(gTree->Node(ItemKey(made)).Name(), QStringLiteral("Sours"));
}

TEST_F(ExplorerTest, OpenHandsRecipesBackInListOrderAndStylesToTheEditor)
{
    auto e = Open();
    ClickNode(*e, 0, FolderKey(false, ales));
    // Selected out of order. The result below is in list order, which is alphabetical under
    // arrange key 0 ascending.
    Select(*e, 0, {QStringLiteral("Brown"), QStringLiteral("Amber"), QStringLiteral("Pale")});
    QTest::keyClick(e->lvNames[0]->ActiveView(), Qt::Key_Return);
    EXPECT_EQ(e->RecipesToOpen(),
              (QStringList{QStringLiteral("Amber"), QStringLiteral("Brown"), QStringLiteral("Pale")}));
    // Return on recipes accepts the dialog and hides it.
    EXPECT_EQ(e->result(), int(QDialog::Accepted));
    EXPECT_FALSE(e->isVisible());

    // Stored values the editor should receive. Columns left NULL arrive as empty optionals
    // (Ranges[0], DESCR).
    db.run(QStringLiteral("UPDATE STYLES SET TYPE = 1, OG_HI = 1.05, WATER_PROFILE = 'Burton' WHERE ID = ?1"), bitter);
    FakeStyleEditor editor;
    editor.onEdit = [](const StyleEditorValues &) { return StyleEditorResult{false, 0}; };
    auto styles = Open();
    styles->optStyles->click();
    ClickNode(*styles, 1, Keys::AllStyles);
    Select(*styles, 1, {QStringLiteral("Bitter")});
    // Without an editor a style does not open.
    styles->mnuOpen_Click();
    QTest::keyClick(styles->lvNames[1]->ActiveView(), Qt::Key_Return);
    EXPECT_TRUE(editor.given.isEmpty());
    SetStyleEditor(&editor);
    QTest::keyClick(styles->lvNames[1]->ActiveView(), Qt::Key_Return);
    ASSERT_EQ(editor.given.size(), 1);
    const StyleEditorValues &v = editor.given.first();
    EXPECT_EQ(v.StyleName, QStringLiteral("Bitter"));
    EXPECT_EQ(v.StyleFolder, british);
    EXPECT_EQ(v.StyleType, 1);
    EXPECT_EQ(v.Ranges[1], 1.05);
    EXPECT_FALSE(v.Ranges[0].has_value());
    EXPECT_EQ(v.WATER_PROFILE, QStringLiteral("Burton"));
    EXPECT_FALSE(v.DESCR.has_value());
    EXPECT_TRUE(styles->isVisible()); // a style leaves the explorer open
    EXPECT_EQ(SelectedNames(*styles, 1), QStringList{QStringLiteral("Bitter")});
}

TEST_F(ExplorerTest, NewStyleIsMadeInTheChosenFolderAndSelected)
{
    FakeStyleEditor editor;
    SetStyleEditor(&editor);
    // Plays an editor that saves a style: it makes the row in the folder it was given, adds the
    // style's tree nodes and returns the new ID, which the explorer then selects.
    editor.onEdit = [this](const StyleEditorValues &v) {
        const int id = Style(QStringLiteral("Mild"), v.StyleFolder);
        AddStyleNodes(id, QStringLiteral("Mild"), v.StyleFolder);
        return StyleEditorResult{false, id};
    };
    auto e = Open();
    e->optStyles->click();
    ClickNode(*e, 1, FolderKey(true, british));
    e->ShowListPopup(1, e->mapToGlobal(QPoint(5, 5)));
    e->mnuPopupList->hide();
    e->mnuNewStyle->trigger();
    ASSERT_EQ(editor.given.size(), 1);
    // A new style starts with an empty name and the folder chosen in the tree.
    EXPECT_EQ(editor.given.first().StyleName, QString());
    EXPECT_EQ(editor.given.first().StyleFolder, british);
    EXPECT_EQ(SelectedNames(*e, 1), QStringList{QStringLiteral("Mild")});
    // The Recipes view's tree has the new style too.
    const int mild = GetStyleId(QStringLiteral("Mild"));
    EXPECT_NE(FindTreeItem(e->treeFolders[0], StyleKey(mild, StyleView::StyleFolders)), nullptr);
}

TEST_F(ExplorerTest, RecipesDraggedFromTheListMoveInListOrderUntilOneIsRefused)
{
    auto e = Open();
    ClickNode(*e, 0, FolderKey(false, ales));
    Select(*e, 0, {QStringLiteral("Amber"), QStringLiteral("Brown"), QStringLiteral("Pale")});
    const QString target = FolderKey(false, lagers);
    // Drags from elsewhere get nothing, not even a highlight.
    EXPECT_EQ(DragTo(*e, 0, RecipeKey(amber, RecipeView::RecipeFolders), target, false), Qt::IgnoreAction);
    EXPECT_EQ(e->DropHighlight(0), QString());

    e->lvNames[0]->dragStarting();
    EXPECT_EQ(DragTo(*e, 0, RecipeKey(amber, RecipeView::RecipeFolders), target, false), Qt::MoveAction);
    EXPECT_EQ(e->DropHighlight(0), target);
    // All Recipes is never a drop target.
    EXPECT_EQ(DragTo(*e, 0, RecipeKey(amber, RecipeView::RecipeFolders), Keys::AllRecipes, false), Qt::IgnoreAction);
    // A point near the bottom left of the viewport, below every node, has no target.
    EXPECT_EQ(SendDrag(e->treeFolders[0]->viewport(), QPoint(2, e->treeFolders[0]->viewport()->height() - 2),
                       RecipeKey(amber, RecipeView::RecipeFolders), false),
              Qt::IgnoreAction);

    // The second recipe cannot move: the first has, the rest stay.
    db.exec(QStringLiteral("CREATE TRIGGER stay BEFORE UPDATE OF FOLDER_ID ON RECIPES WHEN OLD.ID = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'stays'); END;")
                .arg(brown));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("stays"), vbOK);
        // The payload names Amber, but the move takes the list's selection in list order: Amber
        // moves, Brown fails, and Pale is never tried.
        DragTo(*e, 0, RecipeKey(amber, RecipeView::RecipeFolders), target, true);
    }
    e->lvNames[0]->dragEnded();
    EXPECT_EQ(e->DropHighlight(0), QString());
    // The moved recipe leaves the list and the selection is cleared.
    EXPECT_EQ(Names(*e, 0), (QStringList{QStringLiteral("Brown"), QStringLiteral("Pale")}));
    EXPECT_TRUE(SelectedNames(*e, 0).isEmpty());
    EXPECT_EQ(ParentKey(RecipeKey(amber, RecipeView::RecipeFolders)), target);

    db.exec(QStringLiteral("DROP TRIGGER stay"));
    Select(*e, 0, {QStringLiteral("Brown"), QStringLiteral("Pale")});
    e->lvNames[0]->dragStarting();
    // The payload names Pale, yet both selected recipes move, which brings Lagers to four: Helles,
    // Amber, Brown and Pale.
    DragTo(*e, 0, RecipeKey(pale, RecipeView::RecipeFolders), target, true);
    e->lvNames[0]->dragEnded();
    EXPECT_TRUE(Names(*e, 0).isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM RECIPES WHERE FOLDER_ID = %1").arg(lagers)), 4);

    // A recipe dropped on a style node takes that style.
    ClickNode(*e, 0, target);
    Select(*e, 0, {QStringLiteral("Helles")});
    e->lvNames[0]->dragStarting();
    DragTo(*e, 0, RecipeKey(helles, RecipeView::RecipeFolders), StyleKey(porter, StyleView::AllStyles), true);
    e->lvNames[0]->dragEnded();
    // Count reads the scalar as an int, so it serves here to read Helles's STYLE_ID.
    EXPECT_EQ(Count(QStringLiteral("SELECT STYLE_ID FROM RECIPES WHERE ID = %1").arg(helles)), porter);
}

TEST_F(ExplorerTest, TreeDragsCarryTheNodePressedAndStylesKeepTheOtherViewInStep)
{
    auto e = Open();
    HookedView<QTreeWidget> *tree = e->treeFolders[0];
    ClickNode(*e, 0, FolderKey(false, ales));
    // A press on another node, then the drag: that node is the one carried and shown.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, At(*e, 0, FolderKey(false, lagers)));
    EXPECT_EQ(tree->dragText(), FolderKey(false, lagers));
    EXPECT_EQ(e->ListKey(0), FolderKey(false, lagers));
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, At(*e, 0, FolderKey(false, lagers)));
    tree->dragStarting();
    // Dropping a folder onto itself or onto a style folder node is not offered.
    EXPECT_EQ(DragTo(*e, 0, FolderKey(false, lagers), FolderKey(false, lagers), false), Qt::IgnoreAction);
    EXPECT_EQ(DragTo(*e, 0, FolderKey(false, lagers), Keys::MyStyleFolders, false), Qt::IgnoreAction);
    EXPECT_EQ(DragTo(*e, 0, FolderKey(false, lagers), FolderKey(false, ales), false), Qt::MoveAction);
    DragTo(*e, 0, FolderKey(false, lagers), FolderKey(false, ales), true);
    tree->dragEnded();
    EXPECT_EQ(ParentKey(FolderKey(false, lagers)), FolderKey(false, ales));
    // The tree is rebuilt with the moved folder still selected.
    EXPECT_EQ(ItemKey(tree->currentItem()), FolderKey(false, lagers));
    EXPECT_EQ(ItemKey(tree->currentItem()->parent()), FolderKey(false, ales));
    EXPECT_EQ(e->DropHighlight(0), QString());

    // Into its own sub-folder: offered, then refused by the move.
    tree->setCurrentItem(Node(*e, 0, FolderKey(false, ales)));
    tree->dragStarting();
    // The hover check lets Ales over its own sub-folder Lagers (moved there above); only the move
    // refuses it.
    EXPECT_EQ(DragTo(*e, 0, FolderKey(false, ales), FolderKey(false, lagers), false), Qt::MoveAction);
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("The destination folder is a sub-folder of the source folder"), vbOK,
                     QStringLiteral("Could not move folder"));
        DragTo(*e, 0, FolderKey(false, ales), FolderKey(false, lagers), true);
    }
    tree->dragEnded();
    EXPECT_EQ(ParentKey(FolderKey(false, ales)), Keys::MyRecipeFolders);

    // In the Styles view "(None)" never moves, also when it rides along with a style that may.
    e->optStyles->click();
    ClickNode(*e, 1, Keys::MyStyleFolders);
    // The hover is offered, but the drop is refused as a whole: neither "(None)" nor Porter moves,
    // as the parent checks below show.
    Select(*e, 1, {QStringLiteral("(None)"), QStringLiteral("Porter")});
    e->lvNames[1]->dragStarting();
    EXPECT_EQ(DragTo(*e, 1, StyleKey(porter, StyleView::StyleFolders), FolderKey(true, british), false),
              Qt::MoveAction);
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Invalid Destination"), vbOK, QStringLiteral("Could not move object"));
        DragTo(*e, 1, StyleKey(porter, StyleView::StyleFolders), FolderKey(true, british), true);
    }
    e->lvNames[1]->dragEnded();
    EXPECT_EQ(ParentKey(Keys::NoStyleInFolders), Keys::MyStyleFolders);
    EXPECT_EQ(ParentKey(StyleKey(porter, StyleView::StyleFolders)), Keys::MyStyleFolders);

    // A style moved in the Styles view: the Recipes view's tree is rebuilt.
    Select(*e, 1, {QStringLiteral("Porter")});
    e->lvNames[1]->dragStarting();
    // Without "(None)" in the selection, Porter moves into British.
    DragTo(*e, 1, StyleKey(porter, StyleView::StyleFolders), FolderKey(true, british), true);
    e->lvNames[1]->dragEnded();
    EXPECT_EQ(Names(*e, 1), QStringList{QStringLiteral("(None)")});
    EXPECT_EQ(ItemKey(FindTreeItem(e->treeFolders[0], StyleKey(porter, StyleView::StyleFolders))->parent()),
              FolderKey(true, british));
    EXPECT_EQ(e->ShownView(), 1);
}

TEST_F(ExplorerTest, SplitterStopsAtItsLimitsAndTheListsKeepTheirRightEdge)
{
    auto e = Open();
    // processEvents lets the resize lay the window out before its geometry is read.
    e->resize(e->width() + 200, e->height() + 100);
    QCoreApplication::processEvents();
    const int right = e->lvNames[0]->geometry().right();
    const int treeLeft = e->treeFolders[0]->x();
    EXPECT_EQ(e->lvNames[1]->geometry().right(), right);
    EXPECT_EQ(e->Splitter->height(), e->lvNames[0]->height());

    // Far left: the splitter's centre stops 1975 twips right of the trees' left edge. Past the
    // right edge: it stops 1000 twips left of the lists' right edge, plus one pixel. Within bounds
    // (2500 twips): the centre lands where the mouse is.
    const struct {
        int x, centre;
    } moves[] = {{0, treeLeft + TwipsToPixelsX(1975)},
                 {e->width() * 2, right + 1 - TwipsToPixelsX(1000)},
                 {treeLeft + TwipsToPixelsX(2500), treeLeft + TwipsToPixelsX(2500)}};
    for (const auto &m : moves) {
        // Pressing on the splitter, then moving: the window follows the mouse.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), e->Splitter->mapToGlobal(QPointF(1, 1)),
                          Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(e->Splitter, &press);
        // Converts the window x into splitter coordinates, since the events are sent to the
        // splitter.
        const QPointF local = e->Splitter->mapFrom(e.get(), QPoint(m.x, 5));
        QMouseEvent move(QEvent::MouseMove, local, e->Splitter->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(e->Splitter, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, local, e->Splitter->mapToGlobal(local), Qt::LeftButton,
                            Qt::NoButton, {});
        QCoreApplication::sendEvent(e->Splitter, &release);
        EXPECT_EQ(e->Splitter->x() + e->Splitter->width() / 2, m.centre) << m.x;
        EXPECT_EQ(e->lvNames[0]->geometry().right(), right);
        EXPECT_EQ(e->lvNames[1]->x(), e->Splitter->x() + e->Splitter->width());
        EXPECT_EQ(e->treeFolders[1]->width(), e->Splitter->x() - treeLeft);
        EXPECT_EQ(e->Frame1->width(), e->treeFolders[0]->width());
    }
    // A move without the button held does nothing.
    const int before = e->Splitter->x();
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 5), e->Splitter->mapToGlobal(QPointF(40, 5)), Qt::NoButton,
                     Qt::NoButton, {});
    QCoreApplication::sendEvent(e->Splitter, &move);
    EXPECT_EQ(e->Splitter->x(), before);
}

// Long style names deep in the style folders show whole at the first size, within the
// screen; a wider window widens the trees as well as the lists.
TEST_F(ExplorerTest, OpensWideEnoughForEveryNameInItsTreesWhichGrowWithTheWindow)
{
    // A style folder nested in British, with long style names, so the trees need more width than a
    // default window gives them.
    const int american = Folder("North American Origin Ale Styles", british, true);
    for (const char *name : {"American Amber Ale", "American India Pale Ale", "American Barleywine Strong Ale",
                             "American Imperial Stout and Porter"})
        Style(QString::fromLatin1(name), american);
    // Loaded again because the constructor loaded the tree before these rows existed.
    LoadTree();
    auto e = Open();
    for (int view : {0, 1}) {
        SCOPED_TRACE("view " + std::to_string(view));
        // Each view is shown in turn so that its tree is the visible one when measured.
        e->ShowView(view);
        // An empty result means no name in the tree is shown cut short.
        EXPECT_EQ(CutTexts(*e->treeFolders[view]), "");
    }
    const QRect screen = e->screen()->availableGeometry();
    EXPECT_LE(e->width(), screen.width());
    EXPECT_LE(e->height(), screen.height());

    const int tree = e->treeFolders[0]->width();
    const int list = e->lvNames[0]->width();
    // The gap between the lists' right edge and the window's right edge, which a resize must keep.
    const int margin = e->width() - e->lvNames[0]->geometry().right();
    e->resize(e->width() + 300, e->height() + 100);
    QCoreApplication::processEvents();
    for (int view : {0, 1}) {
        // Of the 300 extra pixels, more than 50 go to the trees and more than 50 to the lists.
        EXPECT_GT(e->treeFolders[view]->width(), tree + 50) << view;
        EXPECT_GT(e->lvNames[view]->width(), list + 50) << view;
        EXPECT_EQ(e->width() - e->lvNames[view]->geometry().right(), margin) << view;
        EXPECT_EQ(e->lvNames[view]->x(), e->Splitter->x() + e->Splitter->width()) << view;
        EXPECT_EQ(e->treeFolders[view]->width(), e->Splitter->x() - e->treeFolders[view]->x()) << view;
    }
    EXPECT_EQ(e->Frame1->width(), e->treeFolders[0]->width());
    // Back to the first size, back to the first layout.
    e->resize(e->width() - 300, e->height() - 100);
    QCoreApplication::processEvents();
    // A tolerance of one pixel allows for rounding when the window shrinks back.
    EXPECT_NEAR(e->treeFolders[0]->width(), tree, 1);
    EXPECT_NEAR(e->lvNames[0]->width(), list, 1);
}

TEST_F(ExplorerTest, F1AsksForTheViewsPageAndEscCloses)
{
    QStringList asked;
    // Records each request as "window/context".
    SetContextHelpHandler([&](const QString &window, const QString &context) { asked << window + u'/' + context; });
    auto e = Open();
    // Key clicks reach the explorer only once its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.get()));
    QTest::keyClick(e->lvNames[0]->ActiveView(), Qt::Key_F1);
    e->optStyles->click();
    QTest::keyClick(e->treeFolders[1], Qt::Key_F1);
    // Shift+F1 asks for nothing, so exactly two requests are recorded.
    QTest::keyClick(e->treeFolders[1], Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("frmExplorer/Recipes"), QStringLiteral("frmExplorer/Styles")}));
    SetContextHelpHandler(nullptr);
    QTest::keyClick(e->treeFolders[1], Qt::Key_Escape);
    EXPECT_FALSE(e->isVisible());
    // Closing with Esc hands back no recipes to open.
    EXPECT_TRUE(e->RecipesToOpen().isEmpty());
}
