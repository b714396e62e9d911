#pragma once
// Recipe sheets printed to PDF files through the real print dialog, as the brewer prints
// them: File > Print's command, the dialog's file box read and a file typed over it, Print.
// The test has a home folder of its own, as yet without a documents folder, and the
// program's folder inside it is the current one, as the program makes it.
#include "DocumentFixture.h"
#include "PressPrint.h"
#include "ScriptedDialogs.h"
#include "SheetRecipeFill.h"

#include "core/SettingsStore.h"
#include "printing/PrinterSetup.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>

#include <optional>

class PrintThroughDialog : public DocumentFixture
{
protected:
    PrintThroughDialog()
    {
        // A home of the test's own, as yet without a documents folder, and the program's
        // folder inside it, the current one as the program makes it.
        home = dir.filePath(QStringLiteral("home"));
        programFolder = home + QStringLiteral("/maltwright/build/bin");
        QDir().mkpath(programFolder);
        for (const char *name : {"HOME", "XDG_CONFIG_HOME"})
            previousEnv.append(qgetenv(name));
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        previousFolder = QDir::currentPath();
        QDir::setCurrent(programFolder);
        ForgetKeptFolder();
        // The real dialog: what its file box proposes; then, with a file to print to, that
        // file put over it (or the proposal kept) and Print clicked, which checks the box's
        // file and takes it; a dialog still open after that is cancelled.
        modal.onModal = [this](QDialog &d) {
            auto *dialog = qobject_cast<QPrintDialog *>(&d);
            auto *box = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("filename")) : nullptr;
            EXPECT_NE(box, nullptr);
            if (!box)
                return int(QDialog::Rejected);
            proposed << box->text();
            press.qtBoxes.clear();
            press.stayedOpen = false;
            if (!printTo)
                return int(QDialog::Rejected);
            return PressPrint(*dialog, *printTo, press);
        };
    }
    ~PrintThroughDialog() override
    {
        ForgetKeptFolder();
        QDir::setCurrent(previousFolder);
        qputenv("HOME", previousEnv.at(0));
        qputenv("XDG_CONFIG_HOME", previousEnv.at(1));
    }
    static void ForgetKeptFolder()
    {
        WriteSettingValues({{QStringLiteral("Settings"), QStringLiteral("PdfFolder"), std::nullopt}});
    }

    frmDocument &Recipe(const QString &name)
    {
        frmDocument &doc = NewDoc();
        FillSheetRecipe(doc);
        ShowText(Inside(doc).txtName, name);
        doc.UpdateCaption();
        return doc;
    }
    // Prints doc through the dialog; the file the dialog proposed. What the toolkit's own
    // boxes said, and whether the dialog stayed open, are in press.
    QString Print(frmDocument &doc, PrinterSetup &setup, std::optional<QString> to = QString(),
                  PrintResult expected = PrintResult::Printed)
    {
        printTo = to;
        const qsizetype before = proposed.size();
        const PrintResult result = PrintRecipe(&doc, setup, false);
        EXPECT_EQ(result, to ? expected : PrintResult::Cancelled);
        return proposed.size() == before + 1 ? proposed.last() : QStringLiteral("(no dialog)");
    }

    QString home, programFolder, previousFolder;
    QList<QByteArray> previousEnv;
    ScriptedDialogs modal;
    PrintPress press;
    QStringList proposed;
    std::optional<QString> printTo;
};
