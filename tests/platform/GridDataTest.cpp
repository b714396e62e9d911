// The grid's data layer on its own: sizes, contents, markers, positional formatting,
// row operations and the display formats.
#include "platform/GridData.h"

#include <gtest/gtest.h>

namespace {

// A grain-like grid: header, three data rows, a Total row with its look.
void FillGrainLike(GridData &g)
{
    // Six columns (0 to 5) and five rows: header row 0, data rows 1 to 3, and the Total row 4.
    g.SetCols(6);
    g.SetRows(5);
    g.SetFixedRows(1);
    g.SetTextMatrix(0, 0, "Grain");
    // Marks column 3 as computed. The read-only test relies on this marker for (1, 3).
    g.SetColData(3, "READONLY");
    for (int r = 1; r <= 3; ++r) {
        g.SetTextMatrix(r, 0, QString("G%1").arg(r));
        g.SetCellData(r, 1, double(r));
        // Only G2 is checked. Later tests follow that one checked cell to see where contents move.
        g.SetCellChecked(r, 2, r == 2 ? flexChecked : flexUnchecked);
    }
    g.SetTextMatrix(4, 0, "Total");
    g.SetRowData(4, "READONLY");
    // The Total look spans columns 0 to 5 of row 4. The insert and remove tests check that it
    // stays at row 4 while the text moves.
    g.SetCellBackColor(4, 0, 4, 5, QColor(Qt::yellow));
    g.SetCellFontBold(4, 0, 4, 5, true);
    g.SetCellAlignment(4, 1, 4, 5, flexAlignRightTop);
}

} // namespace

TEST(GridData, NewGridHasOneFixedRowAndEmptyCells)
{
    GridData g(3, 4);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.TextMatrix(2, 3), "");
    EXPECT_FALSE(g.CellData(2, 3).isValid());
    EXPECT_EQ(g.CellChecked(2, 3), flexNoCheckbox);
    EXPECT_EQ(g.CellAlignment(2, 3), flexAlignGeneral);
    EXPECT_FALSE(g.CellBackColor(2, 3).isValid());
}

TEST(GridData, ContentsRoundTripAndOutOfRangeIsHarmless)
{
    GridData g(3, 3);
    g.SetTextMatrix(1, 2, "5 gal");
    g.SetCellData(1, 2, 5.0);
    g.SetCellData(2, 1, QString("A12"));
    g.SetCellChecked(2, 2, flexChecked);
    EXPECT_EQ(g.TextMatrix(1, 2), "5 gal");
    EXPECT_DOUBLE_EQ(g.CellData(1, 2).toDouble(), 5.0);
    EXPECT_EQ(g.CellData(2, 1).toString(), "A12");
    EXPECT_EQ(g.CellChecked(2, 2), flexChecked);
    // 7 is not a check state, so the cell ends with no check box rather than keeping flexChecked.
    g.SetCellChecked(2, 2, 7); // not a state: no check box
    EXPECT_EQ(g.CellChecked(2, 2), flexNoCheckbox);

    // Writes outside the grid are ignored, and reads outside it give empty text or an invalid
    // value.
    g.SetTextMatrix(9, 9, "x");
    g.SetTextMatrix(-1, 0, "x");
    EXPECT_EQ(g.TextMatrix(9, 9), "");
    EXPECT_EQ(g.TextMatrix(-1, 0), "");
    EXPECT_FALSE(g.RowData(-1).isValid());
}

TEST(GridData, ShrinkingAndGrowingKeepsWhatFits)
{
    GridData g(3, 3);
    g.SetTextMatrix(1, 1, "keep");
    g.SetTextMatrix(2, 2, "gone");
    g.SetCellBackColor(1, 1, QColor(Qt::red));
    // Shrinking to 2 x 2 drops row 2 and column 2. Cell (1, 1) keeps both its text and its colour.
    g.SetCols(2);
    g.SetRows(2);
    EXPECT_EQ(g.TextMatrix(1, 1), "keep");
    EXPECT_EQ(g.CellBackColor(1, 1), QColor(Qt::red));
    g.SetCols(3);
    g.SetRows(3);
    // Growing back gives empty cells: "gone" does not come back.
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    g.SetFixedRows(5);
    EXPECT_EQ(g.FixedRows(), 3); // never more than the rows
    // With one row left, the fixed rows drop from 3 to 1.
    g.SetRows(1);
    EXPECT_EQ(g.FixedRows(), 1);
}

TEST(GridData, ValueMatrixReadsOnlyPlainNumbers)
{
    GridData g(2, 1);
    const struct {
        const char *text;
        double value;
    } cases[] = {{"12.5", 12.5}, {" -3 ", -3.0}, {".5", 0.5}, {"5 gal", 0.0}, {"", 0.0}, {"1e3", 0.0}, {"1.2.3", 0.0}};
    for (const auto &c : cases) {
        g.SetTextMatrix(1, 0, c.text);
        EXPECT_DOUBLE_EQ(g.ValueMatrix(1, 0), c.value) << c.text;
    }
}

TEST(GridData, RangeSettersCoverTheBlockInAnyOrderAndClip)
{
    GridData g(4, 4);
    // The corners are given in reverse, (3, 3) to (1, 1), yet rows 1 to 3 and columns 1 to 3 are
    // coloured.
    g.SetCellBackColor(3, 3, 1, 1, QColor(Qt::blue));
    // Column 99 is clipped to column 3, so all of row 2 turns italic.
    g.SetCellFontItalic(2, 0, 2, 99, true);
    g.SetTextRange(1, 1, 2, 2, "0");
    g.SetCellCheckedRange(3, 0, 3, 1, flexUnchecked);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const bool inBlock = r >= 1 && c >= 1;
            EXPECT_EQ(g.CellBackColor(r, c).isValid(), inBlock) << r << "," << c;
            EXPECT_EQ(g.CellFontItalic(r, c), r == 2);
            EXPECT_EQ(g.TextMatrix(r, c), (r >= 1 && r <= 2 && c >= 1 && c <= 2) ? "0" : "");
            EXPECT_EQ(g.CellChecked(r, c), (r == 3 && c <= 1) ? flexUnchecked : flexNoCheckbox);
        }
    }
    // Clearing the formatting resets the look but leaves the text "0" in place.
    g.ClearFormatting(0, 0, 3, 3);
    EXPECT_FALSE(g.CellBackColor(2, 2).isValid());
    EXPECT_EQ(g.TextMatrix(2, 2), "0");
}

TEST(GridData, ReadOnlyMarkersOnRowsAndColumns)
{
    GridData g;
    FillGrainLike(g);
    EXPECT_TRUE(g.IsReadOnlyMarked(1, 3)); // computed column
    EXPECT_TRUE(g.IsReadOnlyMarked(4, 0)); // Total row
    EXPECT_FALSE(g.IsReadOnlyMarked(1, 1));
    // Only the exact upper-case "READONLY" counts as a marker.
    g.SetRowData(2, "readonly"); // the marker is exact
    EXPECT_FALSE(g.IsReadOnlyMarked(2, 1));
}

TEST(GridData, InsertMovesContentsButNotFormatting)
{
    GridData g;
    FillGrainLike(g);
    // Inserting at 2 shifts old rows 2 to 4 down to rows 3 to 5, so 5 rows become 6.
    g.InsertRow(2);
    ASSERT_EQ(g.Rows(), 6);
    // Contents moved down one row, row data with them.
    EXPECT_EQ(g.TextMatrix(1, 0), "G1");
    EXPECT_EQ(g.TextMatrix(2, 0), "");
    EXPECT_FALSE(g.CellData(2, 1).isValid());
    EXPECT_EQ(g.CellChecked(2, 2), flexNoCheckbox);
    EXPECT_EQ(g.TextMatrix(3, 0), "G2");
    EXPECT_EQ(g.CellChecked(3, 2), flexChecked);
    EXPECT_DOUBLE_EQ(g.CellData(3, 1).toDouble(), 2.0);
    EXPECT_EQ(g.TextMatrix(5, 0), "Total");
    EXPECT_EQ(g.RowData(5).toString(), "READONLY");
    EXPECT_FALSE(g.RowData(4).isValid());
    // The Total look stayed at row 4; the new last row has the default look.
    EXPECT_TRUE(g.CellFontBold(4, 0));
    EXPECT_EQ(g.CellBackColor(4, 3), QColor(Qt::yellow));
    EXPECT_EQ(g.CellAlignment(4, 2), flexAlignRightTop);
    EXPECT_FALSE(g.CellFontBold(5, 0));
    EXPECT_FALSE(g.CellBackColor(5, 3).isValid());
}

TEST(GridData, AddItemSplitsTabsAndAppendsByDefault)
{
    GridData g(1, 3);
    // Four fields meet three columns, so "d" is dropped. With no index the row is appended as row
    // 1.
    g.AddItem("a\tb\tc\td");
    // Index 1 puts "x" before the "a" row, which moves down to row 2.
    g.AddItem("x", 1);
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextBlock(1, 0, 2, 2), (std::vector<QStringList>{{"x", "", ""}, {"a", "b", "c"}}));
}

TEST(GridData, RemoveMovesContentsUpAndKeepsFormattingPositional)
{
    GridData g;
    FillGrainLike(g);
    // The hidden flag is set on G2's row, which is then removed.
    g.SetRowHidden(2, true);
    g.RemoveItem(2);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(2, 0), "G3");
    EXPECT_EQ(g.TextMatrix(3, 0), "Total");
    EXPECT_EQ(g.RowData(3).toString(), "READONLY");
    EXPECT_TRUE(g.RowHidden(2));        // the flag belongs to the position
    EXPECT_FALSE(g.CellFontBold(3, 0)); // the bold look stayed at row 4, which is gone
    // G3 was unchecked and now sits at row 2.
    EXPECT_EQ(g.CellChecked(2, 2), flexUnchecked);
}

TEST(GridData, SwapOrderAndCopyMoveContentsOnly)
{
    GridData g;
    FillGrainLike(g);
    g.SetRowData(1, "one");
    g.SetCellBackColor(1, 0, QColor(Qt::green));

    // Only the contents swap. Row data and the back colour of row 1 stay where they were.
    g.SwapRows(1, 3);
    EXPECT_EQ(g.TextMatrix(1, 0), "G3");
    EXPECT_EQ(g.TextMatrix(3, 0), "G1");
    EXPECT_DOUBLE_EQ(g.CellData(3, 1).toDouble(), 1.0);
    EXPECT_EQ(g.RowData(1).toString(), "one"); // row data stays on a reorder
    EXPECT_EQ(g.CellBackColor(1, 0), QColor(Qt::green));

    // Rows 1..3 now G3, G2, G1; order them back by absolute source rows.
    g.OrderRows(1, {3, 2, 1});
    EXPECT_EQ(g.TextBlock(1, 0, 3, 0), (std::vector<QStringList>{{"G1"}, {"G2"}, {"G3"}}));
    EXPECT_EQ(g.CellChecked(2, 2), flexChecked);

    // Copies row 1 into row 2, check state included. Row 1 is left as it was.
    g.CopyRowContents(1, 2);
    EXPECT_EQ(g.TextMatrix(2, 0), "G1");
    EXPECT_EQ(g.CellChecked(2, 2), flexUnchecked);
    EXPECT_EQ(g.TextMatrix(1, 0), "G1");
}

TEST(GridData, ColumnFormatChangesOnlyTheDisplay)
{
    GridData g(2, 2);
    // "#.0" shows one decimal. 0.25 becomes 0.3 and -1.25 becomes -1.3, so halves round away from
    // zero. -0.04 shows "0.0" without a minus, and 99.96 carries over to 100.0.
    g.SetColFormat(1, "#.0");
    const struct {
        const char *text;
        const char *shown;
    } cases[] = {
        {"12.3456", "12.3"}, {"0.25", "0.3"},    {"0.04", "0.0"}, {"-0.04", "0.0"}, {"2.05", "2.1"},
        {"-1.25", "-1.3"},   {"99.96", "100.0"}, {"abc", "abc"},  {"", ""},         {"7", "7.0"},
    };
    for (const auto &c : cases) {
        g.SetTextMatrix(1, 1, c.text);
        EXPECT_EQ(g.DisplayText(1, 1), c.shown) << c.text;
        // Only the display changes: the stored text stays as it was written.
        EXPECT_EQ(g.TextMatrix(1, 1), c.text);
    }
    g.SetTextMatrix(0, 1, "1.234"); // headers are never formatted
    EXPECT_EQ(g.DisplayText(0, 1), "1.234");
}

TEST(GridData, FormatNumberPatterns)
{
    const struct {
        double value;
        const char *pattern;
        const char *text;
    } cases[] = {
        {1.005, "#.00", "1.01"},         {0.125, "0.00", "0.13"},  {2.5, "0", "3"},
        {1.2, "0.##0", "1.200"},         {0.5, "#.0", "0.5"},      {3.14159, "0.0% abv", "3.1% abv"},
        {12345.678, "#.00", "12345.68"}, {-0.001, "0.00", "0.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GridData::FormatNumber(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

namespace {
// Counts only cell-change notices. The other hooks are empty so that a test can override just the
// one it watches.
struct CountingListener : GridListener {
    int cells = 0;
    void GridCellsChanged(int, int, int, int) override { ++cells; }
    void GridRowsAboutToBeInserted(int, int) override {}
    void GridRowsInserted() override {}
    void GridRowsAboutToBeRemoved(int, int) override {}
    void GridRowsRemoved() override {}
    void GridAboutToReset() override {}
    void GridReset() override {}
    void GridRowLayoutChanged(int) override {}
    void GridColLayoutChanged(int) override {}
};
} // namespace

// Growing by copies of one row moves the rows below whole (a closing row keeps its look
// with its text) and tells the listener once.
TEST(GridData, DuplicateRowCopiesOneRowAndMovesTheRestDownWhole)
{
    GridData g(4, 3);
    g.SetTextMatrix(1, 0, "blank row");
    g.SetCellData(1, 2, 5);
    g.SetCellChecked(1, 1, flexUnchecked);
    // The back colour belongs to the source row, so the copies must carry it too.
    g.SetCellBackColor(1, 2, Qt::yellow);
    g.SetTextMatrix(2, 0, "Residual");
    g.SetCellFontItalic(2, 0, true);
    g.SetTextMatrix(3, 0, "Total");
    g.SetRowData(3, "READONLY");
    g.SetCellFontBold(3, 0, 3, 2, true);
    // Total's hidden flag and bold look must move with it to row 6. Here they travel with the row,
    // unlike in InsertRow.
    g.SetRowHidden(3, true);
    struct InsertListener : CountingListener {
        std::vector<std::pair<int, int>> inserts;
        void GridRowsAboutToBeInserted(int at, int count) override { inserts.emplace_back(at, count); }
    } listener;
    g.SetListener(&listener);

    // Three copies of row 1 go in after it, so 4 rows become 7. The listener hears a single insert
    // of 3 rows at row 2.
    g.DuplicateRow(1, 3);
    ASSERT_EQ(g.Rows(), 7);
    EXPECT_EQ(listener.inserts, (std::vector<std::pair<int, int>>{{2, 3}}));
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(g.TextMatrix(r, 0), "blank row") << r;
        EXPECT_EQ(g.CellData(r, 2).toInt(), 5) << r;
        EXPECT_EQ(g.CellChecked(r, 1), flexUnchecked) << r;
        EXPECT_EQ(g.CellBackColor(r, 2), QColor(Qt::yellow)) << r;
    }
    EXPECT_EQ(g.TextMatrix(5, 0), "Residual");
    EXPECT_TRUE(g.CellFontItalic(5, 0));
    EXPECT_EQ(g.TextMatrix(6, 0), "Total");
    EXPECT_EQ(g.RowData(6).toString(), "READONLY");
    EXPECT_TRUE(g.CellFontBold(6, 2));
    EXPECT_TRUE(g.RowHidden(6));
    // Row 4 is now a copy of row 1, so it is neither hidden nor bold.
    EXPECT_FALSE(g.RowHidden(4));
    EXPECT_FALSE(g.CellFontBold(4, 2));
    // A count of zero adds nothing.
    g.DuplicateRow(1, 0);
    // Row 9 is outside the grid, so nothing is added.
    g.DuplicateRow(9, 2);
    EXPECT_EQ(g.Rows(), 7);
    g.SetListener(nullptr);
}

TEST(GridData, UpdateBlockSendsOneNotice)
{
    GridData g(10, 10);
    CountingListener listener;
    g.SetListener(&listener);
    g.BeginUpdate();
    // Updates nest: only the last EndUpdate sends a notice.
    g.BeginUpdate();
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            g.SetTextMatrix(r, c, "x");
    g.EndUpdate();
    // After the inner EndUpdate, none of the 100 edits has been reported yet.
    EXPECT_EQ(listener.cells, 0);
    g.EndUpdate();
    EXPECT_EQ(listener.cells, 1);
    // Outside an update block, a whole 2 x 2 block still sends one notice. It starts at (1, 1), so
    // "d" lands at (2, 2).
    g.SetTextBlock(1, 1, {{"a", "b"}, {"c", "d"}});
    EXPECT_EQ(listener.cells, 2);
    EXPECT_EQ(g.TextMatrix(2, 2), "d");
    g.SetListener(nullptr);
}
