// The grid cell event pattern: every grid of the document window hands its events to one
// shared handling (Copy/Paste state on focus, keys and the right mouse button to the
// window, the cell's text kept before an edit, sorting by a header click) and to the
// grid's own handler where it has one.
//
// The grids that come with their own pages later (priming, keg pressure, water, treatment,
// brew log) are wired by name as their handlers appear; until then an event without a
// handler has only the grid's built-in effect, plus the shared steps below.
#include "recipe/frmDocument.h"

#include "platform/FlexGrid.h"

namespace {

// ---- Handlers that arrive with later pages or with the shared pop-up menu ----------------

#define MW_GRID_EDIT_HANDLER(concept_name, member)                                                              \
    template <typename D>                                                                                       \
    concept concept_name = requires(D &d, int r, int c, bool &cancel) { d.member(r, c, cancel); };
MW_GRID_EDIT_HANDLER(HasLogBeforeEdit, gridLog_BeforeEdit)
MW_GRID_EDIT_HANDLER(HasPrimingBeforeEdit, gridPriming_BeforeEdit)
MW_GRID_EDIT_HANDLER(HasPressureBeforeEdit, gridPressure_BeforeEdit)
MW_GRID_EDIT_HANDLER(HasWaterBeforeEdit, gridWater_BeforeEdit)
MW_GRID_EDIT_HANDLER(HasTreatmentBeforeEdit, gridTreatment_BeforeEdit)
#undef MW_GRID_EDIT_HANDLER

#define MW_CELL_VALIDATOR(concept_name, member)                                                                 \
    template <typename D>                                                                                       \
    concept concept_name = requires(D &d, int r, int c, const QString &t, bool b, bool &ok) {                   \
        d.member(r, c, t, b, b, ok);                                                                            \
    };
MW_CELL_VALIDATOR(HasPrimingValidator, ValidatePrimingCell)
MW_CELL_VALIDATOR(HasPressureValidator, ValidatePressureCell)
MW_CELL_VALIDATOR(HasWaterValidator, ValidateWaterCell)
MW_CELL_VALIDATOR(HasTreatmentValidator, ValidateTreatmentCell)
#undef MW_CELL_VALIDATOR

#define MW_GRID_CELL_HANDLER(concept_name, member)                                                              \
    template <typename D>                                                                                       \
    concept concept_name = requires(D &d, int r, int c) { d.member(r, c); };
MW_GRID_CELL_HANDLER(HasLogAfterEdit, gridLog_AfterEdit)
MW_GRID_CELL_HANDLER(HasPrimingAfterEdit, gridPriming_AfterEdit)
MW_GRID_CELL_HANDLER(HasPressureAfterEdit, gridPressure_AfterEdit)
#undef MW_GRID_CELL_HANDLER

#define MW_GRID_EVENT(concept_name, member)                                                                     \
    template <typename D>                                                                                       \
    concept concept_name = requires(D &d) { d.member(); };
MW_GRID_EVENT(HasLogClick, gridLog_Click)
MW_GRID_EVENT(HasPrimingClick, gridPriming_Click)
MW_GRID_EVENT(HasTreatmentClick, gridTreatment_Click)
MW_GRID_EVENT(HasLogDblClick, gridLog_DblClick)
MW_GRID_EVENT(HasPrimingDblClick, gridPriming_DblClick)
MW_GRID_EVENT(HasWaterDblClick, gridWater_DblClick)
MW_GRID_EVENT(HasTreatmentDblClick, gridTreatment_DblClick)
MW_GRID_EVENT(HasPrimingRowColChange, gridPriming_RowColChange)
#undef MW_GRID_EVENT

template <typename D>
concept HasContextMenuKey = requires(D &d, int &key, QWidget *w) { d.HandleContextMenuKey(key, w); };
template <typename D>
concept HasDeleteKey = requires(D &d, int &key, int &shift) { d.HandleDeleteKey(key, shift); };
template <typename D>
concept HasGridPopupMenu = requires(D &d, FlexGrid *g, int button) { d.ShowGridPopupMenu(g, button); };

// ---- Shared steps ----------------------------------------------------------------------------

// KeyDown: the context-menu key, the Delete key, then the window's shortcuts; each step
// sees the key code the one before left (0 when it used the key).
template <typename D>
void SharedKeyDown(D &doc, FlexGrid *grid, int &KeyCode, int &Shift)
{
    if constexpr (HasContextMenuKey<D>)
        doc.HandleContextMenuKey(KeyCode, grid);
    if constexpr (HasDeleteKey<D>)
        doc.HandleDeleteKey(KeyCode, Shift);
    doc.Form_KeyDown(KeyCode, Shift);
}

template <typename D>
void SharedMouseDown(D &doc, FlexGrid *grid, int Button)
{
    if constexpr (HasGridPopupMenu<D>)
        doc.ShowGridPopupMenu(grid, Button);
    else
        (void)doc, (void)grid, (void)Button;
}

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

#define MW_BEFORE_EDIT(concept_name, member)                                                                    \
    if constexpr (concept_name<D>)                                                                              \
        doc.member(Row, Col, Cancel);                                                                           \
    else                                                                                                        \
        PlainBeforeEdit(doc, grid, Row, Col, Cancel);

template <typename D>
void LaterBeforeEdit(D &doc, FlexGrid *grid, int Row, int Col, bool &Cancel)
{
    if (grid == doc.gridLog) {
        MW_BEFORE_EDIT(HasLogBeforeEdit, gridLog_BeforeEdit)
    } else if (grid == doc.gridPriming) {
        MW_BEFORE_EDIT(HasPrimingBeforeEdit, gridPriming_BeforeEdit)
    } else if (grid == doc.gridPressure) {
        MW_BEFORE_EDIT(HasPressureBeforeEdit, gridPressure_BeforeEdit)
    } else if (grid == doc.gridWater) {
        MW_BEFORE_EDIT(HasWaterBeforeEdit, gridWater_BeforeEdit)
    } else if (grid == doc.gridTreatment) {
        MW_BEFORE_EDIT(HasTreatmentBeforeEdit, gridTreatment_BeforeEdit)
    } else {
        PlainBeforeEdit(doc, grid, Row, Col, Cancel);
    }
}
#undef MW_BEFORE_EDIT

// ValidateEdit: the grid's validator, with messages, storing the parsed value.
#define MW_VALIDATE(concept_name, member)                                                                       \
    if constexpr (concept_name<D>) {                                                                            \
        bool ok = false;                                                                                        \
        doc.member(Row, Col, grid->EditText(), false, true, ok);                                                \
        Cancel = !ok;                                                                                           \
    }

template <typename D>
void LaterValidateEdit(D &doc, FlexGrid *grid, int Row, int Col, bool &Cancel)
{
    if (grid == doc.gridPriming) {
        MW_VALIDATE(HasPrimingValidator, ValidatePrimingCell)
    } else if (grid == doc.gridPressure) {
        MW_VALIDATE(HasPressureValidator, ValidatePressureCell)
    } else if (grid == doc.gridWater) {
        MW_VALIDATE(HasWaterValidator, ValidateWaterCell)
    } else if (grid == doc.gridTreatment) {
        MW_VALIDATE(HasTreatmentValidator, ValidateTreatmentCell)
    }
}
#undef MW_VALIDATE

template <typename D>
void LaterAfterEdit(D &doc, FlexGrid *grid, int Row, int Col)
{
    if (grid == doc.gridWater) {
        doc.gridWater_AfterEdit(Row, Col);
    } else if (grid == doc.gridTreatment) {
        doc.gridTreatment_AfterEdit(Row, Col);
    } else if (grid == doc.gridLog) {
        if constexpr (HasLogAfterEdit<D>)
            doc.gridLog_AfterEdit(Row, Col);
    } else if (grid == doc.gridPriming) {
        if constexpr (HasPrimingAfterEdit<D>)
            doc.gridPriming_AfterEdit(Row, Col);
    } else if (grid == doc.gridPressure) {
        if constexpr (HasPressureAfterEdit<D>)
            doc.gridPressure_AfterEdit(Row, Col);
    }
}

// A header click sorts by its column: a new column ascending, the same column again in the
// other direction. Skip closing rows stay; the column lists choose the kind of key.
void HeaderClickSort(frmDocument &doc, FlexGrid *grid, int Skip, const QList<int> &byData, int byValueFrom,
                     int byValueTo)
{
    const int r = grid->MouseRow();
    const int c = grid->MouseCol();
    if (r < 0 || r >= grid->FixedRows() || c < 0 || c >= grid->Cols())
        return;
    GridSortState &state = doc.SortState[grid->objectName()];
    if (c != state.SortColumn) {
        state.SortColumn = c;
        state.SortDescending = false;
    } else {
        state.SortDescending = !state.SortDescending;
    }
    doc.SortGridRows(grid, Skip, c, state.SortDescending, byData.contains(c), c >= byValueFrom && c <= byValueTo);
}

template <typename D>
void LaterClick(D &doc, FlexGrid *grid)
{
    if (grid == doc.gridLog) {
        if constexpr (HasLogClick<D>)
            doc.gridLog_Click();
        else
            HeaderClickSort(doc, grid, 0, {}, 1, 0);
    } else if (grid == doc.gridPriming) {
        if constexpr (HasPrimingClick<D>)
            doc.gridPriming_Click();
        else
            HeaderClickSort(doc, grid, 2, {1, 2}, 3, 3);
    } else if (grid == doc.gridTreatment) {
        if constexpr (HasTreatmentClick<D>)
            doc.gridTreatment_Click();
        else
            HeaderClickSort(doc, grid, 0, {1}, 2, grid->Cols() - 1);
    }
}

template <typename D>
void LaterDblClick(D &doc, FlexGrid *grid)
{
    if (grid == doc.gridLog) {
        if constexpr (HasLogDblClick<D>)
            doc.gridLog_DblClick();
    } else if (grid == doc.gridPriming) {
        if constexpr (HasPrimingDblClick<D>)
            doc.gridPriming_DblClick();
    } else if (grid == doc.gridWater) {
        if constexpr (HasWaterDblClick<D>)
            doc.gridWater_DblClick();
    } else if (grid == doc.gridTreatment) {
        if constexpr (HasTreatmentDblClick<D>)
            doc.gridTreatment_DblClick();
    }
}

template <typename D>
void LaterRowColChange(D &doc, FlexGrid *grid)
{
    if constexpr (HasPrimingRowColChange<D>) {
        if (grid == doc.gridPriming)
            doc.gridPriming_RowColChange();
    } else {
        (void)doc, (void)grid;
    }
}

} // namespace

void frmDocument::ConnectGridEvents()
{
    for (FlexGrid *grid : Grids()) {
        connect(grid, &FlexGrid::GotFocus, this, [this] { UpdateCopyPasteMenu(); });
        connect(grid, &FlexGrid::LostFocus, this, [this] { DisableCopyPasteMenu(); });
        connect(grid, &FlexGrid::KeyDown, this,
                [this, grid](int &KeyCode, int &Shift) { SharedKeyDown(*this, grid, KeyCode, Shift); });
        connect(grid, &FlexGrid::MouseDown, this,
                [this, grid](int Button, int, int, int) { SharedMouseDown(*this, grid, Button); });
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

    // The grids of the other pages.
    for (FlexGrid *grid : {gridLog, gridPriming, gridPressure, gridWater, gridTreatment}) {
        connect(grid, &FlexGrid::BeforeEdit, this,
                [this, grid](int Row, int Col, bool &Cancel) { LaterBeforeEdit(*this, grid, Row, Col, Cancel); });
        connect(grid, &FlexGrid::ValidateEdit, this,
                [this, grid](int Row, int Col, bool &Cancel) { LaterValidateEdit(*this, grid, Row, Col, Cancel); });
        connect(grid, &FlexGrid::AfterEdit, this,
                [this, grid](int Row, int Col) { LaterAfterEdit(*this, grid, Row, Col); });
        connect(grid, &FlexGrid::Click, this, [this, grid] { LaterClick(*this, grid); });
        connect(grid, &FlexGrid::DblClick, this, [this, grid] { LaterDblClick(*this, grid); });
        connect(grid, &FlexGrid::RowColChange, this, [this, grid] { LaterRowColChange(*this, grid); });
    }
}
