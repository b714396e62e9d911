// The grid colours of the settings, painted again over every grid of the window: the
// computed cells and the read-only closing rows in the read-only colours, the total rows
// in the total colours.
#include "editor/frmDocument.h"

#include "editor/GridDescription.h"
#include "platform/FlexGrid.h"

namespace {

void Paint(GridData &d, int r1, int c1, int r2, int c2, const QColor &back, const QColor &fore)
{
    if (r1 > r2 || c1 > c2)
        return;
    d.SetCellBackColor(r1, c1, r2, c2, back);
    d.SetCellForeColor(r1, c1, r2, c2, fore);
}

} // namespace

void frmDocument::GridColorsChanged()
{
    const GridPalette p = CurrentGridPalette();
    for (const GridDescription &g : GridDescriptions()) {
        FlexGrid *grid = this->*g.Grid;
        GridData &d = grid->Data();
        const int rows = d.Rows();
        const int last = d.Cols() - 1;
        if (g.Grid == &frmDocument::gridWater) {
            // Treatment Needed above Treatment Totals.
            Paint(d, rows - 2, g.FixedCols, rows - 2, last, p.ReadOnlyBg, p.ReadOnlyFg);
            Paint(d, rows - 1, g.FixedCols, rows - 1, last, p.TotalBg, p.TotalFg);
            continue;
        }
        const int closing = rows - int(g.Closing.size());
        for (int c : g.Computed)
            Paint(d, grid->FixedRows(), c, closing - 1, c, p.ReadOnlyBg, p.ReadOnlyFg);
        for (int r = closing; r < rows; ++r) {
            const bool total = g.Closing[size_t(r - closing)].Total;
            Paint(d, r, 0, r, last, total ? p.TotalBg : p.ReadOnlyBg, total ? p.TotalFg : p.ReadOnlyFg);
        }
    }
}
