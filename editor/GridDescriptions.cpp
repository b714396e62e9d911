// The table of the document window's grids (GridDescription.h).
#include "editor/GridDescription.h"

#include "core/AppSettings.h"
#include "editor/DocumentInside.h"
#include "editor/GridColumns.h"
#include "editor/GridFollowUps.h"
#include "editor/RecipeCalc.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"

#include <QRadioButton>

namespace {

// The six ion headers, in the order of the IonCount ion columns that start at FirstIon; the water
// and treatment entries append them after their own leading headers, so this order has to match
// both grids' ion columns.
const QStringList IonHeaders = {QStringLiteral("Calcium (Ca)"),  QStringLiteral("Carbonate (CO3)"),
                                QStringLiteral("Chloride (Cl)"), QStringLiteral("Magnesium (Mg)"),
                                QStringLiteral("Sodium (Na)"),   QStringLiteral("Sulfate (SO4)")};

// ---- Rows beyond the closing rows, at creation

// Water: the treatment needed in the read-only colours, the treatment totals in the
// total colours.
void WaterRowColours(GridData &w, const GridPalette &p)
{
    // Paints from the Profile column through the last ion, so the fixed label column 0 keeps its
    // own colours. With WaterRow Source 1 to Totals 5 and Rows 6, Needed is row 4 (rows - 2) and
    // Totals row 5 (rows - 1), the same two rows GridColorsChanged repaints for this grid.
    constexpr int first = WaterCol::Profile, last = WaterCol::LastIon;
    w.SetCellBackColor(WaterRow::Needed, first, WaterRow::Needed, last, p.ReadOnlyBg);
    w.SetCellForeColor(WaterRow::Needed, first, WaterRow::Needed, last, p.ReadOnlyFg);
    w.SetCellBackColor(WaterRow::Totals, first, WaterRow::Totals, last, p.TotalBg);
    w.SetCellForeColor(WaterRow::Totals, first, WaterRow::Totals, last, p.TotalFg);
}

// Water: source and target rows, a hidden spacer, then the two computed rows.
void WaterRows(FlexGrid &grid, const GridPalette &p)
{
    GridData &w = grid.Data();
    using namespace WaterCol;
    constexpr int source = WaterRow::Source, spacer = WaterRow::Spacer, needed = WaterRow::Needed,
                  totals = WaterRow::Totals;
    // Rows 1 to 5 at once, the hidden spacer included: the profile names left, the ion numbers
    // right.
    w.SetCellAlignment(source, Profile, totals, Profile, flexAlignLeftTop);
    w.SetCellAlignment(source, FirstIon, totals, LastIon, flexAlignRightTop);
    w.SetTextMatrix(source, Label, QStringLiteral("Source Water"));
    w.SetTextMatrix(WaterRow::Target, Label, QStringLiteral("Target Water"));
    // The spacer, Needed and Totals rows get ReadOnlyMarker as their row data; Source and Target
    // get none.
    w.SetRowData(spacer, ReadOnlyMarker);
    w.SetCellFontItalic(spacer, Profile, spacer, LastIon, true);
    // Two spaces across the spacer's cells, then the row is hidden.
    w.SetTextRange(spacer, Profile, spacer, LastIon, QStringLiteral("  "));
    w.SetRowHidden(spacer, true);
    w.SetTextMatrix(needed, Label, QStringLiteral("Treatment Needed"));
    w.SetRowData(needed, ReadOnlyMarker);
    w.SetCellFontItalic(needed, Profile, needed, LastIon, true);
    // Needed starts with 0 in each ion cell; its Profile cell is left empty.
    w.SetTextRange(needed, FirstIon, needed, LastIon, QStringLiteral("0"));
    w.SetTextMatrix(totals, Label, QStringLiteral("Treatment Totals"));
    w.SetRowData(totals, ReadOnlyMarker);
    // Only the ion cells of Totals are bold and italic; its Profile cell stays plain.
    w.SetCellFontBold(totals, FirstIon, totals, LastIon, true);
    w.SetCellFontItalic(totals, FirstIon, totals, LastIon, true);
    w.SetTextRange(totals, FirstIon, totals, LastIon, QStringLiteral("0"));
    WaterRowColours(w, p);
}

// Keg pressure: one data row whose CO2 cell is computed; the grid shows while kegging.
void KegPressureRow(FlexGrid &grid, const GridPalette &p)
{
    // PressureRow Keg is row 1 of the two rows (header plus Keg); only its CO2 cell gets the
    // read-only colours and italics.
    GridData &kp = grid.Data();
    constexpr int keg = PressureRow::Keg;
    kp.SetCellAlignment(keg, PressureCol::Pressure, flexAlignLeftTop);
    kp.SetCellAlignment(keg, PressureCol::CO2, flexAlignRightTop);
    kp.SetCellBackColor(keg, PressureCol::CO2, p.ReadOnlyBg);
    kp.SetCellForeColor(keg, PressureCol::CO2, p.ReadOnlyFg);
    kp.SetCellFontItalic(keg, PressureCol::CO2, true);
    // The grid starts hidden.
    grid.setVisible(false);
}

// Free text: the header row aligned as the rows to come; long texts wrap.
void FreeTextRows(FlexGrid &grid, const GridPalette &)
{
    // For the adjunct and log entries, created with Rows 1, this is row 0, the header row, aligned
    // left and top over every column.
    const int last = grid.Rows() - 1;
    grid.Data().SetCellAlignment(last, 0, last, grid.Cols() - 1, flexAlignLeftTop);
    grid.setWordWrap(true);
}

// ---- Rows added and removed

void HopRowDefaults(frmDocument &doc, GridData &d, int row)
{
    // The Form cell shows the name and keeps the form index as its data, the same index
    // CellChanged hands the follow-up as Choice; Socks follows the setting, Dry Hopped always
    // starts unchecked.
    const AppSettings &s = SettingsOrDefaults();
    const int form = s.HopFormCode();
    d.SetTextMatrix(row, HopCol::Form, Inside(doc).HopFormNames[size_t(form)]);
    d.SetCellData(row, HopCol::Form, form);
    d.SetCellChecked(row, HopCol::Socks, s.HopSocks ? flexChecked : flexUnchecked);
    d.SetCellChecked(row, HopCol::DryHopped, flexUnchecked);
}

// After a fermentable row is removed: the Points and HCU sums and the amount total of the
// remaining rows, then the document's gravity and colour, in this order.
void FermentableRowsGone(frmDocument &doc, FlexGrid *grid)
{
    SumPointsColumn(doc, grid);
    SumHCUColumn(doc, grid);
    UpdateAmountTotal(doc, grid);
    RecalcGravityAndColor(doc);
}

// After a hop row is removed: the amount total, the IBU sum of the rows, then the IBU total.
void HopRowsGone(frmDocument &doc, FlexGrid *grid)
{
    UpdateAmountTotal(doc, grid);
    SumIBUColumn(doc, grid);
    UpdateIBUTotal(doc);
}

// The priming entry's RowsEditable: its rows can be edited only while the bottling option is
// checked; otherwise Grid_RowColChange leaves Delete Row as it was.
bool Bottling(const frmDocument &doc)
{
    return Inside(doc).optBottle->isChecked();
}

// The leading '|' makes it an editable list of the Fixed kind (see ChoiceSource).
const QString AddedWhen =
    QStringLiteral("|During Boil|After Boil while Wort cools|After cooled Wort placed in Fermentor"
                   "|After pitching Yeast to Primary|After racking to Secondary|Before Bottling");

// Like AddedWhen, a Fixed list text starting with '|'.
const QString LogActions = QStringLiteral("|Steeped Specialty Grains|Added Extracts or Sugars|Added Hops"
                                          "|Removed Wort from Heat|Pitched Yeast|Racked|Dry-Hopped|Bottled|Tasted");

// The six ion columns from the first.
QList<int> IonColumns(int first)
{
    // The column numbers first to first + 5; for TreatmentCol::FirstIon, 2, this gives 2 to 7,
    // used as both the computed and the sort-by-value columns.
    QList<int> cols;
    for (int i = 0; i < IonCount; ++i)
        cols << first + i;
    return cols;
}

using Validator = bool (frmDocument::*)(int, int, const QString &, bool, bool, const QString &);

// Builds both fermentable entries; they differ only in the grid, the first header, the test put
// into the query's WHERE (for "NOT GRAIN": WHERE NOT GRAIN), the row tab, the validator and the
// chooser kind.
GridDescription Fermentables(FlexGrid *DocumentControls::*grid, const QString &first, const char *grainTest, int tab,
                             Validator validate, int kind)
{
    // Designated initializers must follow GridDescription's member order, so a new field is set in
    // its declared place. Rows 2 is the header plus the Total closing row; AnyButLastRow keeps
    // Delete Row off on that Total row.
    return {
        .Grid = grid,
        .Rows = 2,
        .Cols = FermentableCol::Count,
        .Headers = {first, QStringLiteral("Amount (lbs)"), QStringLiteral("PPG"), QStringLiteral("Points"),
                    QStringLiteral("Color (°L)"), QStringLiteral("HCU")},
        .Computed = {FermentableCol::Points, FermentableCol::HCU},
        .ComputedFormat = QStringLiteral("#.0"),
        .Closing = {{QStringLiteral("Total"), true}},
        .ClosingItalic = {FermentableCol::Amount, FermentableCol::Points, FermentableCol::HCU},
        .Choices = {{FermentableCol::Name, ChoiceSource::Query,
                     QStringLiteral("SELECT NAME FROM GRAINS WHERE %1 ORDER BY 1").arg(QLatin1String(grainTest))}},
        .Validate = validate,
        .FollowUp = &FermentableFollowUp,
        .RowTab = tab,
        .RowChange = DeleteRowFollows::AnyButLastRow,
        .RecalcAfterDelete = &FermentableRowsGone,
        .Sorts = true,
        .SortByData = {FermentableCol::Amount, FermentableCol::PPG, FermentableCol::Lovibond},
        .SortByValue = {FermentableCol::Points, FermentableCol::HCU},
        .ChooserCol = FermentableCol::Name,
        .ChooserKind = kind,
    };
}

// The order here is the page order GridDescriptions promises; a grid that is not in this list gets
// no handlers and nullptr from DescriptionOf.
std::vector<GridDescription> MakeDescriptions()
{
    // Water has no closing rows and RowTab -1, so its rows are fixed and GridColorsChanged paints
    // it apart; priming's Rows 3 are the header plus Residual (read-only colours) and Total;
    // adjuncts have no validator or follow-up, so any text stands and is only recorded; the log's
    // chooser kind 4 is the one ShowIngredientChooser cuts to the name before the dash.
    return {
        Fermentables(&DocumentControls::gridGrain, QStringLiteral("Grain"), "GRAIN", 1, DocumentInside::GrainCellCheck,
                     1),
        Fermentables(&DocumentControls::gridExtract, QStringLiteral("Extract"), "NOT GRAIN", 2,
                     DocumentInside::ExtractCellCheck, 2),
        {
            .Grid = &DocumentControls::gridHops,
            .Rows = 2,
            .Cols = HopCol::Count,
            .Headers = {QStringLiteral("Hop Variety"), QStringLiteral("AA%"), QStringLiteral("Hop Form"),
                        QStringLiteral("Hop Socks?"), QStringLiteral("Amount (oz)"), QStringLiteral("Dry Hopped?"),
                        QStringLiteral("Time (min)"), QStringLiteral("IBU")},
            .Computed = {HopCol::IBU},
            .ComputedFormat = QStringLiteral("#.0"),
            .Closing = {{QStringLiteral("Total"), true}},
            .ClosingItalic = {HopCol::Amount, HopCol::IBU},
            .Choices = {{HopCol::Variety, ChoiceSource::Query, QStringLiteral("SELECT NAME FROM HOPS ORDER BY 1")},
                        {HopCol::Form, ChoiceSource::HopForms, QString()}},
            .CheckColumns = {HopCol::Socks, HopCol::DryHopped},
            .Validate = DocumentInside::HopCellCheck,
            .FollowUp = &HopFollowUp,
            .RowTab = 3,
            .RowChange = DeleteRowFollows::AnyButLastRow,
            .NewRowDefaults = &HopRowDefaults,
            .RecalcAfterDelete = &HopRowsGone,
            .Sorts = true,
            .SortByData = {HopCol::AA, HopCol::Amount, HopCol::Time},
            .SortByValue = {HopCol::IBU},
            .ChooserCol = HopCol::Variety,
            .ChooserKind = 3,
        },
        {
            .Grid = &DocumentControls::gridWater,
            .Rows = WaterRow::Count,
            .Cols = WaterCol::Count,
            .FixedCols = 1,
            .Headers = QStringList{QString(), QStringLiteral("Water Profile")} + IonHeaders,
            .SetUpSpecialRows = &WaterRows,
            .PaintSpecialRows = &WaterRowColours,
            .Choices = {{WaterCol::Profile, ChoiceSource::QueryAfterBlank,
                         QStringLiteral("SELECT NAME FROM WATER_PROFILES ORDER BY 1")}},
            .Validate = DocumentInside::WaterCellCheck,
            .FollowUp = &WaterFollowUp,
            .ChooserCol = WaterCol::Profile,
            .ChooserKind = 5,
            .ChooserRow = [](const FlexGrid *, int row) { return row == WaterRow::Source || row == WaterRow::Target; },
        },
        {
            .Grid = &DocumentControls::gridTreatment,
            .Rows = 1,
            .Cols = TreatmentCol::Count,
            .Headers = QStringList{QStringLiteral("Treatment"), QStringLiteral("Amount (grams)")} + IonHeaders,
            .Computed = IonColumns(TreatmentCol::FirstIon),
            .Choices = {{TreatmentCol::Salt, ChoiceSource::QueryAfterBlank,
                         QStringLiteral("SELECT NAME FROM SALTS ORDER BY 1")}},
            .Validate = DocumentInside::TreatmentCellCheck,
            .FollowUp = &TreatmentFollowUp,
            .RowTab = 4,
            .RecalcAfterDelete = [](frmDocument &doc, FlexGrid *) { RecalcAllTreatment(doc); },
            .Sorts = true,
            .SortByData = {TreatmentCol::Grams},
            .SortByValue = IonColumns(TreatmentCol::FirstIon),
            .ChooserCol = TreatmentCol::Salt,
            .ChooserKind = 6,
        },
        {
            .Grid = &DocumentControls::gridPriming,
            .Rows = 3,
            .Cols = PrimingCol::Count,
            .Headers = {QStringLiteral("Priming Sugar"), QStringLiteral("Fermentable%"), QStringLiteral("Amount (oz)"),
                        QStringLiteral("CO2 Volumes")},
            .Computed = {PrimingCol::CO2},
            .ComputedFormat = QStringLiteral("#.00"),
            .Closing = {{QStringLiteral("Residual"), false}, {QStringLiteral("Total"), true}},
            .ClosingItalic = {PrimingCol::CO2},
            .Choices = {{PrimingCol::Sugar, ChoiceSource::Query, QStringLiteral("SELECT NAME FROM SUGARS ORDER BY 1")}},
            .Validate = DocumentInside::PrimingCellCheck,
            .FollowUp = &PrimingFollowUp,
            .DrivesCarbonation = true,
            .RowTab = 5,
            .RowsEditable = &Bottling,
            .RowChange = DeleteRowFollows::DeletableRow,
            .RecalcAfterDelete = [](frmDocument &doc, FlexGrid *) { SumPrimingCO2(doc); },
            .Sorts = true,
            .SortByData = {PrimingCol::Fermentable, PrimingCol::Amount},
            .SortByValue = {PrimingCol::CO2},
            .ChooserCol = PrimingCol::Sugar,
            .ChooserKind = 7,
        },
        {
            .Grid = &DocumentControls::gridPressure,
            .Rows = PressureRow::Count,
            .Cols = PressureCol::Count,
            .Headers = {QStringLiteral("Keg Pressure (psi)"), QStringLiteral("CO2 Volumes")},
            .Computed = {PressureCol::CO2},
            .ComputedFormat = QStringLiteral("#.00"),
            .SetUpSpecialRows = &KegPressureRow,
            .Validate = DocumentInside::PressureCellCheck,
            .FollowUp = &PressureFollowUp,
        },
        {
            .Grid = &DocumentControls::gridAdjuncts,
            .Rows = 1,
            .Cols = AdjunctCol::Count,
            .Headers = {QStringLiteral("Adjunct"), QStringLiteral("Amount"), QStringLiteral("When Added"),
                        QStringLiteral("Time")},
            .NumbersRight = false,
            .SetUpSpecialRows = &FreeTextRows,
            .Choices = {{AdjunctCol::Name, ChoiceSource::Query,
                         QStringLiteral("SELECT DISTINCT NAME FROM RECIPE_ADJUNCTS ORDER BY NAME")},
                        {AdjunctCol::WhenAdded, ChoiceSource::Fixed, AddedWhen}},
            .RowTab = 6,
            .Sorts = true,
        },
        {
            .Grid = &DocumentControls::gridLog,
            .Rows = 1,
            .Cols = LogCol::Count,
            .Headers = {QStringLiteral("Date"), QStringLiteral("Action"), QStringLiteral("Notes")},
            .NumbersRight = false,
            .SetUpSpecialRows = &FreeTextRows,
            .Choices = {{LogCol::Action, ChoiceSource::Fixed, LogActions},
                        {LogCol::Notes, ChoiceSource::PitchedYeasts, QString()}},
            .FollowUp = &LogFollowUp,
            .RowTab = 7,
            .Sorts = true,
            .ChooserCol = LogCol::Notes,
            .ChooserKind = 4,
            .DatePickerCol = LogCol::Date,
            .ChooserRow = &IsPitchedYeastRow,
        },
    };
}

} // namespace

// Built once, on the first call; the pointers DescriptionOf and ChoicesOf return point into this
// vector and stay valid for the rest of the program.
const std::vector<GridDescription> &GridDescriptions()
{
    static const std::vector<GridDescription> grids = MakeDescriptions();
    return grids;
}

// A linear search over the nine entries, comparing doc's own grid member with grid, so a grid of
// another document window or a null grid gives nullptr.
const GridDescription *DescriptionOf(const frmDocument &doc, const FlexGrid *grid)
{
    if (!grid)
        return nullptr;
    for (const GridDescription &g : GridDescriptions()) {
        // Each entry's Grid is a member pointer into DocumentControls, applied to doc's controls.
        if (Inside(doc).*g.Grid == grid)
            return &g;
    }
    return nullptr;
}

// The first entry for the column wins; no entry means a plain editor.
const ColumnChoices *ChoicesOf(const GridDescription &grid, int col)
{
    for (const ColumnChoices &c : grid.Choices) {
        if (c.Col == col)
            return &c;
    }
    return nullptr;
}

// Without closing rows the row argument is not looked at: any row may go while one data row
// exists.
bool DeleteAllowedAt(const FlexGrid *grid, int row, int closing)
{
    if (closing == 0)
        return grid->Rows() > grid->FixedRows();
    // Example with one fixed row and two closing rows at Rows 4: row 1 passes (1 < 2 and 4 > 3);
    // row 2, the first closing row, does not; at Rows 3 no row passes, since 3 > 3 fails.
    return row < grid->Rows() - closing && grid->Rows() > grid->FixedRows() + closing;
}

// The settings in force, or their defaults, read as colour numbers.
GridPalette CurrentGridPalette()
{
    const AppSettings &s = SettingsOrDefaults();
    // Positional: the order must stay ReadOnlyBg, ReadOnlyFg, TotalBg, TotalFg, as GridPalette
    // declares them.
    return {ColorFromNumber(s.GridReadOnlyBg), ColorFromNumber(s.GridReadOnlyFg), ColorFromNumber(s.GridTotalBg),
            ColorFromNumber(s.GridTotalFg)};
}
