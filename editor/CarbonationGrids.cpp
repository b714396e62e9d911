// The priming-sugar grid (bottling) and the keg-pressure grid (kegging): their cell
// validators and the follow-up of an accepted change.
#include "editor/DocumentInside.h"

#include "editor/GridColumns.h"
#include "editor/GridFollowUps.h"
#include "editor/QuantityEntry.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"

#include <QRadioButton>

#include <optional>

// Parses only the Fermentable column (as a percentage) and the Amount column (as a weight in
// ounces). Any other column, such as Sugar, passes with value 0. With Store set, that 0 is still
// written as the cell's data. With Store false the call only checks the text.
bool frmDocument::ValidatePrimingCell(int Row, int Col, const QString &Text, bool Quiet, bool Store, const QString &)
{
    double value = 0.0;
    bool ok = true;
    if (Col == PrimingCol::Fermentable)
        ok = TakeQuantity(ParsePercent(Text), value, Quiet);
    else if (Col == PrimingCol::Amount)
        ok = TakeQuantity(ValidateWeightOunces(Text), value, Quiet);
    // Cell data is written only for text that was accepted, so a refused entry leaves the cell's
    // earlier number in place.
    if (ok && Store)
        gridPriming->SetCellData(Row, Col, value);
    return ok;
}

// Follows up an accepted priming cell. A new sugar name fills in its fermentable percentage and
// recomputes the row's CO2. A changed percentage or amount only recomputes CO2. Every change marks
// the document changed.
FollowUpResult PrimingFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change)
{
    FlexGrid *grid = Inside(doc).gridPriming;
    if (Col == PrimingCol::Sugar) {
        // The middle of a known sugar's fermentable range; a null one blanks the percentage.
        std::optional<QVariant> middle;
        RunLookup(doc, [&](Database &db) {
            // The name is matched through NAMEKEY on both sides, as NAME_KEY is filled. A sugar
            // with FERMENT_LO 90 and FERMENT_HI 100 gives 95. If either bound is null, SQL makes
            // the average null.
            Statement sugar = db.query(
                QStringLiteral("SELECT NAME, (FERMENT_LO+FERMENT_HI)/2 FROM SUGARS WHERE NAME_KEY = NAMEKEY(?1)"),
                grid->TextMatrix(Row, PrimingCol::Sugar));
            if (sugar.next())
                middle = sugar.isNull(1) ? QVariant() : QVariant(sugar.real(1));
        });
        // An unknown name finds no row and leaves middle empty, so nothing is written and CO2 is
        // not recomputed.
        if (middle) {
            // The old text is taken before it is overwritten; it is both the comparison base and
            // the value undo returns to.
            const QString kept = grid->TextMatrix(Row, PrimingCol::Fermentable);
            grid->SetCellData(Row, PrimingCol::Fermentable, middle->isNull() ? 0.0 : middle->toDouble());
            grid->SetTextMatrix(Row, PrimingCol::Fermentable,
                                middle->isNull() ? QString() : NumberText::Shortest(middle->toDouble()));
            // No undo entry when the text stays the same, for example 95 replaced by 95.
            if (grid->TextMatrix(Row, PrimingCol::Fermentable) != kept) {
                // The percentage undoes together with the name.
                const JoinCompound join(doc, change.Edit);
                Inside(doc).RecordGridCellEdit(grid, Row, PrimingCol::Fermentable, kept);
            }
            CalcPrimingRowCO2(doc, Row, false);
        }
    } else if (Col == PrimingCol::Fermentable || Col == PrimingCol::Amount) {
        CalcPrimingRowCO2(doc, Row, false);
    }
    return FollowUpResult::MarkChanged;
}

// Only the Pressure column is parsed. Other columns pass with 0 stored. The first CalcKegVolumes
// argument (true, with psi) runs a trial on the entered pressure before anything is stored.
bool frmDocument::ValidatePressureCell(int Row, int Col, const QString &Text, bool Quiet, bool Store, const QString &)
{
    double psi = 0.0;
    bool ok = true;
    if (Col == PressureCol::Pressure) {
        ok = TakeQuantity(ParsePressure(Text), psi, Quiet);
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
    if (Col == PressureCol::Pressure) {
        // Accepted pressure: volumes are recomputed from the document (false, 0.0), then the
        // carbonation display is refreshed.
        CalcKegVolumes(doc, false, 0.0);
        ShowCarbonation(doc);
    }
    return FollowUpResult::MarkChanged;
}
