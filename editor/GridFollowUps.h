#pragma once
// Each grid's own processing of an accepted cell change (the FollowUp of its table
// entry, GridDescription.h): look-ups that fill other cells of the row, recalculation.
// The shared AfterEdit handling has already recorded the cell; it marks the document
// changed afterwards unless a follow-up answers Done.
#include "editor/GridDescription.h"

// Grain and extract grids (GrainGrids.cpp): the name's PPG and colour from GRAINS, the
// row's points and colour units, the totals, gravity and colour.
FollowUpResult FermentableFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change);
// Hop grid (HopGrid.cpp): alpha acid from another row of the hop or from HOPS, hop form,
// socks, dry hopping, bitterness.
FollowUpResult HopFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change);
// Brew log (LogGrid.cpp): a pitched yeast's attenuation sets the finished gravity.
FollowUpResult LogFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change);
// The brew log's yeast list for a row: "|name - description" for each yeast of the
// style's type (every yeast without a style type) in a "Pitched Yeast" row, else "".
QString PitchedYeastList(frmDocument &doc, int Row);
// Whether a brew-log row's action is "Pitched Yeast" (its notes name the yeast).
bool IsPitchedYeastRow(const FlexGrid *grid, int Row);
// Priming-sugar and keg-pressure grids (CarbonationGrids.cpp).
FollowUpResult PrimingFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change);
FollowUpResult PressureFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change);
// Water grid (WaterGrid.cpp): a profile's ions from WATER_PROFILES, the treatment needed.
FollowUpResult WaterFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change);
// Treatment grid (TreatmentGrid.cpp): a salt's yields from SALTS, the row and the totals.
FollowUpResult TreatmentFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change);
