// The library operations: database, tree and listeners change together, or not at all.
#include "LibraryFixture.h"

#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/SystemServices.h"

namespace {

class LibraryOpsTest : public LibraryFixture
{
protected:
    LibraryOpsTest()
    {
        // Every timestamp the operations write comes from this fixed clock, so tests can compare
        // MODIFIED_WHEN and CREATED_WHEN with `now`. The clock it replaces is kept so the
        // destructor can put it back.
        previousClock = SetClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    }
    // Restores the saved clock so a later test does not run with this fixture's fixed time.
    ~LibraryOpsTest() override { SetClock(previousClock); }

    // Reads the timestamp as text, so a test can compare it with `now`, with an old literal, or
    // with the 'old' marker written straight into the table.
    QString Modified(int folder)
    {
        return db.scalar(QStringLiteral("SELECT MODIFIED_WHEN FROM FOLDERS WHERE ID = ?1"), folder).toString();
    }
    // Every row of the library tables, to see that a failure changed nothing.
    QString Snapshot()
    {
        // Each row becomes one line of its column values joined by '|', and the tables follow in a
        // fixed order. Two snapshots are therefore equal only if no row in any of the four tables
        // was added, removed or changed.
        QStringList rows;
        for (const char *sql : {"SELECT ID, PARENT_ID, NAME, STYLE, MODIFIED_WHEN FROM FOLDERS ORDER BY ID",
                                "SELECT ID, NAME, FOLDER_ID FROM STYLES ORDER BY ID",
                                "SELECT ID, NAME, FOLDER_ID, STYLE_ID FROM RECIPES ORDER BY ID",
                                "SELECT RECIPE_ID, ROW_ID FROM RECIPE_LOG ORDER BY RECIPE_ID"}) {
            Statement s = db.query(QString::fromLatin1(sql));
            while (s.next()) {
                QStringList values;
                for (int c = 0; c < s.columnCount(); ++c)
                    values << s.text(c);
                rows << values.join(u'|');
            }
        }
        return rows.join(u'\n');
    }
    // Lists the whole tree depth-first, with each node's key and name indented by its depth.
    // Comparing two lists catches a node that was added, lost, renamed or given a new parent.
    QStringList TreeKeys()
    {
        QStringList keys;
        // The lambda is held in a std::function so that it can call itself by name for each child.
        std::function<void(MWNode &, int)> walk = [&](MWNode &node, int depth) {
            keys << QString(depth, u' ') + node.Key() + u' ' + node.Name();
            if (node.HasChildren()) {
                for (const MWNodePtr &child : node.Children())
                    walk(*child, depth + 1);
            }
        };
        walk(*gTree->Root(), 0);
        return keys;
    }

    // As a window takes an outcome: told unless quiet.
    static LibraryOutcome Heard(const LibraryOutcome &outcome, bool quiet)
    {
        // A quiet call skips TellOutcome, so it shows no box and needs no ScriptedMessages
        // expectation. The outcome is returned unchanged either way.
        if (!quiet)
            TellOutcome(outcome);
        return outcome;
    }

    std::function<QDateTime()> previousClock;
    // The fixed clock's time in the text form the tables store, used to show that an operation
    // stamped a row.
    const QString now = QStringLiteral("2024-05-06 07:08:09");
};

} // namespace

TEST_F(LibraryOpsTest, NewFoldersTakeTheFirstFreeDefaultNameAndRefuseTakenNames)
{
    // Holder gets an old modified time so the test can show below that creating a folder inside it
    // leaves that time alone.
    const int holder = Folder("Holder", 0, false, "2020-01-01 00:00:00");
    Recipe("New Folder", holder);
    Folder("STOUTS");
    LoadTree();

    // The root holds no "New Folder" yet, so the first create takes the bare name. Each later
    // create takes the next free number: (2), then (3).
    EXPECT_EQ(Node(Heard(CreateFolder("F:0", QString()), false).key).Name(), QStringLiteral("New Folder"));
    EXPECT_EQ(Node(Heard(CreateFolder("F:0", QString()), false).key).Name(), QStringLiteral("New Folder (2)"));
    const QString third = Heard(CreateFolder("F:0", QString()), false).key;
    EXPECT_EQ(Node(third).Name(), QStringLiteral("New Folder (3)"));
    EXPECT_EQ(Node(third).IconClosed(), QStringLiteral("folder closed"));
    // A new folder's creation and modification times are both the clock's current time.
    EXPECT_EQ(
        Text(
            QStringLiteral("SELECT CREATED_WHEN || '/' || MODIFIED_WHEN FROM FOLDERS WHERE ID = %1").arg(KeyId(third))),
        now + u'/' + now);
    // A recipe named "New Folder" counts among the children; the parent is not touched.
    EXPECT_EQ(Node(Heard(CreateFolder(QStringLiteral("F:%1").arg(holder), QString()), false).key).Name(),
              QStringLiteral("New Folder (2)"));
    // Holder already has a recipe named "New Folder", so the folder made in it became "New Folder
    // (2)", and Holder's own modified time was not touched.
    EXPECT_EQ(Modified(holder), QStringLiteral("2020-01-01 00:00:00"));
    // A style folder may share a recipe folder's name.
    EXPECT_TRUE(Heard(CreateFolder("G:0", QStringLiteral("Stouts")), false).key.startsWith(QStringLiteral("G:")));

    {
        // The expected boxes are matched in order, one for each call below that is not quiet.
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("A folder with that name already exists"), vbOK,
                     QStringLiteral("Could not create new recipe folder"));
        boxes.expect(QStringLiteral("Invalid Parent Object"), vbOK, QStringLiteral("Could not create new folder"));
        EXPECT_EQ(Heard(CreateFolder("F:0", QStringLiteral("Stouts")), false).key, QString());
        // A recipe key cannot be a parent, so the outcome is refused with an empty key.
        EXPECT_EQ(Heard(CreateFolder("R:1:3", QString()), false).key, QString());
        // Quietly: refused, no box.
        EXPECT_EQ(Heard(CreateFolder("F:0", QStringLiteral("stouts ")), true).key, QString());
        EXPECT_EQ(Heard(CreateFolder("F:-1", QString()), true).key, QString());
    }
    // STYLE = 0 leaves out the style folder named Stouts, so the one row counted is the original
    // STOUTS folder and no refused create added a row.
    EXPECT_EQ(Count("SELECT count(*) FROM FOLDERS WHERE NAME = 'Stouts' AND STYLE = 0"), 1); // STOUTS alone
}

TEST_F(LibraryOpsTest, MovesUpdateRowTreeFoldersAndListenersOnce)
{
    const int from = Folder("From", 0, false, "2020-01-01 00:00:00");
    const int to = Folder("To", 0, false, "2020-01-01 00:00:00");
    const int style = Style("Porter");
    const int ale = Recipe("Ale", from);
    LoadTree();
    // The move acts on the recipe's node in the recipe-folder view.
    const QString recipe = RecipeKey(ale, RecipeView::RecipeFolders);

    EXPECT_TRUE(Heard(MoveObject(recipe, FolderKey(false, to)), false).done());
    // Count serves here to read the recipe's FOLDER_ID value rather than to count rows.
    EXPECT_EQ(Count(QStringLiteral("SELECT FOLDER_ID FROM RECIPES WHERE ID = %1").arg(ale)), to);
    EXPECT_EQ(ParentKey(recipe), FolderKey(false, to));
    // A move stamps both the folder it left and the folder it entered.
    EXPECT_EQ(Modified(from), now);
    EXPECT_EQ(Modified(to), now);
    EXPECT_EQ(broadcasts.heard, QStringList{QStringLiteral("moved Ale %1").arg(to)});

    // Onto the folder that holds it already: true, and nothing happens.
    db.run(QStringLiteral("UPDATE FOLDERS SET MODIFIED_WHEN = 'old'"));
    // Moving a recipe onto the folder that already holds it counts as done, but it writes no
    // timestamp and sends no broadcast.
    EXPECT_TRUE(Heard(MoveObject(recipe, FolderKey(false, to)), false).done());
    EXPECT_EQ(Modified(to), QStringLiteral("old"));
    EXPECT_EQ(broadcasts.heard.size(), 1);

    // A new style moves the two style copies; the other two stay.
    EXPECT_TRUE(
        Heard(MoveObject(RecipeKey(ale, RecipeView::AllStyles), StyleKey(style, StyleView::AllStyles)), false).done());
    // Changing the style moves the recipe's copies in both style views. The all-recipes copy stays
    // under F:-1 and the folder copy stays where it was.
    EXPECT_EQ(ParentKey(RecipeKey(ale, RecipeView::AllStyles)), StyleKey(style, StyleView::AllStyles));
    EXPECT_EQ(ParentKey(RecipeKey(ale, RecipeView::StyleFolders)), StyleKey(style, StyleView::StyleFolders));
    EXPECT_EQ(ParentKey(RecipeKey(ale, RecipeView::AllRecipes)), QStringLiteral("F:-1"));
    EXPECT_EQ(Count(QStringLiteral("SELECT STYLE_ID FROM RECIPES WHERE ID = %1").arg(ale)), style);
    EXPECT_EQ(broadcasts.heard.last(), QStringLiteral("new style Ale %1").arg(style));

    const int ales = Folder("Ales", 0, true);
    // The tree is loaded again so the style folder just inserted has a node to move into.
    LoadTree();
    EXPECT_TRUE(Heard(MoveObject(StyleKey(style, StyleView::StyleFolders), FolderKey(true, ales)), false).done());
    EXPECT_EQ(ParentKey(StyleKey(style, StyleView::StyleFolders)), FolderKey(true, ales));
    EXPECT_EQ(Count(QStringLiteral("SELECT FOLDER_ID FROM STYLES WHERE ID = %1").arg(style)), ales);
}

TEST_F(LibraryOpsTest, MovesThatCannotBeAreRefusedWithTheirMessages)
{
    const int four = Folder("Four");
    const int nine = Folder("Nine", Folder("Between", four));
    const int hops = Folder("HOPS");
    Folder("Hops", nine);
    const int style = Style("Mild");
    LoadTree();
    // The row snapshot and the tree listing are taken before the refusals, so the test can show
    // afterwards that nothing changed.
    const QString before = Snapshot();
    const QStringList tree = TreeKeys();
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("The destination folder is a sub-folder of the source folder"), vbOK,
                     QStringLiteral("Could not move folder"));
        boxes.expect(QStringLiteral("The destination folder already contains a folder with that name"), vbOK,
                     QStringLiteral("Could not move recipe folder"));
        boxes.expect(QStringLiteral("Invalid Destination"), vbOK, QStringLiteral("Could not move object"));
        boxes.expect(QStringLiteral("Invalid Destination"), vbOK, QStringLiteral("Could not move object"));
        // Nine sits inside Between, which sits inside Four, so moving Four into Nine would put a
        // folder inside its own sub-folder.
        EXPECT_FALSE(Heard(MoveObject(FolderKey(false, four), FolderKey(false, nine)), false).done());
        // Nine already holds "Hops", and the name comparison ignores case, so HOPS may not join
        // it.
        EXPECT_FALSE(Heard(MoveObject(FolderKey(false, hops), FolderKey(false, nine)), false).done());
        // A style cannot go into the recipe-folder root, so the move is refused as an invalid
        // destination.
        EXPECT_FALSE(Heard(MoveObject(StyleKey(style, StyleView::StyleFolders), QStringLiteral("F:0")), false).done());
        // A malformed source key is also reported as "Invalid Destination".
        EXPECT_FALSE(Heard(MoveObject(QStringLiteral("F:4x"), QStringLiteral("F:0")), false).done());
        // Moving a folder onto itself is refused. A recipe moved onto its own folder, by contrast,
        // reports done.
        EXPECT_FALSE(Heard(MoveObject(FolderKey(false, four), FolderKey(false, four)), true).done());
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(TreeKeys(), tree);
    EXPECT_TRUE(broadcasts.heard.isEmpty());
}

TEST_F(LibraryOpsTest, RenamesCheckTheNameAndReachEveryCopy)
{
    const int parent = Folder("Parent", 0, false, "2020-01-01 00:00:00");
    const int lagers = Folder("Old Lagers", parent, false, "2020-01-01 00:00:00");
    const int pale = Recipe("Pale Ale", lagers);
    Recipe("Stout");
    const int style = Style("Bitter");
    LoadTree();

    // The stored name is trimmed, while the node keeps the text as typed, spaces included.
    EXPECT_TRUE(Heard(RenameObject(FolderKey(false, lagers), QStringLiteral(" Lagers ")), false).done());
    EXPECT_EQ(Text(QStringLiteral("SELECT NAME FROM FOLDERS WHERE ID = %1").arg(lagers)), QStringLiteral("Lagers"));
    EXPECT_EQ(Node(FolderKey(false, lagers)).Name(), QStringLiteral(" Lagers "));
    // A folder rename stamps the parent folder and leaves the renamed folder's own time unchanged.
    EXPECT_EQ(Modified(parent), now);                                   // the folder that holds it
    EXPECT_EQ(Modified(lagers), QStringLiteral("2020-01-01 00:00:00")); // not the folder itself

    // A rename made through one view's node renames that recipe's node in every recipe view, and
    // it stamps the folder that holds the recipe.
    EXPECT_TRUE(
        Heard(RenameObject(RecipeKey(pale, RecipeView::StyleFolders), QStringLiteral("Brewer's Best")), false).done());
    EXPECT_EQ(Text(QStringLiteral("SELECT NAME FROM RECIPES WHERE ID = %1").arg(pale)),
              QStringLiteral("Brewer's Best"));
    for (RecipeView view : kRecipeViews)
        EXPECT_EQ(Node(RecipeKey(pale, view)).Name(), QStringLiteral("Brewer's Best"));
    EXPECT_EQ(Modified(lagers), now);
    // Letter case alone.
    EXPECT_TRUE(
        Heard(RenameObject(RecipeKey(pale, RecipeView::AllRecipes), QStringLiteral("brewer's best")), false).done());
    EXPECT_TRUE(
        Heard(RenameObject(StyleKey(style, StyleView::AllStyles), QStringLiteral("Best Bitter")), false).done());
    EXPECT_EQ(Node(StyleKey(style, StyleView::StyleFolders)).Name(), QStringLiteral("Best Bitter"));
    // One broadcast is sent per rename. A recipe rename gives the old and new names; a style
    // rename gives the style id and its new name.
    EXPECT_EQ(broadcasts.heard, (QStringList{QStringLiteral("renamed Pale Ale > Brewer's Best"),
                                             QStringLiteral("renamed Brewer's Best > brewer's best"),
                                             QStringLiteral("style renamed %1 Best Bitter").arg(style)}));

    const QString before = Snapshot();
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("You must type a name"), vbOK, QStringLiteral("Could not rename recipe"));
        boxes.expect(QStringLiteral("A recipe with that name already exists"), vbOK,
                     QStringLiteral("Could not rename recipe"));
        boxes.expect(QStringLiteral("Invalid Object"), vbOK, QStringLiteral("Could not rename object"));
        // A name that is blank after trimming is refused before any lookup.
        EXPECT_FALSE(
            Heard(RenameObject(RecipeKey(pale, RecipeView::RecipeFolders), QStringLiteral("   ")), false).done());
        // " STOUT" matches the existing recipe Stout once it is trimmed and case is ignored.
        EXPECT_FALSE(
            Heard(RenameObject(RecipeKey(pale, RecipeView::RecipeFolders), QStringLiteral(" STOUT")), false).done());
        EXPECT_FALSE(Heard(RenameObject(QStringLiteral("X:DB"), QStringLiteral("Mine")), false).done());
        EXPECT_FALSE(Heard(RenameObject(RecipeKey(pale, RecipeView::RecipeFolders), QString()), true).done());
    }
    EXPECT_EQ(Snapshot(), before);
    // The refusals added nothing to the three broadcasts from the renames that succeeded.
    EXPECT_EQ(broadcasts.heard.size(), 3);
}

TEST_F(LibraryOpsTest, DeletingAFolderTakesEverythingInItInnermostFirst)
{
    const int outer = Folder("Outer");
    const int first = Folder("First", outer);
    const int second = Folder("Second", outer);
    const int a = Recipe("A", first);
    Recipe("B", second);
    Recipe("C", outer);
    const int kept = Recipe("Kept");
    LoadTree();

    // DeleteObject returns no outcome to check; the test checks its effects through broadcasts,
    // rows and nodes.
    DeleteObject(FolderKey(false, outer));
    // Sub-folders are emptied and removed before their parent. Each recipe's broadcast comes
    // before its folder's broadcast, and the outer folder goes last.
    EXPECT_EQ(broadcasts.heard, (QStringList{"deleted A", QStringLiteral("folder deleted %1").arg(first), "deleted B",
                                             QStringLiteral("folder deleted %1").arg(second), "deleted C",
                                             QStringLiteral("folder deleted %1").arg(outer)}));
    EXPECT_EQ(Count("SELECT count(*) FROM FOLDERS"), 0);
    // Only Kept survives. One log row is left, so the deleted recipes' log rows went with them.
    EXPECT_EQ(Count("SELECT count(*) FROM RECIPES"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM RECIPE_LOG"), 1);
    for (RecipeView view : kRecipeViews)
        EXPECT_FALSE(gTree->NodeExists(RecipeKey(a, view)));
    EXPECT_FALSE(gTree->NodeExists(FolderKey(false, first)));
    // Kept is the only recipe left under the root and in the all-recipes list, so no node of the
    // deleted folders remains.
    EXPECT_EQ(ChildKeys("F:0"), QStringList{RecipeKey(kept, RecipeView::RecipeFolders)});
    EXPECT_EQ(ChildKeys("F:-1"), QStringList{RecipeKey(kept, RecipeView::AllRecipes)});
}

TEST_F(LibraryOpsTest, DeletingAStyleLeavesItsRecipesWithoutOne)
{
    const int ales = Folder("Ales", 0, true);
    const int style = Style("Brown Ale", Folder("Brown", ales, true));
    Recipe("One", 0, style);
    Recipe("Two", 0, style);
    Recipe("Three", 0, style);
    LoadTree();

    // Deleting the style folder takes its sub-folder Brown and the style inside it.
    DeleteObject(FolderKey(true, ales));
    // Each recipe is broadcast as moved to style 0 before the style's own deletion is broadcast.
    EXPECT_EQ(broadcasts.heard, (QStringList{"new style One 0", "new style Two 0", "new style Three 0",
                                             QStringLiteral("style deleted %1").arg(style)}));
    EXPECT_EQ(Count("SELECT count(*) FROM RECIPES WHERE STYLE_ID = 0"), 3);
    EXPECT_EQ(Count("SELECT count(*) FROM STYLES"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM FOLDERS"), 0);
    // The recipes' nodes now sit under the no-style nodes of both style views, listed in name
    // order.
    EXPECT_EQ(ChildNames("S:0:0"), (QStringList{"One", "Three", "Two"}));
    EXPECT_EQ(ChildNames("S:0:1"), (QStringList{"One", "Three", "Two"}));
    EXPECT_FALSE(gTree->NodeExists(StyleKey(style, StyleView::AllStyles)));
    // The style folder's root is left holding only the no-style node.
    EXPECT_EQ(ChildKeys("G:0"), QStringList{"S:0:1"});
}

TEST_F(LibraryOpsTest, AFailureHalfWayLeavesEveryRowNodeAndListener)
{
    const int outer = Folder("Outer");
    Recipe("A", Folder("Inner", outer));
    const int b = Recipe("B", outer);
    const int style = Style("Porter");
    Recipe("P", 0, style);
    LoadTree();
    // The second recipe's log rows refuse to go.
    db.exec(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON RECIPE_LOG WHEN OLD.RECIPE_ID = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'log kept'); END;"
                       "CREATE TRIGGER no_move BEFORE UPDATE OF FOLDER_ID ON RECIPES "
                       "BEGIN SELECT RAISE(ABORT, 'no moves'); END;"
                       "CREATE TRIGGER no_folder BEFORE INSERT ON FOLDERS BEGIN SELECT RAISE(ABORT, 'full'); END;"
                       "CREATE TRIGGER no_style_change BEFORE DELETE ON STYLES BEGIN SELECT RAISE(ABORT, 'kept'); END;")
            .arg(b));
    const QString before = Snapshot();
    const QStringList tree = TreeKeys();

    // A is deleted before B fails, so throwing AppError must also undo A's deletion. The snapshot
    // check below shows that it does.
    EXPECT_THROW(DeleteObject(FolderKey(false, outer)), AppError);
    // P's style is cleared before the style's deletion aborts. That change must be undone as well.
    EXPECT_THROW(DeleteObject(StyleKey(style, StyleView::StyleFolders)), AppError);
    {
        ScriptedMessages boxes;
        // The box text carries the database error, so only part of it is matched.
        boxes.expectContaining(QStringLiteral("no moves"), vbOK, QStringLiteral("Error moving recipe to folder"));
        boxes.expectContaining(QStringLiteral("full"), vbOK, QStringLiteral("Error creating new recipe folder"));
        EXPECT_FALSE(Heard(MoveObject(RecipeKey(b, RecipeView::RecipeFolders), QStringLiteral("F:0")), false).done());
        // A failed create gives an empty key, just as a refused one does.
        EXPECT_EQ(Heard(CreateFolder("F:0", QString()), false).key, QString());
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(TreeKeys(), tree);
    // No listener heard of any of the undone work.
    EXPECT_TRUE(broadcasts.heard.isEmpty());
}

// The operations show nothing themselves: what a window would say is in the outcome.
TEST_F(LibraryOpsTest, OutcomesSayWhatTheWindowShows)
{
    const int four = Folder("Four");
    const int nine = Folder("Nine", four);
    LoadTree();
    db.exec(
        QStringLiteral("CREATE TRIGGER no_folder BEFORE INSERT ON FOLDERS BEGIN SELECT RAISE(ABORT, 'full'); END;"));
    // No expectations are set, so any box the operations showed by themselves would fail the test.
    ScriptedMessages boxes; // any box fails the test
    // A done outcome carries no message text.
    const LibraryOutcome done = RenameObject(FolderKey(false, nine), QStringLiteral("Ten"));
    EXPECT_EQ(done.kind, LibraryOutcome::Kind::Done);
    EXPECT_TRUE(done.text.isEmpty());

    const LibraryOutcome refused = MoveObject(FolderKey(false, four), FolderKey(false, nine));
    EXPECT_EQ(refused.kind, LibraryOutcome::Kind::Refused);
    EXPECT_EQ(refused.text, QStringLiteral("The destination folder is a sub-folder of the source folder"));
    EXPECT_EQ(refused.title, QStringLiteral("Could not move folder"));

    // The trigger aborts the insert, so the outcome is Failed rather than Refused. Its text
    // includes the database message and its key is empty.
    const LibraryOutcome failed = CreateFolder(QStringLiteral("F:0"), QStringLiteral("Eleven"));
    EXPECT_EQ(failed.kind, LibraryOutcome::Kind::Failed);
    EXPECT_TRUE(failed.text.contains(QStringLiteral("full"))) << failed.text.toStdString();
    EXPECT_EQ(failed.title, QStringLiteral("Error creating new recipe folder"));
    EXPECT_TRUE(failed.key.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(LibraryOpsTest, SavedRecipesAndStylesGetTheirNodesAndDeletedOnesLoseThem)
{
    const int seven = Folder("Seven", 0, false, "2020-01-01 00:00:00");
    const int style = Style("Amber Ale");
    const int styleFolder = Folder("Ambers", 0, true);
    LoadTree();
    // The recipe is inserted after LoadTree, so it has no nodes until they are added by name.
    const int amber = Recipe("Amber", seven, style);
    // The recipe gets a node in each of the four views, under the parent that fits that view. Its
    // folder is stamped too.
    AddRecipeNodesByName(QStringLiteral("Amber"), seven, style);
    EXPECT_EQ(ParentKey(RecipeKey(amber, RecipeView::AllRecipes)), QStringLiteral("F:-1"));
    EXPECT_EQ(ParentKey(RecipeKey(amber, RecipeView::AllStyles)), StyleKey(style, StyleView::AllStyles));
    EXPECT_EQ(ParentKey(RecipeKey(amber, RecipeView::StyleFolders)), StyleKey(style, StyleView::StyleFolders));
    EXPECT_EQ(ParentKey(RecipeKey(amber, RecipeView::RecipeFolders)), FolderKey(false, seven));
    EXPECT_EQ(Node(RecipeKey(amber, RecipeView::RecipeFolders)).IconOpen(), QStringLiteral("document"));
    EXPECT_EQ(Modified(seven), now);

    const int second = Style("Second Style", styleFolder);
    // The style is found although the name is given in lower case and with spaces around it.
    AddStyleNodesByName(QStringLiteral(" second style "), styleFolder);
    EXPECT_EQ(ParentKey(StyleKey(second, StyleView::StyleFolders)), FolderKey(true, styleFolder));
    // Style lookup by name trims and ignores case, returns -1 when there is no match, and gives an
    // empty name for id 0.
    EXPECT_EQ(GetStyleId(QStringLiteral("  amber ale ")), style);
    EXPECT_EQ(GetStyleId(QStringLiteral("No Such")), -1);
    EXPECT_EQ(GetStyleName(0), QString());

    // A save removed the rows itself: the nodes follow by name.
    db.run(QStringLiteral("DELETE FROM RECIPES WHERE ID = ?1"), amber);
    // The row is gone already, so the nodes are found and removed by name. The broadcast carries
    // the name exactly as it was given.
    AnnounceRecipeDeleted(QStringLiteral("AMBER "));
    EXPECT_FALSE(gTree->NodeExists(RecipeKey(amber, RecipeView::StyleFolders)));
    EXPECT_EQ(broadcasts.heard, QStringList{"deleted AMBER "});
    EXPECT_EQ(GetRecipeName(amber), QString());
    // Once the row is gone, deleting the recipe by name throws AppError.
    EXPECT_THROW(DeleteRecipeByName(QStringLiteral("Amber")), AppError);
}
