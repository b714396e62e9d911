// The ingredient lists: cell texts, grouping of grains and extracts, sorting, and the
// name lookups that must bind their values.
#include "IngredientTestFixture.h"

#include "ingredients/DisplayPatterns.h"
#include "ingredients/IngredientList.h"
#include "ingredients/ListFillers.h"
#include "platform/Twips.h"

#include <QHeaderView>

#include <algorithm>

namespace {

class ListFillersTest : public IngredientTest
{
protected:
    // The row of a name, or -1.
    static int RowOf(const IngredientList &list, const QString &name)
    {
        // Scans rows in display order and returns the first whose text matches exactly, so with a
        // duplicate name the upper row wins.
        for (int r = 0; r < list.RowCount(); ++r)
            if (list.RowText(r) == name)
                return r;
        return -1;
    }
    // Collects each row's text from top to bottom, header rows included, so one comparison checks
    // both which rows a fill produced and their order.
    static QStringList Texts(const IngredientList &list)
    {
        QStringList texts;
        for (int r = 0; r < list.RowCount(); ++r)
            texts << list.RowText(r);
        return texts;
    }

    // Every fill in a test reuses this one list, so a refill shows that a fill replaces the rows
    // and caption while keeping the sort state.
    IngredientList list;
};

// Each case pairs a value and a pattern with the expected text. Gravity gives "1.050" for 1.05 but
// "1.10" for 1.1 and "1.0" for 1. Whole rounds 20.5 up to "21". OneDecimal turns 4.25 into "4.3".
// Rounded1 shows 12 as "12" but 12.25 as "12.3". AsStored shows 0.1 + 0.2 as "0.3", without its
// binary tail.
TEST(DisplayPatternsTest, PatternsRoundAndShowTheirDecimals)
{
    struct Case {
        double value;
        DisplayPattern pattern;
        const char *text;
    };
    const Case cases[] = {
        {1.048, DisplayPattern::Gravity, "1.048"},  {1.05, DisplayPattern::Gravity, "1.050"},
        {1.1, DisplayPattern::Gravity, "1.10"},     {1, DisplayPattern::Gravity, "1.0"},
        {1.0455, DisplayPattern::Gravity, "1.046"}, {20.4, DisplayPattern::Whole, "20"},
        {20.5, DisplayPattern::Whole, "21"},        {5, DisplayPattern::OneDecimal, "5.0"},
        {4.25, DisplayPattern::OneDecimal, "4.3"},  {12, DisplayPattern::Rounded1, "12"},
        {12.25, DisplayPattern::Rounded1, "12.3"},  {36, DisplayPattern::AsStored, "36"},
        {38.25, DisplayPattern::AsStored, "38.25"}, {0.1 + 0.2, DisplayPattern::AsStored, "0.3"},
    };
    // Streaming the value into the failure message names the case that broke.
    for (const Case &c : cases)
        EXPECT_EQ(PatternText(c.value, c.pattern).toStdString(), c.text) << c.value;
}

TEST_F(ListFillersTest, StyleListShowsRangesTypesAndMissingValues)
{
    // Four styles cover a full set of ranges, ranges with one end missing, a NULL type with an
    // empty water profile, and the type shown as "Wine/Mead/Cider"; FOLDER_IDs 1, 0 and 2 feed the
    // folder filter below.
    db.exec(QStringLiteral(
        "INSERT INTO STYLES (NAME, FOLDER_ID, TYPE, OG_LO, OG_HI, FG_LO, FG_HI, ABV_LO, ABV_HI, COLOR_LO, COLOR_HI, "
        "IBU_LO, IBU_HI, CO2_LO, CO2_HI, WATER_PROFILE) VALUES "
        "('Both Ends', 1, 0, 1.04, 1.06, 1.05, 1.05, 4.5, 5, 12, 12.25, 20.4, 35, 2.4, 2.6, 'Burton'),"
        "('High Only', 0, 5, NULL, 1.06, 1.012, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
        "('No Type', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, ''),"
        "('Wine', 2, 4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    // A folder of -1 lists the styles of every folder.
    FillStyleList(list, -1);

    ASSERT_EQ(list.columnCount(), 9);
    const QStringList captions = {"Style Name", "Type", "OG", "FG", "ABV", "Color", "IBU", "CO2", "Water Profile"};
    for (int c = 0; c < captions.size(); ++c)
        EXPECT_EQ(list.headerItem()->text(c), captions[c]);
    // The name column's width is 2100 twips, converted to pixels.
    EXPECT_EQ(list.header()->sectionSize(0), TwipsToPixelsX(2100));

    const int both = RowOf(list, QStringLiteral("Both Ends"));
    // Each range shows as low-high, with each end in its column's pattern: 1.04 becomes "1.040",
    // an ABV of 5 becomes "5.0", a colour of 12.25 becomes "12.3" and an IBU of 20.4 becomes "20".
    // Equal ends still show both, as "1.050-1.050".
    const QStringList bothCells = {"Ale",     "1.040-1.060", "1.050-1.050", "4.5-5.0",
                                   "12-12.3", "20-35",       "2.4-2.6",     "Burton"};
    for (int c = 0; c < bothCells.size(); ++c)
        EXPECT_EQ(list.CellText(both, c + 1), bothCells[c]) << "column " << c + 1;
    const int high = RowOf(list, QStringLiteral("High Only"));
    EXPECT_EQ(list.CellText(high, 1), MissingValue) << "type 5 has no word";
    // With only the high end stored, the cell shows that end alone, with no dash.
    EXPECT_EQ(list.CellText(high, 2), QStringLiteral("1.060"));
    EXPECT_EQ(list.CellText(high, 3), QStringLiteral("1.012")) << "a lone low end";
    EXPECT_EQ(list.CellText(high, 4), MissingValue);
    EXPECT_EQ(list.CellText(high, 8), MissingValue) << "NULL water profile";
    const int none = RowOf(list, QStringLiteral("No Type"));
    EXPECT_EQ(list.CellText(none, 1), MissingValue);
    // NULL shows as MissingValue while an empty text stays empty, so the two cases remain
    // distinguishable.
    EXPECT_EQ(list.CellText(none, 8), QString()) << "an empty text stays empty";
    EXPECT_EQ(list.CellText(RowOf(list, QStringLiteral("Wine")), 1), QStringLiteral("Wine/Mead/Cider"));

    // Rows come out in name order, and the fill selects the first one.
    EXPECT_EQ(Texts(list), QStringList({"Both Ends", "High Only", "No Type", "Wine"}));
    EXPECT_EQ(list.SelectedRow(), 0);

    // Folder 0 keeps only the two styles stored with FOLDER_ID 0.
    FillStyleList(list, 0);
    EXPECT_EQ(Texts(list), QStringList({"High Only", "No Type"})) << "the top of the style folders";
    // A folder with no styles leaves a list that still has all nine columns but no rows and no
    // selected row.
    FillStyleList(list, 7);
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.columnCount(), 9);
    EXPECT_EQ(list.SelectedRow(), -1);
}

TEST_F(ListFillersTest, GrainListGroupsRecordsUnderTheirTypeInTypeOrder)
{
    // The types have IDs 1, 3, 4, 5 and 6. Type 5 is an extract (GRAIN 0), and type 6 has no
    // records. One record points to a type 9 that does not exist, and Amber has both PPG ends
    // NULL.
    db.exec(QStringLiteral(
        "INSERT INTO GRAIN_TYPES (ID, NAME, GRAIN) VALUES (1, 'Zeta Base', 1), (3, 'Alpha Crystal', 1), "
        "(4, '', 1), (5, 'Dry Extract', 0), (6, 'Unused', 1);"
        "INSERT INTO GRAINS (GRAIN, NAME, GRAIN_TYPE, PPG_LO, PPG_HI, COLOR_LO, COLOR_HI) VALUES "
        "(1, 'Pale', 1, 36, 37, 1.8, NULL), (1, 'Crystal 40', 3, 34, NULL, 40, 40), (1, 'Amber', 1, NULL, NULL, 22, 28),"
        "(1, 'Untyped', 4, 30, 30, 1, 1), (1, 'Orphan', 9, 1, 1, 1, 1), (0, 'Light DME', 5, 44, 44, 3, 4)"));
    // True lists grains and false lists extracts, chosen by the GRAIN column of both the types and
    // the records.
    FillGrainList(list, true);

    EXPECT_EQ(list.headerItem()->text(0), QStringLiteral("Grain Name"));
    // Zeta Base comes before Alpha Crystal because groups follow type ID, not type name. Amber
    // comes before Pale within its group. Unused gets no header because no record uses it.
    EXPECT_EQ(Texts(list), QStringList({"Zeta Base", "Amber", "Pale", "Alpha Crystal", "Crystal 40", "Untyped"}))
        << "groups by type ID, names within; an unnamed type has no header; a missing type hides its record";
    // Header rows carry the type name as their key and are bold, while record rows have an empty
    // key; the navigator's grain view skips rows that have a key.
    EXPECT_EQ(list.RowKey(0), QStringLiteral("Zeta Base"));
    EXPECT_TRUE(list.RowBold(0));
    // A header row shows MissingValue in its value columns, and so does Amber, whose PPG ends are
    // both NULL.
    EXPECT_EQ(list.CellText(0, 1), MissingValue);
    EXPECT_TRUE(list.RowKey(1).isEmpty());
    EXPECT_FALSE(list.RowBold(1));
    EXPECT_EQ(list.CellText(1, 1), MissingValue);
    // Pale shows both PPG ends. Its colour has no high end, so "1.8" stands alone, just as Crystal
    // 40's single PPG of 34 does below.
    EXPECT_EQ(list.CellText(2, 1), QStringLiteral("36-37"));
    EXPECT_EQ(list.CellText(2, 2), QStringLiteral("1.8"));
    EXPECT_EQ(list.CellText(4, 1), QStringLiteral("34"));
    // The fill selects row 0, the Zeta Base header.
    EXPECT_EQ(list.SelectedRow(), 0) << "the first header row is selected";

    FillGrainList(list, false);
    // The refill of the same list replaces the caption as well as the rows.
    EXPECT_EQ(list.headerItem()->text(0), QStringLiteral("Extract Name"));
    EXPECT_EQ(Texts(list), QStringList({"Dry Extract", "Light DME"}));
}

TEST_F(ListFillersTest, OtherListsShowTheirColumns)
{
    // Each table gets one record, so each list has a single row to check; NULLs sit in the water
    // CO3, the yeast description and the low yeast temperature.
    db.exec(QStringLiteral(
        "INSERT INTO WATER_PROFILES (NAME, CA, CO3, CL, MG, NA, SO4) VALUES ('Soft', 0, NULL, 61.43, 1, 2, 3);"
        "INSERT INTO SALTS (NAME, CA, CO3, CL, MG, NA, SO4) VALUES ('Gypsum', 61.5, 0, 0, 0, 0, 147.4);"
        "INSERT INTO YEAST (NAME, DESCR, FLOC, TYPE, AA_LO, AA_HI, TEMP_LO, TEMP_HI) VALUES "
        "('Plain', NULL, 'high', 1, 72.4, 76.5, NULL, 68);"
        "INSERT INTO HOPS (NAME, USAGE, AA_LO, AA_HI) VALUES ('Cascade', 'aroma', 4.27, 7);"
        "INSERT INTO SUGARS (NAME, FERMENT_LO, FERMENT_HI) VALUES ('Corn', 91.4, 91.4)"));
    struct Case {
        void (*fill)(IngredientList &);
        QStringList cells; // the first row: name, then the further columns
    };
    // A NULL water or yeast value shows as two blanks rather than MissingValue. Water and salt
    // values show as stored (61.43). Yeast TYPE 1 shows "Lager", and attenuation 72.4-76.5 rounds
    // to "72-77". Hop alpha 4.27 shows "4.3". A sugar range with equal ends still shows both,
    // "91-91".
    const Case cases[] = {
        {FillWaterProfileList, {"Soft", "0", "  ", "61.43", "1", "2", "3"}},
        {FillSaltList, {"Gypsum", "61.5", "0", "0", "0", "0", "147.4"}},
        {FillYeastList, {"Plain", "  ", "Lager", "high", "72-77", "68"}},
        {FillHopList, {"Cascade", "4.3-7", "aroma"}},
        {FillSugarList, {"Corn", "91-91"}},
    };
    for (const Case &c : cases) {
        c.fill(list);
        ASSERT_EQ(list.RowCount(), 1);
        // Matching the column count to the expected cells also checks how many columns each list
        // has.
        ASSERT_EQ(list.columnCount(), c.cells.size());
        for (int col = 0; col < c.cells.size(); ++col)
            EXPECT_EQ(list.CellText(0, col), c.cells[col]) << c.cells[0].toStdString() << " column " << col;
    }
    // The loop ended on the sugar list; refilling salts sets the salt caption and column widths
    // again.
    FillSaltList(list);
    EXPECT_EQ(list.headerItem()->text(0), QStringLiteral("Treatment Salt Name"));
    // The design width, or the caption's where that is wider.
    EXPECT_EQ(list.header()->sectionSize(0), std::max(TwipsToPixelsX(2000), list.header()->sectionSizeHint(0)));
    FillHopList(list);
    // Column 2, the hop usage, is set to 36000 twips.
    EXPECT_EQ(list.header()->sectionSize(2), TwipsToPixelsX(36000));
}

TEST_F(ListFillersTest, RefillSortsByNameAndKeepsTheDirection)
{
    // The usages sort in the reverse order of the names, so a sort by either column is visible.
    db.exec(QStringLiteral("INSERT INTO HOPS (NAME, USAGE) VALUES ('b hop', 'zz'), ('A hop', 'yy'), ('C hop', 'xx')"));
    FillHopList(list);
    EXPECT_EQ(Texts(list), QStringList({"A hop", "b hop", "C hop"})) << "names compare without regard to case";
    // Header clicks sort only once this is turned on.
    list.SetHeaderSorting(true);
    list.ColumnClick(0); // the sort column: flips
    EXPECT_EQ(Texts(list), QStringList({"C hop", "b hop", "A hop"}));
    // Descending by usage, zz, yy, xx, gives b, A, C.
    list.ColumnClick(2); // another column: keeps the direction
    EXPECT_EQ(Texts(list), QStringList({"b hop", "A hop", "C hop"}));
    // A refill goes back to the name column but keeps the descending direction the clicks left.
    FillHopList(list);
    EXPECT_EQ(Texts(list), QStringList({"C hop", "b hop", "A hop"})) << "by name again, still descending";
    EXPECT_EQ(list.SelectedRow(), 0);
}

TEST_F(ListFillersTest, FolderLookupBindsTheName)
{
    // One name equals a column name, one holds double quotes, and one holds an apostrophe, written
    // doubled inside the SQL literal; the lookup must bind the name so that none of these alters
    // its query.
    db.exec(QStringLiteral("INSERT INTO STYLES (NAME, FOLDER_ID) VALUES ('Name', 3), ('Say \"Hi\"', 4), "
                           "('It''s', 5), ('Other', 6)"));
    // The lookup ignores letter case: "name" finds 'Name'.
    EXPECT_EQ(GetStyleFolderId(QStringLiteral("name")), 3) << "a style named like a column";
    EXPECT_EQ(GetStyleFolderId(QStringLiteral("say \"hi\"")), 4);
    EXPECT_EQ(GetStyleFolderId(QStringLiteral("IT'S")), 5);
    // An empty name and an unknown one both give 0.
    EXPECT_EQ(GetStyleFolderId(QString()), 0);
    EXPECT_EQ(GetStyleFolderId(QStringLiteral("Missing")), 0);
}

TEST_F(ListFillersTest, AFailureRaisesWithTheRowsSoFarShown)
{
    // One hop row is stored, and dropping SUGARS makes the sugar query fail.
    db.exec(QStringLiteral("INSERT INTO HOPS (NAME) VALUES ('Kept'); DROP TABLE SUGARS"));
    FillHopList(list);
    // The failed sugar fill throws AppError instead of returning.
    EXPECT_THROW(FillSugarList(list), AppError);
    // Before failing, the sugar fill has already cleared the hop row and set its own caption.
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.headerItem()->text(0), QStringLiteral("Priming Sugar Name"));
}

} // namespace
