/*
 * Auto-sizes every grid column, sums the widths of the visible ones plus the frame as the width
 * needed, then shares any spare client width equally over all columns, hidden ones too.
 */
#include "core/FitGridColumns.h"

#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <cmath>

double FitColumnGapPixels()
{
    return 7.0 * LogicalDpiX() / TwipsPerInch;
}

void SpreadColumnWidths(std::vector<int> &widths, int clientWidth, double gap)
{
    if (widths.empty())
        return;
    double total = 0.0;
    for (int w : widths)
        total += w + gap;
    // Each column counts its gap too: widths 50 and 60 with gap 10 total 130, so a client width of
    // 200 adds nearbyint(70 / 2) = 35 to each.
    if (total >= clientWidth)
        return;
    // nearbyint rounds in the default mode: to nearest, halves to even.
    const int extra = int(std::nearbyint((clientWidth - total) / double(widths.size())));
    for (int &w : widths)
        w += extra;
}

int FitGridColumns(FlexGrid &grid)
{
    const int cols = grid.Cols();
    int needed = 2 * grid.frameWidth();
    if (cols <= 0)
        return needed;
    grid.AutoSize(0, cols - 1);
    std::vector<int> widths(cols);
    for (int c = 0; c < cols; ++c) {
        widths[c] = grid.ColWidth(c);
        if (!grid.Data().ColHidden(c))
            needed += widths[c];
    }
    // The auto-sized widths are kept so that only columns the spreading changed are set again.
    const std::vector<int> sized = widths;
    SpreadColumnWidths(widths, grid.ClientWidth(), FitColumnGapPixels());
    for (int c = 0; c < cols; ++c)
        if (widths[c] != sized[c])
            grid.SetColWidth(c, widths[c]);
    return needed;
}
