// Renaming folders, recipes and styles.
#include "library/LibraryBroadcasts.h"
#include "library/LibraryOpsSupport.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/Database.h"

#include <vector>

using namespace LibraryOps;

namespace {

// What a rename writes and checks; the caller renames the nodes after it.
struct RenameJob {
    QString what; // "recipe folder", "style folder", "recipe", "style"
    // The refusal that is shown when nameTaken holds and the name really differs.
    QString conflictText;
    QString oldName;        // as stored
    bool nameTaken = false; // another row has the new name
    QString statement;      // ?1 the trimmed name, ?2 the ID, ?3 (folders) the kind
    int id = 0;
    // Bound as ?3 for folder statements and passed to Touch as the kind. Style renames set it to
    // true because their folders are style folders.
    bool touchStyleFolder = false;
    // The folder that gets stamped: the parent of a renamed folder, or the folder that holds the
    // recipe or style.
    int touchFolderID = 0;
};

// Checks the name and writes it: a refusal, or done (errors raise).
LibraryOutcome Run(RenameJob &job, const QString &newName)
{
    // The trimmed name is used for both checks and for the write, so "  Ale " is stored as "Ale".
    const QString trimmed = newName.trimmed();
    if (trimmed.isEmpty())
        return LibraryOutcome::Refused(QStringLiteral("You must type a name"),
                                       QStringLiteral("Could not rename ") + job.what);
    // Letter case or surrounding blanks alone: the same object, never a clash.
    if (job.oldName.trimmed().toUpper() != trimmed.toUpper() && job.nameTaken)
        return LibraryOutcome::Refused(job.conflictText, QStringLiteral("Could not rename ") + job.what);
    // The database is reached only after both refusals, so a refused rename never needs it open.
    Database &db = Db();
    // The update and the folder touch are committed together; an exception before commit skips the
    // commit.
    Transaction tx(db);
    Statement update = db.prepare(job.statement);
    update.bind(1, trimmed).bind(2, job.id);
    // Only the folder statement has a third parameter, so the kind is bound only there.
    if (update.parameterCount() == 3)
        update.bind(3, job.touchStyleFolder);
    update.run();
    Touch(db, job.touchStyleFolder, job.touchFolderID);
    tx.commit();
    return LibraryOutcome::Done();
}

LibraryOutcome RenameFolder(bool style, int folderID, const QString &newName)
{
    const QString what = style ? QStringLiteral("style folder") : QStringLiteral("recipe folder");
    return Trapped(QStringLiteral("Error renaming ") + what, [&] {
        // The fixed folders (ID 0 and below) raise an error here, so they come back as Failed
        // rather than Refused.
        if (folderID <= 0)
            throw AppError(ErrorCode::NotAllowed, QStringLiteral("RenameFolder"),
                           QStringLiteral("The fixed folders keep their names."));
        MWNode &node = Tree().Node(FolderKey(style, folderID));
        // The name is checked among the parent's folders, and the parent is the folder that is
        // stamped.
        const int parentID = FolderIdOf(*node.Parent());
        RenameJob job{what,
                      QStringLiteral("A folder with that name already exists"),
                      node.Name(),
                      style ? StyleFolderNameExists(parentID, newName) : RecipeFolderNameExists(parentID, newName),
                      QStringLiteral("UPDATE FOLDERS SET NAME = ?1 WHERE ID = ?2 AND STYLE = ?3"),
                      folderID,
                      style,
                      parentID};
        // A refusal is passed back unchanged; the node is renamed only after the database write
        // succeeds.
        if (LibraryOutcome written = Run(job, newName); !written.done())
            return written;
        node.SetName(newName);
        return LibraryOutcome::Done();
    });
}

} // namespace

LibraryOutcome RenameRecipeFolder(int folderID, const QString &newName)
{
    return RenameFolder(false, folderID, newName);
}

LibraryOutcome RenameStyleFolder(int folderID, const QString &newName)
{
    return RenameFolder(true, folderID, newName);
}

LibraryOutcome RenameRecipe(int recipeID, const QString &newName)
{
    return Trapped(QStringLiteral("Error renaming recipe"), [&] {
        MWTree &tree = Tree();
        std::vector<MWNode *> nodes;
        // A recipe has a node in each view, and all of them are looked up before anything is
        // written.
        for (RecipeView view : kRecipeViews)
            nodes.push_back(&tree.Node(RecipeKey(recipeID, view)));
        RenameJob job{QStringLiteral("recipe"),
                      QStringLiteral("A recipe with that name already exists"),
                      GetRecipeName(recipeID),
                      RecipeNameExists(newName),
                      QStringLiteral("UPDATE RECIPES SET NAME = ?1 WHERE ID = ?2"),
                      recipeID,
                      false,
                      FolderIdOf(*nodes[3]->Parent())};
        if (LibraryOutcome written = Run(job, newName); !written.done())
            return written;
        // The old name is read before the nodes change so that the broadcast can carry it.
        const QString oldName = nodes[0]->Name();
        for (MWNode *node : nodes)
            node->SetName(newName);
        // When Broadcasts gives no object, no listener is told.
        if (LibraryBroadcasts *b = Broadcasts())
            b->NotifyRecipeRenamed(oldName, newName);
        return LibraryOutcome::Done();
    });
}

LibraryOutcome RenameStyle(int styleID, const QString &newName)
{
    return Trapped(QStringLiteral("Error renaming style"), [&] {
        MWTree &tree = Tree();
        MWNode &inAll = tree.Node(StyleKey(styleID, StyleView::AllStyles));
        // A style has two nodes; the one under the style folders gives the folder to stamp.
        MWNode &inFolder = tree.Node(StyleKey(styleID, StyleView::StyleFolders));
        RenameJob job{QStringLiteral("style"),
                      QStringLiteral("A style with that name already exists"),
                      GetStyleName(styleID),
                      StyleNameExists(newName),
                      QStringLiteral("UPDATE STYLES SET NAME = ?1 WHERE ID = ?2"),
                      styleID,
                      true,
                      FolderIdOf(*inFolder.Parent())};
        if (LibraryOutcome written = Run(job, newName); !written.done())
            return written;
        inAll.SetName(newName);
        inFolder.SetName(newName);
        if (LibraryBroadcasts *b = Broadcasts())
            b->NotifyStyleRenamed(styleID, newName);
        return LibraryOutcome::Done();
    });
}
