// The main window's printing: File > Print on the kept printer set-up with the command
// channel held meanwhile, and File > Create Report opening the report wizard.
#include "MainWindowDocumentFixture.h"

#include "library/RecipeChooser.h"
#include "printing/frmPrintWizard.h"
#include "tests/printing/SheetRecipeFill.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QAction>
#include <QFile>
#include <QPrintDialog>
#include <QPrinterInfo>

namespace {

// Adds nothing of its own: each test uses the fixture's main window, temporary folder `dir`,
// `NewDoc` and the `onModal` hook that stands in for a modal dialog's run.
class MainWindowPrintingTest : public MainWindowDocumentFixture
{
};

TEST_F(MainWindowPrintingTest, PrintReopensTheDialogWithTheLastChoicesAndHoldsTheChannelMeanwhile)
{
    frmDocument &doc = NewDoc();
    FillSheetRecipe(doc);
    main->SetActiveChild(&doc);
    EXPECT_TRUE(main->mnuFilePrint->isEnabled());
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    QStringList seen;
    // Runs in place of each modal dialog's run. It checks that the command channel is held while
    // the dialog is up and records the output file name the printer offers. It then sends the
    // printer to a PDF at `path` and accepts.
    onModal = [&](QDialog &d) {
        auto *dialog = qobject_cast<QPrintDialog *>(&d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        EXPECT_TRUE(main->CommandChannelBusy());
        QPrinter *printer = dialog->printer();
        seen << printer->outputFileName();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return int(QDialog::Accepted);
    };
    main->mnuFilePrint->trigger();
    // Once the print returns, the channel must be released again.
    EXPECT_FALSE(main->CommandChannelBusy());
    EXPECT_TRUE(QFile::exists(path));
    // Removing the PDF means the next existence check can only pass if the second print writes a
    // new file.
    ASSERT_TRUE(QFile::remove(path));

    main->mnuFilePrint->trigger();
    EXPECT_EQ(seen.value(1), path) << "the second dialog starts from the first one's choices";
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(main->CommandChannelBusy());

    // A cancelled dialog prints nothing and frees the channel all the same.
    ASSERT_TRUE(QFile::remove(path));
    // This handler does not look at the dialog's type: it only checks that the channel is held and
    // then cancels.
    onModal = [&](QDialog &) {
        EXPECT_TRUE(main->CommandChannelBusy());
        return int(QDialog::Rejected);
    };
    main->mnuFilePrint->trigger();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(main->CommandChannelBusy());
}

TEST_F(MainWindowPrintingTest, QuickPrintWithoutADefaultPrinterSaysSoAndOffersThePrintDialog)
{
    // With a default printer, a quick print goes straight to it and shows no dialog, so this path
    // cannot be reached.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    frmDocument &doc = NewDoc();
    FillSheetRecipe(doc);
    main->SetActiveChild(&doc);
    const QString path = dir.filePath(QStringLiteral("quick.pdf"));
    int dialogs = 0;
    onModal = [&](QDialog &d) {
        auto *dialog = qobject_cast<QPrintDialog *>(&d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return int(QDialog::Rejected);
        ++dialogs;
        EXPECT_TRUE(main->CommandChannelBusy());
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(path);
        return int(QDialog::Accepted);
    };
    {
        // The box must come before the dialog. The handler counts dialogs, and `dialogs == 1`
        // shows that the dialog opened exactly once after the box was answered.
        ScriptedMessages msgs;
        msgs.expectContaining(QStringLiteral("The print dialog opens instead"), vbOK, QStringLiteral("Print"));
        main->PrintRecipe(true);
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_FALSE(main->CommandChannelBusy());
}

// The toolbar's Print asks for a printer like File > Print unless the setting says to
// print at once on the default printer.
TEST_F(MainWindowPrintingTest, ToolbarPrintFollowsTheQuickPrintSetting)
{
    frmDocument &doc = NewDoc();
    main->SetActiveChild(&doc);
    QAction *button = main->ToolbarButton(QStringLiteral("Print"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    int dialogs = 0;
    onModal = [&](QDialog &d) {
        EXPECT_NE(qobject_cast<QPrintDialog *>(&d), nullptr);
        ++dialogs;
        return int(QDialog::Rejected);
    };
    // With quick print off, the toolbar button opens the print dialog, which is rejected, so
    // `dialogs` becomes 1.
    main->QuickPrintFromToolbar = false;
    button->trigger();
    EXPECT_EQ(dialogs, 1);

    main->QuickPrintFromToolbar = true;
    // The outcome depends on the machine. With no default printer, the box is answered and then a
    // second dialog opens, giving 2. With a default printer, nothing opens and the count stays 1.
    const bool noDefault = QPrinterInfo::defaultPrinter().isNull();
    {
        ScriptedMessages msgs;
        if (noDefault)
            msgs.expectContaining(QStringLiteral("The print dialog opens instead"), vbOK, QStringLiteral("Print"));
        button->trigger();
    }
    // A quick print shows no dialog while there is a default printer to print on.
    EXPECT_EQ(dialogs, noDefault ? 2 : 1);
}

TEST_F(MainWindowPrintingTest, PrintWithoutADocumentDoesNothing)
{
    // No document has been made active, so there is nothing to print.
    main->PrintRecipe(false); // no dialog, no box
    EXPECT_FALSE(main->CommandChannelBusy());
}

TEST_F(MainWindowPrintingTest, CreateReportOpensTheWizardOnTheActiveRecipe)
{
    EXPECT_TRUE(main->mnuFileReport->isVisible());
    EXPECT_TRUE(main->mnuFileReport->isEnabled());
    EXPECT_EQ(main->mnuFileReport->text(), QStringLiteral("Create Repor&t..."));
    // The stored row makes "Dry Stout" a recipe the wizard's chooser can select. The document's
    // name field is set to the same name so the two match.
    db.run(QStringLiteral("INSERT INTO RECIPES (NAME, FOLDER_ID, STYLE_ID) VALUES ('Dry Stout', 0, 0)"));
    frmDocument &doc = NewDoc();
    Inside(doc).txtName->setText(QStringLiteral("Dry Stout"));
    main->SetActiveChild(&doc);
    int wizards = 0;
    onModal = [&](QDialog &d) {
        auto *wizard = qobject_cast<frmPrintWizard *>(&d);
        EXPECT_NE(wizard, nullptr);
        if (wizard) {
            ++wizards;
            // The wizard starts with exactly the active document's recipe selected.
            EXPECT_EQ(wizard->Chooser->Selection(), QStringList{QStringLiteral("Dry Stout")});
        }
        return int(QDialog::Rejected);
    };
    main->mnuFileReport->trigger();
    EXPECT_EQ(wizards, 1);
}

} // namespace
