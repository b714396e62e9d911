#pragma once
// PDF printers in a temporary folder and the text of what they printed, read back with
// pdftotext (the text checks are skipped where the tool is not installed).
#include "QStringPrinter.h"

#include <QList>
#include <QPrinter>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A PDF printer writing to path: a page of `page` inches with `margin` inches all round.
std::unique_ptr<QPrinter> PdfPrinter(const QString &path, QSizeF page = QSizeF(8.5, 11.0), double margin = 0.25,
                                     int dpi = 600);

// One word of a PDF page, its box in points from the page's top-left corner.
struct PdfWord {
    int Page = 0; // from 1
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

// What a PDF job of one line of text to path said: "(written)", or the printer error's words.
QString PdfJobTold(const QString &path);

bool HavePdfToText();
// The text of the PDF laid out as printed (pages end in a form feed); none without the tool.
std::optional<QString> PdfText(const QString &path);
// The lines of that text, trailing blanks removed.
QStringList PdfLines(const QString &text);
std::optional<QList<PdfWord>> PdfWords(const QString &path);

#define SKIP_WITHOUT_PDFTOTEXT()                                                                                       \
    if (!HavePdfToText())                                                                                              \
    GTEST_SKIP() << "pdftotext is not installed"
