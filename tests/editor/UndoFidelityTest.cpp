// Undo puts back exactly what was recorded: accepted texts and parsed values of the
// quantity fields, grid rows after sorting, inserting and deleting, and, over a long
// random run of edits, every field and cell of the window.
#include "UndoTestFixture.h"

#include "core/MainDatabase.h"
#include "editor/OptionButtonGroup.h"
#include "platform/Database.h"
#include "platform/Schema.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <map>
#include <random>

namespace {

// Each Type is followed by a Leave, which commits the field, so the test can check both the
// field's text and the parsed value that the window keeps alongside it.
TEST_F(EditUndoTest, UndoOfAQuantityFieldBringsBackItsAcceptedTextAndValue)
{
    frmDocument &doc = NewDoc();
    Type(doc, Inside(doc).txtTotalVol, QStringLiteral("5"));
    Leave(doc, Inside(doc).txtTotalVol);
    ASSERT_DOUBLE_EQ(Inside(doc).TotalVolValue, 5.0);
    Type(doc, Inside(doc).txtName, QStringLiteral("Ale")); // keeps the two typing runs apart

    // The second entry selects the whole field first, so the key press replaces "5" with "6"
    // instead of appending to it.
    Enter(doc, Inside(doc).txtTotalVol);
    Inside(doc).txtTotalVol->selectAll();
    Key(doc, Inside(doc).txtTotalVol, QStringLiteral("6"));
    Leave(doc, Inside(doc).txtTotalVol);
    ASSERT_EQ(Inside(doc).TotalVolText, QStringLiteral("6"));
    ASSERT_DOUBLE_EQ(Inside(doc).TotalVolValue, 6.0);

    // One Undo must restore all three at once: the text shown in the field, the accepted text and
    // the parsed value.
    doc.Undo();
    EXPECT_EQ(Inside(doc).txtTotalVol->text(), QStringLiteral("5"));
    EXPECT_EQ(Inside(doc).TotalVolText, QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(Inside(doc).TotalVolValue, 5.0);

    doc.Redo();
    EXPECT_EQ(Inside(doc).TotalVolText, QStringLiteral("6"));
    EXPECT_DOUBLE_EQ(Inside(doc).TotalVolValue, 6.0);

    // The test expects three undos to reach the empty start: the "6" entry, the name typing and
    // the "5" entry. With the volume blank again, the treatment calculation button must be
    // disabled.
    doc.Undo();
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(Inside(doc).txtTotalVol->text(), QString());
    EXPECT_EQ(Inside(doc).TotalVolText, QString());
    EXPECT_DOUBLE_EQ(Inside(doc).TotalVolValue, 0.0);
    EXPECT_FALSE(Inside(doc).cmdCalcTreatment->isEnabled());
}

// A refused entry is undone in two stages: first back to the refused text, then back to the blank
// field.
TEST_F(EditUndoTest, ARefusedEntryLeavesTypingAndAbortAndUndoesQuietly)
{
    frmDocument &doc = NewDoc();
    Type(doc, Inside(doc).txtBoilVol, QStringLiteral("abc"));
    Leave(doc, Inside(doc).txtBoilVol); // quiet: no box, the accepted text returns
    EXPECT_EQ(Inside(doc).txtBoilVol->text(), QString());
    // The refused text leaves exactly two steps, the typing at the bottom and an Abort on top. No
    // error box and no accepted value are recorded.
    ASSERT_EQ(Inside(doc).EditStack->Count(), 2);
    EXPECT_EQ(Inside(doc).EditStack->Item(0)->ChangeTypeName(), QStringLiteral("Typing"));
    EXPECT_EQ(Inside(doc).EditStack->UndoType(), QStringLiteral("Abort"));

    // The refused text comes back selected whole, and is not taken over.
    doc.Undo();
    EXPECT_EQ(Inside(doc).txtBoilVol->text(), QStringLiteral("abc"));
    EXPECT_EQ(Inside(doc).txtBoilVol->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(Inside(doc).BoilVolText, QString());
    // The second Undo removes the typing step itself. Two redos then replay the typing and the
    // Abort, so the field ends blank, as it did right after Leave.
    doc.Undo();
    EXPECT_EQ(Inside(doc).txtBoilVol->text(), QString());
    doc.Redo();
    doc.Redo();
    EXPECT_EQ(Inside(doc).txtBoilVol->text(), QString());
    EXPECT_EQ(Inside(doc).BoilVolText, QString());
}

// FlushEdits must take over work that is still pending, both a focused field's typed text and an
// unfinished cell editor.
TEST_F(EditUndoTest, FlushEditsTakesOverTheFocusedFieldAndTheOpenCellEditor)
{
    frmDocument &doc = NewDoc();
    doc.show();
    Inside(doc).SSTab1->setCurrentIndex(0);
    Inside(doc).txtTotalVol->setFocus();
    Type(doc, Inside(doc).txtTotalVol, QStringLiteral("7"));
    // Typing alone does not update the accepted text; only leaving the field or flushing does.
    EXPECT_EQ(Inside(doc).TotalVolText, QString());
    doc.FlushEdits();
    EXPECT_EQ(Inside(doc).TotalVolText, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(Inside(doc).TotalVolValue, 7.0);

    // A cell still in its editor is committed first (through the window's own grid
    // events) and becomes the step that Undo undoes.
    FlexGrid *grid = Inside(doc).gridWater;
    Inside(doc).SSTab1->setCurrentIndex(4);
    grid->setFocus();
    grid->Select(1, 2, 1, 2);
    ASSERT_TRUE(grid->EditCell());
    grid->SetEditText(QStringLiteral("50"));
    // The step count is read while the cell editor is still open, so the commit that Undo forces
    // shows up as one extra step.
    const int steps = Inside(doc).EditStack->Count();
    doc.Undo();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(1, 2), QString());
    // Undo moves the stack position back but does not remove steps. The count stays at the
    // committed total, steps + 1, and that step can be redone.
    EXPECT_EQ(Inside(doc).EditStack->Count(), steps + 1);
    EXPECT_TRUE(Inside(doc).EditStack->CanRedo());
    doc.Redo();
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("50"));
    // Redo also restores the cell in row 4 that follows from the edited cell, which the test
    // expects to read "-50".
    EXPECT_EQ(grid->TextMatrix(4, 2), QStringLiteral("-50"));
}

TEST_F(EditUndoTest, AnOrderThatMovesNothingRecordsNothingAndChangesNothing)
{
    frmDocument &doc = NewDoc();
    FlexGrid *grid = Inside(doc).gridAdjuncts;
    grid->SetRows(grid->FixedRows() + 3);
    for (int i = 0; i < 3; ++i)
        grid->SetTextMatrix(grid->FixedRows() + i, 0, QString(QChar(u'c' - i)));
    const int f = grid->FixedRows();

    // The identity order and the one-row order both leave every row in place, so neither may
    // record a step or mark the document changed.
    Inside(doc).OrderGrid(grid, {f, f + 1, f + 2}, 0, 0);
    Inside(doc).OrderGrid(grid, {f}, 0, 2); // one row
    EXPECT_FALSE(Inside(doc).Changed);
    EXPECT_FALSE(Inside(doc).EditStack->CanUndo());

    // Reversing the three rows is the first order that actually moves anything. It must record one
    // step, reported to the host as "Sort".
    Inside(doc).OrderGrid(grid, {f + 2, f + 1, f}, 0, 0);
    EXPECT_EQ(Column(grid, 0), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(Inside(doc).Changed);
    EXPECT_EQ(host.UndoKind, QStringLiteral("Sort"));
    // Moving the selection first shows that Undo puts the cursor back at row f, column 0, not
    // where it was just before Undo.
    grid->Select(f + 2, 1, f + 2, 1);
    doc.Undo();
    EXPECT_EQ(Column(grid, 0), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(grid->Row(), f);
    EXPECT_EQ(grid->Col(), 0);
    doc.Redo();
    EXPECT_EQ(Column(grid, 0), (QStringList{"a", "b", "c"}));
}

TEST_F(EditUndoTest, RowInsertionAndDeletionUndoWithTheirCells)
{
    frmDocument &doc = NewDoc();
    FlexGrid *grid = Inside(doc).gridAdjuncts;
    const int f = grid->FixedRows();
    // With AppendRows set, each insert adds its row at the end of the grid, so the two inserts
    // give rows f and f + 1.
    settings.AppendRows = true;
    Inside(doc).InsertRowForGrid(grid);
    Inside(doc).InsertRowForGrid(grid);
    ASSERT_EQ(grid->Rows(), f + 2);
    EditFreeCell(doc, grid, f, 0, QStringLiteral("Honey"));
    EditFreeCell(doc, grid, f + 1, 0, QStringLiteral("Oats"));
    EditFreeCell(doc, grid, f + 1, 1, QStringLiteral("2 lb"));
    // The deletion below must add exactly one step on top of the inserts and cell edits counted
    // here.
    const int steps = Inside(doc).EditStack->Count();

    grid->SetRow(f);
    // Deleting row f moves "Oats" up into it, so the grid keeps one data row.
    Inside(doc).DeleteRowForGrid(grid);
    EXPECT_EQ(grid->Rows(), f + 1);
    EXPECT_EQ(grid->TextMatrix(f, 0), QStringLiteral("Oats"));
    EXPECT_EQ(Inside(doc).EditStack->Count(), steps + 1);
    EXPECT_EQ(host.UndoKind, QStringLiteral("Delete Row"));

    // Undo puts back the deleted row in its old place, with its cells, above "Oats".
    doc.Undo();
    EXPECT_EQ(Column(grid, 0), (QStringList{"Honey", "Oats"}));
    EXPECT_EQ(grid->TextMatrix(f + 1, 1), QStringLiteral("2 lb"));

    // Redo empties and removes the row again; the row that moved up keeps its cells.
    doc.Redo();
    EXPECT_EQ(Column(grid, 0), (QStringList{"Oats"}));
    EXPECT_EQ(grid->TextMatrix(f, 1), QStringLiteral("2 lb"));
    // This Undo returns to "Honey" over "Oats" before the second deletion is tried.
    doc.Undo();

    // Deleting the last row, then undoing it, appends the row again at the end.
    grid->SetRow(f + 1);
    Inside(doc).DeleteRowForGrid(grid);
    doc.Undo();
    EXPECT_EQ(Column(grid, 0), (QStringList{"Honey", "Oats"}));
    EXPECT_EQ(grid->TextMatrix(f + 1, 1), QStringLiteral("2 lb"));

    // Undoing everything removes the inserted rows as well, leaving only the fixed rows.
    while (Inside(doc).EditStack->CanUndo())
        doc.Undo();
    EXPECT_EQ(grid->Rows(), f);
    while (Inside(doc).EditStack->CanRedo())
        doc.Redo();
    // The second deletion cut the first one's redo step; redoing ends with it.
    EXPECT_EQ(Column(grid, 0), (QStringList{"Honey"}));
}

// ---- A long random run of edits -------------------------------------------------------------------

using Snapshot = std::map<std::string, std::string>;

// Builds a key-to-string map of everything undo is meant to restore, so two moments of the window
// can be compared entry by entry.
Snapshot Capture(const frmDocument &doc)
{
    Snapshot s;
    auto put = [&s](const QString &key, const QString &value) { s[key.toStdString()] = value.toStdString(); };
    // Every line edit whose object name starts with "txt" is included. The notes field is read
    // separately below through toPlainText.
    for (QLineEdit *f : doc.findChildren<QLineEdit *>()) {
        if (f->objectName().startsWith(QLatin1String("txt")))
            put(f->objectName(), f->text());
    }
    put(QStringLiteral("txtNotes"), Inside(doc).txtNotes->toPlainText());
    const QString accepted[] = {Inside(doc).BoilVolText,   Inside(doc).TotalVolText,     Inside(doc).FinalVolText,
                                Inside(doc).DilutionsText, Inside(doc).GrainExtractText, Inside(doc).HopExtractText,
                                Inside(doc).FGText,        Inside(doc).TempText};
    // The keys accepted0 to accepted7 follow the array's order, so the order of the array must
    // stay the same between captures.
    for (int i = 0; i < 8; ++i)
        put(QStringLiteral("accepted%1").arg(i), accepted[i]);
    const double values[] = {Inside(doc).BoilVolValue,   Inside(doc).TotalVolValue,     Inside(doc).FinalVolValue,
                             Inside(doc).DilutionsValue, Inside(doc).GrainExtractValue, Inside(doc).HopExtractValue,
                             Inside(doc).FGValue,        Inside(doc).TempValue,         Inside(doc).OGValue,
                             Inside(doc).BGValue,        Inside(doc).IBUValue};
    // The calculated values count while their field shows them; a blank field keeps
    // whatever was calculated last.
    const QLineEdit *shownIn[] = {Inside(doc).txtOG, Inside(doc).txtBG, Inside(doc).txtIBU};
    for (int i = 0; i < 11; ++i) {
        // i < 8 is tested first, so shownIn is only indexed for i from 8 to 10. For example, i = 9
        // checks txtBG.
        if (i < 8 || !shownIn[i - 8]->text().isEmpty())
            put(QStringLiteral("value%1").arg(i), QString::number(values[i], 'g', 17));
    }
    for (QRadioButton *o : {Inside(doc).optTinseth, Inside(doc).optRager, Inside(doc).optGaretz, Inside(doc).optBottle,
                            Inside(doc).optKeg})
        put(o->objectName(), o->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    put(QStringLiteral("StyleID"), QString::number(Inside(doc).StyleID));
    for (const FlexGrid *g : Inside(doc).Grids()) {
        put(g->objectName() + QStringLiteral(".rows"), QString::number(g->Rows()));
        for (int r = 0; r < g->Rows(); ++r) {
            for (int c = 0; c < g->Cols(); ++c) {
                // Each cell's key is the grid's object name with row and column, such as
                // "gridWater(1,2)". Its value joins text, tick state and data with "|".
                const QString cell = QStringLiteral("%1(%2,%3)").arg(g->objectName()).arg(r).arg(c);
                // The data value of an empty cell means nothing (validators store 0 for it).
                const QString text = g->TextMatrix(r, c);
                put(cell, text + QStringLiteral("|") + QString::number(g->CellChecked(r, c)) + QStringLiteral("|")
                              + (text.isEmpty() ? QString() : g->CellData(r, c).toString()));
            }
        }
    }
    return s;
}

// The keys whose values differ, for a readable failure.
std::string Differences(const Snapshot &expected, const Snapshot &actual)
{
    // An empty result means the two snapshots match. The first pass reports missing and changed
    // keys, the second reports keys only the actual snapshot has.
    std::string out;
    for (const auto &[key, value] : expected) {
        const auto it = actual.find(key);
        const std::string got = it == actual.end() ? "<missing>" : it->second;
        if (got != value)
            out += key + ": expected \"" + value + "\", got \"" + got + "\"\n";
    }
    for (const auto &[key, value] : actual) {
        if (!expected.count(key))
            out += key + ": unexpected \"" + value + "\"\n";
    }
    return out;
}

// Drives a document through random user-level edits. All choices come from one seeded engine, so
// each seed replays the same run.
class RandomEdits
{
public:
    RandomEdits(frmDocument &doc, unsigned seed) : m_doc(doc), m_rng(seed) {}

    // Returns a value from 0 to n - 1. n must be at least 1, which is why Rows keeps one data row
    // for the cell pickers below.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    // Returns a value from 1 to 30.
    QString Number() { return QString::number(1 + Pick(30)); }

    QString Word()
    {
        // The empty word lets a name cell be cleared as well as filled.
        static const char *const words[] = {"Honey", "Oats", "Lactose", "Coriander", "", "Zest"};
        return QString::fromLatin1(words[Pick(6)]);
    }

    void TypeFree()
    {
        QWidget *fields[] = {Inside(m_doc).txtName, Inside(m_doc).txtNumBatches, Inside(m_doc).txtNotes};
        QWidget *field = fields[Pick(3)];
        EditUndoTest::Enter(m_doc, field);
        const int keys = 1 + Pick(4);
        for (int i = 0; i < keys; ++i)
            EditUndoTest::Key(m_doc, field, Pick(4) == 0 ? QStringLiteral("\b") : QString(QChar(u'a' + Pick(26))));
    }

    void TypeQuantity()
    {
        QLineEdit *fields[] = {Inside(m_doc).txtBoilVol, Inside(m_doc).txtTotalVol, Inside(m_doc).txtExtract,
                               Inside(m_doc).txtHopExtraction};
        QLineEdit *field = fields[Pick(4)];
        EditUndoTest::Enter(m_doc, field);
        // The typed text either replaces the field's whole text or is added after it.
        if (Pick(2))
            field->selectAll();
        else
            field->end(false);
        // One entry in five is "x", which the field refuses; the others are numbers.
        const QString text = Pick(5) == 0 ? QStringLiteral("x") : Number();
        for (QChar c : text)
            EditUndoTest::Key(m_doc, field, QString(c));
        if (Pick(4) == 0) {
            // Esc: the accepted text comes back as an Abort step.
            const QString accepted[] = {Inside(m_doc).BoilVolText, Inside(m_doc).TotalVolText,
                                        Inside(m_doc).GrainExtractText, Inside(m_doc).HopExtractText};
            // fields and accepted must list the quantities in the same order, because the index
            // found here picks the accepted text to restore.
            for (int i = 0; i < 4; ++i) {
                if (fields[i] == field)
                    Inside(m_doc).RestoreFieldText(field, accepted[i]);
            }
        }
        EditUndoTest::Leave(m_doc, field);
    }

    void WaterCell()
    {
        // Only water rows 1 and 2 and columns 1 to 7 are edited. Column 1 takes a word, the others
        // a number or, one time in six, a blank.
        const int row = 1 + Pick(2);
        const int col = 1 + Pick(7);
        EditUndoTest::EditWaterCell(m_doc, row, col, col == 1 ? Word() : (Pick(6) == 0 ? QString() : Number()));
    }

    void AdjunctCell()
    {
        FlexGrid *grid = Inside(m_doc).gridAdjuncts;
        // Any data row of the adjuncts grid can be picked, which needs at least one data row to
        // exist.
        const int row = grid->FixedRows() + Pick(grid->Rows() - grid->FixedRows());
        EditUndoTest::EditFreeCell(m_doc, grid, row, Pick(2), Pick(2) ? Word() : Number());
    }

    // A typed grain cell: BeforeEdit, the validator (a refused text ends the edit), AfterEdit.
    void GrainCell()
    {
        FlexGrid *grid = Inside(m_doc).gridGrain;
        // The last row is never picked. It is the Total row that the test keeps below the grain
        // data rows.
        const int row = grid->FixedRows() + Pick(grid->Rows() - grid->FixedRows() - 1);
        const int cols[] = {0, 1, 2, 4};
        const int col = cols[Pick(4)];
        // One number in eight becomes "-1", which exercises the path where the validator refuses
        // the cell.
        const QString text = col == 0 ? Word() : (Pick(8) == 0 ? QStringLiteral("-1") : Number());
        grid->Select(row, col, row, col);
        // EditStartText is set here as BeforeEdit would set it, so AfterEdit records the change
        // from this text.
        Inside(m_doc).EditStartText = grid->TextMatrix(row, col);
        // When the validator refuses the text, nothing is written and the edit ends.
        if (!Inside(m_doc).ValidateGrainCell(row, col, text, true, true))
            return;
        grid->SetTextMatrix(row, col, text);
        Inside(m_doc).Grid_AfterEdit(Inside(m_doc).gridGrain, row, col);
    }

    // A hop cell written as a paste writes it: validator, form spelling, ticks, dry hopping.
    void HopCell()
    {
        FlexGrid *grid = Inside(m_doc).gridHops;
        const int row = grid->FixedRows() + Pick(grid->Rows() - grid->FixedRows() - 1);
        static const char *const texts[] = {"",   "5",    "12.5",  "leaf ",  "Pellet", "Yes",
                                            "No", "2 oz", "7 AAU", "20 IBU", "60",     "x"};
        const int cols[] = {1, 2, 3, 4, 5, 6};
        // Each call writes a 1 by 1 block at one random column from 1 to 6. The flag at the end is
        // chosen at random.
        Inside(m_doc).SetCellRange(grid, row, cols[Pick(6)], 1, 1, {QStringList{QString::fromLatin1(texts[Pick(12)])}},
                                   Pick(2) == 0);
    }

    void Option()
    {
        QRadioButton *options[] = {Inside(m_doc).optTinseth, Inside(m_doc).optRager, Inside(m_doc).optGaretz,
                                   Inside(m_doc).optBottle, Inside(m_doc).optKeg};
        // Clicking the button runs the window's own option handlers, the same as a user click.
        options[Pick(5)]->click();
    }

    void Compound()
    {
        // The cells edited between BeginEdit and EndEdit fall under one paste-type edit. EndEdit
        // is given what BeginEdit returned, and the run later checks that no compound edit is left
        // open.
        const bool opened = Inside(m_doc).BeginEdit(ectPaste);
        const int cells = 2 + Pick(3);
        for (int i = 0; i < cells; ++i) {
            switch (Pick(3)) {
            case 0:
                WaterCell();
                break;
            case 1:
                AdjunctCell();
                break;
            default:
                GrainCell();
                break;
            }
        }
        Inside(m_doc).EndEdit(opened);
    }

    void Sort()
    {
        FlexGrid *grid = Inside(m_doc).gridAdjuncts;
        QList<int> order;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            order << r;
        // The shuffle uses the same engine, so it stays reproducible. A shuffle that moves nothing
        // exercises the case where nothing is recorded.
        std::shuffle(order.begin(), order.end(), m_rng);
        Inside(m_doc).OrderGrid(grid, order, Pick(2), 0);
    }

    // Insert Row or Delete Row on a grid with or without a Total row, in either insert mode;
    // one data row always stays for the cell edits.
    void Rows()
    {
        FlexGrid *grids[] = {Inside(m_doc).gridAdjuncts, Inside(m_doc).gridGrain};
        FlexGrid *grid = grids[Pick(2)];
        const int fixed = grid->FixedRows();
        // data counts only the rows between the fixed rows and the grid's closing rows.
        const int data = grid->Rows() - fixed - Inside(m_doc).ClosingRows(grid);
        // With a single data row left, the step always inserts. Otherwise it inserts or deletes on
        // a coin flip, so the grids both grow and shrink.
        if (data <= 1 || Pick(2) == 0) {
            // Each insert picks append or insert mode at random, and the cursor may sit on any row
            // below the fixed rows, closing rows included.
            Settings()->AppendRows = Pick(2) == 0;
            grid->SetRow(fixed + Pick(grid->Rows() - fixed));
            Inside(m_doc).InsertRowForGrid(grid);
        } else {
            // Deletion only picks data rows, never a closing row.
            grid->SetRow(fixed + Pick(data));
            Inside(m_doc).DeleteRowForGrid(grid);
        }
    }

    void Step()
    {
        // The step first switches to one of nine tabs, so edits run with different pages showing.
        Inside(m_doc).SSTab1->setCurrentIndex(Pick(9));
        // Eleven cases; TypeQuantity takes two of them, case 1 and the default.
        switch (Pick(11)) {
        case 0:
            TypeFree();
            break;
        case 1:
            TypeQuantity();
            break;
        case 2:
            WaterCell();
            break;
        case 3:
            AdjunctCell();
            break;
        case 4:
            Option();
            break;
        case 5:
            Compound();
            break;
        case 6:
            Sort();
            break;
        case 7:
            GrainCell();
            break;
        case 8:
            Rows();
            break;
        case 9:
            HopCell();
            break;
        default:
            TypeQuantity();
            break;
        }
    }

private:
    frmDocument &m_doc;
    std::mt19937 m_rng;
};

TEST_F(EditUndoTest, ALongRandomRunOfEditsUndoesToTheStartAndRedoesToTheEnd)
{
    // Each seed builds a fresh document. Seeds 4 and 5 also show the window, so undo runs with
    // real focus changes.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        frmDocument &doc = NewDoc();
        // Shown, undo moves the focus from control to control as it goes.
        if (seed > 3) {
            doc.show();
            doc.activateWindow();
        }
        // The setup gives adjuncts four data rows, grain three data rows above its Total, and hops
        // two rows.
        Inside(doc).gridAdjuncts->SetRows(Inside(doc).gridAdjuncts->FixedRows() + 4);
        for (int i = 0; i < 3; ++i)
            Inside(doc).gridGrain->AddItem(QString(), 1); // data rows above "Total"
        settings.AppendRows = true;
        Inside(doc).InsertRowForGrid(Inside(doc).gridHops);
        Inside(doc).InsertRowForGrid(Inside(doc).gridHops);
        // The setup edits are cleared from the stack, so the undo-all below must end exactly at
        // the start snapshot.
        Inside(doc).EditStack->Clear();
        const Snapshot start = Capture(doc);

        RandomEdits edits(doc, seed);
        for (int i = 0; i < 400; ++i)
            edits.Step();
        // No compound edit may be left open after the run, or its cells would never be recorded as
        // a step.
        ASSERT_EQ(Inside(doc).CompoundEdit, nullptr);
        const Snapshot end = Capture(doc);
        // More than 50 recorded steps shows the run did enough real editing to make the comparison
        // meaningful.
        ASSERT_GT(Inside(doc).EditStack->Count(), 50);

        int undone = 0;
        while (Inside(doc).EditStack->CanUndo()) {
            doc.Undo();
            ++undone;
        }
        // Every step must be undoable one at a time, so the number of undos equals the number of
        // steps on the stack.
        EXPECT_EQ(undone, Inside(doc).EditStack->Count());
        EXPECT_EQ(Differences(start, Capture(doc)), std::string());

        while (Inside(doc).EditStack->CanRedo())
            doc.Redo();
        EXPECT_EQ(Differences(end, Capture(doc)), std::string());
        // Redoing everything brings the position back up to the number of steps undone.
        EXPECT_EQ(Inside(doc).EditStack->Position(), undone);
    }
}

} // namespace

namespace {

TEST_F(EditUndoTest, UndoOfAProfileChoiceKeepsTheIonsTypedBeforeIt)
{
    // Two profiles in an in-memory database give the water grid names to look up. Each has
    // different ion values, so a switch between them is visible.
    Database db = Database::openMemory();
    ApplyMainSchema(db);
    SetMainDatabase(&db);
    db.run(QStringLiteral(
        "INSERT INTO WATER_PROFILES (NAME, CA, CO3, CL, MG, NA, SO4) VALUES ('Soft', 10, 20, 30, 40, 50, 60)"));
    db.run(QStringLiteral(
        "INSERT INTO WATER_PROFILES (NAME, CA, CO3, CL, MG, NA, SO4) VALUES ('Hard', 100, 200, 300, 400, 500, 600)"));
    frmDocument &doc = NewDoc();
    FlexGrid *w = Inside(doc).gridWater;
    EditWaterCell(doc, 1, 1, QStringLiteral("Soft"));
    // The calcium cell is changed by hand after Soft is chosen, so the snapshot holds a value that
    // differs from the profile's own.
    EditWaterCell(doc, 1, 2, QStringLiteral("15")); // calcium adjusted by hand
    const Snapshot before = Capture(doc);
    EditWaterCell(doc, 1, 1, QStringLiteral("Hard"));
    // Choosing Hard overwrites the calcium with that profile's 100.
    ASSERT_EQ(w->TextMatrix(1, 2), QStringLiteral("100"));
    doc.Undo();
    EXPECT_EQ(w->TextMatrix(1, 1), QStringLiteral("Soft"));
    // Undoing the choice must bring back the hand-typed 15, not Soft's stored 10.
    EXPECT_EQ(Differences(before, Capture(doc)), std::string());
    doc.Redo();
    EXPECT_EQ(w->TextMatrix(1, 2), QStringLiteral("100"));
    // The documents are dropped while db still exists, and only then is the main database unset.
    docs.clear();
    SetMainDatabase(nullptr);
}

} // namespace
