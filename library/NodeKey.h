#pragma once
// Node keys name every folder, style and recipe of the recipe tree, the rows of the
// library lists and the payload of library drag and drop: a kind letter, ":" and an
// identifier, and for styles and recipes ":" and a view digit telling their copies
// apart ("X:DB", "F:7", "G:-1", "S:12:1", "R:40:3").
//
// Keys come from the tree, from list rows and from drops, so they are read strictly:
// "F:7x", "R:", "R:5" or "S:3:7" are not keys, and nothing is ever read as 0 by accident.
#include <QString>

#include <optional>

namespace Keys {
inline const QString Root = QStringLiteral("X:DB");
inline const QString ByStyle = QStringLiteral("X:STYLE");
inline const QString AllRecipes = QStringLiteral("F:-1");
inline const QString MyRecipeFolders = QStringLiteral("F:0");
inline const QString AllStyles = QStringLiteral("G:-1");
inline const QString MyStyleFolders = QStringLiteral("G:0");
inline const QString NoStyleInAll = QStringLiteral("S:0:0");
inline const QString NoStyleInFolders = QStringLiteral("S:0:1");
} // namespace Keys

struct NodeKey {
    QChar kind;    // 'X', 'F', 'G', 'S' or 'R'
    int id = 0;    // F, G: folder ID (-1 and 0 for the fixed folders); S, R: row ID (S 0 is "(None)")
    int view = -1; // S: 0 or 1; R: 0 to 3; otherwise -1
};

// The key read strictly, or none when the text is not a key of the main recipe tree.
std::optional<NodeKey> ParseNodeKey(const QString &key);
// "My Recipe Folders" or a recipe folder: where recipes can be saved.
bool IsRecipeFolderKey(const QString &key);

// The ID of a folder, style or recipe key; raises AppError (13, "type mismatch") for a
// text that is not such a key.
int KeyId(const QString &key);

// Where a style shows in the tree (its key's view digit): under "All Styles", and in
// its style folder.
enum class StyleView : int { AllStyles = 0, StyleFolders = 1 };
// Where a recipe shows: under "All Recipes", under its style in "All Styles" and in its
// style folder, and in its recipe folder.
enum class RecipeView : int { AllRecipes = 0, AllStyles = 1, StyleFolders = 2, RecipeFolders = 3 };
inline constexpr StyleView kStyleViews[] = {StyleView::AllStyles, StyleView::StyleFolders};
inline constexpr RecipeView kRecipeViews[] = {RecipeView::AllRecipes, RecipeView::AllStyles, RecipeView::StyleFolders,
                                              RecipeView::RecipeFolders};

QString FolderKey(bool styleFolder, int id);
QString StyleKey(int id, StyleView view);
QString RecipeKey(int id, RecipeView view);
