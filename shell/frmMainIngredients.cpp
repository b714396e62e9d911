// The main window and the ingredient database: Tools > Database Setup, and the chooser
// and style editor that the documents and the recipe explorer open.
#include "shell/frmMain.h"

#include "editor/IngredientChooserHook.h"
#include "editor/frmDocument.h"
#include "ingredients/StyleEditorWindow.h"
#include "ingredients/frmDBSetup.h"
#include "ingredients/frmLvShow.h"

void frmMain::mnuToolsDataSetup_Click()
{
    ShowDatabaseSetup();
    // Ingredient values already in the recipes stay; only the style lists follow.
    for (frmDocument *doc : Documents())
        doc->DBChanged();
}

void ConnectIngredientWindows(frmMain *form)
{
    SetStyleEditor(form ? &TheStyleEditor() : nullptr);
    if (!form) {
        SetIngredientChooserHook(nullptr);
        return;
    }
    // A style choice opens on the folder of the active document's style.
    SetIngredientChooserHook([form](int kind, const QString &defaultValue, frmDocument *doc) {
        const frmDocument *active = form->ActiveChild();
        ShowIngredientChooser(kind, defaultValue, doc, active ? active->BeerStyle() : QString());
    });
}
