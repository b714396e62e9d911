// The layout of a document window's nine grids: columns, headers, closing rows,
// markers, formats and colours as a new window has them. The pages themselves are
// built in editor/DocumentWindowLayout.cpp.
#include "editor/frmDocument.h"

#include "core/AppSettings.h"
#include "editor/DocumentHost.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"

#include <QTabWidget>

namespace {

QColor Colour(quint32 number)
{
    return ColorFromNumber(number);
}

void SetHeaders(FlexGrid *grid, const QStringList &headers)
{
    for (int c = 0; c < headers.size(); ++c)
        grid->SetTextMatrix(0, c, headers.at(c));
}

// The "Total" row of the grain, extract and hop grids.
void SetUpTotalRow(FlexGrid *grid, const AppSettings &s, std::initializer_list<int> italicCols,
                   std::initializer_list<int> formatCols)
{
    GridData &d = grid->Data();
    const int r = grid->Rows() - 1;
    const int last = grid->Cols() - 1;
    d.SetCellBackColor(r, 0, r, last, Colour(s.GridTotalBg));
    d.SetCellForeColor(r, 0, r, last, Colour(s.GridTotalFg));
    d.SetRowData(r, ReadOnlyMarker);
    d.SetCellFontBold(r, 0, r, last, true);
    for (int c : italicCols)
        d.SetCellFontItalic(r, c, true);
    d.SetCellAlignment(r, 0, flexAlignLeftTop);
    d.SetCellAlignment(r, 1, r, last, flexAlignRightTop);
    for (int c : formatCols)
        d.SetColFormat(c, QStringLiteral("#.0"));
    d.SetTextMatrix(r, 0, QStringLiteral("Total"));
}

} // namespace

std::array<FlexGrid *, 9> frmDocument::Grids() const
{
    return {gridGrain, gridExtract, gridHops, gridWater, gridTreatment,
            gridPriming, gridPressure, gridAdjuncts, gridLog};
}

void frmDocument::SetUpGrids()
{
    const AppSettings &s = SettingsOrDefaults();
    const QColor readOnlyBg = Colour(s.GridReadOnlyBg);
    const QColor readOnlyFg = Colour(s.GridReadOnlyFg);
    const QColor totalBg = Colour(s.GridTotalBg);
    const QColor totalFg = Colour(s.GridTotalFg);

    struct Size {
        FlexGrid *grid;
        int rows;
        int cols;
    };
    for (const Size &z : {Size{gridGrain, 2, 6}, Size{gridExtract, 2, 6}, Size{gridHops, 2, 8},
                          Size{gridWater, 6, 8}, Size{gridTreatment, 1, 8}, Size{gridPriming, 3, 4},
                          Size{gridPressure, 2, 2}, Size{gridAdjuncts, 1, 4}, Size{gridLog, 1, 3}}) {
        z.grid->SetCols(z.cols);
        z.grid->SetRows(z.rows);
        z.grid->SetFixedRows(1);
        z.grid->SetFixedCols(0);
    }
    gridWater->SetFixedCols(1);

    // Headers, each computed column marked right after its header.
    const QStringList grainHeaders = {QStringLiteral("Grain"), QStringLiteral("Amount (lbs)"),
                                      QStringLiteral("PPG"), QStringLiteral("Points"),
                                      QStringLiteral("Color (°L)"), QStringLiteral("HCU")};
    SetHeaders(gridGrain, grainHeaders);
    gridGrain->SetColData(3, ReadOnlyMarker);
    gridGrain->SetColData(5, ReadOnlyMarker);
    QStringList extractHeaders = grainHeaders;
    extractHeaders[0] = QStringLiteral("Extract");
    SetHeaders(gridExtract, extractHeaders);
    gridExtract->SetColData(3, ReadOnlyMarker);
    gridExtract->SetColData(5, ReadOnlyMarker);
    SetHeaders(gridHops, {QStringLiteral("Hop Variety"), QStringLiteral("AA%"), QStringLiteral("Hop Form"),
                          QStringLiteral("Hop Socks?"), QStringLiteral("Amount (oz)"),
                          QStringLiteral("Dry Hopped?"), QStringLiteral("Time (min)"), QStringLiteral("IBU")});
    gridHops->SetColData(7, ReadOnlyMarker);
    SetHeaders(gridPriming, {QStringLiteral("Priming Sugar"), QStringLiteral("Fermentable%"),
                             QStringLiteral("Amount (oz)"), QStringLiteral("CO2 Volumes")});
    gridPriming->SetColData(3, ReadOnlyMarker);
    SetHeaders(gridPressure, {QStringLiteral("Keg Pressure (psi)"), QStringLiteral("CO2 Volumes")});
    gridPressure->SetColData(1, ReadOnlyMarker);
    SetHeaders(gridAdjuncts, {QStringLiteral("Adjunct"), QStringLiteral("Amount"),
                              QStringLiteral("When Added"), QStringLiteral("Time")});
    SetHeaders(gridLog, {QStringLiteral("Date"), QStringLiteral("Action"), QStringLiteral("Notes")});

    SetUpTotalRow(gridGrain, s, {1, 3, 5}, {3, 5});
    SetUpTotalRow(gridExtract, s, {1, 3, 5}, {3, 5});
    SetUpTotalRow(gridHops, s, {4, 7}, {7});

    // Water: source and target rows, a hidden spacer, then the two computed rows.
    GridData &w = gridWater->Data();
    w.SetCellAlignment(1, 1, 5, 1, flexAlignLeftTop);
    w.SetCellAlignment(1, 2, 5, 7, flexAlignRightTop);
    SetHeaders(gridWater, {QString(), QStringLiteral("Water Profile"), QStringLiteral("Calcium (Ca)"),
                           QStringLiteral("Carbonate (CO3)"), QStringLiteral("Chloride (Cl)"),
                           QStringLiteral("Magnesium (Mg)"), QStringLiteral("Sodium (Na)"),
                           QStringLiteral("Sulfate (SO4)")});
    w.SetTextMatrix(1, 0, QStringLiteral("Source Water"));
    w.SetTextMatrix(2, 0, QStringLiteral("Target Water"));
    w.SetRowData(3, ReadOnlyMarker);
    w.SetCellFontItalic(3, 1, 3, 7, true);
    w.SetTextRange(3, 1, 3, 7, QStringLiteral("  "));
    w.SetRowHidden(3, true);
    w.SetTextMatrix(4, 0, QStringLiteral("Treatment Needed"));
    w.SetCellBackColor(4, 1, 4, 7, readOnlyBg);
    w.SetCellForeColor(4, 1, 4, 7, readOnlyFg);
    w.SetRowData(4, ReadOnlyMarker);
    w.SetCellFontItalic(4, 1, 4, 7, true);
    w.SetTextRange(4, 2, 4, 7, QStringLiteral("0"));
    w.SetTextMatrix(5, 0, QStringLiteral("Treatment Totals"));
    w.SetCellBackColor(5, 1, 5, 7, totalBg);
    w.SetCellForeColor(5, 1, 5, 7, totalFg);
    w.SetRowData(5, ReadOnlyMarker);
    w.SetCellFontBold(5, 2, 5, 7, true);
    w.SetCellFontItalic(5, 2, 5, 7, true);
    w.SetTextRange(5, 2, 5, 7, QStringLiteral("0"));

    SetHeaders(gridTreatment, {QStringLiteral("Treatment"), QStringLiteral("Amount (grams)"),
                               QStringLiteral("Calcium (Ca)"), QStringLiteral("Carbonate (CO3)"),
                               QStringLiteral("Chloride (Cl)"), QStringLiteral("Magnesium (Mg)"),
                               QStringLiteral("Sodium (Na)"), QStringLiteral("Sulfate (SO4)")});
    for (int c = 2; c <= 7; ++c)
        gridTreatment->SetColData(c, ReadOnlyMarker);

    // Priming: the "Residual" and "Total" rows close the grid.
    GridData &pr = gridPriming->Data();
    pr.SetCellAlignment(1, 0, 2, 0, flexAlignLeftTop);
    pr.SetCellAlignment(1, 1, 2, 3, flexAlignRightTop);
    pr.SetCellBackColor(1, 0, 1, 3, readOnlyBg);
    pr.SetCellForeColor(1, 0, 1, 3, readOnlyFg);
    pr.SetRowData(1, ReadOnlyMarker);
    pr.SetCellBackColor(2, 0, 2, 3, totalBg);
    pr.SetCellForeColor(2, 0, 2, 3, totalFg);
    pr.SetRowData(2, ReadOnlyMarker);
    pr.SetCellFontBold(1, 0, 2, 3, true);
    pr.SetCellFontItalic(1, 3, 2, 3, true);
    pr.SetColFormat(3, QStringLiteral("#.00"));
    pr.SetTextMatrix(1, 0, QStringLiteral("Residual"));
    pr.SetTextMatrix(2, 0, QStringLiteral("Total"));

    // Keg pressure: one data row whose CO2 cell is computed.
    GridData &kp = gridPressure->Data();
    kp.SetCellAlignment(1, 0, flexAlignLeftTop);
    kp.SetCellAlignment(1, 1, flexAlignRightTop);
    kp.SetCellBackColor(1, 1, readOnlyBg);
    kp.SetCellForeColor(1, 1, readOnlyFg);
    kp.SetCellFontItalic(1, 1, true);
    kp.SetColFormat(1, QStringLiteral("#.00"));

    for (FlexGrid *grid : {gridAdjuncts, gridLog}) {
        const int last = grid->Rows() - 1;
        grid->Data().SetCellAlignment(last, 0, last, grid->Cols() - 1, flexAlignLeftTop);
        grid->setWordWrap(true);
    }

    gridPressure->setVisible(false);
}

void frmDocument::Form_Load()
{
    BuildPages();

    // 1. The tab strip takes no part in the keyboard tab order.
    SSTab1->setFocusPolicy(Qt::NoFocus);

    // 2. Nothing stored yet.
    CreatedWhen = QDateTime();
    StoredName.clear();
    BoilVolText.clear();
    TotalVolText.clear();
    FinalVolText.clear();
    DilutionsText.clear();
    GrainExtractText.clear();
    HopExtractText.clear();
    FGText.clear();
    TempText.clear();

    // 3. The window state of the last resized document window.
    if (SettingsOrDefaults().ChildState() == 2)
        setWindowState(windowState() | Qt::WindowMaximized);

    // 4. Pages are laid out when first shown; the new window is unchanged.
    PageNeedsLayout.fill(false);
    Changed = false;
    if (Host())
        Host()->EnableSave(false);

    // 5.-11. Grids.
    SetUpGrids();

    // 12.
    RegisterControls();
    ConnectEvents();
}
