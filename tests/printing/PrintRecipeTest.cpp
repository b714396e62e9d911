// The print command: the print dialog on the kept printer set-up, quick print, and the
// command timer switched off while printing.
#include "DocumentFixture.h"
#include "PrintTestSupport.h"
#include "ScriptedDialogs.h"
#include "SheetRecipeFill.h"

#include "printing/PrinterSetup.h"

#include <QFile>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <functional>

namespace {

// Each DdeTimerSwitch call is recorded in timer, each modal dialog is counted, and each print
// dialog is handed to answer.
class PrintRecipeTest : public DocumentFixture
{
protected:
    PrintRecipeTest()
    {
        setup.DdeTimerSwitch = [this](bool on) { timer << on; };
        modal.onModal = [this](QDialog &d) {
            auto *dialog = qobject_cast<QPrintDialog *>(&d);
            EXPECT_NE(dialog, nullptr);
            ++dialogs;
            // A modal that is not a print dialog, or no answer set, is rejected, so a test that
            // sets no answer sees a cancelled dialog.
            return dialog && answer ? answer(*dialog) : int(QDialog::Rejected);
        };
    }

    PrinterSetup setup;
    QList<bool> timer;
    int dialogs = 0;
    std::function<int(QPrintDialog &)> answer;
    ScriptedDialogs modal;
    QString path = dir.filePath(QStringLiteral("recipe.pdf"));
};

TEST_F(PrintRecipeTest, TheNextDialogOpensWithTheChoicesOfTheLastOne)
{
    frmDocument &doc = NewDoc();
    FillSheetRecipe(doc);
    // First print: the dialog must offer printing to a file but no selection or page range, and
    // its printer must be the set-up's own, so what is chosen here stays in setup.
    answer = [&](QPrintDialog &d) {
        EXPECT_FALSE(d.testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(d.testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_TRUE(d.testOption(QAbstractPrintDialog::PrintToFile));
        QPrinter *p = d.printer();
        EXPECT_EQ(p, &setup.Printer());
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(path);
        p->setPageOrientation(QPageLayout::Landscape);
        p->setPageSize(QPageSize(QPageSize::A5));
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(PrintRecipe(&doc, setup, false), PrintResult::Printed);
    EXPECT_TRUE(setup.Obtained);
    EXPECT_TRUE(QFile::remove(path));

    answer = [&](QPrintDialog &d) {
        d.show();
        // The values checked after accept() come from controls the dialog filled from setup, so
        // they show it opened on the first print's choices.
        d.accept(); // the dialog takes its settings over from its controls, as after a click on Print
        const QPrinter *p = d.printer();
        EXPECT_EQ(p->outputFileName(), path);
        EXPECT_EQ(p->pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(p->pageLayout().pageSize().id(), QPageSize::A5);
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(PrintRecipe(&doc, setup, false), PrintResult::Printed);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(dialogs, 2);
    // Each print switches the timer off and then on again: two prints give false, true, false,
    // true.
    EXPECT_EQ(timer, (QList<bool>{false, true, false, true}));
    const std::optional<QString> text = PdfText(path);
    // PdfText gives no value without pdftotext, so the page heading is checked only where the tool
    // is installed.
    if (text) {
        EXPECT_TRUE(text->contains(QStringLiteral("Cascade Pale Ale - Page 1")));
    }
}

TEST_F(PrintRecipeTest, ACancelledDialogPrintsAndSaysNothing)
{
    frmDocument &doc = NewDoc();
    answer = [](QPrintDialog &) { return int(QDialog::Rejected); };
    // Cancelling still switches the timer off and on again, but leaves Obtained false.
    EXPECT_EQ(PrintRecipe(&doc, setup, false), PrintResult::Cancelled);
    EXPECT_FALSE(setup.Obtained);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(timer, (QList<bool>{false, true}));
}

TEST_F(PrintRecipeTest, QuickPrintUsesTheDefaultPrinterWithoutADialog)
{
    frmDocument &doc = NewDoc();
    setup.Printer().setPageOrientation(QPageLayout::Landscape);
    setup.Obtained = true;
    // Without a default printer, quick print tells why and opens the dialog; the words depend on
    // whether any printer is installed at all.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        // Without a printer: said so, then the print dialog, on the set-up kept, which
        // prints to a PDF file.
        FillSheetRecipe(doc);
        answer = [&](QPrintDialog &d) {
            EXPECT_EQ(d.printer()->pageLayout().orientation(), QPageLayout::Landscape) << "the set-up is kept";
            d.printer()->setOutputFormat(QPrinter::PdfFormat);
            d.printer()->setOutputFileName(path);
            return int(QDialog::Accepted);
        };
        {
            ScriptedMessages msgs;
            msgs.expect(QPrinterInfo::availablePrinterNames().isEmpty()
                            ? QStringLiteral("No printer is installed.\r\nThe print dialog opens instead: it can print "
                                             "to a PDF file.")
                            : QStringLiteral("No printer is chosen as the default.\r\nThe print dialog opens instead: "
                                             "choose a printer there, or print to a PDF file."),
                        vbOK, QStringLiteral("Print"));
            EXPECT_EQ(PrintRecipe(&doc, setup, true), PrintResult::Printed);
        }
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(QFile::exists(path));
        EXPECT_TRUE(setup.Obtained);
        EXPECT_EQ(timer, (QList<bool>{false, true}));

        // Cancelled there: nothing printed, nothing more said.
        answer = [](QPrintDialog &) { return int(QDialog::Rejected); };
        ScriptedMessages msgs;
        // The notice is shown again on this second quick print, and then the dialog is cancelled.
        msgs.expectContaining(QStringLiteral("The print dialog opens instead"), vbOK, QStringLiteral("Print"));
        EXPECT_EQ(PrintRecipe(&doc, setup, true), PrintResult::Cancelled);
        EXPECT_EQ(dialogs, 2);
        return;
    } else {
        QPrinter *device = nullptr;
        int error = -1;
        // With a default printer no dialog opens: device is the set-up's printer, taking the
        // default printer's name, and error stays 0.
        EXPECT_TRUE(ShowPrinterDialog(nullptr, true, true, setup, device, error));
        EXPECT_EQ(error, 0);
        EXPECT_EQ(device, &setup.Printer());
        EXPECT_EQ(device->printerName(), QPrinterInfo::defaultPrinter().printerName());
    }
    // Only the branch with a default printer gets here, and it must have opened no dialog.
    EXPECT_EQ(dialogs, 0);
}

} // namespace
