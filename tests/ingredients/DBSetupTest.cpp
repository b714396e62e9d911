// The database set-up window: categories, the Edit and Delete states, deletions with
// their question, sorting by header clicks, New and Edit through the editors, and a
// first size that shows every category's texts whole.
#include "IngredientTestFixture.h"
#include "ItemViewFit.h"

#include "ingredients/IngredientEditor.h"
#include "ingredients/IngredientList.h"
#include "ingredients/IngredientServices.h"
#include "ingredients/RecordKinds.h"
#include "ingredients/frmDBSetup.h"
#include "platform/FlexGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>

namespace {

class DBSetupTest : public IngredientTest
{
protected:
    DBSetupTest()
    {
        // Three styles with types 0, 1 and 2. Two recipes linked to styles. Two grain types, where
        // Base Malt has only Pale and Crystal has two grains. Two hops.
        db.exec(QStringLiteral(
            "INSERT INTO STYLES (ID, NAME, TYPE) VALUES (1, 'Mild', 0), (2, 'Bock', 1), (3, 'Weizen', 2);"
            "INSERT INTO RECIPES (NAME, STYLE_ID) VALUES ('My Bock', 2), ('My Mild', 1);"
            "INSERT INTO GRAIN_TYPES (ID, NAME, GRAIN) VALUES (1, 'Base Malt', 1), (2, 'Crystal', 1);"
            "INSERT INTO GRAINS (GRAIN, NAME, GRAIN_TYPE) VALUES (1, 'Pale', 1), (1, 'Crystal 40', 2),"
            "(1, 'Baker''s Malt', 2);"
            "INSERT INTO HOPS (NAME, USAGE) VALUES ('Cascade', 'aroma'), ('Saaz', 'aroma')"));
    }

    frmDBSetup &Open()
    {
        setup = std::make_unique<frmDBSetup>();
        setup->show();
        return *setup;
    }
    // setCurrentIndex does not emit activated, which Qt reserves for user choices, so the signal
    // is emitted by hand to make the window load the category.
    void Category(int index)
    {
        setup->Combo1->setCurrentIndex(index);
        emit setup->Combo1->activated(index);
    }
    QStringList Rows() const
    {
        QStringList rows;
        for (int r = 0; r < setup->lvItems->RowCount(); ++r)
            rows << setup->lvItems->RowText(r);
        return rows;
    }
    void ClickHeader(int section)
    {
        QHeaderView *header = setup->lvItems->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }
    // True only when both Edit and Delete are enabled.
    bool EditAndDelete() const { return setup->cmdEdit->isEnabled() && setup->cmdDelete->isEnabled(); }

    std::unique_ptr<frmDBSetup> setup;
};

TEST_F(DBSetupTest, OpensOnTheStylesAndOffersTheEightCategories)
{
    Open();
    EXPECT_EQ(setup->windowTitle(), QStringLiteral("Database Setup"));
    QStringList entries;
    for (int i = 0; i < setup->Combo1->count(); ++i)
        entries << setup->Combo1->itemText(i);
    EXPECT_EQ(entries, QStringList({"Styles", "Grains", "Extracts", "Hops", "Yeasts", "Priming Sugars",
                                    "Water Profiles", "Treatment Salts"}));
    // Combo index i maps to the record kind at position i. The window's category order must match
    // this list.
    const int kinds[] = {rkStyle, rkGrain, rkExtract, rkHop, rkYeast, rkSugar, rkWater, rkSalt};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(frmDBSetup::CategoryKind(i), kinds[i]);
    // Styles load first, sorted by name, with the first row selected.
    EXPECT_EQ(Rows(), QStringList({"Bock", "Mild", "Weizen"}));
    EXPECT_EQ(setup->lvItems->SelectedRow(), 0);
    EXPECT_TRUE(EditAndDelete());

    // Index 4 is Yeasts and the table is empty. Nothing can be edited or deleted, but New stays
    // enabled.
    Category(4); // no yeasts
    EXPECT_EQ(setup->lvItems->headerItem()->text(0), QStringLiteral("Yeast Name"));
    EXPECT_FALSE(setup->cmdEdit->isEnabled() || setup->cmdDelete->isEnabled());
    EXPECT_TRUE(setup->cmdNew->isEnabled());
}

TEST_F(DBSetupTest, RunsModallyUntilEscCloses)
{
    // The window is shown modally. The driver checks the three styles, then presses Escape, which
    // closes the dialog and lets ShowDatabaseSetup return.
    ModalDriver driver([](QDialog &d) {
        auto &window = static_cast<frmDBSetup &>(d);
        EXPECT_EQ(window.lvItems->RowCount(), 3);
        QTest::keyClick(window.lvItems, Qt::Key_Escape);
    });
    ShowDatabaseSetup();
    EXPECT_EQ(driver.Shown(), 1);
}

TEST_F(DBSetupTest, GrainHeaderRowsDisableEditAndDelete)
{
    Open();
    Category(1);
    // Grain type headers come first within their group: Base Malt holds Pale, and Crystal holds
    // Baker's Malt and Crystal 40.
    EXPECT_EQ(Rows(), QStringList({"Base Malt", "Pale", "Crystal", "Baker's Malt", "Crystal 40"}));
    EXPECT_FALSE(setup->cmdEdit->isEnabled() || setup->cmdDelete->isEnabled());
    QTest::keyClick(setup->lvItems, Qt::Key_Return); // Edit is the default button, and disabled: nothing opens
    QTest::keyClick(setup->lvItems, Qt::Key_Delete); // nothing asked
    setup->lvItems->SelectRow(1);
    EXPECT_TRUE(EditAndDelete());
    // Row 2 is the Crystal header, so Edit turns off again.
    setup->lvItems->SelectRow(2);
    EXPECT_FALSE(setup->cmdEdit->isEnabled());
}

TEST_F(DBSetupTest, DeleteAsksFirstAndRemovesTheRecord)
{
    Open();
    Category(3);
    setup->lvItems->SelectRow(1);
    {
        ScriptedMessages boxes;
        // Answering No must leave both hops in place. The Delete key and the Delete button ask the
        // same question.
        boxes.expect(QStringLiteral("Are you sure you want to delete the hop variety 'Saaz'?"), vbNo,
                     QStringLiteral("Delete hop variety?"));
        QTest::keyClick(setup->lvItems, Qt::Key_Delete);
        EXPECT_EQ(Rows(), QStringList({"Cascade", "Saaz"}));
        boxes.expect(QStringLiteral("Are you sure you want to delete the hop variety 'Saaz'?"), vbYes);
        setup->cmdDelete->click();
    }
    EXPECT_EQ(Rows(), QStringList{"Cascade"});
    // After a deletion the selection goes back to row 0.
    EXPECT_EQ(setup->lvItems->SelectedRow(), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM HOPS")).toInt(), 1);
}

TEST_F(DBSetupTest, DeletingAGrainTakesItsTypeAlongOnlyWhenItWasTheLast)
{
    Open();
    Category(1);
    ScriptedMessages boxes;
    // Baker's Malt leaves Crystal 40 behind, so the Crystal type stays. Pale is the last Base Malt
    // grain, so its type is deleted with it.
    for (const char *name : {"Baker's Malt", "Pale"}) {
        setup->lvItems->SelectRow(int(Rows().indexOf(QString::fromLatin1(name))));
        boxes.expectContaining(QString::fromLatin1(name), vbYes, QStringLiteral("Delete grain?"));
        setup->cmdDelete->click();
    }
    EXPECT_EQ(Rows(), QStringList({"Crystal", "Crystal 40"}));
    EXPECT_EQ(Value(QStringLiteral("SELECT GROUP_CONCAT(NAME) FROM GRAIN_TYPES")).toString(),
              QStringLiteral("Crystal"));
}

TEST_F(DBSetupTest, AFailedDeletionChangesNothingAndSaysSo)
{
    // The trigger aborts every delete on GRAIN_TYPES. Pale is its type's last grain, so deleting
    // it must fail as a whole.
    db.exec(QStringLiteral(
        "CREATE TRIGGER KeepTypes BEFORE DELETE ON GRAIN_TYPES BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    Open();
    Category(1);
    setup->lvItems->SelectRow(1);
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Pale"), vbYes);
        boxes.expectContaining(QStringLiteral("The grain 'Pale' could not be deleted"), vbOK, QStringLiteral("Error!"));
        setup->cmdDelete->click();
    }
    // The grain row survives too, so the grain and its type are removed together or not at all.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM GRAINS WHERE NAME = 'Pale'")).toInt(), 1);
    EXPECT_EQ(Rows().size(), 5);
}

TEST_F(DBSetupTest, DeletingAStyleLeavesItsRecipesWithoutAStyle)
{
    // Putting every recipe in folder 0 and loading the tree before opening the window lets the
    // test check how the tree follows a style deletion.
    db.exec(QStringLiteral("UPDATE RECIPES SET FOLDER_ID = 0"));
    LoadRecipeTree();
    ListenToTheLibrary();
    Open();
    setup->lvItems->SelectRow(0);
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Are you sure you want to delete the style 'Bock'?"), vbYes,
                     QStringLiteral("Delete style?"));
        setup->cmdDelete->click();
        // A style deleted elsewhere meanwhile: nothing to delete, the list stays as it is.
        db.exec(QStringLiteral("DELETE FROM STYLES WHERE NAME = 'Mild'"));
        setup->lvItems->SelectRow(0);
        boxes.expectContaining(QStringLiteral("Mild"), vbYes);
        setup->cmdDelete->click();
    }
    EXPECT_EQ(Rows(), QStringList({"Mild", "Weizen"}));
    // Recipes of a deleted style get style 0. My Mild keeps style 1, because its style vanished
    // outside the window.
    EXPECT_EQ(Value(QStringLiteral("SELECT STYLE_ID FROM RECIPES WHERE NAME = 'My Bock'")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT STYLE_ID FROM RECIPES WHERE NAME = 'My Mild'")).toInt(), 1);
    // The recipe tree and the open recipe windows follow.
    EXPECT_FALSE(gTree->NodeExists(QStringLiteral("S:2:0")) || gTree->NodeExists(QStringLiteral("S:2:1")));
    const int bock = Value(QStringLiteral("SELECT ID FROM RECIPES WHERE NAME = 'My Bock'")).toInt();
    EXPECT_EQ(gTree->Node(QStringLiteral("R:%1:1").arg(bock)).Parent()->Key(), QStringLiteral("S:0:0"));
    // Only the window's deletion of Bock is heard. The direct SQL delete of Mild sends no notice.
    EXPECT_EQ(notices.heard, QStringList({"new style My Bock 0", "style deleted 2"}));
}

TEST_F(DBSetupTest, HeaderClicksSortAndANewColumnKeepsTheDirection)
{
    Open();
    ClickHeader(0);
    // A click on the current sort column flips it to descending.
    EXPECT_EQ(Rows(), QStringList({"Weizen", "Mild", "Bock"})) << "the name column is already the sort column";
    ClickHeader(1);
    // Types 2, 1, 0 in descending order give Weizen, Bock, Mild.
    EXPECT_EQ(Rows(), QStringList({"Weizen", "Bock", "Mild"})) << "by type, still descending";
    ClickHeader(1);
    EXPECT_EQ(Rows(), QStringList({"Mild", "Bock", "Weizen"}));
    ClickHeader(0);
    // A new column keeps the current ascending direction.
    EXPECT_EQ(Rows(), QStringList({"Bock", "Mild", "Weizen"}));
}

TEST_F(DBSetupTest, NewAndEditOpenTheEditorAndSelectTheSavedName)
{
    Open();
    EXPECT_TRUE(setup->cmdNew->isEnabled()) << "styles too";
    Category(3);
    {
        ModalDriver driver([](QDialog &d) {
            auto &editor = static_cast<IngredientEditor &>(d);
            EXPECT_FALSE(editor.cmdApply->isVisible()) << "a new record has no navigator";
            editor.Text1->setText(QStringLiteral("Hallertau"));
            editor.cmdOK->click();
        });
        // The Insert key acts as New. The editor saves Hallertau, and the list selects it at its
        // sorted place, row 1.
        QTest::keyClick(setup->lvItems, Qt::Key_Insert);
        EXPECT_EQ(driver.Shown(), 1);
    }
    EXPECT_EQ(Rows(), QStringList({"Cascade", "Hallertau", "Saaz"}));
    EXPECT_EQ(setup->lvItems->SelectedRow(), 1);
    {
        ModalDriver driver([](QDialog &d) {
            auto &editor = static_cast<IngredientEditor &>(d);
            EXPECT_EQ(editor.LoadedName(), QStringLiteral("Hallertau"));
            EXPECT_TRUE(editor.cmdApply->isVisible());
            editor.Text1->setText(QStringLiteral("Zeus"));
            editor.cmdOK->click();
        });
        // Return triggers Edit on the selected Hallertau. After the rename to Zeus it sorts last
        // and is selected at row 2.
        QTest::keyClick(setup->lvItems, Qt::Key_Return);
    }
    EXPECT_EQ(Rows(), QStringList({"Cascade", "Saaz", "Zeus"}));
    EXPECT_EQ(setup->lvItems->SelectedRow(), 2);
    {
        ModalDriver driver([](QDialog &d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("frmPrimingSugar"));
            static_cast<IngredientEditor &>(d).cmdCancel->click();
        });
        // Index 5 is Priming Sugars, which opens its own editor.
        Category(5);
        setup->cmdNew->click();
        EXPECT_EQ(driver.Shown(), 1);
    }
}

TEST_F(DBSetupTest, FailuresOfTheListAreReportedAndF1AsksForHelp)
{
    db.exec(QStringLiteral("DROP TABLE YEAST"));
    Open();
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("YEAST"), vbOK, QStringLiteral("Error!"));
        // With YEAST dropped, loading the category reports the failure and leaves Edit disabled.
        Category(4);
    }
    EXPECT_FALSE(setup->cmdEdit->isEnabled());
    HelpRecorder help;
    HelpRecorder::PressF1(setup->lvItems);
    EXPECT_EQ(help.asked, QStringList{"frmDBSetup/?"});
}

// On the shipped database the first size shows the names and columns of every category
// whole, unless the window is as wide as the screen allows; a category never resizes the
// window, and a wider window widens the columns (they fill the list).
TEST_F(DBSetupTest, OpensWideEnoughForEveryCategorysTextsAndTheColumnsGrowWithTheWindow)
{
    UseShippedDatabase();
    frmDBSetup &s = Open();
    // The first size is kept, because no category may resize the window.
    const QSize first = s.size();
    const int room = s.screen()->availableGeometry().width();
    EXPECT_LE(s.width(), room);
    for (int index = 0; index < s.Combo1->count(); ++index) {
        SCOPED_TRACE(s.Combo1->itemText(index).toStdString());
        Category(index);
        ASSERT_GT(s.lvItems->RowCount(), 0);
        // A window within 50 pixels of the screen width may be capped by the screen, so the check
        // for cut texts is skipped there.
        if (s.width() < room - 50) {
            EXPECT_EQ(CutTexts(*s.lvItems), "");
        }
        EXPECT_EQ(s.size(), first);
    }
    // After widening, every category must show its texts whole, and the columns must fill the
    // list.
    s.resize(s.width() + 400, s.height() + 100);
    QCoreApplication::processEvents();
    for (int index = 0; index < s.Combo1->count(); ++index) {
        SCOPED_TRACE(s.Combo1->itemText(index).toStdString());
        Category(index);
        EXPECT_EQ(CutTexts(*s.lvItems), "");
        EXPECT_GE(s.lvItems->header()->length(), s.lvItems->viewport()->width());
    }
}

} // namespace
