// Typing into the priming-sugar, keg-pressure, treatment and brew-log grids: the parsed
// value kept behind the cell, the recalculation that follows, and one undo step that
// brings text, value and figures back.
#include "DocumentWindowTestFixture.h"

#include "core/FancyLabel.h"
#include "editor/UndoStack.h"

#include <QLineEdit>
#include <QRadioButton>

#include <stdexcept>

namespace {

// Document tests for the grids below the ingredients. doc, host and db come from
// OneDocumentFixture.
class OtherGridsTest : public OneDocumentFixture
{
protected:
    void SetTotalVol(const QString &text)
    {
        // The lost-focus handler is called directly so that the text is taken as when the user
        // leaves the field.
        Inside(doc)->txtTotalVol->setText(text);
        Inside(doc)->txtTotalVol_LostFocus();
    }
    void SetTemp(const QString &text)
    {
        Inside(doc)->txtTemp->setText(text);
        Inside(doc)->txtTemp_LostFocus();
    }

    // Reads the value kept behind the cell, not its shown text; for the priming weight "1 lb", the
    // text stays "1 lb" while Data gives 16.
    double Data(FlexGrid *grid, int row, int col) const { return grid->CellData(row, col).toDouble(); }
};

} // namespace

// ---- Priming sugar ----------------------------------------------------------------------

TEST_F(OtherGridsTest, PrimingAmountRecomputesTheRowAndTheCarbonationAsOneStep)
{
    Inside(doc)->SetOption(Inside(doc)->optBottle);
    SetTotalVol(QStringLiteral("5 gal"));
    SetTemp(QStringLiteral("70 F"));
    FlexGrid *g = Inside(doc)->gridPriming;
    const int row = AddRow(*doc, g);
    // The priming grid's last row holds the total; the row before it holds the residual.
    const int total = g->Rows() - 1;
    ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral("100")));
    EXPECT_TRUE(g->TextMatrix(row, 3).isEmpty()) << "no amount yet, no CO2";
    // With 100 percent fermentable but no amount, the row has no CO2 of its own, and the field
    // shows only the residual carbonation.
    EXPECT_EQ(Inside(doc)->txtCO2->text(), QStringLiteral("0.83 volumes")) << "the residual alone";
    const int steps = Inside(doc)->EditStack->Position();
    // Cleared so the check below proves that the amount edit marks the document changed.
    Inside(doc)->Changed = false;

    ASSERT_TRUE(g->SimulateEdit(row, 2, QStringLiteral("5")));
    EXPECT_DOUBLE_EQ(Data(g, row, 2), 5.0);
    EXPECT_NEAR(g->ValueMatrix(row, 3), 2.0321, 1e-4);
    // The total is the residual plus the row: about 0.8347 plus 2.0321 gives 2.8668, shown as
    // "2.87 volumes".
    EXPECT_NEAR(g->ValueMatrix(total, 3), 2.8668, 1e-4);
    EXPECT_EQ(Inside(doc)->txtCO2->text(), QStringLiteral("2.87 volumes"));
    EXPECT_TRUE(Inside(doc)->Changed);
    // The typed amount, the row's CO2, the total and the field form one "Typing" step.
    ASSERT_EQ(Inside(doc)->EditStack->Position(), steps + 1);
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Typing"));

    doc->Undo();
    EXPECT_TRUE(g->TextMatrix(row, 2).isEmpty());
    // Undo restores the value behind the cell as well as its text, here 0 for an empty cell.
    EXPECT_DOUBLE_EQ(Data(g, row, 2), 0.0);
    EXPECT_TRUE(g->TextMatrix(row, 3).isEmpty());
    EXPECT_EQ(Inside(doc)->txtCO2->text(), QStringLiteral("0.83 volumes"));

    doc->Redo();
    EXPECT_EQ(g->TextMatrix(row, 2), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(Data(g, row, 2), 5.0);
    EXPECT_EQ(Inside(doc)->txtCO2->text(), QStringLiteral("2.87 volumes"));
}

TEST_F(OtherGridsTest, BottlingToKeggingAndBackKeepsThePrimingGridAndUndoWalksBack)
{
    Inside(doc)->SetOption(Inside(doc)->optBottle);
    SetTotalVol(QStringLiteral("5 gal"));
    SetTemp(QStringLiteral("70 F"));
    FlexGrid *g = Inside(doc)->gridPriming;
    const int row = AddRow(*doc, g);
    ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral("100")));
    ASSERT_TRUE(g->SimulateEdit(row, 2, QStringLiteral("5")));
    ASSERT_EQ(Inside(doc)->txtCO2->text(), QStringLiteral("2.87 volumes"));
    const int steps = Inside(doc)->EditStack->Position();
    // isVisibleTo judges visibility relative to page 5, which holds both grids, whether or not
    // that page is the current one.
    QWidget *page = Inside(doc)->ContainerBox[5];

    // Each packaging as the window shows it, with the commands it offers.
    const auto bottled = [&] {
        EXPECT_TRUE(Inside(doc)->optBottle->isChecked());
        EXPECT_TRUE(g->isVisibleTo(page));
        EXPECT_FALSE(Inside(doc)->gridPressure->isVisibleTo(page));
        EXPECT_EQ(Inside(doc)->FancyLabel8->Caption(), QStringLiteral("Priming"));
        EXPECT_EQ(g->TextMatrix(row, 2), QStringLiteral("5"));
        EXPECT_NEAR(g->ValueMatrix(row, 3), 2.0321, 1e-4);
        EXPECT_EQ(Inside(doc)->txtCO2->text(), QStringLiteral("2.87 volumes"));
        EXPECT_TRUE(host.Insert);
        // The host's Insert and Delete commands follow the current row; keg pressure offers
        // neither.
        EXPECT_TRUE(host.Delete) << "the current row is a sugar row";
    };
    const auto kegged = [&] {
        EXPECT_TRUE(Inside(doc)->optKeg->isChecked());
        EXPECT_FALSE(g->isVisibleTo(page));
        EXPECT_TRUE(Inside(doc)->gridPressure->isVisibleTo(page));
        EXPECT_EQ(Inside(doc)->FancyLabel8->Caption(), QStringLiteral("Pressure"));
        EXPECT_NE(Inside(doc)->txtCO2->text(), QStringLiteral("2.87 volumes"));
        EXPECT_FALSE(host.Insert);
        EXPECT_FALSE(host.Delete);
    };

    Inside(doc)->optKeg->click();
    kegged();
    // The packaging switch is offered for undo as a "Selection" step.
    EXPECT_EQ(host.UndoKind, QStringLiteral("Selection"));
    Inside(doc)->optBottle->click();
    // Switching back keeps the priming row, its amount and its CO2 unchanged.
    bottled();
    // Each switch is its own step, so two undos walk back through keg to the first bottling, and
    // two redos walk forward again.
    EXPECT_EQ(Inside(doc)->EditStack->Position(), steps + 2);

    doc->Undo();
    kegged();
    doc->Undo();
    bottled();
    EXPECT_EQ(Inside(doc)->EditStack->Position(), steps);
    doc->Redo();
    kegged();
    doc->Redo();
    bottled();
}

TEST_F(OtherGridsTest, PrimingCellsKeepTheTypedTextAndTheirValueInBaseUnits)
{
    FlexGrid *g = Inside(doc)->gridPriming;
    const int row = AddRow(*doc, g);
    struct Case {
        int col;
        const char *text;
        double value;
    };
    for (const Case &c : {Case{2, "1 lb", 16.0}, Case{2, "56.7 g", 2.0}, Case{2, "", 0.0}, Case{1, "95", 95.0}}) {
        // Each case starts with 99 behind the cell, so the check shows that the edit wrote the
        // value, including 0 for empty text.
        g->SetCellData(row, c.col, 99.0);
        ASSERT_TRUE(g->SimulateEdit(row, c.col, QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(g->TextMatrix(row, c.col), QString::fromUtf8(c.text));
        // Weights are kept in ounces: "1 lb" gives 16, and "56.7 g" gives 56.7 / 28.35 = 2. The
        // percentage is kept as typed.
        EXPECT_NEAR(Data(g, row, c.col), c.value, 1e-9) << c.text;
    }
}

TEST_F(OtherGridsTest, RefusedPrimingTextsKeepTheEditorOpenAndRecordNothing)
{
    FlexGrid *g = Inside(doc)->gridPriming;
    const int row = AddRow(*doc, g);
    struct Case {
        int col;
        const char *text;
        const char *message;
    };
    for (const Case &c :
         {Case{1, "101", "Please enter a percentage (0 to 100)"}, Case{1, "lots", "Please enter a valid percentage"},
          Case{2, "-1", "Please enter a positive weight"}, Case{2, "heavy", "Please enter a valid weight"}}) {
        const int steps = Inside(doc)->EditStack->Position();
        ScriptedMessages boxes;
        // Each refusal must show its message in a box titled "Invalid Entry" and get OK.
        boxes.expect(QString::fromUtf8(c.message), vbOK, QStringLiteral("Invalid Entry"));
        EXPECT_FALSE(g->SimulateEdit(row, c.col, QString::fromUtf8(c.text))) << c.text;
        // A refused text keeps the editor open. Only after CancelEdit is the cell back to empty,
        // with no step recorded.
        EXPECT_TRUE(g->IsEditing());
        g->CancelEdit();
        EXPECT_TRUE(g->TextMatrix(row, c.col).isEmpty());
        EXPECT_EQ(Inside(doc)->EditStack->Position(), steps);
    }
}

TEST_F(OtherGridsTest, KnownSugarFillsItsFermentablePercentUndoneTogetherWithTheName)
{
    Inside(doc)->SetOption(Inside(doc)->optBottle);
    SetTotalVol(QStringLiteral("5 gal"));
    FlexGrid *g = Inside(doc)->gridPriming;
    const int row = AddRow(*doc, g);
    ASSERT_TRUE(g->SimulateEdit(row, 2, QStringLiteral("5")));
    const int steps = Inside(doc)->EditStack->Position();

    // A sugar the database knows fills its fermentable percentage and recomputes the row's CO2 in
    // the same step as the name.
    ASSERT_TRUE(g->SimulateEdit(row, 0, QStringLiteral("Cane Sugar"))); // 100 to 100 percent
    EXPECT_EQ(g->TextMatrix(row, 1), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(Data(g, row, 1), 100.0);
    EXPECT_NEAR(g->ValueMatrix(row, 3), 2.0321, 1e-4);
    ASSERT_EQ(Inside(doc)->EditStack->Position(), steps + 1);

    // One undo takes back the name, the filled percentage and the CO2 together.
    doc->Undo();
    EXPECT_TRUE(g->TextMatrix(row, 0).isEmpty());
    EXPECT_TRUE(g->TextMatrix(row, 1).isEmpty());
    EXPECT_TRUE(g->TextMatrix(row, 3).isEmpty());

    // A name the database does not know stays as typed and leaves the row alone.
    ASSERT_TRUE(g->SimulateEdit(row, 0, QStringLiteral("Maple O'Syrup")));
    EXPECT_TRUE(g->TextMatrix(row, 1).isEmpty());

    // The middle of the range: 90 to 100 percent gives 95, text and value; one Undo puts
    // back the name and the percentage before.
    db.run(QStringLiteral("INSERT INTO SUGARS (NAME, FERMENT_LO, FERMENT_HI) VALUES ('Test Sugar', 90, 100)"));
    // 50 is typed first so that the undo below can show the previous percentage returning.
    ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral("50")));
    ASSERT_TRUE(g->SimulateEdit(row, 0, QStringLiteral("Test Sugar")));
    // The percentage filled in is the middle of the sugar's range: (90 + 100) / 2 = 95.
    EXPECT_EQ(g->TextMatrix(row, 1), QStringLiteral("95"));
    EXPECT_DOUBLE_EQ(Data(g, row, 1), 95.0);
    doc->Undo();
    EXPECT_EQ(g->TextMatrix(row, 0), QStringLiteral("Maple O'Syrup"));
    EXPECT_EQ(g->TextMatrix(row, 1), QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(Data(g, row, 1), 50.0);
}

TEST_F(OtherGridsTest, DeleteRowFollowsThePrimingRow)
{
    Inside(doc)->SetOption(Inside(doc)->optBottle);
    FlexGrid *g = Inside(doc)->gridPriming;
    const int row = AddRow(*doc, g);
    g->SetRow(row);
    // Delete is offered on a sugar row and withdrawn on the residual row, which cannot be removed.
    EXPECT_TRUE(host.Delete);
    g->SetRow(g->Rows() - 2); // Residual
    EXPECT_FALSE(host.Delete);
}

// ---- Keg pressure -------------------------------------------------------------------------

TEST_F(OtherGridsTest, KegPressureGivesCO2VolumesAtTheTemperature)
{
    Inside(doc)->SetOption(Inside(doc)->optKeg);
    FlexGrid *g = Inside(doc)->gridPressure;
    struct Case {
        const char *temp;
        const char *psi;
        double volumes;
        const char *shown;
    };
    // The pressure sits in fixed row 1, column 0, and its CO2 volumes in column 1. Lower
    // temperature or higher pressure gives more CO2: 12 psi at 38 F gives 2.5719, 0 psi at 38 F
    // gives 1.4351, and 12 psi at 70 F gives 1.4559. The field shows two decimals.
    for (const Case &c : {Case{"38 F", "12", 2.5719, "2.57 volumes"}, Case{"38 F", "0", 1.4351, "1.44 volumes"},
                          Case{"70 F", "12", 1.4559, "1.46 volumes"}}) {
        SetTemp(QString::fromUtf8(c.temp));
        const int steps = Inside(doc)->EditStack->Position();
        ASSERT_TRUE(g->SimulateEdit(1, 0, QString::fromUtf8(c.psi))) << c.psi;
        EXPECT_NEAR(g->ValueMatrix(1, 1), c.volumes, 1e-4) << c.temp << " " << c.psi;
        EXPECT_EQ(Inside(doc)->txtCO2->text(), QString::fromUtf8(c.shown));
        // Each accepted pressure is one step.
        EXPECT_EQ(Inside(doc)->EditStack->Position(), steps + 1);
        ASSERT_TRUE(g->SimulateEdit(1, 0, QString())); // emptied: no CO2
        EXPECT_TRUE(g->TextMatrix(1, 1).isEmpty());
        EXPECT_TRUE(Inside(doc)->txtCO2->text().isEmpty());
    }
}

TEST_F(OtherGridsTest, KegPressureWithoutSolutionIsRefusedAndUndoRestoresThePressure)
{
    Inside(doc)->SetOption(Inside(doc)->optKeg);
    SetTemp(QStringLiteral("38 F"));
    FlexGrid *g = Inside(doc)->gridPressure;
    ASSERT_TRUE(g->SimulateEdit(1, 0, QStringLiteral("12")));
    const int steps = Inside(doc)->EditStack->Position();
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a more reasonable pressure."), vbOK,
                     QStringLiteral("Error calculating carbonation"));
        EXPECT_FALSE(g->SimulateEdit(1, 0, QStringLiteral("500")));
        g->CancelEdit();
    }
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("12"));
    EXPECT_NEAR(g->ValueMatrix(1, 1), 2.5719, 1e-4);
    // A refused pressure leaves the old text, the CO2 and the step count as they were.
    EXPECT_EQ(Inside(doc)->EditStack->Position(), steps);

    ASSERT_TRUE(g->SimulateEdit(1, 0, QStringLiteral("100 kPa")));
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("100 kPa"));
    // Pressures are kept in psi: 100 kPa is about 14.5038 psi, and 1 atm is about 14.696 psi.
    EXPECT_NEAR(Data(g, 1, 0), 14.5038, 1e-4);
    ASSERT_TRUE(g->SimulateEdit(1, 0, QStringLiteral("1 atm")));
    EXPECT_NEAR(Data(g, 1, 0), 14.696, 1e-2);
    // Two undos take back both unit edits, returning to 12 psi and its 2.57 volumes.
    doc->Undo();
    doc->Undo();
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(Data(g, 1, 0), 12.0);
    EXPECT_EQ(Inside(doc)->txtCO2->text(), QStringLiteral("2.57 volumes"));
}

// ---- Treatment ------------------------------------------------------------------------------

TEST_F(OtherGridsTest, TypedTreatmentAmountIsKeptInGramsAndUndoRestoresTextAndValue)
{
    SetTotalVol(QStringLiteral("5 gal"));
    FlexGrid *g = Inside(doc)->gridTreatment;
    const int row = AddRow(*doc, g);
    ASSERT_TRUE(g->SimulateEdit(row, 0, QStringLiteral("Chalk")));

    ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral("2 g")));
    EXPECT_DOUBLE_EQ(Data(g, row, 1), 2.0);
    // The calcium that the treatment adds shows in the water grid, row 5, column 2.
    EXPECT_EQ(Inside(doc)->gridWater->TextMatrix(5, 2), QStringLiteral("42.32")); // calcium of 2 g chalk in 5 gal

    ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral("1 oz")));
    // Treatment weights are kept in grams, so 1 oz becomes 28.35.
    EXPECT_DOUBLE_EQ(Data(g, row, 1), 28.35);
    EXPECT_NE(Inside(doc)->gridWater->TextMatrix(5, 2), QStringLiteral("42.32"));

    // Undo restores the text, the value in grams and the recomputed calcium together.
    doc->Undo();
    EXPECT_EQ(g->TextMatrix(row, 1), QStringLiteral("2 g"));
    EXPECT_DOUBLE_EQ(Data(g, row, 1), 2.0);
    EXPECT_EQ(Inside(doc)->gridWater->TextMatrix(5, 2), QStringLiteral("42.32"));

    ScriptedMessages boxes;
    boxes.expect(QStringLiteral("Please enter a valid weight"), vbOK, QStringLiteral("Invalid Entry"));
    EXPECT_FALSE(g->SimulateEdit(row, 1, QStringLiteral("a pinch")));
    g->CancelEdit();
    // The refused "a pinch" leaves the value behind the cell at 2 g.
    EXPECT_DOUBLE_EQ(Data(g, row, 1), 2.0);
}

// ---- Brew log ---------------------------------------------------------------------------------

TEST_F(OtherGridsTest, PitchedYeastSetsTheFinishedGravityAsPartOfTheSameStep)
{
    db.run(QStringLiteral("INSERT INTO YEAST (NAME, DESCR, TYPE, AA_LO, AA_HI) "
                          "VALUES ('Test Ale', 'clean', 0, 70, 80)"));
    // Both the value and the field's text are set; the next test shows that an empty OG text stops
    // the estimate.
    Inside(doc)->OGValue = 1.050;
    Inside(doc)->txtOG->setText(QStringLiteral("1.050"));
    FlexGrid *g = Inside(doc)->gridLog;
    const int row = AddRow(*doc, g);
    ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral(" pitched yeast ")));
    const QString fgBefore = Inside(doc)->txtFG->text();
    const QString abvBefore = Inside(doc)->txtABV->text();
    const int steps = Inside(doc)->EditStack->Position();

    // The notes name the yeast before " - ". A yeast the database knows sets the estimated FG and
    // ABV in the same step as the notes.
    ASSERT_TRUE(g->SimulateEdit(row, 2, QStringLiteral("Test Ale - clean")));
    EXPECT_EQ(Inside(doc)->txtFG->text(), QStringLiteral("1.012"));
    EXPECT_NEAR(Inside(doc)->FGValue, 1.012, 5e-4);
    // The estimate is the field's accepted text: leaving or saving the field keeps it.
    EXPECT_EQ(Inside(doc)->FGText, QStringLiteral("1.012"));
    EXPECT_NE(Inside(doc)->txtABV->text(), abvBefore);
    ASSERT_EQ(Inside(doc)->EditStack->Position(), steps + 1);

    // One undo clears the notes and restores the FG and ABV they had before.
    doc->Undo();
    EXPECT_TRUE(g->TextMatrix(row, 2).isEmpty());
    EXPECT_EQ(Inside(doc)->txtFG->text(), fgBefore);
    EXPECT_EQ(Inside(doc)->txtABV->text(), abvBefore);

    // Notes of another action, or an unknown yeast, never touch the gravity.
    ASSERT_TRUE(g->SimulateEdit(row, 2, QStringLiteral("Nobody's Yeast")));
    EXPECT_EQ(Inside(doc)->txtFG->text(), fgBefore);
    // With an action other than pitching, even a known yeast name leaves the gravity alone.
    ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral("Racked")));
    ASSERT_TRUE(g->SimulateEdit(row, 2, QStringLiteral("Test Ale")));
    EXPECT_EQ(Inside(doc)->txtFG->text(), fgBefore);
}

TEST_F(OtherGridsTest, APitchedYeastWithTheOriginalGravityEmptyChangesOnlyTheNotes)
{
    db.run(QStringLiteral("INSERT INTO YEAST (NAME, DESCR, TYPE, AA_LO, AA_HI) "
                          "VALUES ('Test Ale', 'clean', 0, 70, 80)"));
    // OGValue alone does not count as an original gravity: with the field's text empty, the
    // finished gravity and ABV keep their values.
    Inside(doc)->OGValue = 1.050; // a value behind the field, but no text in it
    Inside(doc)->txtOG->clear();
    Inside(doc)->FGValue = 1.010;
    Inside(doc)->txtFG->setText(QStringLiteral("1.010"));
    Inside(doc)->FGText = Inside(doc)->txtFG->text();
    FlexGrid *g = Inside(doc)->gridLog;
    const int row = AddRow(*doc, g);
    ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral("Pitched Yeast")));
    const QString abvBefore = Inside(doc)->txtABV->text();
    const int steps = Inside(doc)->EditStack->Position();

    ASSERT_TRUE(g->SimulateEdit(row, 2, QStringLiteral("Test Ale - clean")));
    EXPECT_EQ(g->TextMatrix(row, 2), QStringLiteral("Test Ale - clean"));
    EXPECT_EQ(Inside(doc)->txtFG->text(), QStringLiteral("1.010"));
    EXPECT_DOUBLE_EQ(Inside(doc)->FGValue, 1.010);
    EXPECT_EQ(Inside(doc)->FGText, QStringLiteral("1.010"));
    EXPECT_EQ(Inside(doc)->txtABV->text(), abvBefore);
    // The notes are still recorded as a step of their own, and undoing them leaves the FG as it
    // was.
    EXPECT_EQ(Inside(doc)->EditStack->Position(), steps + 1);
    doc->Undo();
    EXPECT_TRUE(g->TextMatrix(row, 2).isEmpty());
    EXPECT_EQ(Inside(doc)->txtFG->text(), QStringLiteral("1.010"));
}

// ---- Water profile ------------------------------------------------------------------------

TEST_F(OtherGridsTest, FailedWaterProfileLookUpIsReportedAndLeavesTheIons)
{
    FlexGrid *w = Inside(doc)->gridWater;
    // A calcium value is typed first, to show that a failed look-up does not clear the ions
    // already there.
    ASSERT_TRUE(w->SimulateEdit(1, 2, QStringLiteral("15")));
    const int steps = Inside(doc)->EditStack->Position();
    // Without the profiles table, both the editor's profile list and the profile's own look-up
    // fail, so two messages are expected.
    db.exec(QStringLiteral("DROP TABLE WATER_PROFILES"));
    {
        // The profile list of the cell's editor, then the profile itself.
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Could not look up"));
        boxes.expectContaining(QStringLiteral("Could not look up"));
        EXPECT_TRUE(w->SimulateEdit(1, 1, QStringLiteral("Soft")));
    }
    EXPECT_EQ(w->TextMatrix(1, 1), QStringLiteral("Soft"));
    EXPECT_EQ(w->TextMatrix(1, 2), QStringLiteral("15"));
    // No compound edit is left open after the failed look-up, and the name alone is one step.
    EXPECT_EQ(Inside(doc)->CompoundEdit, nullptr);
    ASSERT_EQ(Inside(doc)->EditStack->Position(), steps + 1);
    // Undo puts the name back without looking it up again.
    doc->Undo();
    EXPECT_TRUE(w->TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(w->TextMatrix(1, 2), QStringLiteral("15"));
}

// A block write that something breaks off leaves no open compound edit behind: the next
// edit is a step of its own, and clearing the history leaves nothing dangling.
TEST_F(OtherGridsTest, AnInterruptedBlockWriteClosesItsCompoundEdit)
{
    FlexGrid *g = Inside(doc)->gridGrain;
    const int row = AddRow(*doc, g);
    // Without the grains table, writing a name leads to a message. The responder throws at that
    // point, breaking off SetCellRange partway through its one-row, two-column block.
    db.exec(QStringLiteral("DROP TABLE GRAINS"));
    const MessageResponder previous =
        SetMessageResponder([](const MessageRequest &) -> int { throw std::runtime_error("interrupted"); });
    EXPECT_THROW(
        Inside(doc)->SetCellRange(g, row, 0, 1, 2, {QStringList{QStringLiteral("Pale"), QStringLiteral("3")}}, false),
        std::runtime_error);
    // The earlier responder is restored before any further edit, so later messages are answered
    // normally.
    SetMessageResponder(previous);
    EXPECT_EQ(Inside(doc)->CompoundEdit, nullptr);
    // The stack holds no pending head once the block has been broken off.
    EXPECT_EQ(Inside(doc)->EditStack->HeldHead(), nullptr);
    const int steps = Inside(doc)->EditStack->Count();
    ASSERT_TRUE(g->SimulateEdit(row, 2, QStringLiteral("30")));
    EXPECT_EQ(Inside(doc)->EditStack->Count(), steps + 1);
    Inside(doc)->EditStack->Clear();
    ASSERT_TRUE(g->SimulateEdit(row, 4, QStringLiteral("2")));
    // After Clear, the next edit is the only step, and undoing it empties the cell.
    EXPECT_EQ(Inside(doc)->EditStack->Count(), 1);
    doc->Undo();
    EXPECT_TRUE(g->TextMatrix(row, 4).isEmpty());
}

// ---- Lists, ion entries and look-ups that undo puts back ----------------------------------------

TEST_F(OtherGridsTest, CellEditorsOfferTheirLists)
{
    Inside(doc)->SetOption(Inside(doc)->optBottle);
    const int salt = AddRow(*doc, Inside(doc)->gridTreatment);
    const int sugar = AddRow(*doc, Inside(doc)->gridPriming);
    const int log = AddRow(*doc, Inside(doc)->gridLog);
    // The notes editor's list depends on the row's action, so the action is set first.
    ASSERT_TRUE(Inside(doc)->gridLog->SimulateEdit(log, 1, QStringLiteral("Pitched Yeast")));
    struct Case {
        FlexGrid *grid;
        int row, col;
        QString first, second; // the first two entries ("" first: a blank entry)
        qsizetype count;
    };
    const Case cases[] = {
        {Inside(doc)->gridWater, 1, 1, QString(), QStringLiteral("Antwerp"), 13},
        {Inside(doc)->gridTreatment, salt, 0, QString(), QStringLiteral("Baking Soda"), 10},
        {Inside(doc)->gridPriming, sugar, 0, QStringLiteral("Agave Nectar"), QStringLiteral("Belgian Candi Sugar"), 12},
        {Inside(doc)->gridLog, log, 1, QStringLiteral("Steeped Specialty Grains"),
         QStringLiteral("Added Extracts or Sugars"), 9},
        // Without a style every yeast, as "name - description".
        {Inside(doc)->gridLog, log, 2, QString(), QString(), 41},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString() + " " + std::to_string(c.col));
        c.grid->Select(c.row, c.col, c.row, c.col);
        ASSERT_TRUE(c.grid->EditCell());
        const QStringList choices = c.grid->EditorChoices();
        EXPECT_TRUE(c.grid->EditorAcceptsTyping());
        EXPECT_EQ(choices.size(), c.count);
        // Where a case names a second entry, the first two entries are compared. Otherwise only
        // the "name - description" form of the first entry is checked.
        if (!c.second.isEmpty())
            EXPECT_EQ(choices.mid(0, 2), QStringList({c.first, c.second}));
        else
            EXPECT_TRUE(choices.value(0).contains(QStringLiteral(" - ")));
        c.grid->CancelEdit();
    }

    // A style narrows the yeasts to its type; another action gives a plain editor.
    doc->ChangeStyle(QStringLiteral("Munich Helles"));
    ASSERT_EQ(doc->BeerStyle(), QStringLiteral("Munich Helles"));
    FlexGrid *g = Inside(doc)->gridLog;
    g->Select(log, 2, log, 2);
    ASSERT_TRUE(g->EditCell());
    EXPECT_EQ(g->EditorChoices().size(), 8); // the lager yeasts
    g->CancelEdit();
    ASSERT_TRUE(g->SimulateEdit(log, 1, QStringLiteral("Racked")));
    g->Select(log, 2, log, 2);
    ASSERT_TRUE(g->EditCell());
    // With an action other than pitching, the notes editor offers no list.
    EXPECT_TRUE(g->EditorChoices().isEmpty());
    g->CancelEdit();
}

TEST_F(OtherGridsTest, IonEntriesAreEmptyOrNumbersOfZeroOrMore)
{
    FlexGrid *w = Inside(doc)->gridWater;
    struct Case {
        const char *text;
        const char *message; // nullptr: taken
    };
    for (const Case &c :
         {Case{"-5", "Please enter a positive PPM/Gal value"}, Case{"abc", "Please enter a valid PPM/Gal value"},
          Case{"12 ppm", "Please enter a valid PPM/Gal value"}, Case{"0", nullptr}, Case{"", nullptr},
          Case{"42.5", nullptr}}) {
        SCOPED_TRACE(c.text);
        ScriptedMessages boxes;
        if (c.message)
            boxes.expect(QString::fromLatin1(c.message), vbOK, QStringLiteral("Invalid Entry"));
        // SimulateEdit returns true exactly when no message is expected.
        EXPECT_EQ(w->SimulateEdit(2, 3, QString::fromLatin1(c.text)), c.message == nullptr);
        if (c.message) {
            EXPECT_TRUE(w->IsEditing());
            w->CancelEdit();
        } else {
            EXPECT_EQ(w->TextMatrix(2, 3), QString::fromLatin1(c.text));
        }
    }
    // Typed target water: the treatment needed follows at once.
    EXPECT_EQ(w->TextMatrix(4, 3), QStringLiteral("42.5"));
}

TEST_F(OtherGridsTest, UndoPutsBackTheIonsAndYieldsItRecordedThoughTheTablesChanged)
{
    SetTotalVol(QStringLiteral("5 gal"));
    db.exec(QStringLiteral("INSERT INTO WATER_PROFILES (NAME, CA, CO3, CL, MG, NA, SO4) VALUES "
                           "('Well A', 10, 20, 30, 40, 50, 60), ('Well B', 10, 25, 30, 40, 50, 60)"));
    FlexGrid *w = Inside(doc)->gridWater;
    ASSERT_TRUE(w->SimulateEdit(1, 1, QStringLiteral("Well A")));
    ASSERT_EQ(w->TextMatrix(1, 2), QStringLiteral("10"));
    FlexGrid *t = Inside(doc)->gridTreatment;
    const int row = AddRow(*doc, t);
    ASSERT_TRUE(t->SimulateEdit(row, 0, QStringLiteral("Chalk")));
    ASSERT_TRUE(t->SimulateEdit(row, 1, QStringLiteral("2 g")));
    ASSERT_EQ(w->TextMatrix(5, 2), QStringLiteral("42.32"));

    // The brewer's tables change after the recipe took its figures.
    ASSERT_TRUE(w->SimulateEdit(1, 1, QStringLiteral("Well B"))); // only the carbonate differs
    // The tables change after the recipe took its figures: Well A's calcium and Chalk's calcium
    // are altered, and Gypsum is later deleted.
    db.exec(QStringLiteral("UPDATE WATER_PROFILES SET CA = 99 WHERE NAME = 'Well A';"
                           "UPDATE SALTS SET CA = 0 WHERE NAME = 'Chalk'"));
    ASSERT_TRUE(t->SimulateEdit(row, 0, QStringLiteral("Gypsum")));
    const QString gypsumCalcium = w->TextMatrix(5, 2);
    db.exec(QStringLiteral("DELETE FROM SALTS WHERE NAME = 'Gypsum'"));

    doc->Undo();
    EXPECT_EQ(t->TextMatrix(row, 0), QStringLiteral("Chalk"));
    // Undo restores the recorded calcium, 42.32, rather than recomputing it from the changed Chalk
    // row.
    EXPECT_EQ(w->TextMatrix(5, 2), QStringLiteral("42.32"));
    doc->Undo();
    EXPECT_EQ(w->TextMatrix(1, 1), QStringLiteral("Well A"));
    // Well A's ions come back as recorded, 10 and 20, not the 99 now in its table.
    EXPECT_EQ(w->TextMatrix(1, 2), QStringLiteral("10"));
    EXPECT_EQ(w->TextMatrix(1, 3), QStringLiteral("20"));

    doc->Redo();
    doc->Redo();
    EXPECT_EQ(t->TextMatrix(row, 0), QStringLiteral("Gypsum"));
    // Redo gives back the Gypsum figure recorded at the time, although Gypsum is no longer in the
    // tables.
    EXPECT_EQ(w->TextMatrix(5, 2), gypsumCalcium);
    EXPECT_NE(gypsumCalcium, QStringLiteral("0"));
}
