#pragma once
// The recipe library's operations: every change of folders, styles and recipes made on
// the main database (MainDatabase()) and on the recipe tree (gTree) together, and the
// rules windows ask before they offer one.
//
// Each operation writes all its rows in one transaction; only after the commit does it
// change the tree and tell the main window (Broadcasts()). A failure leaves database,
// tree and listeners as they were. Operations with a quiet flag report their refusals
// and errors in a message box unless quiet, and in their result; the deletions report
// nothing themselves and raise AppError to the window that started them.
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
bool MoveObject(const QString &sourceKey, const QString &destinationKey, bool quiet);
bool RenameObject(const QString &key, const QString &newName, bool quiet);
// Deletes the folder (with everything in it), recipe or style of the key; asks nothing.
void DeleteObject(const QString &key);
// The new folder's key, or "" when none was made.
QString CreateFolder(const QString &parentKey, const QString &name, bool quiet);

// ---- Moves and renames -------------------------------------------------------------------------
bool MoveRecipeFolder(int folderID, int newParentID, bool quiet);
bool MoveStyleFolder(int folderID, int newParentID, bool quiet);
bool MoveRecipeToFolder(int recipeID, int folderID, bool quiet);
bool MoveRecipeToStyle(int recipeID, int styleID, bool quiet);
bool MoveStyleToFolder(int styleID, int folderID, bool quiet);
bool RenameRecipeFolder(int folderID, const QString &newName, bool quiet);
bool RenameStyleFolder(int folderID, const QString &newName, bool quiet);
bool RenameRecipe(int recipeID, const QString &newName, bool quiet);
bool RenameStyle(int styleID, const QString &newName, bool quiet);

// ---- Deletions and new folders (the deletions raise AppError) ---------------------------------
void DeleteRecipeFolder(int folderID);
void DeleteStyleFolder(int folderID);
void DeleteRecipe(int recipeID);
// Deletes the recipe stored under Name (found without regard to case and surrounding
// blanks); a name no recipe has, or a database that is not open, raises.
void DeleteRecipeByName(const QString &Name);
void DeleteStyle(int styleID);
// The new folder's ID, or -1 when none was made.
int NewRecipeFolder(int parentID, const QString &name, bool quiet);
int NewStyleFolder(int parentID, const QString &name, bool quiet);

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
