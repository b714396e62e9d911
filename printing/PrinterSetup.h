#pragma once
// The printer set-up the main window keeps while the program runs (never saved): one
// QPrinter that goes to the print dialog each time, so the next print reopens with the
// printer, paper, orientation and copies chosen last, and a flag telling whether a
// dialog or a quick print has filled it yet.
#include <QPrinter>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class frmDocument;

class PrinterSetup
{
public:
    PrinterSetup();
    ~PrinterSetup();

    QPrinter &Printer() { return *m_printer; }
    // Starts again from the default printer and its default settings.
    void ResetToDefault();

    // True once a dialog was confirmed or a quick print found the default printer.
    bool Obtained = false;
    // The PDF file the last sheet printed was written to, and the recipe (its window's
    // caption) whose sheet it holds; none after a sheet printed on paper.
    QString PdfWritten;
    QString PdfFor;
    // Told false before a print command shows its dialog and true when the command ends,
    // whatever happened; the main window keeps its command timer off meanwhile.
    std::function<void(bool running)> DdeTimerSwitch;

private:
    std::unique_ptr<QPrinter> m_printer;
};

// Error codes of a failed printer dialog (0 is a cancel).
constexpr int PrinterErrorNoDefaultPrinter = 0x1008;
constexpr int PrinterErrorPrinterNotFound = 0x100B;

// Shows the print dialog on setup's printer (from the default printer's settings unless
// useSavedSetup), or with defaultPrinterOnly takes the default printer with its default
// settings without a dialog. True with device set to the printer to print on; False with
// errorCode 0 after a cancel, or the failure's code. The dialog proposes a PDF file named
// after recipe (printing/PdfProposal.h).
bool ShowPrinterDialog(QWidget *owner, bool useSavedSetup, bool defaultPrinterOnly, PrinterSetup &setup,
                       QPrinter *&device, int &errorCode, const QString &recipe = QString());

enum class PrintResult { Printed, Cancelled, Failed };

// The print command: the dialog (none for a quick print), then the sheet of doc. A quick
// print without a default printer says so and shows the dialog after all. A failed
// dialog shows the "Print Error" box; a failed sheet shows its own box.
PrintResult PrintRecipe(frmDocument *doc, PrinterSetup &setup, bool quick, QWidget *owner = nullptr);
