// The brew-log grid's follow-up of an accepted change: for a pitched yeast, the finished
// gravity from the yeast's attenuation.
#include "editor/frmDocument.h"

#include "core/Scales.h"
#include "editor/GridFollowUps.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/NumberText.h"

#include <QLineEdit>

#include <optional>

namespace {
constexpr int ColAction = 1;
constexpr int ColNotes = 2;
} // namespace

bool IsPitchedYeastRow(const FlexGrid *grid, int Row)
{
    return grid->TextMatrix(Row, ColAction).trimmed().toUpper() == QStringLiteral("PITCHED YEAST");
}

FollowUpResult LogFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change)
{
    FlexGrid *grid = doc.gridLog;
    if (Col == ColNotes && IsPitchedYeastRow(grid, Row)) {
        // The notes hold "name - description"; the name alone is looked up.
        QString name = grid->TextMatrix(Row, ColNotes).trimmed();
        const int dash = name.indexOf(QStringLiteral(" - "));
        if (dash >= 0)
            name.truncate(dash);
        std::optional<double> attenuation;
        RunLookup(doc, [&](Database &db) {
            Statement yeast =
                db.query(QStringLiteral("SELECT NAME, (AA_LO+AA_HI)/2 FROM YEAST WHERE NAME_KEY = NAMEKEY(?1)"), name);
            if (yeast.next() && !yeast.isNull(1))
                attenuation = yeast.real(1);
        });
        if (attenuation && !doc.txtOG->text().isEmpty()) {
            const double plato = SGToPlato(doc.OGValue);
            doc.FGValue = PlatoToSG(plato - (*attenuation / 100.0) * plato);
            const QString kept = doc.txtFG->text();
            doc.txtFG->setText(NumberText::Format(doc.FGValue, u"0.##0"));
            // The field's accepted text follows, so leaving the field later changes nothing.
            doc.FGText = doc.txtFG->text();
            CalcAlcohol(doc);
            if (doc.txtFG->text() != kept) {
                // The finished gravity undoes together with the yeast.
                const JoinCompound join(doc, change.Edit);
                doc.RecordEdit(doc.txtFG->objectName(), kept, doc.txtFG->text(), ectTextBox, ectTyping);
            }
        }
    }
    return FollowUpResult::MarkChanged;
}
