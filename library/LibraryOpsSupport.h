#pragma once
// What the library operations share: the database and tree they work on, their
// outcomes, the folder touch and the moving and removing of tree nodes.
#include "library/LibraryOutcome.h"
#include "platform/AppError.h"

#include <QString>

#include <utility>

class Database;
class MWNode;
class MWTree;

namespace LibraryOps {

// The main database and gTree; each raises AppError when there is none.
Database &Db();
MWTree &Tree();

// Runs work, which gives the outcome; a run-time error gives a failure under title.
template <typename F> LibraryOutcome Trapped(const QString &title, F &&work)
{
    try {
        return std::forward<F>(work)();
    } catch (...) {
        return LibraryOutcome::Failed(title);
    }
}

// The current time as the database stores it.
QString Stamp();
// Sets MODIFIED_WHEN of a folder of that kind; ID 0 (the top) has no row.
void Touch(Database &db, bool styleFolder, int folderID);
// The ID a folder node's key carries ("F:0" gives 0).
int FolderIdOf(const MWNode &folder);

// Puts a node with its subtree under another parent.
void Reattach(MWNode &node, MWNode &newParent);
// Removes the node of the key with its subtree when the tree has it.
void RemoveIfPresent(MWTree *tree, const QString &key);
// Moves the node of the key under the node of parentKey when the tree has both.
void ReattachIfPresent(MWTree *tree, const QString &key, const QString &parentKey);

} // namespace LibraryOps
