// Sorting a grid's data rows by one column: a stable merge sort computes the row order,
// OrderGrid moves the contents into it as one undoable "Sort" step. The closing rows
// (Total, Residual) stay where they are.
#include "editor/DocumentInside.h"

#include "platform/FlexGrid.h"

#include <vector>

namespace {

// A sort key: numbers compare numerically and come before texts, texts by character codes.
// Numbers are compared as numbers so that negative and very large values order correctly.
struct SortKey {
    bool isText = false;
    double number = 0.0;
    QString text;
};

int CompareKeys(const SortKey &a, const SortKey &b)
{
    if (a.isText != b.isText)
        return a.isText ? 1 : -1;
    if (a.isText)
        return a.text < b.text ? -1 : (b.text < a.text ? 1 : 0);
    return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
}

SortKey NumberKey(double value)
{
    SortKey key;
    key.number = value;
    return key;
}

SortKey TextKey(const QString &text)
{
    SortKey key;
    key.isText = true;
    key.text = text;
    return key;
}

SortKey GetSortKey(const FlexGrid *grid, int row, int col, int kind)
{
    const int check = grid->CellChecked(row, col);
    if (kind != 2 && check != flexNoCheckbox)
        return NumberKey(check);
    switch (kind) {
    case 1:
        return NumberKey(grid->ValueMatrix(row, col));
    case 2: {
        const QVariant data = grid->CellData(row, col);
        if (!data.isValid() || data.isNull())
            return NumberKey(0.0); // an empty value counts as 0
        if (data.typeId() == QMetaType::QString) {
            double value = 0.0;
            if (GridData::ParseNumber(data.toString(), value))
                return NumberKey(value);
            return TextKey(data.toString());
        }
        bool ok = false;
        const double value = data.toDouble(&ok);
        return ok ? NumberKey(value) : TextKey(data.toString());
    }
    default:
        return TextKey(grid->TextMatrix(row, col).trimmed().toUpper());
    }
}

// True when the row with key `later` goes before the one with key `earlier`.
bool GoesFirst(const SortKey &later, const SortKey &earlier, bool descending)
{
    const int c = CompareKeys(later, earlier);
    return descending ? c > 0 : c < 0;
}

struct MergeSort {
    const FlexGrid *grid;
    int col;
    bool descending;
    int kind;

    SortKey Key(int row) const { return GetSortKey(grid, row, col, kind); }

    // Writes rows lo..hi, sorted, into order[outLo..outLo + hi - lo]; equal keys keep their order.
    void Sort(int lo, int hi, std::vector<int> &order, int outLo) const
    {
        if (lo == hi) {
            order[size_t(outLo)] = lo;
            return;
        }
        if (hi == lo + 1) {
            const bool swap = GoesFirst(Key(hi), Key(lo), descending);
            order[size_t(outLo)] = swap ? hi : lo;
            order[size_t(outLo + 1)] = swap ? lo : hi;
            return;
        }
        const int half = (hi - lo) / 2;
        Sort(lo, lo + half, order, outLo);
        Sort(lo + half + 1, hi, order, outLo + half + 1);
        std::vector<int> merged;
        merged.reserve(size_t(hi - lo + 1));
        int left = outLo;
        const int leftEnd = outLo + half;
        int right = outLo + half + 1;
        const int rightEnd = outLo + (hi - lo);
        while (left <= leftEnd && right <= rightEnd) {
            const int l = order[size_t(left)];
            const int r = order[size_t(right)];
            const SortKey kl = Key(l);
            const SortKey kr = Key(r);
            bool rightFirst;
            if (CompareKeys(kl, kr) == 0)
                rightFirst = r < l;
            else
                rightFirst = GoesFirst(kr, kl, descending);
            if (rightFirst) {
                merged.push_back(r);
                ++right;
            } else {
                merged.push_back(l);
                ++left;
            }
        }
        while (left <= leftEnd)
            merged.push_back(order[size_t(left++)]);
        while (right <= rightEnd)
            merged.push_back(order[size_t(right++)]);
        std::copy(merged.begin(), merged.end(), order.begin() + outLo);
    }
};

} // namespace

void frmDocument::SortGridRows(FlexGrid *grid, int skip, int col, bool descending, bool byData, bool byValue)
{
    FlushEdits();
    const int fixed = grid->FixedRows();
    if (grid->Rows() <= fixed + skip)
        return;
    const int n = grid->Rows() - fixed - skip;
    const int kind = byData ? 2 : (byValue ? 1 : 0);
    std::vector<int> order(size_t(n), 0);
    MergeSort{grid, col, descending, kind}.Sort(fixed, grid->Rows() - 1 - skip, order, 0);
    OrderGrid(grid, QList<int>(order.begin(), order.end()), col, skip);
}

QList<int> frmDocument::InvertOrder(const QList<int> &order, int offset)
{
    QList<int> inverse(order.size(), -1);
    for (qsizetype i = 0; i < order.size(); ++i) {
        const qsizetype at = order.at(i) - offset;
        if (at >= 0 && at < inverse.size())
            inverse[at] = int(i) + offset;
    }
    return inverse;
}

void frmDocument::OrderGrid(FlexGrid *grid, const QList<int> &rowOrder, int Col, int Skip)
{
    const int fixed = grid->FixedRows();
    const int n = int(rowOrder.size());
    if (n == 0 || fixed + n > grid->Rows() - Skip)
        return;
    const QList<int> inverse = InvertOrder(rowOrder, fixed);
    if (inverse.contains(-1))
        return; // not a reordering of the data rows
    // An order that moves no row changes nothing: no step, and the recipe stays unchanged.
    if (IsUnchangedValue(QVariant::fromValue(inverse), QVariant::fromValue(rowOrder)))
        return;
    RecordEdit(grid->objectName(), QVariant::fromValue(inverse), QVariant::fromValue(rowOrder), ectGrid, ectSort, -1, 0,
               0, 0, 0, Skip, Col);
    // Text, data value and check state move; row data and looks stay with the positions.
    grid->Data().OrderRows(fixed, std::vector<int>(rowOrder.cbegin(), rowOrder.cend()));
    MarkChanged();
}
