#pragma once
// The PDF file the print dialog proposes for a recipe's sheet: named after the recipe, in the
// folder last chosen for a PDF (core/KeptFolders.h: else the user's documents or home
// folder). The toolkit's dialog would propose the current folder, which is the program's
// own, and "print.pdf" in it.
#include <QString>

class QPrintDialog;
class PrinterSetup;

// A file name for a recipe's sheet: the recipe's name (or an untitled window's caption), each
// character that a file name here or on the disks sheets are copied to cannot hold (a folder
// separator, \ : * ? " < > |, a control character) made "_", without full stops in front
// (a hidden file) or full stops and blanks at the end, cut to 200 bytes so that the sheet's
// working file beside it still has a name, then ".pdf".
QString PdfFileNameFor(const QString &recipe);
// Puts the file for recipe's sheet in the dialog's file box: the one written last where the
// last sheet printed was this recipe's, written to a PDF file, else the kept folder and the
// recipe's name.
void ProposePdfFile(QPrintDialog &dialog, const PrinterSetup &setup, const QString &recipe);
// After recipe's sheet was printed: a PDF file written keeps its folder for the next
// proposal (in later runs too) and is noted as recipe's. A file that was not written (the
// print failed or was refused) is neither: the brewer would be sent back to it.
void NotePdfWritten(PrinterSetup &setup, const QString &recipe);
