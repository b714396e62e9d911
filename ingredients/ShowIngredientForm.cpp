/*
 * Creates the editor window for a record kind and runs it modally on one record.
 * MakeIngredientEditor picks the window class and its flag. ShowIngredientForm loads the record,
 * attaches a navigator over the source list when stepping applies, sets read-only mode, and reads
 * back the saved name.
 */
#include "ingredients/ShowIngredientForm.h"

#include "ingredients/ObjectNavigator.h"
#include "ingredients/RecordKinds.h"
#include "ingredients/frmGrain.h"
#include "ingredients/frmHop.h"
#include "ingredients/frmPrimingSugar.h"
#include "ingredients/frmStyle.h"
#include "ingredients/frmWater.h"
#include "ingredients/frmYeast.h"
#include "platform/SystemServices.h"

// Grains and extracts share frmGrain, and water profiles and salts share frmWater; a bool tells
// each which kind it edits.
std::unique_ptr<IngredientEditor> MakeIngredientEditor(int kind)
{
    switch (kind) {
    case rkStyle:
        return std::make_unique<frmStyle>();
    case rkGrain:
        return std::make_unique<frmGrain>(true);
    case rkExtract:
        return std::make_unique<frmGrain>(false);
    case rkHop:
        return std::make_unique<frmHop>();
    case rkYeast:
        return std::make_unique<frmYeast>();
    case rkWater:
        return std::make_unique<frmWater>(true);
    case rkSalt:
        return std::make_unique<frmWater>(false);
    case rkSugar:
        return std::make_unique<frmPrimingSugar>();
    default:
        return nullptr;
    }
}

bool ShowIngredientForm(int kind, QString &name, bool readOnly, IngredientList *list)
{
    // The navigator outlives the editor that holds it.
    ObjectNavigator navigator;
    std::unique_ptr<IngredientEditor> editor = MakeIngredientEditor(kind);
    if (!editor)
        return false;
    // If loading fails, nothing is shown and name is left unchanged.
    if (!editor->LoadRecord(name))
        return false;
    // Only an existing record from a list gets a navigator (and so Apply); styles never do.
    const bool navigate = list && !name.isEmpty() && kind != rkStyle;
    if (navigate) {
        navigator.SetListView(list);
        navigator.SetIsGrainView(IsGrainKind(kind));
    }
    // An editor without navigation is handed null explicitly.
    editor->SetNavigator(navigate ? &navigator : nullptr);
    if (readOnly)
        editor->SetReadOnly();
    RunModal(*editor);
    if (editor->Cancelled())
        return false;
    // name is overwritten only when the editor closed without being cancelled.
    name = editor->Selection();
    return true;
}
