// The grid widget driven offscreen: the edit protocol and its refusals, choice lists,
// check boxes, mouse and key paths, header clicks and redraw batching.
#include "platform/FlexGrid.h"
#include "ComboArrow.h"
#include "ItemViewFit.h"

#include "QStringPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A shown 4 x 3 grid with one header row that logs its edit events.
class FlexGridEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.resize(400, 200);
        grid.SetCols(3);
        grid.SetRows(4);
        grid.SetTextMatrix(0, 0, "Name");
        grid.SetTextMatrix(0, 1, "Amount");
        grid.SetTextMatrix(0, 2, "Flag");
        grid.SetTextMatrix(1, 0, "old");
        QObject::connect(&grid, &FlexGrid::BeforeEdit, [this](int r, int c, bool &cancel) {
            log.push_back("Before " + Cell(r, c));
            cancel = refuseBefore;
            if (!comboForBefore.isNull())
                grid.SetComboList(comboForBefore);
        });
        QObject::connect(&grid, &FlexGrid::ValidateEdit, [this](int r, int c, bool &cancel) {
            log.push_back("Validate " + Cell(r, c) + " " + grid.EditText().toStdString());
            if (grid.EditText() == "bad")
                cancel = true;
            if (grid.EditText() == "fix me")
                grid.SetEditText("fixed");
        });
        QObject::connect(&grid, &FlexGrid::AfterEdit, [this](int r, int c) {
            log.push_back("After " + Cell(r, c) + " " + grid.TextMatrix(r, c).toStdString());
        });
        QObject::connect(&grid, &FlexGrid::DblClick, [this] { log.push_back("DblClick"); });
        QObject::connect(&grid, &FlexGrid::Click,
                         [this] { log.push_back("Click " + Cell(grid.MouseRow(), grid.MouseCol())); });
    }

    void Show()
    {
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        QApplication::processEvents();
    }

    QPoint CellCenter(int row, int col)
    {
        return grid.visualRect(grid.model()->index(row - grid.FixedRows(), col)).center();
    }

    static std::string Cell(int r, int c) { return std::to_string(r) + "," + std::to_string(c); }

    FlexGrid grid;
    std::vector<std::string> log;
    bool refuseBefore = false;
    QString comboForBefore;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(FlexGridEvents, EditRunsBeforeValidateAfterInOrder)
{
    EXPECT_TRUE(grid.SimulateEdit(1, 0, "new"));
    EXPECT_EQ(log, (Log{"Before 1,0", "Validate 1,0 new", "After 1,0 new"}));
    EXPECT_EQ(grid.TextMatrix(1, 0), "new");
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(FlexGridEvents, RefusedBeforeEditLeavesTheCellClosed)
{
    refuseBefore = true;
    EXPECT_FALSE(grid.SimulateEdit(1, 0, "new"));
    EXPECT_EQ(log, (Log{"Before 1,0"}));
    EXPECT_EQ(grid.TextMatrix(1, 0), "old");
    EXPECT_FALSE(grid.IsEditing());
}

TEST_F(FlexGridEvents, RefusedValidateKeepsTheEditorOpenWithTheTypedText)
{
    grid.Select(1, 0, 1, 0);
    ASSERT_TRUE(grid.EditCell());
    EXPECT_EQ(grid.EditText(), "old");
    EXPECT_FALSE(grid.CommitEdit("bad"));
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.EditText(), "bad");
    EXPECT_EQ(grid.TextMatrix(1, 0), "old");

    EXPECT_TRUE(grid.CommitEdit("good"));
    EXPECT_EQ(log, (Log{"Before 1,0", "Validate 1,0 bad", "Validate 1,0 good", "After 1,0 good"}));
    EXPECT_EQ(grid.TextMatrix(1, 0), "good");
}

TEST_F(FlexGridEvents, ValidateMayRewriteTheEditText)
{
    EXPECT_TRUE(grid.SimulateEdit(2, 1, "fix me"));
    EXPECT_EQ(grid.TextMatrix(2, 1), "fixed");
    EXPECT_EQ(log.back(), "After 2,1 fixed");
}

TEST_F(FlexGridEvents, EscapeClosesWithoutValidateOrAfter)
{
    grid.Select(1, 0, 1, 0);
    ASSERT_TRUE(grid.EditCell());
    grid.SetEditText("typed");
    grid.CancelEdit();
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(1, 0), "old");
    EXPECT_EQ(log, (Log{"Before 1,0"}));
}

TEST_F(FlexGridEvents, FixedCellsAndCheckCellsOpenNoEditor)
{
    grid.Select(0, 0, 0, 0);
    EXPECT_FALSE(grid.EditCell());
    grid.SetCellChecked(1, 2, flexUnchecked);
    grid.Select(1, 2, 1, 2);
    EXPECT_FALSE(grid.EditCell());
    EXPECT_TRUE(log.empty());
}

TEST_F(FlexGridEvents, ChoiceListsEditableOrFixed)
{
    // An editable list offers its entries and free typing.
    comboForBefore = "|Pale|Munich";
    grid.Select(1, 0, 1, 0);
    ASSERT_TRUE(grid.EditCell());
    EXPECT_EQ(grid.EditorChoices(), (QStringList{"Pale", "Munich"}));
    EXPECT_TRUE(grid.EditorAcceptsTyping());
    EXPECT_TRUE(grid.CommitEdit("My own malt"));
    EXPECT_EQ(grid.TextMatrix(1, 0), "My own malt");
    EXPECT_EQ(grid.ComboIndex(), -1);

    // A fixed list with numbered entries: the cell shows the name, the entry carries its number.
    comboForBefore = "#0;Pellet|#1;Plug|#2;Leaf";
    grid.Select(2, 0, 2, 0);
    ASSERT_TRUE(grid.EditCell());
    EXPECT_EQ(grid.EditorChoices(), (QStringList{"Pellet", "Plug", "Leaf"}));
    EXPECT_FALSE(grid.EditorAcceptsTyping());
    EXPECT_TRUE(grid.CommitEdit("Plug"));
    EXPECT_EQ(grid.TextMatrix(2, 0), "Plug");
    EXPECT_EQ(grid.ComboIndex(), 1);
    EXPECT_EQ(grid.ComboData(), 1);

    // An empty list gives a plain editor; the column's own list applies when the cell's is empty.
    comboForBefore = "";
    grid.Select(3, 0, 3, 0);
    ASSERT_TRUE(grid.EditCell());
    EXPECT_TRUE(grid.EditorChoices().isEmpty());
    EXPECT_TRUE(grid.EditorAcceptsTyping());
    grid.CancelEdit();
    grid.SetColComboList(1, "a|b");
    grid.Select(3, 1, 3, 1);
    ASSERT_TRUE(grid.EditCell());
    EXPECT_EQ(grid.EditorChoices(), (QStringList{"a", "b"}));
    EXPECT_FALSE(grid.EditorAcceptsTyping());
    grid.CancelEdit();
}

TEST_F(FlexGridEvents, CheckBoxTogglesThroughTheEditEvents)
{
    grid.SetCellChecked(1, 2, flexUnchecked);
    EXPECT_TRUE(grid.ToggleCheck(1, 2));
    EXPECT_EQ(grid.CellChecked(1, 2), flexChecked);
    EXPECT_EQ(log, (Log{"Before 1,2", "Validate 1,2 1", "After 1,2 "}));
    EXPECT_TRUE(grid.ToggleCheck(1, 2));
    EXPECT_EQ(grid.CellChecked(1, 2), flexUnchecked);

    refuseBefore = true;
    EXPECT_FALSE(grid.ToggleCheck(1, 2));
    EXPECT_EQ(grid.CellChecked(1, 2), flexUnchecked);
    EXPECT_FALSE(grid.ToggleCheck(2, 2)); // no check box there
}

TEST_F(FlexGridEvents, ClickAndSpaceToggleACheckBox)
{
    grid.SetCellChecked(2, 2, flexUnchecked);
    grid.Data().SetCellPictureAlignment(2, 2, flexAlignCenterCenter);
    Show();
    EXPECT_FALSE(grid.grab().isNull()); // paints the centred box
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(2, 2));
    EXPECT_EQ(grid.CellChecked(2, 2), flexChecked);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 2);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.CellChecked(2, 2), flexUnchecked);
    EXPECT_EQ(log.back(), "After 2,2 ");

    grid.SetEditable(false);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(grid.CellChecked(2, 2), flexUnchecked);
}

TEST_F(FlexGridEvents, TypingOpensTheEditorAndEnterCommits)
{
    Show();
    grid.Select(2, 1, 2, 1);
    QTest::keyClicks(&grid, "5");
    ASSERT_TRUE(grid.IsEditing());
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, " lb");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(2, 1), "5 lb");
    // The cell just written stays current, with the focus in the grid.
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(log, (Log{"Before 2,1", "Validate 2,1 5 lb", "After 2,1 5 lb"}));
    // The closing editor hands the focus back to the grid, not on to the next cell.
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(grid.Col(), 1);

    // A refused text keeps the real editor open with the text typed.
    QTest::keyClicks(&grid, "b");
    editor = QApplication::focusWidget();
    QTest::keyClicks(editor, "ad");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.EditText(), "bad");
    auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), "bad");
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(2, 1), "5 lb");
    EXPECT_EQ(grid.Col(), 1);
}

// Clicking a name cell and typing, as a brewer fills a grain row: the first key opens
// the editable list with that key, the rest lands in it, Return stores the whole name.
TEST_F(FlexGridEvents, TypingAfterAClickFillsAListCellAndARefusedCellOpensNothing)
{
    comboForBefore = "|2-Row Pale Malt|6-Row Pale Malt|Brown Malt";
    Show();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(2, 0));
    ASSERT_EQ(grid.Row(), 2);
    ASSERT_EQ(grid.Col(), 0);
    log.clear();
    QTest::keyClicks(&grid, "2");
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.EditText(), "2");
    QTest::keyClicks(QApplication::focusWidget(), "-Row Pale Malt");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(2, 0), "2-Row Pale Malt");
    EXPECT_EQ(grid.ComboIndex(), 0);
    EXPECT_EQ(log, (Log{"Before 2,0", "Validate 2,0 2-Row Pale Malt", "After 2,0 2-Row Pale Malt"}));
    EXPECT_EQ(QApplication::focusWidget(), &grid);

    // A cell its BeforeEdit refuses takes no typing, and the grid keeps the keys.
    refuseBefore = true;
    log.clear();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(3, 1));
    log.clear();
    QTest::keyClicks(&grid, "8 lb");
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(3, 1), "");
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    for (const std::string &entry : log)
        EXPECT_EQ(entry, "Before 3,1");
    EXPECT_FALSE(log.empty());
}

TEST_F(FlexGridEvents, KeyDownCanConsumeAKey)
{
    QObject::connect(&grid, &FlexGrid::KeyDown, [](int &key, int &shift) {
        if (key == Qt::Key_Delete && shift == 0)
            key = 0;
    });
    Show();
    grid.Select(1, 0, 1, 0);
    QTest::keyClick(&grid, Qt::Key_Delete);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(FlexGridEvents, HomeAndEndKeysMoveOrExtendFromTheRightCorner)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int row, col, rowSel, colSel;
    };
    // The selection starts at (2,1) and reaches (3,2); Shift moves only its far corner.
    const Case cases[] = {
        {Qt::Key_Home, Qt::NoModifier, 2, 0, 2, 0},
        {Qt::Key_End, Qt::NoModifier, 2, 2, 2, 2},
        {Qt::Key_Home, Qt::ControlModifier, 1, 0, 1, 0},
        {Qt::Key_End, Qt::ControlModifier, 3, 2, 3, 2},
        {Qt::Key_Home, Qt::ShiftModifier, 2, 1, 3, 0},
        {Qt::Key_End, Qt::ShiftModifier, 2, 1, 3, 2},
        {Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier, 2, 1, 1, 0},
        {Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier, 2, 1, 3, 2},
    };
    Show();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " mods " << int(c.mods));
        grid.Select(2, 1, 3, 2);
        QTest::keyClick(&grid, c.key, c.mods);
        EXPECT_EQ(grid.Row(), c.row);
        EXPECT_EQ(grid.Col(), c.col);
        EXPECT_EQ(grid.RowSel(), c.rowSel);
        EXPECT_EQ(grid.ColSel(), c.colSel);
    }
    // With the far corner left of the current cell, Shift+End still reaches the last column.
    grid.Select(2, 2, 2, 0);
    QTest::keyClick(&grid, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 2);
}

TEST_F(FlexGridEvents, DoubleClickOpensTheEditorBeforeDblClick)
{
    Show();
    grid.Select(1, 0, 1, 0);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCenter(1, 0));
    ASSERT_TRUE(grid.IsEditing());
    const auto before = std::find(log.begin(), log.end(), "Before 1,0");
    const auto dbl = std::find(log.begin(), log.end(), "DblClick");
    ASSERT_NE(before, log.end());
    ASSERT_NE(dbl, log.end());
    EXPECT_LT(before, dbl);
    EXPECT_EQ(grid.MouseRow(), 1);
    EXPECT_EQ(grid.MouseCol(), 0);
    grid.CancelEdit();
}

TEST_F(FlexGridEvents, HeaderClickReportsMouseRowZero)
{
    Show();
    grid.Select(2, 2, 2, 2);
    QHeaderView *header = grid.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(log, (Log{"Click 0,1"}));
    EXPECT_EQ(grid.Row(), 2); // a header click does not move the current cell
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(FlexGridEvents, CurrentCellAndSelection)
{
    int changes = 0;
    QObject::connect(&grid, &FlexGrid::RowColChange, [&] { ++changes; });
    grid.SetRow(2);
    grid.SetCol(1);
    EXPECT_EQ(changes, 2);
    grid.SetRowSel(3);
    grid.SetColSel(2);
    EXPECT_EQ(changes, 2); // extending the selection does not move the current cell
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 2);
    EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 4);

    grid.SetRows(2); // rows removed under the current cell: it moves to the last row
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowSel(), 1);
}

TEST_F(FlexGridEvents, MovingAwayFromAnEditWhoseHandlersShrinkTheGridStaysInside)
{
    // Committing the open edit may delete rows (a cleared name removes its row).
    QObject::connect(&grid, &FlexGrid::AfterEdit, [this](int, int) { grid.SetRows(2); });
    grid.Select(1, 0, 1, 0);
    ASSERT_TRUE(grid.EditCell());
    grid.SetEditText("x");
    grid.Select(3, 2, 3, 2);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowSel(), 1);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), "x");
}

TEST_F(FlexGridEvents, HiddenRowsAndHeaderTexts)
{
    grid.SetRowHidden(2, true);
    EXPECT_TRUE(grid.isRowHidden(1)); // view row 1 is grid row 2
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "Amount");
    grid.SetColFormat(1, "#.00");
    grid.SetTextMatrix(1, 1, "2.345");
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "2.35");
    grid.AddItem("a\tb", 1);
    EXPECT_FALSE(grid.isRowHidden(0));
    EXPECT_TRUE(grid.isRowHidden(1)); // the hidden flag stays with grid row 2
    EXPECT_EQ(grid.TextMatrix(1, 0), "a");
}

// The view's hidden rows follow the grid's rows when rows go in below or in the middle.
TEST_F(FlexGridEvents, HiddenRowsStayWithTheirRowsWhenTheGridGrows)
{
    grid.SetRowHidden(2, true);
    grid.Data().DuplicateRow(1, 3); // grid row 2 is now row 5, view row 4
    grid.SetRows(grid.Rows() + 2);
    ASSERT_EQ(grid.model()->rowCount(), grid.Rows() - 1);
    for (int v = 0; v < grid.model()->rowCount(); ++v)
        EXPECT_EQ(grid.isRowHidden(v), v == 4) << v;
}

namespace {
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
} // namespace

TEST_F(FlexGridEvents, RedrawOffBatchesPainting)
{
    Show();
    PaintCounter counter;
    grid.viewport()->installEventFilter(&counter);
    // The first showing has painted all it will once a pass of the event loop paints nothing.
    do {
        counter.paints = 0;
        QApplication::processEvents();
    } while (counter.paints != 0);

    grid.SetRedraw(false);
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            grid.SetTextMatrix(r, c, "x");
        QApplication::processEvents();
    }
    grid.AddItem("more");
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    grid.SetRedraw(true);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    grid.viewport()->removeEventFilter(&counter);
}

TEST_F(FlexGridEvents, ScrollingByTopRowAndLeftCol)
{
    grid.resize(150, 120);
    grid.SetRows(60);
    grid.SetCols(12);
    Show();
    grid.SetTopRow(30);
    EXPECT_EQ(grid.TopRow(), 30);
    EXPECT_TRUE(grid.RowIsVisible(30));
    EXPECT_FALSE(grid.RowIsVisible(1));
    grid.SetLeftCol(5);
    EXPECT_EQ(grid.LeftCol(), 5);
    grid.SetLeftCol(0);
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_TRUE(grid.ColIsVisible(0));
}

TEST_F(FlexGridEvents, CodeWritingTheEditedCellClosesTheEditor)
{
    // As a chooser does after a double-click: the written name must survive.
    grid.Select(1, 0, 1, 0);
    ASSERT_TRUE(grid.EditCell());
    grid.SetTextMatrix(1, 0, "Chosen");
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_FALSE(grid.FinishEditing());
    EXPECT_EQ(grid.TextMatrix(1, 0), "Chosen");

    // Writes elsewhere leave the editor open.
    ASSERT_TRUE(grid.EditCell());
    grid.SetTextMatrix(2, 0, "other");
    grid.SetTextMatrix(1, 0, "Chosen");
    EXPECT_TRUE(grid.IsEditing());
    grid.CancelEdit();
}

TEST_F(FlexGridEvents, LeavingTheGridCommitsTheEdit)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *other = new QLineEdit(&window);
    grid.setParent(&window);
    layout->addWidget(&grid);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid.setFocus();
    grid.Select(2, 1, 2, 1);
    ASSERT_TRUE(grid.EditCell());
    QTest::keyClicks(QApplication::focusWidget(), "7");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(2, 1), "7");
    EXPECT_EQ(log.back(), "After 2,1 7");
    grid.setParent(nullptr);
}

// Tab walks the cells row by row and leaves the grid after its last cell, Shift+Tab
// before its first, with or without an open editor: the keyboard is never trapped.
TEST_F(FlexGridEvents, TabLeavesTheGridAtItsEndsAndWrapsRowsInBetween)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *after = new QLineEdit(&window);
    grid.setParent(&window);
    layout->addWidget(before);
    layout->addWidget(&grid);
    layout->addWidget(after);
    QWidget::setTabOrder(before, &grid);
    QWidget::setTabOrder(&grid, after);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct {
        int row, col;
        bool editing;
        Qt::KeyboardModifiers modifiers;
        int toRow, toCol; // where the current cell goes; -1: the focus left the grid
        QWidget *focus;
    } cases[] = {
        {1, 0, false, Qt::NoModifier, 1, 1, &grid},
        {1, 2, false, Qt::NoModifier, 2, 0, &grid},       // row end: on to the next row
        {2, 0, false, Qt::ShiftModifier, 1, 2, &grid},    // row start: back to the row above
        {3, 2, false, Qt::NoModifier, -1, -1, after},     // last cell
        {1, 0, false, Qt::ShiftModifier, -1, -1, before}, // first cell
        {3, 1, true, Qt::NoModifier, 3, 2, &grid},
        {3, 2, true, Qt::NoModifier, -1, -1, after},
        {1, 0, true, Qt::ShiftModifier, -1, -1, before},
    };
    for (const auto &c : cases) {
        grid.setFocus();
        grid.Select(c.row, c.col, c.row, c.col);
        QWidget *target = &grid;
        if (c.editing) {
            ASSERT_TRUE(grid.EditCell());
            target = QApplication::focusWidget();
        }
        QTest::keyClick(target, Qt::Key_Tab, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.row << "," << c.col << " editing " << c.editing;
        EXPECT_FALSE(grid.IsEditing());
        if (c.toRow >= 0) {
            EXPECT_EQ(grid.Row(), c.toRow) << c.row << "," << c.col;
            EXPECT_EQ(grid.Col(), c.toCol) << c.row << "," << c.col;
        }
    }
    grid.setParent(nullptr);
}

// AutoSize keeps the widths it has measured; a column still takes the width a grid measuring
// afresh gives it after each change of a cell's text, bold or italic, or of the grid's font.
TEST(FlexGridSizes, AutoSizeFollowsEveryChangeOfTextStyleAndFont)
{
    FlexGrid kept;
    const QFont plain = kept.font();
    QFont large = plain;
    large.setPointSizeF(plain.pointSizeF() * 2);
    // Each step but the italic one changes the width, so a width kept too long shows (the
    // test platform's italic is as wide as its upright).
    const struct {
        const char *what;
        QString text;
        bool bold, italic;
        QFont font;
        bool changes;
    } steps[] = {
        {"first", QStringLiteral("Cascade pellets"), false, false, plain, true},
        {"made bold", QStringLiteral("Cascade pellets"), true, false, plain, true},
        {"made italic", QStringLiteral("Cascade pellets"), true, true, plain, false},
        {"another text", QStringLiteral("Hallertauer Mittelfrueh"), true, true, plain, true},
        {"a larger font", QStringLiteral("Hallertauer Mittelfrueh"), true, true, large, true},
        {"the font back, plain", QStringLiteral("Hallertauer Mittelfrueh"), false, false, plain, true},
    };
    auto fill = [](FlexGrid &grid, const auto &step) {
        grid.setFont(step.font);
        grid.SetCols(1);
        grid.SetRows(2);
        grid.SetTextMatrix(0, 0, QStringLiteral("Hop"));
        grid.SetTextMatrix(1, 0, step.text);
        grid.SetCellFontBold(1, 0, 1, 0, step.bold);
        grid.SetCellFontItalic(1, 0, 1, 0, step.italic);
        grid.AutoSize(0);
    };
    int before = 0;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        fill(kept, step);
        FlexGrid fresh;
        fill(fresh, step);
        EXPECT_EQ(kept.ColWidth(0), fresh.ColWidth(0));
        if (step.changes)
            EXPECT_NE(kept.ColWidth(0), before);
        before = kept.ColWidth(0);
    }
}

// Check boxes off the left edge of their cells (the grid draws those itself) are drawn by
// the style once for each look, however many the grid shows and however often it paints.
TEST(FlexGridPainting, CheckBoxesAreDrawnByTheStyleOnceForEachLook)
{
    struct CountingStyle : QProxyStyle {
        CountingStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
        void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const override
        {
            if (element == PE_IndicatorItemViewItemCheck)
                ++checkBoxes;
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        mutable int checkBoxes = 0;
    } style;
    // The pictures are kept by the style's address, which an earlier run's style may have
    // had: start with none kept, so every look is drawn here.
    QPixmapCache::clear();
    FlexGrid grid;
    grid.setStyle(&style);
    grid.resize(300, 300);
    grid.SetCols(3);
    grid.SetRows(9);
    for (int row = 1; row < 9; ++row) {
        for (int col = 1; col < 3; ++col) {
            grid.Data().SetCellChecked(row, col, row % 2 ? flexChecked : flexUnchecked);
            grid.Data().SetCellPictureAlignment(row, col, flexAlignCenterCenter);
        }
    }
    grid.show();
    QImage first(grid.size(), QImage::Format_ARGB32_Premultiplied);
    grid.render(&first);
    // Checked and not, each also in the current cell, which shows selected.
    EXPECT_GT(style.checkBoxes, 0);
    EXPECT_LE(style.checkBoxes, 4);
    const int drawn = style.checkBoxes;
    QImage again(grid.size(), QImage::Format_ARGB32_Premultiplied);
    grid.render(&again);
    EXPECT_EQ(style.checkBoxes, drawn);
    EXPECT_EQ(again, first);
    grid.setStyle(nullptr);
}

// A checked box and an unchecked one look apart wherever the cell places them, the kept
// pictures as well as the style's own; a box clicked over shows its new look.
TEST(FlexGridPainting, CheckedAndUncheckedBoxesLookApartWhereverTheyStand)
{
    const struct {
        const char *what;
        FlexAlign align;
    } places[] = {
        {"left, by the style", flexAlignLeftCenter},
        {"centre", flexAlignCenterCenter},
        {"right bottom", flexAlignRightBottom},
    };
    for (const auto &place : places) {
        SCOPED_TRACE(place.what);
        FlexGrid grid;
        grid.resize(300, 300);
        grid.SetCols(3);
        grid.SetRows(6);
        // Rows 2 to 5 checked, unchecked, checked, unchecked; the current cell apart.
        for (int row = 2; row < 6; ++row) {
            grid.Data().SetCellChecked(row, 1, row % 2 ? flexUnchecked : flexChecked);
            grid.Data().SetCellPictureAlignment(row, 1, place.align);
        }
        grid.Select(1, 0, 1, 0);
        grid.show();
        auto cells = [&grid] {
            QImage whole(grid.size(), QImage::Format_ARGB32_Premultiplied);
            grid.render(&whole);
            std::vector<QImage> images;
            for (int row = 2; row < 6; ++row)
                images.push_back(whole.copy(grid.ColPos(1), grid.RowPos(row), grid.ColWidth(1), grid.RowHeight(row)));
            return images;
        };
        const std::vector<QImage> first = cells();
        EXPECT_TRUE(first[0] == first[2]) << "two checked boxes";
        EXPECT_TRUE(first[1] == first[3]) << "two unchecked boxes";
        EXPECT_TRUE(first[0] != first[1]) << "a checked box and an unchecked one";
        grid.Data().SetCellChecked(2, 1, flexUnchecked);
        grid.Data().SetCellChecked(3, 1, flexChecked);
        const std::vector<QImage> turned = cells();
        EXPECT_TRUE(turned[0] == first[1]) << "checked turned unchecked";
        EXPECT_TRUE(turned[1] == first[0]) << "unchecked turned checked";
    }
}

// A cell's drop-down list opens as wide as its longest entry, however narrow the column,
// whether the list lets the user type or not and whether it scrolls or not.
TEST(FlexGridLists, ADropDownListIsAsWideAsItsLongestEntry)
{
    QString many;
    for (int i = 0; i < 30; ++i)
        many += QStringLiteral("|Entry %1").arg(i);
    const struct {
        const char *what;
        QString list;
    } cases[] = {
        {"typing allowed",
         QStringLiteral("|During Boil|After Boil while Wort cools|After cooled Wort placed in Fermentor|After pitching "
                        "Yeast to Primary|After racking to Secondary|Before Bottling")},
        {"entries only", QStringLiteral("#0;Pellet|#1;Plug|#2;Leaf pressed into whole cones for the dry hop")},
        {"a list that scrolls", many + QStringLiteral("|After cooled Wort placed in Fermentor")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FlexGrid grid;
        grid.SetCols(2);
        grid.SetRows(3);
        grid.SetColWidth(1, 40);
        grid.SetColComboList(1, c.list);
        grid.resize(300, 150);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.Select(1, 1, 1, 1);
        QTest::keyClick(&grid, Qt::Key_F2);
        ASSERT_TRUE(grid.IsEditing());
        auto *combo = grid.findChild<QComboBox *>();
        ASSERT_NE(combo, nullptr);
        ClickComboArrow(*combo);
        QApplication::processEvents();
        ASSERT_TRUE(combo->view()->isVisible());
        EXPECT_EQ(CutTexts(*combo->view()), "");
        EXPECT_LE(combo->view()->window()->width(), combo->screen()->availableGeometry().width());
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        grid.CancelEdit();
    }
}

// The arrow of a list cell opens its list at the first click as at every later one, and
// Alt+Down as well; the list's own focus keeps the edit open until an entry is taken.
TEST(FlexGridLists, ArrowOfAListCellOpensTheListEveryTime)
{
    for (const QString &list : {QString("Mashed|Boiled|Pitched Yeast"), QString("|Mashed|Boiled|Pitched Yeast")}) {
        // A new grid each time: the first opening of its list is the one that failed.
        FlexGrid grid;
        grid.SetCols(2);
        grid.SetRows(4);
        grid.SetColComboList(1, list);
        grid.resize(400, 200);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        auto *combo = grid.findChild<QComboBox *>();
        ASSERT_NE(combo, nullptr);
        for (int row = 1; row <= 3; ++row) {
            SCOPED_TRACE(list.toStdString() + ", row " + std::to_string(row));
            grid.Select(row, 1, row, 1);
            QTest::keyClick(&grid, Qt::Key_F2);
            ASSERT_TRUE(grid.IsEditing());
            ClickComboArrow(*combo);
            QApplication::processEvents();
            EXPECT_TRUE(grid.IsEditing());
            ASSERT_TRUE(combo->view()->isVisible());
            // The entry taken from the list is what the cell gets.
            QTest::keyClick(combo->view(), Qt::Key_End);
            QTest::keyClick(combo->view(), Qt::Key_Return);
            EXPECT_FALSE(combo->view()->isVisible());
            ASSERT_TRUE(grid.IsEditing());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_FALSE(grid.IsEditing());
            EXPECT_EQ(grid.TextMatrix(row, 1), "Pitched Yeast");
        }
        // Alt+Down opens it as well.
        QTest::keyClick(&grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        EXPECT_TRUE(combo->view()->isVisible());
        EXPECT_TRUE(grid.IsEditing());
        QTest::keyClick(combo->view(), Qt::Key_Escape);
        grid.CancelEdit();
    }
}
