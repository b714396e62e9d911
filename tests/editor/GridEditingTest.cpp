// Grid editing: block writes, row insertion and deletion with the looks of the closing
// rows, sorting, and the shared cell-event handling.
#include "EditingTestFixture.h"

#include "platform/Colors.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTest>

namespace {

// Converts the stored setting into a QColor, so that it can be compared with a cell's background
// colour.
QColor TotalBg(const AppSettings &m)
{
    return ColorFromNumber(m.GridTotalBg);
}

// Converts the stored setting into a QColor, so that it can be compared with a cell's background
// colour.
QColor ReadOnlyBg(const AppSettings &m)
{
    return ColorFromNumber(m.GridReadOnlyBg);
}

// ---- Block writer ------------------------------------------------------------------------

TEST_F(EditingTest, AOneCellBlockFillsTheSelectionAndSkipsTheTotalRowAndComputedColumns)
{
    // Three data rows sit between the header row and the Total row, so Total is row 4.
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 3);
    const int total = g->Rows() - 1;
    ASSERT_EQ(total, 4);

    // The arguments are the top row, the left column, the row count, the column count, the block
    // of texts, and a flag. Here, starting at row 1, column 1, with 3 rows and 2 columns, the
    // one-cell block is repeated into all six cells as a single Paste step.
    Inside(doc)->SetCellRange(g, 1, 1, 3, 2, {QStringList{QStringLiteral("2")}}, false);
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 2; ++c) {
            EXPECT_EQ(g->TextMatrix(r, c), QStringLiteral("2")) << r << "," << c;
            EXPECT_DOUBLE_EQ(g->CellData(r, c).toDouble(), 2.0) << r << "," << c;
        }
    }
    EXPECT_EQ(Inside(doc)->EditStack->Count(), 1);
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Paste"));

    // Over the Total row and the Points column: those cells keep what the grid computed.
    Inside(doc)->SetCellRange(g, 1, 1, 4, 3, {QStringList{QStringLiteral("7")}}, false);
    EXPECT_EQ(g->TextMatrix(total, 0), QStringLiteral("Total"));
    EXPECT_NE(g->TextMatrix(total, 2), QStringLiteral("7"));
    EXPECT_NE(g->TextMatrix(1, 3), QStringLiteral("7"));
    EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("7"));

    // Undo reverts only the second paste, so cell (3,2) returns to the 2 written by the first.
    doc->Undo();
    EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("2"));
}

TEST_F(EditingTest, ACellWhoseValidatorRefusesKeepsItsTextAndValue)
{
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 1);
    Inside(doc)->SetCellRange(g, 1, 1, 1, 2, {QStringList{QStringLiteral("3"), QStringLiteral("36")}}, false);
    ASSERT_DOUBLE_EQ(g->CellData(1, 2).toDouble(), 36.0);

    // Each cell is checked on its own. Column 1 takes the 5, while column 2 refuses "lots" and
    // keeps its text "36" and its value 36.
    Inside(doc)->SetCellRange(g, 1, 1, 1, 2, {QStringList{QStringLiteral("5"), QStringLiteral("lots")}}, false);
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(g->CellData(1, 1).toDouble(), 5.0);
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("36"));
    EXPECT_DOUBLE_EQ(g->CellData(1, 2).toDouble(), 36.0);
    EXPECT_FALSE(
        Inside(doc)->ValidateCellRange(g, 1, 1, 1, 2, {QStringList{QStringLiteral("5"), QStringLiteral("lots")}}));
}

// The form column takes a name that matches a list entry when case and trailing blanks are
// ignored, and stores the list's own spelling. The cell is reset to "Pellet" on each pass so that
// every store can be seen.
TEST_F(EditingTest, TheHopFormColumnTakesFormNamesInTheListsSpelling)
{
    FlexGrid *g = Inside(doc)->gridHops;
    AddRows(g, 1);
    for (const QString &typed : {QStringLiteral("leaf "), QStringLiteral("Leaf")}) {
        g->SetTextMatrix(1, 2, QStringLiteral("Pellet"));
        ASSERT_TRUE(Inside(doc)->ValidateCellRange(g, 1, 2, 1, 1, {QStringList{typed}}));
        Inside(doc)->SetCellRange(g, 1, 2, 1, 1, {QStringList{typed}}, false);
        EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("Leaf"));
    }
    EXPECT_FALSE(Inside(doc)->ValidateCellRange(g, 1, 2, 1, 1, {QStringList{QStringLiteral("Cone")}}));
    Inside(doc)->SetCellRange(g, 1, 2, 1, 1, {QStringList{QStringLiteral("Cone")}}, false);
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("Leaf"));
}

// With HopSocks on, a new row starts ticked in column 3. With the flag false, the text is read as
// yes or no, and an empty text leaves the tick unchanged. With the flag true, as a row deletion
// uses it, the tick is toggled whatever the text.
TEST_F(EditingTest, CheckBoxCellsTakeYesAndNoAndOnlyARowDeletionTogglesThem)
{
    FlexGrid *g = Inside(doc)->gridHops;
    settings.HopSocks = true;
    AddRows(g, 1);
    ASSERT_EQ(g->CellChecked(1, 3), flexChecked);
    Inside(doc)->SetCellRange(g, 1, 3, 1, 1, {QStringList{QString()}}, false);
    EXPECT_EQ(g->CellChecked(1, 3), flexChecked);
    Inside(doc)->SetCellRange(g, 1, 3, 1, 1, {QStringList{QStringLiteral("No")}}, false);
    EXPECT_EQ(g->CellChecked(1, 3), flexUnchecked);
    Inside(doc)->SetCellRange(g, 1, 3, 1, 1, {QStringList{QString()}}, true);
    EXPECT_EQ(g->CellChecked(1, 3), flexChecked);
}

TEST_F(EditingTest, FreeTextGridsAcceptEveryBlock)
{
    for (FlexGrid *g : {Inside(doc)->gridLog, Inside(doc)->gridAdjuncts}) {
        AddRows(g, 1);
        EXPECT_TRUE(Inside(doc)->ValidateCellRange(g, 1, 0, 1, g->Cols(), {QStringList{QStringLiteral("anything")}}));
    }
}

// ---- Row insertion -----------------------------------------------------------------------

TEST_F(EditingTest, InsertingAtTheCurrentRowMovesRowsAndTotalDownWithTheirLooks)
{
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 2);
    g->SetTextMatrix(1, 0, QStringLiteral("Pale"));
    g->SetTextMatrix(2, 0, QStringLiteral("Crystal"));
    g->SetTextMatrix(3, 1, QStringLiteral("9"));
    settings.AppendRows = false;
    Inside(doc)->SSTab1->setCurrentIndex(1);
    g->SetRow(1);

    doc->InsertRow();
    ASSERT_EQ(g->Rows(), 5);
    // Column returns the texts from row 1 down. Here that is the new empty row, the two moved
    // rows, and then Total.
    EXPECT_EQ(Column(g, 0), (QStringList{QString(), "Pale", "Crystal", "Total"}));
    EXPECT_EQ(g->TextMatrix(4, 1), QStringLiteral("9"));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 0);

    // The Total row keeps its looks when it moves to row 4: the read-only marker, bold and italic
    // text, its background and its alignments. Row 3 must carry none of them, except the read-only
    // background of the computed column 3.
    const GridData &d = g->Data();
    EXPECT_EQ(d.RowData(4).toString(), ReadOnlyMarker);
    EXPECT_TRUE(d.CellFontBold(4, 0));
    EXPECT_TRUE(d.CellFontItalic(4, 1));
    EXPECT_EQ(d.CellBackColor(4, 2), TotalBg(settings));
    EXPECT_EQ(d.CellAlignment(4, 0), flexAlignLeftTop);
    EXPECT_EQ(d.CellAlignment(4, 2), flexAlignRightTop);
    EXPECT_FALSE(d.RowData(3).isValid() && d.RowData(3).toString() == ReadOnlyMarker);
    EXPECT_FALSE(d.CellFontBold(3, 0));
    EXPECT_FALSE(d.CellFontItalic(3, 1));
    EXPECT_FALSE(d.CellBackColor(3, 1).isValid());
    EXPECT_EQ(d.CellBackColor(3, 3), ReadOnlyBg(settings));

    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Insert Row"));
    EXPECT_TRUE(host.Delete);
    EXPECT_TRUE(Inside(doc)->Changed);

    // Undo removes the inserted row and moves Total, with its marker, back up to row 3.
    doc->Undo();
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(Column(g, 0), (QStringList{"Pale", "Crystal", "Total"}));
    EXPECT_EQ(d.RowData(3).toString(), ReadOnlyMarker);
}

// With AppendRows on, the new row goes just above the closing rows wherever the cursor is. From
// row 1 in a grid of two data rows, that is row 3, with Total pushed to row 4.
TEST_F(EditingTest, WithAppendOnInsertTheRowGoesAboveTheClosingRows)
{
    settings.AppendRows = true;
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 2);
    g->SetRow(1);
    Inside(doc)->InsertRowForGrid(g);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->TextMatrix(4, 0), QStringLiteral("Total"));

    // The priming grid keeps "Residual" and "Total" last, in either mode.
    FlexGrid *p = Inside(doc)->gridPriming;
    // For each mode, and starting on Total or on Residual, the new row lands at n - 3. Residual
    // and Total follow it with their markers and backgrounds, and the new row has no marker.
    for (bool append : {true, false}) {
        settings.AppendRows = append;
        for (int fromEnd : {1, 2}) { // on "Total", then on "Residual"
            p->SetRow(p->Rows() - fromEnd);
            Inside(doc)->InsertRowForGrid(p);
            const int n = p->Rows();
            EXPECT_EQ(p->TextMatrix(n - 1, 0), QStringLiteral("Total"));
            EXPECT_EQ(p->TextMatrix(n - 2, 0), QStringLiteral("Residual"));
            EXPECT_EQ(p->Row(), n - 3);
            EXPECT_EQ(p->Data().RowData(n - 2).toString(), ReadOnlyMarker);
            EXPECT_EQ(p->Data().CellBackColor(n - 2, 0), ReadOnlyBg(settings));
            EXPECT_EQ(p->Data().CellBackColor(n - 1, 0), TotalBg(settings));
            EXPECT_NE(p->Data().RowData(n - 3).toString(), ReadOnlyMarker);
        }
    }
}

// A new hop row takes its form from settings.HopForm, stored as both the list text and the number.
// Its tick boxes in columns 3 and 5 start unchecked while HopSocks is off, and the Total row gets
// no tick box.
TEST_F(EditingTest, ANewHopRowTakesTheDefaultFormAndHopSocks)
{
    settings.HopForm = 1;
    settings.HopSocks = false;
    FlexGrid *g = Inside(doc)->gridHops;
    Inside(doc)->InsertRowForGrid(g);
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("Plug"));
    EXPECT_EQ(g->CellData(1, 2).toInt(), 1);
    EXPECT_EQ(g->CellChecked(1, 3), flexUnchecked);
    EXPECT_EQ(g->CellChecked(1, 5), flexUnchecked);
    EXPECT_EQ(g->CellChecked(2, 3), flexNoCheckbox);
    EXPECT_EQ(g->Data().CellPictureAlignment(1, 3), flexAlignCenterCenter);
}

// On tab 0, InsertRow and DeleteRow find no grid and do nothing, recording nothing.
TEST_F(EditingTest, InsertRowOnTheGeneralTabDoesNothing)
{
    Inside(doc)->SSTab1->setCurrentIndex(0);
    const int rows = Inside(doc)->gridGrain->Rows();
    doc->InsertRow();
    doc->DeleteRow();
    EXPECT_EQ(Inside(doc)->gridGrain->Rows(), rows);
    EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());
}

// The brew log starts with only its header row and has no closing row, so its first row goes in at
// row 1 even with AppendRows off.
TEST_F(EditingTest, AnEmptyBrewLogGetsItsFirstRowAtRowOne)
{
    settings.AppendRows = false;
    FlexGrid *g = Inside(doc)->gridLog;
    ASSERT_EQ(g->Rows(), 1);
    Inside(doc)->InsertRowForGrid(g);
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Data().CellAlignment(1, 2), flexAlignLeftTop);
}

// ---- Row deletion ------------------------------------------------------------------------

TEST_F(EditingTest, DeletingTheOnlyGrainRowLeavesTotalAtRowOneAndSwitchesDeleteOff)
{
    // One data row, so Total is row 2. Its computed amount becomes non-empty once row 1 holds 4.
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 1);
    Inside(doc)->SetCellRange(g, 1, 1, 1, 1, {QStringList{QStringLiteral("4")}}, false);
    ASSERT_NE(g->TextMatrix(2, 1), QString());
    // Cleared so that only the deletion's step is counted, and Delete is switched on so that
    // switching it off can be seen.
    Inside(doc)->EditStack->Clear();
    host.EnableDelete(true);
    Inside(doc)->SSTab1->setCurrentIndex(1);
    g->SetRow(1);

    // Deleting the last data row moves Total up to row 1 with its marker and looks, and switches
    // the host's Delete command off. Undo brings back the row with its 4.
    doc->DeleteRow();
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("Total"));
    EXPECT_EQ(g->Data().RowData(1).toString(), ReadOnlyMarker);
    EXPECT_TRUE(g->Data().CellFontBold(1, 0));
    EXPECT_EQ(g->Data().CellBackColor(1, 0), TotalBg(settings));
    EXPECT_FALSE(host.Delete);
    EXPECT_EQ(Inside(doc)->EditStack->Count(), 1);
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Delete Row"));

    doc->Undo();
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("4"));
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("Total"));
}

// Whether the cursor is on the grain Total row or on the priming Residual or Total row,
// DeleteRowForGrid leaves the grid as it is. A treatment grid with only its header row is left
// unchanged too, and none of these calls records a step.
TEST_F(EditingTest, DeleteRowRefusesClosingRowsWhoeverAsks)
{
    FlexGrid *grain = Inside(doc)->gridGrain;
    AddRows(grain, 1);
    FlexGrid *priming = Inside(doc)->gridPriming;
    AddRows(priming, 1);
    struct Case {
        FlexGrid *grid;
        int row;
    };
    for (const Case &c :
         {Case{grain, grain->Rows() - 1}, Case{priming, priming->Rows() - 1}, Case{priming, priming->Rows() - 2}}) {
        const int rows = c.grid->Rows();
        const QString text = c.grid->TextMatrix(c.row, 0);
        c.grid->SetRow(c.row);
        Inside(doc)->DeleteRowForGrid(c.grid);
        EXPECT_EQ(c.grid->Rows(), rows);
        EXPECT_EQ(c.grid->TextMatrix(c.row, 0), text);
    }
    // A grid with no rows at all.
    Inside(doc)->DeleteRowForGrid(Inside(doc)->gridTreatment);
    EXPECT_EQ(Inside(doc)->gridTreatment->Rows(), 1);
    EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());
    EXPECT_FALSE(Inside(doc)->Changed);
}

// The selection covers rows 1 and 2, but only current row 1 is deleted, so "Saaz" moves up to row
// 1. Row 2 is then Total, which has no tick box. Undo brings the ticked row back above "Saaz".
TEST_F(EditingTest, DeletingAHopRowTogglesItsTicksIntoTheUndoStep)
{
    settings.HopSocks = true;
    FlexGrid *g = Inside(doc)->gridHops;
    AddRows(g, 2);
    g->SetTextMatrix(2, 0, QStringLiteral("Saaz"));
    g->Select(1, 0, 2, 3);
    g->SetRow(1);
    Inside(doc)->DeleteRowForGrid(g);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("Saaz"));
    EXPECT_EQ(g->CellChecked(2, 3), flexNoCheckbox);
    doc->Undo();
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->CellChecked(1, 3), flexChecked);
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("Saaz"));
}

// ---- Sorting -----------------------------------------------------------------------------

void SetAmounts(FlexGrid *g, const QList<double> &amounts)
{
    for (int i = 0; i < amounts.size(); ++i) {
        g->SetTextMatrix(1 + i, 1, QString::number(amounts[i]) + QStringLiteral(" lb"));
        g->SetCellData(1 + i, 1, amounts[i]);
        g->SetTextMatrix(1 + i, 0, QString::number(i));
    }
}

// The arguments after the grid are the closing-row count (1 here, for Total), the column,
// descending, compare cell data, and compare numbers read from the text. Ascending by data gives
// -10, -5, 9, 10, 5e11, 1e12, and Total stays last.
TEST_F(EditingTest, SortingByAmountComparesTheValuesAsNumbers)
{
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 6);
    // Fixed-width number texts would put -5 before -10 and 1e12 before 5e11.
    SetAmounts(g, {10, 9, -5, -10, 1e12, 5e11});
    Inside(doc)->SortGridRows(g, 1, 1, false, true, false);
    EXPECT_EQ(Column(g, 1), (QStringList{"-10 lb", "-5 lb", "9 lb", "10 lb", "5e+11 lb", "1e+12 lb", ""}));
    EXPECT_EQ(g->TextMatrix(7, 0), QStringLiteral("Total"));
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Sort"));

    // Two sorts give two Sort steps. The first Undo returns to the ascending order, and the second
    // to the starting order 0 to 5.
    Inside(doc)->SortGridRows(g, 1, 1, true, true, false);
    EXPECT_EQ(Column(g, 1), (QStringList{"1e+12 lb", "5e+11 lb", "10 lb", "9 lb", "-5 lb", "-10 lb", ""}));
    doc->Undo();
    EXPECT_EQ(Column(g, 1), (QStringList{"-10 lb", "-5 lb", "9 lb", "10 lb", "5e+11 lb", "1e+12 lb", ""}));
    doc->Undo();
    EXPECT_EQ(Column(g, 0), (QStringList{"0", "1", "2", "3", "4", "5", "Total"}));
}

// Column 3 holds only text. Read as numbers, 12, -3 and 2 sort as -3, 2, 12, so the rows go from
// 1, 2, 3 to 2, 3, 1; compared as text, "-3", "12", "2" would give 2, 1, 3.
TEST_F(EditingTest, SortingByTheNumbersShownReadsTheCellText)
{
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 3);
    for (int r = 1; r <= 3; ++r)
        g->SetTextMatrix(r, 0, QString::number(r));
    g->SetTextMatrix(1, 3, QStringLiteral("12"));
    g->SetTextMatrix(2, 3, QStringLiteral("-3"));
    g->SetTextMatrix(3, 3, QStringLiteral("2"));
    Inside(doc)->SortGridRows(g, 1, 3, false, false, true);
    EXPECT_EQ(Column(g, 0), (QStringList{"2", "3", "1", "Total"}));
}

// A sort that leaves every row in place records no step and does not mark the document.
TEST_F(EditingTest, RowsAlreadyInOrderRecordNothing)
{
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 3);
    SetAmounts(g, {1, 2, 3});
    Inside(doc)->SortGridRows(g, 1, 1, false, true, false);
    EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());
    EXPECT_FALSE(Inside(doc)->Changed);

    // Only the closing row: nothing to sort.
    Inside(doc)->SortGridRows(Inside(doc)->gridExtract, 1, 0, false, false, false);
    EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());
}

// The adjuncts grid has no closing row, so the count is 0. Ascending and ignoring case and outer
// blanks, A and "a " come before " b" and B, each pair in its original order: 1, 2, 0, 3, 4.
// Descending puts the groups in reverse, c, then the b pair, then the a pair, but keeps each
// pair's current order: 4, 0, 3, 1, 2.
TEST_F(EditingTest, EqualKeysKeepTheirOrderInBothDirectionsAndTextIgnoresCaseAndBlanks)
{
    FlexGrid *g = Inside(doc)->gridAdjuncts;
    AddRows(g, 5);
    const QStringList names = {" b", "A", "a ", "B", "c"};
    for (int i = 0; i < names.size(); ++i) {
        g->SetTextMatrix(1 + i, 0, names[i]);
        g->SetTextMatrix(1 + i, 1, QString::number(i));
    }
    Inside(doc)->SortGridRows(g, 0, 0, false, false, false);
    EXPECT_EQ(Column(g, 1), (QStringList{"1", "2", "0", "3", "4"}));
    Inside(doc)->SortGridRows(g, 0, 0, true, false, false);
    EXPECT_EQ(Column(g, 1), (QStringList{"4", "0", "3", "1", "2"}));
}

// Ascending puts ticked rows before unticked ones. Only row 2 is ticked, so the order becomes 2,
// 1, 3, and the Total row stays last with no tick box.
TEST_F(EditingTest, TicksSortTickedFirstWhenAscending)
{
    FlexGrid *g = Inside(doc)->gridHops;
    settings.HopSocks = false;
    AddRows(g, 3);
    g->SetCellChecked(2, 3, flexChecked);
    for (int r = 1; r <= 3; ++r)
        g->SetTextMatrix(r, 0, QString::number(r));
    Inside(doc)->SortGridRows(g, 1, 3, false, false, false);
    EXPECT_EQ(Column(g, 0), (QStringList{"2", "1", "3", "Total"}));
    EXPECT_EQ(g->CellChecked(1, 3), flexChecked);
    EXPECT_EQ(g->CellChecked(4, 3), flexNoCheckbox);
}

// The list gives, for each new position from row 1, the old row now there: 3, 1, 2. The inverse
// gives each old row's new position: old 1 went to 2, old 2 to 3, old 3 to 1.
TEST_F(EditingTest, InvertOrderGivesTheOrderBack)
{
    EXPECT_EQ(DocumentInside::InvertOrder({3, 1, 2}, 1), (QList<int>{2, 3, 1}));
}

// ---- Shared cell events ------------------------------------------------------------------

TEST_F(EditingTest, LeavingACellUnchangedRecordsAndMarksNothing)
{
    FlexGrid *g = Inside(doc)->gridAdjuncts;
    AddRows(g, 1);
    ASSERT_TRUE(g->SimulateEdit(1, 0, QStringLiteral("Honey")));
    EXPECT_EQ(Inside(doc)->EditStack->Count(), 1);
    EXPECT_TRUE(Inside(doc)->Changed);
    Inside(doc)->Changed = false;
    ASSERT_TRUE(g->SimulateEdit(1, 0, QStringLiteral("Honey")));
    EXPECT_EQ(Inside(doc)->EditStack->Count(), 1);
    EXPECT_FALSE(Inside(doc)->Changed);
}

// No editor opens on a computed column or a closing row, in the treatment, grain, priming and
// water grids. SimulateEdit reports false and the text stays, while the text at the start of the
// refused edit is still recorded.
TEST_F(EditingTest, ComputedCellsAndClosingRowsOpenNoEditor)
{
    AddRows(Inside(doc)->gridTreatment, 1);
    AddRows(Inside(doc)->gridGrain, 1);
    struct Case {
        FlexGrid *grid;
        int row;
        int col;
    };
    for (const Case &c : {Case{Inside(doc)->gridTreatment, 1, 3}, Case{Inside(doc)->gridGrain, 2, 1},
                          Case{Inside(doc)->gridGrain, 1, 3}, Case{Inside(doc)->gridPriming, 1, 1},
                          Case{Inside(doc)->gridWater, 4, 2}}) {
        const QString before = c.grid->TextMatrix(c.row, c.col);
        EXPECT_FALSE(c.grid->SimulateEdit(c.row, c.col, QStringLiteral("5")))
            << c.grid->objectName().toStdString() << " " << c.row << "," << c.col;
        EXPECT_EQ(c.grid->TextMatrix(c.row, c.col), before);
        // The refused edit still kept the cell's text.
        EXPECT_EQ(Inside(doc)->EditStartText, before);
    }
}

// One accepted amount gives exactly one step and the Changed mark.
TEST_F(EditingTest, AnAcceptedTreatmentAmountIsRecordedOnce)
{
    FlexGrid *g = Inside(doc)->gridTreatment;
    AddRows(g, 1);
    ASSERT_TRUE(g->SimulateEdit(1, 1, QStringLiteral("3")));
    EXPECT_EQ(Inside(doc)->EditStack->Count(), 1);
    EXPECT_TRUE(Inside(doc)->Changed);
}

// A left click on a header cell of the grid, as the user makes it.
void ClickHeader(FlexGrid *g, int col)
{
    QHeaderView *header = g->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Tab 4 holds the treatment grid. It must be exposed so that the header has real geometry to click
// on.
TEST_F(EditingTest, HeaderClicksSortAscendingThenDescendingAndColumnZeroStartsDescending)
{
    doc->show();
    Inside(doc)->SSTab1->setCurrentIndex(4);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(doc.get()));
    FlexGrid *g = Inside(doc)->gridTreatment;
    AddRows(g, 3);
    const QStringList names = {"b", "c", "a"};
    const QList<double> grams = {3, 1, 2};
    for (int i = 0; i < 3; ++i) {
        g->SetTextMatrix(1 + i, 0, names[i]);
        g->SetTextMatrix(1 + i, 1, QString::number(grams[i]) + QStringLiteral(" g"));
        g->SetCellData(1 + i, 1, grams[i]);
    }
    // The first click on column 1 sorts ascending by the gram values 1, 2, 3, giving c, a, b. Each
    // further click on the same column reverses the order.
    ClickHeader(g, 1);
    EXPECT_EQ(Column(g, 0), (QStringList{"c", "a", "b"}));
    ClickHeader(g, 1);
    EXPECT_EQ(Column(g, 0), (QStringList{"b", "a", "c"}));
    ClickHeader(g, 1);
    EXPECT_EQ(Column(g, 0), (QStringList{"c", "a", "b"}));

    // A fresh grid state: column 0 counts as sorted ascending already.
    Inside(doc)->SortState.remove(g->objectName());
    // With the grid's sort state removed, column 0 counts as already sorted ascending, so its
    // first click sorts descending: c, b, a.
    ClickHeader(g, 0);
    EXPECT_EQ(Column(g, 0), (QStringList{"c", "b", "a"}));

    // A click on a data cell never sorts.
    const int steps = Inside(doc)->EditStack->Count();
    // Clicks a point a few pixels inside the cell at row 2, column 1. The step count and the order
    // must not change.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(g->ColPos(1) + 5, g->RowPos(2) + 3));
    EXPECT_EQ(Inside(doc)->EditStack->Count(), steps);
    EXPECT_EQ(Column(g, 0), (QStringList{"c", "b", "a"}));
}

} // namespace
