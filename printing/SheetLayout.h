#pragma once
// The page model of the printed recipe sheet and the primitives the sheet is built from:
// text, bold text, subscripts, lines, centred titles, section headings, rules, two
// columns, colour boxes, wrapped lines and paragraphs, and the start, end and abort of
// the job. Positions are inches from the top-left corner of the printable area; every
// drawing and measuring step goes through the job's MWPrinter.
//
// Margins are half an inch on every side and nothing is drawn outside them: text that
// does not fit its column is wrapped (at a blank where there is one, else between
// characters), a footer with a long title is shortened, and text, rules and colour boxes
// that would pass the bottom limit start a new page. A page break inside a line keeps
// the text's font and its place across the page. Errors of MWPrinter pass through.
#include "platform/Colors.h"

#include <QSizeF>
#include <QString>
#include <QStringView>

class MWPrinter;
class QPrinter;

// True for an empty text or one of space characters only (a tab counts as text).
bool IsBlankText(QStringView text);

class SheetLayout
{
public:
    static constexpr double Margin = 0.5;
    static constexpr double LineSpacing = 1.05;
    // Room between the columns of a two-column row.
    static constexpr double Gutter = 0.25;
    static constexpr int BodySize = 10;
    static constexpr int HeadingSize = 12;
    static constexpr int SmallSize = 8; // footers, notes and subscripts
    static inline const QString BodyFace = QStringLiteral("Arial");
    static inline const QString TitleFace = QStringLiteral("Times New Roman");

    explicit SheetLayout(MWPrinter &printer);

    // Starts the job and its first page: page 1, body font, cursor at the top-left margin.
    void StartPrintJob(QPrinter &device, const QString &docName);
    // The footer of the last page, then the end of the document.
    void EndPrintJob();
    // Abandons the document (no footer).
    void AbortPrintJob();
    // The footer, the next page, the cursor to the top-left margin.
    void PrintNewPage();
    void ResetPrintPosition();
    // 10-point Arial, neither bold nor italic.
    void SetBodyFont();
    // "<PageTitle> - Page <n>" in 8-point italic, right-aligned at the bottom; the font
    // in use before it is selected again afterwards.
    void PrintPageFooter();

    // Text at the cursor; the cursor moves past it. Wraps within the current column.
    void PrintText(const QString &text);
    // PrintText, then PrintNewLine with the same text.
    void PrintLine(const QString &text);
    // Cursor to the left margin below the lowest line of the current row; the advance is
    // 1.05 x the text's height in the current font (a probe text's height for no text).
    void PrintNewLine(const QString &text = QString());
    // Centred lines in bold Times New Roman of `size` points.
    void PrintTitle(const QString &text, int size);
    // A 12-point bold italic line and a gap of a quarter of its height.
    void PrintSectionHeading(const QString &text);
    void PrintBoldText(const QString &text);
    // Small bold text lowered by 0.3 x the height of "CO" (the 2 of CO2).
    void PrintSubscript(const QString &text);
    // A line across the text area, then a new line.
    void PrintRule();
    // The row that follows has two columns: its left column ends at the middle.
    void StartTwoColumnRow();
    // Cursor to the top of the current row in the second column.
    void TabToSecondColumn();
    // A box as wide and high as "ABC", filled with color, at the cursor (which stays).
    void PrintColorBox(ColorNumber color);
    // One line of text word-wrapped to the column; a blank text is a blank line.
    void PrintWrappedLine(const QString &text);
    // Lines separated by line feeds, each wrapped; a blank text prints nothing.
    void PrintParagraph(const QString &text);

    // Width of the text area, and where the second column starts.
    double TextWidth() const { return RightLimit - Margin; }
    double SecondColumn() const { return Margin + TextWidth() / 2 + Gutter; }

    MWPrinter &Printer;
    double CurX = Margin;
    double CurY = Margin;
    int PageNumber = 1;
    QString PageTitle;
    double PageWidth = 0.0;
    double PageHeight = 0.0;
    double RightLimit = 0.0;
    double BottomLimit = 0.0;

private:
    QSizeF Size(const QString &text);
    QSizeF Size(QStringView text);
    void DrawPiece(const QString &piece, const QSizeF &size);
    void WrapLine(double height);
    // A new page at the same horizontal place and in the same font.
    void BreakPage();
    void EndRow();

    double m_columnLeft = Margin;
    double m_columnRight = 0.0;
    double m_rowTop = Margin;    // top of the current row
    double m_rowBottom = Margin; // top of the lowest line written in the row
};
