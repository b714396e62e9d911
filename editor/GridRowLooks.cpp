/*
 * Gives grid rows the looks their table entry describes: row colours from FirstCol on, read-only
 * colours on computed cells, italics and alignment, and, for the closing rows (the last
 * Closing.size() rows), bold plus the ReadOnlyMarker row data. Looks stay with positions, so
 * callers re-apply them after contents move. DataRowLook and ClosingRowLooks give full looks,
 * MarkClosingRows only the marking, and PaintGridColours repaints colours alone when the palette
 * changes.
 */
#include "editor/GridRowLooks.h"

#include "editor/DocumentInside.h"
#include "editor/GridColumns.h"
#include "platform/FlexGrid.h"

namespace {

void PaintRow(GridData &d, int r, const QColor &back, const QColor &fore)
{
    d.SetCellBackColor(r, FirstCol, r, d.Cols() - 1, back);
    d.SetCellForeColor(r, FirstCol, r, d.Cols() - 1, fore);
}

// The first column left and the others right, or all left in a grid of free text.
void AlignRow(GridData &d, int r, const GridDescription &grid)
{
    if (!grid.NumbersRight) {
        d.SetCellAlignment(r, FirstCol, r, d.Cols() - 1, flexAlignLeftTop);
        return;
    }
    d.SetCellAlignment(r, FirstCol, flexAlignLeftTop);
    d.SetCellAlignment(r, FirstCol + 1, r, d.Cols() - 1, flexAlignRightTop);
}

void SetItalicColumns(GridData &d, int r, const QList<int> &italic)
{
    // Clears italics across the whole row first, so a position that held another role keeps no
    // stale italic cells.
    d.SetCellFontItalic(r, FirstCol, r, d.Cols() - 1, false);
    for (int c : italic)
        d.SetCellFontItalic(r, c, true);
}

int FirstClosingRow(const GridData &d, const GridDescription &grid)
{
    // Closing rows fill the bottom: with 10 rows and 2 closing entries they sit at positions 8 and
    // 9.
    return d.Rows() - int(grid.Closing.size());
}

void PaintComputedCells(GridData &d, int r, const GridDescription &grid, const GridPalette &p)
{
    for (int c : grid.Computed) {
        d.SetCellBackColor(r, c, p.ReadOnlyBg);
        d.SetCellForeColor(r, c, p.ReadOnlyFg);
    }
}

void PaintClosingRow(GridData &d, int r, const ClosingRow &closing, const GridPalette &p)
{
    PaintRow(d, r, closing.Total ? p.TotalBg : p.ReadOnlyBg, closing.Total ? p.TotalFg : p.ReadOnlyFg);
}

// Colours, marker and bold: what makes position r the closing row it is.
void MarkClosingRow(GridData &d, int r, const ClosingRow &closing, const GridPalette &p)
{
    PaintClosingRow(d, r, closing, p);
    d.SetRowData(r, ReadOnlyMarker);
    d.SetCellFontBold(r, FirstCol, r, d.Cols() - 1, true);
}

} // namespace

void DataRowLook(GridData &d, int r, const GridDescription &grid, const GridPalette &p)
{
    // Row colours go first so the computed cells' read-only colours painted next lie over them;
    // clearing row data and bold undoes a former closing row's marker.
    PaintRow(d, r, QColor(), QColor());
    PaintComputedCells(d, r, grid, p);
    d.SetRowData(r, QVariant());
    d.SetCellFontBold(r, FirstCol, r, d.Cols() - 1, false);
    SetItalicColumns(d, r, grid.Computed);
    AlignRow(d, r, grid);
    for (int c : grid.CheckColumns)
        d.SetCellPictureAlignment(r, c, flexAlignCenterCenter);
}

void ClosingRowLooks(GridData &d, const GridDescription &grid, const GridPalette &p)
{
    int r = FirstClosingRow(d, grid);
    for (const ClosingRow &closing : grid.Closing) {
        MarkClosingRow(d, r, closing, p);
        SetItalicColumns(d, r, grid.ClosingItalic);
        AlignRow(d, r, grid);
        ++r;
    }
}

void MarkClosingRows(GridData &d, const GridDescription &grid, const GridPalette &p)
{
    int r = FirstClosingRow(d, grid);
    for (const ClosingRow &closing : grid.Closing) {
        MarkClosingRow(d, r, closing, p);
        for (int c : grid.CheckColumns)
            d.SetCellChecked(r, c, flexNoCheckbox);
        ++r;
    }
}

void PaintGridColours(GridData &d, const GridDescription &grid, const GridPalette &p)
{
    const int closingFrom = FirstClosingRow(d, grid);
    // Only computed cells of data rows are repainted; other colours of the data rows are left as
    // they are.
    for (int r = d.FixedRows(); r < closingFrom; ++r)
        PaintComputedCells(d, r, grid, p);
    int r = closingFrom;
    for (const ClosingRow &closing : grid.Closing)
        PaintClosingRow(d, r++, closing, p);
    if (grid.PaintSpecialRows)
        grid.PaintSpecialRows(d, p);
}
