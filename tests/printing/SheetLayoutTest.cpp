// The sheet's page model and layout primitives, printed to PDF and read back.
#include "FileSizeLimit.h"
#include "PrintTestSupport.h"

#include "printing/MWPrinter.h"
#include "printing/SheetLayout.h"
#include "printing/SheetLayoutFit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// PDF coordinates are in points, 72 to the inch, so layout positions in inches are scaled by this
// before they are compared with what pdftotext reports.
constexpr double PointsPerInch = 72.0;
// The printer cannot reach the outer quarter inch of the test pages.
constexpr double Unprintable = 0.25;

// Turns a position measured from the printable area's corner into points from the paper's edge:
// the unprintable margin is added before scaling, so 0.5 in becomes (0.5 + 0.25) * 72 = 54 points.
double Points(double inchesInPrintableArea)
{
    return (inchesInPrintableArea + Unprintable) * PointsPerInch;
}

// Strips the blanks pdftotext places around each line, so that comparisons depend on the words
// alone and not on where they sit.
QStringList Trimmed(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        out << line.trimmed();
    return out;
}

// Each test calls Start before printing. The temporary dir is declared before path, and printer
// before layout, so each already exists when the member after it is built from it.
class SheetLayoutTest : public ::testing::Test
{
protected:
    // The default letter page, less a quarter inch on every side, leaves an 8 x 10.5 in printable
    // area. Each page's footer then reads "Layout Test - Page N".
    void Start(QSizeF page = QSizeF(8.5, 11.0))
    {
        pdf = PdfPrinter(path, page, Unprintable);
        layout.StartPrintJob(*pdf, QStringLiteral("Layout"));
        layout.PageTitle = QStringLiteral("Layout Test");
    }

    double LineHeight(const QString &text = QStringLiteral("Boil")) { return printer.GetTextSize(text).height(); }

    // A word of repeated letters at least `inches` wide in the current font.
    QString WordOfWidth(QChar letter, double inches)
    {
        // Grows the word one letter at a time, so it is the shortest word reaching the width. It
        // always has at least one letter, even for a width of zero.
        QString word(letter);
        while (printer.GetTextSize(word).width() < inches)
            word += letter;
        return word;
    }

    // Reads the whole PDF again on each call. When pdftotext gives nothing, the list comes back
    // empty rather than failing.
    QList<PdfWord> WordsOnPage(int page)
    {
        QList<PdfWord> out;
        for (const PdfWord &w : PdfWords(path).value_or(QList<PdfWord>()))
            if (w.Page == page)
                out << w;
        return out;
    }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("layout.pdf"));
    std::unique_ptr<QPrinter> pdf;
    MWPrinter printer;
    SheetLayout layout{printer};
};

// With half-inch margins: text width 8 - 2 * 0.5 = 7, right limit 0.5 + 7 = 7.5 and bottom limit
// 10.5 - 0.5 = 10. The second column starts at 4.25, a quarter inch past the middle of the text
// (0.5 + 3.5 = 4.0).
TEST_F(SheetLayoutTest, AnEightByTenAndAHalfInchAreaGivesTheMarginsAndColumns)
{
    Start();
    EXPECT_DOUBLE_EQ(layout.PageWidth, 8.0);
    EXPECT_DOUBLE_EQ(layout.PageHeight, 10.5);
    EXPECT_DOUBLE_EQ(layout.TextWidth(), 7.0);
    EXPECT_DOUBLE_EQ(layout.RightLimit, 7.5);
    EXPECT_DOUBLE_EQ(layout.BottomLimit, 10.0);
    EXPECT_DOUBLE_EQ(layout.SecondColumn(), 4.25);
    EXPECT_EQ(layout.PageNumber, 1);
    EXPECT_DOUBLE_EQ(layout.CurX, 0.5);
    EXPECT_DOUBLE_EQ(layout.CurY, 0.5);
    layout.PrintText(QStringLiteral("OG: 1.048"));
    // The tab moves only across, so the second column's text shares the first column's row.
    layout.TabToSecondColumn();
    EXPECT_DOUBLE_EQ(layout.CurX, 4.25);
    EXPECT_DOUBLE_EQ(layout.CurY, 0.5);
    layout.EndPrintJob();
}

TEST_F(SheetLayoutTest, WhateverWouldPassTheBottomLimitStartsANewPage)
{
    Start();
    const double h = LineHeight();
    layout.CurY = layout.BottomLimit - h; // ending exactly on the limit still fits
    layout.PrintText(QStringLiteral("Boil"));
    EXPECT_EQ(layout.PageNumber, 1);

    struct Case {
        const char *what;
        std::function<void()> print;
    };
    // Every kind of output, not only plain text, has to make the same check against the bottom
    // limit.
    const Case cases[] = {
        {"text", [&] { layout.PrintText(QStringLiteral("Boil")); }},
        {"line", [&] { layout.PrintLine(QStringLiteral("Boil")); }},
        {"bold text", [&] { layout.PrintBoldText(QStringLiteral("Boil")); }},
        {"subscript", [&] { layout.PrintSubscript(QStringLiteral("2")); }},
        {"rule", [&] { layout.PrintRule(); }},
        {"colour box", [&] { layout.PrintColorBox(RGBNumber(180, 90, 20)); }},
        {"title", [&] { layout.PrintTitle(QStringLiteral("Boil"), 18); }},
        {"heading", [&] { layout.PrintSectionHeading(QStringLiteral("Boil")); }},
    };
    for (const Case &c : cases) {
        const int page = layout.PageNumber;
        layout.CurX = 2.0;
        // Each case starts 0.01 in lower than a line that would end exactly on the limit. It also
        // starts at x = 2.0, in the middle of a line, so each print must turn exactly one page and
        // start again near the top margin.
        layout.CurY = layout.BottomLimit - h + 0.01;
        c.print();
        EXPECT_EQ(layout.PageNumber, page + 1) << c.what;
        EXPECT_LT(layout.CurY, 1.0) << c.what;
    }
    layout.EndPrintJob();

    SKIP_WITHOUT_PDFTOTEXT();
    const QString text = PdfText(path).value_or(QString());
    // Every page that was started carries its own numbered footer.
    for (int page = 1; page <= layout.PageNumber; ++page)
        EXPECT_TRUE(text.contains(QStringLiteral("Layout Test - Page %1").arg(page))) << page;
    // No word may extend below the printable area, 10.5 in or 774 points, with half a point of
    // slack for font metrics.
    for (const PdfWord &w : PdfWords(path).value_or(QList<PdfWord>()))
        EXPECT_LE(w.YMax, Points(layout.PageHeight) + 0.5) << w.Text.toStdString();
}

TEST_F(SheetLayoutTest, AHeadingMovedToANewPageKeepsItsFontAndAFooterStaysInside)
{
    Start();
    layout.PageTitle = QStringLiteral("A recipe name far too long for one footer line ").repeated(4);
    layout.PrintLine(QStringLiteral("Body"));
    // Only 0.05 in is left, less than a heading needs, so the heading must move to page 2.
    layout.CurY = layout.BottomLimit - 0.05;
    layout.PrintSectionHeading(QStringLiteral("Heading"));
    layout.PrintLine(QStringLiteral("Body"));
    EXPECT_EQ(layout.PageNumber, 2);
    // Once the heading is printed, the body font is in force again, even though a page break came
    // in between.
    EXPECT_EQ(printer.Font(), (PrinterFont{SheetLayout::BodyFace, SheetLayout::BodySize, false, false}));
    layout.EndPrintJob();

    SKIP_WITHOUT_PDFTOTEXT();
    const QList<PdfWord> page2 = WordsOnPage(2);
    const auto find = [&](const QString &text) {
        for (const PdfWord &w : page2)
            if (w.Text == text)
                return w;
        return PdfWord();
    };
    const PdfWord heading = find(QStringLiteral("Heading")), body = find(QStringLiteral("Body"));
    ASSERT_FALSE(heading.Text.isEmpty());
    // The moved heading starts at page 2's top margin, within 3 points.
    EXPECT_NEAR(heading.YMin, Points(0.5), 3.0);
    // The heading's glyphs stay about 1.2 times as tall as the body's after the page turn.
    EXPECT_NEAR((heading.YMax - heading.YMin) / (body.YMax - body.YMin), 1.2, 0.05);
    for (int page = 1; page <= 2; ++page) {
        const QList<PdfWord> words = WordsOnPage(page);
        ASSERT_FALSE(words.isEmpty());
        // The page number is the last word on each page, so the over-long footer title did not
        // push it away or wrap after it.
        EXPECT_EQ(words.last().Text, QString::number(page));
        for (const PdfWord &w : words) {
            EXPECT_GE(w.XMin, Points(0.5) - 0.5) << w.Text.toStdString();
            EXPECT_LE(w.XMax, Points(7.5) + 0.5) << w.Text.toStdString();
        }
    }
}

TEST_F(SheetLayoutTest, LinesWrapAtTheLastBlankThatFitsOrBetweenCharacters)
{
    Start();
    // Each word is at least 3 in wide, so two of them and a blank still fit the 7 in line, but a
    // third does not: two lines. The long word, 2.5 lines wide, takes three lines.
    const QString a = WordOfWidth('a', 3.0), b = WordOfWidth('b', 3.0), c = WordOfWidth('c', 3.0);
    const QString longWord = WordOfWidth('m', 2.5 * layout.TextWidth());
    const double advance = SheetLayout::LineSpacing * LineHeight(a);
    // A title whose first word is too long for a line is cut as any such word is: each line
    // holds as many of its characters as fit.
    printer.SetFont(PrinterFont{SheetLayout::TitleFace, 18, true, false});
    const QString title = WordOfWidth('w', 2.5 * layout.TextWidth()) + QStringLiteral(" Ale");
    const double titleAdvance = SheetLayout::LineSpacing * LineHeight(title);
    QStringList titleLines;
    // The reference cut goes by characters alone and never looks for a blank. It matches the sheet
    // only where the last run of w's and " Ale" share one line, as the title case's three lines
    // expect.
    for (QString rest = title; !rest.isEmpty();) {
        qsizetype fit = rest.size();
        while (fit > 1 && printer.GetTextSize(rest.left(fit)).width() > layout.TextWidth())
            --fit;
        titleLines << rest.left(fit);
        rest = rest.mid(fit);
    }
    layout.SetBodyFont();
    struct Case {
        const char *what;
        std::function<void()> print;
        int lines;
        double advance;
    };
    // "first\r\n\r\nsecond" gives three lines, the middle one empty. An all-blank paragraph
    // advances nothing, while an empty wrapped line still advances one line.
    const Case cases[] = {
        {"three words", [&] { layout.PrintWrappedLine(a + ' ' + b + ' ' + c); }, 2, advance},
        {"one long word", [&] { layout.PrintWrappedLine(longWord); }, 3, advance},
        {"paragraph", [&] { layout.PrintParagraph(QStringLiteral("first\r\n\r\nsecond")); }, 3, advance},
        {"blank paragraph", [&] { layout.PrintParagraph(QStringLiteral("   ")); }, 0, advance},
        {"blank line", [&] { layout.PrintWrappedLine(QString()); }, 1, advance},
        {"a title whose first word is wider than the line", [&] { layout.PrintTitle(title, 18); }, 3, titleAdvance},
    };
    {
        // A layout that never ends writes page after page: the file's limit stops it with an
        // error instead of a hang. The page this test prints takes a few kilobytes.
        const FileSizeLimit bound(16 * 1024);
        for (const Case &c : cases) {
            const double top = layout.CurY;
            ASSERT_NO_THROW(c.print()) << c.what;
            // Each case must move down by its count of lines times its own advance, within 0.02
            // in.
            EXPECT_NEAR(layout.CurY - top, c.lines * c.advance, 0.02) << c.what;
        }
    }
    // Keeping everything on page 1 lets the PDF's lines be read back in print order.
    EXPECT_EQ(layout.PageNumber, 1);
    layout.EndPrintJob();

    SKIP_WITHOUT_PDFTOTEXT();
    const QStringList lines = Trimmed(PdfLines(PdfText(path).value_or(QString())));
    EXPECT_EQ(lines.mid(0, 2), (QStringList{a + ' ' + b, c}));
    // The three pieces of the long word join back into it, so the cut neither loses nor repeats a
    // character.
    EXPECT_EQ(lines.mid(2, 3).join(QString()), longWord);
    EXPECT_EQ(lines.mid(5, 3), (QStringList{"first", "", "second"}));
    QStringList titlePrinted;
    // The lines after the paragraph's three, less the footer and blank lines, are the title's
    // lines.
    for (const QString &line : lines.mid(8))
        if (!line.isEmpty() && !line.startsWith(QLatin1String("Layout Test - Page")))
            titlePrinted << line;
    EXPECT_EQ(titlePrinted, titleLines);
}

// A piece of text or of a title is drawn, and a title's line centred, at the size its fitting
// measured (printing/SheetLayoutFit.h), not measured again: printing it costs what the
// fitting measures, and a line's advance its own measure.
TEST_F(SheetLayoutTest, APrintedPieceIsMeasuredOnlyByItsFitting)
{
    Start();
    const QString a = WordOfWidth('a', 4.0), b = WordOfWidth('b', 4.0);
    const QString wrapping = a + ' ' + b;
    // What the fitting of its first line measures; the second, b, fits whole: once.
    int firstLine = 0;
    // Counts the measurements the fitting of the wrapping text's first line makes; b then fits
    // whole, with one more.
    FitPiece(wrapping, layout.TextWidth(), true, [&](QStringView piece) {
        ++firstLine;
        return printer.GetTextSize(piece.toString());
    });
    struct Case {
        const char *what;
        std::function<void()> print;
        int measures;
    };
    const Case cases[] = {
        {"a text that fits", [&] { layout.PrintText(QStringLiteral("Boil")); }, 1},
        {"a bold text that fits", [&] { layout.PrintBoldText(QStringLiteral("Boil")); }, 1},
        {"a text that wraps", [&] { layout.PrintText(wrapping); }, firstLine + 1},
        // Its fitting, its line's text and the line's advance.
        {"a title that fits", [&] { layout.PrintTitle(QStringLiteral("Boil"), 18); }, 3},
    };
    for (const Case &c : cases) {
        // The new line is printed before the count is taken, so its own measuring is not charged
        // to the case.
        layout.PrintNewLine();
        const int before = printer.TextsMeasured();
        c.print();
        EXPECT_EQ(printer.TextsMeasured() - before, c.measures) << c.what;
    }
    EXPECT_EQ(layout.PageNumber, 1);
    layout.EndPrintJob();
}

TEST_F(SheetLayoutTest, TitlesAndColumnsStayInsideTheirRoom)
{
    Start();
    layout.PrintTitle(QStringLiteral("The Extraordinarily Long Name Of A Winter Warmer Brewed Every December"), 18);
    // The title's bottom, in points, separates title words from column words below.
    const double titleBottom = Points(layout.CurY);
    const QString longText = QStringLiteral("Crystal malt from the far side of the valley - 12 lbs 8 oz");
    layout.StartTwoColumnRow();
    layout.PrintText(longText);
    layout.TabToSecondColumn();
    layout.PrintText(longText + longText);
    layout.PrintNewLine();
    const double below = layout.CurY;
    // Both column texts wrap inside their half of the line. Together with the title, they push
    // CurY more than four line heights below the top margin.
    EXPECT_GT(below, 0.5 + 4 * LineHeight());
    layout.PrintLine(QStringLiteral("Next"));
    layout.EndPrintJob();

    SKIP_WITHOUT_PDFTOTEXT();
    const QList<PdfWord> words = WordsOnPage(1);
    double titleLeft = 1e9, titleRight = 0, nextTop = 0, columnsBottom = 0;
    for (const PdfWord &w : words) {
        // Words in the last 0.4 in of the printable area belong to the footer and are left out of
        // the column checks.
        if (w.YMin > Points(layout.PageHeight - 0.4))
            continue; // the footer
        EXPECT_GE(w.XMin, Points(0.5) - 0.5) << w.Text.toStdString();
        EXPECT_LE(w.XMax, Points(7.5) + 0.5) << w.Text.toStdString();
        if (w.Text == QLatin1String("Next"))
            nextTop = w.YMin;
        else if (w.YMax < titleBottom) {
            titleLeft = std::min(titleLeft, w.XMin);
            titleRight = std::max(titleRight, w.XMax);
        } else {
            columnsBottom = std::max(columnsBottom, w.YMax);
        }
        if (w.YMax > titleBottom && w.Text != QLatin1String("Next")) {
            // Every column word lies wholly in the first column, ending by 4.0 in, or wholly in
            // the second, starting at 4.25 in.
            EXPECT_TRUE(w.XMax <= Points(4.0) + 0.5 || w.XMin >= Points(4.25) - 0.5) << w.Text.toStdString();
        }
    }
    EXPECT_LT(titleLeft, Points(1.5)) << "the title fills its first line";
    // A centred title leaves equal gaps on its left and right, here within 36 points, half an
    // inch.
    EXPECT_NEAR(titleLeft - Points(0.5), Points(7.5) - titleRight, 36.0) << "title lines are centred";
    // "Next" starts below the lower end of the taller column, so the row advanced past both.
    EXPECT_GT(nextTop, columnsBottom);
}

} // namespace
