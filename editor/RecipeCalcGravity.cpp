// Gravity points, colour units, their totals, original and boil gravity, alcohol and colour.
#include "editor/RecipeCalc.h"

#include "core/Scales.h"
#include "core/SharedRoutines.h"
#include "editor/DocumentHost.h"
#include "editor/DocumentInside.h"
#include "editor/GridColumns.h"
#include "editor/RecipeCalcCells.h"
#include "recipe/RecipeScaling.h"

#include <QFrame>
#include <QPalette>
#include <QPushButton>

// Property of Shape1 that keeps the swatch's colour number for readers such as the sheet.
static const char *const SwatchProperty = "FillColor";

// The total volume as a divisor: its field filled and the parsed value usable.
static bool HaveTotalVolume(const frmDocument &doc)
{
    // The total volume divides the points and colour figures, so rows are computed only when this
    // holds.
    return !CalcFieldBlank(Inside(doc).txtTotalVol) && IsUsableVolume(Inside(doc).TotalVolValue);
}

void CalcRowPoints(frmDocument &doc, FlexGrid *grid, int Row, bool IsGrain, bool SkipTotal)
{
    // The Points cell is emptied when the amount, the PPG or a usable total volume is missing.
    if (CalcCellBlank(grid, Row, FermentableCol::Amount) || CalcCellBlank(grid, Row, FermentableCol::PPG)
        || !HaveTotalVolume(doc)) {
        CalcClearCell(grid, Row, FermentableCol::Points);
    } else {
        double extraction = 1.0;
        if (IsGrain) {
            // Without an extraction rate the grain points cannot be known; the total
            // is left for the caller's column sum.
            if (CalcFieldBlank(Inside(doc).txtExtract)) {
                CalcClearCell(grid, Row, FermentableCol::Points);
                return;
            }
            // The extraction field holds a percentage, so 75 becomes 0.75; extract rows keep a
            // factor of 1.
            extraction = Inside(doc).GrainExtractValue / 100.0;
        }
        const double points =
            RowPoints(CalcCellNumber(grid, Row, FermentableCol::Amount), CalcCellNumber(grid, Row, FermentableCol::PPG),
                      extraction, Inside(doc).TotalVolValue);
        CalcSetNumberCell(grid, Row, FermentableCol::Points, points);
    }
    if (!SkipTotal)
        SumPointsColumn(doc, grid);
}

void CalcRowHCU(frmDocument &doc, FlexGrid *grid, int Row, bool SkipTotal)
{
    if (CalcCellBlank(grid, Row, FermentableCol::Amount) || CalcCellBlank(grid, Row, FermentableCol::Lovibond)
        || !HaveTotalVolume(doc)) {
        CalcClearCell(grid, Row, FermentableCol::HCU);
    } else {
        CalcSetNumberCell(grid, Row, FermentableCol::HCU,
                          RowHCU(CalcCellNumber(grid, Row, FermentableCol::Amount),
                                 CalcCellNumber(grid, Row, FermentableCol::Lovibond), Inside(doc).TotalVolValue));
    }
    if (!SkipTotal)
        SumHCUColumn(doc, grid);
}

void SumPointsColumn(frmDocument &, FlexGrid *grid)
{
    CalcSumColumn(grid, FermentableCol::Points);
}

void SumHCUColumn(frmDocument &, FlexGrid *grid)
{
    CalcSumColumn(grid, FermentableCol::HCU);
}

void RecalcAllPoints(frmDocument &doc, FlexGrid *grid, bool IsGrain)
{
    // The loop stops at Rows() - 2 because the last row is the Total, which only the column sum
    // writes.
    for (int r = grid->FixedRows(); r <= grid->Rows() - 2; ++r)
        CalcRowPoints(doc, grid, r, IsGrain, true);
    SumPointsColumn(doc, grid);
}

void RecalcAllHCU(frmDocument &doc, FlexGrid *grid)
{
    for (int r = grid->FixedRows(); r <= grid->Rows() - 2; ++r)
        CalcRowHCU(doc, grid, r, true);
    SumHCUColumn(doc, grid);
}

static QString TotalText(const FlexGrid *grid, int col)
{
    return grid->TextMatrix(grid->Rows() - 1, col);
}

static double TotalValue(const FlexGrid *grid, int col)
{
    return grid->ValueMatrix(grid->Rows() - 1, col);
}

void CalcOriginalGravity(frmDocument &doc)
{
    // The field is emptied only when both Points totals are blank; OGValue keeps its last number.
    if (CalcBlank(TotalText(Inside(doc).gridGrain, FermentableCol::Points))
        && CalcBlank(TotalText(Inside(doc).gridExtract, FermentableCol::Points))) {
        CalcSetField(Inside(doc).txtOG, QString());
    } else {
        Inside(doc).OGValue = GravityFromPoints(TotalValue(Inside(doc).gridGrain, FermentableCol::Points)
                                                + TotalValue(Inside(doc).gridExtract, FermentableCol::Points));
        CalcSetField(Inside(doc).txtOG, NumberText::Format(Inside(doc).OGValue, u"0.##0"));
    }
    // Change Strength follows the field just written, so an empty gravity disables it.
    Host().EnableChangeStrength(!Inside(doc).txtOG->text().isEmpty());
    // Boil gravity and alcohol read the OGValue and txtOG just set, so they must come after it.
    CalcBoilGravity(doc);
    CalcAlcohol(doc);
    RecalcAllHops(doc);
}

void CalcBoilGravity(frmDocument &doc)
{
    // With any input missing, txtBG is emptied and BGValue keeps its last number.
    if (CalcFieldBlank(Inside(doc).txtBoilVol) || CalcFieldBlank(Inside(doc).txtOG) || !HaveTotalVolume(doc)
        || !IsUsableVolume(Inside(doc).BoilVolValue)) {
        CalcSetField(Inside(doc).txtBG, QString());
        return;
    }
    Inside(doc).BGValue = BoilGravity(Inside(doc).OGValue, Inside(doc).TotalVolValue, Inside(doc).BoilVolValue);
    CalcSetField(Inside(doc).txtBG, NumberText::Format(Inside(doc).BGValue, u"0.##0"));
}

void CalcAlcohol(frmDocument &doc)
{
    // The strength and final-volume detail buttons share the rule for alcohol: both gravity fields
    // must be filled.
    const bool haveGravities = !CalcFieldBlank(Inside(doc).txtFG) && !CalcFieldBlank(Inside(doc).txtOG);
    Inside(doc).cmdStrengthDetails->setEnabled(haveGravities);
    Inside(doc).cmdFinalVolDetails->setEnabled(haveGravities);
    if (!haveGravities) {
        CalcSetField(Inside(doc).txtABV, QString());
        return;
    }
    CalcSetField(Inside(doc).txtABV, AlcoholText(BallingABV(Inside(doc).OGValue, Inside(doc).FGValue)));
}

static void SetSwatch(frmDocument &doc, ColorNumber color)
{
    QFrame *swatch = Inside(doc).Shape1;
    if (swatch == nullptr)
        return;
    // The property is invalid until the first call, so the first colour always paints; after that,
    // a repeat of the stored colour changes nothing.
    if (swatch->property(SwatchProperty).isValid() && swatch->property(SwatchProperty).toUInt() == color)
        return;
    swatch->setProperty(SwatchProperty, color);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ColorFromNumber(color));
    swatch->setPalette(palette);
    // Without auto-fill the frame does not paint its Window colour, and the swatch would stay
    // unchanged.
    swatch->setAutoFillBackground(true);
}

ColorNumber SwatchColor(const frmDocument &doc)
{
    const QVariant color = Inside(doc).Shape1 ? Inside(doc).Shape1->property(SwatchProperty) : QVariant();
    // The swatch counts as white while no Shape1 exists or CalcColor has not set it yet.
    return color.isValid() ? ColorNumber(color.toUInt()) : RGBNumber(255, 255, 255);
}

void CalcColor(frmDocument &doc)
{
    // When both HCU totals are blank, the field is emptied and the swatch is painted white.
    if (CalcBlank(TotalText(Inside(doc).gridGrain, FermentableCol::HCU))
        && CalcBlank(TotalText(Inside(doc).gridExtract, FermentableCol::HCU))) {
        CalcSetField(Inside(doc).txtColor, QString());
        SetSwatch(doc, RGBNumber(255, 255, 255));
        return;
    }
    const double hcu = TotalValue(Inside(doc).gridGrain, FermentableCol::HCU)
                       + TotalValue(Inside(doc).gridExtract, FermentableCol::HCU);
    CalcSetField(Inside(doc).txtColor, ColorText(hcu));
    SetSwatch(doc, ColorUnitsToRGB(hcu));
}

void RecalcGravityAndColor(frmDocument &doc)
{
    CalcOriginalGravity(doc);
    CalcColor(doc);
}

// Kind of a hop amount by its data: ounces, alpha-acid units or a given bitterness (which
// adds to neither). A number that cannot be read adds 0 of its kind.
static void AddHopAmount(const QString &data, double &ounces, bool &haveOunces, double &aau, bool &haveAAU)
{
    const HopAmountData amount = ParseHopAmountData(data);
    // A given bitterness sets neither flag, so a row that holds one leaves the total's units
    // unaffected.
    if (amount.unit == AmountUnit::AAUs) {
        aau += amount.value.value_or(0.0);
        haveAAU = true;
    } else if (amount.unit == AmountUnit::Ounces) {
        ounces += amount.value.value_or(0.0);
        haveOunces = true;
    }
}

// A rounded amount and its unit word; empty when the sum is past the double range.
static QString AmountText(double sum, const QString &unit)
{
    // The sum is rounded to 0 decimals, so 2.6 ounces shows as " oz." after a 3.
    return RoundValueWithUnit(sum, 0, unit).value_or(QString());
}

void UpdateAmountTotal(frmDocument &doc, FlexGrid *grid)
{
    const int totalRow = grid->Rows() - 1;
    if (totalRow < grid->FixedRows())
        return;
    QString text;
    if (grid == Inside(doc).gridHops) {
        double ounces = 0.0, aau = 0.0;
        bool haveOunces = false, haveAAU = false;
        for (int r = grid->FixedRows(); r <= totalRow - 1; ++r) {
            // Rows are chosen by their shown text, but the amount is parsed from the cell's data.
            if (!grid->TextMatrix(r, HopCol::Amount).isEmpty())
                AddHopAmount(grid->CellData(r, HopCol::Amount).toString(), ounces, haveOunces, aau, haveAAU);
        }
        // Mixed units yield no total: 2 oz. in one row and 5 AAUs in another leave the Total's
        // amount cell empty, and so does a grid with neither.
        if (haveAAU && !haveOunces)
            text = AmountText(aau, QStringLiteral(" AAUs"));
        else if (haveOunces && !haveAAU)
            text = AmountText(ounces, QStringLiteral(" oz."));
        grid->SetTextMatrix(totalRow, HopCol::Amount, text);
        return;
    }
    double pounds = 0.0;
    int count = 0;
    for (int r = grid->FixedRows(); r <= totalRow - 1; ++r) {
        // A filled amount that cannot be read as a number adds 0, but it still counts, so the
        // total shows " lbs." after a 0 instead of staying empty.
        if (!grid->TextMatrix(r, FermentableCol::Amount).isEmpty()) {
            pounds += CalcCellNumber(grid, r, FermentableCol::Amount);
            ++count;
        }
    }
    if (count > 0)
        text = AmountText(pounds, QStringLiteral(" lbs."));
    grid->SetTextMatrix(totalRow, FermentableCol::Amount, text);
}
