// Changes that reach a document from outside its window: choices of the ingredient
// chooser, a changed style list, and renames, moves and deletions in the recipe library.
// (NotifyRecipeDeleted and DetachFromDatabase live with saving, which they guard.)
#include "editor/frmDocument.h"

#include "editor/UndoStack.h"
#include "platform/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// True when code may write a chosen name into (row, col): a data row, neither closing
// nor marked read-only, in a column that is not computed.
bool CanTakeChoice(const frmDocument &doc, const FlexGrid *grid, int row, int col)
{
    if (row < grid->FixedRows() || row >= grid->Rows() - doc.ClosingRows(grid))
        return false;
    if (col < grid->FixedCols() || col >= grid->Cols())
        return false;
    return grid->RowData(row).toString() != ReadOnlyMarker && grid->ColData(col).toString() != ReadOnlyMarker;
}

} // namespace

// Puts a chosen name into the grid's current row and runs the grid's AfterEdit handling,
// all as one "Selection" step. `afterEdit` null: the grid's AfterEdit event is raised,
// which runs the handling the editor connected to it; when nothing handled it, the name
// is still recorded and the document marked changed, so the choice is never a silent,
// unrecorded change.
static void PutChoice(frmDocument &doc, FlexGrid *grid, int col, const QString &name,
                      void (frmDocument::*afterEdit)(int, int))
{
    const int row = grid->Row();
    if (!CanTakeChoice(doc, grid, row, col))
        return;
    const bool opened = doc.BeginEdit(ectSelection);
    const int stepsBefore = doc.EditStack ? doc.EditStack->Position() : 0;
    grid->SetTextMatrix(row, col, name);
    if (afterEdit) {
        (doc.*afterEdit)(row, col);
    } else {
        emit grid->AfterEdit(row, col);
        const bool recorded = doc.EditStack && doc.EditStack->Position() != stepsBefore;
        if (opened && !recorded && grid->TextMatrix(row, col) != doc.EditStartText) {
            doc.RecordGridCellEdit(grid, row, col, doc.EditStartText);
            doc.MarkChanged();
        }
    }
    doc.EndEdit(opened);
}

void frmDocument::ChangeGrain(const QString &Grain)
{
    PutChoice(*this, gridGrain, 0, Grain, &frmDocument::gridGrain_AfterEdit);
}

void frmDocument::ChangeExtract(const QString &Extract)
{
    PutChoice(*this, gridExtract, 0, Extract, &frmDocument::gridExtract_AfterEdit);
}

void frmDocument::ChangeHop(const QString &Hop)
{
    PutChoice(*this, gridHops, 0, Hop, &frmDocument::gridHops_AfterEdit);
}

void frmDocument::ChangeYeast(const QString &Yeast)
{
    PutChoice(*this, gridLog, 2, Yeast, nullptr);
}

void frmDocument::ChangeWater(const QString &Water)
{
    PutChoice(*this, gridWater, 1, Water, &frmDocument::gridWater_AfterEdit);
}

void frmDocument::ChangeSalt(const QString &Salt)
{
    PutChoice(*this, gridTreatment, 0, Salt, &frmDocument::gridTreatment_AfterEdit);
}

void frmDocument::ChangeSugar(const QString &Sugar)
{
    PutChoice(*this, gridPriming, 0, Sugar, nullptr);
}

void frmDocument::ChangeStyle(const QString &Style)
{
    cmbStyle_DropDown();
    const QString wanted = Style.trimmed().toUpper();
    for (int i = 0; i < cmbStyle->count(); ++i) {
        if (cmbStyle->itemText(i).trimmed().toUpper() == wanted) {
            SelectStyleIndex(i);
            break;
        }
    }
    // Applies the selection once; a name that matched nothing changes nothing.
    cmbStyle_Click();
}

void frmDocument::DBChanged()
{
    cmbStyle_DropDown();
}

void frmDocument::NotifyRecipeMoved(const QString &Name, int NewFolderID)
{
    if (!RecipeNameKey(StoredName).isEmpty() && SameRecipeName(Name, StoredName))
        FolderID = NewFolderID;
}

void frmDocument::NotifyRecipeNewStyle(const QString &Name, int NewStyleID)
{
    if (!RecipeNameKey(StoredName).isEmpty() && SameRecipeName(Name, StoredName))
        SetStyleID(NewStyleID);
}

void frmDocument::NotifyRecipeRenamed(const QString &oldName, const QString &newName)
{
    if (RecipeNameKey(StoredName).isEmpty() || !SameRecipeName(oldName, StoredName))
        return;
    StoredName = newName;
    // The name field follows only while it still shows the old name; its change
    // handling marks the document changed and sets the caption.
    if (SameRecipeName(BeerName(), oldName))
        txtName->setText(newName.trimmed());
}

void frmDocument::NotifyStyleRenamed(int ID, const QString &newName)
{
    Q_UNUSED(newName); // the refilled list reads the new name from the database
    if (ID == StyleID)
        cmbStyle_DropDown();
}

void frmDocument::NotifyStyleDeleted(int ID)
{
    if (ID == StyleID)
        SetStyleID(0);
}

void frmDocument::NotifyRecipeFolderDeleted(int ID)
{
    if (FolderID >= 0 && ID == FolderID)
        DetachFromDatabase();
}
