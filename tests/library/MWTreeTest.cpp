// The tree's nodes, collections and key index.
#include "library/MWTree.h"
#include "platform/AppError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

MWNode &Folder(MWNode &parent, const QString &name, const QString &key, const QString &closed = "folder closed")
{
    return parent.Children().AddItem(name, key, "folder open", closed, false, false);
}

// Child names in the collection's own order, so an expected list also checks where each insertion
// landed.
QStringList Names(MWNode &node)
{
    QStringList names;
    for (const MWNodePtr &child : node.Children())
        names << child->Name();
    return names;
}

// The error number of a call, or 0 when it raises none.
int ErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AppError &e) {
        return e.number();
    }
    return 0;
}

class MWTreeTest : public ::testing::Test
{
protected:
    // Every test builds under this root keyed "X:DB", so a second AddItem on the tree raises -4.
    MWTreeTest() { root = &tree.AddItem("Recipe Database", "X:DB", "database", "database", false, false); }
    MWTree tree;
    MWNode *root;
};

} // namespace

TEST_F(MWTreeTest, SortedTreeOrdersKindThenImageThenNameWithoutCaseAndEqualsAfterEachOther)
{
    MWNode &parent = Folder(*root, "F", "F:1");
    parent.Children().AddItem("Zed recipe", "R:1:3", "document", "document", true, false);
    parent.Children().AddItem("A style", "S:1:1", "style open", "style closed", false, true);
    Folder(parent, "beta", "F:2");
    Folder(parent, "Alpha", "F:3");
    Folder(parent, "alpha", "F:4");
    Folder(parent, "Aardvark", "F:5", "sysfolder closed");
    // Folders in "folder closed" come first and sort by name ignoring case, so Alpha, alpha, beta;
    // the "sysfolder closed" group follows, then the style, then the recipe. Alpha and alpha
    // compare equal, and the one added later stays after.
    EXPECT_EQ(Names(parent), (QStringList{"Alpha", "alpha", "beta", "Aardvark", "A style", "Zed recipe"}));

    // A new name re-sorts the siblings; the same name changes nothing.
    tree.Node("F:2").SetName("Aa");
    // Renaming "beta" to "Aa" moves it to the front of its image group, while Aardvark stays
    // behind it because of its image.
    EXPECT_EQ(Names(parent), (QStringList{"Aa", "Alpha", "alpha", "Aardvark", "A style", "Zed recipe"}));
    // Setting the name it already has must not move Alpha behind its equal, alpha.
    tree.Node("F:3").SetName("Alpha");
    EXPECT_EQ(Names(parent).at(1), QStringLiteral("Alpha"));

    // While the tree is not sorted nodes go to the end.
    tree.SetSorted(false);
    // Its name would sort first, but the unsorted tree appends it.
    Folder(parent, "0 first by name", "F:6");
    EXPECT_EQ(Names(parent).last(), QStringLiteral("0 first by name"));
}

TEST_F(MWTreeTest, MisuseRaisesItsNumberAndChangesNothing)
{
    MWNode &folder = Folder(*root, "F", "F:1");
    MWNode &recipe = folder.Children().AddItem("R", "R:1:3", "document", "document", true, false);
    MWNode &style = folder.Children().AddItem("S", "S:1:1", "style open", "style closed", false, true);
    MWTree other;
    // This root belongs to another tree and has the same key as this tree's root.
    const MWNodePtr otherRoot = MWNode::Create("Other", "X:DB", "", "", false, false);
    other.AddNode(otherRoot);
    const MWNodePtr looseParent = MWNode::Create("Loose", "F:8", "", "", false, false);
    // looseChild already has a parent, so neither a collection nor a rootless tree may take it.
    MWNode &looseChild = Folder(*looseParent, "Child", "F:9");
    const MWNodePtr clash = MWNode::Create("Clash", "F:7", "", "", false, false);
    // The clash subtree holds R:1:3, the recipe's key, one level down, so adding it must fail as a
    // whole and leave F:7 unregistered.
    Folder(*clash, "Inner", "R:1:3");
    MWTree empty;

    const struct {
        const char *what;
        int number;
        std::function<void()> call;
    } cases[] = {
        {"key of a node in a tree", -1, [&] { folder.SetKey("F:2"); }},
        {"the root of another tree into a collection", -1, [&] { folder.Children().AddNode(otherRoot); }},
        {"children of a recipe", -2, [&] { recipe.Children(); }},
        {"a folder with children made a recipe", -2, [&] { folder.SetIsDocument(false); }},
        {"a style made a recipe", -3, [&] { style.SetIsDocument(true); }},
        {"a recipe made a style", -3, [&] { recipe.SetIsStyle(true); }},
        {"a node that has a parent", -3, [&] { folder.Children().AddNode(*looseParent->Children().begin()); }},
        {"a second root", -4, [&] { tree.AddItem("Second", "X:TWO", "", "", false, false); }},
        {"a child into a tree without a root", -5, [&] { empty.AddNode(*looseParent->Children().begin()); }},
        {"removing a node the tree does not hold", -5, [&] { tree.RemoveNode(looseChild); }},
        {"removing a node of another collection", -6, [&] { root->Children().RemoveNode(recipe); }},
        {"an index past the end", 9, [&] { folder.Children().Item(2); }},
        {"a negative index", 9, [&] { folder.Children().Remove(-1); }},
        {"a key in the subtree the tree has already", 457, [&] { root->Children().AddNode(clash); }},
    };
    // ErrorOf gives 0 when nothing is raised, so a call that wrongly succeeds shows up as 0
    // against the expected number.
    for (const auto &c : cases)
        EXPECT_EQ(ErrorOf(c.call), c.number) << c.what;

    // Every failed call left the folder as it was: the style still before the recipe, and the key
    // F:1.
    EXPECT_EQ(Names(folder), (QStringList{"S", "R"}));
    EXPECT_EQ(folder.Key(), QStringLiteral("F:1"));
    EXPECT_FALSE(tree.NodeExists("X:TWO"));
    EXPECT_FALSE(tree.NodeExists("F:7"));
    // The refused subtree, other tree's root and loose child keep their owners.
    EXPECT_EQ(clash->Tree(), nullptr);
    EXPECT_EQ(clash->Parent(), nullptr);
    EXPECT_EQ(otherRoot->Tree(), &other);
    EXPECT_EQ(looseChild.Parent(), looseParent.get());
}

TEST_F(MWTreeTest, MovingASubtreeKeepsItsKeysWhileRemovingItUnregistersThem)
{
    MWNode &a = Folder(*root, "A", "F:1");
    MWNode &b = Folder(*root, "B", "F:2");
    MWNode &inner = Folder(a, "Inner", "F:3");
    inner.Children().AddItem("Ale", "R:5:3", "document", "document", true, false);
    EXPECT_EQ(&tree.Node("R:5:3"), &inner.Children().Item(0));

    // With true the removal is half of a move: the keys of inner and its recipe stay registered
    // while it moves under b, as the checks below show.
    b.Children().AddNode(a.Children().RemoveNode(inner, true));
    EXPECT_EQ(tree.Node("F:3").Parent(), &b);
    EXPECT_TRUE(tree.NodeExists("R:5:3"));
    EXPECT_EQ(tree.Node("R:5:3").Parent(), &inner);

    // A plain removal unregisters the whole subtree and returns the node detached from tree and
    // parent, with no children left.
    const MWNodePtr removed = b.Children().RemoveNode(inner);
    EXPECT_FALSE(tree.NodeExists("F:3"));
    EXPECT_FALSE(tree.NodeExists("R:5:3"));
    EXPECT_EQ(removed->Children().Count(), 0);
    EXPECT_EQ(removed->Tree(), nullptr);
    EXPECT_EQ(removed->Parent(), nullptr);
    EXPECT_FALSE(tree.NodeExists("r:5:3")); // keys are exact

    // Clear removes the root as well, so a new root may be added afterwards.
    tree.Clear();
    EXPECT_EQ(tree.NodeCount(), 0);
    EXPECT_FALSE(tree.NodeExists("X:DB"));
    tree.AddItem("New root", "X:DB", "", "", false, false);
    EXPECT_TRUE(tree.NodeExists("X:DB"));
}

// A sorted insertion lands after the last node that does not sort after it, whether the
// siblings stand in the tree's order or in another one (the database's order of a load,
// where "_" sorts before the letters); names beyond ASCII compare upper-cased whole.
TEST_F(MWTreeTest, SortedInsertionFindsItsPlaceInTheTreesOrderOrInAnother)
{
    // Each folder gets the next key F:10, F:11 and so on, unique across every call; starting at 10
    // keeps them clear of F:1 and F:2.
    const auto add = [](MWNode &folder, std::initializer_list<const char *> names, int &next) {
        for (const char *name : names)
            Folder(folder, name, QStringLiteral("F:%1").arg(next++));
    };
    int next = 10;
    MWNode &inOrder = Folder(*root, "In order", "F:1");
    add(inOrder, {"a", "b", "d", "e", "Zebra"}, next);
    add(inOrder, {"c", "B", "Ärger", "Straße", "STRASSE", "strasse", "0"}, next);
    // Equals keep their order of insertion: "b" was added before "B", and Straße, STRASSE and
    // strasse are equal once upper-cased whole. Ärger, upper-cased, still sorts after Zebra.
    EXPECT_EQ(Names(inOrder),
              (QStringList{"0", "a", "b", "B", "c", "d", "e", "Straße", "STRASSE", "strasse", "Zebra", "Ärger"}));

    tree.SetSorted(false);
    MWNode &loaded = Folder(*root, "Loaded", "F:2");
    // Loaded unsorted in the order b, _z, a, which is not the tree's order.
    add(loaded, {"b", "_z", "a"}, next);
    tree.SetSorted(true);
    add(loaded, {"c", "a"}, next);
    // The new c lands between b and _z, the new a goes in front, and the loaded a stays last.
    EXPECT_EQ(Names(loaded), (QStringList{"a", "b", "c", "_z", "a"}));
}

// Keys are found by their exact text only, in whatever form they come (numbers in plain
// decimal, other texts, numbers beyond 32 bits), and give back that text.
TEST_F(MWTreeTest, EveryKeyIsFoundByItsExactTextOnly)
{
    const struct {
        const char *key;
        // Near misses: another case, leading zeros, a sign, a missing part or a trailing blank.
        const char *others[3]; // texts that must not find it
    } cases[] = {
        {"R:1:0", {"R:01:0", "r:1:0", "R:1:0 "}},
        {"F:-1", {"F:-01", "F:+1", "F:1"}},
        {"S:0:1", {"S:-0:1", "S:0:10", "S:00:1"}},
        {"R:2147483648:3", {"R:-2147483648:3", "R:0:3", "R:2147483648"}},
        {"S:O'Brien Stout:1", {"S:o'brien stout:1", "S:O'Brien Stout", "S:0:1"}},
        {"G:-2147483648", {"G:2147483648", "G:-2147483647", "G:-0"}},
        {"", {" ", "X:", "R:"}},
    };
    MWNode &parent = Folder(*root, "P", "F:7");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        // The key is used as given; the removal at the end of each pass frees it again before the
        // next case.
        MWNode &node = parent.Children().AddItem("N", key, "document", "document", true, false);
        EXPECT_EQ(node.Key(), key);
        EXPECT_EQ(tree.Nodes(key), &node);
        for (const char *other : c.others)
            EXPECT_FALSE(tree.NodeExists(QString::fromLatin1(other))) << other;
        parent.Children().RemoveNode(node);
        EXPECT_FALSE(tree.NodeExists(key));
    }
}

// A key packed from its parts is the key its text gives, and a node added with it is
// found by that text; parts that do not fit (an ID beyond 32 bits, a view of two digits)
// pack to nothing, so a load falls back to the text.
TEST_F(MWTreeTest, KeysPackedFromTheirPartsAreTheKeysOfTheirText)
{
    const struct {
        char kind;
        qint64 id;
        int view;
        const char *text; // nullptr: does not pack
    } cases[] = {
        {'R', 1, 0, "R:1:0"},
        {'R', 40, 3, "R:40:3"},
        {'F', -1, -1, "F:-1"},
        {'G', 0, -1, "G:0"},
        {'S', 0, 1, "S:0:1"},
        {'S', 12, 9, "S:12:9"},
        {'F', 2147483647, -1, "F:2147483647"},
        {'G', -2147483648LL, -1, "G:-2147483648"},
        {'R', 2147483648LL, 3, nullptr},
        {'R', -2147483649LL, 0, nullptr},
        {'R', 5, 10, nullptr},
        {'r', 5, 1, nullptr},
    };
    MWNode &parent = Folder(*root, "P", "F:7");
    const quint16 document = MWNode::IconPlace("document");
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.kind) + ":" + std::to_string(c.id) + ":" + std::to_string(c.view));
        // A view of -1 packs without a view part, so ('F', -1, -1) gives the key of "F:-1" and
        // ('R', 40, 3) that of "R:40:3". An ID outside 32 bits, a view of 10 or the kind 'r' packs
        // to 0.
        const quint64 packed = MWNode::PackKey(c.kind, c.id, c.view);
        if (!c.text) {
            EXPECT_EQ(packed, 0u);
            continue;
        }
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(packed, MWNode::PackedKey(text));
        MWNode &node = parent.Children().AddPacked("N", packed, document, document, true, false);
        EXPECT_EQ(node.Key(), text);
        EXPECT_EQ(node.IconClosed(), "document");
        EXPECT_EQ(node.Parent(), &parent);
        EXPECT_EQ(tree.Nodes(text), &node);
        // A second node with the same packed key raises DuplicateKey while the first node stays
        // registered.
        EXPECT_EQ(ErrorOf([&] { parent.Children().AddPacked("M", packed, document, document, true, false); }),
                  int(ErrorCode::DuplicateKey));
        parent.Children().RemoveNode(node);
        EXPECT_FALSE(tree.NodeExists(text));
    }
}
