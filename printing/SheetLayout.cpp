/*
 * Lays out printed sheets on an MWPrinter by keeping a cursor (CurX, CurY), the current row's top
 * and bottom and the current column's left and right edges. StartPrintJob must come first: it sets
 * the page limits, the body font and the cursor. Text is cut with FitPiece to fit the column and
 * wraps within it; a piece that would pass the bottom limit moves to a new page, whose footer is
 * printed on the page being left. A two-column row narrows the first column, TabToSecondColumn
 * goes back to the row's top, and PrintNewLine moves below the lower of the two.
 */
#include "printing/SheetLayout.h"

#include "core/SharedRoutines.h"
#include "printing/MWPrinter.h"
#include "printing/SheetLayoutFit.h"

#include <algorithm>

namespace {

// Sizes may pass a limit by this much and still count as fitting.
constexpr double Tolerance = SheetTolerance;

// The probe of a line without text: tall capitals, descenders and accents.
const QString BlankLineProbe = QStringLiteral("ABCMfgpy|`'\"_");

} // namespace

bool IsBlankText(QStringView text)
{
    // True for empty text too; only spaces count as blank, not tabs or line breaks.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

SheetLayout::SheetLayout(MWPrinter &printer) : Printer(printer) {}

QSizeF SheetLayout::Size(const QString &text)
{
    return Printer.GetTextSize(text);
}

void SheetLayout::StartPrintJob(QPrinter &device, const QString &docName)
{
    // RightLimit and BottomLimit follow from PageWidth and PageHeight as they stand after
    // BeginDoc; EndRow then spreads the first row over the full width.
    PageNumber = 1;
    Printer.BeginDoc(device, docName, PageWidth, PageHeight);
    RightLimit = PageWidth - Margin;
    BottomLimit = PageHeight - Margin;
    SetBodyFont();
    ResetPrintPosition();
    EndRow();
}

void SheetLayout::EndPrintJob()
{
    PrintPageFooter();
    Printer.FinishDoc();
}

void SheetLayout::AbortPrintJob()
{
    Printer.KillDoc();
}

void SheetLayout::PrintNewPage()
{
    // The footer goes on the page being left, before the page number moves on.
    PrintPageFooter();
    Printer.NewPage();
    ResetPrintPosition();
    ++PageNumber;
}

void SheetLayout::ResetPrintPosition()
{
    CurX = Margin;
    CurY = Margin;
    m_rowTop = m_rowBottom = Margin;
}

void SheetLayout::SetBodyFont()
{
    Printer.FontFamily(BodyFace);
    Printer.FontBold(false);
    Printer.FontItalic(false);
    Printer.FontSize(BodySize);
}

void SheetLayout::PrintPageFooter()
{
    // The footer's font is set only while it is drawn; the caller's font is put back afterwards.
    const PrinterFont kept = Printer.Font();
    Printer.SetFont(PrinterFont{BodyFace, SmallSize, false, true});
    const QString page = QStringLiteral(" - Page ") + QString::number(PageNumber);
    QString footer = PageTitle + page;
    QSizeF size = Size(footer);
    // A footer that is too wide is shortened only when there is a title; without one it is drawn
    // as it is.
    if (size.width() > TextWidth() + Tolerance && !PageTitle.isEmpty()) {
        // The longest start of the title that fits with "..." after it, else none of it.
        const auto shortened = [&](qsizetype length) {
            return TrimBlanksRight(PageTitle.left(length)) + QStringLiteral("...") + page;
        };
        const qsizetype length = LongestFitting(
            PageTitle.size() - 1, [&](qsizetype n) { return Size(shortened(n)).width(); }, TextWidth(),
            SheetReach(TextWidth(), size.height()));
        footer = shortened(length);
        size = Size(footer);
    }
    // Right-aligned at RightLimit, with its bottom on the bottom edge of the page.
    Printer.TextOut(footer, RightLimit - size.width(), PageHeight - size.height());
    Printer.SetFont(kept);
}

QSizeF SheetLayout::Size(QStringView text)
{
    return Size(text.toString());
}

void SheetLayout::DrawPiece(const QString &piece, const QSizeF &size)
{
    if (CurY + size.height() > BottomLimit + Tolerance)
        BreakPage();
    Printer.TextOut(piece, CurX, CurY);
    CurX += size.width();
}

void SheetLayout::WrapLine(double height)
{
    CurX = m_columnLeft;
    CurY += LineSpacing * height;
}

void SheetLayout::BreakPage()
{
    const double x = CurX;
    PrintNewPage();
    // The cursor keeps its x across the break, so a piece goes on at the same position at the top
    // of the new page.
    CurX = x;
}

void SheetLayout::EndRow()
{
    m_columnLeft = Margin;
    m_columnRight = RightLimit;
    // The new row starts at the cursor and spans the full width until a two-column row narrows it.
    m_rowTop = m_rowBottom = CurY;
}

void SheetLayout::PrintText(const QString &text)
{
    // The rest is a view into text: no line copies or measures what follows its reach.
    QStringView rest = text;
    for (;;) {
        double height = 0.0; // the font's, whatever the text
        const auto measure = [&](QStringView piece) {
            const QSizeF size = Size(piece);
            height = size.height();
            return size;
        };
        const auto wholeFits = [&](double width) { return CurX + width <= m_columnRight + Tolerance; };
        // The piece is drawn at the size measured in finding it.
        const FittingPiece piece =
            FitPiece(rest, m_columnRight - CurX, CurX <= m_columnLeft + Tolerance, measure, wholeFits);
        if (piece.Length == rest.size()) {
            DrawPiece(rest.toString(), piece.Size);
            return;
        }
        // Part fitted: it is drawn and the rest goes on, except that a rest of only blanks is
        // dropped instead of wrapped. A length of 0 draws nothing and only wraps, so the piece is
        // tried again at the column's left edge.
        if (piece.Length > 0) {
            DrawPiece(rest.left(piece.Length).toString(), piece.Size);
            rest = rest.mid(piece.Length);
            if (IsBlankText(rest))
                return;
        }
        // Moves down by the height last measured, which is that of the current font.
        WrapLine(height);
    }
}

void SheetLayout::PrintLine(const QString &text)
{
    PrintText(text);
    PrintNewLine(text);
}

void SheetLayout::PrintNewLine(const QString &text)
{
    // An empty line is measured with the probe so that it is as tall as a line of text in the same
    // font.
    const double height = Size(text.isEmpty() ? BlankLineProbe : text).height();
    CurX = Margin;
    // Starts from the lower of the cursor and the row bottom, so a first column longer than the
    // second is not overprinted.
    CurY = std::max(CurY, m_rowBottom) + LineSpacing * height;
    EndRow();
}

void SheetLayout::PrintTitle(const QString &text, int size)
{
    Printer.FontFamily(TitleFace);
    Printer.FontBold(true);
    Printer.FontSize(size);
    QStringView rest = text;
    // Runs at least once, so an empty title still prints one line.
    do {
        const FittingPiece fit = FitPiece(rest, TextWidth(), true, [&](QStringView piece) { return Size(piece); });
        const int n = std::max(fit.Length, 0);
        const bool whole = rest.size() <= n;
        const QString piece = whole ? rest.toString() : TrimBlanksRight(rest.left(n).toString());
        rest = rest.mid(n);
        // Each line is centred in the text width: a width of 500 and a piece of 200 start it at
        // Margin + 150. A cut piece is measured again after its trailing blanks are trimmed.
        CurX = Margin + (TextWidth() - (whole ? fit.Size : Size(piece)).width()) / 2;
        PrintLine(piece);
    } while (!IsBlankText(rest));
    SetBodyFont();
}

void SheetLayout::PrintSectionHeading(const QString &text)
{
    Printer.FontItalic(true);
    Printer.FontBold(true);
    Printer.FontSize(HeadingSize);
    PrintLine(text);
    // Leaves a quarter of the heading's height as extra space below it.
    CurY += 0.25 * Size(text).height();
    EndRow();
    SetBodyFont();
}

void SheetLayout::PrintBoldText(const QString &text)
{
    Printer.FontBold(true);
    PrintText(text);
    SetBodyFont();
}

void SheetLayout::PrintSubscript(const QString &text)
{
    Printer.FontBold(true);
    // The drop is measured in the bold body font, before the size shrinks to SmallSize.
    const double drop = 0.3 * Size(QStringLiteral("CO")).height();
    Printer.FontSize(SmallSize);
    // The page check counts the drop, so the lowered text stays above the bottom limit.
    if (CurY + drop + Size(text).height() > BottomLimit + Tolerance)
        BreakPage();
    CurY += drop;
    PrintText(text);
    SetBodyFont();
    // The cursor goes back up so that text after the subscript stays on the line; the body font is
    // restored first.
    CurY -= drop;
}

void SheetLayout::PrintRule()
{
    const double height = Size(QStringLiteral("A")).height();
    if (CurY + height > BottomLimit + Tolerance)
        PrintNewPage();
    // Drawn 0.8 of a text height below the cursor across the whole width, from Margin to
    // RightLimit, after which the cursor moves one line down.
    const double y = CurY + 0.8 * height;
    Printer.MoveTo(Margin, y);
    Printer.LineTo(RightLimit, y);
    PrintNewLine(QStringLiteral("A"));
}

void SheetLayout::StartTwoColumnRow()
{
    // The first column ends one gutter before the second.
    m_columnRight = SecondColumn() - Gutter;
}

void SheetLayout::TabToSecondColumn()
{
    // How far the first column reached is kept so that PrintNewLine can move below it.
    m_rowBottom = std::max(m_rowBottom, CurY);
    CurX = m_columnLeft = SecondColumn();
    CurY = m_rowTop;
    m_columnRight = RightLimit;
}

void SheetLayout::PrintColorBox(ColorNumber color)
{
    const QSizeF size = Size(QStringLiteral("ABC"));
    // Wraps only when the box does not fit and the cursor is not already at the column's left
    // edge. The box is the size of "ABC" and leaves CurX where it was.
    if (CurX + size.width() > m_columnRight + Tolerance && CurX > m_columnLeft + Tolerance)
        WrapLine(size.height());
    if (CurY + size.height() > BottomLimit + Tolerance)
        BreakPage();
    Printer.Box(CurX, CurY, CurX + size.width(), CurY + size.height(), color);
}

void SheetLayout::PrintWrappedLine(const QString &text)
{
    // A blank line only moves the cursor down by one body line.
    if (IsBlankText(text))
        PrintNewLine();
    else
        PrintLine(text);
}

void SheetLayout::PrintParagraph(const QString &text)
{
    if (IsBlankText(text))
        return;
    QString lines = text;
    // CR is dropped and lines are split at LF, so CR LF and LF each break a line, while a lone CR
    // breaks none.
    lines.remove(QLatin1Char('\r'));
    for (const QString &line : lines.split(QLatin1Char('\n')))
        PrintWrappedLine(line);
}
