// The event family of the grain, extract, hop and adjunct grids: which cells refuse an
// editor, the choice lists an editor offers, the after-edit of the adjunct grid, sorting
// by a header click, the chooser on a double-click and Delete Row on row changes.
#include "editor/frmDocument.h"

#include "editor/DocumentHost.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"

namespace {

// "|name|name..." from a query's NAME column; empty when it has no rows or fails.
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

bool IsTotalRow(FlexGrid *grid, int Row)
{
    return Row == grid->Rows() - 1;
}

// A double-click on the name cell of an ingredient row opens the chooser for it.
void NameDblClick(frmDocument &doc, FlexGrid *grid, int ViewType)
{
    const int row = grid->Row();
    if (row < grid->FixedRows() || IsTotalRow(grid, row))
        return;
    if (grid->MouseRow() != row || grid->MouseCol() != grid->Col() || grid->Col() != 0)
        return;
    doc.ShowIngredientChooser(grid, ViewType);
}

void EnableDeleteBelowTotal(FlexGrid *grid)
{
    if (Host())
        Host()->EnableDelete(grid->Row() != grid->Rows() - 1);
}

} // namespace

// ---- BeforeEdit: refusals and choice lists ---------------------------------------------

void frmDocument::gridGrain_BeforeEdit(int Row, int Col, bool &Cancel)
{
    EditStartText = gridGrain->TextMatrix(Row, Col);
    if (IsTotalRow(gridGrain, Row) || Col == 3 || Col == 5) {
        Cancel = true;
        return;
    }
    gridGrain->SetComboList(Col == 0 ? NameList(*this, QStringLiteral("SELECT NAME FROM GRAINS WHERE GRAIN ORDER BY 1"))
                                     : QString());
}

void frmDocument::gridExtract_BeforeEdit(int Row, int Col, bool &Cancel)
{
    EditStartText = gridExtract->TextMatrix(Row, Col);
    if (IsTotalRow(gridExtract, Row) || Col == 3 || Col == 5) {
        Cancel = true;
        return;
    }
    gridExtract->SetComboList(
        Col == 0 ? NameList(*this, QStringLiteral("SELECT NAME FROM GRAINS WHERE NOT GRAIN ORDER BY 1")) : QString());
}

void frmDocument::gridHops_BeforeEdit(int Row, int Col, bool &Cancel)
{
    if (gridHops->CellChecked(Row, Col) == flexNoCheckbox)
        EditStartText = gridHops->TextMatrix(Row, Col);
    if (IsTotalRow(gridHops, Row) || Col == 7) {
        Cancel = true;
        return;
    }
    QString list;
    if (Col == 0) {
        list = NameList(*this, QStringLiteral("SELECT NAME FROM HOPS ORDER BY 1"));
    } else if (Col == 2) {
        // A fixed list: each entry carries its form index.
        QStringList forms;
        for (int i = 0; i < int(HopFormNames.size()); ++i)
            forms << QStringLiteral("#%1;%2").arg(i).arg(HopFormNames[size_t(i)]);
        list = forms.join(QLatin1Char('|'));
    }
    gridHops->SetComboList(list);
}

void frmDocument::gridAdjuncts_BeforeEdit(int Row, int Col, bool &Cancel)
{
    Q_UNUSED(Cancel)
    EditStartText = gridAdjuncts->TextMatrix(Row, Col);
    QString list;
    if (Col == 0)
        list = NameList(*this, QStringLiteral("SELECT DISTINCT NAME FROM RECIPE_ADJUNCTS ORDER BY NAME"));
    else if (Col == 2)
        list = QStringLiteral("|During Boil|After Boil while Wort cools|After cooled Wort placed in Fermentor"
                              "|After pitching Yeast to Primary|After racking to Secondary|Before Bottling");
    gridAdjuncts->SetComboList(list);
}

// ---- AfterEdit of the adjunct grid: free text, recorded only ------------------------------

void frmDocument::gridAdjuncts_AfterEdit(int Row, int Col)
{
    if (gridAdjuncts->TextMatrix(Row, Col) == EditStartText)
        return;
    RecordGridCellEdit(gridAdjuncts, Row, Col, EditStartText);
    MarkChanged();
}

// ---- Header clicks -----------------------------------------------------------------------

void HeaderClickSort(frmDocument &doc, FlexGrid *grid, int Skip, const QList<int> &byData, const QList<int> &byValue)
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
    doc.SortGridRows(grid, Skip, c, state.SortDescending, byData.contains(c), byValue.contains(c));
}

void frmDocument::gridGrain_Click()
{
    HeaderClickSort(*this, gridGrain, 1, {1, 2, 4}, {3, 5});
}

void frmDocument::gridExtract_Click()
{
    HeaderClickSort(*this, gridExtract, 1, {1, 2, 4}, {3, 5});
}

void frmDocument::gridHops_Click()
{
    HeaderClickSort(*this, gridHops, 1, {1, 4, 6}, {7});
}

void frmDocument::gridAdjuncts_Click()
{
    HeaderClickSort(*this, gridAdjuncts, 0, {}, {});
}

// ---- Double-clicks: the ingredient chooser --------------------------------------------------

void frmDocument::gridGrain_DblClick()
{
    NameDblClick(*this, gridGrain, 1);
}

void frmDocument::gridExtract_DblClick()
{
    NameDblClick(*this, gridExtract, 2);
}

void frmDocument::gridHops_DblClick()
{
    NameDblClick(*this, gridHops, 3);
}

void frmDocument::ShowIngredientChooser(FlexGrid *grid, int ViewType)
{
    // The ingredient chooser is not part of the program yet. When it is: a modal chooser
    // of kind ViewType, preselecting grid's current text, whose confirmed choice reaches
    // ChangeGrain, ChangeExtract or ChangeHop.
    Q_UNUSED(grid)
    Q_UNUSED(ViewType)
}

// ---- Row changes: Delete Row on every row but the Total row ----------------------------------

void frmDocument::gridGrain_RowColChange()
{
    EnableDeleteBelowTotal(gridGrain);
}

void frmDocument::gridExtract_RowColChange()
{
    EnableDeleteBelowTotal(gridExtract);
}

void frmDocument::gridHops_RowColChange()
{
    EnableDeleteBelowTotal(gridHops);
}
