// Moving folders, recipes and styles.
#include "library/LibraryBroadcasts.h"
#include "library/LibraryOpsSupport.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/Database.h"

using namespace LibraryOps;

namespace {

// Puts a folder, recipe or style into another folder: the statement (?1 the folder, ?2
// the row moved) and the touch of both folders in one transaction, then the node. A node
// already in that folder stays, and nothing is written.
bool MoveIntoFolder(MWNode &moving, MWNode &destination, bool styleFolders, const QString &update, int rowID)
{
    // A node already in the destination returns false, and nothing is written.
    if (moving.Parent() == &destination)
        return false;
    const int folderID = FolderIdOf(destination);
    // Nothing goes into "All Recipes" or "All Styles".
    if (folderID < 0)
        throw AppError(ErrorCode::NotAllowed, QStringLiteral("DB_IO"),
                       QStringLiteral("Nothing can be put into '%1'.").arg(destination.Name()));
    Database &db = Db();
    {
        Transaction tx(db);
        db.run(update, folderID, rowID);
        // The old parent is read before Reattach changes it; both the old and the new folder are
        // touched.
        Touch(db, styleFolders, FolderIdOf(*moving.Parent()));
        Touch(db, styleFolders, folderID);
        tx.commit();
    }
    // The node moves only after the commit, so a statement that throws leaves the tree as it was.
    Reattach(moving, destination);
    return true;
}

LibraryOutcome MoveFolder(bool style, int folderID, int newParentID)
{
    const QString kind = style ? QStringLiteral("style folder") : QStringLiteral("recipe folder");
    // The checks run in order: fixed folders, same parent, a move below itself, a name already
    // taken; only then is anything written.
    return Trapped(QStringLiteral("Error moving ") + kind, [&] {
        // The fixed folders stay where they are.
        if (folderID <= 0)
            throw AppError(ErrorCode::NotAllowed, QStringLiteral("DB_IO"),
                           QStringLiteral("This folder cannot be moved."));
        MWTree &tree = Tree();
        MWNode &moving = tree.Node(FolderKey(style, folderID));
        MWNode &destination = tree.Node(FolderKey(style, newParentID));
        if (moving.Parent() == &destination)
            return LibraryOutcome::Done();
        // A folder put below itself would leave the tree and loop in the database.
        if (IsAncestor(destination, moving))
            return LibraryOutcome::Refused(
                QStringLiteral("The destination folder is a sub-folder of the source folder"),
                QStringLiteral("Could not move folder"));
        // The name test uses the database by parent ID, not the tree's children.
        const bool taken = style ? StyleFolderNameExists(newParentID, moving.Name())
                                 : RecipeFolderNameExists(newParentID, moving.Name());
        if (taken)
            return LibraryOutcome::Refused(
                QStringLiteral("The destination folder already contains a folder with that name"),
                QStringLiteral("Could not move ") + kind);
        // The statement names the STYLE flag, so a folder of the other kind with the same ID is
        // left alone.
        MoveIntoFolder(moving, destination, style,
                       style ? QStringLiteral("UPDATE FOLDERS SET PARENT_ID = ?1 WHERE ID = ?2 AND STYLE = 1")
                             : QStringLiteral("UPDATE FOLDERS SET PARENT_ID = ?1 WHERE ID = ?2 AND STYLE = 0"),
                       folderID);
        return LibraryOutcome::Done();
    });
}

} // namespace

LibraryOutcome MoveRecipeFolder(int folderID, int newParentID)
{
    return MoveFolder(false, folderID, newParentID);
}

LibraryOutcome MoveStyleFolder(int folderID, int newParentID)
{
    return MoveFolder(true, folderID, newParentID);
}

LibraryOutcome MoveRecipeToFolder(int recipeID, int folderID)
{
    return Trapped(QStringLiteral("Error moving recipe to folder"), [&] {
        MWTree &tree = Tree();
        MWNode &moving = tree.Node(RecipeKey(recipeID, RecipeView::RecipeFolders));
        if (MoveIntoFolder(moving, tree.Node(FolderKey(false, folderID)), false,
                           QStringLiteral("UPDATE RECIPES SET FOLDER_ID = ?1 WHERE ID = ?2"), recipeID)) {
            // The broadcast is sent only when the recipe actually changed folders.
            if (LibraryBroadcasts *b = Broadcasts())
                b->NotifyRecipeMoved(moving.Name(), folderID);
        }
        return LibraryOutcome::Done();
    });
}

LibraryOutcome MoveRecipeToStyle(int recipeID, int styleID)
{
    return Trapped(QStringLiteral("Error moving recipe to style"), [&] {
        MWTree &tree = Tree();
        MWNode &inAll = tree.Node(RecipeKey(recipeID, RecipeView::AllStyles));
        MWNode &inFolders = tree.Node(RecipeKey(recipeID, RecipeView::StyleFolders));
        MWNode &styleInAll = tree.Node(StyleKey(styleID, StyleView::AllStyles));
        MWNode &styleInFolders = tree.Node(StyleKey(styleID, StyleView::StyleFolders));
        // No transaction and no same-parent test here: the ID is written, then the nodes in both
        // style views are reattached, while the recipe's other nodes stay where they are.
        Db().run(QStringLiteral("UPDATE RECIPES SET STYLE_ID = ?1 WHERE ID = ?2"), styleID, recipeID);
        Reattach(inAll, styleInAll);
        Reattach(inFolders, styleInFolders);
        if (LibraryBroadcasts *b = Broadcasts())
            b->NotifyRecipeNewStyle(inAll.Name(), styleID);
        return LibraryOutcome::Done();
    });
}

LibraryOutcome MoveStyleToFolder(int styleID, int folderID)
{
    return Trapped(QStringLiteral("Error moving style"), [&] {
        MWTree &tree = Tree();
        // Moving into the folder the style is already in writes nothing and still returns Done.
        MoveIntoFolder(tree.Node(StyleKey(styleID, StyleView::StyleFolders)), tree.Node(FolderKey(true, folderID)),
                       true, QStringLiteral("UPDATE STYLES SET FOLDER_ID = ?1 WHERE ID = ?2"), styleID);
        return LibraryOutcome::Done();
    });
}
