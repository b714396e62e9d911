// The report writers: value texts, text layout, HTML and rich-text output, separators.
#include "ReportTestSupport.h"

#include "printing/ReportWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <limits>

namespace {

// Splits on CRLF. A report ending in CRLF gives an empty last element, which several expected
// lists include.
QStringList Lines(const QString &report)
{
    return report.split(QStringLiteral("\r\n"));
}

// Runs a tool on the input written to a temporary file, whose path is the last argument, waiting
// at most 30 seconds. It returns nullopt when the tool is not on the path, so the checks that use
// it are skipped.
std::optional<QString> RunTool(const QString &tool, const QStringList &args, const QString &input, QString *errors)
{
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report"));
    WriteFile(path, input.toUtf8());
    QProcess p;
    p.start(tool, args + QStringList{path});
    p.waitForFinished(30000);
    if (errors)
        *errors = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ReportValues, GravityAlcoholAndVolumeTextsInTheChosenUnits)
{
    const QVariant null;
    const double inf = std::numeric_limits<double>::infinity();
    // A value past the double range, given or computed, is no piece at all (the label
    // stands alone), never a unit without its number.
    struct GravityCase {
        QVariant sg;
        GravityUnit unit;
        std::optional<QString> text;
    };
    // Null gives empty text, but a stored 0 is written as a number in either unit. 1e200 in Plato
    // and infinity go past the double range and give nullopt.
    const GravityCase gravities[] = {
        {1.048, GravityUnit::SpecificGravity, QString("1.048")},
        {1.048, GravityUnit::Plato, QString("11.899° Plato")},
        {null, GravityUnit::SpecificGravity, QString()},
        {null, GravityUnit::Plato, QString()},
        // A gravity left empty is stored as 0, and written as that number.
        {0.0, GravityUnit::SpecificGravity, QString("0.000")},
        {0.0, GravityUnit::Plato, QString("-668.960° Plato")},
        {1e200, GravityUnit::Plato, std::nullopt},
        {inf, GravityUnit::SpecificGravity, std::nullopt},
    };
    for (const GravityCase &c : gravities)
        EXPECT_EQ(FormatGravity(c.sg, c.unit), c.text) << c.sg.toString().toStdString();

    struct AlcoholCase {
        QVariant abv, fg;
        AlcoholUnit unit;
        std::optional<QString> text;
    };
    // Spaces around the stored text are trimmed. By weight, 4.7 gives 3.7% abw with or without "%
    // abv", and unreadable text gives "?". A final gravity of 0, null or 1e-320 gives nullopt,
    // while a null alcohol text gives empty text.
    const AlcoholCase alcohol[] = {
        {" 5.2% abv ", 1.012, AlcoholUnit::ByVolume, QString("5.2% abv")},
        {"4.7% abv", 1.012, AlcoholUnit::ByWeight, QString("3.7% abw")},
        {"4.7", 1.012, AlcoholUnit::ByWeight, QString("3.7% abw")},
        {"n/a", 1.012, AlcoholUnit::ByWeight, QString("?")},
        {"4.7% abv", 0.0, AlcoholUnit::ByWeight, std::nullopt},
        {"4.7% abv", null, AlcoholUnit::ByWeight, std::nullopt},
        {null, 1.012, AlcoholUnit::ByWeight, QString()},
        {"4.7% abv", 1e-320, AlcoholUnit::ByWeight, std::nullopt},
    };
    for (const AlcoholCase &c : alcohol)
        EXPECT_EQ(FormatAlcohol(c.abv, c.fg, c.unit), c.text) << c.abv.toString().toStdString();

    struct VolumeCase {
        QVariant text, gallons;
        VolumeUnit unit;
        std::optional<QString> shown;
    };
    // Converted units use two decimals, so 6.5 gallons gives 24.60 Liters. AsIs gives the stored
    // text, even "lots" beside 1e308, but empty text when the gallons are null. Null text with 0
    // gallons still converts, and 1e308 or infinity give nullopt.
    const VolumeCase volumes[] = {
        {"6.5 gal", 6.5, VolumeUnit::Liters, QString("24.60 Liters")},
        {"6.5 gal", 6.5, VolumeUnit::Gallons, QString("6.50 Gallons")},
        {"6.5 gal", 6.5, VolumeUnit::AsIs, QString("6.5 gal")},
        {null, 0.0, VolumeUnit::AsIs, QString()},
        {null, 0.0, VolumeUnit::Liters, QString("0.00 Liters")},
        {"5 gal", null, VolumeUnit::AsIs, QString()},
        {"lots", 1e308, VolumeUnit::Liters, std::nullopt},
        {"lots", inf, VolumeUnit::Gallons, std::nullopt},
        {"lots", 1e308, VolumeUnit::AsIs, QString("lots")}, // as typed: no number written
    };
    for (const VolumeCase &c : volumes)
        EXPECT_EQ(FormatVolume(c.text, c.gallons, c.unit), c.shown) << c.gallons.toString().toStdString();
}

TEST(ReportValues, HtmlAndRichTextEscapesColoursAndSizes)
{
    // Both CRLF and a lone LF become <BR> followed by CRLF.
    EXPECT_EQ(HtmlEscape("Stout & <Porter> \"dark\"\r\nnext\nlast"),
              "Stout &amp; &lt;Porter&gt; &quot;dark&quot;<BR>\r\nnext<BR>\r\nlast");
    EXPECT_EQ(RtfEscape(QStringLiteral("C:\\{x}\tMärzen €\r\nnext")),
              "C:\\\\\\{x\\}\\tab M\\u228?rzen \\u8364?\\par\r\nnext");
    EXPECT_EQ(HtmlColor(RGBNumber(255, 128, 10)), "\"#FF800A\"");
    EXPECT_EQ(RtfColor(RGBNumber(255, 128, 10)), "\\red255\\green128\\blue10;");
    // Point sizes map to HTML sizes by this table; 6 and 7 both give 0.
    const std::pair<int, const char *> sizes[] = {{6, "0"},  {7, "0"},  {8, "1"},  {10, "2"}, {12, "3"},
                                                  {14, "4"}, {18, "6"}, {24, "9"}, {72, "33"}};
    for (const auto &[points, size] : sizes)
        EXPECT_EQ(HtmlFontSize(points), size) << points;
    // RTF sizes are in half points, so 11 points is \fs22.
    EXPECT_EQ(RtfFontSize(11), "\\fs22");
}

// Text reports: a text met with the current column past the line width (the width is given
// with each text) first ends that line, also when the text is empty.
TEST(TextReportLines, AnEmptyTextAfterALineWiderThanTheWidthEndsThatLine)
{
    struct Case {
        const char *before;
        int beforeWidth;
        bool centred;
        const char *written;
    };
    // Each case writes a text at its own width, then an empty text at width 5, then "x" after a
    // marker. Eight columns against 5 ends the line first; after that, a centred empty text writes
    // lines of spaces and an uncentred one writes nothing. At exactly the width, the uncentred
    // case ends no line and "x" follows on the same line.
    const Case cases[] = {
        {"abcdefgh", 20, true, "abcdefgh\r\n   \r\n   \r\n|x"},
        {"abcdefgh", 20, false, "abcdefgh\r\n|x"},
        {"abcde", 5, true, "abcde\r\n   \r\n|x"}, // at the width, not past it
        {"abcde", 5, false, "abcde|x"},
    };
    for (const Case &c : cases) {
        QString written;
        TextReportLines lines([&written](const QString &text, bool lineEnd) {
            written += text + (lineEnd ? QStringLiteral("\r\n") : QString());
        });
        lines.WriteWrappedText(QLatin1String(c.before), false, c.beforeWidth);
        lines.WriteWrappedText(QString(), c.centred, 5);
        written += QLatin1Char('|');
        lines.WriteWrappedText(QStringLiteral("x"), false, 5);
        EXPECT_EQ(written, QString::fromLatin1(c.written)) << c.before << (c.centred ? " centred" : "");
    }
}

using ReportWriterTest = ReportTest;

TEST_F(ReportWriterTest, TextReportsCentreTitlesAndRunTheHeadingsTogether)
{
    AddPaleAle();
    db.run(QStringLiteral("UPDATE RECIPES SET STYLE_ID = NULL"));
    const QString report = Report(rtText, {"Pale Ale"});
    const QStringList lines = Lines(report);
    ASSERT_GE(lines.size(), 17);
    // The eight-character title is centred in the default 75 columns by 34 spaces.
    EXPECT_EQ(lines[0], QString(34, ' ') + "Pale Ale");
    EXPECT_EQ(lines[1], "") << "the style line of a recipe without a style";
    EXPECT_EQ(lines[2], "General");
    EXPECT_EQ(lines.mid(3, 9),
              (QStringList{"Original Gravity: 1.048", "Final Gravity: 1.012", "Alcohol Content: 4.7% abv",
                           "Color: 8 SRM (20 HCU)", "Bitterness: 35 IBUs", "Carbonation: 2.45 volumes of CO2",
                           "Boil Volume: 6.5 gal", "Total Volume: 5 gal", "Boil Gravity: 1.040"}));
    // Headings of sections with no items run together on one line of 79 characters, past the
    // column count.
    EXPECT_EQ(lines[12], "Water TreatmentMalts and GrainsExtracts and SugarsHopsOther AdjunctsCarbonation");
    EXPECT_EQ(lines[12].size(), 79);
    // The last notes line carries the page break's form feed, and the trailing CRLF gives the
    // final empty element.
    EXPECT_EQ(lines.mid(13),
              (QStringList{"Notes", QStringLiteral("Mash at 152° F & rest <1 hour>."), "Dry hop for 3 days.\f", ""}));
}

TEST_F(ReportWriterTest, TextReportsWrapToTheColumnCountAndNeverLoopBelowOne)
{
    const QString longWord = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    AddRecipe("Wide", {{"COLOR", "dark amber brown with red"}, {"CO2_VOLS", "2.5"}, {"NOTES", longWord + "\r\n"}});
    struct Case {
        const char *columns;
        QStringList colorLines, notesLines;
    };
    const QStringList unwrapped{"Color: dark amber brown with red", "Bitterness:  IBUs"};
    // At 20 columns the colour text wraps at a space, and the 30-character word is cut after 20
    // characters. A count of 0, a negative count or unreadable text wraps nothing.
    const Case cases[] = {
        {"20", {"Color: dark amber brown", "with red"}, {"abcdefghijklmnopqrst", "uvwxyz0123", "", ""}},
        {"0", unwrapped, {longWord, "", ""}},
        {"-5", unwrapped, {longWord, "", ""}},
        {"abc", unwrapped, {longWord, "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columns);
        ReportFormat format = LoadReportFormat(rtText);
        format.NumColumnsText = QLatin1String(c.columns);
        format.PageBreak = false;
        const QStringList lines = Lines(Report(rtText, {"Wide"}, format));
        const qsizetype color = lines.indexOf(c.colorLines.first());
        ASSERT_GE(color, 0) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.mid(color, c.colorLines.size()), c.colorLines);
        const qsizetype notes = lines.indexOf("Notes");
        ASSERT_GE(notes, 0) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.mid(notes + 1, c.notesLines.size()), c.notesLines);
        // With page breaks off, the report ends in the empty lines of the separator written after
        // the last recipe.
        EXPECT_EQ(lines.mid(lines.size() - 4), (QStringList{"", "", "", ""})) << "separator without page breaks";
        if (QLatin1String(c.columns) != QLatin1String("20")) {
            EXPECT_EQ(lines[0], "Wide") << "no room to centre in";
        }
    }
}

TEST_F(ReportWriterTest, SeparatorsStandBetweenRecipesAndAfterTheLastTextOne)
{
    AddPaleAle("First");
    AddPaleAle("Second");
    struct Case {
        int type;
        bool option;
        const char *separator;
        int count;
    };
    // Text writes its separator after every recipe, including the last. HTML and rich text write
    // theirs only between recipes, so a single recipe has none. Both options are set together so
    // each case holds whichever one the format reads.
    const Case cases[] = {
        {rtText, true, "\f\r\n", 2},           {rtText, false, "\r\n\r\n\r\n", 2},
        {rtHTML, true, "<BR><HR><BR>\r\n", 1}, {rtHTML, false, "<P>&nbsp;</P>\r\n", 1},
        {rtRTF, true, "}\r\n\\page\r\n", 1},   {rtRTF, false, "}\r\n\\par\\par\r\n", 1},
    };
    for (const Case &c : cases) {
        ReportFormat format = LoadReportFormat(c.type);
        format.PageBreak = format.HorizontalRulers = c.option;
        const QString report = Report(c.type, {"First", "Second"}, format);
        EXPECT_EQ(report.count(QLatin1String(c.separator)), c.count) << c.type << c.option;
        EXPECT_EQ(Report(c.type, {"First"}, format).count(QLatin1String(c.separator)), c.type == rtText ? 1 : 0);
    }
}

TEST_F(ReportWriterTest, HtmlEscapesEveryTextAndAttributeAndKeepsLineBreaks)
{
    AddPaleAle(QStringLiteral("Stout & <Porter>"));
    ReportFormat format = LoadReportFormat(rtHTML);
    // The family holds both quote kinds: the double quotes are escaped in the attribute and the
    // apostrophe is kept.
    format.Styles[rsTitle].Font.setFamily(QStringLiteral("Bob's \"Best\""));
    format.Styles[rsTitle].Font.setItalic(true);
    format.Styles[rsTitle].Font.setStrikeOut(true);
    const QString report = Report(rtHTML, {QStringLiteral("Stout & <Porter>")}, format);
    // Bold, italic and strike-out tags nest in that order inside FONT, and the title text is
    // escaped like any other.
    EXPECT_TRUE(report.contains(QStringLiteral("<CENTER><FONT FACE=\"Bob's &quot;Best&quot;\" COLOR=\"#000000\" "
                                               "SIZE=3><B><I><STRIKE>Stout &amp; &lt;Porter&gt;</STRIKE></I></B>"
                                               "</FONT></CENTER>\r\n")))
        << report.toStdString();
    EXPECT_TRUE(
        report.contains(QStringLiteral("Mash at 152° F &amp; rest &lt;1 hour&gt;.<BR>\r\nDry hop for 3 days.")));
    EXPECT_TRUE(report.startsWith("<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                                  "charset=UTF-8\">\r\n<TITLE>Maltwright Recipes</TITLE>\r\n</HEAD>\r\n"
                                  "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\">\r\n"));
    EXPECT_TRUE(report.endsWith("</BODY>\r\n</HTML>\r\n"));

    QString errors;
    // This is checked only where xmllint is installed, and any message on its error output fails
    // the test.
    if (RunTool("xmllint", {"--html", "--noout"}, report, &errors)) {
        EXPECT_EQ(errors, "") << "xmllint";
    }
}

TEST_F(ReportWriterTest, RichTextEscapesItsTextAndHoldsOnlyAscii)
{
    const QString name = QStringLiteral("Back\\slash {braced} Märzen");
    AddPaleAle(name);
    ReportFormat format = LoadReportFormat(rtRTF);
    format.Styles[rsLabel].Font.setFamily(QStringLiteral("Gill Sans {Light}"));
    format.Styles[rsText].Color = RGBNumber(10, 20, 30);
    const QString report = Report(rtRTF, {name}, format);
    const QStringList lines = Lines(report);
    // Fonts f0, f1 and f2 belong to the title, label and text styles. In the colour table the
    // title uses entries 3 and 4 and the text uses 7 and 8, as text and background.
    EXPECT_EQ(lines[0], "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033\\deflangfe1033");
    EXPECT_EQ(lines[1], "{\\fonttbl {\\f0\\fnil MS Sans Serif;}{\\f1\\fnil Gill Sans \\{Light\\};}"
                        "{\\f2\\fnil MS Sans Serif;}}");
    EXPECT_EQ(lines[2], "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red0\\green0\\blue0;"
                        "\\red255\\green255\\blue255;\\red0\\green0\\blue0;\\red255\\green255\\blue255;"
                        "\\red10\\green20\\blue30;\\red255\\green255\\blue255;}");
    EXPECT_EQ(lines[3], "\\viewkind1\\pard\\plain");
    EXPECT_EQ(lines[4], "{\\qc\\cf3\\highlight4\\f0\\fs24\\b Back\\\\slash \\{braced\\} M\\u228?rzen\\par}");
    // Unlike HTML, ampersand and angle brackets pass through rich text unescaped.
    EXPECT_TRUE(report.contains("{\\cf7\\highlight8\\f2\\fs20 Mash at 152\\u176? F & rest <1 hour>.\\par\r\nDry hop"));
    EXPECT_TRUE(std::all_of(report.begin(), report.end(), [](QChar c) { return c.unicode() < 128; }));

    if (const auto text = RunTool("unrtf", {"--text"}, report, nullptr)) {
        // unrtf writes plain ASCII: what lies beyond it comes out as the "?" after \uN.
        EXPECT_TRUE(text->contains(QStringLiteral("Back\\slash {braced} M?rzen"))) << text->toStdString();
        EXPECT_TRUE(text->contains("Dry hop for 3 days."));
    }
}

TEST_F(ReportWriterTest, NamesAreLookedUpAsGivenAndUnitsApply)
{
    AddPaleAle(QStringLiteral("O'Brien's Ale"));
    AddRecipe("No Final Gravity", {{"ABV", "5% abv"}, {"OG_DATA", 1.050}});
    const ReportUnits units{VolumeUnit::Liters, GravityUnit::Plato, AlcoholUnit::ByWeight};
    // The names are matched literally, including apostrophes and a text made of quotes and SQL
    // operators, so the second name matches no recipe.
    const QStringList lines =
        Lines(Report(rtText, {"O'Brien's Ale", "x' OR '1'='1", "No Final Gravity"}, LoadReportFormat(rtText), units));
    // The missing recipe still gets its title, so only two of the three reports have a General
    // section.
    EXPECT_EQ(lines.count("General"), 2) << "the recipe that does not exist gets its title only";
    // The recipe with no final gravity and no volumes gets its labels with nothing after them.
    for (const char *line :
         {"Original Gravity: 11.899° Plato", "Alcohol Content: 3.7% abw", "Boil Volume: 24.60 Liters",
          "Total Volume: 18.93 Liters", "Alcohol Content: ", "Final Gravity: ", "Boil Volume: "})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}

TEST_F(ReportWriterTest, ValuesPastTheDoubleRangeLeaveTheirLabelAlone)
{
    // 1e200 in Plato and 1e308 gallons converted to liters both go past the double range.
    AddRecipe("Vast", {{"OG_DATA", 1e200}, {"BV", "lots"}, {"BV_DATA", 1e308}, {"TV", "5 gal"}, {"TV_DATA", 5.0}});
    const ReportUnits units{VolumeUnit::Liters, GravityUnit::Plato, AlcoholUnit::ByVolume};
    const QString html = Report(rtHTML, {"Vast"}, LoadReportFormat(rtHTML), units);
    // HTML writes no unit without its number. In text the labels stand alone, while the ordinary
    // total volume still converts.
    EXPECT_FALSE(html.contains(QStringLiteral(">° Plato<"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("> Liters<"))) << html.toStdString();
    const QStringList lines = Lines(Report(rtText, {"Vast"}, LoadReportFormat(rtText), units));
    for (const char *line : {"Original Gravity: ", "Boil Volume: ", "Total Volume: 18.93 Liters"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}

} // namespace
