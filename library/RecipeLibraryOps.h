#pragma once
// The recipe library's operations on stored recipes that saving uses: deleting a stored
// recipe with everything that follows it, and adding a saved recipe to the recipe tree.
#include <QString>

// Deletes the recipe stored under Name (found without regard to case) and its rows in
// one transaction, then announces the deletion (AnnounceRecipeDeleted). A name under
// which no recipe is stored deletes and announces nothing. Database errors, and a
// database that is not open, raise.
void DeleteRecipeByName(const QString &Name);

// What follows the deletion of a stored recipe outside the database: its nodes leave
// the recipe tree and the main window hears of it (NotifyRecipeDeleted). A save calls
// this itself once its transaction has committed.
void AnnounceRecipeDeleted(const QString &Name);

// Adds a saved recipe's nodes to the recipe tree under its folder and style (style 0 is
// "(None)"). The tree comes later; until then there is nothing to add to.
void AddRecipeNodesByName(const QString &Name, int FolderID, int StyleID);
