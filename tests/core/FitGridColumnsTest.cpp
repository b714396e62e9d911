// Fitting grid columns: the spreading rule on plain widths, and the whole routine on a grid.
#include "core/FitGridColumns.h"
#include "platform/FlexGrid.h"

#include <gtest/gtest.h>

#include <numeric>

// The cases show how the spare width is found and spread. The gap is taken once per column, so 200
// - 100 - 2 × 1.0 = 98 is shared as 49 each. An odd share rounds half to even. A negative or zero
// spare leaves the widths as they are, and an empty list stays empty.
TEST(FitGridColumns, SpreadsTheSpareWidthWithHalvesToEven)
{
    // Each case gives the widths before, the client width, the gap per column and the widths
    // expected after spreading.
    const struct {
        std::vector<int> widths;
        int client;
        double gap;
        std::vector<int> expected;
    } cases[] = {
        {{50, 50}, 200, 0.0, {100, 100}},
        {{50, 50}, 200, 1.0, {99, 99}},        // 98 / 2 = 49
        {{10, 10}, 25, 0.0, {12, 12}},         // 2.5 rounds to 2
        {{10, 10}, 27, 0.0, {14, 14}},         // 3.5 rounds to 4
        {{10, 20, 30}, 61, 0.0, {10, 20, 30}}, // 1 / 3 rounds to 0
        {{100, 120}, 200, 0.0, {100, 120}},    // already wider than the client area
        {{100, 100}, 200, 0.0, {100, 100}},    // exactly full: no change
        {{}, 100, 0.0, {}},
    };
    for (const auto &c : cases) {
        // SpreadColumnWidths changes the vector in place, so each case works on a copy and the
        // table stays intact.
        std::vector<int> widths = c.widths;
        SpreadColumnWidths(widths, c.client, c.gap);
        EXPECT_EQ(widths, c.expected) << "client " << c.client;
    }
}

TEST(FitGridColumns, GridWithoutColumnsIsLeftAlone)
{
    // With zero columns there is nothing to measure or spread, and the column count must stay
    // zero.
    FlexGrid grid;
    grid.SetCols(0);
    FitGridColumns(grid);
    EXPECT_EQ(grid.Cols(), 0);
}

TEST(FitGridColumns, NarrowContentsFillTheClientWidth)
{
    FlexGrid grid;
    grid.resize(600, 200);
    grid.SetCols(3);
    grid.SetRows(2);
    grid.SetTextMatrix(0, 0, "A");
    grid.SetTextMatrix(0, 1, "A");
    grid.SetTextMatrix(1, 2, "xx");
    grid.show();
    // The three short texts leave most of the 600 wide client area spare, so fitting must widen
    // the columns.
    FitGridColumns(grid);
    int sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += grid.ColWidth(c);
    // The tolerance of 3 * 2 lets the total differ from the client width by up to two for each of
    // the three columns.
    EXPECT_NEAR(sum, grid.ClientWidth(), 3 * 2);
    // Columns 0 and 1 both hold "A", so they measure the same, and an even share of the spare
    // keeps them equal.
    EXPECT_EQ(grid.ColWidth(0), grid.ColWidth(1)); // equal contents, equal share
}

TEST(FitGridColumns, WideContentsKeepTheirAutoSizedWidths)
{
    FlexGrid grid;
    grid.resize(200, 200);
    grid.SetCols(2);
    grid.SetRows(2);
    grid.SetTextMatrix(1, 0, QString(60, QChar('W')));
    grid.SetTextMatrix(1, 1, "short");
    grid.show();
    grid.AutoSize(0, 1);
    const int w0 = grid.ColWidth(0);
    const int w1 = grid.ColWidth(1);
    // This precondition makes sure there is no spare width, so the routine must keep the
    // auto-sized widths, as in the spreading case that is already wider than the client area.
    ASSERT_GT(w0 + w1, grid.ClientWidth());
    FitGridColumns(grid);
    EXPECT_EQ(grid.ColWidth(0), w0);
    EXPECT_EQ(grid.ColWidth(1), w1);
}
