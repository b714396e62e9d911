#pragma once
// The recipe library's operations: every change of folders, styles and recipes made on
// the main database (MainDatabase()) and on the recipe tree (gTree) together, and the
// rules windows ask before they offer one.
//
// Each operation writes all its rows in one transaction; only after the commit does it
// change the tree and tell the main window (Broadcasts()). A failure leaves database,
// tree and listeners as they were. Moves, renames and new folders show nothing: they
// return an outcome (done, or refused or failed with what to say) and the window that
// asked decides whether to speak; the deletions raise AppError to the window that
// started them.
#include "library/LibraryOutcome.h"

#include <QString>
#include <QStringList>

class MWNode;

// ---- Rules on node keys (no messages; a text that is not a key gets false) -------------------
// A user folder, a recipe or a style other than "(None)": may be renamed, dragged, deleted.
bool IsEditableKey(const QString &key);
bool CanDeleteKey(const QString &key);
// "My Recipe Folders", "My Style Folders" and the user folders.
bool CanHoldFolders(const QString &key);
// Whether the dragged key may be dropped on the target key.
bool CanDrop(const QString &draggedKey, const QString &targetKey);
// Drag data carries one key per line: true when it carries at least one and every one
// may be dropped on the target (drag data can come from anywhere).
bool CanDropAll(const QStringList &draggedKeys, const QString &targetKey);
QStringList DraggedKeys(const QString &dragText);
// Whether node B is node A or one of A's ancestors.
bool IsAncestor(const MWNode &A, const MWNode &B);
// The same for two keys of gTree; raises when either is not in the tree.
bool IsSubFolder(const QString &keyA, const QString &keyB);

// ---- Dispatch by key ---------------------------------------------------------------------------
LibraryOutcome MoveObject(const QString &sourceKey, const QString &destinationKey);
LibraryOutcome RenameObject(const QString &key, const QString &newName);
// Deletes the folder (with everything in it), recipe or style of the key; asks nothing.
void DeleteObject(const QString &key);
// Done with the new folder's key when one was made.
LibraryOutcome CreateFolder(const QString &parentKey, const QString &name);

// ---- Moves and renames -------------------------------------------------------------------------
LibraryOutcome MoveRecipeFolder(int folderID, int newParentID);
LibraryOutcome MoveStyleFolder(int folderID, int newParentID);
LibraryOutcome MoveRecipeToFolder(int recipeID, int folderID);
LibraryOutcome MoveRecipeToStyle(int recipeID, int styleID);
LibraryOutcome MoveStyleToFolder(int styleID, int folderID);
LibraryOutcome RenameRecipeFolder(int folderID, const QString &newName);
LibraryOutcome RenameStyleFolder(int folderID, const QString &newName);
LibraryOutcome RenameRecipe(int recipeID, const QString &newName);
LibraryOutcome RenameStyle(int styleID, const QString &newName);

// ---- Deletions and new folders (the deletions raise AppError) ---------------------------------
void DeleteRecipeFolder(int folderID);
void DeleteStyleFolder(int folderID);
void DeleteRecipe(int recipeID);
// Deletes the recipe stored under Name (found without regard to case and surrounding
// blanks); a name no recipe has, or a database that is not open, raises.
void DeleteRecipeByName(const QString &Name);
void DeleteStyle(int styleID);
// Done with the new folder's key when one was made.
LibraryOutcome NewRecipeFolder(int parentID, const QString &name);
LibraryOutcome NewStyleFolder(int parentID, const QString &name);

// ---- Tree upkeep and lookups -----------------------------------------------------------------
// A recipe saved under a new ID gets its four nodes; without a tree there is nothing to do.
void AddRecipeNodes(int recipeID, const QString &name, int folderID, int styleID);
// The same without touching the folder (an imported recipe): the four nodes only.
void AddStoredRecipeNodes(int recipeID, const QString &name, int folderID, int styleID);
void AddRecipeNodesByName(const QString &Name, int FolderID, int StyleID);
void AddStyleNodes(int styleID, const QString &name, int folderID);
void AddStyleNodesByName(const QString &styleName, int folderID);
// A save deleted the recipe stored under Name itself (inside its own transaction): its
// nodes leave the tree and the main window hears of it.
void AnnounceRecipeDeleted(const QString &Name);
void TouchRecipeFolder(int folderID);
void TouchStyleFolder(int folderID);
bool RecipeFolderNameExists(int parentID, const QString &name);
bool StyleFolderNameExists(int parentID, const QString &name);
bool RecipeNameExists(const QString &name);
bool StyleNameExists(const QString &name);
// "New Folder", or "New Folder (2)", "(3)"... : the first that no child of the node has.
QString UniqueNewFolderName(const QString &parentKey);
// Whether a child of the node has exactly that name.
bool ChildNameExists(MWNode &node, const QString &name);

enum class NamedTable { Recipes, Styles };
// The ID of the row with that name (trimmed, compared without regard to case), or -1.
int GetIdByName(const QString &name, NamedTable table);
// The name of the row with that ID, or "".
QString GetNameById(int id, NamedTable table);
QString GetRecipeName(int recipeID);
int GetStyleId(const QString &styleName);
QString GetStyleName(int styleID);
