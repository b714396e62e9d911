#pragma once
// Writes a report of stored recipes as text, HTML or rich text: a header, each recipe's
// name, style, general values, section headings, carbonation and notes, a separator
// between recipes, and a footer. Lines end in CR LF; text and HTML are UTF-8 (the HTML
// says so), rich text is plain ASCII with \uN escapes.
//
// Text reports are word-wrapped to the column count of the text options; a count below 1
// writes every line unwrapped.
#include "printing/ReportFormat.h"
#include "printing/ReportText.h"

#include <QString>
#include <QStringList>

#include <functional>

class Database;
class QIODevice;
class Statement;

// The lines of a text report: texts wrapped to a line width (given with each text, below 1
// not wrapped) and centred with blanks. Keeps the room taken on the line being written.
class TextReportLines
{
public:
    // Writes text, followed by a line end when lineEnd is set.
    using LineWriter = std::function<void(const QString &text, bool lineEnd)>;
    explicit TextReportLines(LineWriter write);

    void WriteWrappedText(const QString &text, bool centred, int width);
    // Ends the current line.
    void EndLine();
    // Something that ends its own line (a separator) was written.
    void LineEnded() { CurrentColumn = 0; }

private:
    void WriteTextPiece(const QString &piece, bool centred, int width, bool final);

    LineWriter m_write;
    // Room taken on the current line: the length of the last piece left without a line end.
    int CurrentColumn = 0;
};

class ReportWriter
{
public:
    ReportWriter(QIODevice &out, int type, const ReportFormat &format, const ReportUnits &units);

    // The whole report of the recipes named (each looked up by its name as given). A
    // failed write or database read raises an AppError and stops the report.
    void WriteRecipeReports(Database &db, const QStringList &names);

private:
    void WriteReportHeader();
    void WriteReportFooter();
    void WriteRecipeSeparator();
    void WriteRecipe(const Statement &row);
    // One piece in a style; prefix and suffix wrap it in HTML and rich text.
    void WriteStyledText(int style, const QString &text, QString prefix = QString(), const QString &suffix = QString());
    void WriteCentered(int style, const QString &text);
    void EndReportLine();
    // Writes text followed by a line end unless told otherwise.
    void Write(const QString &text, bool lineEnd = true);

    QIODevice &m_out;
    int m_type;
    ReportFormat m_format;
    ReportUnits m_units;
    TextReportLines m_lines;
};
