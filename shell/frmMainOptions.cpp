// Tools > Options and what follows OK: the settings taken over, the auto-save timer,
// the toolbar's look and the documents' grid colours.
#include "shell/frmMain.h"

#include "core/MainDatabase.h"
#include "editor/frmDocument.h"
#include "shell/frmOptions.h"

void frmMain::mnuToolsOptions_Click()
{
    OptionsSettings values = *this;
    const OptionsOutcome outcome = frmOptions::Run(values, MainDatabase(), this);
    if (!outcome.Accepted)
        return;
    static_cast<AppSettings &>(*this) = values;
    SwitchAutoSave(values.DoAutoSave());
    if (outcome.IconStyleChanged) {
        ChangeToolbarIcons();
        ChangeWindowIcons();
    }
    if (outcome.ButtonStyleChanged)
        ChangeToolbarButtonStyle();
    UpdateDocsOfColorChange();
}

void frmMain::UpdateDocsOfColorChange()
{
    for (frmDocument *doc : Documents())
        doc->GridColorsChanged();
}
