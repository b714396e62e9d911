// Tree upkeep after saves, folder touches, name tests and look-ups.
#include "library/LibraryOpsSupport.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/Database.h"

using namespace LibraryOps;

namespace {

bool Exists(const QString &sql, const QVariant &a, const QVariant &b = QVariant())
{
    // Parameter 2 is bound only when b is given, so queries with a single parameter pass just a;
    // the result is whether any row comes back.
    Statement s = Db().prepare(sql);
    s.bind(1, a);
    if (b.isValid())
        s.bind(2, b);
    return s.next();
}

// The ID of a row that was just stored under name.
int StoredId(const QString &name, NamedTable table)
{
    // An unknown name gives -1 from GetIdByName, which is turned into a NotStored error here.
    const int id = GetIdByName(name, table);
    if (id < 0)
        throw AppError(ErrorCode::NotStored, QStringLiteral("DB_IO"),
                       QStringLiteral("Nothing is stored under the name '%1'.").arg(name));
    return id;
}

} // namespace

void AddRecipeNodes(int recipeID, const QString &name, int folderID, int styleID)
{
    // Without a tree nothing is added and no folder is touched.
    if (!gTree)
        return;
    // The nodes go in first, then the recipe folder is touched.
    AddStoredRecipeNodes(recipeID, name, folderID, styleID);
    TouchRecipeFolder(folderID);
}

void AddStoredRecipeNodes(int recipeID, const QString &name, int folderID, int styleID)
{
    if (!gTree)
        return;
    // Every parent first, so a tree out of step gets no half of the recipe.
    MWNode *parents[] = {&gTree->Node(Keys::AllRecipes), &gTree->Node(StyleKey(styleID, StyleView::AllStyles)),
                         &gTree->Node(StyleKey(styleID, StyleView::StyleFolders)),
                         &gTree->Node(FolderKey(false, folderID))};
    // Each view's numeric value indexes parents, so the array must list All Recipes, the style
    // under All Styles, the style under the style folders, and the folder, in that order.
    for (RecipeView view : kRecipeViews) {
        parents[int(view)]->Children().AddItem(name, RecipeKey(recipeID, view), QStringLiteral("document"),
                                               QStringLiteral("document"), true, false);
    }
}

void AddRecipeNodesByName(const QString &Name, int FolderID, int StyleID)
{
    // The name must already be stored, or StoredId throws before any node is added.
    if (gTree)
        AddRecipeNodes(StoredId(Name, NamedTable::Recipes), Name, FolderID, StyleID);
}

void AddStyleNodes(int styleID, const QString &name, int folderID)
{
    if (!gTree)
        return;
    MWNode &allStyles = gTree->Node(Keys::AllStyles);
    MWNode &folder = gTree->Node(FolderKey(true, folderID));
    // The style gets one node under All Styles and one in its folder, each keyed with the view of
    // its parent.
    for (MWNode *parent : {&allStyles, &folder}) {
        parent->Children().AddItem(
            name, StyleKey(styleID, parent == &allStyles ? StyleView::AllStyles : StyleView::StyleFolders),
            QStringLiteral("style open"), QStringLiteral("style closed"), false, true);
    }
    TouchStyleFolder(folderID);
}

void AddStyleNodesByName(const QString &styleName, int folderID)
{
    if (gTree)
        AddStyleNodes(StoredId(styleName, NamedTable::Styles), styleName, folderID);
}

void TouchRecipeFolder(int folderID)
{
    // false selects recipe folders and true style folders.
    Touch(Db(), false, folderID);
}

void TouchStyleFolder(int folderID)
{
    Touch(Db(), true, folderID);
}

bool RecipeFolderNameExists(int parentID, const QString &name)
{
    // Names are compared through NAMEKEY of the trimmed name, only among folders of the same kind
    // under the same parent.
    return Exists(QStringLiteral("SELECT 1 FROM FOLDERS WHERE STYLE = 0 AND PARENT_ID = ?1 AND NAME_KEY = NAMEKEY(?2)"),
                  parentID, name.trimmed());
}

bool StyleFolderNameExists(int parentID, const QString &name)
{
    return Exists(QStringLiteral("SELECT 1 FROM FOLDERS WHERE STYLE = 1 AND PARENT_ID = ?1 AND NAME_KEY = NAMEKEY(?2)"),
                  parentID, name.trimmed());
}

bool RecipeNameExists(const QString &name)
{
    return Exists(QStringLiteral("SELECT 1 FROM RECIPES WHERE NAME_KEY = NAMEKEY(?1)"), name.trimmed());
}

bool StyleNameExists(const QString &name)
{
    return Exists(QStringLiteral("SELECT 1 FROM STYLES WHERE NAME_KEY = NAMEKEY(?1)"), name.trimmed());
}

QString UniqueNewFolderName(const QString &parentKey)
{
    // Tries "New Folder", then "New Folder (2)", "(3)" and so on against the node's own children;
    // past 32767 it throws Overflow.
    MWNode &parent = Tree().Node(parentKey);
    QString candidate = QStringLiteral("New Folder");
    for (int counter = 2; ChildNameExists(parent, candidate); ++counter) {
        if (counter > 32767)
            throw AppError(ErrorCode::Overflow, QStringLiteral("UniqueNewFolderName"), QStringLiteral("Overflow"));
        candidate = QStringLiteral("New Folder (%1)").arg(counter);
    }
    return candidate;
}

bool ChildNameExists(MWNode &node, const QString &name)
{
    // A document has no children, so no name can clash.
    if (node.IsDocument())
        return false;
    for (const MWNodePtr &child : node.Children()) {
        // The comparison is exact, without trimming or NAMEKEY.
        if (child->Name() == name)
            return true;
    }
    return false;
}

int GetIdByName(const QString &name, NamedTable table)
{
    const QVariant id =
        Db().scalar(table == NamedTable::Recipes ? QStringLiteral("SELECT ID FROM RECIPES WHERE NAME_KEY = NAMEKEY(?1)")
                                                 : QStringLiteral("SELECT ID FROM STYLES WHERE NAME_KEY = NAMEKEY(?1)"),
                    name.trimmed());
    // No matching row gives -1.
    return id.isValid() ? id.toInt() : -1;
}

QString GetNameById(int id, NamedTable table)
{
    const QVariant name =
        Db().scalar(table == NamedTable::Recipes ? QStringLiteral("SELECT NAME FROM RECIPES WHERE ID = ?1")
                                                 : QStringLiteral("SELECT NAME FROM STYLES WHERE ID = ?1"),
                    id);
    // No matching row gives an empty string.
    return name.isValid() ? name.toString() : QString();
}

QString GetRecipeName(int recipeID)
{
    return GetNameById(recipeID, NamedTable::Recipes);
}

int GetStyleId(const QString &styleName)
{
    return GetIdByName(styleName, NamedTable::Styles);
}

QString GetStyleName(int styleID)
{
    return GetNameById(styleID, NamedTable::Styles);
}
