// The brew-log grid's after-edit processing: the undo record and, for a pitched yeast, the
// finished gravity from the yeast's attenuation.
#include "recipe/frmDocument.h"

#include "core/Scales.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/NumberText.h"
#include "recipe/RecipeCalc.h"

#include <QLineEdit>

#include <optional>

namespace {
constexpr int ColAction = 1;
constexpr int ColNotes = 2;

bool IsPitchedYeastRow(const FlexGrid *grid, int Row)
{
    return grid->TextMatrix(Row, ColAction).trimmed().toUpper() == QStringLiteral("PITCHED YEAST");
}
} // namespace

void frmDocument::gridLog_AfterEdit(int Row, int Col)
{
    FlexGrid *grid = gridLog;
    if (grid->TextMatrix(Row, Col) == EditStartText)
        return;
    EditTracker *edit = RecordGridCellEdit(grid, Row, Col, EditStartText);
    if (Col == ColNotes && IsPitchedYeastRow(grid, Row)) {
        // The notes hold "name - description"; the name alone is looked up.
        QString name = grid->TextMatrix(Row, ColNotes).trimmed();
        const int dash = name.indexOf(QStringLiteral(" - "));
        if (dash >= 0)
            name.truncate(dash);
        std::optional<double> attenuation;
        RunLookup(*this, [&](Database &db) {
            Statement yeast =
                db.query(QStringLiteral("SELECT NAME, (AA_LO+AA_HI)/2 FROM YEAST WHERE NAME_KEY = NAMEKEY(?1)"), name);
            if (yeast.next() && !yeast.isNull(1))
                attenuation = yeast.real(1);
        });
        if (attenuation && !txtOG->text().isEmpty()) {
            const double plato = SGToPlato(OGValue);
            FGValue = PlatoToSG(plato - (*attenuation / 100.0) * plato);
            const QString kept = txtFG->text();
            txtFG->setText(NumberText::Format(FGValue, u"0.##0"));
            // The field's accepted text follows, so leaving the field later changes nothing.
            FGText = txtFG->text();
            CalcAlcohol(*this);
            if (txtFG->text() != kept) {
                // The finished gravity undoes together with the yeast.
                const JoinCompound join(*this, edit);
                RecordEdit(txtFG->objectName(), kept, txtFG->text(), ectTextBox, ectTyping);
            }
        }
    }
    MarkChanged();
}
