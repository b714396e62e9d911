// Writing blocks of cell texts into the document's grids (paste, clear, row deletion),
// checking a block before it is written, and the per-grid dispatch to the cell
// validators and the after-edit processing that typing, undo, redo and paste share.
#include "editor/frmDocument.h"

#include "core/SharedRoutines.h"
#include "editor/RecipeGridSupport.h"
#include "platform/FlexGrid.h"

namespace {

bool IsWritable(const FlexGrid *grid, int r, int c)
{
    return !grid->Data().IsReadOnlyMarked(r, c);
}

const QString &BlockText(const std::vector<QStringList> &values, int i, int j)
{
    static const QString empty;
    if (values.empty())
        return empty;
    const QStringList &line = values[size_t(i) % values.size()];
    if (line.isEmpty())
        return empty;
    return line.at(j % line.size());
}

// Keeps the grid's painting off for a block and puts it back as it was.
class RedrawOff
{
public:
    explicit RedrawOff(FlexGrid *grid)
        : m_grid(grid)
        , m_was(grid->Redraw())
    {
        m_grid->SetRedraw(false);
    }
    ~RedrawOff() { m_grid->SetRedraw(m_was); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    FlexGrid *m_grid;
    bool m_was;
};

} // namespace

bool frmDocument::ApplyCellValue(FlexGrid *grid, int Row, int Col, const QString &text, const QString &dryHopText,
                                 bool store)
{
    if (grid == gridExtract)
        return ValidateExtractCell(Row, Col, text, true, store);
    if (grid == gridGrain)
        return ValidateGrainCell(Row, Col, text, true, store);
    if (grid == gridHops) {
        if (Col == 3 || Col == 5)
            return text.isEmpty() || IsBooleanText(text);
        if (Col == 2) {
            const QString form = text.trimmed().toUpper();
            if (form.isEmpty())
                return true;
            for (const QString &name : HopFormNames) {
                if (name.toUpper() == form)
                    return true;
            }
            return false;
        }
        if (Col == 6 && !dryHopText.isEmpty())
            return ValidateHopCell(Row, Col, text, true, store, BooleanFromText(dryHopText));
        return ValidateHopCell(Row, Col, text, true, store);
    }
    if (grid == gridPressure)
        return ValidatePressureCell(Row, Col, text, true, store);
    if (grid == gridPriming)
        return ValidatePrimingCell(Row, Col, text, true, store);
    if (grid == gridTreatment)
        return ValidateTreatmentCell(Row, Col, text, true, store);
    // The water grid's validator hooks in here; until then it takes any text.
    return grid == gridWater || grid == gridLog || grid == gridAdjuncts;
}

void frmDocument::RerunAfterEdit(FlexGrid *grid, int Row, int Col, const QVariant &oldText)
{
    if (oldText.isValid())
        EditStartText = oldText.toString();
    if (grid == gridAdjuncts) {
        gridAdjuncts_AfterEdit(Row, Col);
    } else if (grid == gridExtract) {
        gridExtract_AfterEdit(Row, Col);
    } else if (grid == gridGrain) {
        gridGrain_AfterEdit(Row, Col);
    } else if (grid == gridHops) {
        if (Col == 2) {
            // The hop form as the list spells it.
            const QString typed = grid->TextMatrix(Row, Col).trimmed().toUpper();
            int formIndex = -1;
            for (int i = 0; i < int(HopFormNames.size()); ++i) {
                if (HopFormNames[size_t(i)].trimmed().toUpper() == typed) {
                    grid->SetTextMatrix(Row, Col, HopFormNames[size_t(i)]);
                    formIndex = i;
                    break;
                }
            }
            HopCellChanged(Row, Col, true, formIndex, false);
        } else {
            HopCellChanged(Row, Col, true, std::nullopt, false);
        }
    } else if (grid == gridLog) {
        gridLog_AfterEdit(Row, Col);
    } else if (grid == gridPressure) {
        gridPressure_AfterEdit(Row, Col);
    } else if (grid == gridPriming) {
        gridPriming_AfterEdit(Row, Col);
    } else if (grid == gridTreatment) {
        gridTreatment_AfterEdit(Row, Col);
    } else if (grid == gridWater) {
        gridWater_AfterEdit(Row, Col);
    }
}

void frmDocument::SetCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols,
                               const std::vector<QStringList> &values, bool toggleEmpty)
{
    const CompoundEditScope paste(*this, ectPaste);
    {
        RedrawOff off(grid);
        QString dryHopText;
        for (int i = 0; i < nRows; ++i) {
            const int r = row + i;
            dryHopText.clear();
            for (int j = 0; j < nCols; ++j) {
                const int c = col + j;
                if (r >= grid->Rows() || c >= grid->Cols() || !IsWritable(grid, r, c))
                    continue;
                const QString &text = BlockText(values, i, j);
                const QString keptText = grid->TextMatrix(r, c);
                const QVariant keptData = grid->CellData(r, c);
                const int check = grid->CellChecked(r, c);
                bool write = true;
                if (check == flexNoCheckbox) {
                    EditStartText = keptText;
                    grid->SetTextMatrix(r, c, text);
                } else if (!text.isEmpty()) {
                    EditStartText = QString::number(check);
                    grid->SetCellChecked(r, c, BooleanFromText(text) ? flexChecked : flexUnchecked);
                } else if (toggleEmpty) {
                    EditStartText = QString::number(check);
                    grid->SetCellChecked(r, c, check == flexChecked ? flexUnchecked : flexChecked);
                } else {
                    write = false;
                }
                if (write) {
                    // A cell whose validator refuses the text keeps its old text and value.
                    if (ApplyCellValue(grid, r, c, text, dryHopText, true)) {
                        RerunAfterEdit(grid, r, c);
                    } else {
                        grid->SetTextMatrix(r, c, keptText);
                        grid->SetCellData(r, c, keptData);
                        grid->SetCellChecked(r, c, check);
                    }
                }
                dryHopText = c == 5 ? text : QString();
            }
        }
    }
}

bool frmDocument::ValidateCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols,
                                    const std::vector<QStringList> &values)
{
    for (int i = 0; i < nRows; ++i) {
        const int r = row + i;
        QString dryHopText;
        for (int j = 0; j < nCols; ++j) {
            const int c = col + j;
            if (r >= grid->Rows() || c >= grid->Cols() || !IsWritable(grid, r, c))
                continue;
            const QString &text = BlockText(values, i, j);
            if (!ApplyCellValue(grid, r, c, text, dryHopText, false))
                return false;
            dryHopText = c == 5 ? text : QString();
        }
    }
    return true;
}
