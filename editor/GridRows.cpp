// Adding and removing one row of a row-based grid, each an undoable step. Cell contents
// (text, data value, check state) move between positions; looks and row data stay with
// the position, so the positions whose role changed (data row, Residual, Total) get
// their look again afterwards (GridRowLooks.cpp). What differs per grid comes from its
// table entry (GridDescription.h).
#include "editor/DocumentInside.h"

#include "core/AppSettings.h"
#include "editor/DocumentHost.h"
#include "editor/GridDescription.h"
#include "editor/GridRowLooks.h"
#include "editor/RecipeGridSupport.h"
#include "platform/FlexGrid.h"

#include <QTabWidget>

namespace {

// The grid's table entry when it has row commands; nullptr otherwise.
const GridDescription *RowGrid(const frmDocument &doc, const FlexGrid *grid)
{
    const GridDescription *g = DescriptionOf(doc, grid);
    return g && g->RowTab >= 0 ? g : nullptr;
}

} // namespace

int frmDocument::ClosingRows(const FlexGrid *grid) const
{
    const GridDescription *g = DescriptionOf(*this, grid);
    return g ? int(g->Closing.size()) : 0;
}

FlexGrid *frmDocument::RowGridOfTab(int tab) const
{
    for (const GridDescription &g : GridDescriptions()) {
        if (g.RowTab >= 0 && g.RowTab == tab)
            return this->*g.Grid;
    }
    return nullptr;
}

void frmDocument::InsertRow()
{
    FlexGrid *grid = RowGridOfTab(SSTab1->currentIndex());
    if (!grid)
        return;
    FlushEdits();
    InsertRowForGrid(grid);
}

void frmDocument::DeleteRow()
{
    FlexGrid *grid = RowGridOfTab(SSTab1->currentIndex());
    if (!grid)
        return;
    FlushEdits();
    DeleteRowForGrid(grid);
}

void frmDocument::InsertRowForGrid(FlexGrid *grid)
{
    InsertRowForGrid(grid, SettingsOrDefaults().AppendRows);
}

void frmDocument::InsertRowForGrid(FlexGrid *grid, bool append)
{
    const GridDescription *g = RowGrid(*this, grid);
    if (!g)
        return;
    const int n = grid->Rows();
    const int fixed = grid->FixedRows();
    const int closing = int(g->Closing.size());

    // Recorded first, with the current row as it was.
    RecordEdit(grid->objectName(), false, true, ectGrid, ectInsertRow, -1, 0, 0, 0, 0, grid->Row(), append ? 1 : 0);
    // Where the new row goes: never below the first closing row.
    if (grid->Row() >= n)
        grid->SetRow(n - 1);
    grid->SetRows(n + 1);
    if (grid->Row() < fixed)
        grid->SetRow(fixed);
    if (append) {
        grid->SetRow(n);
        if (closing > 0)
            grid->SetRow(n - 1);
    }
    if (grid->Row() > n - closing)
        grid->SetRow(n - closing);
    // Contents move down one row.
    const int at = grid->Row();
    for (int r = grid->Rows() - 2; r >= at; --r)
        grid->Data().CopyRowContents(r, r + 1);
    // The new row is empty (check states follow with the looks).
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->SetTextMatrix(at, c, QString());
        grid->SetCellData(at, c, QVariant());
    }
    // The position that became a data row, the closing rows, the new row's defaults.
    GridData &d = grid->Data();
    const GridPalette palette = CurrentGridPalette();
    DataRowLook(d, d.Rows() - 1 - closing, *g, palette);
    ClosingRowLooks(d, *g, palette);
    if (g->NewRowDefaults)
        g->NewRowDefaults(*this, d, at);
    // The new row's first cell is current, and it can be deleted again.
    grid->SetCol(0);
    Host().EnableDelete(true);
    MarkChanged();
}

void frmDocument::DeleteRowForGrid(FlexGrid *grid)
{
    const GridDescription *g = RowGrid(*this, grid);
    if (!g)
        return;
    const int row = grid->Row();
    const int fixed = grid->FixedRows();
    const int closing = int(g->Closing.size());
    // Only a data row goes: a closing row (Total, Residual) or a grid without data rows
    // is refused, whoever asks.
    if (row < fixed || row >= grid->Rows() - closing || grid->RowData(row).toString() == ReadOnlyMarker)
        return;

    {
        const CompoundEditScope deletion(*this, ectDeleteRow);
        grid->Select(row, grid->FixedCols(), row, grid->Cols() - 1);
        // The row's figures leave the totals here, each cell recorded for undo.
        ClearGridSelection(grid, true);
        RecordEdit(grid->objectName(), false, true, ectGrid, ectDeleteRow, -1, 0, 0, 0, 0, row, 0);
    }

    for (int r = row; r <= grid->Rows() - 2; ++r)
        grid->Data().CopyRowContents(r + 1, r);
    grid->SetRows(grid->Rows() - 1);
    MarkClosingRows(grid->Data(), *g, CurrentGridPalette());

    if (!DeleteAllowedAt(grid, row, closing))
        Host().EnableDelete(false);
    if (g->RecalcAfterDelete)
        g->RecalcAfterDelete(*this, grid);
    MarkChanged();
}
