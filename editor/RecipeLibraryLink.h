#pragma once
// What a document's save tells the recipe library, which sits above the document window:
// the stored copies it replaced and the recipe it stored. The main window passes both on.
#include <QString>

class RecipeLibraryLink
{
public:
    virtual ~RecipeLibraryLink() = default;
    // A stored recipe is gone from the database (a save replaced it): the recipe tree,
    // the recent list and the open documents follow.
    virtual void AnnounceRecipeDeleted(const QString &Name) = 0;
    // A recipe was saved: its nodes join the recipe tree under its folder and style.
    virtual void AddRecipeNodesByName(const QString &Name, int FolderID, int StyleID) = 0;
};
