#pragma once
// Fits a grid's columns to its width: every column is auto-sized to its contents and,
// when they leave room, the spare width is shared out equally.
#include <vector>

class FlexGrid;

// Auto-sizes every column of the grid, then spreads the spare client width over all
// columns. Nothing happens for a grid without columns. Returns the width the grid needs,
// its frame included, to show every column at its auto-sized width.
int FitGridColumns(FlexGrid &grid);

// The spreading step on plain pixel widths. Each column counts its width plus `gap`
// (the 7-twip allowance between columns, in pixels); when that total is less than
// clientWidth, every width grows by (clientWidth - total) / count, rounded to the
// nearest pixel with halves to even. Otherwise the widths stay.
void SpreadColumnWidths(std::vector<int> &widths, int clientWidth, double gap);

// The 7-twip allowance in pixels at the screen's logical DPI.
double FitColumnGapPixels();
