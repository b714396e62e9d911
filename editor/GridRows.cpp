// Adding and removing one row of a row-based grid, each an undoable step. Cell contents
// move between positions while row data and looks stay with the position. Grids that
// end in closing rows (Total, Residual) need those rows' looks moved as well, which
// comes with their own row rules; until then their rows are left as they are.
#include "recipe/frmDocument.h"

#include "platform/FlexGrid.h"
#include "shell/frmMain.h"

namespace {

// The row-based grids without closing rows.
bool IsPlainRowGrid(const frmDocument &doc, const FlexGrid *grid)
{
    return grid && (grid == doc.gridTreatment || grid == doc.gridAdjuncts || grid == doc.gridLog);
}

bool IsReadOnlyPosition(const FlexGrid *grid, int row, int col)
{
    return grid->RowData(row).toString() == ReadOnlyMarker || grid->ColData(col).toString() == ReadOnlyMarker;
}

} // namespace

void frmDocument::InsertRowForGrid(FlexGrid *grid)
{
    if (!IsPlainRowGrid(*this, grid))
        return;
    const int n = grid->Rows();
    const int fixed = grid->FixedRows();
    const bool append = MainForm() ? MainForm()->AppendRows : true;
    RecordEdit(grid->objectName(), false, true, ectGrid, ectInsertRow, -1, 0, 0, 0, 0, grid->Row(), append ? 1 : 0);
    if (grid->Row() >= n)
        grid->SetRow(n - 1);
    grid->SetRows(n + 1);
    if (grid->Row() < fixed)
        grid->SetRow(fixed);
    if (append)
        grid->SetRow(n);
    const int at = grid->Row();
    for (int r = grid->Rows() - 2; r >= at; --r)
        grid->Data().CopyRowContents(r, r + 1);
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->SetTextMatrix(at, c, QString());
        grid->SetCellData(at, c, QVariant());
    }
    grid->SetCol(0);
    if (MainForm())
        MainForm()->EnableDelete(true);
    MarkChanged();
}

void frmDocument::DeleteRowForGrid(FlexGrid *grid)
{
    if (!IsPlainRowGrid(*this, grid))
        return;
    const int row = grid->Row();
    if (row < grid->FixedRows() || row >= grid->Rows() || grid->RowData(row).toString() == ReadOnlyMarker)
        return;
    const bool opened = BeginEdit(ectDeleteRow);
    // The row's writable cells are emptied first, each recorded, so undo brings them back.
    grid->Select(row, grid->FixedCols(), row, grid->Cols() - 1);
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
        if (IsReadOnlyPosition(grid, row, c))
            continue;
        const int check = grid->CellChecked(row, c);
        if (check != flexNoCheckbox) {
            grid->SetCellChecked(row, c, check == flexChecked ? flexUnchecked : flexChecked);
            RecordGridCellEdit(grid, row, c, QString::number(check));
        } else if (!grid->TextMatrix(row, c).isEmpty()) {
            const QString old = grid->TextMatrix(row, c);
            grid->SetTextMatrix(row, c, QString());
            grid->SetCellData(row, c, QVariant());
            RecordGridCellEdit(grid, row, c, old);
        }
    }
    RecordEdit(grid->objectName(), false, true, ectGrid, ectDeleteRow, -1, 0, 0, 0, 0, row, 0);
    EndEdit(opened);
    for (int r = row; r <= grid->Rows() - 2; ++r)
        grid->Data().CopyRowContents(r + 1, r);
    grid->SetRows(grid->Rows() - 1);
    if (grid->Row() >= grid->Rows())
        grid->SetRow(grid->Rows() - 1);
    if (MainForm())
        MainForm()->EnableDelete(grid->Rows() > grid->FixedRows());
    MarkChanged();
}
