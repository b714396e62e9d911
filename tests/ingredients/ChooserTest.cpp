// The ingredient chooser: preselection, what OK hands to the recipe window, the grain
// header rule, the style-folder pane, View and the keys, and a first size that shows
// the texts whole.
#include "DocumentFill.h"
#include "IngredientTestFixture.h"
#include "ItemViewFit.h"

#include "ingredients/IngredientEditor.h"
#include "ingredients/IngredientList.h"
#include "ingredients/RecordKinds.h"
#include "ingredients/frmLvShow.h"
#include "library/MWTree.h"
#include "platform/FlexGrid.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

class ChooserTest : public IngredientTest
{
protected:
    ChooserTest()
    {
        // Four hops, whose usage letters give a different order than their names. Two grain types,
        // each with grains. Three yeasts: one with a description, one with a NULL description and
        // one with an empty one. One style folder, 3, holding two styles, while Lager sits in
        // folder 0.
        db.exec(QStringLiteral(
            "INSERT INTO HOPS (NAME, USAGE) VALUES ('Vienna', 'a'), ('Munich Malt', 'c'), ('Crystal 40', 'b'),"
            "('Pale Ale', 'd');"
            "INSERT INTO GRAIN_TYPES (ID, NAME, GRAIN) VALUES (1, 'Base Malt', 1), (2, 'Crystal', 1);"
            "INSERT INTO GRAINS (GRAIN, NAME, GRAIN_TYPE) VALUES (1, 'Munich Malt', 1), (1, 'Pale', 1),"
            "(1, 'Crystal 40', 2);"
            "INSERT INTO YEAST (NAME, DESCR) VALUES ('Clean Ale', 'Neutral strain'), ('Bare', NULL), ('Empty', '');"
            "INSERT INTO FOLDERS (ID, NAME, STYLE) VALUES (3, 'Ales', 1);"
            "INSERT INTO STYLES (NAME, FOLDER_ID) VALUES ('Bitter', 3), ('Mild', 3), ('Lager', 0)"));
        // Reloads the recipe tree so the style chooser's folder pane sees folder 3.
        LoadRecipeTree();
    }
    // The style chooser of a recipe window whose style is `style`.
    void OpenStyles(const QString &style)
    {
        // Each call makes a new chooser, and the unique_ptr destroys the one opened before.
        chooser = std::make_unique<frmLvShow>();
        // ViewType, ActiveStyle and DefaultValue are all set before show(), because showing the
        // window fills it from them.
        chooser->ViewType = rkStyle;
        chooser->ActiveStyle = style;
        chooser->DefaultValue = style;
        chooser->show();
    }
    // Looks up a folder node by its tree key, such as "G:3" for the folder with ID 3.
    QTreeWidgetItem *Node(const char *key) const
    {
        return FindTreeItem(chooser->treeFolders, QString::fromLatin1(key));
    }

    frmLvShow &Open(int kind, const QString &defaultValue = QString(), frmDocument *parent = nullptr)
    {
        chooser = std::make_unique<frmLvShow>();
        chooser->ViewType = kind;
        chooser->DefaultValue = defaultValue;
        chooser->ParentForm = parent;
        chooser->show();
        return *chooser;
    }
    // Gives the text of the selected row, the value OK would pass on.
    QString Selected() const { return chooser->lvItems->RowText(chooser->lvItems->SelectedRow()); }
    QStringList Rows() const
    {
        QStringList rows;
        for (int r = 0; r < chooser->lvItems->RowCount(); ++r)
            rows << chooser->lvItems->RowText(r);
        return rows;
    }

    std::unique_ptr<frmLvShow> chooser;
};

TEST_F(ChooserTest, PreselectsTheEqualOrTheGreatestRowBelowTheValue)
{
    struct Case {
        const char *value;
        const char *selected;
    };
    // Hop names ascending are Crystal 40, Munich Malt, Pale Ale, Vienna. "pale ale" and "MUNICH
    // MALT" match a name ignoring case. "Munich" sorts below "Munich Malt", so Crystal 40 is the
    // greatest row below it. "" and "AAA" have no row below them and fall back to the first row.
    // "zzz" lands on the last row.
    const Case cases[] = {
        {"pale ale", "Pale Ale"}, {"Munich", "Crystal 40"}, {"", "Crystal 40"},
        {"AAA", "Crystal 40"},    {"zzz", "Vienna"},        {"MUNICH MALT", "Munich Malt"},
    };
    for (const Case &c : cases) {
        Open(rkHop, QString::fromLatin1(c.value));
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select Hop Variety"));
        EXPECT_EQ(Selected(), QString::fromLatin1(c.selected)) << c.value;
    }
    // Even with row 3 selected, an empty value resets the selection to row 0.
    chooser->lvItems->SelectRow(3);
    chooser->SelectClosestItem(QString());
    EXPECT_EQ(chooser->lvItems->SelectedRow(), 0);
}

TEST_F(ChooserTest, OkHandsTheChoiceToTheRecipeWindow)
{
    frmDocument doc;
    // A new row is inserted in each grid and selected: column 0 of the grain row and column 2 of
    // the log row. These selections decide where OK writes the chosen name.
    const int grainRow = InsertDataRow(Inside(doc).gridGrain, Inside(doc).ClosingRows(Inside(doc).gridGrain));
    Inside(doc).gridGrain->Select(grainRow, 0, grainRow, 0);
    const int logRow = InsertDataRow(Inside(doc).gridLog, Inside(doc).ClosingRows(Inside(doc).gridLog));
    Inside(doc).gridLog->Select(logRow, 2, logRow, 2);

    Open(rkGrain, QStringLiteral("munich malt"), &doc);
    EXPECT_EQ(Selected(), QStringLiteral("Munich Malt"));
    chooser->cmdOK->click();
    EXPECT_EQ(Inside(doc).gridGrain->TextMatrix(grainRow, 0), QStringLiteral("Munich Malt"));

    struct Case {
        const char *yeast;
        const char *reaches;
    };
    // A yeast reaches the log as "name - description", or as the bare name when the description is
    // NULL or empty.
    for (const Case &c :
         {Case{"Clean Ale", "Clean Ale - Neutral strain"}, Case{"Bare", "Bare"}, Case{"Empty", "Empty"}}) {
        // The chooser is shown modally here. The driver confirms its title and presses Return on
        // the list, which triggers the default OK button.
        ModalDriver driver([](QDialog &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Yeast"));
            QTest::keyClick(static_cast<frmLvShow &>(d).lvItems, Qt::Key_Return); // OK is the default button
        });
        ShowIngredientChooser(rkYeast, QString::fromLatin1(c.yeast), &doc);
        EXPECT_EQ(driver.Shown(), 1);
        EXPECT_EQ(Inside(doc).gridLog->TextMatrix(logRow, 2), QString::fromLatin1(c.reaches));
    }

    Open(rkYeast, QStringLiteral("Bare"), &doc);
    chooser->cmdCancel->click();
    // The cell still holds "Empty" from the last yeast case, so the Bare chooser's Cancel wrote
    // nothing.
    EXPECT_EQ(Inside(doc).gridLog->TextMatrix(logRow, 2), QStringLiteral("Empty")) << "Cancel passes nothing";
    Open(rkHop, QStringLiteral("Vienna"));
    chooser->cmdOK->click(); // no recipe window: nothing to pass, the chooser just closes
    EXPECT_FALSE(chooser->isVisible());
}

TEST_F(ChooserTest, GrainHeaderRowsCannotBeChosen)
{
    Open(rkGrain);
    // Each grain type appears as a header row above its grains. Base Malt is selected first, yet
    // OK and View stay off for it.
    EXPECT_EQ(Rows(), QStringList({"Base Malt", "Munich Malt", "Pale", "Crystal", "Crystal 40"}));
    EXPECT_EQ(chooser->lvItems->SelectedRow(), 0);
    EXPECT_FALSE(chooser->cmdOK->isEnabled());
    EXPECT_FALSE(chooser->cmdView->isEnabled());
    chooser->lvItems->SelectRow(2);
    EXPECT_TRUE(chooser->cmdOK->isEnabled() && chooser->cmdView->isEnabled());
    chooser->lvItems->SelectRow(3);
    EXPECT_FALSE(chooser->cmdOK->isEnabled());
    // Header clicks do not reorder the groups.
    QTest::mouseClick(chooser->lvItems->header()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(chooser->lvItems->RowText(0), QStringLiteral("Base Malt"));

    // The extract table holds no rows, so the list is empty and both buttons stay disabled.
    Open(rkExtract);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select Extract"));
    EXPECT_EQ(chooser->lvItems->RowCount(), 0);
    EXPECT_FALSE(chooser->cmdOK->isEnabled() || chooser->cmdView->isEnabled());
}

TEST_F(ChooserTest, HeaderClicksSortOtherKinds)
{
    Open(rkHop);
    QHeaderView *header = chooser->lvItems->header();
    const auto click = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    // The name column is already the sort column, so clicking it flips the order to descending.
    click(0);
    EXPECT_EQ(Rows(), QStringList({"Vienna", "Pale Ale", "Munich Malt", "Crystal 40"}));
    // A new column keeps the descending direction. Usages d, c, b, a give Pale Ale, Munich Malt,
    // Crystal 40, Vienna.
    click(2);
    EXPECT_EQ(Rows(), QStringList({"Pale Ale", "Munich Malt", "Crystal 40", "Vienna"})) << "by usage, still descending";
    click(2);
    EXPECT_EQ(Rows(), QStringList({"Vienna", "Crystal 40", "Munich Malt", "Pale Ale"}));
}

TEST_F(ChooserTest, StylesOpenOnTheFolderOfTheActiveStyle)
{
    chooser = std::make_unique<frmLvShow>();
    chooser->ViewType = rkStyle;
    chooser->ActiveStyle = QStringLiteral("lager");
    chooser->DefaultValue = QStringLiteral("Lager");
    // The width is read before show(). Showing a style chooser adds the folder pane and widens the
    // window.
    const int narrow = chooser->width();
    chooser->show();
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Select Style"));
    EXPECT_TRUE(chooser->treeFolders->isVisible());
    EXPECT_GT(chooser->width(), narrow) << "widened by the folder pane";
    // The style-folder part of the recipe tree: its two top nodes, the user's folders, no styles.
    ASSERT_EQ(chooser->treeFolders->topLevelItemCount(), 2);
    EXPECT_EQ(chooser->treeFolders->topLevelItem(0)->text(0), QStringLiteral("All Styles"));
    EXPECT_EQ(chooser->treeFolders->topLevelItem(0)->childCount(), 0);
    ASSERT_NE(Node("G:3"), nullptr);
    // Folder 3 hangs under G:0, and G:0 is the only parent of user folders.
    EXPECT_EQ(Node("G:3")->parent(), Node("G:0"));
    EXPECT_EQ(Node("G:0")->childCount(), 1);
    // The active style "lager" is matched ignoring case to Lager in folder 0, so G:0 opens current
    // and expanded and lists only Lager.
    EXPECT_EQ(chooser->treeFolders->currentItem(), Node("G:0"));
    EXPECT_TRUE(Node("G:0")->isExpanded());
    EXPECT_EQ(Rows(), QStringList({"Lager"}));

    // G:-1 lists every style, and clicking a folder leaves the selection on row 0 instead of
    // looking for the default name.
    chooser->treeFolders_NodeClick(Node("G:-1"));
    EXPECT_EQ(Rows(), QStringList({"Bitter", "Lager", "Mild"}));
    EXPECT_EQ(chooser->lvItems->SelectedRow(), 0) << "no name is sought after a folder click";
    chooser->treeFolders_NodeClick(Node("G:3"));
    EXPECT_EQ(Rows(), QStringList({"Bitter", "Mild"}));

    // With Lager gone, folder 0 becomes empty, so the list is empty and OK and View are disabled.
    db.exec(QStringLiteral("DELETE FROM STYLES WHERE FOLDER_ID = 0"));
    chooser->treeFolders_NodeClick(Node("G:0"));
    EXPECT_EQ(chooser->lvItems->RowCount(), 0);
    EXPECT_FALSE(chooser->cmdOK->isEnabled() || chooser->cmdView->isEnabled());

    // A style in a folder: the chooser opens there.
    OpenStyles(QStringLiteral("Mild"));
    EXPECT_EQ(chooser->treeFolders->currentItem(), Node("G:3"));
    EXPECT_EQ(Selected(), QStringLiteral("Mild"));

    // A folder the pane does not show opens on all styles, that node selected.
    db.exec(QStringLiteral("UPDATE STYLES SET FOLDER_ID = 42 WHERE NAME = 'Mild'"));
    OpenStyles(QStringLiteral("Mild"));
    EXPECT_EQ(chooser->treeFolders->currentItem(), Node("G:-1"));
    EXPECT_EQ(Rows(), QStringList({"Bitter", "Mild"}));
    EXPECT_EQ(Selected(), QStringLiteral("Mild"));

    // Other kinds hide the folder pane.
    Open(rkHop);
    EXPECT_FALSE(chooser->treeFolders->isVisible());
}

TEST_F(ChooserTest, TheListFollowsTheFolderChosenWithTheKeysOrTheMouse)
{
    OpenStyles(QStringLiteral("Lager"));
    // The window must be active before the key presses, or they would not reach the tree.
    chooser->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(chooser.get()));
    EXPECT_EQ(Selected(), QStringLiteral("Lager")) << "the opening folder keeps the preselection";
    QTreeWidget *tree = chooser->treeFolders;
    tree->setFocus();
    // Expected after each key: Down from G:0 goes to its child G:3, Up returns to G:0, Up again
    // reaches G:-1 at the top, and End jumps to G:3, the last visible node. Each move refills the
    // list and selects row 0.
    const struct {
        Qt::Key key;
        const char *folder;
        QStringList rows;
    } steps[] = {
        {Qt::Key_Down, "G:3", {"Bitter", "Mild"}},
        {Qt::Key_Up, "G:0", {"Lager"}},
        {Qt::Key_Up, "G:-1", {"Bitter", "Lager", "Mild"}},
        {Qt::Key_End, "G:3", {"Bitter", "Mild"}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.folder);
        QTest::keyClick(tree, step.key);
        EXPECT_EQ(tree->currentItem(), Node(step.folder));
        EXPECT_EQ(Rows(), step.rows);
        EXPECT_EQ(chooser->lvItems->SelectedRow(), 0);
        EXPECT_TRUE(chooser->cmdOK->isEnabled());
    }
    // The mouse path is checked on its own: clicking the centre of the G:-1 row must refill the
    // list the same way the keys do.
    const QRect all = tree->visualItemRect(Node("G:-1"));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, all.center());
    EXPECT_EQ(Rows(), QStringList({"Bitter", "Lager", "Mild"}));
}

TEST_F(ChooserTest, ViewShowsTheRecordReadOnlyAndF1AsksForTheKindsHelp)
{
    // The default "Munich Malt" preselects the hop row that View will open.
    Open(rkHop, QStringLiteral("Munich Malt"));
    {
        // View opens the editor read-only: OK is hidden and Cancel is relabelled to close it.
        ModalDriver driver([&](QDialog &d) {
            auto &editor = static_cast<IngredientEditor &>(d);
            EXPECT_EQ(editor.LoadedName(), QStringLiteral("Munich Malt"));
            EXPECT_FALSE(editor.cmdOK->isVisible());
            EXPECT_EQ(editor.cmdCancel->text(), QStringLiteral("&Close"));
            editor.cmdCancel->click();
        });
        chooser->cmdView->click();
        EXPECT_EQ(driver.Shown(), 1);
    }
    EXPECT_TRUE(chooser->isVisible()) << "the chooser stays open";

    HelpRecorder help;
    // The recorded help key depends on the chooser's kind, in this case a hop.
    HelpRecorder::PressF1(chooser->lvItems);
    EXPECT_EQ(help.asked, QStringList{"frmLvShow/View3"});
}

TEST_F(ChooserTest, AFailingFillIsReported)
{
    // With the table dropped, filling a salt chooser fails. The error names the table, and OK
    // stays disabled.
    db.exec(QStringLiteral("DROP TABLE SALTS"));
    ScriptedMessages boxes;
    boxes.expectContaining(QStringLiteral("SALTS"), vbOK, QStringLiteral("Error!"));
    Open(rkSalt);
    EXPECT_FALSE(chooser->cmdOK->isEnabled());
}

// On the shipped database every chooser shows its names, group headings and columns whole
// at its first size, unless it is as wide as the screen allows; a wider window widens the
// columns (they fill the list) and the style pane's tree, and shows every text whole.
TEST_F(ChooserTest, EveryKindOpensWideEnoughForItsTextsAndGrowsWithTheWindow)
{
    UseShippedDatabase();
    LoadRecipeTree();
    // The loop steps through every kind from rkStyle to rkSugar, so those constants must be
    // consecutive.
    for (int kind = rkStyle; kind <= rkSugar; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        if (kind == rkStyle)
            OpenStyles(QStringLiteral("American Brown Ale")); // the folder of the brown and mild ales
        else
            Open(kind);
        frmLvShow &c = *chooser;
        ASSERT_GT(c.lvItems->RowCount(), 0);
        const int room = c.screen()->availableGeometry().width();
        EXPECT_LE(c.width(), room);
        // A window within 50 pixels of the screen width counts as capped by the screen, so cut
        // texts are not checked then.
        if (c.width() < room - 50) {
            EXPECT_EQ(CutTexts(*c.lvItems), "");
        }
        if (kind == rkStyle) {
            EXPECT_EQ(CutTexts(*c.treeFolders), "");
        }
        const int tree = c.treeFolders->width();
        // processEvents lets the layout run after the resize. Then the header must be at least as
        // long as the viewport, meaning the columns fill the list.
        c.resize(c.width() + 600, c.height() + 100);
        QCoreApplication::processEvents();
        EXPECT_GE(c.lvItems->header()->length(), c.lvItems->viewport()->width());
        EXPECT_EQ(CutTexts(*c.lvItems), "");
        if (kind == rkStyle) {
            EXPECT_GT(c.treeFolders->width(), tree + 100);
        }
    }
}

} // namespace
