// The layout of a document window's nine grids as a new window has them (columns,
// headers, closing rows, markers, formats and colours, from the grids' table), and the
// window's Load. The pages themselves are built in DocumentWindowLayout.cpp.
#include "editor/DocumentInside.h"

#include "core/AppSettings.h"
#include "editor/DocumentHost.h"
#include "editor/GridColumns.h"
#include "editor/GridDescription.h"
#include "editor/GridRowLooks.h"
#include "platform/FlexGrid.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

std::array<FlexGrid *, 9> frmDocument::Grids() const
{
    std::array<FlexGrid *, 9> grids{};
    const std::vector<GridDescription> &table = GridDescriptions();
    for (size_t i = 0; i < grids.size() && i < table.size(); ++i)
        grids[i] = this->*table[i].Grid;
    return grids;
}

void frmDocument::SetUpGrids()
{
    const GridPalette palette = CurrentGridPalette();
    for (const GridDescription &g : GridDescriptions()) {
        FlexGrid *grid = this->*g.Grid;
        grid->SetCols(g.Cols);
        grid->SetRows(g.Rows);
        grid->SetFixedRows(1);
        grid->SetFixedCols(g.FixedCols);
        GridData &d = grid->Data();
        // Headers, each computed column marked right after its header.
        for (int c = 0; c < g.Headers.size(); ++c) {
            d.SetTextMatrix(0, c, g.Headers.at(c));
            if (g.Computed.contains(c)) {
                d.SetColData(c, ReadOnlyMarker);
                if (!g.ComputedFormat.isEmpty())
                    d.SetColFormat(c, g.ComputedFormat);
            }
        }
        ClosingRowLooks(d, g, palette);
        int r = d.Rows() - int(g.Closing.size());
        for (const ClosingRow &closing : g.Closing)
            d.SetTextMatrix(r++, FirstCol, closing.Label);
        if (g.SetUpSpecialRows)
            g.SetUpSpecialRows(*grid, palette);
    }
}

void frmDocument::Form_Load()
{
    BuildPages();

    // The tab strip takes no part in the keyboard tab order, nor do the arrows that scroll
    // it (Ctrl+Page Down and Ctrl+Page Up turn the pages).
    SSTab1->setFocusPolicy(Qt::NoFocus);
    SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    for (QToolButton *arrow : SSTab1->tabBar()->findChildren<QToolButton *>())
        arrow->setFocusPolicy(Qt::NoFocus);

    // Nothing stored yet.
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

    // The window state of the last resized document window.
    if (SettingsOrDefaults().ChildState() == ChildWindowState::Maximised)
        setWindowState(windowState() | Qt::WindowMaximized);

    // Pages are laid out when first shown; the new window is unchanged.
    PageNeedsLayout.fill(false);
    Changed = false;
    Host().EnableSave(false);

    SetUpGrids();

    // Undo finds the controls by name; the handlers come last, once all is in place.
    RegisterControls();
    ConnectEvents();
}
