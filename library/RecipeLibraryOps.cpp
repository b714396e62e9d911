#include "library/RecipeLibraryOps.h"

#include "platform/AppError.h"
#include "platform/Database.h"
#include "recipe/RecipeTables.h"
#include "shell/frmMain.h"

void DeleteRecipeByName(const QString &Name)
{
    frmMain *main = MainForm();
    // Without the database nothing can be deleted: saying nothing would look like success.
    if (main == nullptr || main->DB == nullptr || !main->DB->isOpen())
        throw AppError(1002, QStringLiteral("DeleteRecipeByName"), QStringLiteral("The recipe database is not open."));
    const std::optional<QString> stored = DeleteRecipeRecords(*main->DB, Name);
    if (stored)
        AnnounceRecipeDeleted(*stored);
}

void AnnounceRecipeDeleted(const QString &Name)
{
    if (frmMain *main = MainForm())
        main->NotifyRecipeDeleted(Name);
}

void AddRecipeNodesByName(const QString &Name, int FolderID, int StyleID)
{
    Q_UNUSED(Name);
    Q_UNUSED(FolderID);
    Q_UNUSED(StyleID);
}
