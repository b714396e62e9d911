/*
 * Writes a recipe report to a device in one of three report types. WriteRecipeReports drives it: a
 * header, then for each name a centred title, the recipe row looked up in the database and a
 * separator, then a footer. Styled pieces become a FONT element in HTML or a brace group in rich
 * text; in text reports they go to a TextReportLines, which wraps them and keeps the column, so
 * anything else that ends a text line must tell it. All output passes through Write, which throws
 * on a short write.
 */
#include "printing/ReportWriter.h"

#include "core/SharedRoutines.h"
#include "platform/AppError.h"
#include "platform/Database.h"

#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Colour words of each style: entries 3 to 8 of the colour table.
const char *const RtfColorWords[ReportStyleCount] = {"\\cf3\\highlight4", "\\cf5\\highlight6", "\\cf7\\highlight8"};

// Flags of a font with their HTML tags and rich-text words, in writing order.
struct FontFlag {
    bool (QFont::*IsSet)() const;
    const char *HtmlTag;
    const char *RtfWord;
};
// HTML tags open in this order and close in reverse, so bold italic text becomes
// <B><I>text</I></B>; rich text just lists the words, as \b\i.
constexpr FontFlag FontFlags[] = {
    {&QFont::bold, "B", "\\b"},
    {&QFont::italic, "I", "\\i"},
    {&QFont::underline, "U", "\\ul"},
    {&QFont::strikeOut, "STRIKE", "\\strike"},
};

// The value lines of a recipe: label and the value's text.
using ValueOf = std::optional<QString> (*)(const Statement &, const ReportUnits &);

QVariant Field(const Statement &row, const char *name)
{
    return row.value(QLatin1String(name));
}

// Empty for null; otherwise the text with blanks trimmed at both ends.
QString TrimmedField(const Statement &row, const char *name)
{
    const QVariant v = Field(row, name);
    return v.isNull() ? QString() : v.toString().trimmed();
}

struct ValueLine {
    const char *Label;
    ValueOf Value;
};
// Written in this order, one label and value per line. Captureless lambdas convert to the ValueOf
// pointer; those that return a QString name std::optional as their return type so that they match
// it.
const ValueLine ValueLines[] = {
    {"Original Gravity: ",
     [](const Statement &r, const ReportUnits &u) { return FormatGravity(Field(r, "OG_DATA"), u.Gravity); }},
    {"Final Gravity: ",
     [](const Statement &r, const ReportUnits &u) { return FormatGravity(Field(r, "FG_DATA"), u.Gravity); }},
    {"Alcohol Content: ",
     [](const Statement &r, const ReportUnits &u) {
         // The final gravity for alcohol by weight is FG_DATA, the same field as the Final Gravity
         // line.
         return FormatAlcohol(Field(r, "ABV"), Field(r, "FG_DATA"), u.Alcohol);
     }},
    {"Color: ",
     [](const Statement &r, const ReportUnits &) -> std::optional<QString> { return TrimmedField(r, "COLOR"); }},
    {"Bitterness: ",
     [](const Statement &r, const ReportUnits &) -> std::optional<QString> {
         // These three lines always have a value: a null field still writes its unit, as " IBUs".
         return TrimmedField(r, "IBU") + QStringLiteral(" IBUs");
     }},
    {"Carbonation: ",
     [](const Statement &r, const ReportUnits &) -> std::optional<QString> {
         return TrimmedField(r, "CO2_VOLS") + QStringLiteral(" of CO2");
     }},
    {"Boil Volume: ", [](const Statement &r,
                         const ReportUnits &u) { return FormatVolume(Field(r, "BV"), Field(r, "BV_DATA"), u.Volume); }},
    {"Total Volume: ",
     [](const Statement &r, const ReportUnits &u) {
         return FormatVolume(Field(r, "TV"), Field(r, "TV_DATA"), u.Volume);
     }},
    {"Boil Gravity: ",
     [](const Statement &r, const ReportUnits &u) { return FormatGravity(Field(r, "BG_DATA"), u.Gravity); }},
};

const char *const SectionHeadings[] = {"Water Treatment", "Malts and Grains", "Extracts and Sugars", "Hops",
                                       "Other Adjuncts"};

// Only leading spaces go; tabs and other blanks stay. Used to drop the blanks at the start of a
// wrapped continuation.
QString TrimmedLeft(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

} // namespace

// The line writer captures this and writes through Write, so the TextReportLines member is bound
// to this object's device.
ReportWriter::ReportWriter(QIODevice &out, int type, const ReportFormat &format, const ReportUnits &units)
    : m_out(out), m_type(type), m_format(format), m_units(units),
      m_lines([this](const QString &text, bool lineEnd) { Write(text, lineEnd); })
{}

void ReportWriter::Write(const QString &text, bool lineEnd)
{
    // The line end is added before encoding, so every line of the file ends in CR LF in UTF-8.
    const QByteArray bytes = (lineEnd ? text + QStringLiteral("\r\n") : text).toUtf8();
    // A short count, -1 for an error included, raises the error with the device's message and ends
    // the report mid-file.
    if (m_out.write(bytes) != bytes.size())
        throw AppError(ErrorCode::FileFailed, QStringLiteral("ReportWriter"), m_out.errorString());
}

void ReportWriter::WriteRecipeReports(Database &db, const QStringList &names)
{
    WriteReportHeader();
    // Prepared once and bound again for each name. Only the first matching row is used; a name
    // with no row still gets its title, but no body.
    Statement lookup = db.prepare(QStringLiteral(
        "SELECT R.*, S.NAME AS Style FROM RECIPES R LEFT JOIN STYLES S ON S.ID = R.STYLE_ID WHERE R.NAME_KEY = NAMEKEY(?1)"));
    for (qsizetype i = 0; i < names.size(); ++i) {
        WriteCentered(rsTitle, names[i].trimmed());
        lookup.bind(1, names[i]);
        if (lookup.next())
            WriteRecipe(lookup);
        // Reset clears the finished step so that the statement can be bound and run again for the
        // next name.
        lookup.reset();
        // Text reports get a separator after every recipe, the last included; HTML and rich text
        // only between recipes. Three names give three separators in text and two otherwise.
        if (m_type == rtText || i + 1 < names.size())
            WriteRecipeSeparator();
    }
    WriteReportFooter();
}

void ReportWriter::WriteRecipe(const Statement &row)
{
    // The style comes from the LEFT JOIN, so a recipe whose style id matches no style has a null
    // style and gets no style line.
    const QString style = TrimmedField(row, "Style");
    if (!style.isEmpty())
        WriteCentered(rsText, style);
    EndReportLine();
    WriteStyledText(rsTitle, QStringLiteral("General"));
    EndReportLine();
    for (const ValueLine &line : ValueLines) {
        WriteStyledText(rsLabel, QLatin1String(line.Label));
        // A value that cannot be computed leaves the label alone on its line.
        if (const std::optional<QString> value = line.Value(row, m_units))
            WriteStyledText(rsText, *value);
        EndReportLine();
    }
    for (const char *heading : SectionHeadings)
        WriteStyledText(rsTitle, QLatin1String(heading));
    // The Carbonation heading is written only when CO2_VOLS holds non-blank text.
    if (!TrimmedField(row, "CO2_VOLS").isEmpty()) {
        WriteStyledText(rsTitle, QStringLiteral("Carbonation"));
        EndReportLine();
    }
    const QVariant notes = Field(row, "NOTES");
    // Notes of only blanks are left out. Their line breaks become line ends through the wrapper in
    // text, <BR> in HTML and \par in rich text.
    if (!notes.isNull() && !notes.toString().trimmed().isEmpty()) {
        WriteStyledText(rsTitle, QStringLiteral("Notes"));
        EndReportLine();
        WriteStyledText(rsText, notes.toString());
    }
}

void ReportWriter::WriteReportHeader()
{
    const auto &s = m_format.Styles;
    switch (m_type) {
    case rtHTML:
        Write(QStringLiteral("<HTML>"));
        Write(QStringLiteral("<HEAD>"));
        Write(QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">"));
        Write(QStringLiteral("<TITLE>Maltwright Recipes</TITLE>"));
        Write(QStringLiteral("</HEAD>"));
        // The page colour comes from the format, the body text colour from the Text style.
        Write(QStringLiteral("<BODY BGCOLOR=") + HtmlColor(m_format.BGColor) + QStringLiteral(" TEXT=")
              + HtmlColor(s[rsText].Color) + QLatin1Char('>'));
        break;
    case rtRTF: {
        Write(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033\\deflangfe1033"));
        // Font n is the font of style n (0 titles, 1 labels, 2 text), which \fN in WriteStyledText
        // selects.
        QString fonts = QStringLiteral("{\\fonttbl ");
        QString colors = QStringLiteral("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;");
        for (int i = 0; i < ReportStyleCount; ++i) {
            fonts += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(RtfEscape(s[size_t(i)].Font.family()));
            colors += RtfColor(s[size_t(i)].Color) + RtfColor(s[size_t(i)].BColor);
        }
        Write(fonts + QLatin1Char('}'));
        Write(colors + QLatin1Char('}'));
        Write(QStringLiteral("\\viewkind1\\pard\\plain"));
        break;
    }
    default:
        break;
    }
}

void ReportWriter::WriteReportFooter()
{
    if (m_type == rtHTML) {
        Write(QStringLiteral("</BODY>"));
        Write(QStringLiteral("</HTML>"));
    } else if (m_type == rtRTF) {
        Write(QStringLiteral("}"));
    }
}

void ReportWriter::WriteRecipeSeparator()
{
    switch (m_type) {
    case rtText:
        // Write adds a CR LF after either choice, so a page break is a form feed followed by a
        // line end, and the other choice gives three line ends.
        Write(m_format.PageBreak ? QStringLiteral("\f") : QStringLiteral("\r\n\r\n"));
        // The separator ended the line, so the wrapper's column is reset to match.
        m_lines.LineEnded();
        break;
    case rtHTML:
        Write(m_format.HorizontalRulers ? QStringLiteral("<BR><HR><BR>") : QStringLiteral("<P>&nbsp;</P>"));
        break;
    case rtRTF:
        Write(m_format.PageBreak ? QStringLiteral("\\page") : QStringLiteral("\\par\\par"));
        break;
    default:
        break;
    }
}

void ReportWriter::EndReportLine()
{
    switch (m_type) {
    case rtText:
        // Goes through the wrapper so that its column returns to 0.
        m_lines.EndLine();
        break;
    case rtHTML:
        Write(QStringLiteral("<BR>"));
        break;
    case rtRTF:
        Write(QStringLiteral("\\par"));
        break;
    default:
        break;
    }
}

void ReportWriter::WriteCentered(int style, const QString &text)
{
    // Text reports have no styles: the style goes unused there and the text is centred by padding
    // with blanks.
    if (m_type == rtText)
        m_lines.WriteWrappedText(text, true, m_format.NumCols());
    else if (m_type == rtHTML)
        WriteStyledText(style, text, QStringLiteral("<CENTER>"), QStringLiteral("</CENTER>"));
    else if (m_type == rtRTF)
        WriteStyledText(style, text, QStringLiteral("\\qc"), QStringLiteral("\\par"));
}

void ReportWriter::WriteStyledText(int style, const QString &text, QString prefix, const QString &suffix)
{
    if (m_type == rtText) {
        m_lines.WriteWrappedText(text, false, m_format.NumCols());
        return;
    }
    // style must be 0, 1 or 2: it indexes Styles and RtfColorWords without a check.
    const ReportTextStyle &s = m_format.Styles[size_t(style)];
    // Fractional sizes are rounded to the nearest whole point, halves to even under the default
    // rounding mode: 10.5 gives 10, 11.5 gives 12.
    const int size = int(std::nearbyint(s.Font.pointSizeF()));
    if (m_type == rtHTML) {
        QString open, close;
        for (const FontFlag &flag : FontFlags) {
            if ((s.Font.*flag.IsSet)()) {
                open += QStringLiteral("<%1>").arg(QLatin1String(flag.HtmlTag));
                close.prepend(QStringLiteral("</%1>").arg(QLatin1String(flag.HtmlTag)));
            }
        }
        // Each piece is a whole line: a FONT element with face, colour and HTML size around the
        // flag tags and the escaped text, inside prefix and suffix.
        Write(prefix + QStringLiteral("<FONT FACE=\"") + HtmlEscape(s.Font.family()) + QStringLiteral("\" COLOR=")
              + HtmlColor(s.Color) + QStringLiteral(" SIZE=") + HtmlFontSize(size) + QLatin1Char('>') + open
              + HtmlEscape(text) + close + QStringLiteral("</FONT>") + suffix);
    } else if (m_type == rtRTF) {
        // prefix is taken by value so that the colour words can be appended without touching the
        // caller's text.
        prefix += QLatin1String(RtfColorWords[style]);
        QString words = QStringLiteral("\\f%1").arg(style) + RtfFontSize(size);
        for (const FontFlag &flag : FontFlags)
            if ((s.Font.*flag.IsSet)())
                words += QLatin1String(flag.RtfWord);
        // The braces keep the font and colour words local to this piece; the blank ends the last
        // control word so the text is not read as part of it.
        Write(QLatin1Char('{') + prefix + words + QLatin1Char(' ') + RtfEscape(text) + suffix + QLatin1Char('}'));
    }
}

TextReportLines::TextReportLines(LineWriter write) : m_write(std::move(write)) {}

void TextReportLines::EndLine()
{
    // An empty text with a line end closes whatever is open on the line.
    m_write(QString(), true);
    CurrentColumn = 0;
}

void TextReportLines::WriteWrappedText(const QString &text, bool centred, int width)
{
    // Each line break in the text starts a new report line, and each part is wrapped on its own.
    const QStringList parts = text.split(AnyLineBreak());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            EndLine();
        QString rest = parts[i];
        // Below one column nothing would ever fit: such lines are written unwrapped. An
        // empty text met past the width still ends the line it would not fit on.
        while (width >= 1 && rest.size() > width - CurrentColumn) {
            // Searches back from the width for the last blank, and the cut falls just after it.
            // Example: width 10 at column 0 with "hello big world": the last blank at or before
            // index 10 is at 9, so "hello big" is written and "world" goes on as the rest. With no
            // blank the text is cut hard at the width.
            const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '), std::min<qsizetype>(width, rest.size() - 1));
            const qsizetype cut = blank >= 0 ? blank + 1 : width;
            WriteTextPiece(TrimBlanksRight(rest.left(cut)), centred, width, false);
            rest = TrimmedLeft(rest.mid(cut));
        }
        WriteTextPiece(rest, centred, width, true);
    }
    // A text that ends in a line break has an empty last part; one more line end is written after
    // it.
    if (parts.size() > 1 && parts.last().isEmpty())
        EndLine();
}

void TextReportLines::WriteTextPiece(const QString &piece, bool centred, int width, bool final)
{
    QString line = piece;
    if (centred) {
        // A centred piece always starts a fresh line, ending any open one first.
        if (CurrentColumn >= 1)
            EndLine();
        // Example: width 75 and an 8-character name give 67 / 2 + 1 = 34 blanks. With width 0
        // (unwrapped) the count falls below 1 and no blanks are added.
        const int blanks = (width - int(piece.size())) / 2 + 1;
        if (blanks >= 1)
            line.prepend(QString(blanks, QLatin1Char(' ')));
    }
    // Only the last piece of uncentred text leaves its line open for what follows; centred and cut
    // pieces end their line.
    if (final && !centred) {
        m_write(line, false);
        CurrentColumn = int(piece.size());
    } else {
        m_write(line, true);
        CurrentColumn = 0;
    }
}
