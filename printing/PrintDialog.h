#pragma once
// The print dialog of File > Print: the toolkit's, whole recipes only (no page range, no
// selection, no current page), with the PDF file it names checked by the program before the
// toolkit's own check of the name runs.
//
// The toolkit's CUPS build shows its page range whatever the options say, for the print
// server to pick the pages; a PDF, which no server prints, ignored it and held every page.
// It is hidden as the dialog is shown, all pages chosen.
//
// The toolkit checks the name as Print is clicked, before the dialog accepts: it opens the
// file for appending (which makes it where there was none, and waits on a FIFO), asks
// whether to replace a file that is there, closes it, and removes it where it made it.
// Through a link to a file not there yet that removes the link itself, and for the recipe
// database the close ends the plain record locks the program may hold it by
// (platform/HeldFiles.h); of a file it cannot make it says only that it "is not writable".
// So, first:
// - whatever the printer would refuse before it writes (core/FileInPlace.h's PlaceOfFile):
//   the recipe database under any name, a name that leads nowhere ('The folder "<folder>"
//   does not exist.'), a folder by any name, no plain file, a read-only file, a folder the
//   brewer may not write (the system's reason), is refused in the printer's words
//   (MWPrinter.h, in the "Error During Print Job" box) without a descriptor of the file
//   opened, before the toolkit would ask whether to replace it; the toolkit's check passes
//   over the name, and the dialog stays open on it, with the file box's keyboard focus for
//   another name (also after a refusal of the toolkit's own check, and after a click on
//   Print, which gives the button the keys);
// - a link is shown to the toolkit's check as the file its links lead to, which the check
//   may make and remove again, and asks about; the printer still gets the name as given,
//   and writes through it (core/FileInPlace.h);
// - a relative name is checked where it is printed to, in the home folder (the toolkit
//   checks it in the current folder, the program's own, and prints it into the home folder).
// The file box completes what is typed from a listing of the folders named, which tells each
// file's type by its name alone: the toolkit's listing reads every file it lists (the
// database in the data folder too) to learn it.
#include <QPrintDialog>

#include <optional>

class QLineEdit;

class PrintDialog : public QPrintDialog
{
public:
    PrintDialog(QPrinter *printer, QWidget *parent);

    // Accepts unless the program refuses the file named (checked here where Print was not
    // clicked).
    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Check {
        QString given; // the file box's text as the brewer left it
        bool refused = false;
    };
    QLineEdit *FileBox() const;
    // As Print is clicked, before the toolkit's check: the program's own.
    void BeforeCheck();
    // After the toolkit's check, passed or not: the box as the brewer left it, with the keys
    // where a check refused the name.
    void AfterCheck(bool toolkitRefused = false);

    std::optional<Check> m_check;
};
