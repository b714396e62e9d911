// The hop grid: its cell validator (alpha acid, amount as a weight, AAU or IBU, boil
// time) and the follow-up of an accepted change (alpha acid taken from another row of
// the same hop or from HOPS, hop form, socks, dry hopping, bitterness).
#include "editor/DocumentInside.h"

#include "core/SharedRoutines.h"
#include "core/UnitWords.h"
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

void Refuse(bool Quiet, const char *message)
{
    if (!Quiet)
        MsgBox(QString::fromLatin1(message), vbOKOnly, InvalidEntryTitle());
}

QString HopKey(const QString &name)
{
    return name.trimmed().toUpper();
}

void RecalcHopRow(frmDocument &doc, int Row)
{
    CalcHopRowIBU(doc, Inside(doc).gridHops, Row, false);
    UpdateIBUTotal(doc);
}

// The form a typed text names: a form of the list in any letter case with blanks around
// it, or its number; -1 for none.
int TypedHopForm(const frmDocument &doc, const QString &text)
{
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if (isNumber)
        return number >= 0 && number < int(Inside(doc).HopFormNames.size()) ? number : -1;
    return Inside(doc).HopFormIndex(text);
}

} // namespace

int frmDocument::HopFormIndex(const QString &text) const
{
    const QString typed = text.trimmed();
    for (int i = 0; i < int(HopFormNames.size()); ++i) {
        if (HopFormNames[size_t(i)].compare(typed, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool frmDocument::ValidateHopCell(int Row, int Col, const QString &Text, bool Quiet, bool Store,
                                  const QString &LeftText)
{
    FlexGrid *grid = gridHops;
    bool result = true;
    double value = 0.0;
    switch (Col) {
    case HopCol::AA:
        result = TakeQuantity(ParsePercent(Text), value, Quiet);
        break;
    case HopCol::Form: {
        // A typed form counts as the same entry picked from the list.
        const int form = TypedHopForm(*this, Text);
        if (form < 0) {
            Refuse(Quiet, "Please enter a valid hop form (Pellet, Plug, or Leaf)");
            return false;
        }
        if (Store)
            grid->SetCellData(Row, Col, form);
        return true;
    }
    case HopCol::Amount:
        if (ParseWeightOunces(Text, value)) {
            if (value < 0) {
                Refuse(Quiet, "Please enter a positive weight");
                return false;
            }
            if (Store)
                grid->SetCellData(Row, Col, NumberText::Shortest(value));
            return true;
        }
        if (const bool aau = IsAAU(Text, value); aau || IsIBU(Text, value)) {
            if (value < 0) {
                Refuse(Quiet, aau ? "Please enter a positive AAU value" : "Please enter a positive IBU value");
                return false;
            }
            if (Store)
                grid->SetCellData(Row, Col,
                                  (aau ? QStringLiteral("A") : QStringLiteral("I")) + NumberText::Shortest(value));
            return true;
        }
        Refuse(Quiet, "Please enter a valid hopping unit (weight, AAUs, or IBUs)");
        return false;
    case HopCol::Time: {
        // A block that also writes "Dry Hopped?" decides with its text, else the row's box.
        const bool dry =
            !LeftText.isEmpty() ? BooleanFromText(LeftText) : grid->CellChecked(Row, HopCol::DryHopped) == flexChecked;
        if (!dry)
            result = TakeQuantity(ParseTime(Text), value, Quiet);
        break;
    }
    default:
        break;
    }
    if (result && Store)
        grid->SetCellData(Row, Col, value);
    return result;
}

FollowUpResult HopFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change)
{
    FlexGrid *grid = Inside(doc).gridHops;
    const bool Quiet = change.Replayed;
    EditTracker *edit = change.Edit;
    switch (Col) {
    case HopCol::Variety: {
        const QString name = HopKey(grid->TextMatrix(Row, HopCol::Variety));
        // The nearest other row of the same hop, the row above first.
        int match = -1;
        for (int i = 1;; ++i) {
            const bool above = Row - i >= grid->FixedRows();
            const bool below = Row + i < grid->Rows();
            if (!above && !below)
                break;
            if (above && HopKey(grid->TextMatrix(Row - i, HopCol::Variety)) == name) {
                match = Row - i;
                break;
            }
            if (below && HopKey(grid->TextMatrix(Row + i, HopCol::Variety)) == name) {
                match = Row + i;
                break;
            }
        }
        const QString oldAA = grid->TextMatrix(Row, HopCol::AA);
        if (match >= 0 && !grid->TextMatrix(match, HopCol::AA).isEmpty()) {
            grid->SetTextMatrix(Row, HopCol::AA, grid->TextMatrix(match, HopCol::AA));
            grid->SetCellData(Row, HopCol::AA, grid->CellData(match, HopCol::AA));
            RecalcHopRow(doc, Row);
        } else {
            bool found = false;
            QVariant aa;
            const bool ok = RunLookup(doc, [&](Database &db) {
                Statement s =
                    db.query(QStringLiteral("SELECT NAME, (AA_LO+AA_HI)/2 FROM HOPS WHERE NAME_KEY = NAMEKEY(?1)"),
                             grid->TextMatrix(Row, HopCol::Variety));
                if (s.next()) {
                    found = true;
                    aa = s.isNull(1) ? QVariant() : QVariant(s.real(1));
                }
            });
            if (ok && found) {
                grid->SetTextMatrix(Row, HopCol::AA, aa.isNull() ? QString() : NumberText::Shortest(aa.toDouble()));
                grid->SetCellData(Row, HopCol::AA, aa.isNull() ? 0.0 : aa.toDouble());
                RecalcHopRow(doc, Row);
            }
        }
        if (grid->TextMatrix(Row, HopCol::AA) != oldAA) {
            // The alpha acid undoes together with the name.
            const JoinCompound join(doc, edit);
            Inside(doc).RecordGridCellEdit(grid, Row, HopCol::AA, oldAA);
        }
        break;
    }
    case HopCol::DryHopped:
        if (grid->CellChecked(Row, HopCol::DryHopped) == flexUnchecked) {
            double t = 0.0;
            if (TakeQuantity(ParseTime(grid->TextMatrix(Row, HopCol::Time)), t, Quiet)) {
                grid->SetCellData(Row, HopCol::Time, t);
            } else if (!Quiet) {
                // A boil time is needed again: straight into its editor.
                grid->SetCol(HopCol::Time);
                Inside(doc).MarkChanged();
                grid->EditCell();
                return FollowUpResult::Done;
            }
        }
        RecalcHopRow(doc, Row);
        break;
    case HopCol::Form: {
        // The form the cell shows is the form used, typed or picked.
        int index = TypedHopForm(doc, grid->TextMatrix(Row, HopCol::Form));
        if (index < 0)
            index = change.Choice;
        if (index > -1) {
            grid->SetTextMatrix(Row, HopCol::Form, Inside(doc).HopFormNames[size_t(index)]);
            grid->SetCellData(Row, HopCol::Form, index);
            RecalcHopRow(doc, Row);
        } else {
            // No form of the list: the former one comes back.
            grid->SetTextMatrix(Row, HopCol::Form, Inside(doc).EditStartText);
            for (int i = 0; i < int(Inside(doc).HopFormNames.size()); ++i) {
                if (Inside(doc).HopFormNames[size_t(i)] == Inside(doc).EditStartText) {
                    grid->SetCellData(Row, HopCol::Form, i);
                    break;
                }
            }
            return FollowUpResult::Done;
        }
        break;
    }
    case HopCol::Amount:
        UpdateAmountTotal(doc, grid);
        RecalcHopRow(doc, Row);
        break;
    default:
        RecalcHopRow(doc, Row);
        break;
    }
    return FollowUpResult::MarkChanged;
}
