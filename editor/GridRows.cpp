// Adding and removing one row of a row-based grid, each an undoable step. Cell contents
// (text, data value, check state) move between positions; looks and row data stay with
// the position, so the positions whose role changed (data row, Residual, Total) get
// their look again afterwards.
#include "editor/frmDocument.h"

#include "core/AppSettings.h"
#include "editor/DocumentHost.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"

#include <QTabWidget>

namespace {

enum class RowGridKind { Fermentables, Hops, Treatment, Priming, FreeText, Other };

RowGridKind KindOf(const frmDocument &doc, const FlexGrid *grid)
{
    if (grid == doc.gridGrain || grid == doc.gridExtract)
        return RowGridKind::Fermentables;
    if (grid == doc.gridHops)
        return RowGridKind::Hops;
    if (grid == doc.gridTreatment)
        return RowGridKind::Treatment;
    if (grid == doc.gridPriming)
        return RowGridKind::Priming;
    if (grid == doc.gridAdjuncts || grid == doc.gridLog)
        return RowGridKind::FreeText;
    return RowGridKind::Other;
}

// Number of closing rows (Total, Residual) at the bottom of the grid.
int ClosingRowsOf(RowGridKind kind)
{
    switch (kind) {
    case RowGridKind::Fermentables:
    case RowGridKind::Hops:
        return 1;
    case RowGridKind::Priming:
        return 2;
    default:
        return 0;
    }
}

struct Palette {
    QColor readOnlyBg, readOnlyFg, totalBg, totalFg;
};

Palette CurrentPalette()
{
    const AppSettings &s = SettingsOrDefaults();
    return {ColorFromNumber(s.GridReadOnlyBg), ColorFromNumber(s.GridReadOnlyFg), ColorFromNumber(s.GridTotalBg),
            ColorFromNumber(s.GridTotalFg)};
}

void PaintRow(GridData &d, int r, const QColor &back, const QColor &fore)
{
    d.SetCellBackColor(r, 0, r, d.Cols() - 1, back);
    d.SetCellForeColor(r, 0, r, d.Cols() - 1, fore);
}

void PaintCell(GridData &d, int r, int c, const QColor &back, const QColor &fore)
{
    d.SetCellBackColor(r, c, back);
    d.SetCellForeColor(r, c, fore);
}

// Column 0 left, the others right, as every closing and ingredient row is aligned.
void AlignRow(GridData &d, int r)
{
    d.SetCellAlignment(r, 0, flexAlignLeftTop);
    d.SetCellAlignment(r, 1, r, d.Cols() - 1, flexAlignRightTop);
}

void SetItalicColumns(GridData &d, int r, const QList<int> &italic)
{
    d.SetCellFontItalic(r, 0, r, d.Cols() - 1, false);
    for (int c : italic)
        d.SetCellFontItalic(r, c, true);
}

// An ingredient row of the grain, extract or hop grid: grid colours, computed columns in
// the read-only colours, upright amount, italic computed columns.
void DataRowLook(GridData &d, int r, bool hops, const Palette &p)
{
    PaintRow(d, r, QColor(), QColor());
    const QList<int> computed = hops ? QList<int>{7} : QList<int>{3, 5};
    for (int c : computed)
        PaintCell(d, r, c, p.readOnlyBg, p.readOnlyFg);
    d.SetRowData(r, QVariant());
    d.SetCellFontBold(r, 0, r, d.Cols() - 1, false);
    SetItalicColumns(d, r, computed);
    AlignRow(d, r);
    if (hops) {
        d.SetCellPictureAlignment(r, 3, flexAlignCenterCenter);
        d.SetCellPictureAlignment(r, 5, flexAlignCenterCenter);
    }
}

void TotalRowLook(GridData &d, int r, bool hops, const Palette &p)
{
    PaintRow(d, r, p.totalBg, p.totalFg);
    d.SetRowData(r, ReadOnlyMarker);
    d.SetCellFontBold(r, 0, r, d.Cols() - 1, true);
    SetItalicColumns(d, r, hops ? QList<int>{4, 7} : QList<int>{1, 3, 5});
    AlignRow(d, r);
}

void PrimingDataRowLook(GridData &d, int r, const Palette &p)
{
    PaintRow(d, r, QColor(), QColor());
    PaintCell(d, r, 3, p.readOnlyBg, p.readOnlyFg);
    d.SetRowData(r, QVariant());
    d.SetCellFontBold(r, 0, r, d.Cols() - 1, false);
    SetItalicColumns(d, r, {3});
    AlignRow(d, r);
}

void PrimingClosingRowLook(GridData &d, int r, bool total, const Palette &p)
{
    if (total)
        PaintRow(d, r, p.totalBg, p.totalFg);
    else
        PaintRow(d, r, p.readOnlyBg, p.readOnlyFg);
    d.SetRowData(r, ReadOnlyMarker);
    d.SetCellFontBold(r, 0, r, d.Cols() - 1, true);
    SetItalicColumns(d, r, {3});
    AlignRow(d, r);
}

// The looks of the positions whose role an insertion changed, and of the new last row.
void LooksAfterInsert(frmDocument &doc, FlexGrid *grid, RowGridKind kind, int newRow)
{
    GridData &d = grid->Data();
    const Palette p = CurrentPalette();
    const int last = d.Rows() - 1;
    switch (kind) {
    case RowGridKind::Fermentables:
    case RowGridKind::Hops: {
        const bool hops = kind == RowGridKind::Hops;
        DataRowLook(d, last - 1, hops, p);
        TotalRowLook(d, last, hops, p);
        if (hops) {
            const int form = SettingsOrDefaults().HopFormCode();
            d.SetTextMatrix(newRow, 2, doc.HopFormNames[size_t(form)]);
            d.SetCellData(newRow, 2, form);
            d.SetCellChecked(newRow, 3, SettingsOrDefaults().HopSocks ? flexChecked : flexUnchecked);
            d.SetCellChecked(newRow, 5, flexUnchecked);
        }
        break;
    }
    case RowGridKind::Priming:
        PrimingDataRowLook(d, last - 2, p);
        PrimingClosingRowLook(d, last - 1, false, p);
        PrimingClosingRowLook(d, last, true, p);
        break;
    case RowGridKind::Treatment:
        AlignRow(d, last);
        d.SetCellBackColor(last, 2, last, 7, p.readOnlyBg);
        d.SetCellForeColor(last, 2, last, 7, p.readOnlyFg);
        d.SetCellFontItalic(last, 2, last, 7, true);
        break;
    case RowGridKind::FreeText:
        d.SetCellAlignment(last, 0, last, d.Cols() - 1, flexAlignLeftTop);
        break;
    case RowGridKind::Other:
        break;
    }
}

// The closing rows of a shortened grid: colours, row data, bold (and no check box in the
// hop grid's Total row); italics and alignment stay as the positions had them.
void MarkClosingRowsAfterDelete(FlexGrid *grid, RowGridKind kind)
{
    GridData &d = grid->Data();
    const Palette p = CurrentPalette();
    const int last = d.Rows() - 1;
    const auto mark = [&](int r, const QColor &back, const QColor &fore) {
        PaintRow(d, r, back, fore);
        d.SetRowData(r, ReadOnlyMarker);
        d.SetCellFontBold(r, 0, r, d.Cols() - 1, true);
    };
    switch (kind) {
    case RowGridKind::Priming:
        mark(last, p.totalBg, p.totalFg);
        mark(last - 1, p.readOnlyBg, p.readOnlyFg);
        break;
    case RowGridKind::Fermentables:
    case RowGridKind::Hops:
        mark(last, p.totalBg, p.totalFg);
        if (kind == RowGridKind::Hops)
            d.SetCellChecked(last, 3, flexNoCheckbox);
        break;
    default:
        break;
    }
}

// Empties the current row's editable cells (check boxes toggle) as one "Delete" group.
void ClearRowForDeletion(frmDocument &doc, FlexGrid *grid, int row)
{
    const int first = grid->FixedCols();
    const int width = grid->Cols() - first;
    if (width <= 0)
        return;
    const CompoundEditScope clear(doc, ectDelete);
    doc.SetCellRange(grid, row, first, 1, width, {QStringList{QString()}}, true);
}

} // namespace

int frmDocument::ClosingRows(const FlexGrid *grid) const
{
    return ClosingRowsOf(KindOf(*this, grid));
}

FlexGrid *frmDocument::RowGridOfTab(int tab) const
{
    switch (tab) {
    case 1: return gridGrain;
    case 2: return gridExtract;
    case 3: return gridHops;
    case 4: return gridTreatment;
    case 5: return gridPriming;
    case 6: return gridAdjuncts;
    case 7: return gridLog;
    default: return nullptr;
    }
}

void frmDocument::InsertRow()
{
    FlexGrid *grid = RowGridOfTab(SSTab1->currentIndex());
    if (!grid)
        return;
    FlushEdits();
    InsertRowForGrid(grid);
}

void frmDocument::DeleteRow()
{
    FlexGrid *grid = RowGridOfTab(SSTab1->currentIndex());
    if (!grid)
        return;
    FlushEdits();
    DeleteRowForGrid(grid);
}

void frmDocument::InsertRowForGrid(FlexGrid *grid)
{
    const RowGridKind kind = KindOf(*this, grid);
    if (kind == RowGridKind::Other)
        return;
    const int n = grid->Rows();
    const int fixed = grid->FixedRows();
    const bool append = SettingsOrDefaults().AppendRows;

    // 1. Recorded first, with the current row as it was.
    RecordEdit(grid->objectName(), false, true, ectGrid, ectInsertRow, -1, 0, 0, 0, 0, grid->Row(), append ? 1 : 0);
    // 2.-6. Where the new row goes.
    if (grid->Row() >= n)
        grid->SetRow(n - 1);
    grid->SetRows(n + 1);
    if (grid->Row() < fixed)
        grid->SetRow(fixed);
    if (append) {
        grid->SetRow(n);
        if (ClosingRowsOf(kind) > 0)
            grid->SetRow(n - 1);
    }
    if (kind == RowGridKind::Priming && grid->Row() == grid->Rows() - 2)
        grid->SetRow(grid->Row() - 1);
    // 7. Contents move down one row.
    const int at = grid->Row();
    for (int r = grid->Rows() - 2; r >= at; --r)
        grid->Data().CopyRowContents(r, r + 1);
    // 8. The new row is empty (check states follow with the looks).
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->SetTextMatrix(at, c, QString());
        grid->SetCellData(at, c, QVariant());
    }
    // 9.
    LooksAfterInsert(*this, grid, kind, at);
    // 10.-11.
    grid->SetCol(0);
    if (Host())
        Host()->EnableDelete(true);
    MarkChanged();
}

void frmDocument::DeleteRowForGrid(FlexGrid *grid)
{
    const RowGridKind kind = KindOf(*this, grid);
    if (kind == RowGridKind::Other)
        return;
    const int row = grid->Row();
    const int fixed = grid->FixedRows();
    // Only a data row goes: a closing row (Total, Residual) or a grid without data rows
    // is refused, whoever asks.
    if (row < fixed || row >= grid->Rows() - ClosingRowsOf(kind) || grid->RowData(row).toString() == ReadOnlyMarker)
        return;

    {
        const CompoundEditScope deletion(*this, ectDeleteRow);
        grid->Select(row, grid->FixedCols(), row, grid->Cols() - 1);
        // The row's figures leave the totals here, each cell recorded for undo.
        ClearRowForDeletion(*this, grid, row);
        RecordEdit(grid->objectName(), false, true, ectGrid, ectDeleteRow, -1, 0, 0, 0, 0, row, 0);
    }

    for (int r = row; r <= grid->Rows() - 2; ++r)
        grid->Data().CopyRowContents(r + 1, r);
    grid->SetRows(grid->Rows() - 1);
    MarkClosingRowsAfterDelete(grid, kind);

    const int rows = grid->Rows();
    bool deletable = true;
    switch (kind) {
    case RowGridKind::Priming:
        deletable = !(row >= rows - 2 || rows <= fixed + 2);
        break;
    case RowGridKind::Fermentables:
    case RowGridKind::Hops:
        deletable = !(row == rows - 1 || rows <= fixed + 1);
        break;
    default:
        deletable = rows > fixed;
        break;
    }
    if (!deletable && Host())
        Host()->EnableDelete(false);

    switch (kind) {
    case RowGridKind::Fermentables:
        SumPointsColumn(*this, grid);
        SumHCUColumn(*this, grid);
        UpdateAmountTotal(*this, grid);
        RecalcGravityAndColor(*this);
        break;
    case RowGridKind::Hops:
        UpdateAmountTotal(*this, grid);
        SumIBUColumn(*this, grid);
        UpdateIBUTotal(*this);
        break;
    case RowGridKind::Treatment:
        RecalcAllTreatment(*this);
        break;
    case RowGridKind::Priming:
        SumPrimingCO2(*this);
        break;
    default:
        break;
    }
    MarkChanged();
}
