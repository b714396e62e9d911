// Where the sheet's lines break: the same breaks as the search that measures every piece
// from the whole text down, found by measuring only what a line can reach.
#include "PrintTestSupport.h"

#include "core/SharedRoutines.h"
#include "printing/MWPrinter.h"
#include "printing/SheetLayout.h"
#include "printing/SheetLayoutFit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Width = std::function<double(const QString &)>;

// The search the breaks are kept from: the whole text, then one blank further back at a
// time, then, without a blank that fits, one character further back at a time; every piece
// measured whole. Its cost grows with the cube of a paragraph, so it only judges short texts.
int WholeSearch(const QString &text, double room, bool lineEmpty, const Width &width)
{
    int n = int(text.size());
    QString piece = text;
    while (width(piece) > room + SheetTolerance) {
        const int blank = n >= 2 ? int(text.lastIndexOf(QLatin1Char(' '), n - 2)) : -1;
        if (blank < 0) {
            if (!lineEmpty)
                return -1;
            int m = int(piece.size());
            while (m > 1 && width(text.left(m)) > room + SheetTolerance)
                --m;
            return m;
        }
        n = blank + 1;
        piece = text.left(n);
    }
    return n;
}

int Fit(const QString &text, double room, bool lineEmpty, const Width &width, double height)
{
    return FittingLength(text, room, lineEmpty,
                         [&](QStringView piece) { return QSizeF(width(piece.toString()), height); });
}

// A font of whole tenths: a letter is 0.1 in wide, a blank 0.05 in, "AV" kerns by 0.04 in,
// and '~' takes 0.15 in back, as a joining glyph may, so a longer piece can be narrower.
double TenthsWidth(const QString &text)
{
    double w = 0.0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        w += c == QLatin1Char(' ') ? 0.05 : c == QLatin1Char('~') ? -0.15 : 0.1;
        if (c == QLatin1Char('V') && i > 0 && text[i - 1] == QLatin1Char('A'))
            w -= 0.04;
    }
    return w;
}

TEST(SheetLayoutFit, APieceFitsUpToTheEdgeAndAWordTooLongIsCutOnlyOnAnEmptyLine)
{
    constexpr double Hair = 1e-6;
    struct Case {
        const char *what;
        QString text;
        double room;
        bool lineEmpty;
        int length;
    };
    const Case cases[] = {
        {"a piece whose blank ends exactly at the edge", "ab cd ef", 0.5, true, 6},
        {"a piece a hair over goes back a blank", "ab cd ef", 0.5 - Hair, true, 3},
        {"a word ending at the edge whose blank does not fit", "ab cd ef", 0.45, true, 3},
        {"the last word ending exactly at the edge", "ab cd", 0.45, true, 5},
        {"the last word a hair over", "ab cd", 0.45 - Hair, true, 3},
        {"a kerned pair ending exactly at the edge", "AVAV AV", 0.37, true, 5},
        {"a word wider than a line is cut where it fits", "abcdefghij kl", 0.35, true, 3},
        {"a word cut exactly at the edge", "abcdefghij kl", 0.4, true, 4},
        {"a first word longer than the room left on a begun line", "abcdefghij kl", 0.35, false, -1},
        {"a begun line takes the words that fit", "ab cdefghij", 0.35, false, 3},
        {"never less than a character", "abcdefghij", 0.05, true, 1},
        {"leading blanks are pieces of their own", "   abcdefghij", 0.12, false, 2},
        {"several blanks in a row stay on the line", "ab    cdefgh", 0.45, true, 6},
        {"the longest piece that fits, past one that does not", "aaaa bbb ~~ c", 0.6, true, 12},
        {"a cut past a piece that does not fit to a longer one that does", "abcdefg~~hijk", 0.45, true, 9},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Fit(c.text, c.room, c.lineEmpty, TenthsWidth, 0.1), c.length) << c.what;
        EXPECT_EQ(WholeSearch(c.text, c.room, c.lineEmpty, TenthsWidth), c.length) << c.what;
    }
}

// Most pieces of a sheet fit whole: such a piece is measured once, on an empty or a begun
// line. Every piece comes back with its size as measured, so it is drawn without measuring.
TEST(SheetLayoutFit, APieceThatFitsWholeIsMeasuredOnceAndComesWithItsSize)
{
    const auto size = [](QStringView piece) { return QSizeF(0.07 * double(piece.size()), 0.16); };
    const QString fitting[] = {
        QStringLiteral("Boil"),
        QStringLiteral("Keg beer - store at a temperature of 38 F and a pressure of 12 psi"),
        QStringLiteral("Stir the mash. ").repeated(16),
    };
    for (const QString &text : fitting)
        for (const bool lineEmpty : {true, false}) {
            QStringList measured;
            const FittingPiece piece = FitPiece(text, size(text).width(), lineEmpty, [&](QStringView p) {
                measured << p.toString();
                return size(p);
            });
            EXPECT_EQ(piece.Length, text.size()) << text.toStdString();
            EXPECT_EQ(measured, QStringList{text}) << text.toStdString();
            EXPECT_EQ(piece.Size, size(text)) << text.toStdString();
        }
    const QString wrapped = QStringLiteral("Stir the mash. ").repeated(40);
    const FittingPiece piece = FitPiece(wrapped, 7.0, true, size);
    EXPECT_EQ(wrapped.left(piece.Length), QStringLiteral("Stir the mash. ").repeated(6) + QStringLiteral("Stir the "));
    EXPECT_EQ(piece.Size, size(wrapped.left(piece.Length)));
}

// A paragraph's wrapping as the sheet does it, line by line from where the last one ended,
// on a font whose pieces cost their length to measure: the characters measured in all.
qsizetype MeasuredToWrap(const QString &paragraph, double room)
{
    qsizetype measured = 0;
    const Width width = [&](const QString &piece) {
        measured += piece.size();
        return 0.07 * double(piece.size());
    };
    QStringView rest = paragraph;
    while (!rest.isEmpty()) {
        const int n =
            FittingLength(rest, room, true, [&](QStringView piece) { return QSizeF(width(piece.toString()), 0.16); });
        rest = rest.mid(n);
    }
    return measured;
}

TEST(SheetLayoutFit, WrappingAParagraphMeasuresInProportionToItsLength)
{
    const QString sentence = QStringLiteral("Stir the mash. ");
    const auto paragraph = [&](int length) { return sentence.repeated(length / 15 + 1).left(length); };
    const qsizetype of32000 = MeasuredToWrap(paragraph(32000), 7.0);
    const qsizetype of126000 = MeasuredToWrap(paragraph(126000), 7.0);
    // A line of about a hundred characters measures a few lines' worth, whatever follows it.
    EXPECT_LT(of32000, 32000 * 40);
    EXPECT_LT(of126000, 126000 * 40);
    EXPECT_LT(double(of126000) / double(of32000), 1.1 * 126000 / 32000);
    // One word as long: cut at the same cost.
    EXPECT_LT(MeasuredToWrap(QString(126000, QLatin1Char('m')), 7.0), 126000 * 40);
}

class SheetLayoutFitOnPaper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pdf = PdfPrinter(path);
        layout.StartPrintJob(*pdf, QStringLiteral("Wrap"));
        layout.PageTitle = QStringLiteral("Wrap Test");
    }

    double WidthOf(const QString &text) { return printer.GetTextSize(text).width(); }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("wrap.pdf"));
    std::unique_ptr<QPrinter> pdf;
    MWPrinter printer;
    SheetLayout layout{printer};
};

// Kerning pairs, ligatures, blanks in a row and leading, a tab, accents and a combining
// mark, long words: every room at which a piece or a word ends exactly at the edge, and a
// hair short of it, on an empty and on a begun line, in the body and in a title's font.
TEST_F(SheetLayoutFitOnPaper, BreaksAreThoseOfTheWholeSearchInRealFonts)
{
    const QString texts[] = {
        QStringLiteral("AV To Wa AVAWAY Tea WAVE Yo LT PA Ty"),
        QStringLiteral("fi ffl office affluent waffle fjord flu"),
        QStringLiteral("Stir   the    mash.  Several blanks  in   a row"),
        QStringLiteral("   leading blanks come first"),
        QStringLiteral("a tab\tinside\tthe line and more"),
        QStringLiteral("Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e na\u00efve cre\u0300me e\u0301te\u0301"),
        QStringLiteral("Stir the mash. ").repeated(6),
        QStringLiteral("Supercalifragilisticexpialidocious").repeated(2) + QStringLiteral(" short words after it"),
        QStringLiteral("ok ") + QStringLiteral("W").repeated(60),
    };
    const std::function<void()> fonts[] = {
        [&] { layout.SetBodyFont(); },
        [&] {
            printer.FontFamily(SheetLayout::TitleFace);
            printer.FontBold(true);
            printer.FontSize(18);
        },
    };
    const Width width = [&](const QString &piece) { return WidthOf(piece); };
    for (const auto &font : fonts) {
        font();
        const double height = printer.GetTextSize(QStringLiteral("A")).height();
        for (const QString &text : texts) {
            QList<double> rooms = {0.05, 0.5, 1.0, 2.0, 3.5, 7.0};
            for (qsizetype i = 1; i < text.size(); ++i)
                if (text[i] == QLatin1Char(' ') && text[i - 1] != QLatin1Char(' '))
                    for (const double edge : {WidthOf(text.left(i)), WidthOf(text.left(i + 1))})
                        rooms << edge << edge - 1e-6;
            for (const double room : rooms)
                for (const bool lineEmpty : {true, false})
                    ASSERT_EQ(Fit(text, room, lineEmpty, width, height), WholeSearch(text, room, lineEmpty, width))
                        << text.toStdString() << " in " << room
                        << (lineEmpty ? " on an empty line" : " on a begun line");
        }
    }
    layout.EndPrintJob();
}

// A footer's title too long for the line: the same cut as dropping one character at a time
// from its end and measuring the whole footer each time.
TEST_F(SheetLayoutFitOnPaper, AFooterTitleIsCutWhereDroppingACharacterAtATimeWouldCutIt)
{
    printer.SetFont(PrinterFont{SheetLayout::BodyFace, SheetLayout::SmallSize, false, true});
    const QString page = QStringLiteral(" - Page 12");
    const double room = layout.TextWidth();
    const auto shortened = [&](const QString &title, qsizetype n) {
        return TrimBlanksRight(title.left(n)) + QStringLiteral("...") + page;
    };
    const QString titles[] = {
        QStringLiteral("A recipe name far too long for one footer line ").repeated(3),
        QStringLiteral("A recipe name far too long for one footer line ").repeated(12),
        QStringLiteral("Wa").repeated(90),
        QStringLiteral("AV To     Wa fi ffl   ").repeated(12),
    };
    for (const QString &title : titles) {
        QString chopped = title;
        QString expected = title + page;
        while (WidthOf(expected) > room + SheetTolerance && !chopped.isEmpty()) {
            chopped.chop(1);
            expected = TrimBlanksRight(chopped) + QStringLiteral("...") + page;
        }
        const qsizetype n = LongestFitting(
            title.size() - 1, [&](qsizetype k) { return WidthOf(shortened(title, k)); }, room,
            SheetReach(room, printer.GetTextSize(title).height()));
        EXPECT_EQ(shortened(title, n), expected) << title.size();
    }
    layout.EndPrintJob();
}

// A paragraph of 20,000 characters without a line break printed on the sheet: each line
// holds the words that fit with the blank after them, and the next word would not have
// fitted; the word longer than a line in it is cut at the last character that fits.
TEST_F(SheetLayoutFitOnPaper, ALongParagraphBreaksAfterTheLastWordThatFits)
{
    const QString word = QStringLiteral("m").repeated(150);
    const QString sentence = QStringLiteral("Stir the mash. ");
    const QString paragraph = sentence.repeated(600) + word + QLatin1Char(' ') + sentence.repeated(733);
    layout.PrintParagraph(paragraph);
    layout.EndPrintJob();

    SKIP_WITHOUT_PDFTOTEXT();
    QStringList lines;
    for (const QString &line : PdfLines(PdfText(path).value_or(QString()))) {
        const QString words = line.simplified();
        if (!words.isEmpty() && !words.startsWith(QLatin1String("Wrap Test - Page")))
            lines << words;
    }
    ASSERT_GT(lines.size(), 150);
    // A second job on a like printer measures the lines in the body font.
    pdf = PdfPrinter(dir.filePath(QStringLiteral("measure.pdf")));
    layout.StartPrintJob(*pdf, QStringLiteral("Measure"));
    const double room = layout.TextWidth() + SheetTolerance;
    const auto isCut = [](const QString &line) { return !line.contains(QLatin1Char(' ')) && line.startsWith('m'); };
    int cuts = 0;
    QString printed;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString &line = lines[i], &next = lines[i + 1];
        if (isCut(line) && next.startsWith('m')) {
            ++cuts;
            EXPECT_LE(WidthOf(line), room) << i;
            EXPECT_GT(WidthOf(line + 'm'), room) << i;
            printed += line;
        } else {
            EXPECT_LE(WidthOf(line + ' '), room) << i << ": " << line.toStdString();
            EXPECT_GT(WidthOf(line + ' ' + next.section(' ', 0, 0) + ' '), room) << i << ": " << line.toStdString();
            printed += line + ' ';
        }
    }
    printed += lines.last() + ' ';
    EXPECT_EQ(cuts, 2);
    EXPECT_EQ(printed, paragraph);
    layout.AbortPrintJob();
}

} // namespace
