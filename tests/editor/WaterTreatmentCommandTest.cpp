// The "Calculate Treatment" command on a document window with the reference salts.
#include "DocumentFixture.h"

#include "editor/UndoStack.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace {

class CalcTreatmentTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        // The document is created only after the database copy is in place, so every look-up the
        // window makes reads that copy.
        UseDatabaseCopy();
        doc = std::make_unique<frmDocument>();
        // Every calculation below depends on this volume. The 42.32 ppm calcium from 2 g of chalk
        // assumes 5 gallons, and one test clears it to get the missing-volume message.
        SetTotalVol(QStringLiteral("5 gal"));
        // Target water: 50 ppm calcium and 100 ppm sulfate above the (empty) source.
        SetWater(2, 2, QStringLiteral("50"));
        SetWater(2, 7, QStringLiteral("100"));
    }
    // Releasing the window here closes it before the fixture's own teardown runs.
    void TearDown() override { doc.reset(); }

    // Commits the text through the lost-focus handler, the same way a user leaving the field does.
    // Setting the text alone would leave the window's volume as it was.
    void SetTotalVol(const QString &text)
    {
        Inside(doc)->txtTotalVol->setText(text);
        Inside(doc)->txtTotalVol_LostFocus();
    }
    // Changes one cell of the water grid as an edit would. The old text goes into EditStartText
    // before the new text is written, so the after-edit handler sees both.
    void SetWater(int row, int col, const QString &text)
    {
        Inside(doc)->EditStartText = Inside(doc)->gridWater->TextMatrix(row, col);
        Inside(doc)->gridWater->SetTextMatrix(row, col, text);
        Inside(doc)->Grid_AfterEdit(Inside(doc)->gridWater, row, col);
    }
    // A treatment row as the user makes it: insert, choose the salt, type the amount.
    void AddSaltRow(const QString &salt, const QString &amountText, double grams)
    {
        // The new row is appended at the bottom, so row Rows() - 1 is the one just inserted.
        FlexGrid *g = Inside(doc)->gridTreatment;
        Inside(doc)->InsertRowForGrid(g);
        const int r = g->Rows() - 1;
        // Making the new row current is required, because ChangeSalt works on the grid's current
        // row.
        g->SetRow(r);
        Inside(doc)->EditStartText = g->TextMatrix(r, 0);
        doc->ChangeSalt(salt);
        Inside(doc)->EditStartText = g->TextMatrix(r, 1);
        // The amount is stored twice, as shown text and as numeric cell data, so the after-edit
        // handler finds the grams in the data.
        g->SetTextMatrix(r, 1, amountText);
        g->SetCellData(r, 1, grams);
        Inside(doc)->Grid_AfterEdit(Inside(doc)->gridTreatment, r, 1);
    }
    // Lists each non-fixed treatment row as "salt|amount text", so the tests compare whole rows
    // with one equality check.
    QStringList TreatmentRows() const
    {
        QStringList out;
        const FlexGrid *g = Inside(doc)->gridTreatment;
        // Starting at FixedRows() skips the heading rows. An empty grid yields an empty list.
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            out << g->TextMatrix(r, 0) + QLatin1Char('|') + g->TextMatrix(r, 1);
        return out;
    }
    // Row 5 of the water grid is the totals row. The tests expect a total in bold when it meets
    // the target in row 2.
    bool TotalBold(int col) const { return Inside(doc)->gridWater->Data().CellFontBold(5, col); }

    std::unique_ptr<frmDocument> doc;
};

// Runs the calculation over a document that already has one chalk row. The proposal must replace
// that row, and a single Undo must restore it.
TEST_F(CalcTreatmentTest, ReplacesRowsWithTheProposalAsOneUndoStep)
{
    AddSaltRow(QStringLiteral("Chalk"), QStringLiteral("2 grams"), 2.0);
    const QStringList before = TreatmentRows();
    ASSERT_EQ(before, QStringList{QStringLiteral("Chalk|2 grams")});
    // The undo position is recorded before the click, so the test can check that the whole rewrite
    // adds exactly one step.
    const int steps = Inside(doc)->EditStack->Position();

    Inside(doc)->cmdCalcTreatment_Click();

    EXPECT_EQ(TreatmentRows(), QStringList{QStringLiteral("Calcium Sulfate (Anhydrous)|2.682 grams")});
    FlexGrid *g = Inside(doc)->gridTreatment;
    // The amount column holds the grams as data, not only as text.
    EXPECT_DOUBLE_EQ(g->CellData(1, 1).toDouble(), 2.682);
    EXPECT_DOUBLE_EQ(g->CellData(1, 2).toDouble(), 77.8); // yields looked up with the name
    // Totals: sulfate 99.98 meets 100, calcium 41.73 falls short of 50, the rest 0 = 0.
    EXPECT_EQ(Inside(doc)->gridWater->TextMatrix(5, 7), QStringLiteral("99.98"));
    EXPECT_EQ(Inside(doc)->gridWater->TextMatrix(5, 2), QStringLiteral("41.73"));
    // Columns 3 to 6 have no target and a total of 0, so 0 meets 0 and those cells are bold too.
    EXPECT_TRUE(TotalBold(7));
    EXPECT_FALSE(TotalBold(2));
    for (int c = 3; c <= 6; ++c)
        EXPECT_TRUE(TotalBold(c)) << c;
    EXPECT_TRUE(Inside(doc)->Changed);
    EXPECT_TRUE(host.Delete);

    // If the rewrite took one step per row change, one Undo would restore only part of the grid.
    ASSERT_EQ(Inside(doc)->EditStack->Position(), steps + 1) << "the rewrite is one step";
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Calculation"));
    doc->Undo();
    EXPECT_EQ(TreatmentRows(), before);
}

// Checks that Undo restores more than the text: the amount data and the totals computed from it
// must come back as well.
TEST_F(CalcTreatmentTest, UndoBringsBackTheTotalsOfTheFormerRows)
{
    AddSaltRow(QStringLiteral("Chalk"), QStringLiteral("2 grams"), 2.0);
    ASSERT_EQ(Inside(doc)->gridWater->TextMatrix(5, 2), QStringLiteral("42.32")); // 2 g chalk in 5 gal
    Inside(doc)->cmdCalcTreatment_Click();
    doc->Undo();
    ASSERT_EQ(TreatmentRows(), QStringList{QStringLiteral("Chalk|2 grams")});
    EXPECT_DOUBLE_EQ(Inside(doc)->gridTreatment->CellData(1, 1).toDouble(), 2.0)
        << "undo must give a restored treatment amount its data (ApplyCellValue for gridTreatment column 1)";
    EXPECT_EQ(Inside(doc)->gridWater->TextMatrix(5, 2), QStringLiteral("42.32"))
        << "the restored rows must count in the totals again";
}

// Both targets are cleared first, so the solver needs no salt, and the existing gypsum row is
// removed rather than kept.
TEST_F(CalcTreatmentTest, NothingNeededEmptiesTheGrid)
{
    AddSaltRow(QStringLiteral("Gypsum"), QStringLiteral("1 grams"), 1.0);
    SetWater(2, 2, QString());
    SetWater(2, 7, QString());
    Inside(doc)->cmdCalcTreatment_Click();
    EXPECT_TRUE(TreatmentRows().isEmpty());
    EXPECT_FALSE(host.Delete);
}

// LPMaxIter = 1 stops the solver before it converges. The failure box must appear, and the rows,
// the undo stack and the Changed flag must stay untouched.
TEST_F(CalcTreatmentTest, IterationLimitLeavesTheDocumentAlone)
{
    AddSaltRow(QStringLiteral("Chalk"), QStringLiteral("2 grams"), 2.0);
    const QStringList before = TreatmentRows();
    const int steps = Inside(doc)->EditStack->Position();
    // Changed is reset first, so a later true could only come from the failed command.
    Inside(doc)->Changed = false;
    settings.LPMaxIter = 1;
    {
        // The scripted boxes are scoped, so every expected message must have been shown by the end
        // of the block.
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Water Treatment Calculation failed"), vbOK,
                     QStringLiteral("Could not solve Linear Program"));
        Inside(doc)->cmdCalcTreatment_Click();
    }
    EXPECT_EQ(TreatmentRows(), before);
    EXPECT_EQ(Inside(doc)->EditStack->Position(), steps);
    EXPECT_FALSE(Inside(doc)->Changed);
}

TEST_F(CalcTreatmentTest, WithoutTotalVolumeItAsksForOneAndChangesNothing)
{
    AddSaltRow(QStringLiteral("Chalk"), QStringLiteral("2 grams"), 2.0);
    // Clearing the volume makes the setup step fail before any solving starts.
    SetTotalVol(QString());
    const QStringList before = TreatmentRows();
    const int steps = Inside(doc)->EditStack->Position();
    Inside(doc)->Changed = false;
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("total volume is needed"), vbOK,
                               QStringLiteral("Could not setup Linear Program"));
        Inside(doc)->cmdCalcTreatment_Click();
    }
    EXPECT_EQ(TreatmentRows(), before);
    EXPECT_EQ(Inside(doc)->EditStack->Position(), steps);
    EXPECT_FALSE(Inside(doc)->Changed);
}

// With an empty salts table there is nothing to choose from, so setup refuses to run and the
// document stays unchanged.
TEST_F(CalcTreatmentTest, NoSaltsInTheDatabase)
{
    db.run(QStringLiteral("DELETE FROM SALTS"));
    Inside(doc)->Changed = false;
    ScriptedMessages boxes;
    boxes.expect(QStringLiteral("Not enough data to calculate water treatment.\r\nCheck Salts tab of Database Setup"),
                 vbOK, QStringLiteral("Could not setup Linear Program"));
    Inside(doc)->cmdCalcTreatment_Click();
    EXPECT_FALSE(Inside(doc)->Changed);
}

// Dropping the table makes the salt query itself fail. This is a different path from an empty
// table, but it is reported under the same title.
TEST_F(CalcTreatmentTest, UnreadableSaltsTableIsReportedAndChangesNothing)
{
    db.run(QStringLiteral("DROP TABLE SALTS"));
    Inside(doc)->Changed = false;
    ScriptedMessages boxes;
    boxes.expectContaining(QStringLiteral("Could not read the treatment salts"), vbOK,
                           QStringLiteral("Could not setup Linear Program"));
    Inside(doc)->cmdCalcTreatment_Click();
    EXPECT_FALSE(Inside(doc)->Changed);
}

// Picks a new salt after the salts table has been renamed away. The look-up must fail with a
// Database Error box and no exception, and yield columns 2 to 7 must end up empty while the typed
// name stays in the cell.
TEST_F(CalcTreatmentTest, FailedSaltLookUpIsReportedAndClearsTheYields)
{
    AddSaltRow(QStringLiteral("Gypsum"), QStringLiteral("1 grams"), 1.0);
    FlexGrid *g = Inside(doc)->gridTreatment;
    // Confirms the yields were filled before the table disappears, so the later empty data shows
    // they were cleared.
    ASSERT_GT(g->CellData(1, 2).toDouble(), 0.0);
    db.run(QStringLiteral("ALTER TABLE SALTS RENAME TO SALTS_GONE"));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Could not look up the reference data"), vbOK,
                               QStringLiteral("Database Error"));
        Inside(doc)->EditStartText = g->TextMatrix(1, 0);
        g->SetTextMatrix(1, 0, QStringLiteral("Epsom Salt"));
        EXPECT_NO_THROW(Inside(doc)->Grid_AfterEdit(Inside(doc)->gridTreatment, 1, 0));
    }
    for (int c = 2; c <= 7; ++c)
        EXPECT_FALSE(g->CellData(1, c).isValid()) << c;
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("Epsom Salt"));
}

// The salts read, the rewrite's first salt look-up fails: the whole rewrite is taken
// back and the grid keeps its rows.
TEST_F(CalcTreatmentTest, DatabaseFailingDuringTheRewriteLeavesTheGridAsItWas)
{
    AddSaltRow(QStringLiteral("Chalk"), QStringLiteral("2 grams"), 2.0);
    const QStringList before = TreatmentRows();
    const QVariant chalkCalcium = Inside(doc)->gridTreatment->CellData(1, 2);
    ASSERT_GT(chalkCalcium.toDouble(), 0.0);
    const int steps = Inside(doc)->EditStack->Position();
    Inside(doc)->Changed = false;

    int selects = 0;
    // The SQLite authorizer runs while each statement is prepared. Counting SQLITE_SELECT actions
    // and answering SQLITE_DENY on the second one makes that statement fail to prepare. The first
    // select reads the salts, so the second is the first salt look-up of the rewrite.
    auto gate = [](void *counter, int action, const char *, const char *, const char *, const char *) {
        if (action != SQLITE_SELECT)
            return SQLITE_OK;
        return ++*static_cast<int *>(counter) == 2 ? SQLITE_DENY : SQLITE_OK; // the rewrite's first look-up
    };
    // The counter lives on this stack frame, so the authorizer must be removed before the test
    // returns.
    sqlite3_set_authorizer(db.handle(), gate, &selects);
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Water Treatment Calculation failed\r\n"), vbOK,
                               QStringLiteral("Could not solve Linear Program"));
        Inside(doc)->cmdCalcTreatment_Click();
        // Exactly one box must appear. A failed look-up must not add a second Database Error box
        // on top of the calculation failure.
        ASSERT_EQ(boxes.shown().size(), 1);
    }
    // Removing the authorizer here keeps later database access in the fixture from being denied.
    sqlite3_set_authorizer(db.handle(), nullptr, nullptr);
    EXPECT_GT(selects, 1) << "the rewrite looked the salt up";
    EXPECT_EQ(TreatmentRows(), before);
    // The chalk row's yield data must also be back in place, not only its text.
    EXPECT_EQ(Inside(doc)->gridTreatment->CellData(1, 2), chalkCalcium);
    EXPECT_EQ(Inside(doc)->EditStack->Position(), steps);
    // The rolled-back rewrite leaves nothing on the redo side of the stack.
    EXPECT_FALSE(Inside(doc)->EditStack->CanRedo()) << "the half-done rewrite must not come back by Redo";
    EXPECT_FALSE(Inside(doc)->Changed);
}

} // namespace
