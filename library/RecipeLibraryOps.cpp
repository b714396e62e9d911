/*
 * Deletes a recipe of the main database by name and tells the main window's listeners about it.
 * Announcing the deletion is kept as a separate function, so a save that deletes a recipe inside
 * its own transaction can announce it too.
 */
#include "library/RecipeLibraryOps.h"

#include "core/MainDatabase.h"
#include "library/LibraryBroadcasts.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "recipe/RecipeTables.h"

void DeleteRecipeByName(const QString &Name)
{
    Database *db = MainDatabase();
    // Without the database nothing can be deleted: saying nothing would look like success.
    if (db == nullptr || !db->isOpen())
        throw AppError(1002, QStringLiteral("DeleteRecipeByName"), QStringLiteral("The recipe database is not open."));
    // The listeners are told the name the deleted rows held, which need not match the text of
    // Name.
    const std::optional<QString> stored = DeleteRecipeRecords(*db, Name);
    if (stored)
        AnnounceRecipeDeleted(*stored);
}

void AnnounceRecipeDeleted(const QString &Name)
{
    // When Broadcasts() gives no target, nobody is told.
    if (LibraryBroadcasts *target = Broadcasts())
        target->NotifyRecipeDeleted(Name);
}

void AddRecipeNodesByName(const QString &Name, int FolderID, int StyleID)
{
    Q_UNUSED(Name);
    Q_UNUSED(FolderID);
    Q_UNUSED(StyleID);
}
