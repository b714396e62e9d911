/*
 * Gives the library operations checked access to the main database and the loaded tree, a
 * timestamp for folder changes, and moves and removals of tree nodes. Db and Tree throw AppError
 * rather than hand back a missing object, so work run inside Trapped turns either lack into a
 * Failed outcome. Reattach keeps the moved subtree whole by asking RemoveNode not to clear it, and
 * then adds the same node under the new parent.
 */
#include "library/LibraryOpsSupport.h"

#include "core/MainDatabase.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "platform/Database.h"
#include "platform/SystemServices.h"

namespace LibraryOps {

Database &Db()
{
    Database *db = MainDatabase();
    // A database that exists but is closed counts the same as none.
    if (!db || !db->isOpen())
        throw AppError(ErrorCode::DatabaseNotOpen, QStringLiteral("DB_IO"),
                       QStringLiteral("The recipe database is not open."));
    return *db;
}

MWTree &Tree()
{
    if (!gTree)
        throw AppError(ErrorCode::TreeNotLoaded, QStringLiteral("DB_IO"),
                       QStringLiteral("The recipe tree is not loaded."));
    return *gTree;
}

QString Stamp()
{
    return DbTimeStamp(Now());
}

void Touch(Database &db, bool styleFolder, int folderID)
{
    // The kind is matched along with the ID, so a folder of the other kind with the same ID is
    // left alone.
    db.run(QStringLiteral("UPDATE FOLDERS SET MODIFIED_WHEN = ?1 WHERE STYLE = ?2 AND ID = ?3"), Stamp(), styleFolder,
           folderID);
}

int FolderIdOf(const MWNode &folder)
{
    return KeyId(folder.Key());
}

void Reattach(MWNode &node, MWNode &newParent)
{
    // Passing true keeps the children in place, since removal clears them otherwise. The returned
    // shared pointer keeps the node alive between its removal and the add.
    const MWNodePtr held = node.Parent()->Children().RemoveNode(node, true);
    newParent.Children().AddNode(held);
}

void RemoveIfPresent(MWTree *tree, const QString &key)
{
    MWNode *node = tree ? tree->Nodes(key) : nullptr;
    // A null tree does nothing, and so does a node with no parent, which cannot be detached.
    if (node && node->Parent())
        node->Parent()->Children().RemoveNode(*node);
}

void ReattachIfPresent(MWTree *tree, const QString &key, const QString &parentKey)
{
    MWNode *node = tree ? tree->Nodes(key) : nullptr;
    MWNode *parent = tree ? tree->Nodes(parentKey) : nullptr;
    // Both nodes must be found and the node must have a parent, because Reattach removes it from
    // that parent first.
    if (node && parent && node->Parent())
        Reattach(*node, *parent);
}

} // namespace LibraryOps
