// The main window's members that save and delete stored recipes.
#include "shell/frmMain.h"

#include "core/MainDatabase.h"
#include "editor/frmDocument.h"
#include "library/RecipeLibraryOps.h"
#include "platform/Database.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"

#include <QAction>

bool frmMain::SaveRecipe(frmDocument *doc, bool QuietlyFail)
{
    if (doc == nullptr)
        return false;
    return GuardedCall(CommandErrorBox(QStringLiteral("save")), false, [&] {
        if (RecipeNameKey(doc->BeerName()).isEmpty() || doc->RecipeFolderID() < 0) {
            // Untitled: only the open/save dialog can give it a name and a folder;
            // auto-save passes it by without asking.
            return QuietlyFail ? false : SaveRecipeAs(doc);
        }
        // Quietly: File > Save and Save All have flushed with messages already, and
        // auto-save asks nothing of an edit in progress and keeps the undo history.
        doc->FlushEdits(true);
        return doc->Save(false, false, QuietlyFail);
    });
}

void frmMain::DeleteRecipe(const QString &name)
{
    DeleteRecipeByName(RecipeNameKey(name));
}

void frmMain::CheckEnableDelete()
{
    Database *db = MainDatabase();
    StoredRecipesExist = db != nullptr && db->scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM RECIPES)")).toBool();
    // Print follows the open documents alone (EnableClose), not the stored recipes.
    if (mnuFileDelete && mnuFileDelete->isEnabled() != StoredRecipesExist) {
        for (QAction *a : {mnuFileDelete, mnuFileOpen, mnuFileExport})
            a->setEnabled(StoredRecipesExist);
    }
}
