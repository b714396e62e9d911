// Deleting recipes, styles and folders with everything in them.
//
// A deletion first reads everything it will remove, then deletes it in one transaction,
// and only after the commit takes the nodes out of the tree and tells the main window
// (innermost folder first; each recipe and each recipe folder on its own).
#include "library/LibraryBroadcasts.h"
#include "library/LibraryOpsSupport.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/Database.h"
#include "recipe/RecipeTables.h"

#include <QSet>

#include <vector>

using namespace LibraryOps;

namespace {

// The name is kept because the notices are sent after the rows are gone.
struct RecipeItem {
    int id;
    QString name; // as stored
};
struct StyleItem {
    int id;
    std::vector<RecipeItem> recipes; // the recipes of the style, which lose it
};
// A recipe folder fills only recipes, a style folder only styles.
struct FolderItem {
    int id;
    std::vector<RecipeItem> recipes; // recipe folders
    std::vector<StyleItem> styles;   // style folders
};

// The recipes of a style, or of a recipe folder.
std::vector<RecipeItem> ReadRecipes(Database &db, bool ofStyle, int id)
{
    std::vector<RecipeItem> items;
    // Ordered by ID so the plan and the notices come in the same order each time.
    Statement s = db.query(ofStyle ? QStringLiteral("SELECT ID, NAME FROM RECIPES WHERE STYLE_ID = ?1 ORDER BY ID")
                                   : QStringLiteral("SELECT ID, NAME FROM RECIPES WHERE FOLDER_ID = ?1 ORDER BY ID"),
                           id);
    while (s.next())
        items.push_back({s.int32(0), s.text(1)});
    return items;
}

StyleItem ReadStyle(Database &db, int styleID)
{
    return {styleID, ReadRecipes(db, true, styleID)};
}

// The folder's sub-folders (each before its parent), then the folder itself. A loop
// of PARENT_IDs in a damaged database is followed only once.
void ReadFolder(Database &db, bool style, int folderID, std::vector<FolderItem> &plan, QSet<int> &seen)
{
    // Without this check a PARENT_ID loop would recurse without end.
    if (seen.contains(folderID))
        return;
    seen.insert(folderID);
    std::vector<int> subFolders;
    {
        Statement s = db.query(QStringLiteral("SELECT ID FROM FOLDERS WHERE STYLE = ?1 AND PARENT_ID = ?2 ORDER BY ID"),
                               style, folderID);
        while (s.next())
            subFolders.push_back(s.int32(0));
    }
    // Sub-folders go into the plan first, so for folder 5 holding 8 holding 9 the plan is 9, 8, 5.
    for (int sub : subFolders)
        ReadFolder(db, style, sub, plan, seen);
    FolderItem item{folderID, {}, {}};
    if (style) {
        Statement s = db.query(QStringLiteral("SELECT ID FROM STYLES WHERE FOLDER_ID = ?1 ORDER BY ID"), folderID);
        std::vector<int> styles;
        while (s.next())
            styles.push_back(s.int32(0));
        for (int styleID : styles)
            item.styles.push_back(ReadStyle(db, styleID));
    } else {
        item.recipes = ReadRecipes(db, false, folderID);
    }
    plan.push_back(std::move(item));
}

void WriteStyleDeletion(Database &db, const StyleItem &style)
{
    // The style's recipes stay stored, with no style (ID 0).
    db.run(QStringLiteral("UPDATE RECIPES SET STYLE_ID = 0 WHERE STYLE_ID = ?1"), style.id);
    db.run(QStringLiteral("DELETE FROM STYLES WHERE ID = ?1"), style.id);
}

void AnnounceRecipe(const RecipeItem &recipe)
{
    // A recipe may appear under each of the views, so every one is cleared.
    for (RecipeView view : kRecipeViews)
        RemoveIfPresent(gTree, RecipeKey(recipe.id, view));
    if (LibraryBroadcasts *b = Broadcasts())
        b->NotifyRecipeDeleted(recipe.name);
}

void AnnounceStyle(const StyleItem &style)
{
    LibraryBroadcasts *b = Broadcasts();
    for (const RecipeItem &recipe : style.recipes) {
        // In both style views the recipe moves under the "no style" node.
        ReattachIfPresent(gTree, RecipeKey(recipe.id, RecipeView::AllStyles), Keys::NoStyleInAll);
        ReattachIfPresent(gTree, RecipeKey(recipe.id, RecipeView::StyleFolders), Keys::NoStyleInFolders);
        if (b)
            b->NotifyRecipeNewStyle(recipe.name, 0);
    }
    RemoveIfPresent(gTree, StyleKey(style.id, StyleView::AllStyles));
    RemoveIfPresent(gTree, StyleKey(style.id, StyleView::StyleFolders));
    if (b)
        b->NotifyStyleDeleted(style.id);
}

void DeleteFolder(bool style, int folderID)
{
    // IDs 0 and below are refused before anything is read.
    if (folderID <= 0)
        throw AppError(ErrorCode::NotAllowed, QStringLiteral("DeleteFolder"),
                       QStringLiteral("The fixed folders cannot be deleted."));
    Database &db = Db();
    std::vector<FolderItem> plan;
    QSet<int> seen;
    {
        // Reading inside the transaction keeps the plan the same as what is deleted; the tree and
        // the notices change only after the commit succeeds.
        Transaction tx(db);
        ReadFolder(db, style, folderID, plan, seen);
        for (const FolderItem &folder : plan) {
            for (const RecipeItem &recipe : folder.recipes)
                DeleteRecipeById(db, recipe.id);
            for (const StyleItem &s : folder.styles)
                WriteStyleDeletion(db, s);
            db.run(QStringLiteral("DELETE FROM FOLDERS WHERE STYLE = ?1 AND ID = ?2"), style, folder.id);
        }
        tx.commit();
    }
    // Notices follow the plan order, innermost folder first; only recipe folders are announced as
    // deleted folders.
    for (const FolderItem &folder : plan) {
        for (const RecipeItem &recipe : folder.recipes)
            AnnounceRecipe(recipe);
        for (const StyleItem &s : folder.styles)
            AnnounceStyle(s);
        RemoveIfPresent(gTree, FolderKey(style, folder.id));
        if (!style) {
            if (LibraryBroadcasts *b = Broadcasts())
                b->NotifyRecipeFolderDeleted(folder.id);
        }
    }
}

} // namespace

void DeleteRecipeFolder(int folderID)
{
    DeleteFolder(false, folderID);
}

void DeleteStyleFolder(int folderID)
{
    DeleteFolder(true, folderID);
}

void DeleteRecipe(int recipeID)
{
    Database &db = Db();
    // The name is read before the row goes so the notice can carry it; an unknown ID throws and
    // deletes nothing.
    const std::optional<QString> name = StoredRecipeName(db, recipeID);
    if (!name)
        throw AppError(ErrorCode::NotStored, QStringLiteral("DeleteRecipe"),
                       QStringLiteral("No recipe has the ID %1.").arg(recipeID));
    {
        Transaction tx(db);
        DeleteRecipeById(db, recipeID);
        tx.commit();
    }
    AnnounceRecipe({recipeID, *name});
}

void DeleteRecipeByName(const QString &Name)
{
    const int id = GetIdByName(Name, NamedTable::Recipes);
    // A negative ID means no recipe has that name.
    if (id < 0)
        throw AppError(ErrorCode::NotStored, QStringLiteral("DeleteRecipeByName"),
                       QStringLiteral("No recipe named '%1' exists.").arg(Name.trimmed()));
    DeleteRecipe(id);
}

void DeleteStyle(int styleID)
{
    // ID 0 is "(None)", and negative IDs are refused too.
    if (styleID <= 0)
        throw AppError(ErrorCode::NotAllowed, QStringLiteral("DeleteStyle"),
                       QStringLiteral("\"(None)\" is no style that can be deleted."));
    Database &db = Db();
    StyleItem style;
    {
        Transaction tx(db);
        // The recipes are read before they lose the style, so the notices can name each one.
        style = ReadStyle(db, styleID);
        WriteStyleDeletion(db, style);
        tx.commit();
    }
    AnnounceStyle(style);
}

void AnnounceRecipeDeleted(const QString &Name)
{
    // The save removed the rows; the nodes still carry the old ID, found by the name.
    std::vector<int> ids;
    // Names match trimmed and without regard to case; several nodes may match, and all of them are
    // removed.
    if (MWNode *all = gTree ? gTree->Nodes(Keys::AllRecipes) : nullptr) {
        for (const MWNodePtr &node : all->Children()) {
            if (node->IsDocument() && node->Name().trimmed().compare(Name.trimmed(), Qt::CaseInsensitive) == 0)
                ids.push_back(KeyId(node->Key()));
        }
    }
    // The IDs are collected first so the children list is not changed while it is walked.
    for (int id : ids) {
        for (RecipeView view : kRecipeViews)
            RemoveIfPresent(gTree, RecipeKey(id, view));
    }
    if (LibraryBroadcasts *b = Broadcasts())
        b->NotifyRecipeDeleted(Name);
}
