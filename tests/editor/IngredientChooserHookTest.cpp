// Where a document opens the ingredient chooser: a double-click on the name cell of a
// grid that has one (the brew log's notes of a pitched yeast), and the "..." button
// beside the style box; each with the record kind and the name to preselect.
#include "DocumentWindowTestFixture.h"

#include "editor/IngredientChooserHook.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// One call of the chooser hook as the fixture saw it: the record kind the document asked for and
// the name it wants preselected.
struct Opened {
    int kind;
    QString value;
};

// Replaces the chooser with a recording hook for each test, so a double-click or button press
// shows no window and leaves its request in opened; TearDown puts the earlier hook back.
class IngredientChooserHookTest : public DocumentWindowFixture
{
protected:
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        // When the base fixture has already failed fatally, no hook is installed and no document
        // is made.
        if (HasFatalFailure())
            return;
        // The hook checks that each request names this fixture's document. It reads doc when it is
        // called, not when it is installed. m_previous keeps the hook that was in place before.
        m_previous = SetIngredientChooserHook([this](int kind, const QString &value, frmDocument *target) {
            EXPECT_EQ(target, doc);
            opened.push_back({kind, value});
        });
        doc = &NewDoc();
        // A sized, shown window lets the grids lay out their cells, so visualRect gives a real
        // position for the mouse to land on.
        doc->resize(1000, 700);
        doc->show();
    }
    void TearDown() override { SetIngredientChooserHook(m_previous); }

    // Double-clicks a cell as the user does: the click makes it the current cell.
    void DoubleClick(FlexGrid *grid, int tab, int row, int col)
    {
        // Switches to the page that holds the grid and lets the events run, so the grid is visible
        // before its cell is measured.
        Inside(doc)->SSTab1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        // The model has no fixed rows, so grid row r is model row r - FixedRows(); with one fixed
        // row, grid row 3 is model row 2.
        const QRect cell = grid->visualRect(grid->model()->index(row - grid->FixedRows(), col));
        ASSERT_TRUE(cell.isValid()) << grid->objectName().toStdString() << " " << row << "," << col;
        grid->Select(row, col, row, col);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // A double-click can also open the cell editor; cancelling it keeps the cell's text as set
        // for the next case.
        if (grid->IsEditing())
            grid->CancelEdit();
    }

    frmDocument *doc = nullptr;
    std::vector<Opened> opened;

private:
    IngredientChooserHook m_previous;
};

TEST_F(IngredientChooserHookTest, NameCellsOpenTheChooserOfTheirKindWithTheirText)
{
    struct Case {
        FlexGrid *DocumentInside::*grid;
        int tab;
        int row; // -1: a new data row
        int col;
        const char *text;
        int kind; // -1: nothing opens
        const char *value;
    };
    // Only the name column opens a chooser: column 0 of the ingredient grids, or column 1 of water
    // rows 1 and 2. An empty name still opens one, with an empty value. Amount columns and water
    // row 4 open nothing.
    const Case cases[] = {
        {&DocumentInside::gridGrain, 1, -1, 0, "Munich Malt", 1, "Munich Malt"},
        {&DocumentInside::gridGrain, 1, -1, 1, "2 lb", -1, ""},
        {&DocumentInside::gridExtract, 2, -1, 0, "Light DME", 2, "Light DME"},
        {&DocumentInside::gridHops, 3, -1, 0, "Cascade", 3, "Cascade"},
        {&DocumentInside::gridWater, 4, 1, 1, "Burton", 5, "Burton"},
        {&DocumentInside::gridWater, 4, 2, 1, "", 5, ""},
        {&DocumentInside::gridWater, 4, 4, 1, "", -1, ""}, // treatment needed
        {&DocumentInside::gridTreatment, 4, -1, 0, "Gypsum", 6, "Gypsum"},
        {&DocumentInside::gridTreatment, 4, -1, 1, "2 g", -1, ""},
        {&DocumentInside::gridPriming, 5, -1, 0, "Corn Sugar", 7, "Corn Sugar"},
    };
    for (const Case &c : cases) {
        FlexGrid *grid = Inside(doc)->*c.grid;
        SCOPED_TRACE(grid->objectName().toStdString() + " " + c.text);
        opened.clear();
        // Cases with a fixed row use it; the others append a fresh data row.
        const int row = c.row >= 0 ? c.row : AddRow(*doc, grid);
        grid->SetTextMatrix(row, c.col, QString::fromLatin1(c.text));
        DoubleClick(grid, c.tab, row, c.col);
        if (c.kind < 0) {
            EXPECT_TRUE(opened.empty());
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].kind, c.kind);
        EXPECT_EQ(opened[0].value, QString::fromLatin1(c.value));
    }
    // The closing rows hold no names.
    opened.clear();
    // The grain grid's last row and the priming grid's second-to-last row close the grid, so a
    // double-click on either must not call the hook.
    DoubleClick(Inside(doc)->gridGrain, 1, Inside(doc)->gridGrain->Rows() - 1, 0);
    DoubleClick(Inside(doc)->gridPriming, 5, Inside(doc)->gridPriming->Rows() - 2, 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(IngredientChooserHookTest, OnlyAPitchedYeastsNotesOpenTheYeastChooserWithTheYeastsName)
{
    FlexGrid *log = Inside(doc)->gridLog;
    const int pitched = AddRow(*doc, log);
    // Surrounding spaces and lower case in the action still count as a pitched yeast.
    log->SetTextMatrix(pitched, 1, QStringLiteral(" pitched yeast "));
    log->SetTextMatrix(pitched, 2, QStringLiteral("Clean Ale - Neutral strain"));
    const int mash = AddRow(*doc, log);
    log->SetTextMatrix(mash, 1, QStringLiteral("Mash"));
    log->SetTextMatrix(mash, 2, QStringLiteral("Clean Ale - Neutral strain"));

    DoubleClick(log, 7, mash, 2);
    EXPECT_TRUE(opened.empty());
    // Only the notes column counts. The action cell of the same row opens nothing, and neither do
    // the notes of a row with another action.
    DoubleClick(log, 7, pitched, 1);
    EXPECT_TRUE(opened.empty());
    DoubleClick(log, 7, pitched, 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, 4);
    // Only the part before " - " is passed on, so the description does not reach the chooser.
    EXPECT_EQ(opened[0].value, QStringLiteral("Clean Ale"));
}

TEST_F(IngredientChooserHookTest, TheStyleButtonOpensTheStyleChooserOnTheStyleBoxsText)
{
    Inside(doc)->SSTab1->setCurrentIndex(0);
    // click() on a disabled button does nothing, so the button is checked first. A new document's
    // style box reads "(None)".
    ASSERT_TRUE(Inside(doc)->cmdBrowseStyles->isEnabled());
    Inside(doc)->cmdBrowseStyles->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, 0);
    EXPECT_EQ(opened[0].value, Inside(doc)->cmbStyle->currentText());
    EXPECT_EQ(opened[0].value, QStringLiteral("(None)"));
}

} // namespace
