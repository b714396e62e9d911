// The "Calculate Treatment" command and the treatment grid's follow-up of an accepted
// change (a salt's yields from SALTS, the row and the totals).
#include "editor/DocumentInside.h"

#include "core/AppSettings.h"
#include "core/FitGridColumns.h"
#include "core/MainDatabase.h"
#include "editor/DocumentHost.h"
#include "editor/GridColumns.h"
#include "editor/GridFollowUps.h"
#include "editor/RecipeCalc.h"
#include "editor/RecipeCalcCells.h"
#include "editor/RecipeGridSupport.h"
#include "editor/UndoStack.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "recipe/WaterTreatment.h"

#include <QLineEdit>

#include <cmath>

namespace {

const QString SetupTitle = QStringLiteral("Could not setup Linear Program");
const QString SolveTitle = QStringLiteral("Could not solve Linear Program");
const QString SolveFailedText = QStringLiteral("Water Treatment Calculation failed");

// True while "Calculate Treatment" rewrites the grid.
bool g_rewriting = false;

// Restores what the rewrite switches off, also when it fails half-way.
class RewriteScope
{
public:
    explicit RewriteScope(frmDocument &doc) : m_doc(doc)
    {
        g_rewriting = true;
        m_opened = Inside(doc).BeginEdit(ectCalculation);
        Inside(doc).gridTreatment->SetRedraw(false);
    }
    ~RewriteScope()
    {
        g_rewriting = false;
        Inside(m_doc).EditStartText.clear();
        Inside(m_doc).gridTreatment->SetRedraw(true);
        Inside(m_doc).EndEdit(m_opened);
    }
    RewriteScope(const RewriteScope &) = delete;
    RewriteScope &operator=(const RewriteScope &) = delete;

    bool Opened() const { return m_opened; }

private:
    frmDocument &m_doc;
    bool m_opened = false;
};

} // namespace

FollowUpResult TreatmentFollowUp(frmDocument &doc, int Row, int Col, const CellChange &change)
{
    FlexGrid *grid = Inside(doc).gridTreatment;
    // Undo and redo put back the yields the name came with, from their own records: a
    // recipe keeps its salts' yields even when the salts were changed since.
    if (Col == TreatmentCol::Salt && !change.Restored) {
        // A name that is no salt must not keep the yields of the salt it replaced.
        IonValues yields{};
        bool found = false;
        const QString name = grid->TextMatrix(Row, TreatmentCol::Salt).trimmed();
        auto lookUp = [&](Database &db) {
            Statement salt = db.query(
                QStringLiteral("SELECT NAME, CA, CO3, CL, MG, NA, SO4 FROM SALTS WHERE NAME_KEY = NAMEKEY(?1)"), name);
            if (salt.next()) {
                for (int k = 0; k < TreatmentIonCount; ++k)
                    yields[size_t(k)] = salt.isNull(k + 1) ? 0.0 : salt.real(k + 1);
                found = true;
            }
        };
        if (!name.isEmpty()) {
            // Inside the command's rewrite a failure raises, so the command takes the
            // whole rewrite back; after a user's edit it is reported and counts as no
            // salt, and nothing escapes the event.
            if (g_rewriting && MainDatabase())
                lookUp(*MainDatabase());
            else
                RunLookup(doc, lookUp);
        }
        // The yields undo together with the name.
        const JoinCompound join(doc, change.Edit);
        for (int k = 0; k < TreatmentIonCount; ++k) {
            const int c = TreatmentCol::FirstIon + k;
            const QVariant kept = grid->CellData(Row, c);
            grid->SetCellData(Row, c, found ? QVariant(yields[size_t(k)]) : QVariant());
            if (grid->CellData(Row, c) != kept)
                Inside(doc).RecordGridCellData(grid, Row, c, kept);
        }
    }
    CalcTreatmentRow(doc, Row, false);
    return FollowUpResult::MarkChanged;
}

void frmDocument::cmdCalcTreatment_Click()
{
    DocumentHost &host = Host();

    // Everything is read and solved before the grid is touched, so every refusal and
    // failure below leaves the document as it was.
    const bool haveVolume = !CalcFieldBlank(txtTotalVol) && std::isfinite(TotalVolValue) && TotalVolValue > 0.0;
    if (!haveVolume) {
        MsgBox(QStringLiteral("A total volume is needed to calculate water treatment.\r\n"
                              "Enter the Total Volume on the General tab."),
               vbOKOnly, SetupTitle, this);
        return;
    }

    SaltTable salts;
    try {
        if (!MainDatabase())
            throw AppError(ErrorCode::Unnumbered, QStringLiteral("cmdCalcTreatment"),
                           QStringLiteral("The database is not open."));
        salts = ReadSaltTable(*MainDatabase());
    } catch (...) {
        ReportCurrentError(ErrorBox{.title = SetupTitle,
                                    .lead = QStringLiteral("Could not read the treatment salts:"),
                                    .style = vbOKOnly,
                                    .detail = ErrorBox::Description,
                                    .parent = this});
        return;
    }
    if (salts.Count() == 0) {
        MsgBox(QStringLiteral("Not enough data to calculate water treatment.\r\nCheck Salts tab of Database Setup"),
               vbOKOnly, SetupTitle, this);
        return;
    }

    IonValues need{};
    for (int k = 0; k < TreatmentIonCount; ++k)
        need[size_t(k)] = gridWater->ValueMatrix(WaterRow::Needed, WaterCol::FirstIon + k);

    std::vector<TreatmentRowPlan> rows;
    try {
        const TreatmentSolution solution = SolveTreatment(salts, need, SettingsOrDefaults().LPMaxIter);
        if (solution.Answer == TreatmentAnswer::None) {
            MsgBox(SolveFailedText, vbOKOnly, SolveTitle, this);
            return;
        }
        rows = PlanTreatmentRows(salts, solution.GramsPerGallon, TotalVolValue);
    } catch (...) {
        // Bad yields in SALTS (not finite) are refused by the solver.
        ReportCurrentError(ErrorBox{.title = SolveTitle,
                                    .lead = SolveFailedText,
                                    .style = vbOKOnly,
                                    .detail = ErrorBox::Description,
                                    .parent = this});
        return;
    }

    // The rewrite: one undo step.
    const int stepsBefore = EditStack ? EditStack->Position() : 0;
    const bool changedBefore = Changed;
    bool failed = false;
    QString failure;
    bool opened = false;
    try {
        RewriteScope scope(*this);
        opened = scope.Opened();
        FlexGrid *grid = gridTreatment;
        while (grid->Rows() > grid->FixedRows()) {
            const int before = grid->Rows();
            grid->SetRow(grid->FixedRows());
            DeleteRowForGrid(grid);
            if (grid->Rows() >= before)
                throw AppError(ErrorCode::Unnumbered, QStringLiteral("cmdCalcTreatment"),
                               QStringLiteral("A treatment row could not be deleted."));
        }
        // New rows go below the last one, so the proposal keeps the SALTS order.
        for (size_t i = 0; i < rows.size(); ++i)
            InsertRowForGrid(grid, true);
        int r = grid->FixedRows();
        for (const TreatmentRowPlan &plan : rows) {
            EditStartText = grid->TextMatrix(r, TreatmentCol::Salt);
            grid->SetTextMatrix(r, TreatmentCol::Salt, plan.Name);
            Grid_AfterEdit(grid, r, TreatmentCol::Salt);

            EditStartText = grid->TextMatrix(r, TreatmentCol::Grams);
            grid->SetTextMatrix(r, TreatmentCol::Grams, plan.AmountText);
            grid->SetCellData(r, TreatmentCol::Grams, plan.Grams);
            Grid_AfterEdit(grid, r, TreatmentCol::Grams);
            EditStartText.clear();
            ++r;
        }
        // Totals also when no row was added, so none of the deleted rows still counts.
        RecalcAllTreatment(*this);
        FitGridColumns(*grid);
        host.EnableDelete(grid->Rows() > grid->FixedRows());
    } catch (...) {
        failed = true;
        failure = CurrentErrorText(ErrorBox::Description);
    }
    if (failed) {
        // Take back what the half-done rewrite recorded, so the document is as before.
        if (opened && EditStack && EditStack->Position() == stepsBefore + 1) {
            Undo();
            EditStack->DiscardRedo();
            UpdateUndoRedoMenu();
        }
        // The contents are back as they were, so is their unsaved state.
        if (Changed != changedBefore) {
            Changed = changedBefore;
            if (host.ActiveChild() == this)
                host.EnableSave(Changed);
            else
                host.CheckEnableSaveAll();
        }
        MsgBox(SolveFailedText + QStringLiteral("\r\n") + failure, vbOKOnly, SolveTitle, this);
    }
}
