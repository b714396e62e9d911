// The water grid: its cell validator (ion concentrations) and the follow-up of an accepted
// change: a profile name brings the profile's ions from WATER_PROFILES; every change
// recomputes the treatment needed.
#include "editor/DocumentInside.h"

#include "core/QuantityTokens.h"
#include "editor/GridColumns.h"
#include "editor/GridFollowUps.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"

#include <array>

bool frmDocument::ValidateWaterCell(int Row, int Col, const QString &Text, bool Quiet, bool Store, const QString &)
{
    // The ion columns: empty (0) or a number of 0 or more.
    double value = 0.0;
    QString refusal;
    if (Col >= WaterCol::FirstIon && !Text.trimmed().isEmpty()) {
        if (!TryParseDouble(Text.trimmed(), value))
            refusal = QStringLiteral("Please enter a valid PPM/Gal value");
        else if (value < 0)
            refusal = QStringLiteral("Please enter a positive PPM/Gal value");
    }
    if (!refusal.isEmpty()) {
        if (!Quiet)
            MsgBox(refusal, vbOKOnly, InvalidEntryTitle(), this);
        return false;
    }
    if (Store)
        gridWater->SetCellData(Row, Col, value);
    return true;
}

FollowUpResult WaterFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change)
{
    FlexGrid *water = Inside(doc).gridWater;
    // Undo and redo put back the ions the name came with from their own records; the
    // profile's table row is not read again (it may have changed since).
    if (Col != WaterCol::Profile || change.Restored) {
        CalcWaterNeeded(doc);
        return FollowUpResult::MarkChanged;
    }
    // Everything is read before a cell changes, so a failed look-up changes nothing.
    bool found = false;
    std::array<QVariant, IonCount> ions; // null: none
    RunLookup(doc, [&](Database &db) {
        Statement profile = db.query(
            QStringLiteral("SELECT NAME, CA, CO3, CL, MG, NA, SO4 FROM WATER_PROFILES WHERE NAME_KEY = NAMEKEY(?1)"),
            water->TextMatrix(Row, WaterCol::Profile));
        if (profile.next()) {
            found = true;
            for (int i = 0; i < IonCount; ++i)
                ions[size_t(i)] = profile.isNull(i + 1) ? QVariant() : QVariant(profile.real(i + 1));
        }
    });
    if (found) {
        // The profile's ions undo together with its name; each cell keeps its number as
        // a typed one does.
        const JoinCompound join(doc, change.Edit);
        for (int c = WaterCol::FirstIon; c <= WaterCol::LastIon; ++c) {
            const QVariant &ion = ions[size_t(c - WaterCol::FirstIon)];
            const QString kept = water->TextMatrix(Row, c);
            water->SetTextMatrix(Row, c, ion.isNull() ? QString() : NumberText::Shortest(ion.toDouble()));
            water->SetCellData(Row, c, ion.isNull() ? 0.0 : ion.toDouble());
            if (water->TextMatrix(Row, c) != kept)
                Inside(doc).RecordGridCellEdit(water, Row, c, kept);
        }
        CalcWaterNeeded(doc);
    }
    return FollowUpResult::MarkChanged;
}
