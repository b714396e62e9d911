// The recipe sheet of a document window, printed to PDF and read back.
#include "DocumentFixture.h"
#include "EmulatedPrinter.h"
#include "FileSizeLimit.h"
#include "PrintTestSupport.h"
#include "SheetRecipeFill.h"
#include "TestFiles.h"

#include "editor/DocumentRecord.h"
#include "printing/RecipeSheet.h"

#include <QFile>
#include <functional>

namespace {

// Splits the extracted PDF text with PdfLines, drops lines that are blank or only whitespace, and
// collapses each remaining run of spaces to one, so a two-column row such as "Salt 1 - 1 g
// Salt 4 - 4 g" compares as "Salt 1 - 1 g Salt 4 - 4 g".
QStringList Simplified(const QString &text)
{
    QStringList out;
    for (const QString &line : PdfLines(text))
        if (!line.trimmed().isEmpty())
            out << line.simplified();
    return out;
}

// True when `expected` appear in `lines` in this order (others may come between).
::testing::AssertionResult InOrder(const QStringList &lines, const QStringList &expected)
{
    // Cursor into `lines` that only moves forward, so each expected line must be matched after the
    // line matched for the previous one.
    int at = 0;
    for (const QString &want : expected) {
        // Lines that differ are skipped; a match must be exact, since both sides are already
        // simplified.
        while (at < lines.size() && lines[at] != want)
            ++at;
        // Running off the end means the line is absent or only appears before an earlier match;
        // the whole printed text goes into the message so the failure can be read without opening
        // the PDF.
        if (at == lines.size())
            return ::testing::AssertionFailure()
                   << "missing or out of order: \"" << want.toStdString() << "\"\nprinted:\n"
                   << lines.join('\n').toStdString();
        // Step past the match, so an expected line listed twice needs two separate printed
        // occurrences.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// Each test prints to a single PDF path inside the fixture's directory and reads it back.
class RecipeSheetTest : public DocumentFixture
{
protected:
    // Prints doc to a new PDF; returns its text (empty without pdftotext).
    QString Print(frmDocument &doc)
    {
        // Removing the old file first makes the existence check below prove that this print wrote
        // it.
        QFile::remove(path);
        auto pdf = PdfPrinter(path);
        // EXPECT rather than ASSERT, so the text is still returned and the caller decides whether
        // to go on.
        EXPECT_TRUE(PrintRecipeSheet(&doc, *pdf));
        EXPECT_TRUE(QFile::exists(path));
        // Callers print before checking for pdftotext, so printing and file creation are still
        // exercised on machines without it.
        return PdfText(path).value_or(QString());
    }

    // Shared by Print and by the tests that build their own PDF printer.
    QString path = dir.filePath(QStringLiteral("sheet.pdf"));
};

TEST_F(RecipeSheetTest, AFullRecipePrintsEverySectionInItsOrder)
{
    frmDocument &doc = NewDoc();
    FillSheetRecipe(doc);
    const QString text = Print(doc);
    // Placed after Print so the print call and the file check run even when pdftotext is missing.
    SKIP_WITHOUT_PDFTOTEXT();
    const QStringList lines = Simplified(text);
    EXPECT_TRUE(InOrder(lines, {
                                   "Cascade Pale Ale",
                                   "American Pale Ale",
                                   "General",
                                   "Final Volume: 5 gal",
                                   "OG: 1.052 IBUs: 38",
                                   "Alcohol Content: 5.2% abv Color: 8 SRM (20 HCU)",
                                   "Water Treatment",
                                   "Source Water: Burton on Trent",
                                   "Amounts are in grams by default",
                                   "Salt 1 - 1 g Salt 4 - 4 g",
                                   "Salt 2 - 2 g Salt 5 - 5 g",
                                   "Salt 3 - 3 g",
                                   "Grains and Extracts",
                                   "Amounts are in pounds by default",
                                   "2-Row Pale Malt - 9 lbs Munich Malt - 8 oz",
                                   "Crystal 40L - 1 lb",
                                   "Sparge grains with or top off with enough water for a boil volume of 6.5 gal",
                                   "Light DME - 1 lb Corn Sugar - 4 oz",
                                   "Hops",
                                   "Amounts are in ounces by default",
                                   "Magnum (12.5 AA%) Pellet Hops - 0.5 oz - Boil For 60 min",
                                   "Cascade (5.5 AA%) Leaf Hops - 1 oz - Boil For 10 min",
                                   "Centennial (10 AA%) Plug Hops - 1 oz - Dry Hop For 7 days (use hop socks)",
                                   "Other Adjuncts",
                                   "Irish Moss - 1 tsp (Boil - For 15 min)",
                                   "Yeast Nutrient - 0.5 tsp (For 10 min)",
                                   "Carbon Dioxide",
                                   "Pressure is in PSI by default",
                                   "Keg beer - store at a temperature of 38 F and a pressure of 12 psi",
                                   "Notes",
                                   "After boil, top off to a total volume of 5 gal",
                                   "03/01/2026 - Step 1 - Log note 1",
                                   "03/03/2026 - Step 3 - Log note 3",
                                   "Mash at 152 F for an hour.",
                                   "Ferment cool and steady.",
                                   "Keg after two weeks.",
                                   "Cascade Pale Ale - Page 1",
                               }));
    // Checked as a substring of the raw text rather than as a whole line, so it may share its
    // printed line with other text.
    EXPECT_TRUE(text.contains(QStringLiteral("Amount: 2.45 volumes")));
    // pdftotext ends each page with a form feed, so exactly one form feed means the whole recipe
    // fit on one page.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1) << "one page";
}

TEST_F(RecipeSheetTest, SectionsShowOnlyWhatTheRecipeHolds)
{
    // Each case fills a new document, then requires `lines` in order and forbids every entry of
    // `absent`.
    struct Case {
        const char *what;
        std::function<void(frmDocument &)> fill;
        QStringList lines;
        QStringList absent;
    };
    // Used as the forbidden list of the name-only case: no section heading prints for an empty
    // recipe.
    const QStringList sections = {"Water Treatment", "Grains and Extracts", "Hops",
                                  "Other Adjuncts",  "Carbon Dioxide",      "Notes"};
    const Case cases[] = {
        {"nothing but a name",
         [](frmDocument &d) { ShowText(Inside(d).txtName, "Plain"); },
         {"Plain", "General", "Final Volume:", "OG: IBUs:", "Alcohol Content: Color:", "Plain - Page 1"},
         sections},
        {"extract only, with a boil volume and a final volume",
         [](frmDocument &d) {
             // A boil volume with extracts but no grains should give the "Add enough water"
             // wording, not the sparge wording.
             ShowText(Inside(d).txtBoilVol, "3 gal");
             ShowText(Inside(d).txtTotalVol, "5 gal");
             ShowText(Inside(d).txtFinalVol, "4.5 gal");
             AddTextRow(Inside(d).gridExtract, 1, {"Amber DME", "6 lbs"});
             AddTextRow(Inside(d).gridGrain, 1, {});
             // The expected output shows the grain grid holding no grain afterwards, so the sparge
             // sentence must not appear.
             Inside(d).gridGrain->RemoveItem(Inside(d).gridGrain->Rows() - 2);
         },
         {"Final Volume: 4.5 gal", "Grains and Extracts", "Add enough water for a boil volume of 3 gal",
          "Amber DME - 6 lbs"},
         {"Sparge grains with or top off with enough water for a boil volume of 3 gal", "Water Treatment"}},
        {"a grain row with empty cells",
         [](frmDocument &d) { AddTextRow(Inside(d).gridGrain, 1, {}); },
         {"Grains and Extracts", "Amounts are in pounds by default", "-"},
         {"Add enough water"}},
        {"a bare hop and an adjunct with a time only",
         [](frmDocument &d) {
             // The empty alpha-acid cell drops the "(… AA%)" part and the empty duration leaves a
             // bare "Boil".
             AddHopRow(d, "Fuggle", "", "Leaf", "1 oz", "", false, false);
             // The empty third cell prints no time of addition, leaving only "(For 60 min)".
             AddTextRow(Inside(d).gridAdjuncts, 0, {"Gypsum", "1 tsp", "", "60 min"});
         },
         {"Hops", "Fuggle Leaf Hops - 1 oz - Boil", "Other Adjuncts", "Gypsum - 1 tsp (For 60 min)"},
         {"AA%"}},
        {"bottled without priming sugars",
         [](frmDocument &d) {
             // Bottling with no priming row must not print the "prime with" clause.
             SelectKegging(d, false);
             ShowText(Inside(d).txtCO2, "2.4 volumes");
             ShowText(Inside(d).txtTemp, "68 F");
         },
         {"Carbon Dioxide", "Bottle beer at a temperature of 68 F"},
         {"prime with", "Keg beer"}},
        {"bottled with priming sugars",
         [](frmDocument &d) {
             SelectKegging(d, false);
             ShowText(Inside(d).txtCO2, "2.4 volumes");
             ShowText(Inside(d).txtTemp, "68 F");
             // Only the name and amount cells print; the percentage cell does not appear in "Corn
             // Sugar - 4 oz".
             AddTextRow(Inside(d).gridPriming, 2, {"Corn Sugar", "91%", "4 oz"});
         },
         {"Bottle beer at a temperature of 68 F and prime with the following", "Amounts are in ounces by default",
          "Corn Sugar - 4 oz"},
         {"Keg beer"}},
        {"notes without a log or a total volume",
         [](frmDocument &d) {
             // With the total volume cleared the "After boil" line goes, and the blank line inside
             // the notes is dropped by Simplified.
             ShowText(Inside(d).txtTotalVol, "");
             Inside(d).txtNotes->setPlainText("Dry and crisp.\n\nServe cold.");
         },
         {"Notes", "Dry and crisp.", "Serve cold."},
         {"After boil", "Hops"}},
        {"log entries with blank cells",
         [](frmDocument &d) {
             // Blank cells are left out along with their separators, so a row holding only an
             // action prints "Brewed" and not "Brewed -".
             AddTextRow(Inside(d).gridLog, 0, {"", "Brewed", ""});
             AddTextRow(Inside(d).gridLog, 0, {"03/02/2026", "", "Gravity 1.020"});
         },
         {"Notes", "Brewed", "03/02/2026 - Gravity 1.020"},
         {"Brewed -"}},
    };
    // A new document per case keeps one case's rows out of the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        frmDocument &doc = NewDoc();
        c.fill(doc);
        const QString text = Print(doc);
        // Continue rather than skip, so every remaining case still prints.
        if (!HavePdfToText())
            continue;
        const QStringList lines = Simplified(text);
        EXPECT_TRUE(InOrder(lines, c.lines));
        // An absent entry fails if it is a whole line or, in the raw text, is followed by a space,
        // which also catches it at the start of a longer line.
        for (const QString &absent : c.absent)
            EXPECT_FALSE(lines.contains(absent) || text.contains(absent + ' ')) << absent.toStdString();
    }
}

TEST_F(RecipeSheetTest, ALongRecipeRunsOverPagesWithEveryLineInsideTheMargins)
{
    frmDocument &doc = NewDoc();
    // With the larger argument and the long rows added below, the recipe must overrun one page.
    FillSheetRecipe(doc, 70);
    ShowText(Inside(doc).txtName, QStringLiteral("Cascade Pale Ale"));
    // A name longer than a line forces wrapping, which the margin checks below then measure.
    AddHopRow(doc, QStringLiteral("A hop variety with a name as long as a whole line of the printed sheet"),
              QStringLiteral("4.5"), QStringLiteral("Leaf"), QStringLiteral("2 oz"), QStringLiteral("15 min"), true,
              false);
    AddTextRow(Inside(doc).gridTreatment, 0,
               {QStringLiteral("Calcium chloride from the far side of the valley"), QStringLiteral("12.5 g")});
    Inside(doc).txtNotes->setPlainText(QStringLiteral("A very long note line that goes on and on. ").repeated(12));
    const QString text = Print(doc);
    SKIP_WITHOUT_PDFTOTEXT();
    // Two or more form feeds means at least two pages.
    EXPECT_GE(text.count(QLatin1Char('\f')), 2);
    // The footer carries the page number, so page 2 must have its own footer.
    EXPECT_TRUE(text.contains(QStringLiteral("Cascade Pale Ale - Page 2")));
    const auto words = PdfWords(path);
    ASSERT_TRUE(words.has_value());
    for (const PdfWord &w : *words) {
        // Word boxes are in points, 72 per inch: the left margin is 0.75 in = 54 pt, with half a
        // point allowed for rounding.
        EXPECT_GE(w.XMin, 0.75 * 72 - 0.5) << w.Text.toStdString();
        // No word may pass 7.75 in = 558 pt from the left edge.
        EXPECT_LE(w.XMax, 7.75 * 72 + 0.5) << w.Text.toStdString();
        // No word may pass 10.75 in = 774 pt from the top, so the footer lies within the margin as
        // well.
        EXPECT_LE(w.YMax, 10.75 * 72 + 0.5) << w.Text.toStdString();
    }
}

// A record made by hand, with no window anywhere: a bottled recipe whose rows come from
// each child table.
DocumentRecord BottledRecord()
{
    DocumentRecord d;
    d.BeerName = QStringLiteral("Record Bitter");
    d.BeerStyle = QStringLiteral("Ordinary Bitter");
    // Reference into d.Recipe, so every cell set below lands in the returned record.
    RecipeRecord &r = d.Recipe;
    r[rcTV] = QStringLiteral("5 gal");
    r[rcBV] = QStringLiteral("6 gal");
    r[rcOG] = QStringLiteral("1.038");
    r[rcIBU] = QStringLiteral("30");
    r[rcCO2_VOLS] = QStringLiteral("2 volumes");
    r[rcTEMPERATURE] = QStringLiteral("65 F");
    r[rcBOTTLED] = true;
    r[rcSRC_PROFILE_NAME] = QStringLiteral("London");
    r[rcNOTES] = QStringLiteral("Serve at cellar temperature.");
    // Appends a row to the child table and sets only the listed columns by index; other cells keep
    // whatever AddRow gave them.
    const auto row = [&r](RecipeChildTable table, std::initializer_list<std::pair<int, QVariant>> cells) {
        RecipeRow &added = r.AddRow(table);
        for (const auto &[column, value] : cells)
            added[size_t(column)] = value;
    };
    row(ctSalts, {{scNAME, "Gypsum"}, {scAMOUNT, "2 g"}});
    // The extract is added before the grain, yet the expected sheet prints the grain first, then
    // the sparge line, then the extract, so output order does not follow row order.
    row(ctGrains, {{gcGRAIN, false}, {gcNAME, "Amber DME"}, {gcAMOUNT, "1 lb"}});
    row(ctGrains, {{gcGRAIN, true}, {gcNAME, "Maris Otter"}, {gcAMOUNT, "7 lbs"}});
    row(ctHops, {{hcNAME, "Fuggle"},
                 {hcAA, "4.5"},
                 {hcAMOUNT, "1 oz"},
                 {hcDURATION, "60 min"},
                 {hcDRY, false},
                 {hcHOP_SOCK, true}});
    // No hcAA cell, so this hop prints without an alpha-acid part.
    row(ctHops, {{hcNAME, "Goldings"}, {hcAMOUNT, "10 AAUs"}, {hcDRY, true}});
    // The expected sheet shows Fuggle as Plug and Goldings as Leaf, so the forms follow the hop
    // rows in the same order.
    d.HopForms = {QStringLiteral("Plug"), QStringLiteral("Leaf")};
    row(ctAdjuncts, {{acNAME, "Irish Moss"}, {acAMOUNT, "1 tsp"}, {acWHEN, "During Boil"}});
    row(ctSugars, {{ucNAME, "Cane Sugar"}, {ucAMOUNT, "3 oz"}});
    // A log row with no note prints as "date - action".
    row(ctLog, {{lcLOGDATE, "04/01/2026"}, {lcACTION, "Brewed"}});
    return d;
}

TEST_F(RecipeSheetTest, ARecordPrintsItsSheetWithoutAWindow)
{
    QFile::remove(path);
    auto pdf = PdfPrinter(path);
    // The other checks depend on the print succeeding, so it is an ASSERT.
    ASSERT_TRUE(PrintRecipeSheet(BottledRecord(), *pdf));
    // An empty docs list shows that printing from a record opened no window.
    EXPECT_TRUE(docs.empty()) << "no window was made";
    SKIP_WITHOUT_PDFTOTEXT();
    const QString text = PdfText(path).value_or(QString());
    EXPECT_TRUE(
        InOrder(Simplified(text), {
                                      "Record Bitter",
                                      "Ordinary Bitter",
                                      "General",
                                      "Final Volume: 5 gal",
                                      "OG: 1.038 IBUs: 30",
                                      "Water Treatment",
                                      "Source Water: London",
                                      "Gypsum - 2 g",
                                      "Grains and Extracts",
                                      "Maris Otter - 7 lbs",
                                      "Sparge grains with or top off with enough water for a boil volume of 6 gal",
                                      "Amber DME - 1 lb",
                                      "Hops",
                                      "Fuggle (4.5 AA%) Plug Hops - 1 oz - Boil For 60 min (use hop socks)",
                                      "Goldings Leaf Hops - 10 AAUs - Dry Hop",
                                      "Other Adjuncts",
                                      "Irish Moss - 1 tsp (During Boil)",
                                      "Carbon Dioxide",
                                      "Bottle beer at a temperature of 65 F and prime with the following",
                                      "Cane Sugar - 3 oz",
                                      "Notes",
                                      "After boil, top off to a total volume of 5 gal",
                                      "04/01/2026 - Brewed",
                                      "Serve at cellar temperature.",
                                      "Record Bitter - Page 1",
                                  }));
}

TEST_F(RecipeSheetTest, AWindowsRecordPrintsTheSheetTheWindowPrints)
{
    frmDocument &doc = NewDoc();
    FillSheetRecipe(doc);
    const QString fromWindow = Print(doc);
    // The record taken from the window must carry the same name and, in row order, the hop forms
    // that FillSheetRecipe entered.
    const DocumentRecord record = doc.Record();
    EXPECT_EQ(record.BeerName, QStringLiteral("Cascade Pale Ale"));
    EXPECT_EQ(record.HopForms, (std::vector<QString>{"Pellet", "Leaf", "Plug"}));
    // Removed so the second PDF cannot be mistaken for the first.
    QFile::remove(path);
    auto pdf = PdfPrinter(path);
    ASSERT_TRUE(PrintRecipeSheet(record, *pdf));
    SKIP_WITHOUT_PDFTOTEXT();
    // The whole extracted text must match exactly, page breaks included, so the window path and
    // the record path lay out the same sheet.
    EXPECT_EQ(PdfText(path).value_or(QString()), fromWindow);
}

TEST_F(RecipeSheetTest, AFailedJobIsReportedAndLeavesNoFile)
{
    {
        // The exact message, button and title of the error box are expected within this scope.
        ScriptedMessages msgs;
        msgs.expect(QStringLiteral("Error:\r\nNo recipe window is active (91)"), vbOK,
                    QStringLiteral("Error During Print Job"));
        auto pdf = PdfPrinter(path);
        // With no document the job fails with code 91 and must not create a file.
        EXPECT_FALSE(PrintRecipeSheet(nullptr, *pdf));
    }
    EXPECT_FALSE(QFile::exists(path));

    // An existing file at the path must come through a failed write unchanged.
    WriteFile(path, "earlier sheet");
    frmDocument &doc = NewDoc();
    FillSheetRecipe(doc, 80);
    auto pdf = PdfPrinter(path);
    {
        ScriptedMessages msgs;
        msgs.expect(QStringLiteral("Error:\r\nCould not write \"%1\": File too large (482)").arg(path), vbOK,
                    QStringLiteral("Error During Print Job"));
        // Caps file size at 4096 bytes; the long sheet exceeds it, so the write fails with code
        // 482.
        FileSizeLimit full(4096);
        EXPECT_FALSE(PrintRecipeSheet(&doc, *pdf));
    }
    // The earlier contents remain, so the failed job did not overwrite the file.
    EXPECT_EQ(FileBytes(path), QByteArray("earlier sheet"));
    // Hidden files are included in the count, so any leftover partial PDF, hidden or not, would
    // make it more than one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".pdf")).size(), 1);
}

// On a printer of the system's, a page refused or a failed end of the job is reported in the
// box of a failed job, once, and a job cut short is aborted, so nothing of it is printed.
TEST_F(RecipeSheetTest, APrintersRefusedPageOrFailedEndIsReportedOnce)
{
    frmDocument &doc = NewDoc();
    FillSheetRecipe(doc, 80);
    // `aborted` is how many aborted jobs the printer should record for that fault.
    const struct {
        const char *name;
        PrinterFaults faults;
        const char *call;
        int aborted;
    } cases[] = {{"a page refused", {.RefuseNextPage = true}, "StartPage", 1},
                 {"the job's end failed", {.FailEnd = true}, "EndDoc", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new emulated printer per case, so its job counts start from zero.
        EmulatedPrinter printer(c.faults);
        {
            ScriptedMessages msgs;
            // The message names the printer call that failed.
            msgs.expect(QStringLiteral("Error:\r\nPrinter Error Occurred (%1) (482)").arg(QLatin1String(c.call)), vbOK,
                        QStringLiteral("Error During Print Job"));
            EXPECT_FALSE(PrintRecipeSheet(&doc, printer));
        }
        // A refused page aborts the job; a failed end does not.
        EXPECT_EQ(printer.Jobs().Aborted, c.aborted);
        // The job's end is reached exactly once in both cases, including after an abort.
        EXPECT_EQ(printer.Jobs().Ended, 1);
    }
}

} // namespace
