// Changes that reach a document from outside its window: choices of the ingredient
// chooser, a changed style list, and renames, moves and deletions in the recipe library.
// (NotifyRecipeDeleted and DetachFromDatabase live with saving, which they guard.)
#include "editor/DocumentInside.h"
#include "editor/GridColumns.h"

#include "editor/RecipeGridSupport.h"
#include "platform/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// True when code may write a chosen name into (row, col): a data row, neither closing
// nor marked read-only, in a column that is not computed.
bool CanTakeChoice(const frmDocument &doc, const FlexGrid *grid, int row, int col)
{
    if (row < grid->FixedRows() || row >= grid->Rows() - Inside(doc).ClosingRows(grid))
        return false;
    if (col < grid->FixedCols() || col >= grid->Cols())
        return false;
    return grid->RowData(row).toString() != ReadOnlyMarker && grid->ColData(col).toString() != ReadOnlyMarker;
}

} // namespace

// Puts a chosen name into the grid's current row and runs the grid's AfterEdit handling,
// all as one "Selection" step.
static void PutChoice(frmDocument &doc, FlexGrid *grid, int col, const QString &name)
{
    const int row = grid->Row();
    if (!CanTakeChoice(doc, grid, row, col))
        return;
    const CompoundEditScope choice(doc, ectSelection);
    grid->SetTextMatrix(row, col, name);
    Inside(doc).Grid_AfterEdit(grid, row, col);
}

void frmDocument::ChangeGrain(const QString &Grain)
{
    PutChoice(*this, gridGrain, FermentableCol::Name, Grain);
}

void frmDocument::ChangeExtract(const QString &Extract)
{
    PutChoice(*this, gridExtract, FermentableCol::Name, Extract);
}

void frmDocument::ChangeHop(const QString &Hop)
{
    PutChoice(*this, gridHops, HopCol::Variety, Hop);
}

void frmDocument::ChangeYeast(const QString &Yeast)
{
    PutChoice(*this, gridLog, LogCol::Notes, Yeast);
}

void frmDocument::ChangeWater(const QString &Water)
{
    PutChoice(*this, gridWater, WaterCol::Profile, Water);
}

void frmDocument::ChangeSalt(const QString &Salt)
{
    PutChoice(*this, gridTreatment, TreatmentCol::Salt, Salt);
}

void frmDocument::ChangeSugar(const QString &Sugar)
{
    PutChoice(*this, gridPriming, PrimingCol::Sugar, Sugar);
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

void frmDocument::NotifyStyleChanged(int ID)
{
    if (ID == StyleID && ID != 0)
        ShowStyleRanges(ID);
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
