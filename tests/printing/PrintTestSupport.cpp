/*
 * Builds PDF printers for the tests, runs a one-line print job through MWPrinter to report what it
 * said, and reads finished PDFs back through the external pdftotext tool. PdfText and PdfWords
 * both go through RunPdfToText, which gives no value where the tool is not installed and an empty
 * string where it fails or runs past 30 seconds, so a caller can tell a check to skip from a PDF
 * that gave no text. PdfWords turns the tool's -bbox output into words with page numbers and
 * boxes.
 */
#include "PrintTestSupport.h"

#include "platform/AppError.h"
#include "printing/MWPrinter.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

std::unique_ptr<QPrinter> PdfPrinter(const QString &path, QSizeF page, double margin, int dpi)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    // The resolution is set after the HighResolution mode, so dpi decides it; with the defaults
    // the page is 8.5 by 11 inches and the 0.25-inch margins leave 8 by 10.5 inches to print on.
    printer->setResolution(dpi);
    printer->setPageLayout(QPageLayout(QPageSize(page, QPageSize::Inch), QPageLayout::Portrait,
                                       QMarginsF(margin, margin, margin, margin), QPageLayout::Inch));
    return printer;
}

QString PdfJobTold(const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    MWPrinter job;
    // An AppError from BeginDoc, TextOut or FinishDoc is turned into its description, so a path
    // the printer refuses yields the printer's words instead of failing the test.
    try {
        double width = 0, height = 0;
        job.BeginDoc(printer, QStringLiteral("Pale Ale"), width, height);
        job.TextOut(QStringLiteral("Pale Ale"), 1, 1);
        job.FinishDoc();
    } catch (const AppError &e) {
        return e.description();
    }
    return QStringLiteral("(written)");
}

bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

static std::optional<QString> RunPdfToText(const QStringList &args)
{
    if (!HavePdfToText())
        return std::nullopt;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::optional<QString> PdfText(const QString &path)
{
    return RunPdfToText({QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QStringList PdfLines(const QString &text)
{
    QStringList lines;
    // A form feed ending a page is dropped from the line holding it and the padding spaces of
    // -layout are chopped; text ending in a newline leaves a last empty entry.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\f'));
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    return lines;
}

std::optional<QList<PdfWord>> PdfWords(const QString &path)
{
    const std::optional<QString> html = RunPdfToText({QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!html)
        return std::nullopt;
    // Each match is either a page tag or a word element; a page tag only raises the counter, so
    // words on the first page get Page 1.
    static const QRegularExpression item(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    for (auto it = item.globalMatch(*html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // These four entities are turned back into their characters.
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""));
        words << PdfWord{page,
                         text,
                         m.captured(1).toDouble(),
                         m.captured(2).toDouble(),
                         m.captured(3).toDouble(),
                         m.captured(4).toDouble()};
    }
    return words;
}
