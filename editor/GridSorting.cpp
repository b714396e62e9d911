// Moving a grid's rows into a new order as one undoable "Sort" step.
#include "recipe/frmDocument.h"

#include "platform/FlexGrid.h"

#include <vector>

void frmDocument::OrderGrid(FlexGrid *grid, const QList<int> &rowOrder, int Col, int Skip)
{
    const int fixed = grid->FixedRows();
    const int n = int(rowOrder.size());
    if (n == 0 || fixed + n > grid->Rows() - Skip)
        return;
    QList<int> inverse(n, -1);
    for (int i = 0; i < n; ++i) {
        const int at = rowOrder.at(i) - fixed;
        if (at < 0 || at >= n || inverse.at(at) != -1)
            return; // not a reordering of the data rows
        inverse[at] = i + fixed;
    }
    // An order that moves no row changes nothing: no step, and the recipe stays unchanged.
    if (IsUnchangedValue(QVariant::fromValue(inverse), QVariant::fromValue(rowOrder)))
        return;
    RecordEdit(grid->objectName(), QVariant::fromValue(inverse), QVariant::fromValue(rowOrder), ectGrid, ectSort,
               -1, 0, 0, 0, 0, Skip, Col);
    grid->Data().OrderRows(fixed, std::vector<int>(rowOrder.cbegin(), rowOrder.cend()));
    MarkChanged();
}
