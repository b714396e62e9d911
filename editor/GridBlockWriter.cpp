// Writing blocks of cell texts into the document's grids (paste, clear, row deletion),
// checking a block before it is written, and the per-grid dispatch to the cell
// validators and the after-edit processing that typing, undo, redo and paste share.
#include "recipe/frmDocument.h"

#include "core/SharedRoutines.h"
#include "platform/FlexGrid.h"

namespace {

// Validators and after-edit handlers of the grids that come with their own pages (priming,
// keg pressure, water, treatment, brew log); each is used once the document has it.
#define MW_CELL_VALIDATOR(concept_name, member)                                                                 \
    template <typename D>                                                                                       \
    concept concept_name = requires(D &d, int r, int c, const QString &t, bool b, bool &ok) {                   \
        d.member(r, c, t, b, b, ok);                                                                            \
    };
MW_CELL_VALIDATOR(HasPressureValidator, ValidatePressureCell)
MW_CELL_VALIDATOR(HasPrimingValidator, ValidatePrimingCell)
MW_CELL_VALIDATOR(HasTreatmentValidator, ValidateTreatmentCell)
MW_CELL_VALIDATOR(HasWaterValidator, ValidateWaterCell)
#undef MW_CELL_VALIDATOR

#define MW_AFTER_EDIT(concept_name, member)                                                                     \
    template <typename D>                                                                                       \
    concept concept_name = requires(D &d, int r, int c) { d.member(r, c); };
MW_AFTER_EDIT(HasLogAfterEdit, gridLog_AfterEdit)
MW_AFTER_EDIT(HasPressureAfterEdit, gridPressure_AfterEdit)
MW_AFTER_EDIT(HasPrimingAfterEdit, gridPriming_AfterEdit)
#undef MW_AFTER_EDIT

// Without its validator a grid accepts every text.
#define MW_VALIDATE(concept_name, member)                                                                       \
    [&]() -> bool {                                                                                             \
        if constexpr (concept_name<D>) {                                                                        \
            bool ok = false;                                                                                    \
            doc.member(Row, Col, text, true, store, ok);                                                        \
            return ok;                                                                                          \
        } else {                                                                                                \
            return true;                                                                                        \
        }                                                                                                       \
    }()

template <typename D>
bool ValidateLaterGridCell(D &doc, FlexGrid *grid, int Row, int Col, const QString &text, bool store, bool &known)
{
    known = true;
    if (grid == doc.gridPressure)
        return MW_VALIDATE(HasPressureValidator, ValidatePressureCell);
    if (grid == doc.gridPriming)
        return MW_VALIDATE(HasPrimingValidator, ValidatePrimingCell);
    if (grid == doc.gridTreatment)
        return MW_VALIDATE(HasTreatmentValidator, ValidateTreatmentCell);
    if (grid == doc.gridWater)
        return MW_VALIDATE(HasWaterValidator, ValidateWaterCell);
    known = false;
    return false;
}
#undef MW_VALIDATE

template <typename D>
void RerunLaterGridCell(D &doc, FlexGrid *grid, int Row, int Col)
{
    if (grid == doc.gridLog) {
        if constexpr (HasLogAfterEdit<D>)
            doc.gridLog_AfterEdit(Row, Col);
    } else if (grid == doc.gridPressure) {
        if constexpr (HasPressureAfterEdit<D>)
            doc.gridPressure_AfterEdit(Row, Col);
    } else if (grid == doc.gridPriming) {
        if constexpr (HasPrimingAfterEdit<D>)
            doc.gridPriming_AfterEdit(Row, Col);
    }
}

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
    bool known = false;
    const bool ok = ValidateLaterGridCell(*this, grid, Row, Col, text, store, known);
    if (known)
        return ok;
    return grid == gridLog || grid == gridAdjuncts;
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
    } else if (grid == gridTreatment) {
        gridTreatment_AfterEdit(Row, Col);
    } else if (grid == gridWater) {
        gridWater_AfterEdit(Row, Col);
    } else {
        RerunLaterGridCell(*this, grid, Row, Col);
    }
}

void frmDocument::SetCellRange(FlexGrid *grid, int row, int col, int nRows, int nCols,
                               const std::vector<QStringList> &values, bool toggleEmpty)
{
    const bool opened = BeginEdit(ectPaste);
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
    EndEdit(opened);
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
