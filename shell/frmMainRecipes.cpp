// The main window's members that save and delete stored recipes.
#include "shell/frmMain.h"

#include "library/RecipeLibraryOps.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "recipe/frmDocument.h"

#include <QAction>

bool frmMain::SaveRecipe(frmDocument *doc, bool QuietlyFail)
{
    if (doc == nullptr)
        return false;
    try {
        if (RecipeNameKey(doc->BeerName()).isEmpty() || doc->FolderID < 0) {
            // Untitled: only the open/save dialog can give it a name and a folder;
            // auto-save passes it by without asking.
            return QuietlyFail ? false : SaveRecipeAs(doc);
        }
        doc->FlushEdits();
        return doc->Save(false, false);
    } catch (const AppError &e) {
        ReportSaveError(e.description(), e.number());
    } catch (const std::exception &e) {
        ReportSaveError(QString::fromLocal8Bit(e.what()), 0);
    }
    return false;
}

void frmMain::ReportSaveError(const QString &description, int number)
{
    MsgBox(QStringLiteral("Error during save:\r\n") + description + QStringLiteral(" (") + QString::number(number)
               + QStringLiteral(")"),
           vbOKOnly + vbCritical, QStringLiteral("Error"));
}

void frmMain::DeleteRecipe(const QString &name)
{
    // Without the database a delete is reported, never taken for done.
    if (DB == nullptr)
        throw AppError(1002, QStringLiteral("DeleteRecipe"), QStringLiteral("The recipe database is not open."));
    DeleteRecipeByName(RecipeNameKey(name));
}

void frmMain::CheckEnableDelete()
{
    StoredRecipesExist = DB != nullptr && DB->scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM RECIPES)")).toBool();
    // Print follows the open documents alone (EnableClose), not the stored recipes.
    if (mnuFileDelete && mnuFileDelete->isEnabled() != StoredRecipesExist) {
        for (QAction *a : {mnuFileDelete, mnuFileOpen, mnuFileExport})
            SetCommandEnabled(a, StoredRecipesExist);
    }
}

void frmMain::NotifyRecipeDeleted(const QString &name)
{
    RemoveFromMRU(name);
    for (frmDocument *doc : Documents())
        doc->NotifyRecipeDeleted(name);
}

void frmMain::NotifyRecipeMoved(const QString &Name, int NewFolderID)
{
    for (frmDocument *doc : Documents())
        doc->NotifyRecipeMoved(Name, NewFolderID);
}

void frmMain::NotifyRecipeNewStyle(const QString &Name, int NewStyleID)
{
    for (frmDocument *doc : Documents())
        doc->NotifyRecipeNewStyle(Name, NewStyleID);
}

void frmMain::NotifyRecipeRenamed(const QString &oldName, const QString &newName)
{
    RenameInMRU(oldName, newName);
    for (frmDocument *doc : Documents())
        doc->NotifyRecipeRenamed(oldName, newName);
}

void frmMain::NotifyStyleRenamed(int ID, const QString &newName)
{
    for (frmDocument *doc : Documents())
        doc->NotifyStyleRenamed(ID, newName);
}

void frmMain::NotifyRecipeFolderDeleted(int ID)
{
    if (OpenSaveNodeKey == QStringLiteral("F:%1").arg(ID))
        OpenSaveNodeKey = QStringLiteral("F:0");
    for (frmDocument *doc : Documents())
        doc->NotifyRecipeFolderDeleted(ID);
}

void frmMain::NotifyStyleDeleted(int ID)
{
    for (frmDocument *doc : Documents())
        doc->NotifyStyleDeleted(ID);
}
