#pragma once
// What the library operations share: the database and tree they work on, the boxes
// they show, the folder touch and the moving and removing of tree nodes.
#include "platform/AppError.h"

#include <QString>

#include <exception>

class Database;
class MWNode;
class MWTree;

namespace LibraryOps {

// The main database and gTree; each raises AppError when there is none.
Database &Db();
MWTree &Tree();

// A refusal: OK button, no icon, unless quiet.
void Refuse(const QString &text, const QString &title, bool quiet);
// A run-time error: its source, a line break, its description and " (number)".
void ShowError(const AppError &e, const QString &title, bool quiet);
void ShowError(const std::exception &e, const QString &title, bool quiet);

// Runs work; an error is shown under title (unless quiet) and gives `failed`.
template <typename R, typename F> R Trapped(const QString &title, bool quiet, R failed, F &&work)
{
    try {
        return work();
    } catch (const AppError &e) {
        ShowError(e, title, quiet);
    } catch (const std::exception &e) {
        ShowError(e, title, quiet);
    }
    return failed;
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
