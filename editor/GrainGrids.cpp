// The grain and extract grids: their cell validators and the follow-up of an accepted
// change (the name's look-up in GRAINS, the row's points and colour units, the totals,
// gravity and colour).
#include "editor/DocumentInside.h"

#include "core/MainDatabase.h"
#include "core/QuantityTokens.h"
#include "editor/EditTracker.h"
#include "editor/GridColumns.h"
#include "editor/GridFollowUps.h"
#include "editor/QuantityEntry.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeGridSupport.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"

namespace {

// PPG and colour: blank is 0, otherwise a decimal number of 0 or more.
bool ValidateFermentableCell(FlexGrid *grid, int Row, int Col, const QString &Text, bool Quiet, bool Store)
{
    // Columns with no case below pass, and with Store set they get 0 as their data.
    bool result = true;
    double value = 0.0;
    switch (Col) {
    case FermentableCol::Amount:
        // The amount is read as a weight in pounds; TakeQuantity gives the verdict and the number
        // that is stored.
        result = TakeQuantity(ParseWeightPounds(Text), value, Quiet);
        break;
    case FermentableCol::PPG:
    case FermentableCol::Lovibond: {
        const QString what = Col == FermentableCol::PPG ? QStringLiteral("PPG") : QStringLiteral("Color");
        // A blank cell passes with value still 0, so a cleared PPG or colour stores 0 as its data.
        if (Text.trimmed().isEmpty())
            break;
        if (!TryParseDouble(Text.trimmed(), value)) {
            result = false;
            if (!Quiet)
                MsgBox(QStringLiteral("Please enter a valid ") + what + QStringLiteral(" value"), vbOKOnly,
                       InvalidEntryTitle());
        } else if (value < 0) {
            // Zero passes; only a negative number is refused.
            result = false;
            if (!Quiet)
                MsgBox(QStringLiteral("Please enter a positive ") + what + QStringLiteral(" value"), vbOKOnly,
                       InvalidEntryTitle());
        }
        break;
    }
    default:
        break;
    }
    // Only an accepted entry writes data, so a refused one leaves the cell's earlier data in
    // place.
    if (result && Store)
        grid->SetCellData(Row, Col, value);
    return result;
}

// One reference row of GRAINS: the midpoints of its PPG and colour ranges (null: none).
struct FermentableLookup {
    // found separates a matched name whose ranges are both null from a name that matched no row.
    bool found = false;
    QVariant ppg;
    QVariant color;
};

} // namespace

// The trailing string is not used; both grids share the same rules.
bool frmDocument::ValidateGrainCell(int Row, int Col, const QString &Text, bool Quiet, bool Store, const QString &)
{
    return ValidateFermentableCell(gridGrain, Row, Col, Text, Quiet, Store);
}

bool frmDocument::ValidateExtractCell(int Row, int Col, const QString &Text, bool Quiet, bool Store, const QString &)
{
    return ValidateFermentableCell(gridExtract, Row, Col, Text, Quiet, Store);
}

// Both grids: the grain grid looks the name up among the grains, the extract grid among
// the extracts.
FollowUpResult FermentableFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change)
{
    FlexGrid *grid = change.Grid;
    // The grid's identity picks which rows of GRAINS are searched: the grain grid searches the
    // grain rows, and any other grid searches the rest.
    const bool isGrain = grid == Inside(doc).gridGrain;
    EditTracker *edit = change.Edit;
    switch (Col) {
    case FermentableCol::Name: {
        // Everything is read before a cell changes, so a failed look-up changes nothing.
        FermentableLookup ref;
        const bool ok = RunLookup(doc, [&](Database &db) {
            // The typed name is matched through NAMEKEY on both sides, and only the first row
            // returned is used.
            Statement s = db.query(QStringLiteral("SELECT NAME, (PPG_LO+PPG_HI)/2, (COLOR_LO+COLOR_HI)/2 "
                                                  "FROM GRAINS WHERE NAME_KEY = NAMEKEY(?1) AND ")
                                       + (isGrain ? QStringLiteral("GRAIN") : QStringLiteral("NOT GRAIN")),
                                   grid->TextMatrix(Row, FermentableCol::Name));
            if (s.next()) {
                ref.found = true;
                ref.ppg = s.isNull(1) ? QVariant() : QVariant(s.real(1));
                ref.color = s.isNull(2) ? QVariant() : QVariant(s.real(2));
            }
        });
        // A missing or closed database, an error, or an unknown name leaves the other cells as
        // they were, and the document is still marked changed.
        if (!ok || !ref.found)
            break;
        // The filled PPG and colour undo together with the name.
        const JoinCompound join(doc, edit);
        SetLookedUpNumber(doc, grid, Row, FermentableCol::PPG, ref.ppg);
        // Points are worked out right after the PPG is written and before the colour, so each row
        // figure uses the value just filled in.
        CalcRowPoints(doc, grid, Row, isGrain, false);
        SetLookedUpNumber(doc, grid, Row, FermentableCol::Lovibond, ref.color);
        CalcRowHCU(doc, grid, Row, false);
        RecalcGravityAndColor(doc);
        break;
    }
    case FermentableCol::Amount:
        // An amount moves both the row's points and colour units, then the grid's total, and the
        // document's gravity and colour come last.
        CalcRowPoints(doc, grid, Row, isGrain, false);
        CalcRowHCU(doc, grid, Row, false);
        UpdateAmountTotal(doc, grid);
        RecalcGravityAndColor(doc);
        break;
    case FermentableCol::PPG:
        // A PPG change leaves colour alone; only points and original gravity are worked out again.
        CalcRowPoints(doc, grid, Row, isGrain, false);
        CalcOriginalGravity(doc);
        break;
    case FermentableCol::Lovibond:
        CalcRowHCU(doc, grid, Row, false);
        CalcColor(doc);
        break;
    default:
        break;
    }
    // Every column, even after a failed look-up, reports the document as changed.
    return FollowUpResult::MarkChanged;
}

void SetLookedUpNumber(frmDocument &doc, FlexGrid *grid, int Row, int Col, const QVariant &number)
{
    // The earlier text is kept so that an undo record is made only when the shown text really
    // changes.
    const QString old = grid->TextMatrix(Row, Col);
    if (number.isNull()) {
        // A null midpoint blanks the text but stores 0 as data; for example, PPG ranges 34 and 38
        // give 36, shown as its shortest text.
        grid->SetTextMatrix(Row, Col, QString());
        grid->SetCellData(Row, Col, 0.0);
    } else {
        grid->SetTextMatrix(Row, Col, NumberText::Shortest(number.toDouble()));
        grid->SetCellData(Row, Col, number.toDouble());
    }
    // Rewriting the same text adds no record, even though the cell's data was written again.
    if (grid->TextMatrix(Row, Col) != old)
        Inside(doc).RecordGridCellEdit(grid, Row, Col, old);
}

bool RunLookup(frmDocument &doc, const std::function<void(Database &)> &work)
{
    Database *db = MainDatabase();
    // With no open database the look-up fails without any message.
    if (!db || !db->isOpen())
        return false;
    // An error raised inside work is shown in an exclamation box with its description, owned by
    // the document window.
    return GuardedCall(ErrorBox{.title = QStringLiteral("Database Error"),
                                .lead = QStringLiteral("Could not look up the reference data:"),
                                .style = vbOKOnly + vbExclamation,
                                .detail = ErrorBox::Description,
                                .parent = &doc},
                       [&] { work(*db); });
}

ErrorBox EditErrorBox(frmDocument &doc)
{
    // The shared command error box, with "edit" as its command word.
    return CommandErrorBox(QStringLiteral("edit"), &doc);
}
