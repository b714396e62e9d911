// The priming-sugar grid (bottling) and the keg-pressure grid (kegging): their cell
// validators and the follow-up of an accepted change.
#include "editor/frmDocument.h"

#include "core/QuantityParsers.h"
#include "editor/GridFollowUps.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"

#include <QRadioButton>

#include <optional>

namespace {
constexpr int ColSugar = 0;
constexpr int ColFermentable = 1;
constexpr int ColSugarAmount = 2;
constexpr int ColKegPressure = 0;
} // namespace

bool frmDocument::ValidatePrimingCell(int Row, int Col, const QString &Text, bool Quiet, bool Store, const QString &)
{
    double value = 0.0;
    bool ok = true;
    if (Col == ColFermentable)
        ok = ParsePercent(Text, value, Quiet);
    else if (Col == ColSugarAmount)
        ok = ValidateWeightOunces(Text, value, Quiet);
    if (ok && Store)
        gridPriming->SetCellData(Row, Col, value);
    return ok;
}

FollowUpResult PrimingFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change)
{
    FlexGrid *grid = doc.gridPriming;
    if (Col == ColSugar) {
        // The middle of a known sugar's fermentable range; a null one blanks the percentage.
        std::optional<QVariant> middle;
        RunLookup(doc, [&](Database &db) {
            Statement sugar = db.query(
                QStringLiteral("SELECT NAME, (FERMENT_LO+FERMENT_HI)/2 FROM SUGARS WHERE NAME_KEY = NAMEKEY(?1)"),
                grid->TextMatrix(Row, ColSugar));
            if (sugar.next())
                middle = sugar.isNull(1) ? QVariant() : QVariant(sugar.real(1));
        });
        if (middle) {
            const QString kept = grid->TextMatrix(Row, ColFermentable);
            grid->SetCellData(Row, ColFermentable, middle->isNull() ? 0.0 : middle->toDouble());
            grid->SetTextMatrix(Row, ColFermentable,
                                middle->isNull() ? QString() : NumberText::Shortest(middle->toDouble()));
            if (grid->TextMatrix(Row, ColFermentable) != kept) {
                // The percentage undoes together with the name.
                const JoinCompound join(doc, change.Edit);
                doc.RecordGridCellEdit(grid, Row, ColFermentable, kept);
            }
            CalcPrimingRowCO2(doc, Row, false);
        }
    } else if (Col == ColFermentable || Col == ColSugarAmount) {
        CalcPrimingRowCO2(doc, Row, false);
    }
    return FollowUpResult::MarkChanged;
}

bool frmDocument::ValidatePressureCell(int Row, int Col, const QString &Text, bool Quiet, bool Store, const QString &)
{
    double psi = 0.0;
    bool ok = true;
    if (Col == ColKegPressure) {
        ok = ParsePressure(Text, psi, Quiet);
        // Only a pressure that gives 0 volumes or more at the beer's temperature.
        if (ok && !CalcKegVolumes(*this, true, psi)) {
            ok = false;
            if (!Quiet)
                MsgBox(QStringLiteral("Please enter a more reasonable pressure."), vbOKOnly,
                       QStringLiteral("Error calculating carbonation"), this);
        }
    }
    if (ok && Store)
        gridPressure->SetCellData(Row, Col, psi);
    return ok;
}

FollowUpResult PressureFollowUp(frmDocument &doc, int, int Col, const CellChange &)
{
    if (Col == ColKegPressure) {
        CalcKegVolumes(doc, false, 0.0);
        ShowCarbonation(doc);
    }
    return FollowUpResult::MarkChanged;
}
