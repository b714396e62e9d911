// Scaling the whole recipe: a new batch size, strength, bitterness or carbonation. Each
// command asks first (the change cannot be undone), rewrites the amounts of the grids and
// the volumes it concerns, recalculates and leaves the document changed with an empty undo
// history. The arithmetic is in recipe/RecipeScaling.
#include "editor/DocumentInside.h"

#include "editor/GridColumns.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeCalcCells.h"
#include "editor/UndoStack.h"
#include "editor/frmCannotUndo.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "recipe/RecipeScaling.h"

#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Every grid with amounts to scale names its ingredient in its first column.
constexpr int NameCol = FermentableCol::Name;
static_assert(int(HopCol::Variety) == NameCol && int(TreatmentCol::Salt) == NameCol);

// Amount cells that hold no number are left as they are; one command names them all in
// one message at its end. Scopes nest: the outermost one shows the message.
class UnscaledCells
{
public:
    explicit UnscaledCells(QWidget *parent) : m_parent(parent), m_outer(s_depth++ == 0) {}
    ~UnscaledCells()
    {
        --s_depth;
        if (!m_outer)
            return;
        const QStringList rows = std::exchange(s_rows, QStringList());
        if (!rows.isEmpty())
            MsgBox(QStringLiteral("These amounts are not numbers and were left as they are:\r\n")
                       + rows.join(QStringLiteral("\r\n")),
                   vbOKOnly, QStringLiteral("Amounts Not Scaled"), m_parent);
    }
    UnscaledCells(const UnscaledCells &) = delete;
    UnscaledCells &operator=(const UnscaledCells &) = delete;

    static void Add(const FlexGrid *grid, int row, int col)
    {
        // The ingredient's name, or the grid's first heading and the row number.
        const QString name = grid->TextMatrix(row, NameCol).trimmed();
        const QString where =
            name.isEmpty()
                ? QStringLiteral("%1, row %2").arg(grid->TextMatrix(0, NameCol)).arg(row - grid->FixedRows() + 1)
                : name;
        if (s_depth > 0)
            s_rows << where + QStringLiteral(": ") + grid->TextMatrix(row, col).trimmed();
    }

private:
    // The rows of the scopes open now; the outermost shows them as it ends.
    static inline int s_depth = 0;
    static inline QStringList s_rows;
    QWidget *m_parent;
    bool m_outer;
};

// Where one grid keeps the amounts that scaling rewrites.
struct AmountGrid {
    AmountColumn column;
    int col;
    int closingRows; // below the data rows
};
constexpr AmountGrid FermentableAmounts{AmountColumn::Fermentable, FermentableCol::Amount, 1};
constexpr AmountGrid HopAmounts{AmountColumn::Hop, HopCol::Amount, 1};
constexpr AmountGrid SaltAmounts{AmountColumn::Salt, TreatmentCol::Grams, 0};

// The new cells of one grid's amounts, and the rows whose amount is no number.
struct AmountRewrite {
    std::vector<std::pair<int, AmountCell>> cells;
    std::vector<int> notAmounts;
};

// What multiplying the amounts of one grid's data rows would write; rows without an amount
// stay as they are. None when an amount would grow past the double range.
std::optional<AmountRewrite> PlanAmounts(const FlexGrid *grid, const AmountGrid &where, double factor,
                                         bool keepGivenIBUs)
{
    AmountRewrite plan;
    for (int r = grid->FixedRows(); r <= grid->Rows() - 1 - where.closingRows; ++r) {
        if (CalcCellBlank(grid, r, where.col))
            continue;
        const std::optional<Amount> amount =
            ReadAmount(where.column, grid->TextMatrix(r, where.col), grid->CellData(r, where.col));
        if (!amount) {
            plan.notAmounts.push_back(r);
            continue;
        }
        // A bitterness given in IBU does not grow with the batch.
        if (keepGivenIBUs && amount->unit == AmountUnit::IBUs)
            continue;
        std::optional<AmountCell> cell = ScaledAmount(*amount, factor);
        if (!cell)
            return std::nullopt;
        plan.cells.emplace_back(r, std::move(*cell));
    }
    return plan;
}

bool AmountsScale(const FlexGrid *grid, const AmountGrid &where, double factor, bool keepGivenIBUs = false)
{
    return PlanAmounts(grid, where, factor, keepGivenIBUs).has_value();
}

// Multiplies the amounts of one grid; the caller recalculates. A grid whose amounts would
// grow past the double range is left as it is.
void ScaleAmounts(frmDocument &doc, FlexGrid *grid, const AmountGrid &where, double factor, bool keepGivenIBUs)
{
    const std::optional<AmountRewrite> plan = PlanAmounts(grid, where, factor, keepGivenIBUs);
    if (!plan)
        return;
    const UnscaledCells unscaled(&doc);
    for (const int r : plan->notAmounts)
        UnscaledCells::Add(grid, r, where.col);
    for (const auto &[r, cell] : plan->cells) {
        grid->SetTextMatrix(r, where.col, cell.text);
        grid->SetCellData(r, where.col, cell.data);
    }
}

// A change refused because a number it would write is past the double range.
void TellTooLarge(frmDocument &doc, bool Quiet = false)
{
    if (!Quiet)
        MsgBox(QStringLiteral("The new amounts would be too large to hold. The recipe was left as it was."), vbOKOnly,
               QStringLiteral("Error"), &doc);
}

// The carbonation the document shows, as its computed cell holds it: 0 when none is shown.
double ShownCarbonation(const frmDocument &doc)
{
    if (CalcFieldBlank(Inside(doc).txtCO2))
        return 0.0;
    if (Inside(doc).optKeg->isChecked())
        return Inside(doc).gridPressure->ValueMatrix(PressureRow::Keg, PressureCol::CO2);
    return Inside(doc).gridPriming->ValueMatrix(Inside(doc).gridPriming->Rows() - 1, PrimingCol::CO2);
}

void TellImpossible(frmDocument &doc, bool Quiet, const QString &text)
{
    if (!Quiet)
        MsgBox(text, vbOKOnly, QStringLiteral("Error"), &doc);
}

const QString ImpossibleAtTemperature =
    QStringLiteral("Desired carbonation impossible with the given temperature.\r\nTry again with a higher value.");

// Writes an amount cell and runs its after-edit handling, which records it, recalculates
// the carbonation and marks the document changed.
void WriteCarbonationCell(frmDocument &doc, FlexGrid *grid, int row, int col, const QString &text, double data,
                          const QString &before)
{
    grid->SetTextMatrix(row, col, text);
    grid->SetCellData(row, col, data);
    Inside(doc).RerunAfterEdit(grid, row, col, before);
}

// The keg pressure, or the priming sugar, for NewCO2 volumes, without asking. False, after
// its message unless Quiet, when the level cannot be reached; nothing is changed then.
bool ApplyCarbonation(frmDocument &doc, double NewCO2, bool Quiet)
{
    if (!std::isfinite(NewCO2) || NewCO2 < 0.0)
        return false;
    if (Inside(doc).optKeg->isChecked()) {
        // The pressure equation needs the beer's temperature.
        if (CalcFieldBlank(Inside(doc).txtTemp) || !std::isfinite(Inside(doc).TempValue))
            return false;
        const double psi = KegPressure(Inside(doc).TempValue, NewCO2);
        if (!(psi >= 0.0)) {
            TellImpossible(doc, Quiet, ImpossibleAtTemperature);
            return false;
        }
        const std::optional<RoundedQuantity> pressure = Rounded(psi, QStringLiteral(" psi"));
        if (!pressure) {
            TellTooLarge(doc, Quiet);
            return false;
        }
        WriteCarbonationCell(doc, Inside(doc).gridPressure, PressureRow::Keg, PressureCol::Pressure, pressure->text,
                             pressure->value, QStringLiteral("0"));
        return true;
    }

    FlexGrid *grid = Inside(doc).gridPriming;
    const double residual = grid->ValueMatrix(grid->Rows() - 2, PrimingCol::CO2);
    const double total = grid->ValueMatrix(grid->Rows() - 1, PrimingCol::CO2);
    if (NewCO2 < residual) {
        TellImpossible(doc, Quiet, ImpossibleAtTemperature);
        return false;
    }
    const int lastSugar = grid->Rows() - 3;
    if (total - residual > 0.0) {
        // Every sugar row keeps its share of the sugar's CO2; all rows are worked out before
        // the first is written.
        const double ratio = (NewCO2 - residual) / (total - residual);
        std::vector<std::pair<int, RoundedQuantity>> sugars;
        for (int r = grid->FixedRows(); r <= lastSugar; ++r) {
            const double ounces = CalcCellNumber(grid, r, PrimingCol::Amount);
            if (CalcCellBlank(grid, r, PrimingCol::Amount) || !(ounces > 0.0))
                continue;
            const double scaled = ounces * ratio;
            const std::optional<RoundedQuantity> shown = Rounded(scaled, QStringLiteral(" oz."));
            if (!shown) {
                TellTooLarge(doc, Quiet);
                return false;
            }
            sugars.emplace_back(r, RoundedQuantity{scaled, shown->text}); // the data is not rounded
        }
        for (const auto &[r, sugar] : sugars)
            WriteCarbonationCell(doc, grid, r, PrimingCol::Amount, sugar.text, sugar.value, QString());
        return true;
    }
    // No sugar CO2 yet: all of it goes into the first sugar that ferments.
    int row = -1;
    for (int r = grid->FixedRows(); r <= lastSugar && row < 0; ++r)
        if (!CalcCellBlank(grid, r, PrimingCol::Fermentable) && CalcCellNumber(grid, r, PrimingCol::Fermentable) > 0.0)
            row = r;
    if (row < 0) {
        TellImpossible(doc, Quiet,
                       QStringLiteral("Desired carbonation impossible. Please specify Fermentable% value\r\n"
                                      "for at least one priming sugar."));
        return false;
    }
    const double gallons = Inside(doc).FinalVolValue > 0.0 && !CalcFieldBlank(Inside(doc).txtFinalVol)
                               ? Inside(doc).FinalVolValue
                               : Inside(doc).TotalVolValue;
    if (!IsUsableVolume(gallons))
        return false;
    const std::optional<RoundedQuantity> sugar =
        Rounded(PrimingOunces(NewCO2 - residual, CalcCellNumber(grid, row, PrimingCol::Fermentable), gallons),
                QStringLiteral(" oz."));
    if (!sugar) {
        TellTooLarge(doc, Quiet);
        return false;
    }
    WriteCarbonationCell(doc, grid, row, PrimingCol::Amount, sugar->text, sugar->value, QString());
    return true;
}

// The hops take the bitterness B0 back after a change moved it; they stay as they are when
// they would grow past the double range.
void KeepBitterness(frmDocument &doc, double B0)
{
    if (Inside(doc).IBUValue == B0 || Inside(doc).IBUValue == 0.0)
        return;
    const std::optional<double> factor = ScaleFactor(B0, Inside(doc).IBUValue);
    if (factor && AmountsScale(Inside(doc).gridHops, HopAmounts, *factor)) {
        Inside(doc).ScaleHopGrid(Inside(doc).gridHops, *factor);
        RecalcAllHops(doc);
    }
}

void RecalcFermentables(frmDocument &doc)
{
    RecalcAllHCU(doc, Inside(doc).gridGrain);
    RecalcAllPoints(doc, Inside(doc).gridGrain, true);
    RecalcAllHCU(doc, Inside(doc).gridExtract);
    RecalcAllPoints(doc, Inside(doc).gridExtract, false);
    RecalcGravityAndColor(doc);
}

// The end of a change that cannot be undone: the history is emptied, and a field that has
// the focus starts its next edit from the text it shows now.
void ClearHistory(frmDocument &doc)
{
    Inside(doc).EditStack->Clear();
    Inside(doc).UpdateUndoRedoMenu();
    Inside(doc).EditStartText = DocumentInside::BoxText(doc.focusWidget());
}

void EndUnundoableChange(frmDocument &doc)
{
    Inside(doc).MarkChanged();
    ClearHistory(doc);
}

// A scaled quantity field: its text, the text it counts as accepted, and its value.
void SetScaledField(QLineEdit *field, QString &acceptedText, double &value, const RoundedQuantity &quantity)
{
    field->setText(quantity.text);
    acceptedText = quantity.text;
    value = quantity.value;
}

} // namespace

void frmDocument::ScaleGrainGrid(FlexGrid *grd, double Factor)
{
    ScaleAmounts(*this, grd, FermentableAmounts, Factor, false);
    UpdateAmountTotal(*this, grd);
}

void frmDocument::ScaleHopGrid(FlexGrid *grd, double Factor, bool KeepGivenIBUs)
{
    ScaleAmounts(*this, grd, HopAmounts, Factor, KeepGivenIBUs);
    UpdateAmountTotal(*this, grd);
}

void frmDocument::ScaleTreatmentGrid(FlexGrid *grd, double Factor)
{
    ScaleAmounts(*this, grd, SaltAmounts, Factor, false);
}

void frmDocument::ScaleRecipe(double NewSize, const QString &NewSizeStr, bool ScaleBV, bool PreserveIBU)
{
    if (frmCannotUndo::GetUserResponse(this) != vbYes)
        return;
    const std::optional<double> factor = ScaleFactor(NewSize, TotalVolValue);
    if (!factor || !(NewSize > 0.0))
        return;
    // Every new volume and amount is known to fit before anything changes.
    const bool scaleBoilVol = ScaleBV && !CalcFieldBlank(txtBoilVol);
    const bool scaleFinalVol = !CalcFieldBlank(txtFinalVol);
    std::optional<RoundedQuantity> boilVol, finalVol;
    if (scaleBoilVol)
        boilVol = Rounded(BoilVolValue * *factor, QStringLiteral(" gal."));
    if (scaleFinalVol)
        finalVol = ResizedFinalVolume(FinalVolValue, TotalVolValue, NewSize, NewSizeStr);
    const bool fits = (boilVol || !scaleBoilVol) && (finalVol || !scaleFinalVol)
                      && AmountsScale(gridGrain, FermentableAmounts, *factor)
                      && AmountsScale(gridExtract, FermentableAmounts, *factor)
                      && AmountsScale(gridHops, HopAmounts, *factor, true)
                      && AmountsScale(gridTreatment, SaltAmounts, *factor);
    if (!fits) {
        TellTooLarge(*this);
        return;
    }
    // The carbonation is kept too, which asks once more; No leaves the whole recipe as
    // it was, so both answers come before anything changes.
    const double C0 = ShownCarbonation(*this);
    if (C0 > 0.0 && frmCannotUndo::GetUserResponse(this) != vbYes)
        return;

    const UnscaledCells unscaled(this);
    const double B0 = IBUValue;
    if (boilVol)
        SetScaledField(txtBoilVol, BoilVolText, BoilVolValue, *boilVol);
    if (finalVol)
        SetScaledField(txtFinalVol, FinalVolText, FinalVolValue, *finalVol);
    SetScaledField(txtTotalVol, TotalVolText, TotalVolValue, {NewSize, NewSizeStr});

    ScaleGrainGrid(gridGrain, *factor);
    ScaleGrainGrid(gridExtract, *factor);
    ScaleHopGrid(gridHops, *factor, true);
    ScaleTreatmentGrid(gridTreatment, *factor);
    if (C0 > 0.0) {
        RecalcAllPriming(*this);
        ApplyCarbonation(*this, C0, true);
    }
    RecalcFermentables(*this);
    RecalcAllTreatment(*this);
    RecalcAllPriming(*this);
    if (PreserveIBU)
        KeepBitterness(*this, B0);
    EndUnundoableChange(*this);
}

void frmDocument::ScaleOG(double NewOG, bool PreserveIBU)
{
    if (NewOG < 1.0) {
        MsgBox(QStringLiteral("Gravity cannot be less than 1.0 (0 deg. Plato)"), vbOKOnly,
               QStringLiteral("Invalid Entry"), this);
        return;
    }
    if (frmCannotUndo::GetUserResponse(this) != vbYes)
        return;
    if (CalcFieldBlank(txtOG) || OGValue == 1.0)
        return;
    const std::optional<double> factor = ScaleFactor(NewOG - 1.0, OGValue - 1.0);
    if (!factor)
        return;
    if (!AmountsScale(gridGrain, FermentableAmounts, *factor)
        || !AmountsScale(gridExtract, FermentableAmounts, *factor)) {
        TellTooLarge(*this);
        return;
    }
    const UnscaledCells unscaled(this);
    const double B0 = IBUValue;
    ScaleGrainGrid(gridGrain, *factor);
    ScaleGrainGrid(gridExtract, *factor);
    RecalcFermentables(*this);
    if (PreserveIBU)
        KeepBitterness(*this, B0);
    EndUnundoableChange(*this);
}

void frmDocument::ScaleIBU(double NewIBU)
{
    if (frmCannotUndo::GetUserResponse(this) != vbYes)
        return;
    if (CalcFieldBlank(txtIBU) || IBUValue == 0.0)
        return;
    const std::optional<double> factor = ScaleFactor(NewIBU, IBUValue);
    if (!factor)
        return;
    if (!AmountsScale(gridHops, HopAmounts, *factor)) {
        TellTooLarge(*this);
        return;
    }
    const UnscaledCells unscaled(this);
    ScaleHopGrid(gridHops, *factor);
    RecalcAllHops(*this);
    EndUnundoableChange(*this);
}

void frmDocument::ScaleCO2(double NewCO2, bool Quiet)
{
    if (frmCannotUndo::GetUserResponse(this) != vbYes)
        return;
    // The after-edit handling of the rewritten cells marks the document changed.
    if (!ApplyCarbonation(*this, NewCO2, Quiet))
        return;
    ClearHistory(*this);
}
