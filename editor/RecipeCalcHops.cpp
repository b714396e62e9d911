// Bitterness of the hop rows by Tinseth, Rager or Garetz, and the IBU total.
#include "editor/RecipeCalc.h"

#include "editor/DocumentHost.h"
#include "editor/DocumentInside.h"
#include "editor/GridColumns.h"
#include "editor/RecipeCalcCells.h"
#include "recipe/RecipeScaling.h"

#include <QPushButton>
#include <QRadioButton>

#include <cmath>

int CurrentIBUMethod(const frmDocument &doc)
{
    if (Inside(doc).optTinseth != nullptr && Inside(doc).optTinseth->isChecked())
        return IBUTinseth;
    if (Inside(doc).optRager != nullptr && Inside(doc).optRager->isChecked())
        return IBURager;
    return IBUGaretz;
}

// Hop form code of a row; empty or unreadable data counts as Pellet, and so does a code
// outside the three forms (only stored or imported data can hold one).
static int RowHopForm(const FlexGrid *grid, int row)
{
    const QVariant data = grid->CellData(row, HopCol::Form);
    bool ok = false;
    const int code = data.toInt(&ok);
    return ok ? SafeHopFormCode(code) : 0;
}

// Bitterness of a row, or false when it cannot be computed (the cell is then emptied).
static bool HopRowIBU(const frmDocument &doc, const FlexGrid *grid, int row, double &ibu)
{
    if (grid->CellChecked(row, HopCol::DryHopped) == flexChecked)
        return false;
    if (CalcCellBlank(grid, row, HopCol::Amount))
        return false;
    if (CalcFieldBlank(Inside(doc).txtBG) || CalcFieldBlank(Inside(doc).txtTotalVol))
        return false;
    const HopAmountData amount = ParseHopAmountData(grid->CellData(row, HopCol::Amount).toString());
    const bool given = amount.unit == AmountUnit::IBUs;
    const bool alphaUnits = amount.unit == AmountUnit::AAUs;
    if (!given && !alphaUnits && CalcCellBlank(grid, row, HopCol::AA))
        return false;
    if (!given && CalcCellBlank(grid, row, HopCol::Time))
        return false;
    if (!amount.value)
        return false;

    if (given) {
        // A bitterness typed in IBU stands as given: no form, sock or method applies.
        ibu = *amount.value;
        return true;
    }

    const double alpha =
        alphaUnits ? *amount.value / 100.0 : *amount.value * CalcCellNumber(grid, row, HopCol::AA) / 100.0;
    // The field may show a volume whose parsed value cannot divide (0 from stored data).
    if (!IsUsableVolume(Inside(doc).TotalVolValue) || !std::isfinite(Inside(doc).BGValue))
        return false;

    double factor = Inside(doc).HopFormFactor[RowHopForm(grid, row)];
    if (grid->CellChecked(row, HopCol::Socks) == flexChecked)
        factor *= 0.9;
    ibu = HopIBU(CurrentIBUMethod(doc), alpha, CalcCellNumber(grid, row, HopCol::Time), Inside(doc).TotalVolValue,
                 Inside(doc).BGValue, factor, Inside(doc).HopExtractValue);
    return std::isfinite(ibu);
}

void CalcHopRowIBU(frmDocument &doc, FlexGrid *grid, int Row, bool SkipTotal)
{
    double ibu = 0.0;
    if (HopRowIBU(doc, grid, Row, ibu))
        CalcSetNumberCell(grid, Row, HopCol::IBU, ibu);
    else
        CalcClearCell(grid, Row, HopCol::IBU);
    if (!SkipTotal)
        SumIBUColumn(doc, grid);
}

void SumIBUColumn(frmDocument &, FlexGrid *grid)
{
    CalcSumColumn(grid, HopCol::IBU);
}

void RecalcAllHops(frmDocument &doc)
{
    FlexGrid *grid = Inside(doc).gridHops;
    for (int r = grid->FixedRows(); r <= grid->Rows() - 2; ++r)
        CalcHopRowIBU(doc, grid, r, true);
    SumIBUColumn(doc, grid);
    UpdateIBUTotal(doc);
}

void UpdateIBUTotal(frmDocument &doc)
{
    const FlexGrid *grid = Inside(doc).gridHops;
    const int totalRow = grid->Rows() - 1;
    if (CalcCellBlank(grid, totalRow, HopCol::IBU)) {
        Inside(doc).cmdIBUDetails->setEnabled(false);
        CalcSetField(Inside(doc).txtIBU, QString());
    } else {
        Inside(doc).cmdIBUDetails->setEnabled(true);
        Inside(doc).IBUValue = grid->ValueMatrix(totalRow, HopCol::IBU);
        CalcSetField(Inside(doc).txtIBU, NumberText::Format(Inside(doc).IBUValue, u"0"));
    }
    Host().EnableChangeBitterness(!Inside(doc).txtIBU->text().isEmpty());
}
