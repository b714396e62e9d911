// Select All, Copy, Cut, Paste and Clear on the focused text box or grid, through the real
// clipboard: the block's shape against the selection, all-or-nothing validation, one undo
// step per command, headers and check boxes on the clipboard, and failures reported.
#include "DocumentWindowTestFixture.h"

#include "editor/UndoStack.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

namespace {

// Each test starts with one document shown and the clipboard empty. Tests act through the
// document's Edit commands, set the clipboard directly and read it back to check what a command
// wrote.
class ClipboardCommandsTest : public OneDocumentFixture
{
protected:
    void SetUp() override
    {
        OneDocumentFixture::SetUp();
        // When the base fixture's set-up failed there is no document to show.
        if (HasFatalFailure())
            return;
        doc->show();
        // Cleared so text left behind by an earlier test is never pasted.
        QGuiApplication::clipboard()->clear();
    }

    // The focus on a control of the document, as a click would put it there (its page shown).
    void Focus(QWidget *control)
    {
        // Brings up the tab page whose container holds the control, as a click would need it
        // visible, before focusing it; `processEvents` lets the focus change be delivered before
        // the test goes on.
        for (int tab = 0; tab < DocumentPageCount; ++tab) {
            if (Inside(doc)->ContainerBox[size_t(tab)]->isAncestorOf(control))
                Inside(doc)->SSTab1->setCurrentIndex(tab);
        }
        control->setFocus();
        QCoreApplication::processEvents();
    }

    void OnClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
    QString Clipboard() const { return QGuiApplication::clipboard()->text(); }

    // `count` empty data rows in a grid, none recorded.
    void AddRows(FlexGrid *grid, int count)
    {
        for (int i = 0; i < count; ++i)
            AddRow(*doc, grid);
        // The stack is cleared after adding the rows, so a test's step counts start from zero.
        Inside(doc)->EditStack->Clear();
    }

    void SetTotalVol(frmDocument &d, const QString &text)
    {
        // Sets the text, then calls the lost-focus handler directly, as leaving the box would, so
        // the document takes in the new volume.
        Inside(d).txtTotalVol->setText(text);
        Inside(d).txtTotalVol_LostFocus();
    }

    // Cell texts of one row, both ends included: `from` 1 and `to` 2 gives two cells.
    QStringList Row(const FlexGrid *grid, int row, int from, int to) const
    {
        QStringList cells;
        for (int c = from; c <= to; ++c)
            cells << grid->TextMatrix(row, c);
        return cells;
    }
};

TEST_F(ClipboardCommandsTest, AOneCellBlockFillsTheWholeSelectionAsOnePasteStep)
{
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 4);
    Focus(g);
    // Eight cells selected, four rows by two columns, against a one-cell block.
    g->Select(1, 1, 4, 2); // amounts and PPG of four rows
    OnClipboard(QStringLiteral("3"));
    doc->Paste();
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(Row(g, r, 1, 2), QStringList({QStringLiteral("3"), QStringLiteral("3")})) << r;
        // The data behind each cell follows the text: 3.0 as well as "3".
        EXPECT_DOUBLE_EQ(g->CellData(r, 1).toDouble(), 3.0);
        EXPECT_DOUBLE_EQ(g->CellData(r, 2).toDouble(), 3.0);
    }
    // All eight cells change in a single recorded step, and one Undo empties all of them again.
    ASSERT_EQ(Inside(doc)->EditStack->Count(), 1);
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Paste"));
    doc->Undo();
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(Row(g, r, 1, 2), QStringList({QString(), QString()})) << r;
}

TEST_F(ClipboardCommandsTest, ABlockOfAnotherShapeIsRefusedUnlessTheSizeMayDiffer)
{
    struct Case {
        // A pointer to member, so each case picks its grid from the same document.
        FlexGrid *DocumentInside::*grid;
        const char *clip;
        int row1, col1, row2, col2;
        bool mismatchAllowed;
        QStringList lastRow; // of the target, after the paste; empty: refused
    };
    const Case cases[] = {
        // 2 x 2 into 3 x 2: the third row repeats the block's first row.
        {&DocumentInside::gridGrain, "1\t2\r3\t4", 1, 1, 3, 2, false, {}},
        {&DocumentInside::gridGrain, "1\t2\r3\t4", 1, 1, 3, 2, true, {"1", "2"}},
        // Three columns from the second-last column: two fit, the third is dropped.
        {&DocumentInside::gridAdjuncts, "a\tb\tc", 1, 2, 1, 2, false, {}},
        {&DocumentInside::gridAdjuncts, "a\tb\tc", 1, 2, 1, 2, true, {"a", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.clip) + (c.mismatchAllowed ? " allowed" : " refused"));
        FlexGrid *g = Inside(doc)->*c.grid;
        // Rows are added only while the grid is short, so the second case on a grid reuses the
        // rows the first one added.
        if (g->Rows() < 5)
            AddRows(g, 3);
        settings.PasteMismatchSize = c.mismatchAllowed;
        Focus(g);
        g->Select(c.row1, c.col1, c.row2, c.col2);
        OnClipboard(QString::fromLatin1(c.clip));
        // The step count before the paste; a refused paste must leave it unchanged.
        const int steps = Inside(doc)->EditStack->Count();
        {
            // The scope ends once the paste is done, so the expected box has been answered before
            // the checks run.
            ScriptedMessages boxes;
            if (c.lastRow.isEmpty())
                boxes.expect(QStringLiteral("The data in the clipboard has a different size/shape than the selection"),
                             vbOK, QStringLiteral("Paste Failed"));
            doc->Paste();
        }
        // In the grain cases the checked row is 3, where the allowed paste repeats the block's
        // first row "1, 2"; in the adjunct cases the selection has one row, row 1.
        const int last = c.row2 == c.row1 ? c.row1 : c.row2;
        if (c.lastRow.isEmpty()) {
            EXPECT_EQ(Inside(doc)->EditStack->Count(), steps);
            EXPECT_TRUE(g->TextMatrix(last, c.col1).isEmpty());
        } else {
            EXPECT_EQ(Row(g, last, c.col1, c.col1 + 1), c.lastRow);
            // Undone so the next case on the same grid starts from empty cells.
            doc->Undo();
        }
    }
}

TEST_F(ClipboardCommandsTest, OneInvalidCellInABlockChangesNothing)
{
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 2);
    Focus(g);
    g->Select(1, 0, 1, 0);
    // A 2 × 2 block from a one-cell selection; "plenty" is not a valid amount, so the whole block
    // is refused.
    OnClipboard(QStringLiteral("Pale Malt\t8 lb\rCrystal\tplenty"));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("The clipboard contains data which are not valid entries for this grid"), vbOK,
                     QStringLiteral("Paste Failed"));
        doc->Paste();
    }
    EXPECT_EQ(Row(g, 1, 0, 1), QStringList({QString(), QString()}));
    EXPECT_EQ(Row(g, 2, 0, 1), QStringList({QString(), QString()}));
    EXPECT_EQ(Inside(doc)->EditStack->Count(), 0);
    // The target stays selected.
    EXPECT_EQ(QList<int>({g->Row(), g->Col(), g->RowSel(), g->ColSel()}), QList<int>({1, 0, 2, 1}));
}

TEST_F(ClipboardCommandsTest, GrainRowsCopiedFromOneRecipeCarryTheirGravityIntoAnother)
{
    FlexGrid *from = Inside(doc)->gridGrain;
    // Both documents get the same total volume, so the same grains must give the same OG.
    SetTotalVol(*doc, QStringLiteral("5 gal"));
    AddRows(from, 4);
    const char *const grains[][2] = {
        {"2-Row Pale Malt", "8 lb"}, {"Crystal 60L", "1 lb"}, {"Munich Malt", "2 lb"}, {"Chocolate Malt", "4 oz"}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(from->SimulateEdit(1 + i, 0, QString::fromLatin1(grains[i][0])));
        ASSERT_TRUE(from->SimulateEdit(1 + i, 1, QString::fromLatin1(grains[i][1])));
    }
    const QString og = Inside(doc)->txtOG->text();
    ASSERT_FALSE(og.isEmpty());
    Focus(from);
    from->Select(1, 0, 4, from->Cols() - 1);
    doc->Copy();
    // Four rows joined by CR alone: three separators and no LF.
    EXPECT_EQ(Clipboard().count(QLatin1Char('\r')), 3);
    EXPECT_FALSE(Clipboard().contains(QLatin1Char('\n')));

    // A second document; its rows are added and its stack cleared by hand, and its grain page (tab
    // 1) shown, because the fixture's helpers work only on `doc`.
    frmDocument &other = NewDoc();
    other.show();
    SetTotalVol(other, QStringLiteral("5 gal"));
    FlexGrid *to = Inside(other).gridGrain;
    for (int i = 0; i < 4; ++i)
        AddRow(other, to);
    Inside(other).EditStack->Clear();
    Inside(other).SSTab1->setCurrentIndex(1);
    to->setFocus();
    to->Select(1, 0, 1, 0);
    other.Paste();
    // The pasted grains recompute the gravity in the new recipe to the same text as in the source.
    EXPECT_EQ(Inside(other).txtOG->text(), og);
    EXPECT_EQ(Row(to, 2, 0, 2), Row(from, 2, 0, 2));
    ASSERT_EQ(Inside(other).EditStack->Count(), 1);
    other.Undo();
    // Undo removes the whole block, and with no grains left the OG box is empty.
    EXPECT_TRUE(Inside(other).txtOG->text().isEmpty());
    for (int r = 1; r <= 4; ++r)
        EXPECT_TRUE(to->TextMatrix(r, 0).isEmpty()) << r;
}

TEST_F(ClipboardCommandsTest, WholeColumnsCarryTheirHeadersWhichThePasteLeavesBehind)
{
    settings.CopyHeaders = true;
    FlexGrid *g = Inside(doc)->gridGrain;
    AddRows(g, 2);
    ASSERT_TRUE(g->SimulateEdit(1, 1, QStringLiteral("8 lb")));
    ASSERT_TRUE(g->SimulateEdit(2, 1, QStringLiteral("1 lb")));
    Focus(g);

    doc->SelectAll();
    // Select All spans rows 1 to 3 and columns 0 to 5: the two data rows and the Total row.
    EXPECT_EQ(QList<int>({g->Row(), g->Col(), g->RowSel(), g->ColSel()}), QList<int>({1, 0, 3, 5}));
    doc->Copy();
    const QStringList lines = Clipboard().split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 4); // headers, two rows, Total
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Grain\tAmount (lbs)\tPPG")));
    // Read back through the host while the clipboard still holds exactly the copied text, the
    // header row is cut off, leaving three rows.
    EXPECT_EQ(host.GetClipboardA().size(), 3u); // read back: data only
    g->Select(1, 0, 1, 0);
    const int steps = Inside(doc)->EditStack->Count();
    doc->Paste();
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("8 lb"));
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("1 lb"));
    // Pasting the same texts over themselves records no step.
    EXPECT_EQ(Inside(doc)->EditStack->Count(), steps); // the same texts: nothing changed

    // Part of a column carries no header.
    g->Select(1, 1, 2, 1);
    doc->Copy();
    EXPECT_EQ(Clipboard(), QStringLiteral("8 lb\r1 lb"));
}

// Column 3 ticked gives "Yes", column 5 unticked gives "No"; column 4 between them copies as empty
// text.
TEST_F(ClipboardCommandsTest, TicksTravelAsYesAndNo)
{
    FlexGrid *g = Inside(doc)->gridHops;
    AddRows(g, 1);
    g->SetCellChecked(1, 3, flexChecked);
    g->SetCellChecked(1, 5, flexUnchecked);
    Focus(g);
    g->Select(1, 3, 1, 5);
    doc->Copy();
    EXPECT_EQ(Clipboard(), QStringLiteral("Yes\t\tNo"));

    OnClipboard(QStringLiteral("No"));
    g->Select(1, 3, 1, 3);
    doc->Paste();
    // Pasting "No" onto a check cell clears the tick.
    EXPECT_EQ(g->CellChecked(1, 3), int(flexUnchecked));
}

TEST_F(ClipboardCommandsTest, CutIsOneStepThatUndoPutsBack)
{
    FlexGrid *g = Inside(doc)->gridAdjuncts;
    AddRows(g, 2);
    ASSERT_TRUE(g->SimulateEdit(1, 0, QStringLiteral("Orange Peel")));
    ASSERT_TRUE(g->SimulateEdit(2, 0, QStringLiteral("Coriander")));
    Focus(g);
    g->Select(1, 0, 2, 0);
    // Cut copies the two cells, empties them and records one step named "Cut".
    doc->Cut();
    EXPECT_EQ(Clipboard(), QStringLiteral("Orange Peel\rCoriander"));
    EXPECT_TRUE(g->TextMatrix(1, 0).isEmpty());
    EXPECT_TRUE(g->TextMatrix(2, 0).isEmpty());
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Cut"));
    doc->Undo();
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("Orange Peel"));
    EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("Coriander"));
}

TEST_F(ClipboardCommandsTest, TheDeleteKeyInAGridClearsTheSelectionWhileDeleteIsOffered)
{
    FlexGrid *g = Inside(doc)->gridAdjuncts;
    AddRows(g, 2);
    ASSERT_TRUE(g->SimulateEdit(1, 0, QStringLiteral("Orange Peel")));
    ASSERT_TRUE(g->SimulateEdit(2, 0, QStringLiteral("Coriander")));
    Inside(doc)->EditStack->Clear();
    doc->activateWindow();
    QApplication::setActiveWindow(doc);
    Focus(g);
    if (QApplication::focusWidget() != g)
        GTEST_SKIP() << "no keyboard focus on this platform";
    g->Select(1, 0, 2, 0);

    // Edit > Delete disabled: the key does nothing, not even open the cell's editor.
    host.Paste = false;
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(Row(g, 1, 0, 0), QStringList{QStringLiteral("Orange Peel")});
    EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());
    EXPECT_FALSE(g->IsEditing());

    // Enabled: the selection is cleared as one step that Undo puts back.
    host.Paste = true;
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_TRUE(g->TextMatrix(1, 0).isEmpty());
    EXPECT_TRUE(g->TextMatrix(2, 0).isEmpty());
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Delete"));
    doc->Undo();
    EXPECT_EQ(Row(g, 2, 0, 0), QStringList{QStringLiteral("Coriander")});

    // With Shift it is Cut; with Ctrl nothing.
    g->Select(2, 0, 2, 0);
    // Ctrl+Delete leaves the cell alone; Shift+Delete cuts it to the clipboard.
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Row(g, 2, 0, 0), QStringList{QStringLiteral("Coriander")});
    QTest::keyClick(g, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(g->TextMatrix(2, 0).isEmpty());
    EXPECT_EQ(Clipboard(), QStringLiteral("Coriander"));
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Cut"));
}

TEST_F(ClipboardCommandsTest, LinesEndedByLineFeedsPasteRowByRow)
{
    FlexGrid *g = Inside(doc)->gridHops;
    AddRows(g, 3);
    Focus(g);
    g->Select(1, 0, 1, 0);
    // LF line ends, one after the last line as well: three rows, each pasted into its own grid
    // row, in one step.
    OnClipboard(QStringLiteral("Cascade\t5.5\nCentennial\t10\nSaaz\t3.5\n"));
    doc->Paste();
    EXPECT_EQ(Row(g, 1, 0, 1), QStringList({QStringLiteral("Cascade"), QStringLiteral("5.5")}));
    EXPECT_EQ(Row(g, 2, 0, 1), QStringList({QStringLiteral("Centennial"), QStringLiteral("10")}));
    EXPECT_EQ(Row(g, 3, 0, 1), QStringList({QStringLiteral("Saaz"), QStringLiteral("3.5")}));
    EXPECT_EQ(Inside(doc)->EditStack->Count(), 1);
}

TEST_F(ClipboardCommandsTest, TextBoxCommandsWorkOnTheSelectionAsUndoSteps)
{
    QLineEdit *name = Inside(doc)->txtName;
    name->setText(QStringLiteral("Pale Ale"));
    Inside(doc)->EditStack->Clear();
    Focus(name);

    // Nothing selected: Delete takes the character after the caret.
    name->setCursorPosition(4);
    // The caret at 4 sits before the space of "Pale Ale", so Clear removes it: "PaleAle".
    doc->Clear();
    EXPECT_EQ(name->text(), QStringLiteral("PaleAle"));
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Delete"));
    doc->Undo();
    EXPECT_EQ(name->text(), QStringLiteral("Pale Ale"));

    // Selects from position 5 for 3 characters: "Ale".
    name->setSelection(5, 3);
    doc->Cut();
    EXPECT_EQ(Clipboard(), QStringLiteral("Ale"));
    EXPECT_EQ(name->text(), QStringLiteral("Pale "));
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Cut"));

    // Another program's lines: only the first cell of the first line goes in, selected.
    OnClipboard(QStringLiteral("Bitter\tx\nsecond line\n"));
    doc->Paste();
    // After the cut the caret is at 5, so "Bitter" goes in after "Pale ".
    EXPECT_EQ(name->text(), QStringLiteral("Pale Bitter"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("Bitter"));
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Paste"));
    doc->Undo();
    EXPECT_EQ(name->text(), QStringLiteral("Pale "));

    // Copy with nothing selected keeps the clipboard; a display field is never edited.
    name->setCursorPosition(0);
    doc->Copy();
    EXPECT_EQ(Clipboard(), QStringLiteral("Bitter\tx\nsecond line\n"));
    // OG is a display field: Clear and Paste leave its text and the step count as they were, while
    // Copy still copies its selection.
    Inside(doc)->txtOG->setText(QStringLiteral("1.050"));
    Focus(Inside(doc)->txtOG);
    Inside(doc)->txtOG->selectAll();
    const int steps = Inside(doc)->EditStack->Count();
    doc->Clear();
    doc->Paste();
    EXPECT_EQ(Inside(doc)->txtOG->text(), QStringLiteral("1.050"));
    EXPECT_EQ(Inside(doc)->EditStack->Count(), steps);
    doc->Copy();
    EXPECT_EQ(Clipboard(), QStringLiteral("1.050"));
}

TEST_F(ClipboardCommandsTest, NotesCutAndPastedBackKeepEveryLine)
{
    QTextEdit *notes = Inside(doc)->txtNotes;
    const QString lines = QStringLiteral("Mash at 66\nSparge slowly\tthen boil\nDry hop day 3");
    notes->setPlainText(QStringLiteral("Brew day: ") + lines);
    Inside(doc)->EditStack->Clear();
    Focus(notes);
    QTextCursor cursor = notes->textCursor();
    // Position 10 lies just after "Brew day: " (10 characters), so the selection takes every line
    // after it.
    cursor.setPosition(10);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    notes->setTextCursor(cursor);

    doc->Cut();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Brew day: "));
    doc->Paste();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Brew day: ") + lines);

    // A one-line box takes the first line only.
    QLineEdit *name = Inside(doc)->txtName;
    name->clear();
    Focus(name);
    doc->Paste();
    // The notes' lines are still on the clipboard; the name box keeps only "Mash at 66".
    EXPECT_EQ(name->text(), QStringLiteral("Mash at 66"));
}

TEST_F(ClipboardCommandsTest, AFailingClipboardIsReportedAndNothingEscapes)
{
    FlexGrid *g = Inside(doc)->gridAdjuncts;
    AddRows(g, 1);
    Focus(g);
    // Every clipboard access through the host fails from here on.
    host.ClipboardFails = true;
    host.Copy = true;
    {
        ScriptedMessages boxes;
        // The boxes are expected in this order: paste, cut, then copy, the last one from the
        // Ctrl+Insert key, since Copy itself throws.
        boxes.expectContaining(QStringLiteral("Error during paste:\r\nthe clipboard cannot be opened"), vbOK,
                               QStringLiteral("Error"));
        boxes.expectContaining(QStringLiteral("Error during cut:"), vbOK, QStringLiteral("Error"));
        boxes.expectContaining(QStringLiteral("Error during copy:"), vbOK, QStringLiteral("Error"));
        doc->Paste();
        doc->Cut();
        // The Edit menu reports a failed Copy itself; the window's own key does the same.
        EXPECT_THROW(doc->Copy(), std::exception);
        int key = Qt::Key_Insert;
        int shift = flexCtrlMask;
        Inside(doc)->Form_KeyDown(key, shift);
        // The key handler clears `key` to 0 once it has handled Ctrl+Insert, even though the copy
        // failed.
        EXPECT_EQ(key, 0);
    }
    // No failed command leaves a compound edit open.
    EXPECT_EQ(Inside(doc)->CompoundEdit, nullptr);
}

TEST_F(ClipboardCommandsTest, AFieldLeavesItsUndoAndClipboardKeysToTheDocument)
{
    doc->activateWindow();
    QApplication::setActiveWindow(doc);
    QLineEdit *name = Inside(doc)->txtName;
    Focus(name);
    if (QApplication::focusWidget() != name)
        GTEST_SKIP() << "no keyboard focus on this platform";
    QTest::keyClicks(name, QStringLiteral("Stout"));
    // The field's own undo would take the typing away; the recipe's Undo is the menu's.
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QStringLiteral("Stout"));

    // Shift+Insert pastes through the document, as one recorded step.
    OnClipboard(QStringLiteral("Dry "));
    name->setCursorPosition(0);
    // Shift+Insert with the caret at 0 puts "Dry " in front of "Stout".
    QTest::keyClick(name, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(name->text(), QStringLiteral("Dry Stout"));
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Paste"));

    // The right button pops up the Edit menu, not the field's own menu.
    QTest::mouseClick(name, Qt::RightButton);
    // The host counts its Edit menu pop-ups; no popup of the field's own may stay open.
    EXPECT_EQ(host.EditMenuPopUps, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // The Menu key pops up the same Edit menu, at the field's centre in screen coordinates.
    QTest::keyClick(name, Qt::Key_Menu);
    EXPECT_EQ(host.EditMenuPopUps, 2);
    EXPECT_EQ(host.EditMenuAt, name->mapToGlobal(name->rect().center()));
}

} // namespace
