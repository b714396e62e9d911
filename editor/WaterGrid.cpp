// The water grid's follow-up of an accepted change: a profile name brings the profile's
// ions from WATER_PROFILES; every change recomputes the treatment needed.
#include "editor/frmDocument.h"

#include "editor/GridFollowUps.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/NumberText.h"

#include <array>

FollowUpResult WaterFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change)
{
    FlexGrid *water = doc.gridWater;
    if (Col != 1) {
        CalcWaterNeeded(doc);
        return FollowUpResult::MarkChanged;
    }
    // Everything is read before a cell changes, so a failed look-up changes nothing.
    bool found = false;
    std::array<QString, 6> ions;
    RunLookup(doc, [&](Database &db) {
        Statement profile =
            db.query(QStringLiteral("SELECT NAME, CA, CO3, CL, MG, NA, SO4 FROM WATER_PROFILES WHERE NAME_KEY = NAMEKEY(?1)"),
                     water->TextMatrix(Row, 1));
        if (profile.next()) {
            found = true;
            for (int i = 0; i < 6; ++i)
                ions[size_t(i)] = profile.isNull(i + 1) ? QString() : NumberText::Shortest(profile.real(i + 1));
        }
    });
    if (found) {
        // The profile's ions undo together with its name.
        const JoinCompound join(doc, change.Edit);
        for (int c = 2; c <= 7; ++c) {
            const QString kept = water->TextMatrix(Row, c);
            water->SetTextMatrix(Row, c, ions[size_t(c - 2)]);
            if (ions[size_t(c - 2)] != kept)
                doc.RecordGridCellEdit(water, Row, c, kept);
        }
        CalcWaterNeeded(doc);
    }
    return FollowUpResult::MarkChanged;
}
