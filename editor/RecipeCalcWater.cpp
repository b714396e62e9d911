// Ions the water still needs (target minus source), the ions each treatment salt adds,
// their totals, and the bold marking of every total that meets its need.
#include "editor/RecipeCalc.h"

#include "core/SharedRoutines.h"
#include "editor/DocumentInside.h"
#include "editor/GridColumns.h"
#include "editor/RecipeCalcCells.h"

static constexpr int RowSource = 1;
static constexpr int RowTarget = 2;
static constexpr int RowNeeded = 4;
static constexpr int RowTotals = 5;
static constexpr int FirstIon = 2;
static constexpr int LastIon = 7;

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
    const bool bold = TreatmentMeetsNeed(water->ValueMatrix(RowTotals, c),
                                         water->ValueMatrix(RowNeeded, c));
    if (water->Data().CellFontBold(RowTotals, c) != bold)
        water->Data().SetCellFontBold(RowTotals, c, bold);
}

void CalcWaterNeeded(frmDocument &doc)
{
    FlexGrid *water = Inside(doc).gridWater;
    for (int c = FirstIon; c <= LastIon; ++c) {
        const double need = water->ValueMatrix(RowTarget, c) - water->ValueMatrix(RowSource, c);
        water->SetTextMatrix(RowNeeded, c, RoundedText(need));
        MarkTotal(water, c);
    }
}

void CalcTreatmentRow(frmDocument &doc, int Row, bool SkipTotal)
{
    FlexGrid *grid = Inside(doc).gridTreatment;
    if (CalcCellBlank(grid, Row, TreatmentCol::Salt) || !HaveWaterVolume(doc)) {
        grid->Data().SetTextRange(Row, FirstIon, Row, LastIon, QString());
    } else {
        const double grams = CalcCellNumber(grid, Row, TreatmentCol::Grams);
        for (int c = FirstIon; c <= LastIon; ++c)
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
        water->Data().SetTextRange(RowTotals, FirstIon, RowTotals, LastIon, QStringLiteral("0"));
        return;
    }
    for (int c = FirstIon; c <= LastIon; ++c) {
        // Summed from the unrounded contributions, not from the rounded row texts.
        double total = 0.0;
        for (int r = grid->FixedRows(); r <= grid->Rows() - 1; ++r)
            if (!grid->TextMatrix(r, c).isEmpty())
                total += SaltPPM(CalcCellNumber(grid, r, TreatmentCol::Grams), CalcCellNumber(grid, r, c),
                                 Inside(doc).TotalVolValue);
        water->SetTextMatrix(RowTotals, c, RoundedText(total));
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
