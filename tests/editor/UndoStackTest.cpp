// Edit records, the undo stack and the Undo and Redo commands of a document window.
#include "UndoTestFixture.h"

#include "core/MainDatabase.h"
#include "platform/Database.h"
#include "platform/Schema.h"

#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// Builds one typing record for a text box. Index -1 leaves the control ID as the bare name. The
// two caret positions go into the row and column slots of the selection with zero height and
// width, so GetSelection later returns row = caret after and col = caret before.
std::unique_ptr<EditTracker> Typing(const QString &box, const QString &oldText, const QString &newText, int selAfter,
                                    int selBefore)
{
    auto e = std::make_unique<EditTracker>();
    e->SetControlID(box, -1);
    e->ControlType = ectTextBox;
    e->ChangeType = ectTyping;
    e->OldValue = oldText;
    e->NewValue = newText;
    e->SetSelection(selAfter, 0, selBefore, 0);
    return e;
}

TEST(EditTrackerTest, NamesKeysAndChains)
{
    const char *names[] = {"Typing", "Selection",  "Cut",        "Delete",      "Paste",
                           "Abort",  "Insert Row", "Delete Row", "Calculation", "Sort"};
    // Kinds 0 to 9 map, in this order, to the names the Undo and Redo menu items show.
    for (int kind = 0; kind < 10; ++kind)
        EXPECT_EQ(EditTracker::ChangeTypeName(kind), QString::fromLatin1(names[kind])) << kind;
    // A kind outside 0 to 9 gives an empty name, not a failure.
    for (int kind : {-1, 10, 12})
        EXPECT_EQ(EditTracker::ChangeTypeName(kind), QString()) << kind;

    EditTracker e;
    e.SetControlID(QStringLiteral("txtName"), -1);
    EXPECT_EQ(e.GetControlID(), QStringLiteral("txtName"));
    // An index of 0 or more is appended in parentheses, so "optX" with 0 reads "optX(0)".
    e.SetControlID(QStringLiteral("optX"), 0);
    EXPECT_EQ(e.GetControlID(), QStringLiteral("optX(0)"));

    EditTracker head;
    EXPECT_TRUE(head.ChainIsEmpty());
    auto nested = std::make_unique<EditTracker>();
    // A record appended with no control type set does not make the chain count as non-empty.
    head.AddNext(std::move(nested));
    EXPECT_TRUE(head.ChainIsEmpty()); // a nested head changes nothing
    auto cell = std::make_unique<EditTracker>();
    cell->ControlType = ectGrid;
    EditTracker *cellPtr = cell.get();
    // AddNext appends at the end of the chain, not right after the head, so the cell lands behind
    // the nested record.
    head.AddNext(std::move(cell));
    EXPECT_EQ(head.GetNext()->GetNext(), cellPtr);
    EXPECT_FALSE(head.ChainIsEmpty());
    // Cleanup detaches everything after the head, leaving GetNext null.
    head.Cleanup();
    EXPECT_EQ(head.GetNext(), nullptr);

    // A very long chain goes without deep recursion.
    auto longHead = std::make_unique<EditTracker>();
    EditTracker *tail = longHead.get();
    for (int i = 0; i < 200000; ++i) {
        tail->AddNext(std::make_unique<EditTracker>());
        // The tail pointer follows the newest record, so each new record hangs off the last one.
        tail = tail->GetNext();
    }
    // Dropping the owning pointer frees the head and its 200000 followers; the test passes only if
    // this returns without exhausting the stack.
    longHead.reset();
}

TEST(UndoStackTest, TypingInOneBoxMergesIntoOneStep)
{
    // An empty stack offers neither command, and both kind names are empty.
    UndoStack stack;
    EXPECT_FALSE(stack.CanUndo());
    EXPECT_FALSE(stack.CanRedo());
    EXPECT_EQ(stack.UndoType(), QString());
    EXPECT_EQ(stack.RedoType(), QString());

    // "a", "b", "c" after "x": one record from "x" to "xabc", before-selection of the first key.
    stack.AddToStack(Typing(QStringLiteral("txtName"), QStringLiteral("x"), QStringLiteral("xa"), 2, 1));
    // Each record is merged because it is in the same box and its old text equals the previous
    // record's new text.
    stack.AddToStack(Typing(QStringLiteral("txtName"), QStringLiteral("xa"), QStringLiteral("xab"), 3, 2));
    stack.AddToStack(Typing(QStringLiteral("txtName"), QStringLiteral("xab"), QStringLiteral("xabc"), 4, 3));
    ASSERT_EQ(stack.Count(), 1);
    const EditTracker *step = stack.Item(0);
    // The merged step keeps the first old value and the last new value, so undo jumps straight
    // from "xabc" back to "x".
    EXPECT_EQ(step->OldValue.toString(), QStringLiteral("x"));
    EXPECT_EQ(step->NewValue.toString(), QStringLiteral("xabc"));
    int row = 0, height = 0, col = 0, width = 0;
    step->GetSelection(row, height, col, width);
    // Row 4 is the caret after the last key and col 1 the caret before the first key. Undo can
    // therefore put the caret where typing began.
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 1);

    // Typing "y" and deleting it again in another box leaves nothing of it.
    stack.AddToStack(Typing(QStringLiteral("txtNotes"), QString(), QStringLiteral("y"), 1, 0));
    // This record merges "" to "y" to "", whose old and new values are equal, so the step
    // vanishes: Count stays 1 and Position, the number of applied steps, stays 1.
    stack.AddToStack(Typing(QStringLiteral("txtNotes"), QStringLiteral("y"), QString(), 0, 1));
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.Position(), 1);

    // A, B, A: three steps.
    stack.Clear();
    stack.AddToStack(Typing(QStringLiteral("txtA"), QString(), QStringLiteral("1"), 1, 0));
    stack.AddToStack(Typing(QStringLiteral("txtB"), QString(), QStringLiteral("1"), 1, 0));
    // Typing in txtB in between breaks the run, so the second txtA record starts a third step.
    stack.AddToStack(Typing(QStringLiteral("txtA"), QStringLiteral("1"), QStringLiteral("12"), 2, 1));
    EXPECT_EQ(stack.Count(), 3);

    // An Abort between two runs of typing in the same box keeps them apart.
    stack.Clear();
    stack.AddToStack(Typing(QStringLiteral("txtA"), QString(), QStringLiteral("1"), 1, 0));
    auto abort = Typing(QStringLiteral("txtA"), QStringLiteral("1"), QString(), 0, 0);
    abort->ChangeType = ectAbort;
    stack.AddToStack(std::move(abort));
    stack.AddToStack(Typing(QStringLiteral("txtA"), QString(), QStringLiteral("2"), 1, 0));
    // The abort is a step of its own, and the typing after it is not merged into the run before
    // it.
    EXPECT_EQ(stack.Count(), 3);
    // UndoType names the kind of the top step, here the last typing.
    EXPECT_EQ(stack.UndoType(), QStringLiteral("Typing"));
}

TEST_F(EditUndoTest, TypingAfterAnUndoCutsTheRedoStepInsteadOfMerging)
{
    frmDocument &doc = NewDoc();
    Type(doc, Inside(doc).txtName, QStringLiteral("ab"));
    ASSERT_EQ(Inside(doc).EditStack->Count(), 1);
    doc.Undo();
    EXPECT_EQ(Inside(doc).txtName->text(), QString());
    EXPECT_TRUE(Inside(doc).EditStack->CanRedo());
    // Typing after an undo drops the redo step. The new text "z" becomes a fresh step instead of
    // being merged into the undone "ab".
    Type(doc, Inside(doc).txtName, QStringLiteral("z"));
    EXPECT_EQ(Inside(doc).EditStack->Count(), 1);
    EXPECT_FALSE(Inside(doc).EditStack->CanRedo());
    EXPECT_EQ(Inside(doc).EditStack->Item(0)->NewValue.toString(), QStringLiteral("z"));

    // Undo and Redo with nothing to do change nothing.
    doc.Redo();
    EXPECT_EQ(Inside(doc).txtName->text(), QStringLiteral("z"));
    doc.Undo();
    // The second Undo finds no step below Position 0 and changes nothing. The undone step stays on
    // the stack for redo.
    doc.Undo();
    EXPECT_EQ(Inside(doc).txtName->text(), QString());
    EXPECT_EQ(Inside(doc).EditStack->Position(), 0);
    EXPECT_EQ(Inside(doc).EditStack->Count(), 1);
}

TEST_F(EditUndoTest, UndoRestoresTextAndSelectionAndTheMenuNamesTheSteps)
{
    frmDocument &doc = NewDoc();
    Type(doc, Inside(doc).txtName, QStringLiteral("Ale"));
    // The host records the enabled state and the kind names the window passes on for its Undo and
    // Redo commands.
    EXPECT_TRUE(host.Undo);
    EXPECT_EQ(host.UndoKind, QStringLiteral("Typing"));
    EXPECT_FALSE(host.Redo);
    EXPECT_EQ(host.RedoKind, QString());

    // Caret where the typing began, nothing selected; the caption follows the name.
    doc.Undo();
    EXPECT_EQ(Inside(doc).txtName->text(), QString());
    EXPECT_EQ(Inside(doc).txtName->cursorPosition(), 0);
    EXPECT_FALSE(Inside(doc).txtName->hasSelectedText());
    // EditStartText is reset to the restored text, so the next typing is measured from what the
    // box now shows.
    EXPECT_EQ(Inside(doc).EditStartText, QString());
    EXPECT_TRUE(host.Redo);
    EXPECT_EQ(host.RedoKind, QStringLiteral("Typing"));
    EXPECT_FALSE(host.Undo);
    EXPECT_EQ(host.UndoKind, QString());

    doc.Redo();
    EXPECT_EQ(Inside(doc).txtName->text(), QStringLiteral("Ale"));
    EXPECT_EQ(Inside(doc).txtName->cursorPosition(), 3);
    EXPECT_EQ(doc.windowTitle(), QStringLiteral("Ale"));
    EXPECT_EQ(host.UndoKind, QStringLiteral("Typing"));
    EXPECT_FALSE(host.Redo);
    // Recording is on again after the commands.
    EXPECT_TRUE(Inside(doc).RecordingEdits);
}

TEST_F(EditUndoTest, CompoundEditUndoesLastToFirstAndRedoesHeadFirst)
{
    frmDocument &doc = NewDoc();
    QStringList log;
    // Each lambda logs when its widget changes, so the log shows the order in which undo and redo
    // touch them.
    QObject::connect(Inside(doc).SSTab1, &QTabWidget::currentChanged, Inside(doc).SSTab1,
                     [&](int tab) { log << QStringLiteral("tab%1").arg(tab); });
    QObject::connect(Inside(doc).txtName, &QLineEdit::textChanged, Inside(doc).txtName,
                     [&] { log << QStringLiteral("name"); });
    QObject::connect(Inside(doc).txtNumBatches, &QLineEdit::textChanged, Inside(doc).txtNumBatches,
                     [&] { log << QStringLiteral("batches"); });
    QObject::connect(Inside(doc).txtNotes, &QTextEdit::textChanged, Inside(doc).txtNotes,
                     [&] { log << QStringLiteral("notes"); });

    Inside(doc).SSTab1->setCurrentIndex(3);
    // The outermost BeginEdit opens the compound head and returns true. The same flag must be
    // passed to EndEdit.
    const bool opened = Inside(doc).BeginEdit(ectPaste);
    ASSERT_TRUE(opened);
    for (QWidget *box : {static_cast<QWidget *>(Inside(doc).txtName), static_cast<QWidget *>(Inside(doc).txtNumBatches),
                         static_cast<QWidget *>(Inside(doc).txtNotes)}) {
        // Signals are blocked while the text is set, so the box's own change handling records no
        // typing. RecordEdit adds the record explicitly.
        const QSignalBlocker block(box);
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->setText(QStringLiteral("new"));
        else
            qobject_cast<QTextEdit *>(box)->setPlainText(QStringLiteral("new"));
        Inside(doc).RecordEdit(box->objectName(), QStringLiteral("old"), QStringLiteral("new"), ectTextBox, ectPaste);
    }
    // Closing the outer edit pushes the head and its three records as a single step.
    Inside(doc).EndEdit(opened);
    ASSERT_EQ(Inside(doc).EditStack->Count(), 1);
    const EditTracker *head = Inside(doc).EditStack->Item(0);
    EXPECT_EQ(head->TabNumber, 3);
    EXPECT_EQ(head->GetNext()->TabNumber, -1);

    // The tab is moved away first, so the log proves that undo and redo switch back to tab 3.
    Inside(doc).SSTab1->setCurrentIndex(0);
    log.clear();
    doc.Undo();
    EXPECT_EQ(log, (QStringList{"notes", "batches", "name", "tab3"}));
    EXPECT_EQ(Inside(doc).txtName->text(), QStringLiteral("old"));
    EXPECT_EQ(Inside(doc).txtNotes->toPlainText(), QStringLiteral("old"));
    // The step is named by the head's kind, Paste, not by the kind of the records inside it.
    EXPECT_EQ(host.RedoKind, QStringLiteral("Paste"));

    Inside(doc).SSTab1->setCurrentIndex(0);
    log.clear();
    doc.Redo();
    EXPECT_EQ(log, (QStringList{"tab3", "name", "batches", "notes"}));
    EXPECT_EQ(Inside(doc).txtNumBatches->text(), QStringLiteral("new"));
}

TEST_F(EditUndoTest, CompoundEditsNestRecordNothingWhileOffAndLeaveNoEmptyStep)
{
    frmDocument &doc = NewDoc();
    Type(doc, Inside(doc).txtName, QStringLiteral("a"));
    doc.Undo();
    // The undone typing leaves a redo step, which the empty compound edit below must not disturb.
    ASSERT_TRUE(Inside(doc).EditStack->CanRedo());

    // A command that changes nothing (a Clear of an empty block, a Cut of nothing) leaves
    // no step and keeps what can be redone.
    {
        const bool opened = Inside(doc).BeginEdit(ectCut);
        const bool inner = Inside(doc).BeginEdit(ectDelete);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(inner);
        Inside(doc).EndEdit(inner);
        EXPECT_NE(Inside(doc).CompoundEdit, nullptr);
        // Closing a head that gathered no records pushes nothing, so the redo step survives and
        // the undo menu stays empty.
        Inside(doc).EndEdit(opened);
    }
    EXPECT_EQ(Inside(doc).CompoundEdit, nullptr);
    EXPECT_EQ(Inside(doc).EditStack->Count(), 1);
    EXPECT_TRUE(Inside(doc).EditStack->CanRedo());
    EXPECT_EQ(host.UndoKind, QString());

    // A nested command's change joins the outer one, whose kind names the step.
    {
        const bool opened = Inside(doc).BeginEdit(ectCut);
        const bool inner = Inside(doc).BeginEdit(ectDelete);
        // The cell edit joins the open head. Pushing this real step drops the redo step, and the
        // step is named after the outer kind, Cut.
        EditWaterCell(doc, 2, 3, QStringLiteral("40"));
        Inside(doc).EndEdit(inner);
        Inside(doc).EndEdit(opened);
    }
    ASSERT_EQ(Inside(doc).EditStack->Count(), 1);
    EXPECT_FALSE(Inside(doc).EditStack->CanRedo());
    EXPECT_EQ(Inside(doc).EditStack->UndoType(), QStringLiteral("Cut"));
    EXPECT_EQ(host.UndoKind, QStringLiteral("Cut"));

    // Typing while a compound edit is open records nothing for the typing.
    {
        const bool opened = Inside(doc).BeginEdit(ectPaste);
        // Typing while a compound edit is open adds no record, and the empty head again leaves no
        // step.
        Type(doc, Inside(doc).txtNumBatches, QStringLiteral("2"));
        Inside(doc).EndEdit(opened);
    }
    EXPECT_EQ(Inside(doc).EditStack->Count(), 1);

    // Recording off: no head, no record, and the caller still "opened".
    Inside(doc).RecordingEdits = false;
    // With recording off, BeginEdit still returns true so the caller's EndEdit pairing stays the
    // same, but no head is made.
    const bool opened = Inside(doc).BeginEdit(ectCalculation);
    EXPECT_TRUE(opened);
    EXPECT_EQ(Inside(doc).CompoundEdit, nullptr);
    EXPECT_EQ(Inside(doc).RecordEdit(QStringLiteral("txtName"), QStringLiteral("a"), QStringLiteral("b"), ectTextBox,
                                     ectTyping),
              nullptr);
    Inside(doc).EndEdit(opened);
    Inside(doc).RecordingEdits = true;
    EXPECT_EQ(Inside(doc).EditStack->Count(), 1);
}

TEST(IsUnchangedValueTest, EqualValuesNullsAndRowOrders)
{
    struct Case {
        QVariant oldValue;
        QVariant newValue;
        bool unchanged;
    };
    // For lists the result is not plain equality. Identical {2,1,3} lists count as changed, while
    // {1,2,3} against its reverse and {1,1,2} against a null value count as unchanged.
    const Case cases[] = {
        {QStringLiteral("a"), QStringLiteral("a"), true},
        {QStringLiteral("a"), QStringLiteral("b"), false},
        {QString(), QString(), true},
        {QVariant(), QVariant(), false}, // Null never equals anything
        {QVariant(), QStringLiteral("a"), false},
        {5, 5, true},
        {QVariant::fromValue(QList<int>{1, 2, 3}), QVariant::fromValue(QList<int>{3, 2, 1}), true},
        {QVariant::fromValue(QList<int>{2, 1, 3}), QVariant::fromValue(QList<int>{2, 1, 3}), false},
        {QVariant::fromValue(QList<int>{4}), QVariant::fromValue(QList<int>{4}), true},
        {QVariantList{1, 1, 2}, QVariant(), true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DocumentInside::IsUnchangedValue(c.oldValue, c.newValue), c.unchanged)
            << c.oldValue.toString().toStdString();
}

TEST_F(EditUndoTest, GridCellUndoSelectsTheRecordedBlockAndPaintsOnceAtTheEnd)
{
    frmDocument &doc = NewDoc();
    FlexGrid *grid = Inside(doc).gridWater;
    // The edit is made with a block selected; undo and redo select that block again.
    const bool opened = Inside(doc).BeginEdit(ectPaste);
    for (int c = 2; c <= 4; ++c) {
        // The block of rows 1 to 2 and columns 2 to 4 is selected before each edit, so every
        // record carries that block.
        grid->Select(1, 2, 2, 4);
        const QString old = grid->TextMatrix(1, c);
        grid->SetTextMatrix(1, c, QString::number(10 * c));
        Inside(doc).RecordGridCellEdit(grid, 1, c, old);
    }
    Inside(doc).EndEdit(opened);
    // Moving the selection to one cell lets the checks below see undo and redo select the recorded
    // block again.
    grid->Select(2, 7, 2, 7);

    QList<bool> redrawSeen;
    // The Redraw flag is captured at each selection change to see whether painting was off while
    // the step was applied.
    QObject::connect(grid, &FlexGrid::SelChange, grid, [&] { redrawSeen << grid->Redraw(); });
    doc.Undo();
    for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(grid->TextMatrix(1, c), QString()) << c;
    EXPECT_EQ(grid->TextMatrix(4, 2), QStringLiteral("0")); // the need follows the source row
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->RowSel(), 2);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->ColSel(), 4);
    ASSERT_FALSE(redrawSeen.isEmpty());
    EXPECT_FALSE(redrawSeen.contains(true)); // no painting while the step was applied
    EXPECT_TRUE(grid->Redraw());

    grid->Select(2, 7, 2, 7);
    doc.Redo();
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("30"));
    // The derived cell follows the source row: 30 in row 1, column 3 gives -30 in row 4, column 3.
    EXPECT_EQ(grid->TextMatrix(4, 3), QStringLiteral("-30"));
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->ColSel(), 4);
    EXPECT_TRUE(grid->Redraw());
}

TEST_F(EditUndoTest, StyleChoiceUndoesThroughTheListAndItsClickHandling)
{
    Database db = Database::openMemory();
    ApplyMainSchema(db);
    // The window's style list is filled from this in-memory database, which holds the two inserted
    // styles.
    SetMainDatabase(&db);
    db.run(QStringLiteral("INSERT INTO STYLES (NAME) VALUES ('Ale')"));
    db.run(QStringLiteral("INSERT INTO STYLES (NAME) VALUES ('Stout')"));
    frmDocument &doc = NewDoc();
    const int stout = Inside(doc).cmbStyle->findText(QStringLiteral("Stout"));
    // An index above 0 means the list has an entry before Stout. Undo returns to that entry, index
    // 0, with StyleID 0.
    ASSERT_GT(stout, 0);
    const int stoutID = Inside(doc).cmbStyle->itemData(stout).toInt();
    Inside(doc).SelectStyleIndex(stout);
    ASSERT_EQ(Inside(doc).StyleID, stoutID);
    ASSERT_EQ(Inside(doc).EditStack->Count(), 1);
    // Changed is cleared so the check after Undo shows it is set again by the list's click
    // handling.
    Inside(doc).Changed = false;
    doc.Undo();
    EXPECT_EQ(Inside(doc).cmbStyle->currentIndex(), 0);
    EXPECT_EQ(Inside(doc).StyleID, 0);
    EXPECT_TRUE(Inside(doc).Changed);
    doc.Redo();
    EXPECT_EQ(Inside(doc).cmbStyle->currentIndex(), stout);
    EXPECT_EQ(Inside(doc).StyleID, stoutID);
    EXPECT_EQ(Inside(doc).EditStack->Count(), 1);
    // The windows are dropped before the main database pointer is cleared and db goes out of
    // scope.
    docs.clear();
    SetMainDatabase(nullptr);
}

TEST_F(EditUndoTest, CheckBoxCellsTakeTheValueAsTheirState)
{
    frmDocument &doc = NewDoc();
    FlexGrid *grid = Inside(doc).gridAdjuncts;
    // Adds one data row below the fixed rows.
    grid->SetRows(grid->FixedRows() + 1);
    const int r = grid->FixedRows();
    grid->SetTextMatrix(r, 0, QStringLiteral("2"));
    grid->SetCellChecked(r, 1, flexUnchecked);
    grid->Select(r, 1, r, 1);
    grid->SetCellChecked(r, 1, flexChecked);
    // The old value is the unchecked state as a number, recorded while the cell is selected.
    Inside(doc).RecordGridCellEdit(grid, r, 1, QString::number(flexUnchecked));
    EditFreeCell(doc, grid, r, 0, QStringLiteral("1"));
    ASSERT_EQ(Inside(doc).EditStack->Count(), 2);
    EXPECT_EQ(Inside(doc).EditStack->Item(0)->NewValue.toString(), QStringLiteral("1"));

    doc.Undo();
    doc.Undo();
    EXPECT_EQ(grid->CellChecked(r, 1), int(flexUnchecked));
    // Undo sets the check state from the value and leaves the cell text empty, while column 0 gets
    // its text back.
    EXPECT_EQ(grid->TextMatrix(r, 1), QString());
    EXPECT_EQ(grid->TextMatrix(r, 0), QStringLiteral("2")); // a cell without a box takes text
    doc.Redo();
    EXPECT_EQ(grid->CellChecked(r, 1), int(flexChecked));
}

TEST_F(EditUndoTest, AListWithoutTheRecordedItemKeepsItsChoice)
{
    frmDocument &doc = NewDoc();
    {
        // Signals are blocked so adding "Ale" with data 7 at index 1 and choosing it records
        // nothing.
        const QSignalBlocker block(Inside(doc).cmbStyle);
        Inside(doc).cmbStyle->addItem(QStringLiteral("Ale"), 7);
        Inside(doc).cmbStyle->setCurrentIndex(1);
    }
    // A style that is gone from the list: the list keeps what it shows.
    Inside(doc).RecordEdit(QStringLiteral("cmbStyle"), 999, 7, ectComboBox, ectSelection);
    // 999 is in no entry's data, so undo leaves index 1 as it was.
    doc.Undo();
    EXPECT_EQ(Inside(doc).cmbStyle->currentIndex(), 1);
    // With nothing chosen, the first entry is chosen.
    Inside(doc).RecordEdit(QStringLiteral("cmbStyle"), 998, 999, ectComboBox, ectSelection);
    {
        const QSignalBlocker block(Inside(doc).cmbStyle);
        // With nothing chosen and 998 also absent from the list, undo falls back to index 0.
        Inside(doc).cmbStyle->setCurrentIndex(-1);
    }
    doc.Undo();
    EXPECT_EQ(Inside(doc).cmbStyle->currentIndex(), 0);
}

} // namespace
