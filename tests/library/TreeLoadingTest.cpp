// Loading the recipe tree from the main database and from an exchange file, and
// showing it in tree views.
#include "LibraryFixture.h"

#include "library/RecipeChooser.h"

#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace {

using TreeLoadingTest = LibraryFixture;

// Every item of a tree view as "key" lines, indented by depth.
QStringList Outline(QTreeWidgetItem *item, int depth = 0)
{
    // Each item becomes its key after two spaces per level of depth, so a grandchild of a
    // top-level item starts with four spaces; its children follow it at once, depth first.
    QStringList lines{QString(depth * 2, u' ') + ItemKey(item)};
    for (int i = 0; i < item->childCount(); ++i)
        lines += Outline(item->child(i), depth + 1);
    return lines;
}

// Lists the top-level items in view order, each followed by its whole subtree, so a mismatch shows
// where an item sits as well as whether it exists.
QStringList Outline(QTreeWidget &tv)
{
    QStringList lines;
    for (int i = 0; i < tv.topLevelItemCount(); ++i)
        lines += Outline(tv.topLevelItem(i));
    return lines;
}

} // namespace

TEST_F(TreeLoadingTest, AnEmptyDatabaseGivesTheEightFixedNodes)
{
    LoadTree();
    // Eight nodes: X:DB, its three children, the two groups under X:STYLE, and one style node
    // under each group.
    EXPECT_EQ(gTree->NodeCount(), 8);
    // Keys come in the same order as the names below: F:-1 is "All Recipes", X:STYLE is "By
    // Style", F:0 is "My Recipe Folders".
    EXPECT_EQ(ChildKeys("X:DB"), (QStringList{"F:-1", "X:STYLE", "F:0"}));
    EXPECT_EQ(ChildKeys("X:STYLE"), (QStringList{"G:-1", "G:0"}));
    EXPECT_EQ(ChildKeys("G:-1"), QStringList{"S:0:0"});
    EXPECT_EQ(ChildKeys("G:0"), QStringList{"S:0:1"});
    EXPECT_EQ(ChildNames("X:DB"), (QStringList{"All Recipes", "By Style", "My Recipe Folders"}));
    EXPECT_EQ(Node("X:DB").Name(), QStringLiteral("Recipe Database"));
    EXPECT_TRUE(Node("S:0:1").isStyle());
    EXPECT_EQ(Node("F:0").IconOpen(), QStringLiteral("sysfolder open"));
}

TEST_F(TreeLoadingTest, EveryRecipeHasFourNodesAndEveryStyleTwo)
{
    const int plain = Recipe("Plain", 0, 0);
    const int stouts = Folder("Stouts", 0, true);
    const int irish = Folder("Irish", stouts, true);
    const int dry = Style("Dry Stout", irish);
    const int top = Folder("Top");
    const int deep = Folder("Deep", Folder("Middle", Folder("Upper", top)));
    const int stout = Recipe("O'Hara", deep, dry);
    LoadTree();

    // A recipe's four nodes are R:<id>:<view> for views 0 to 3, checked below to hang under All
    // Recipes, a style's first copy, its second copy and its folder.
    for (int view = 0; view <= 3; ++view) {
        EXPECT_TRUE(Node(QStringLiteral("R:%1:%2").arg(plain).arg(view)).IsDocument());
    }
    EXPECT_EQ(ParentKey(QStringLiteral("R:%1:0").arg(plain)), QStringLiteral("F:-1"));
    EXPECT_EQ(ParentKey(QStringLiteral("R:%1:1").arg(plain)), QStringLiteral("S:0:0"));
    EXPECT_EQ(ParentKey(QStringLiteral("R:%1:2").arg(plain)), QStringLiteral("S:0:1"));
    EXPECT_EQ(ParentKey(QStringLiteral("R:%1:3").arg(plain)), QStringLiteral("F:0"));

    // A style's copy 0 sits under G:-1; copy 1 sits under the group node of the folder it was made
    // in, here Irish.
    EXPECT_EQ(ParentKey(QStringLiteral("S:%1:0").arg(dry)), QStringLiteral("G:-1"));
    EXPECT_EQ(ParentKey(QStringLiteral("S:%1:1").arg(dry)), QStringLiteral("G:%1").arg(irish));
    EXPECT_EQ(ParentKey(QStringLiteral("R:%1:1").arg(stout)), QStringLiteral("S:%1:0").arg(dry));
    EXPECT_EQ(ParentKey(QStringLiteral("R:%1:2").arg(stout)), QStringLiteral("S:%1:1").arg(dry));
    EXPECT_EQ(ParentKey(QStringLiteral("R:%1:3").arg(stout)), QStringLiteral("F:%1").arg(deep));
    // Sub-folders before the recipes of the same folder.
    EXPECT_EQ(ChildNames("F:0"), (QStringList{"Top", "Plain"}));
    // "(None)" is S:0:1, the default style, placed after the sub-folder Stouts.
    EXPECT_EQ(ChildNames("G:0"), (QStringList{"Stouts", "(None)"}));
    EXPECT_EQ(gTree->NodeCount(), 8 + 2 * 4 + 2 + 6); // fixed, two recipes, a style, six folders
}

TEST_F(TreeLoadingTest, AnExchangeFileGroupsItsRecipesByStyleName)
{
    Database file = Database::openMemory();
    // The loader reads NAME, ID and STYLE_NAME only; this file allows a NULL name.
    file.exec(QStringLiteral("CREATE TABLE RECIPES (ID INTEGER PRIMARY KEY, NAME TEXT, STYLE_NAME TEXT);"
                             "INSERT INTO RECIPES VALUES (1, 'Oatmeal', 'O''Brien Stout');"
                             "INSERT INTO RECIPES VALUES (2, 'Dry', 'O''Brien Stout');"
                             "INSERT INTO RECIPES VALUES (3, 'Loose', '');"
                             "INSERT INTO RECIPES VALUES (4, NULL, NULL);"));
    MWTree tree;
    tree.SetSorted(false);
    tree.InitFromDatabase(&file);
    EXPECT_FALSE(tree.Sorted()); // left as the caller had it
    // An exchange file has no folders and no style groups, so F:0 and G:-1 are absent.
    EXPECT_EQ(tree.Nodes("X:STYLE")->Children().Count(), 2);
    EXPECT_FALSE(tree.NodeExists("F:0"));
    EXPECT_FALSE(tree.NodeExists("G:-1"));
    // Here a style node is keyed by its name, apostrophe kept, rather than by an id.
    const MWNode *style = tree.Nodes("S:O'Brien Stout:1");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(tree.Nodes("R:2:2")->Parent(), style);
    EXPECT_EQ(tree.Nodes("R:1:2")->Parent(), style);
    // An empty style name puts the recipe under S:0:0 in view 1.
    EXPECT_EQ(tree.Nodes("R:3:1")->Parent()->Key(), QStringLiteral("S:0:0"));
    // A NULL name loads as a null QString, not as a failure.
    EXPECT_EQ(tree.Nodes("R:4:0")->Name(), QString());

    // A view of the recipe folders finds none in an exchange file: it stays empty.
    QTreeWidget tv;
    tree.PopulateTreeViewWithRecipeFolders(&tv);
    EXPECT_EQ(tv.topLevelItemCount(), 0);
    tree.PopulateTreeViewForRecipeTree(&tv);
    // The count of 2 matches Oatmeal and Dry, the only two recipes sharing a style name.
    EXPECT_EQ(tv.topLevelItem(0)->child(1)->child(1)->childCount(), 2);
}

TEST_F(TreeLoadingTest, TreeViewsShowTheModesParts)
{
    const int ales = Folder("Ales", 0, true);
    const int pale = Style("Pale Ale", ales);
    const int loose = Style("Loose Style");
    const int ipa = Recipe("IPA", Folder("Hoppy"), pale);
    LoadTree();
    QTreeWidget tv;

    gTree->PopulateTreeViewForStyleList(&tv);
    // The style list shows group nodes only; the Ales group nests under G:0, with no styles or
    // recipes.
    EXPECT_EQ(Outline(tv), (QStringList{"G:-1", "G:0", QStringLiteral("  G:%1").arg(ales)}));

    gTree->PopulateTreeView(&tv, 1, true, true, false);
    // Under G:-1 the styles come by name, Loose before Pale; under G:0 the Ales group comes before
    // the loose style's second copy, and Pale Ale's second copy sits inside Ales.
    EXPECT_EQ(Outline(tv),
              (QStringList{"X:STYLE", "  G:-1", QStringLiteral("    S:%1:0").arg(loose),
                           QStringLiteral("    S:%1:0").arg(pale), "  G:0", QStringLiteral("    G:%1").arg(ales),
                           QStringLiteral("      S:%1:1").arg(pale), QStringLiteral("    S:%1:1").arg(loose)}));

    gTree->PopulateTreeViewWithRecipeFolders(&tv);
    // Ales is absent, being made with true as its third argument; Hoppy, the only folder listed,
    // has id ales + 1, as making styles took no folder ids.
    EXPECT_EQ(Outline(tv), (QStringList{"F:0", QStringLiteral("  F:%1").arg(ales + 1)}));

    gTree->PopulateTreeViewForRecipeExplorer(&tv);
    EXPECT_EQ(tv.topLevelItem(0)->child(0)->childCount(), 0); // "All Recipes" without recipes
    // The explorer view leaves out recipe nodes, even a recipe's folder copy.
    EXPECT_EQ(FindTreeItem(&tv, QStringLiteral("R:%1:3").arg(ipa)), nullptr);
    gTree->PopulateTreeView(&tv, 5);
    EXPECT_EQ(tv.topLevelItem(0)->text(0), QStringLiteral("Recipe Database")); // left as it was

    gTree->PopulateTreeViewForRecipeTree(&tv);
    // The recipe tree view, unlike the explorer, does include the recipe's folder copy.
    QTreeWidgetItem *recipe = FindTreeItem(&tv, QStringLiteral("R:%1:3").arg(ipa));
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->text(0), QStringLiteral("IPA"));
}

// "All Recipes" holds every recipe: a library, and an exchange file, of more recipes than
// a 16-bit count holds load whole, and the import dialog's chooser lists them all.
TEST_F(TreeLoadingTest, MoreRecipesThanASixteenBitCountLoadWhole)
{
    // 32800 is just above 32767, the largest signed 16-bit count.
    constexpr int many = 32800;
    // A recursive CTE yields the numbers 1 to many as rows, so each insert below runs as one
    // statement.
    const QString numbers =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(many);
    db.exec(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_ID, FOLDER_ID) ") + numbers
            + QStringLiteral("SELECT printf('Recipe %05d', i), 0, 0 FROM n"));
    Database file = Database::openMemory();
    ApplyExchangeSchema(file);
    file.exec(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_NAME) ") + numbers
              + QStringLiteral("SELECT printf('Recipe %05d', i), CASE WHEN i % 2 THEN 'Stout' ELSE '' END FROM n"));

    const struct {
        const char *what;
        Database *source;
        int nodes; // fixed nodes and the recipes' copies
    } cases[] = {
        {"library", nullptr, 8 + 4 * many},
        {"exchange file", &file, 5 + 2 * many},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MWTree tree;
        // A null source loads the main database, as LoadTree does.
        tree.InitFromDatabase(c.source);
        EXPECT_EQ(tree.Node(QStringLiteral("F:-1")).Children().Count(), many);
        EXPECT_EQ(tree.NodeCount(), c.nodes);
        EXPECT_EQ(tree.Node(QStringLiteral("F:-1")).Children().Item(many - 1).Name(),
                  QStringLiteral("Recipe %1").arg(many));
    }

    RecipeChooser chooser;
    chooser.SetSorted(true);
    chooser.SetDB(&file);
    chooser.Initialize();
    // Selecting All Recipes and clicking Add moves every one of its recipes into the selection,
    // which must hold all 32800 in name order.
    chooser.treeRecipes->setCurrentIndex(chooser.TreeIndex(QStringLiteral("F:-1")));
    chooser.cmdAdd->click();
    ASSERT_EQ(chooser.SelectionCount(), many);
    EXPECT_EQ(chooser.Item(0), QStringLiteral("Recipe 00001"));
    EXPECT_EQ(chooser.Item(many - 1), QStringLiteral("Recipe %1").arg(many));
}
