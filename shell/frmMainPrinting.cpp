// File > Print and the toolbar's Print: the recipe sheet of the active document through
// the print dialog (the set-up kept from one print to the next); File > Create Report: the
// report wizard.
#include "shell/frmMain.h"

#include "core/MainDatabase.h"
#include "editor/frmDocument.h"
#include "platform/SystemServices.h"
#include "printing/frmPrintWizard.h"

PrinterSetup &frmMain::PrinterSetupRecord()
{
    if (!m_printerSetup) {
        m_printerSetup = std::make_unique<PrinterSetup>();
        // Commands from other programs wait while the dialog and the sheet run.
        m_printerSetup->DdeTimerSwitch = [this](bool on) { m_printing = !on; };
    }
    return *m_printerSetup;
}

void frmMain::PrintRecipe(bool quick)
{
    frmDocument *doc = ActiveChild();
    if (!doc)
        return;
    // The sheet shows what the window shows: an edit still open is taken over first.
    doc->FlushEdits();
    ::PrintRecipe(doc, PrinterSetupRecord(), quick, this);
}

void frmMain::mnuFilePrint_Click()
{
    PrintRecipe(false);
}

void frmMain::mnuFileReport_Click()
{
    if (!MainDatabase())
        return;
    frmPrintWizard wizard(this);
    RunModal(wizard);
}
