/*
 * Builds the proposed PDF name from a recipe's name, puts it in the print dialog's file box, and
 * afterwards records in PrinterSetup and the kept folder what was written for the next proposal.
 */
#include "printing/PdfProposal.h"

#include "core/KeptFolders.h"
#include "printing/PrinterSetup.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>

namespace {

const QString kPdfFolder = QStringLiteral("PdfFolder");
constexpr qsizetype kPdfNameBytes = 200;

bool RefusedInFileName(QChar c)
{
    // Control characters below 0x20, DEL and each listed character become an underscore in
    // PdfFileNameFor.
    return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c);
}

} // namespace

QString PdfFileNameFor(const QString &recipe)
{
    QString name;
    for (const QChar c : recipe.trimmed())
        name += RefusedInFileName(c) ? QLatin1Char('_') : c;
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Cut at a character's boundary.
    qsizetype bytes = 0, kept = 0;
    // Counts UTF-8 bytes one character at a time, a surrogate pair as one, and stops before the
    // one that would pass 200: 199 ASCII letters then a two-byte letter keep 199 characters.
    while (kept < name.size()) {
        const qsizetype width = name.at(kept).isHighSurrogate() && kept + 1 < name.size() ? 2 : 1;
        bytes += name.mid(kept, width).toUtf8().size();
        if (bytes > kPdfNameBytes)
            break;
        kept += width;
    }
    name.truncate(kept);
    // Runs after the cut so that full stops and blanks the cut left at the end go too; a name that
    // empties becomes Recipe.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("Recipe");
    return name + QStringLiteral(".pdf");
}

void ProposePdfFile(QPrintDialog &dialog, const PrinterSetup &setup, const QString &recipe)
{
    const QString file = setup.PdfFor == recipe && !setup.PdfWritten.isEmpty()
                             ? setup.PdfWritten
                             : QDir(KeptFolder(kPdfFolder)).filePath(PdfFileNameFor(recipe));
    // The dialog's own box, which it reads back when the brewer prints to a file; it would
    // show the printer's file, which may be one that was refused.
    if (auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
        box->setText(file);
}

void NotePdfWritten(PrinterSetup &setup, const QString &recipe)
{
    const QPrinter &printer = setup.Printer();
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    setup.PdfWritten = pdf ? printer.outputFileName() : QString();
    setup.PdfFor = pdf ? recipe : QString();
    if (pdf)
        KeepFolderOf(kPdfFolder, printer.outputFileName());
}
