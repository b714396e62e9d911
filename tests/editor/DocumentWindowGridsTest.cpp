// The grain, extract, hop and adjunct grids driven through the real window: refusals,
// validation messages, look-ups in the reference data as one undo step, hop amounts and
// the failure of a look-up.
#include "DocumentWindowTestFixture.h"

#include "editor/UndoStack.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace {

// Adds nothing to the fixture and only gives these tests their own suite. Each test builds its
// window with NewDoc and reaches the window's controls through Inside.
class DocumentWindowGridsTest : public DocumentWindowFixture
{
};

// Each case selects one cell and asks EditCell for an editor. Columns 3 and 5 of a grain row,
// column 7 of a hop row, and the row just after the added one all refuse. Column 1 of a grain row
// and column 6 of a hop row open.
TEST_F(DocumentWindowGridsTest, ComputedCellsAndTotalRowsRefuseTheEditor)
{
    frmDocument &doc = NewDoc();
    const int grain = AddRow(doc, Inside(doc).gridGrain);
    const int hop = AddRow(doc, Inside(doc).gridHops);
    struct Case {
        FlexGrid *grid;
        int row;
        int col;
        bool opens;
    };
    for (const Case &c : {Case{Inside(doc).gridGrain, grain, 3, false}, Case{Inside(doc).gridGrain, grain, 5, false},
                          Case{Inside(doc).gridGrain, grain + 1, 1, false}, Case{Inside(doc).gridGrain, grain, 1, true},
                          Case{Inside(doc).gridHops, hop, 7, false}, Case{Inside(doc).gridHops, hop + 1, 4, false},
                          Case{Inside(doc).gridHops, hop, 6, true}}) {
        // A one-cell selection makes that cell current, so EditCell acts on exactly the cell of
        // the case.
        c.grid->Select(c.row, c.col, c.row, c.col);
        // The grid name and cell are streamed so a failing case says which of the seven it was.
        EXPECT_EQ(c.grid->EditCell(), c.opens) << c.grid->objectName().toStdString() << " " << c.row << "," << c.col;
        // Ends any editor a case did open, so the next case's Select starts from a grid that is
        // not editing.
        c.grid->CancelEdit();
    }
}

// Each bad text in column 2 (PPG) or column 4 (colour) must be refused, raise its own message, and
// leave the editor open with the cell still empty. A negative number and a non-number get
// different wording.
TEST_F(DocumentWindowGridsTest, InvalidPPGAndColourKeepTheEditorOpenWithTheirMessage)
{
    frmDocument &doc = NewDoc();
    const int row = AddRow(doc, Inside(doc).gridGrain);
    struct Case {
        int col;
        const char *text;
        const char *message;
    };
    for (const Case &c :
         {Case{2, "-1", "Please enter a positive PPG value"}, Case{2, "abc", "Please enter a valid PPG value"},
          Case{4, "-0.5", "Please enter a positive Color value"}, Case{4, "x1", "Please enter a valid Color value"}}) {
        // A fresh ScriptedMessages per case, so a box expected by one case cannot be used up by
        // another.
        ScriptedMessages boxes;
        // The box is scripted to be answered with vbOK and must carry the caption Invalid Entry.
        boxes.expect(QString::fromLatin1(c.message), vbOK, QStringLiteral("Invalid Entry"));
        EXPECT_FALSE(Inside(doc).gridGrain->SimulateEdit(row, c.col, QString::fromLatin1(c.text)));
        EXPECT_TRUE(Inside(doc).gridGrain->IsEditing()) << c.text;
        Inside(doc).gridGrain->CancelEdit();
        // Even after the editor is cancelled, the refused text was never written to the cell.
        EXPECT_TRUE(Inside(doc).gridGrain->TextMatrix(row, c.col).isEmpty());
    }
    // None of the four refusals marked the document as changed.
    EXPECT_FALSE(Inside(doc).Changed);
    // Blank and zero are accepted.
    EXPECT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 2, QStringLiteral("0")));
    // The validator is called directly with text of spaces only. The false third argument is the
    // form that shows a box, the opposite of the quiet call below.
    EXPECT_TRUE(Inside(doc).ValidateGrainCell(row, 2, QStringLiteral("  "), false, false));
    // Quietly: refused without a box.
    EXPECT_FALSE(Inside(doc).ValidateExtractCell(row, 4, QStringLiteral("-3"), true, false));
}

// The volume is set and committed through its lost-focus handler before any grain, so the OG field
// has a value to move. The weight goes in before the name, so one Undo can be seen to stop at the
// name.
TEST_F(DocumentWindowGridsTest, KnownGrainFillsPPGAndColourAndOneUndoRevertsAllThree)
{
    frmDocument &doc = NewDoc();
    Inside(doc).txtTotalVol->setText(QStringLiteral("5"));
    Inside(doc).txtTotalVol_LostFocus();
    const int row = AddRow(doc, Inside(doc).gridGrain);
    // With 10 in column 1 the row has an amount, so filling PPG changes the points in column 3 and
    // the OG.
    ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 1, QStringLiteral("10")));
    // Kept to show that Undo also brings the OG back, not only the cells.
    const QString ogBefore = Inside(doc).txtOG->text();

    // Other letter case than the reference row; the name stays as typed.
    ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 0, QStringLiteral("2-row pale malt")));
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(row, 0), QStringLiteral("2-row pale malt"));
    // The look-up fills column 2 from the reference row, both as shown text and as the number
    // behind it in CellData.
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(row, 2), QStringLiteral("36.5"));
    EXPECT_DOUBLE_EQ(Inside(doc).gridGrain->CellData(row, 2).toDouble(), 36.5);
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(row, 4), QStringLiteral("1.85"));
    EXPECT_FALSE(Inside(doc).gridGrain->TextMatrix(row, 3).isEmpty()); // points of the row
    EXPECT_TRUE(Inside(doc).Changed);
    // No compound edit is left open after the look-up, so the next edit starts an undo step of its
    // own.
    EXPECT_EQ(Inside(doc).CompoundEdit, nullptr);

    // A single Undo clears the name, PPG and colour together, which holds only if the name and the
    // looked-up values were recorded as one step.
    doc.Undo();
    EXPECT_TRUE(Inside(doc).gridGrain->TextMatrix(row, 0).isEmpty());
    EXPECT_TRUE(Inside(doc).gridGrain->TextMatrix(row, 2).isEmpty());
    EXPECT_TRUE(Inside(doc).gridGrain->TextMatrix(row, 4).isEmpty());
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(row, 1), QStringLiteral("10")); // the step before stays
    EXPECT_EQ(Inside(doc).txtOG->text(), ogBefore);
}

// An extract row with PPG 40 typed by hand must keep it when given a grain's reference name or a
// name found nowhere. The look-up stays within its own kind.
TEST_F(DocumentWindowGridsTest, NamesOfTheOtherKindOrUnknownNamesLeavePPGAndColour)
{
    frmDocument &doc = NewDoc();
    const int row = AddRow(doc, Inside(doc).gridExtract);
    ASSERT_TRUE(Inside(doc).gridExtract->SimulateEdit(row, 2, QStringLiteral("40")));
    // "2-Row Pale Malt" is a grain name, as the grain choice list in
    // ChoiceListsOfferTheReferenceNames shows.
    for (const char *name : {"2-Row Pale Malt", "No Such Extract"}) {
        ASSERT_TRUE(Inside(doc).gridExtract->SimulateEdit(row, 0, QString::fromLatin1(name)));
        EXPECT_EQ(Inside(doc).gridExtract->TextMatrix(row, 2), QStringLiteral("40")) << name;
    }
}

TEST_F(DocumentWindowGridsTest, ApostropheInANameIsLookedUp)
{
    // The SQL literal doubles the quote while the typed name has one. COLOR_HI is NULL, so the
    // colour range has no upper end.
    db.run(QStringLiteral("INSERT INTO GRAINS (GRAIN, NAME, PPG_LO, PPG_HI, COLOR_LO, COLOR_HI) "
                          "VALUES (1, 'Brewer''s Malt', 30, 34, 3, NULL)"));
    frmDocument &doc = NewDoc();
    const int row = AddRow(doc, Inside(doc).gridGrain);
    // A colour of 7 typed first, to see whether the look-up overwrites it.
    ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 4, QStringLiteral("7")));
    ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 0, QStringLiteral("Brewer's Malt")));
    // 32 is the middle of PPG_LO 30 and PPG_HI 34: (30 + 34) / 2 = 32.
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(row, 2), QStringLiteral("32"));
    // An incomplete colour range empties the cell.
    EXPECT_TRUE(Inside(doc).gridGrain->TextMatrix(row, 4).isEmpty());
    // The colour 7 is not kept either: both the text and the stored number are cleared to 0.
    EXPECT_DOUBLE_EQ(Inside(doc).gridGrain->CellData(row, 4).toDouble(), 0.0);
}

// With the reference table dropped, the look-up fails. Two boxes are expected, the edit itself
// still succeeds, and the PPG typed before survives.
TEST_F(DocumentWindowGridsTest, FailedLookUpIsReportedAndChangesNoOtherCell)
{
    frmDocument &doc = NewDoc();
    const int row = AddRow(doc, Inside(doc).gridGrain);
    ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 2, QStringLiteral("30")));
    db.exec(QStringLiteral("DROP TABLE GRAINS"));
    {
        // The choice list and the look-up each report the failure.
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Could not look up"));
        boxes.expectContaining(QStringLiteral("Could not look up"));
        // Two "Could not look up" boxes are consumed here, one from building the choice list and
        // one from the look-up.
        EXPECT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 0, QStringLiteral("2-Row Pale Malt")));
    }
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(row, 2), QStringLiteral("30"));
    // A failed look-up leaves no compound edit open behind it.
    EXPECT_EQ(Inside(doc).CompoundEdit, nullptr);

    // The same check on the hop grid: with HOPS dropped, the alpha acid of 5 in column 1 must
    // outlast the name.
    db.exec(QStringLiteral("DROP TABLE HOPS"));
    const int hop = AddRow(doc, Inside(doc).gridHops);
    ASSERT_TRUE(Inside(doc).gridHops->SimulateEdit(hop, 1, QStringLiteral("5")));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Could not look up"));
        boxes.expectContaining(QStringLiteral("Could not look up"));
        EXPECT_TRUE(Inside(doc).gridHops->SimulateEdit(hop, 0, QStringLiteral("Cascade")));
    }
    EXPECT_EQ(Inside(doc).gridHops->TextMatrix(hop, 1), QStringLiteral("5"));
}

// The amount in column 4 is shown as typed but stored as a code: "A" before an AAU figure, "I"
// before an IBU figure, and the bare number for a weight with or without "oz". So "5 AAU" is
// stored as A5 and "2 oz" as 2.
TEST_F(DocumentWindowGridsTest, HopAmountsStoreTheirKindCode)
{
    frmDocument &doc = NewDoc();
    const int row = AddRow(doc, Inside(doc).gridHops);
    struct Case {
        const char *text;
        const char *code;
    };
    for (const Case &c :
         {Case{"5 AAU", "A5"}, Case{"20 IBU", "I20"}, Case{"2", "2"}, Case{"2 oz", "2"}, Case{"0 AAU", "A0"}}) {
        // The same cell takes every case in turn, so each stored code replaces the one before.
        ASSERT_TRUE(Inside(doc).gridHops->SimulateEdit(row, 4, QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(Inside(doc).gridHops->CellData(row, 4).toString(), QString::fromLatin1(c.code)) << c.text;
    }
    struct Refusal {
        const char *text;
        const char *message;
    };
    // Each kind of negative amount has its own message, and text with no recognised unit gets the
    // general one.
    for (const Refusal &r :
         {Refusal{"-1 AAU", "Please enter a positive AAU value"},
          Refusal{"-3 IBU", "Please enter a positive IBU value"}, Refusal{"-2 oz", "Please enter a positive weight"},
          Refusal{"lots", "Please enter a valid hopping unit (weight, AAUs, or IBUs)"}}) {
        ScriptedMessages boxes;
        boxes.expect(QString::fromLatin1(r.message), vbOK, QStringLiteral("Invalid Entry"));
        EXPECT_FALSE(Inside(doc).gridHops->SimulateEdit(row, 4, QString::fromLatin1(r.text)));
        // The editor stays open on refusal, and CancelEdit closes it before the next case's box is
        // scripted.
        EXPECT_TRUE(Inside(doc).gridHops->IsEditing());
        Inside(doc).gridHops->CancelEdit();
    }
}

// Naming a hop first copies the alpha acid of the nearest other row of that hop that has one. Only
// when there is none does it take the middle of the reference range.
TEST_F(DocumentWindowGridsTest, HopNameTakesTheNearestRowsAlphaAcidElseTheReferenceMidpoint)
{
    frmDocument &doc = NewDoc();
    const int a = AddRow(doc, Inside(doc).gridHops);
    // Row b stays empty between a and c, so the search from c has to pass a row with no hop in it.
    const int b = AddRow(doc, Inside(doc).gridHops);
    const int c = AddRow(doc, Inside(doc).gridHops);
    ASSERT_TRUE(Inside(doc).gridHops->SimulateEdit(a, 1, QStringLiteral("8.8")));
    ASSERT_TRUE(Inside(doc).gridHops->SimulateEdit(a, 0, QStringLiteral("Cascade")));
    // (4.5 + 7) / 2 = 5.75, which replaces the 8.8 typed before the name.
    EXPECT_EQ(Inside(doc).gridHops->TextMatrix(a, 1), QStringLiteral("5.75")); // midpoint of 4.5 and 7
    ASSERT_TRUE(Inside(doc).gridHops->SimulateEdit(a, 1, QStringLiteral("6.1")));

    // The nearest row of the same hop with an alpha acid, not HOPS.
    ASSERT_TRUE(Inside(doc).gridHops->SimulateEdit(c, 0, QStringLiteral(" cascade ")));
    // 6.1 comes from row a, not 5.75 from the reference. Spaces and letter case in " cascade "
    // still match row a's "Cascade".
    EXPECT_EQ(Inside(doc).gridHops->TextMatrix(c, 1), QStringLiteral("6.1"));
    EXPECT_DOUBLE_EQ(Inside(doc).gridHops->CellData(c, 1).toDouble(), 6.1);

    // One Undo takes the name and the copied alpha acid back.
    doc.Undo();
    EXPECT_TRUE(Inside(doc).gridHops->TextMatrix(c, 0).isEmpty());
    EXPECT_TRUE(Inside(doc).gridHops->TextMatrix(c, 1).isEmpty());
    (void)b;
}

// The form column offers a fixed list that takes no typing, and it stores the position in the
// list: Plug, second in the list, is stored as 1.
TEST_F(DocumentWindowGridsTest, HopFormIsChosenFromItsListAndStoredAsIndex)
{
    frmDocument &doc = NewDoc();
    const int row = AddRow(doc, Inside(doc).gridHops);
    Inside(doc).gridHops->Select(row, 2, row, 2);
    ASSERT_TRUE(Inside(doc).gridHops->EditCell());
    EXPECT_EQ(Inside(doc).gridHops->EditorChoices(),
              (QStringList{QStringLiteral("Pellet"), QStringLiteral("Plug"), QStringLiteral("Leaf")}));
    EXPECT_FALSE(Inside(doc).gridHops->EditorAcceptsTyping());
    ASSERT_TRUE(Inside(doc).gridHops->CommitEdit(QStringLiteral("Plug")));
    EXPECT_EQ(Inside(doc).gridHops->TextMatrix(row, 2), QStringLiteral("Plug"));
    EXPECT_EQ(Inside(doc).gridHops->CellData(row, 2).toInt(), 1);
}

// A form typed into the cell counts exactly as the same form picked from the list, in
// what the row computes and stores; a text that names no form is refused.
TEST_F(DocumentWindowGridsTest, ATypedHopFormCountsAsTheFormPickedFromTheList)
{
    // A setting of 2 makes new rows come as Leaf, which the two asserts after the loop confirm.
    settings.HopForm = 2; // new rows come as Leaf
    frmDocument &doc = NewDoc();
    Inside(doc).txtTotalVol->setText(QStringLiteral("5 gal"));
    Inside(doc).txtTotalVol_LostFocus();
    Inside(doc).BGValue = 1.050; // the bitterness needs a boil gravity
    Inside(doc).txtBG->setText(QStringLiteral("1.050"));
    FlexGrid *g = Inside(doc).gridHops;
    const int picked = AddRow(doc, g);
    const int typed = AddRow(doc, g);
    // Both rows get the same alpha acid, weight and time, so their bitterness in column 7 can
    // differ only through the form.
    for (int row : {picked, typed}) {
        ASSERT_TRUE(g->SimulateEdit(row, 1, QStringLiteral("5")));
        ASSERT_TRUE(g->SimulateEdit(row, 4, QStringLiteral("1 oz")));
        ASSERT_TRUE(g->SimulateEdit(row, 6, QStringLiteral("60")));
    }
    ASSERT_EQ(g->TextMatrix(picked, 2), QStringLiteral("Leaf"));
    ASSERT_EQ(g->CellData(picked, 2).toInt(), 2);
    // Column 7 is filled, so a matching value later is a real comparison, not two blanks.
    ASSERT_FALSE(g->TextMatrix(picked, 7).isEmpty());

    // Each case first commits the form on the picked row as the list would, then types the text
    // into the other row. Trimming and letter case are ignored, and a digit is read as the form's
    // index: "0" gives Pellet.
    const struct {
        const char *text;
        const char *shown;
        int form;
    } cases[] = {
        {"Leaf", "Leaf", 2}, // the text the row already shows, confirmed
        {"plug ", "Plug", 1},
        {" LEAF", "Leaf", 2},
        {"0", "Pellet", 0},
    };
    for (const auto &c : cases) {
        g->Select(picked, 2, picked, 2);
        ASSERT_TRUE(g->EditCell());
        ASSERT_TRUE(g->CommitEdit(QString::fromLatin1(c.shown))) << c.shown; // as from the list
        ASSERT_TRUE(g->SimulateEdit(typed, 2, QString::fromLatin1(c.text))) << c.text;
        EXPECT_EQ(g->TextMatrix(typed, 2), QString::fromLatin1(c.shown)) << c.text;
        EXPECT_EQ(g->CellData(typed, 2).toInt(), c.form) << c.text;
        EXPECT_EQ(g->CellData(picked, 2).toInt(), c.form) << c.text;
        // Equal bitterness on both rows shows that a typed form feeds the computation just as a
        // picked one.
        EXPECT_EQ(g->TextMatrix(typed, 7), g->TextMatrix(picked, 7)) << c.text;
    }

    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Please enter a valid hop form (Pellet, Plug, or Leaf)"), vbOK,
                     QStringLiteral("Invalid Entry"));
        EXPECT_FALSE(g->SimulateEdit(typed, 2, QStringLiteral("Cone")));
    }
    // After the refusal the typed row keeps Pellet, index 0, left by the last case above.
    g->CancelEdit();
    EXPECT_EQ(g->TextMatrix(typed, 2), QStringLiteral("Pellet"));
    EXPECT_EQ(g->CellData(typed, 2).toInt(), 0);
}

// Column 5 is the dry-hopping check and column 6 the time. While checked, any text is taken as a
// time and stored as 0. Unchecking with such a time raises a box, clears the check, and reopens
// the editor on column 6.
TEST_F(DocumentWindowGridsTest, UncheckingDryHoppingWithAnInvalidTimeReopensTheTimeEditor)
{
    frmDocument &doc = NewDoc();
    const int row = AddRow(doc, Inside(doc).gridHops);
    // Unchecked first so the single toggle below surely ends checked, whatever a new row starts
    // with.
    Inside(doc).gridHops->SetCellChecked(row, 5, flexUnchecked);
    ASSERT_TRUE(Inside(doc).gridHops->ToggleCheck(row, 5));
    ASSERT_EQ(Inside(doc).gridHops->CellChecked(row, 5), flexChecked);
    // Any text is a time while the row is dry hopped.
    ASSERT_TRUE(Inside(doc).gridHops->SimulateEdit(row, 6, QStringLiteral("after fermentation")));
    EXPECT_DOUBLE_EQ(Inside(doc).gridHops->CellData(row, 6).toDouble(), 0.0);
    {
        ScriptedMessages boxes;
        // An empty fragment is contained in every text, so any message matches; only the vbOK
        // answer and the Invalid Entry caption are held.
        boxes.expectContaining(QString(), vbOK, QStringLiteral("Invalid Entry"));
        ASSERT_TRUE(Inside(doc).gridHops->ToggleCheck(row, 5));
    }
    EXPECT_EQ(Inside(doc).gridHops->CellChecked(row, 5), flexUnchecked);
    EXPECT_TRUE(Inside(doc).gridHops->IsEditing());
    EXPECT_EQ(Inside(doc).gridHops->Col(), 6);
    Inside(doc).gridHops->CancelEdit();
}

// The grain name editor is a typable list holding reference names. The adjunct column 2 editor
// offers six choices starting with During Boil.
TEST_F(DocumentWindowGridsTest, ChoiceListsOfferTheReferenceNames)
{
    frmDocument &doc = NewDoc();
    const int row = AddRow(doc, Inside(doc).gridGrain);
    Inside(doc).gridGrain->Select(row, 0, row, 0);
    ASSERT_TRUE(Inside(doc).gridGrain->EditCell());
    EXPECT_TRUE(Inside(doc).gridGrain->EditorAcceptsTyping());
    EXPECT_TRUE(Inside(doc).gridGrain->EditorChoices().contains(QStringLiteral("2-Row Pale Malt")));
    Inside(doc).gridGrain->CancelEdit();

    const int adj = AddRow(doc, Inside(doc).gridAdjuncts);
    Inside(doc).gridAdjuncts->Select(adj, 2, adj, 2);
    ASSERT_TRUE(Inside(doc).gridAdjuncts->EditCell());
    EXPECT_EQ(Inside(doc).gridAdjuncts->EditorChoices().size(), 6);
    EXPECT_EQ(Inside(doc).gridAdjuncts->EditorChoices().first(), QStringLiteral("During Boil"));
    Inside(doc).gridAdjuncts->CancelEdit();
    // No adjunct stored in any recipe: a plain editor.
    Inside(doc).gridAdjuncts->Select(adj, 0, adj, 0);
    ASSERT_TRUE(Inside(doc).gridAdjuncts->EditCell());
    EXPECT_TRUE(Inside(doc).gridAdjuncts->EditorChoices().isEmpty());
    Inside(doc).gridAdjuncts->CancelEdit();
}

// Typing the text a cell already holds must neither set Changed nor add an undo step.
TEST_F(DocumentWindowGridsTest, RetypingTheSameTextRecordsNothing)
{
    frmDocument &doc = NewDoc();
    const int row = AddRow(doc, Inside(doc).gridAdjuncts);
    ASSERT_TRUE(Inside(doc).gridAdjuncts->SimulateEdit(row, 0, QStringLiteral("Irish Moss")));
    // Cleared by hand so that only the second, identical edit could set it again.
    Inside(doc).Changed = false;
    // Compared with the state before, rather than a fixed value, since the first edit's own undo
    // step is not what is checked.
    const bool couldUndo = Inside(doc).EditStack->CanUndo();
    ASSERT_TRUE(Inside(doc).gridAdjuncts->SimulateEdit(row, 0, QStringLiteral("Irish Moss")));
    EXPECT_FALSE(Inside(doc).Changed);
    EXPECT_EQ(Inside(doc).EditStack->CanUndo(), couldUndo);
}

// The window is shown on the grain tab so the header has real geometry to click. Row 0 is the
// header, the three names fill rows 1 to 3, and Total is row 4 and stays last through both sorts.
TEST_F(DocumentWindowGridsTest, FirstClickOnTheNameHeaderSortsDescending)
{
    frmDocument &doc = NewDoc();
    doc.resize(700, 500);
    doc.show();
    Inside(doc).SSTab1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    for (const char *name : {"Beta", "Alpha", "Gamma"}) {
        const int row = AddRow(doc, Inside(doc).gridGrain);
        ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 0, QString::fromLatin1(name)));
    }
    QHeaderView *header = Inside(doc).gridGrain->horizontalHeader();
    // Five pixels inside column 0's section and halfway down the header, so the click lands on
    // that section.
    const QPoint onColumn0(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onColumn0);
    EXPECT_EQ(Inside(doc).SortState[QStringLiteral("gridGrain")].SortColumn, 0);
    EXPECT_TRUE(Inside(doc).SortState[QStringLiteral("gridGrain")].SortDescending);
    // Descending order puts Gamma first and Alpha last, Beta between.
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(1, 0), QStringLiteral("Gamma"));
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(3, 0), QStringLiteral("Alpha"));
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(4, 0), QStringLiteral("Total"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onColumn0);
    // A second click on the same column turns the order to ascending.
    EXPECT_FALSE(Inside(doc).SortState[QStringLiteral("gridGrain")].SortDescending);
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(1, 0), QStringLiteral("Alpha"));

    // A grid holding only its Total row keeps it; the sort state still follows the click.
    Inside(doc).SSTab1->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QHeaderView *extractHeader = Inside(doc).gridExtract->horizontalHeader();
    QTest::mouseClick(extractHeader->viewport(), Qt::LeftButton, {},
                      QPoint(extractHeader->sectionViewportPosition(2) + 5, extractHeader->height() / 2));
    EXPECT_EQ(Inside(doc).SortState[QStringLiteral("gridExtract")].SortColumn, 2);
    EXPECT_FALSE(Inside(doc).SortState[QStringLiteral("gridExtract")].SortDescending);
    EXPECT_EQ(Inside(doc).gridExtract->Rows(), 2);
    EXPECT_EQ(Inside(doc).gridExtract->TextMatrix(1, 0), QStringLiteral("Total"));
    doc.hide();
}

// With 10 lb at PPG 36 and colour 2 in a 5 volume, changing PPG must move the OG and leave the
// colour. Changing the colour must move the colour.
TEST_F(DocumentWindowGridsTest, PPGChangesTheGravityAndColourChangesTheColourOnly)
{
    frmDocument &doc = NewDoc();
    Inside(doc).txtTotalVol->setText(QStringLiteral("5"));
    Inside(doc).txtTotalVol_LostFocus();
    const int row = AddRow(doc, Inside(doc).gridGrain);
    ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 1, QStringLiteral("10 lb")));
    ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 2, QStringLiteral("36")));
    ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 4, QStringLiteral("2")));
    const QString og = Inside(doc).txtOG->text();
    const QString colour = Inside(doc).txtColor->text();
    ASSERT_FALSE(og.isEmpty());

    ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 2, QStringLiteral("30")));
    EXPECT_NE(Inside(doc).txtOG->text(), og);
    EXPECT_EQ(Inside(doc).txtColor->text(), colour);

    ASSERT_TRUE(Inside(doc).gridGrain->SimulateEdit(row, 4, QStringLiteral("40")));
    EXPECT_NE(Inside(doc).txtColor->text(), colour);
    // The weight typed as "10 lb" is stored as the number 10 and is untouched by the two later
    // edits.
    EXPECT_DOUBLE_EQ(Inside(doc).gridGrain->CellData(row, 1).toDouble(), 10.0);
}

} // namespace
