#pragma once
// The recipe calculations of a document window: gravity, alcohol and colour; bitterness;
// carbonation; water ions. Each routine reads the window's cells, fields and parsed values
// and writes computed cells, fields and values back; nothing is cached, every figure is
// rebuilt from the cells. They never show a message: missing input empties the computed
// cell or field. Computed grid cells hold the full-precision decimal text of their number;
// the column format decides what is shown.
//
// The formulas themselves, on plain numbers, are in RecipeFormulas.h.
#include "platform/Colors.h"
#include "recipe/RecipeFormulas.h"

class FlexGrid;
class frmDocument;

// --- Gravity, alcohol and colour (gridGrain, gridExtract) ---

// Points cell of a row; unless SkipTotal, then the Points total.
void CalcRowPoints(frmDocument &doc, FlexGrid *grid, int Row, bool IsGrain, bool SkipTotal);
// HCU cell of a row; unless SkipTotal, then the HCU total.
void CalcRowHCU(frmDocument &doc, FlexGrid *grid, int Row, bool SkipTotal);
// Total-row cells of the Points (3), HCU (5) and IBU (7, gridHops) columns.
void SumPointsColumn(frmDocument &doc, FlexGrid *grid);
void SumHCUColumn(frmDocument &doc, FlexGrid *grid);
void SumIBUColumn(frmDocument &doc, FlexGrid *grid);
void RecalcAllPoints(frmDocument &doc, FlexGrid *grid, bool IsGrain);
void RecalcAllHCU(frmDocument &doc, FlexGrid *grid);
// OGValue and txtOG from both Points totals, then Change Strength, boil gravity,
// alcohol and every hop row.
void CalcOriginalGravity(frmDocument &doc);
// BGValue and txtBG; nothing further.
void CalcBoilGravity(frmDocument &doc);
// txtABV and the strength and final-volume detail buttons.
void CalcAlcohol(frmDocument &doc);
// txtColor and the swatch Shape1 from both HCU totals.
void CalcColor(frmDocument &doc);
void RecalcGravityAndColor(frmDocument &doc);
// Amount cell of the Total row of gridGrain, gridExtract or gridHops.
void UpdateAmountTotal(frmDocument &doc, FlexGrid *grid);

// Colour of the swatch Shape1 as last set by CalcColor (white before any).
ColorNumber SwatchColor(const frmDocument &doc);

// --- Bitterness (gridHops) ---

// The IBU method the option buttons choose (IBUMethodCode).
int CurrentIBUMethod(const frmDocument &doc);
// IBU cell of a row; unless SkipTotal, then the IBU total.
void CalcHopRowIBU(frmDocument &doc, FlexGrid *grid, int Row, bool SkipTotal);
// Every hop row, the IBU total and UpdateIBUTotal.
void RecalcAllHops(frmDocument &doc);
// IBUValue, txtIBU, cmdIBUDetails and Change Bitterness from the IBU total.
void UpdateIBUTotal(frmDocument &doc);

// --- Carbonation (gridPriming, gridPressure) ---

void CalcPrimingRowCO2(frmDocument &doc, int Row, bool SkipTotal);
void RecalcAllPriming(frmDocument &doc);
// Priming Total cell (empty without a Residual figure), then ShowCarbonation.
void SumPrimingCO2(frmDocument &doc);
// Solves the keg equation at TempValue for the cell's pressure, or for GivenPressure when
// UseGivenPressure (then nothing is written). False when no root is 0 or above. Without a
// temperature there is nothing to solve: the keg cell is emptied (unless UseGivenPressure)
// and the result is True.
bool CalcKegVolumes(frmDocument &doc, bool UseGivenPressure, double GivenPressure);
// Keg CO2 and the Residual row at TempValue, then SumPrimingCO2; passes on a False of
// CalcKegVolumes.
bool CalcResidualCO2(frmDocument &doc);
// txtCO2 from the priming Total (bottling) or the keg cell (kegging).
void ShowCarbonation(frmDocument &doc);

// --- Water (gridWater, gridTreatment) ---

// "Treatment Needed" row (target minus source) and the bold marking of the totals.
void CalcWaterNeeded(frmDocument &doc);
// Ion cells of one salt row; unless SkipTotal, then SumTreatment.
void CalcTreatmentRow(frmDocument &doc, int Row, bool SkipTotal);
// "Treatment Totals" row and its bold marking.
void SumTreatment(frmDocument &doc);
void RecalcAllTreatment(frmDocument &doc);
