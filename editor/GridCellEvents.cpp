// The grid cell event pattern: every grid of the document window hands its events to one
// shared handling (Copy/Paste state on focus, keys to the window, the cell's text kept
// before an edit, sorting by a header click) and to the grid's own handler where it has one.
#include "editor/frmDocument.h"

#include "editor/RecipeGridSupport.h"
#include "platform/FlexGrid.h"

namespace {

// BeforeEdit of a grid without its own handler: keep the text, refuse computed cells and
// reserved rows, offer a plain editor.
void PlainBeforeEdit(frmDocument &doc, FlexGrid *grid, int Row, int Col, bool &Cancel)
{
    doc.EditStartText = grid->TextMatrix(Row, Col);
    if (grid->Data().IsReadOnlyMarked(Row, Col)) {
        Cancel = true;
        return;
    }
    grid->SetComboList(QString());
}

// Columns from..to, both included.
QList<int> ColumnRange(int from, int to)
{
    QList<int> cols;
    for (int c = from; c <= to; ++c)
        cols << c;
    return cols;
}

} // namespace

void frmDocument::ConnectGridEvents()
{
    for (FlexGrid *grid : Grids()) {
        connect(grid, &FlexGrid::GotFocus, this, [this] { UpdateCopyPasteMenu(); });
        connect(grid, &FlexGrid::LostFocus, this, [this] { DisableCopyPasteMenu(); });
        // The context-menu and Delete keys and the right-button pop-up menu hook in at
        // KeyDown and MouseDown; the window's shortcuts come before the grid's keys.
    }

    // The grain, extract, hop and adjunct grids: their own handlers throughout.
    struct Family {
        FlexGrid *grid;
        void (frmDocument::*beforeEdit)(int, int, bool &);
        void (frmDocument::*validateEdit)(int, int, bool &);
        void (frmDocument::*afterEdit)(int, int);
        void (frmDocument::*click)();
        void (frmDocument::*dblClick)();
        void (frmDocument::*rowColChange)();
    };
    const Family families[] = {
        {gridGrain, &frmDocument::gridGrain_BeforeEdit, &frmDocument::gridGrain_ValidateEdit,
         &frmDocument::gridGrain_AfterEdit, &frmDocument::gridGrain_Click, &frmDocument::gridGrain_DblClick,
         &frmDocument::gridGrain_RowColChange},
        {gridExtract, &frmDocument::gridExtract_BeforeEdit, &frmDocument::gridExtract_ValidateEdit,
         &frmDocument::gridExtract_AfterEdit, &frmDocument::gridExtract_Click, &frmDocument::gridExtract_DblClick,
         &frmDocument::gridExtract_RowColChange},
        {gridHops, &frmDocument::gridHops_BeforeEdit, &frmDocument::gridHops_ValidateEdit,
         &frmDocument::gridHops_AfterEdit, &frmDocument::gridHops_Click, &frmDocument::gridHops_DblClick,
         &frmDocument::gridHops_RowColChange},
        // Free text: no validation, no chooser, no row-dependent commands.
        {gridAdjuncts, &frmDocument::gridAdjuncts_BeforeEdit, nullptr, &frmDocument::gridAdjuncts_AfterEdit,
         &frmDocument::gridAdjuncts_Click, nullptr, nullptr},
    };
    for (const Family &f : families) {
        connect(f.grid, &FlexGrid::BeforeEdit, this,
                [this, h = f.beforeEdit](int Row, int Col, bool &Cancel) { (this->*h)(Row, Col, Cancel); });
        if (f.validateEdit)
            connect(f.grid, &FlexGrid::ValidateEdit, this,
                    [this, h = f.validateEdit](int Row, int Col, bool &Cancel) { (this->*h)(Row, Col, Cancel); });
        connect(f.grid, &FlexGrid::AfterEdit, this, [this, h = f.afterEdit](int Row, int Col) { (this->*h)(Row, Col); });
        connect(f.grid, &FlexGrid::Click, this, [this, h = f.click] { (this->*h)(); });
        if (f.dblClick)
            connect(f.grid, &FlexGrid::DblClick, this, [this, h = f.dblClick] { (this->*h)(); });
        if (f.rowColChange)
            connect(f.grid, &FlexGrid::RowColChange, this, [this, h = f.rowColChange] { (this->*h)(); });
    }

    // The grids of the other pages: a plain editor that refuses the computed cells.
    for (FlexGrid *grid : {gridLog, gridPriming, gridPressure, gridWater, gridTreatment})
        connect(grid, &FlexGrid::BeforeEdit, this,
                [this, grid](int Row, int Col, bool &Cancel) { PlainBeforeEdit(*this, grid, Row, Col, Cancel); });

    // Validators with messages, storing the parsed value; the water grid's validator hooks in here.
    connect(gridPriming, &FlexGrid::ValidateEdit, this, [this](int Row, int Col, bool &Cancel) {
        Cancel = !ValidatePrimingCell(Row, Col, gridPriming->EditText(), false, true);
    });
    connect(gridPressure, &FlexGrid::ValidateEdit, this, [this](int Row, int Col, bool &Cancel) {
        Cancel = !ValidatePressureCell(Row, Col, gridPressure->EditText(), false, true);
    });
    connect(gridTreatment, &FlexGrid::ValidateEdit, this, [this](int Row, int Col, bool &Cancel) {
        Cancel = !ValidateTreatmentCell(Row, Col, gridTreatment->EditText(), false, true);
    });

    connect(gridLog, &FlexGrid::AfterEdit, this, [this](int Row, int Col) { gridLog_AfterEdit(Row, Col); });
    connect(gridPriming, &FlexGrid::AfterEdit, this, [this](int Row, int Col) { gridPriming_AfterEdit(Row, Col); });
    connect(gridPressure, &FlexGrid::AfterEdit, this, [this](int Row, int Col) { gridPressure_AfterEdit(Row, Col); });
    connect(gridWater, &FlexGrid::AfterEdit, this, [this](int Row, int Col) { gridWater_AfterEdit(Row, Col); });
    connect(gridTreatment, &FlexGrid::AfterEdit, this,
            [this](int Row, int Col) { gridTreatment_AfterEdit(Row, Col); });

    // Header clicks sort; the closing Residual and Total rows of the priming grid stay.
    connect(gridLog, &FlexGrid::Click, this, [this] { HeaderClickSort(*this, gridLog, 0, {}, {}); });
    connect(gridPriming, &FlexGrid::Click, this, [this] { HeaderClickSort(*this, gridPriming, 2, {1, 2}, {3}); });
    connect(gridTreatment, &FlexGrid::Click, this, [this] {
        HeaderClickSort(*this, gridTreatment, 0, {1}, ColumnRange(2, gridTreatment->Cols() - 1));
    });

    connect(gridPriming, &FlexGrid::RowColChange, this, [this] { gridPriming_RowColChange(); });
    // The choosers of the log, priming, water and treatment grids hook in at DblClick.
}
