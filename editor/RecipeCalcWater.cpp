// Ions the water still needs (target minus source), the ions each treatment salt adds,
// their totals, and the bold marking of every total that meets its need.
#include "editor/RecipeCalc.h"

#include "core/SharedRoutines.h"
#include "editor/DocumentInside.h"
#include "editor/GridColumns.h"
#include "editor/RecipeCalcCells.h"

// A treatment row's ion yields sit in the columns of the water grid's same ions.
static_assert(int(TreatmentCol::FirstIon) == int(WaterCol::FirstIon)
              && int(TreatmentCol::LastIon) == int(WaterCol::LastIon));

// The total volume as a divisor: its field filled and the parsed value usable.
static bool HaveWaterVolume(const frmDocument &doc)
{
    return !CalcFieldBlank(Inside(doc).txtTotalVol) && IsUsableVolume(Inside(doc).TotalVolValue);
}

static QString RoundedText(double value)
{
    return RoundValue(value, 0);
}

// Bold when the total of column c, as now shown, meets the need as now shown.
static void MarkTotal(FlexGrid *water, int c)
{
    const bool bold =
        TreatmentMeetsNeed(water->ValueMatrix(WaterRow::Totals, c), water->ValueMatrix(WaterRow::Needed, c));
    if (water->Data().CellFontBold(WaterRow::Totals, c) != bold)
        water->Data().SetCellFontBold(WaterRow::Totals, c, bold);
}

void CalcWaterNeeded(frmDocument &doc)
{
    FlexGrid *water = Inside(doc).gridWater;
    for (int c = WaterCol::FirstIon; c <= WaterCol::LastIon; ++c) {
        const double need = water->ValueMatrix(WaterRow::Target, c) - water->ValueMatrix(WaterRow::Source, c);
        water->SetTextMatrix(WaterRow::Needed, c, RoundedText(need));
        MarkTotal(water, c);
    }
}

void CalcTreatmentRow(frmDocument &doc, int Row, bool SkipTotal)
{
    FlexGrid *grid = Inside(doc).gridTreatment;
    if (CalcCellBlank(grid, Row, TreatmentCol::Salt) || !HaveWaterVolume(doc)) {
        grid->Data().SetTextRange(Row, WaterCol::FirstIon, Row, WaterCol::LastIon, QString());
    } else {
        const double grams = CalcCellNumber(grid, Row, TreatmentCol::Grams);
        for (int c = WaterCol::FirstIon; c <= WaterCol::LastIon; ++c)
            grid->SetTextMatrix(Row, c,
                                RoundedText(SaltPPM(grams, CalcCellNumber(grid, Row, c), Inside(doc).TotalVolValue)));
    }
    if (!SkipTotal)
        SumTreatment(doc);
}

void SumTreatment(frmDocument &doc)
{
    FlexGrid *water = Inside(doc).gridWater;
    const FlexGrid *grid = Inside(doc).gridTreatment;
    if (!HaveWaterVolume(doc)) {
        water->Data().SetTextRange(WaterRow::Totals, WaterCol::FirstIon, WaterRow::Totals, WaterCol::LastIon,
                                   QStringLiteral("0"));
        return;
    }
    for (int c = WaterCol::FirstIon; c <= WaterCol::LastIon; ++c) {
        // Summed from the unrounded contributions, not from the rounded row texts.
        double total = 0.0;
        for (int r = grid->FixedRows(); r <= grid->Rows() - 1; ++r)
            if (!grid->TextMatrix(r, c).isEmpty())
                total += SaltPPM(CalcCellNumber(grid, r, TreatmentCol::Grams), CalcCellNumber(grid, r, c),
                                 Inside(doc).TotalVolValue);
        water->SetTextMatrix(WaterRow::Totals, c, RoundedText(total));
        MarkTotal(water, c);
    }
}

void RecalcAllTreatment(frmDocument &doc)
{
    FlexGrid *grid = Inside(doc).gridTreatment;
    for (int r = grid->FixedRows(); r <= grid->Rows() - 1; ++r)
        CalcTreatmentRow(doc, r, true);
    SumTreatment(doc);
}
