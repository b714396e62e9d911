// The recipe chooser: choosing recipes from the tree, ordering them, and its layout.
#include "LibraryFixture.h"

#include "library/NodeKey.h"
#include "library/RecipeChooser.h"
#include "library/RecipeTreeModel.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// Fixture that builds a small library of three recipes: Robust Porter sits in the Deeper subfolder
// of Dark, Brown Porter directly in Dark, and Blonde has no folder and no style. It then shows a
// chooser wired to that tree.
class RecipeChooserTest : public LibraryFixture
{
protected:
    RecipeChooserTest()
    {
        const int style = Style("Porter");
        const int folder = Folder("Dark");
        porter = Recipe("Robust Porter", Folder("Deeper", folder), style);
        Recipe("Brown Porter", folder, style);
        Recipe("Blonde");
        LoadTree();
        // The chooser gets the database and the shared tree before Initialize, so it reuses the
        // fixture's tree and builds none of its own.
        chooser.SetDB(&db);
        chooser.SetTree(gTree);
        chooser.Initialize();
        chooser.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    }

    QModelIndex Item(const QString &key) { return chooser.TreeIndex(key); }
    bool Expanded(const QString &key) { return chooser.treeRecipes->isExpanded(Item(key)); }
    void Select(const QString &key)
    {
        const QModelIndex item = Item(key);
        // A failed assertion returns only from this helper, so the test goes on with nothing
        // selected.
        ASSERT_TRUE(item.isValid()) << key.toStdString();
        chooser.treeRecipes->setCurrentIndex(item);
    }
    void SelectEntries(std::initializer_list<int> rows)
    {
        chooser.lstRecipes->clearSelection();
        for (int row : rows)
            chooser.lstRecipes->item(row)->setSelected(true);
        // Only a one-entry selection also moves the current row; with several rows the current row
        // stays where it was.
        if (rows.size() == 1)
            chooser.lstRecipes->setCurrentRow(*rows.begin());
    }

    RecipeChooser chooser;
    // Id of Robust Porter; RecipeKey combines it with a view to reach each of its several nodes.
    int porter = 0;
};

} // namespace

TEST_F(RecipeChooserTest, AddingANodeAddsEveryRecipeBelowItOnceAndTellsOnce)
{
    EXPECT_TRUE(Expanded("X:DB"));
    EXPECT_TRUE(Expanded("F:0"));
    EXPECT_FALSE(chooser.cmdAdd->isEnabled());
    QSignalSpy changed(&chooser, &RecipeChooser::SelectionChanged);

    Select("X:DB");
    EXPECT_TRUE(chooser.cmdAdd->isEnabled());
    // Adding the root gathers every recipe under it. Robust Porter shows up under several views
    // but is listed once, and one signal covers the whole batch.
    chooser.cmdAdd->click();
    EXPECT_EQ(chooser.Selection(), (QStringList{"Blonde", "Brown Porter", "Robust Porter"}));
    EXPECT_EQ(changed.count(), 1);

    // Already chosen: a double-click says nothing, Add still says so once.
    const QModelIndex copy = Item(RecipeKey(porter, RecipeView::StyleFolders));
    // Double-clicking a node whose recipe is already listed sends no signal, yet Add on another
    // copy still signals (count 2) while the count stays 3.
    emit chooser.treeRecipes->doubleClicked(copy);
    EXPECT_EQ(changed.count(), 1);
    Select(RecipeKey(porter, RecipeView::RecipeFolders));
    chooser.cmdAdd->click();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(chooser.SelectionCount(), 3);

    // Enter: a recipe node is added, a folder node adds nothing; both are swallowed.
    chooser.lstRecipes->clear();
    // Enter on a folder adds nothing; Enter on a recipe node adds that recipe and raises the third
    // signal.
    Select(QStringLiteral("F:0"));
    QTest::keyClick(chooser.treeRecipes, Qt::Key_Return);
    EXPECT_EQ(chooser.SelectionCount(), 0);
    Select(RecipeKey(porter, RecipeView::AllRecipes));
    QTest::keyClick(chooser.treeRecipes, Qt::Key_Return);
    EXPECT_EQ(chooser.Selection(), QStringList{"Robust Porter"});
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(RecipeChooserTest, SortedListsInsertInOrderAndHideTheMoveButtons)
{
    chooser.SetSorted(true);
    EXPECT_TRUE(chooser.cmdUp->isHidden());
    // Names that differ only in case keep their arrival order. "Beer A" came before "beer a", and
    // "Pale Ale" before "pale ale", so both pairs stay in that order.
    chooser.SetSelection({"beer b", "Beer A", "beer a", "Pale Ale", "pale ale"});
    EXPECT_EQ(chooser.Selection(), (QStringList{"Beer A", "beer a", "beer b", "Pale Ale", "pale ale"}));
    chooser.ShowPopup(QPoint(5, 5));
    // When the list is sorted, the popup menu is not shown.
    EXPECT_FALSE(chooser.mnuPopup->isVisible());

    chooser.SetSorted(false);
    EXPECT_FALSE(chooser.cmdUp->isHidden());
    chooser.SortList(-1);
    // Descending order reverses the groups but not the ties: "Pale Ale" still comes before "pale
    // ale", and "Beer A" before "beer a".
    EXPECT_EQ(chooser.Selection(), (QStringList{"Pale Ale", "pale ale", "beer b", "Beer A", "beer a"}));
    // Nothing is selected after sorting, so Delete stays disabled.
    EXPECT_FALSE(chooser.cmdDel->isEnabled());
    chooser.mnuPopupSortAsc->trigger();
    EXPECT_EQ(chooser.Selection(), (QStringList{"Beer A", "beer a", "beer b", "Pale Ale", "pale ale"}));
}

TEST_F(RecipeChooserTest, RemovingAndMovingWorkOnTheSelectedEntries)
{
    chooser.SetSelection({"One", "Two", "Three"});
    QSignalSpy changed(&chooser, &RecipeChooser::SelectionChanged);
    // With no entry selected, delete neither removes an entry nor signals.
    chooser.cmdDel_Click(); // nothing selected
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(chooser.SelectionCount(), 3);

    SelectEntries({0, 2});
    EXPECT_TRUE(chooser.cmdDel->isEnabled());
    // With two rows selected, the move buttons are disabled.
    EXPECT_FALSE(chooser.cmdUp->isEnabled());
    SelectEntries({0});
    chooser.cmdUp->click();
    // The first row cannot rise, so Up and Top leave the order unchanged.
    chooser.cmdTop->click();
    EXPECT_EQ(chooser.Selection(), (QStringList{"One", "Two", "Three"}));
    chooser.cmdDown->click();
    EXPECT_EQ(chooser.Selection(), (QStringList{"Two", "One", "Three"}));
    // After a move, the selection follows the entry that moved.
    EXPECT_EQ(chooser.lstRecipes->selectedItems().value(0)->text(), QStringLiteral("One"));
    chooser.cmdBottom->click();
    EXPECT_EQ(chooser.Selection(), (QStringList{"Two", "Three", "One"}));
    // Moves reorder the list without raising SelectionChanged.
    EXPECT_EQ(changed.count(), 0);

    SelectEntries({0, 1, 2});
    chooser.cmdDel->click();
    EXPECT_EQ(chooser.SelectionCount(), 0);
    EXPECT_EQ(changed.count(), 1);
    // Once the list is empty, the sort action and Delete are disabled.
    EXPECT_FALSE(chooser.mnuPopupSortAsc->isEnabled());
    EXPECT_FALSE(chooser.cmdDel->isEnabled());
}

TEST_F(RecipeChooserTest, DragsGoFromTreeToListAndBackOnly)
{
    QTreeView *tree = chooser.treeRecipes;
    QListWidget *list = chooser.lstRecipes;
    const QPoint inList(10, 10);
    const QString dark = FolderKey(false, 1);

    // The list refuses a drop until a drag from the tree has begun.
    EXPECT_EQ(SendDrag(list->viewport(), inList, dark, false), Qt::IgnoreAction); // not from the tree
    chooser.treeRecipes_OLEStartDrag();
    EXPECT_EQ(SendDrag(list->viewport(), inList, dark, false), Qt::CopyAction);
    SendDrag(list->viewport(), inList, dark, true);
    chooser.OLECompleteDrag();
    // Dropping the Dark folder adds both recipes beneath it, including the one in the nested
    // Deeper folder.
    EXPECT_EQ(chooser.Selection(), (QStringList{"Robust Porter", "Brown Porter"}));

    SelectEntries({1});
    const QPoint inTree = tree->visualRect(tree->model()->index(0, 0)).center();
    // The tree likewise refuses drops until a drag has started from the list. Dropping an entry
    // there removes it from the list.
    EXPECT_EQ(SendDrag(tree->viewport(), inTree, QStringLiteral("Brown Porter"), false), Qt::IgnoreAction);
    chooser.lstRecipes_OLEStartDrag();
    SendDrag(tree->viewport(), inTree, QStringLiteral("Brown Porter"), true);
    chooser.OLECompleteDrag();
    EXPECT_EQ(chooser.Selection(), QStringList{"Robust Porter"});
}

TEST_F(RecipeChooserTest, OpenTreeToSelectsTheRecipeInItsFolderAndRootNameRenamesTheRoot)
{
    QSignalSpy changed(&chooser, &RecipeChooser::SelectionChanged);
    // The lookup ignores case. It selects the recipe-folder node and lists the recipe without
    // raising a signal.
    chooser.OpenTreeTo(QStringLiteral("robust porter"), true);
    EXPECT_EQ(IndexKey(chooser.treeRecipes->currentIndex()), RecipeKey(porter, RecipeView::RecipeFolders));
    EXPECT_EQ(chooser.Selection(), QStringList{"Robust Porter"});
    EXPECT_EQ(changed.count(), 0);
    chooser.OpenTreeTo(QStringLiteral("\"; DROP TABLE RECIPES; --"), true);
    // A name that matches no recipe leaves the earlier selection as it was.
    EXPECT_EQ(chooser.SelectionCount(), 1);

    chooser.SetAction(QStringLiteral("Export"));
    EXPECT_EQ(chooser.Label2->text(), QStringLiteral("Recipes to Export:"));
    chooser.SetRootName(QStringLiteral("Import File"));
    EXPECT_EQ(Item("X:DB").data().toString(), QStringLiteral("Import File"));
    // Only the displayed text of the root changes; the node keeps its own name.
    EXPECT_EQ(Node("X:DB").Name(), QStringLiteral("Recipe Database"));

    // A chooser of an exchange file builds its own tree; it has no recipe folders.
    Database file = Database::openMemory();
    ApplyExchangeSchema(file);
    file.run(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_NAME) VALUES ('Robust Porter', 'Porter')"));
    RecipeChooser exchange;
    exchange.SetDB(&file);
    exchange.Initialize();
    // Without SetTree, Initialize builds a separate tree from the exchange file.
    EXPECT_NE(exchange.Tree(), gTree);
    EXPECT_TRUE(exchange.treeRecipes->isExpanded(exchange.TreeIndex("F:-1")));
    exchange.OpenTreeTo(QStringLiteral("Robust Porter"), true);
    // Opening to a recipe in the exchange tree lists nothing.
    EXPECT_EQ(exchange.SelectionCount(), 0);
}

TEST_F(RecipeChooserTest, ColumnsShareTheWidthUpToTwiceTheDesignThenTheTreeTakesThreeQuarters)
{
    const int tree = chooser.treeRecipes->width();
    const int list = chooser.lstRecipes->width();
    EXPECT_LE(std::abs(tree - list), 2);
    chooser.resize(chooser.width() + 400, chooser.height() + 50);
    QCoreApplication::processEvents();
    // Of the extra 400 pixels of width, the tree takes 300 and the list 100, which is three
    // quarters to the tree.
    EXPECT_EQ(chooser.treeRecipes->width(), tree + 300);
    EXPECT_EQ(chooser.lstRecipes->width(), list + 100);
    // The move buttons stay to the right of the list.
    EXPECT_EQ(chooser.lstRecipes->geometry().right() + 1 < chooser.cmdTop->x(), true);
    chooser.resize(chooser.width() - 600, chooser.height());
    QCoreApplication::processEvents();
    // After growing by 400 and shrinking by 600, the window is 200 narrower than at the start, and
    // the two columns together have lost exactly those 200 pixels.
    EXPECT_EQ(chooser.treeRecipes->width() + chooser.lstRecipes->width(), tree + list - 200);
}
