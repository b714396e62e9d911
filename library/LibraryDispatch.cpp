// New folders, and the dispatch of moves, renames, deletions and new folders by key.
#include "library/LibraryOpsSupport.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/Database.h"

using namespace LibraryOps;

namespace {

// Makes a folder under the parent folder with the given id, in the style tree when style is set
// and in the recipe tree otherwise, and returns the new folder's key or a refusal.
LibraryOutcome NewFolder(bool style, int parentID, const QString &name)
{
    const QString kind = style ? QStringLiteral("style folder") : QStringLiteral("recipe folder");
    // The work runs inside Trapped, which is given a title made of "Error creating new " and the
    // folder kind.
    return Trapped(QStringLiteral("Error creating new ") + kind, [&] {
        const QString parentKey = FolderKey(style, parentID);
        if (!CanHoldFolders(parentKey))
            throw AppError(ErrorCode::NotAllowed, QStringLiteral("NewFolder"),
                           QStringLiteral("No folder can be made in '%1'.").arg(parentKey));
        MWNode &parent = Tree().Node(parentKey);
        // A blank or all-space name is replaced by UniqueNewFolderName for the parent; any other
        // name is kept as given.
        const QString folderName = name.trimmed().isEmpty() ? UniqueNewFolderName(parentKey) : name;
        const bool taken =
            style ? StyleFolderNameExists(parentID, folderName) : RecipeFolderNameExists(parentID, folderName);
        // A name already used under the parent is refused rather than thrown, and nothing is
        // written to the database or the tree.
        if (taken)
            return LibraryOutcome::Refused(QStringLiteral("A folder with that name already exists"),
                                           QStringLiteral("Could not create new ") + kind);
        Database &db = Db();
        int id = -1;
        {
            // The row is written and its id read inside one transaction. The tree gains the node
            // only after the commit, so a throw before then leaves the tree as it was.
            Transaction tx(db);
            const QString now = Stamp();
            // ?4 is bound once, so the created and modified stamps of a new folder are the same.
            db.run(QStringLiteral("INSERT INTO FOLDERS (PARENT_ID, NAME, STYLE, CREATED_WHEN, MODIFIED_WHEN) "
                                  "VALUES (?1, ?2, ?3, ?4, ?4)"),
                   parentID, folderName.trimmed(), style, now);
            id = int(db.lastInsertId());
            tx.commit();
        }
        // The new node appears among the parent's children with the open and closed folder
        // pictures.
        parent.Children().AddItem(folderName, FolderKey(style, id), QStringLiteral("folder open"),
                                  QStringLiteral("folder closed"), false, false);
        return LibraryOutcome::Done(FolderKey(style, id));
    });
}

} // namespace

LibraryOutcome NewRecipeFolder(int parentID, const QString &name)
{
    return NewFolder(false, parentID, name);
}

LibraryOutcome NewStyleFolder(int parentID, const QString &name)
{
    return NewFolder(true, parentID, name);
}

// Both keys must parse and name existing tree nodes before any move is tried; otherwise the result
// is the Invalid Destination refusal.
LibraryOutcome MoveObject(const QString &sourceKey, const QString &destinationKey)
{
    const std::optional<NodeKey> source = ParseNodeKey(sourceKey);
    const std::optional<NodeKey> destination = ParseNodeKey(destinationKey);
    const bool known =
        source && destination && gTree && gTree->NodeExists(sourceKey) && gTree->NodeExists(destinationKey);
    // A folder cannot be moved into one of its own sub-folders.
    if (known && IsSubFolder(destinationKey, sourceKey))
        return LibraryOutcome::Refused(QStringLiteral("The destination folder is a sub-folder of the source folder"),
                                       QStringLiteral("Could not move folder"));
    if (known) {
        const QChar s = source->kind;
        const QChar d = destination->kind;
        // Only five pairs are moves: F into F, G into G, R into F or S, and S into G. Any other
        // pair, such as a folder into a style, falls through to the refusal below.
        if (s == u'F' && d == u'F')
            return MoveRecipeFolder(source->id, destination->id);
        if (s == u'G' && d == u'G')
            return MoveStyleFolder(source->id, destination->id);
        if (s == u'R' && d == u'F')
            return MoveRecipeToFolder(source->id, destination->id);
        if (s == u'R' && d == u'S')
            return MoveRecipeToStyle(source->id, destination->id);
        if (s == u'S' && d == u'G')
            return MoveStyleToFolder(source->id, destination->id);
    }
    return LibraryOutcome::Refused(QStringLiteral("Invalid Destination"), QStringLiteral("Could not move object"));
}

LibraryOutcome RenameObject(const QString &key, const QString &newName)
{
    const std::optional<NodeKey> k = ParseNodeKey(key);
    // A key that does not parse gives kind 0 and the Invalid Object refusal, the same as an
    // unknown kind.
    switch (k ? k->kind.unicode() : 0) {
    case 'F':
        return RenameRecipeFolder(k->id, newName);
    case 'G':
        return RenameStyleFolder(k->id, newName);
    case 'R':
        return RenameRecipe(k->id, newName);
    case 'S':
        return RenameStyle(k->id, newName);
    default:
        return LibraryOutcome::Refused(QStringLiteral("Invalid Object"), QStringLiteral("Could not rename object"));
    }
}

void DeleteObject(const QString &key)
{
    const std::optional<NodeKey> k = ParseNodeKey(key);
    // Unlike the other dispatchers, a key that does not parse throws TypeMismatch, while a parsed
    // key of an unknown kind does nothing.
    if (!k)
        throw AppError(ErrorCode::TypeMismatch, QStringLiteral("DeleteObject"),
                       QStringLiteral("Type mismatch: '%1' is not a node key.").arg(key));
    switch (k->kind.unicode()) {
    case 'F':
        DeleteRecipeFolder(k->id);
        break;
    case 'G':
        DeleteStyleFolder(k->id);
        break;
    case 'R':
        DeleteRecipe(k->id);
        break;
    case 'S':
        DeleteStyle(k->id);
        break;
    default:
        break;
    }
}

LibraryOutcome CreateFolder(const QString &parentKey, const QString &name)
{
    // The parent is checked here, so a key that cannot hold folders is refused rather than thrown
    // from NewFolder.
    if (!CanHoldFolders(parentKey))
        return LibraryOutcome::Refused(QStringLiteral("Invalid Parent Object"),
                                       QStringLiteral("Could not create new folder"));
    // A parent key beginning with G makes a style folder and any other makes a recipe folder,
    // under the id that KeyId takes from the key.
    return NewFolder(parentKey.startsWith(u'G'), KeyId(parentKey), name);
}
