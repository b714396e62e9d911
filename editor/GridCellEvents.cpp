// The grid cell event pattern: every grid of the document window hands its events to one
// shared set of handlers, which read what differs from the grid's table entry
// (GridDescription.h): the Copy/Paste state on focus, the cell's text kept before an edit,
// the refusal of computed cells and closing rows, the choice lists, validation, recording
// and follow-up of an accepted change, sorting by a header click, the chooser on a
// double-click and Delete Row as the current row moves.
#include "editor/DocumentInside.h"

#include "editor/DocumentHost.h"
#include "editor/GridDescription.h"
#include "editor/GridFollowUps.h"
#include "editor/IngredientChooserHook.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"

namespace {

// "|name|name..." from a query's first column; empty when it has no rows or fails.
QString NameList(frmDocument &doc, const QString &sql)
{
    QString list;
    const bool ok = RunLookup(doc, [&](Database &db) {
        Statement s = db.query(sql);
        while (s.next())
            list += QLatin1Char('|') + s.text(0);
    });
    return ok ? list : QString();
}

// The list a cell's editor offers ("" for a plain editor).
QString ChoiceList(frmDocument &doc, const GridDescription &g, int Row, int Col)
{
    const ColumnChoices *choices = ChoicesOf(g, Col);
    if (!choices)
        return QString();
    switch (choices->Source) {
    case ChoiceSource::Query:
        return NameList(doc, choices->Text);
    case ChoiceSource::QueryAfterBlank: {
        const QString names = NameList(doc, choices->Text);
        return names.isEmpty() ? names : QLatin1Char('|') + names;
    }
    case ChoiceSource::PitchedYeasts:
        return PitchedYeastList(doc, Row);
    case ChoiceSource::Fixed:
        return choices->Text;
    case ChoiceSource::HopForms: {
        // A fixed list: each entry carries its form index.
        QStringList forms;
        for (int i = 0; i < int(Inside(doc).HopFormNames.size()); ++i)
            forms << QStringLiteral("#%1;%2").arg(i).arg(Inside(doc).HopFormNames[size_t(i)]);
        return forms.join(QLatin1Char('|'));
    }
    }
    return QString();
}

} // namespace

void frmDocument::ConnectGridEvents()
{
    // Every handler that does the window's work runs guarded: a failure is reported, and
    // an edit whose checks failed is refused.
    const ErrorBox failed = EditErrorBox(*this);
    for (const GridDescription &g : GridDescriptions()) {
        FlexGrid *grid = this->*g.Grid;
        connect(grid, &FlexGrid::GotFocus, this, [this] { UpdateCopyPasteMenu(); });
        connect(grid, &FlexGrid::LostFocus, this, [this] { DisableCopyPasteMenu(); });
        // The context-menu key and the right-button pop-up menu: ConnectEditPopupMenu;
        // the window's shortcuts (Delete among them) come before the grid's keys.
        connect(grid, &FlexGrid::BeforeEdit, this, [this, grid, failed](int Row, int Col, bool &Cancel) {
            if (!GuardedCall(failed, [&] { Grid_BeforeEdit(grid, Row, Col, Cancel); }))
                Cancel = true;
        });
        connect(grid, &FlexGrid::ValidateEdit, this, [this, grid, failed](int Row, int Col, bool &Cancel) {
            if (!GuardedCall(failed, [&] { Grid_ValidateEdit(grid, Row, Col, Cancel); }))
                Cancel = true;
        });
        connect(grid, &FlexGrid::AfterEdit, this,
                Guarded(failed, [this, grid](int Row, int Col) { Grid_AfterEdit(grid, Row, Col); }));
        connect(grid, &FlexGrid::Click, this, Guarded(failed, [this, grid] { Grid_Click(grid); }));
        connect(grid, &FlexGrid::DblClick, this, Guarded(failed, [this, grid] { Grid_DblClick(grid); }));
        connect(grid, &FlexGrid::RowColChange, this, Guarded(failed, [this, grid] { Grid_RowColChange(grid); }));
    }
}

void frmDocument::Grid_BeforeEdit(FlexGrid *grid, int Row, int Col, bool &Cancel)
{
    const GridDescription *g = DescriptionOf(*this, grid);
    if (!g)
        return;
    // A check box keeps its state in the record the after-edit makes.
    if (grid->CellChecked(Row, Col) == flexNoCheckbox)
        EditStartText = grid->TextMatrix(Row, Col);
    if (Row >= grid->Rows() - int(g->Closing.size()) || grid->Data().IsReadOnlyMarked(Row, Col)) {
        Cancel = true;
        return;
    }
    grid->SetComboList(ChoiceList(*this, *g, Row, Col));
}

void frmDocument::Grid_ValidateEdit(FlexGrid *grid, int Row, int Col, bool &Cancel)
{
    const GridDescription *g = DescriptionOf(*this, grid);
    // A check box's new state needs no checking.
    if (!g || !g->Validate || grid->CellChecked(Row, Col) != flexNoCheckbox)
        return;
    Cancel = !(this->*g->Validate)(Row, Col, grid->EditText(), QuietFlush, true, QString());
}

void frmDocument::Grid_AfterEdit(FlexGrid *grid, int Row, int Col)
{
    CellChanged(grid, Row, Col, false);
}

void frmDocument::CellChanged(FlexGrid *grid, int Row, int Col, bool Replayed, bool Restored)
{
    const GridDescription *g = DescriptionOf(*this, grid);
    if (!g)
        return;
    int choice = -1;
    const ColumnChoices *choices = ChoicesOf(*g, Col);
    if (choices && choices->Source == ChoiceSource::HopForms) {
        if (!Replayed) {
            choice = grid->ComboData();
        } else {
            // The entry as the list spells it.
            choice = HopFormIndex(grid->TextMatrix(Row, Col));
            if (choice >= 0)
                grid->SetTextMatrix(Row, Col, HopFormNames[size_t(choice)]);
        }
    }
    // An unchanged cell is no change.
    const int checkState = grid->CellChecked(Row, Col);
    if (checkState == flexNoCheckbox) {
        if (grid->TextMatrix(Row, Col) == EditStartText)
            return;
    } else if (!Replayed) {
        // The user has just switched the box: its state before was the other one.
        EditStartText = checkState == flexChecked ? QStringLiteral("2") : QStringLiteral("1");
    } else if (QString::number(checkState) == EditStartText) {
        return;
    }
    // Recorded for undo, then the grid's own look-ups and recalculation.
    EditTracker *edit = RecordGridCellEdit(grid, Row, Col, EditStartText);
    if (g->FollowUp
        && g->FollowUp(*this, Row, Col, CellChange{grid, edit, Replayed, Restored, choice}) == FollowUpResult::Done)
        return;
    MarkChanged();
    if (g->DrivesCarbonation)
        Host().EnableChangeCarbonation(CanEnableCO2());
}

void frmDocument::Grid_Click(FlexGrid *grid)
{
    const GridDescription *g = DescriptionOf(*this, grid);
    if (!g || !g->Sorts)
        return;
    // A click on a header cell sorts by its column: a new column ascending, the same one
    // again in the other direction. The closing rows stay.
    const int r = grid->MouseRow();
    const int c = grid->MouseCol();
    if (r < 0 || r >= grid->FixedRows() || c < 0 || c >= grid->Cols())
        return;
    GridSortState &state = SortState[grid->objectName()];
    if (c != state.SortColumn) {
        state.SortColumn = c;
        state.SortDescending = false;
    } else {
        state.SortDescending = !state.SortDescending;
    }
    SortGridRows(grid, int(g->Closing.size()), c, state.SortDescending, g->SortByData.contains(c),
                 g->SortByValue.contains(c));
}

void frmDocument::Grid_DblClick(FlexGrid *grid)
{
    const GridDescription *g = DescriptionOf(*this, grid);
    if (!g)
        return;
    // Only on the current cell of a data row, in the column that has a chooser or the calendar.
    const int row = grid->Row();
    if (row < grid->FixedRows() || row >= grid->Rows() - int(g->Closing.size()))
        return;
    if (grid->MouseRow() != row || grid->MouseCol() != grid->Col())
        return;
    if (grid->Col() == g->DatePickerCol)
        ShowLogCalendar();
    else if (g->ChooserCol >= 0 && grid->Col() == g->ChooserCol && (!g->ChooserRow || g->ChooserRow(grid, row)))
        ShowIngredientChooser(grid, g->ChooserKind);
}

void frmDocument::Grid_RowColChange(FlexGrid *grid)
{
    const GridDescription *g = DescriptionOf(*this, grid);
    if (!g)
        return;
    switch (g->RowChange) {
    case DeleteRowFollows::Nothing:
        break;
    case DeleteRowFollows::AnyButLastRow:
        Host().EnableDelete(grid->Row() != grid->Rows() - 1);
        break;
    case DeleteRowFollows::DeletableRow:
        // While the rows cannot be edited Delete Row stays as it was left.
        if (!g->RowsEditable || g->RowsEditable(*this))
            Host().EnableDelete(DeleteAllowedAt(grid, grid->Row(), int(g->Closing.size())));
        break;
    }
}

void frmDocument::ShowIngredientChooser(FlexGrid *grid, int ViewType)
{
    QString value = grid->TextMatrix(grid->Row(), grid->Col());
    // A pitched yeast's notes read "name - description": the name is preselected.
    if (ViewType == 4)
        value = value.section(QLatin1Char('-'), 0, 0).trimmed();
    OpenIngredientChooser(ViewType, value, this);
}
