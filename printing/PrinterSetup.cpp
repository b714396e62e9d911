/*
 * Implements the print command's choice of printer and its run. ShowPrinterDialog either takes the
 * default printer without a dialog or shows PrintDialog on the setup's kept QPrinter. PrintRecipe
 * wraps it: it keeps the timer off, gives a failed quick print a second try through the dialog,
 * prints the sheet and turns the outcome into a PrintResult. The one QPrinter in PrinterSetup is
 * shared by every print, so choices carry over until ResetToDefault replaces it.
 */
#include "printing/PrinterSetup.h"

#include "editor/frmDocument.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"
#include "printing/PdfProposal.h"
#include "printing/PrintDialog.h"
#include "printing/RecipeSheet.h"

#include <QPrinterInfo>

PrinterSetup::PrinterSetup() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

PrinterSetup::~PrinterSetup() = default;

void PrinterSetup::ResetToDefault()
{
    // Replacing the QPrinter drops every earlier choice, and any reference or device pointer taken
    // from Printer() before this call no longer points at the live printer.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
}

bool ShowPrinterDialog(QWidget *owner, bool useSavedSetup, bool defaultPrinterOnly, PrinterSetup &setup,
                       QPrinter *&device, int &errorCode, const QString &recipe)
{
    errorCode = 0;
    if (defaultPrinterOnly) {
        // A quick print needs a default printer; without one it fails with
        // PrinterErrorNoDefaultPrinter before the setup is touched.
        if (QPrinterInfo::defaultPrinter().isNull()) {
            errorCode = PrinterErrorNoDefaultPrinter;
            return false;
        }
        setup.ResetToDefault();
        device = &setup.Printer();
        return true;
    }
    // PrintRecipe passes setup.Obtained here, so the first print starts from defaults and later
    // ones reopen with the last choices.
    if (!useSavedSetup)
        setup.ResetToDefault();
    PrintDialog dialog(&setup.Printer(), owner);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    // Whole recipes only: no selection, no page range.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize
                      | QAbstractPrintDialog::PrintCollateCopies);
    ProposePdfFile(dialog, setup, recipe);
    // A cancel returns with errorCode still 0, which PrintRecipe reads as Cancelled.
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    if (!setup.Printer().isValid()) {
        errorCode = PrinterErrorPrinterNotFound;
        return false;
    }
    device = &setup.Printer();
    return true;
}

PrintResult PrintRecipe(frmDocument *doc, PrinterSetup &setup, bool quick, QWidget *owner)
{
    // Guard object: the timer is switched off for the whole command and back on at every return,
    // including the early ones.
    struct TimerOff {
        PrinterSetup &setup;
        explicit TimerOff(PrinterSetup &s) : setup(s) { Switch(false); }
        ~TimerOff() { Switch(true); }
        void Switch(bool on) const
        {
            if (setup.DdeTimerSwitch)
                setup.DdeTimerSwitch(on);
        }
    } timerOff(setup);

    QPrinter *device = nullptr;
    int errorCode = 0;
    const QString recipe = doc ? doc->windowTitle() : QString();
    bool chosen = ShowPrinterDialog(owner, setup.Obtained, quick, setup, device, errorCode, recipe);
    // Only the missing-default-printer failure of a quick print is retried, now with the dialog;
    // ShowPrinterDialog resets errorCode to 0 first.
    if (!chosen && quick && errorCode == PrinterErrorNoDefaultPrinter) {
        // Nothing to print on at once: the dialog still offers a printer, or a PDF file.
        MsgBox(QPrinterInfo::availablePrinterNames().isEmpty()
                   ? QStringLiteral("No printer is installed.\r\nThe print dialog opens instead: it can print to a PDF "
                                    "file.")
                   : QStringLiteral("No printer is chosen as the default.\r\nThe print dialog opens instead: choose a "
                                    "printer there, or print to a PDF file."),
               vbOKOnly + vbInformation, QStringLiteral("Print"), owner);
        chosen = ShowPrinterDialog(owner, setup.Obtained, false, setup, device, errorCode, recipe);
    }
    if (chosen) {
        setup.Obtained = true;
        if (!PrintRecipeSheet(doc, *device))
            return PrintResult::Failed;
        NotePdfWritten(setup, recipe);
        return PrintResult::Printed;
    }
    // No printer chosen and no error code means the dialog, or its retry, was cancelled.
    if (errorCode == 0)
        return PrintResult::Cancelled;
    MsgBox(
        QStringLiteral("An error occurred while gathering printer configuration!\r\nUnknown Error(%1)").arg(errorCode),
        vbOKOnly, QStringLiteral("Print Error"), owner);
    return PrintResult::Failed;
}
