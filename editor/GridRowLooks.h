#pragma once
// The looks of a grid's rows as its table entry gives them: data rows with their computed
// cells in the read-only colours, closing rows (Total, Residual) in the total or
// read-only colours, bold and marked READONLY. Looks stay with the positions while
// contents move, so the positions whose role changed get their looks again.
#include "editor/GridDescription.h"

class GridData;

// The looks of the data row at position r.
void DataRowLook(GridData &d, int r, const GridDescription &grid, const GridPalette &p);
// The full looks of the closing rows, the last rows of the grid.
void ClosingRowLooks(GridData &d, const GridDescription &grid, const GridPalette &p);
// The closing rows of a shortened grid: colours, marker and bold, and no check boxes;
// italics and alignment stay as the positions had them.
void MarkClosingRows(GridData &d, const GridDescription &grid, const GridPalette &p);
// The colours of the settings on the grid's computed cells, closing rows and special rows
// (when the settings change).
void PaintGridColours(GridData &d, const GridDescription &grid, const GridPalette &p);
