// Per-grid dispatch to the cell validators and the after-edit processing, as undo and
// redo replay a cell. The grids' validators and handlers arrive one grid at a time; each
// is used as soon as the document has it, and until then its grid accepts every text
// and replays nothing further.
#include "recipe/frmDocument.h"

#include "core/SharedRoutines.h"
#include "platform/FlexGrid.h"

namespace {

// A validator of the shared shape (row, col, text, quiet, store, ok by reference).
#define MW_CELL_VALIDATOR(concept_name, member)                                                                 \
    template <typename D>                                                                                       \
    concept concept_name = requires(D &d, int r, int c, const QString &t, bool b, bool &ok) {                   \
        d.member(r, c, t, b, b, ok);                                                                            \
    };
MW_CELL_VALIDATOR(HasGrainValidator, ValidateGrainCell)
MW_CELL_VALIDATOR(HasExtractValidator, ValidateExtractCell)
MW_CELL_VALIDATOR(HasHopValidator, ValidateHopCell)
MW_CELL_VALIDATOR(HasPressureValidator, ValidatePressureCell)
MW_CELL_VALIDATOR(HasPrimingValidator, ValidatePrimingCell)
MW_CELL_VALIDATOR(HasTreatmentValidator, ValidateTreatmentCell)
MW_CELL_VALIDATOR(HasWaterValidator, ValidateWaterCell)
#undef MW_CELL_VALIDATOR

#define MW_AFTER_EDIT(concept_name, member)                                                                     \
    template <typename D>                                                                                       \
    concept concept_name = requires(D &d, int r, int c) { d.member(r, c); };
MW_AFTER_EDIT(HasAdjunctsAfterEdit, gridAdjuncts_AfterEdit)
MW_AFTER_EDIT(HasExtractAfterEdit, gridExtract_AfterEdit)
MW_AFTER_EDIT(HasGrainAfterEdit, gridGrain_AfterEdit)
MW_AFTER_EDIT(HasLogAfterEdit, gridLog_AfterEdit)
MW_AFTER_EDIT(HasPressureAfterEdit, gridPressure_AfterEdit)
MW_AFTER_EDIT(HasPrimingAfterEdit, gridPriming_AfterEdit)
MW_AFTER_EDIT(HasTreatmentAfterEdit, gridTreatment_AfterEdit)
MW_AFTER_EDIT(HasWaterAfterEdit, gridWater_AfterEdit)
#undef MW_AFTER_EDIT

template <typename D>
concept HasHopCellChanged = requires(D &d, int r, int c, bool b, bool &ok) { d.HopCellChanged(r, c, b, r, ok); };

// Calls the validator when the document has one; without one every text is accepted.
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
bool ValidateCell(D &doc, FlexGrid *grid, int Row, int Col, const QString &text, bool store)
{
    if (grid == doc.gridExtract)
        return MW_VALIDATE(HasExtractValidator, ValidateExtractCell);
    if (grid == doc.gridGrain)
        return MW_VALIDATE(HasGrainValidator, ValidateGrainCell);
    if (grid == doc.gridHops) {
        if (Col == 3 || Col == 5)
            return text.isEmpty() || IsBooleanText(text);
        if (Col == 2) {
            const QString form = text.trimmed().toUpper();
            if (form.isEmpty())
                return true;
            for (const QString &name : doc.HopFormNames) {
                if (name.toUpper() == form)
                    return true;
            }
            return false;
        }
        return MW_VALIDATE(HasHopValidator, ValidateHopCell);
    }
    if (grid == doc.gridPressure)
        return MW_VALIDATE(HasPressureValidator, ValidatePressureCell);
    if (grid == doc.gridPriming)
        return MW_VALIDATE(HasPrimingValidator, ValidatePrimingCell);
    if (grid == doc.gridTreatment)
        return MW_VALIDATE(HasTreatmentValidator, ValidateTreatmentCell);
    if (grid == doc.gridWater)
        return MW_VALIDATE(HasWaterValidator, ValidateWaterCell);
    return grid == doc.gridLog || grid == doc.gridAdjuncts;
}
#undef MW_VALIDATE

#define MW_RERUN(concept_name, member)                                                                          \
    if constexpr (concept_name<D>)                                                                              \
        doc.member(Row, Col);

template <typename D>
void RerunCell(D &doc, FlexGrid *grid, int Row, int Col)
{
    if (grid == doc.gridAdjuncts) {
        MW_RERUN(HasAdjunctsAfterEdit, gridAdjuncts_AfterEdit)
    } else if (grid == doc.gridExtract) {
        MW_RERUN(HasExtractAfterEdit, gridExtract_AfterEdit)
    } else if (grid == doc.gridGrain) {
        MW_RERUN(HasGrainAfterEdit, gridGrain_AfterEdit)
    } else if (grid == doc.gridHops) {
        if constexpr (HasHopCellChanged<D>) {
            int formIndex = -1;
            if (Col == 2) {
                // The hop form as the list spells it.
                const QString typed = grid->TextMatrix(Row, Col).trimmed().toUpper();
                for (int i = 0; i < int(doc.HopFormNames.size()); ++i) {
                    if (doc.HopFormNames[size_t(i)].trimmed().toUpper() == typed) {
                        grid->SetTextMatrix(Row, Col, doc.HopFormNames[size_t(i)]);
                        formIndex = i;
                        break;
                    }
                }
            }
            bool ok = false;
            doc.HopCellChanged(Row, Col, true, formIndex, ok);
        }
    } else if (grid == doc.gridLog) {
        MW_RERUN(HasLogAfterEdit, gridLog_AfterEdit)
    } else if (grid == doc.gridPressure) {
        MW_RERUN(HasPressureAfterEdit, gridPressure_AfterEdit)
    } else if (grid == doc.gridPriming) {
        MW_RERUN(HasPrimingAfterEdit, gridPriming_AfterEdit)
    } else if (grid == doc.gridTreatment) {
        MW_RERUN(HasTreatmentAfterEdit, gridTreatment_AfterEdit)
    } else if (grid == doc.gridWater) {
        MW_RERUN(HasWaterAfterEdit, gridWater_AfterEdit)
    }
}
#undef MW_RERUN

} // namespace

bool frmDocument::ApplyCellValue(FlexGrid *grid, int Row, int Col, const QString &text,
                                 const QString &dryHopText, bool store)
{
    Q_UNUSED(dryHopText) // reaches the hop validator once it takes the dry-hopped flag
    return ValidateCell(*this, grid, Row, Col, text, store);
}

void frmDocument::RerunAfterEdit(FlexGrid *grid, int Row, int Col, const QVariant &oldText)
{
    if (oldText.isValid())
        EditStartText = oldText.toString();
    RerunCell(*this, grid, Row, Col);
}
