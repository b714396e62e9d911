#pragma once
// How the reports of one file type look: three text styles (titles, labels, text), the
// page colour of HTML reports, the line width of text reports, page breaks, rules and
// appending. Each type keeps its choices in its own settings section ("TextOptions",
// "HTMLOptions", "RTFOptions"); what a report uses is always the saved choice of its type.
#include "platform/Colors.h"

#include <QFont>
#include <QString>

#include <array>

// Report type codes (the ReportType setting).
enum ReportType : int { rtText = 0, rtHTML = 1, rtRTF = 2 };

// The three text styles of a report.
enum ReportStyleIndex : int { rsTitle = 0, rsLabel = 1, rsText = 2 };
constexpr int ReportStyleCount = 3;

constexpr ColorNumber ReportWhite = 16777215;

struct ReportTextStyle {
    // Face, size in points (fractions allowed), bold, italic, underline, strikeout.
    QFont Font;
    ColorNumber Color = 0;
    ColorNumber BColor = ReportWhite;
};

struct ReportFormat {
    std::array<ReportTextStyle, ReportStyleCount> Styles;
    ColorNumber BGColor = ReportWhite;
    // The column count of text reports as typed.
    QString NumColumnsText = QStringLiteral("75");
    bool PageBreak = true;        // text and rich-text reports
    bool HorizontalRulers = true; // HTML reports
    bool Append = false;          // text reports
    // NumColumnsText as a whole number (nearest, halves to even); 0 when it is no number or
    // out of range. Below 1 text reports are not wrapped.
    int NumCols() const;
};

// The settings section of a report type; empty for an unknown type.
QString ReportOptionsSection(int type);
// The saved options of a type, defaults where nothing (usable) is stored. HTML styles take
// the page colour as their background. An unknown type gives the defaults.
ReportFormat LoadReportFormat(int type);
// Saves the values of the type's section, in the section's order; an unknown type saves
// nothing.
void SaveReportFormat(int type, const ReportFormat &format);
// The default style of titles, labels or text.
ReportTextStyle DefaultReportStyle(int style);
