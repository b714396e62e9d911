// Writing blocks of cell texts into the document's grids (paste, clear, row deletion),
// checking a block before it is written, and a cell's validation and follow-up as undo,
// redo and paste run them, by the grid's table entry (GridDescription.h).
#include "editor/DocumentInside.h"

#include "core/SharedRoutines.h"
#include "editor/GridDescription.h"
#include "editor/RecipeGridSupport.h"
#include "platform/FlexGrid.h"

namespace {

// Fixed rows and columns and the computed ones are never written by a block.
bool IsWritable(const FlexGrid *grid, int r, int c)
{
    return r >= grid->FixedRows() && c >= grid->FixedCols() && !grid->Data().IsReadOnlyMarked(r, c);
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
    explicit RedrawOff(FlexGrid *grid) : m_grid(grid), m_was(grid->Redraw()) { m_grid->SetRedraw(false); }
    ~RedrawOff() { m_grid->SetRedraw(m_was); }
    RedrawOff(const RedrawOff &) = delete;
    RedrawOff &operator=(const RedrawOff &) = delete;

private:
    FlexGrid *m_grid;
    bool m_was;
};

} // namespace

bool frmDocument::ApplyCellValue(FlexGrid *grid, int Row, int Col, const QString &text, const QString &leftText,
                                 bool store)
{
    const GridDescription *g = DescriptionOf(*this, grid);
    if (!g)
        return false;
    if (g->CheckColumns.contains(Col))
        return text.isEmpty() || IsBooleanText(text);
    const ColumnChoices *choices = ChoicesOf(*g, Col);
    if (choices && choices->Source == ChoiceSource::HopForms) {
        // Only an entry of the list (or nothing) may stand.
        return text.trimmed().isEmpty() || HopFormIndex(text) >= 0;
    }
    return !g->Validate || (this->*g->Validate)(Row, Col, text, true, store, leftText);
}

void frmDocument::RerunAfterEdit(FlexGrid *grid, int Row, int Col, const QVariant &oldText)
{
    if (oldText.isValid())
        EditStartText = oldText.toString();
    CellChanged(grid, Row, Col, true);
}

void frmDocument::SetCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols,
                               const std::vector<QStringList> &values, bool toggleEmpty)
{
    const CompoundEditScope paste(*this, ectPaste);
    {
        RedrawOff off(grid);
        QString leftText;
        for (int i = 0; i < nRows; ++i) {
            const int r = row + i;
            leftText.clear();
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
                    if (ApplyCellValue(grid, r, c, text, leftText, true)) {
                        RerunAfterEdit(grid, r, c);
                    } else {
                        grid->SetTextMatrix(r, c, keptText);
                        grid->SetCellData(r, c, keptData);
                        grid->SetCellChecked(r, c, check);
                    }
                }
                leftText = text;
            }
        }
    }
}

bool frmDocument::ValidateCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols,
                                    const std::vector<QStringList> &values)
{
    for (int i = 0; i < nRows; ++i) {
        const int r = row + i;
        QString leftText;
        for (int j = 0; j < nCols; ++j) {
            const int c = col + j;
            if (r >= grid->Rows() || c >= grid->Cols() || !IsWritable(grid, r, c))
                continue;
            const QString &text = BlockText(values, i, j);
            if (!ApplyCellValue(grid, r, c, text, leftText, false))
                return false;
            leftText = text;
        }
    }
    return true;
}
