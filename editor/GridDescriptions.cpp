// The table of the document window's grids (GridDescription.h).
#include "editor/GridDescription.h"

#include "core/AppSettings.h"
#include "editor/DocumentInside.h"
#include "editor/GridFollowUps.h"
#include "editor/RecipeCalc.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"

#include <QRadioButton>

namespace {

const QStringList IonHeaders = {QStringLiteral("Calcium (Ca)"),   QStringLiteral("Carbonate (CO3)"),
                                QStringLiteral("Chloride (Cl)"),  QStringLiteral("Magnesium (Mg)"),
                                QStringLiteral("Sodium (Na)"),    QStringLiteral("Sulfate (SO4)")};

// ---- Rows beyond the closing rows, at creation

// Water: the treatment needed in the read-only colours, the treatment totals in the
// total colours.
void WaterRowColours(GridData &w, const GridPalette &p)
{
    w.SetCellBackColor(4, 1, 4, 7, p.ReadOnlyBg);
    w.SetCellForeColor(4, 1, 4, 7, p.ReadOnlyFg);
    w.SetCellBackColor(5, 1, 5, 7, p.TotalBg);
    w.SetCellForeColor(5, 1, 5, 7, p.TotalFg);
}

// Water: source and target rows, a hidden spacer, then the two computed rows.
void WaterRows(FlexGrid &grid, const GridPalette &p)
{
    GridData &w = grid.Data();
    w.SetCellAlignment(1, 1, 5, 1, flexAlignLeftTop);
    w.SetCellAlignment(1, 2, 5, 7, flexAlignRightTop);
    w.SetTextMatrix(1, 0, QStringLiteral("Source Water"));
    w.SetTextMatrix(2, 0, QStringLiteral("Target Water"));
    w.SetRowData(3, ReadOnlyMarker);
    w.SetCellFontItalic(3, 1, 3, 7, true);
    w.SetTextRange(3, 1, 3, 7, QStringLiteral("  "));
    w.SetRowHidden(3, true);
    w.SetTextMatrix(4, 0, QStringLiteral("Treatment Needed"));
    w.SetRowData(4, ReadOnlyMarker);
    w.SetCellFontItalic(4, 1, 4, 7, true);
    w.SetTextRange(4, 2, 4, 7, QStringLiteral("0"));
    w.SetTextMatrix(5, 0, QStringLiteral("Treatment Totals"));
    w.SetRowData(5, ReadOnlyMarker);
    w.SetCellFontBold(5, 2, 5, 7, true);
    w.SetCellFontItalic(5, 2, 5, 7, true);
    w.SetTextRange(5, 2, 5, 7, QStringLiteral("0"));
    WaterRowColours(w, p);
}

// Keg pressure: one data row whose CO2 cell is computed; the grid shows while kegging.
void PressureRow(FlexGrid &grid, const GridPalette &p)
{
    GridData &kp = grid.Data();
    kp.SetCellAlignment(1, 0, flexAlignLeftTop);
    kp.SetCellAlignment(1, 1, flexAlignRightTop);
    kp.SetCellBackColor(1, 1, p.ReadOnlyBg);
    kp.SetCellForeColor(1, 1, p.ReadOnlyFg);
    kp.SetCellFontItalic(1, 1, true);
    grid.setVisible(false);
}

// Free text: the header row aligned as the rows to come; long texts wrap.
void FreeTextRows(FlexGrid &grid, const GridPalette &)
{
    const int last = grid.Rows() - 1;
    grid.Data().SetCellAlignment(last, 0, last, grid.Cols() - 1, flexAlignLeftTop);
    grid.setWordWrap(true);
}

// ---- Rows added and removed

void HopRowDefaults(frmDocument &doc, GridData &d, int row)
{
    const AppSettings &s = SettingsOrDefaults();
    const int form = s.HopFormCode();
    d.SetTextMatrix(row, 2, Inside(doc).HopFormNames[size_t(form)]);
    d.SetCellData(row, 2, form);
    d.SetCellChecked(row, 3, s.HopSocks ? flexChecked : flexUnchecked);
    d.SetCellChecked(row, 5, flexUnchecked);
}

void FermentableRowsGone(frmDocument &doc, FlexGrid *grid)
{
    SumPointsColumn(doc, grid);
    SumHCUColumn(doc, grid);
    UpdateAmountTotal(doc, grid);
    RecalcGravityAndColor(doc);
}

void HopRowsGone(frmDocument &doc, FlexGrid *grid)
{
    UpdateAmountTotal(doc, grid);
    SumIBUColumn(doc, grid);
    UpdateIBUTotal(doc);
}

bool Bottling(const frmDocument &doc)
{
    return Inside(doc).optBottle->isChecked();
}

const QString AddedWhen = QStringLiteral("|During Boil|After Boil while Wort cools|After cooled Wort placed in Fermentor"
                                         "|After pitching Yeast to Primary|After racking to Secondary|Before Bottling");

const QString LogActions = QStringLiteral("|Steeped Specialty Grains|Added Extracts or Sugars|Added Hops"
                                          "|Removed Wort from Heat|Pitched Yeast|Racked|Dry-Hopped|Bottled|Tasted");

using Validator = bool (frmDocument::*)(int, int, const QString &, bool, bool, const QString &);

GridDescription Fermentables(FlexGrid *DocumentControls::*grid, const QString &first, const char *grainTest, int tab,
                             Validator validate, int kind)
{
    return {
        .Grid = grid,
        .Rows = 2,
        .Cols = 6,
        .Headers = {first, QStringLiteral("Amount (lbs)"), QStringLiteral("PPG"), QStringLiteral("Points"),
                    QStringLiteral("Color (°L)"), QStringLiteral("HCU")},
        .Computed = {3, 5},
        .ComputedFormat = QStringLiteral("#.0"),
        .Closing = {{QStringLiteral("Total"), true}},
        .ClosingItalic = {1, 3, 5},
        .Choices = {{0, ChoiceSource::Query,
                     QStringLiteral("SELECT NAME FROM GRAINS WHERE %1 ORDER BY 1").arg(QLatin1String(grainTest))}},
        .Validate = validate,
        .FollowUp = &FermentableFollowUp,
        .RowTab = tab,
        .RowChange = DeleteRowFollows::AnyButLastRow,
        .RecalcAfterDelete = &FermentableRowsGone,
        .Sorts = true,
        .SortByData = {1, 2, 4},
        .SortByValue = {3, 5},
        .ChooserCol = 0,
        .ChooserKind = kind,
    };
}

std::vector<GridDescription> MakeDescriptions()
{
    return {
        Fermentables(&DocumentControls::gridGrain, QStringLiteral("Grain"), "GRAIN", 1, DocumentInside::GrainCellCheck,
                     1),
        Fermentables(&DocumentControls::gridExtract, QStringLiteral("Extract"), "NOT GRAIN", 2,
                     DocumentInside::ExtractCellCheck, 2),
        {
            .Grid = &DocumentControls::gridHops,
            .Rows = 2,
            .Cols = 8,
            .Headers = {QStringLiteral("Hop Variety"), QStringLiteral("AA%"), QStringLiteral("Hop Form"),
                        QStringLiteral("Hop Socks?"), QStringLiteral("Amount (oz)"), QStringLiteral("Dry Hopped?"),
                        QStringLiteral("Time (min)"), QStringLiteral("IBU")},
            .Computed = {7},
            .ComputedFormat = QStringLiteral("#.0"),
            .Closing = {{QStringLiteral("Total"), true}},
            .ClosingItalic = {4, 7},
            .Choices = {{0, ChoiceSource::Query, QStringLiteral("SELECT NAME FROM HOPS ORDER BY 1")},
                        {2, ChoiceSource::HopForms, QString()}},
            .CheckColumns = {3, 5},
            .Validate = DocumentInside::HopCellCheck,
            .FollowUp = &HopFollowUp,
            .RowTab = 3,
            .RowChange = DeleteRowFollows::AnyButLastRow,
            .NewRowDefaults = &HopRowDefaults,
            .RecalcAfterDelete = &HopRowsGone,
            .Sorts = true,
            .SortByData = {1, 4, 6},
            .SortByValue = {7},
            .ChooserCol = 0,
            .ChooserKind = 3,
        },
        {
            .Grid = &DocumentControls::gridWater,
            .Rows = 6,
            .Cols = 8,
            .FixedCols = 1,
            .Headers = QStringList{QString(), QStringLiteral("Water Profile")} + IonHeaders,
            .SetUpSpecialRows = &WaterRows,
            .PaintSpecialRows = &WaterRowColours,
            .Choices = {{1, ChoiceSource::QueryAfterBlank,
                         QStringLiteral("SELECT NAME FROM WATER_PROFILES ORDER BY 1")}},
            .Validate = DocumentInside::WaterCellCheck,
            .FollowUp = &WaterFollowUp,
            .ChooserCol = 1,
            .ChooserKind = 5,
            .ChooserRow = [](const FlexGrid *, int row) { return row == 1 || row == 2; }, // source and target
        },
        {
            .Grid = &DocumentControls::gridTreatment,
            .Rows = 1,
            .Cols = 8,
            .Headers = QStringList{QStringLiteral("Treatment"), QStringLiteral("Amount (grams)")} + IonHeaders,
            .Computed = {2, 3, 4, 5, 6, 7},
            .Choices = {{0, ChoiceSource::QueryAfterBlank, QStringLiteral("SELECT NAME FROM SALTS ORDER BY 1")}},
            .Validate = DocumentInside::TreatmentCellCheck,
            .FollowUp = &TreatmentFollowUp,
            .RowTab = 4,
            .RecalcAfterDelete = [](frmDocument &doc, FlexGrid *) { RecalcAllTreatment(doc); },
            .Sorts = true,
            .SortByData = {1},
            .SortByValue = {2, 3, 4, 5, 6, 7},
            .ChooserCol = 0,
            .ChooserKind = 6,
        },
        {
            .Grid = &DocumentControls::gridPriming,
            .Rows = 3,
            .Cols = 4,
            .Headers = {QStringLiteral("Priming Sugar"), QStringLiteral("Fermentable%"), QStringLiteral("Amount (oz)"),
                        QStringLiteral("CO2 Volumes")},
            .Computed = {3},
            .ComputedFormat = QStringLiteral("#.00"),
            .Closing = {{QStringLiteral("Residual"), false}, {QStringLiteral("Total"), true}},
            .ClosingItalic = {3},
            .Choices = {{0, ChoiceSource::Query, QStringLiteral("SELECT NAME FROM SUGARS ORDER BY 1")}},
            .Validate = DocumentInside::PrimingCellCheck,
            .FollowUp = &PrimingFollowUp,
            .DrivesCarbonation = true,
            .RowTab = 5,
            .RowsEditable = &Bottling,
            .RowChange = DeleteRowFollows::DeletableRow,
            .RecalcAfterDelete = [](frmDocument &doc, FlexGrid *) { SumPrimingCO2(doc); },
            .Sorts = true,
            .SortByData = {1, 2},
            .SortByValue = {3},
            .ChooserCol = 0,
            .ChooserKind = 7,
        },
        {
            .Grid = &DocumentControls::gridPressure,
            .Rows = 2,
            .Cols = 2,
            .Headers = {QStringLiteral("Keg Pressure (psi)"), QStringLiteral("CO2 Volumes")},
            .Computed = {1},
            .ComputedFormat = QStringLiteral("#.00"),
            .SetUpSpecialRows = &PressureRow,
            .Validate = DocumentInside::PressureCellCheck,
            .FollowUp = &PressureFollowUp,
        },
        {
            .Grid = &DocumentControls::gridAdjuncts,
            .Rows = 1,
            .Cols = 4,
            .Headers = {QStringLiteral("Adjunct"), QStringLiteral("Amount"), QStringLiteral("When Added"),
                        QStringLiteral("Time")},
            .NumbersRight = false,
            .SetUpSpecialRows = &FreeTextRows,
            .Choices = {{0, ChoiceSource::Query,
                         QStringLiteral("SELECT DISTINCT NAME FROM RECIPE_ADJUNCTS ORDER BY NAME")},
                        {2, ChoiceSource::Fixed, AddedWhen}},
            .RowTab = 6,
            .Sorts = true,
        },
        {
            .Grid = &DocumentControls::gridLog,
            .Rows = 1,
            .Cols = 3,
            .Headers = {QStringLiteral("Date"), QStringLiteral("Action"), QStringLiteral("Notes")},
            .NumbersRight = false,
            .SetUpSpecialRows = &FreeTextRows,
            .Choices = {{1, ChoiceSource::Fixed, LogActions}, {2, ChoiceSource::PitchedYeasts, QString()}},
            .FollowUp = &LogFollowUp,
            .RowTab = 7,
            .Sorts = true,
            .ChooserCol = 2,
            .ChooserKind = 4,
            .DatePickerCol = 0,
            .ChooserRow = &IsPitchedYeastRow,
        },
    };
}

} // namespace

const std::vector<GridDescription> &GridDescriptions()
{
    static const std::vector<GridDescription> grids = MakeDescriptions();
    return grids;
}

const GridDescription *DescriptionOf(const frmDocument &doc, const FlexGrid *grid)
{
    if (!grid)
        return nullptr;
    for (const GridDescription &g : GridDescriptions()) {
        if (Inside(doc).*g.Grid == grid)
            return &g;
    }
    return nullptr;
}

const ColumnChoices *ChoicesOf(const GridDescription &grid, int col)
{
    for (const ColumnChoices &c : grid.Choices) {
        if (c.Col == col)
            return &c;
    }
    return nullptr;
}

bool DeleteAllowedAt(const FlexGrid *grid, int row, int closing)
{
    if (closing == 0)
        return grid->Rows() > grid->FixedRows();
    return row < grid->Rows() - closing && grid->Rows() > grid->FixedRows() + closing;
}

GridPalette CurrentGridPalette()
{
    const AppSettings &s = SettingsOrDefaults();
    return {ColorFromNumber(s.GridReadOnlyBg), ColorFromNumber(s.GridReadOnlyFg), ColorFromNumber(s.GridTotalBg),
            ColorFromNumber(s.GridTotalFg)};
}
