// CO2 of the priming rows, the residual CO2 at the beer's temperature, the keg pressure
// equation and the shown carbonation.
#include "editor/RecipeCalc.h"

#include "editor/DocumentInside.h"
#include "editor/GridColumns.h"
#include "editor/RecipeCalcCells.h"

#include <QRadioButton>

#include <cmath>

// A temperature the equations can use: the field filled and its value a number.
static bool HaveTemperature(const frmDocument &doc)
{
    // A finite TempValue counts only while the field also shows text, and a filled field counts
    // only while its parsed value is finite.
    return !CalcFieldBlank(Inside(doc).txtTemp) && std::isfinite(Inside(doc).TempValue);
}

void CalcPrimingRowCO2(frmDocument &doc, int Row, bool SkipTotal)
{
    FlexGrid *grid = Inside(doc).gridPriming;
    bool computed = false;
    // A row is computed only with its fermentable and its amount filled and with at least one of
    // the final and total volume fields filled.
    if (!CalcCellBlank(grid, Row, PrimingCol::Fermentable) && !CalcCellBlank(grid, Row, PrimingCol::Amount)
        && !(CalcFieldBlank(Inside(doc).txtFinalVol) && CalcFieldBlank(Inside(doc).txtTotalVol))) {
        // The final volume, once given, is the volume that is primed.
        const double gallons =
            Inside(doc).FinalVolText.isEmpty() ? Inside(doc).TotalVolValue : Inside(doc).FinalVolValue;
        // A chosen volume that is not usable empties the row's CO2 instead of being used as a
        // divisor.
        if (IsUsableVolume(gallons)) {
            CalcSetNumberCell(grid, Row, PrimingCol::CO2,
                              PrimingCO2(CalcCellNumber(grid, Row, PrimingCol::Amount),
                                         CalcCellNumber(grid, Row, PrimingCol::Fermentable), gallons));
            computed = true;
        }
    }
    if (!computed)
        CalcClearCell(grid, Row, PrimingCol::CO2);
    if (!SkipTotal)
        SumPrimingCO2(doc);
}

void RecalcAllPriming(frmDocument &doc)
{
    FlexGrid *grid = Inside(doc).gridPriming;
    // The last two rows are Residual (Rows() - 2) and Total (Rows() - 1) and are not priming rows:
    // with 1 fixed row and 6 rows, only rows 1 to 3 are computed.
    for (int r = grid->FixedRows(); r <= grid->Rows() - 3; ++r)
        CalcPrimingRowCO2(doc, r, true);
    SumPrimingCO2(doc);
}

void SumPrimingCO2(frmDocument &doc)
{
    FlexGrid *grid = Inside(doc).gridPriming;
    const int residualRow = grid->Rows() - 2;
    const int totalRow = grid->Rows() - 1;
    // A grid too short to hold a residual row has no cell to change here, yet the shown
    // carbonation is still refreshed.
    if (residualRow >= grid->FixedRows()) {
        // Without a temperature there is no residual figure and so no total.
        if (CalcCellBlank(grid, residualRow, PrimingCol::CO2)) {
            CalcClearCell(grid, totalRow, PrimingCol::CO2);
        } else {
            double sum = 0.0;
            // The residual row is part of the sum and blank cells are skipped: priming rows of 2.1
            // and 0.4 with a residual of 0.8 give a total of 3.3.
            for (int r = grid->FixedRows(); r <= residualRow; ++r)
                if (!grid->TextMatrix(r, PrimingCol::CO2).isEmpty())
                    sum += grid->ValueMatrix(r, PrimingCol::CO2);
            CalcSetNumberCell(grid, totalRow, PrimingCol::CO2, sum);
        }
    }
    ShowCarbonation(doc);
}

bool CalcKegVolumes(frmDocument &doc, bool UseGivenPressure, double GivenPressure)
{
    FlexGrid *grid = Inside(doc).gridPressure;
    // The equation needs the temperature: without one the keg figure stays empty rather
    // than being solved at a temperature nobody gave.
    if (!HaveTemperature(doc)) {
        if (!UseGivenPressure)
            CalcClearCell(grid, PressureRow::Keg, PressureCol::CO2);
        return true;
    }
    // A blank keg pressure has nothing to solve, so the keg CO2 is emptied.
    if (!UseGivenPressure && CalcCellBlank(grid, PressureRow::Keg, PressureCol::Pressure)) {
        CalcClearCell(grid, PressureRow::Keg, PressureCol::CO2);
        return true;
    }
    const double psi = UseGivenPressure ? GivenPressure : CalcCellNumber(grid, PressureRow::Keg, PressureCol::Pressure);
    double volumes = 0.0;
    // When KegCO2Volumes finds no root, the keg cell is left as it was and the false goes back to
    // the caller.
    if (!KegCO2Volumes(psi, Inside(doc).TempValue, volumes))
        return false;
    if (!UseGivenPressure)
        CalcSetNumberCell(grid, PressureRow::Keg, PressureCol::CO2, volumes);
    return true;
}

bool CalcResidualCO2(frmDocument &doc)
{
    FlexGrid *priming = Inside(doc).gridPriming;
    const int residualRow = priming->Rows() - 2;
    // Without a temperature, both the keg CO2 and the residual figure are emptied; SumPrimingCO2
    // then empties the total because the residual is blank.
    if (!HaveTemperature(doc)) {
        CalcClearCell(Inside(doc).gridPressure, PressureRow::Keg, PressureCol::CO2);
        if (residualRow >= priming->FixedRows())
            CalcClearCell(priming, residualRow, PrimingCol::CO2);
        SumPrimingCO2(doc);
        return true;
    }
    // The keg is solved first; when it fails, the residual and total keep their earlier figures.
    if (!CalcKegVolumes(doc, false, 0.0))
        return false;
    if (residualRow >= priming->FixedRows())
        CalcSetNumberCell(priming, residualRow, PrimingCol::CO2, ResidualCO2(Inside(doc).TempValue));
    SumPrimingCO2(doc);
    return true;
}

void ShowCarbonation(frmDocument &doc)
{
    // A missing or unchecked optBottle means kegging.
    const bool bottling = Inside(doc).optBottle != nullptr && Inside(doc).optBottle->isChecked();
    const FlexGrid *grid = bottling ? Inside(doc).gridPriming : Inside(doc).gridPressure;
    // Bottling shows the priming Total row, the grid's last; kegging shows the Keg row of
    // gridPressure.
    const int row = bottling ? grid->Rows() - 1 : PressureRow::Keg;
    const int col = bottling ? int(PrimingCol::CO2) : int(PressureCol::CO2);
    if (CalcCellBlank(grid, row, col))
        CalcSetField(Inside(doc).txtCO2, QString());
    else
        CalcSetField(Inside(doc).txtCO2, NumberText::Format(grid->ValueMatrix(row, col), u"0.00 volumes"));
}
