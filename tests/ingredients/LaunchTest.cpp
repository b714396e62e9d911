// The editor launch: which window opens for a kind, with or without navigator and Apply,
// read-only viewing, and what the caller learns when the window closes each way.
#include "IngredientTestFixture.h"

#include "ingredients/IngredientEditor.h"
#include "ingredients/IngredientList.h"
#include "ingredients/ListFillers.h"
#include "ingredients/ObjectNavigator.h"
#include "ingredients/RecordKinds.h"
#include "ingredients/ShowIngredientForm.h"
#include "ingredients/frmStyle.h"
#include "library/FolderChooser.h"
#include "platform/FlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture with three hops, Amarillo, Cascade and Saaz, listed in that order, two water profiles
// and one style that points at Burton.
class LaunchTest : public IngredientTest
{
protected:
    LaunchTest()
    {
        db.exec(QStringLiteral(
            "INSERT INTO HOPS (NAME, USAGE, AA_LO, AA_HI) VALUES ('Amarillo', 'aroma', 8, 11), ('Cascade', 'aroma', 4.5, 7),"
            "('Saaz', 'aroma', 3, 4.5);"
            "INSERT INTO WATER_PROFILES (NAME, CA, CO3, CL, MG, NA, SO4) VALUES ('Burton', 268, 0, 36, 62, 30, 638),"
            "('Pilsen', 7, 0, 5, 2, 2, 5);"
            "INSERT INTO STYLES (NAME, FOLDER_ID, TYPE, OG_LO, OG_HI, WATER_PROFILE, DESCR) VALUES "
            "('Pale Ale', 0, 0, 1.045, 1.06, 'Burton', 'hoppy')"));
        // The hop list is what the editors step through with the navigator.
        FillHopList(hops);
        // The recipe tree is built after the inserts, because it reads the database as it is at
        // that moment.
        LoadRecipeTree();
    }

    // The window handed to a ModalDriver is the editor that ShowIngredientForm opened.
    static IngredientEditor &Editor(QDialog &d) { return static_cast<IngredientEditor &>(d); }

    IngredientList hops;
};

TEST_F(LaunchTest, OtherKindsOpenNothing)
{
    // 8 and -1 open no window and leave the caller's name as it was.
    for (int kind : {8, -1}) {
        QString name = QStringLiteral("Cascade");
        EXPECT_FALSE(ShowIngredientForm(kind, name, false, &hops)); // the test main fails any modal window
        EXPECT_EQ(name, QStringLiteral("Cascade"));
    }
}

TEST_F(LaunchTest, ARecordFromAListGetsTheNavigatorAndApplyANewOneNeither)
{
    struct Seen {
        bool navigator, apply, ok;
        QString cancel;
    };
    Seen seen{};
    // The driver records which buttons the window shows before closing it with Cancel.
    ModalDriver driver([&](QDialog &d) {
        IngredientEditor &e = Editor(d);
        seen = {e.objNavView->isVisible(), e.cmdApply->isVisible(), e.cmdOK->isVisible(), e.cmdCancel->text()};
        e.cmdCancel->click();
    });
    QString name;
    // An empty name opens a new record: OK, but no navigator and no Apply.
    EXPECT_FALSE(ShowIngredientForm(rkHop, name, false, &hops));
    EXPECT_FALSE(seen.navigator || seen.apply);
    EXPECT_TRUE(seen.ok);

    name = QStringLiteral("Cascade");
    EXPECT_FALSE(ShowIngredientForm(rkHop, name, false, &hops));
    EXPECT_TRUE(seen.navigator && seen.apply && seen.ok);
    EXPECT_EQ(seen.cancel, QStringLiteral("&Cancel"));

    // Read-only viewing keeps the navigator but hides OK and Apply, and Cancel reads "&Close".
    EXPECT_FALSE(ShowIngredientForm(rkHop, name, true, &hops));
    EXPECT_TRUE(seen.navigator) << "a viewer still steps through the list";
    EXPECT_FALSE(seen.apply || seen.ok);
    EXPECT_EQ(seen.cancel, QStringLiteral("&Close"));
    EXPECT_EQ(name, QStringLiteral("Cascade"));
}

TEST_F(LaunchTest, TheNavigatorStepsTheEditorThroughTheListAndDropsEdits)
{
    // Row 1 is Cascade, the record being opened.
    hops.SelectRow(1);
    ModalDriver driver([&](QDialog &d) {
        IngredientEditor &e = Editor(d);
        EXPECT_EQ(e.Text1->text(), QStringLiteral("Cascade"));
        e.Text1->setText(QStringLiteral("Edited but not saved"));
        // Stepping to Saaz reloads the editor and drops the name edit without storing it.
        e.objNavView->cmdNext->click();
        EXPECT_EQ(e.Text1->text(), QStringLiteral("Saaz"));
        EXPECT_EQ(e.gridInfo->TextMatrix(1, 2), QStringLiteral("4.5"));
        // Next is disabled on the last row of the list.
        EXPECT_FALSE(e.objNavView->cmdNext->isEnabled());
        e.objNavView->cmdFirst->click();
        EXPECT_EQ(e.LoadedName(), QStringLiteral("Amarillo"));
        e.cmdCancel->click();
    });
    QString name = QStringLiteral("Cascade");
    EXPECT_FALSE(ShowIngredientForm(rkHop, name, false, &hops));
    // The first record was the last one loaded, so the caller's list is left on row 0.
    EXPECT_EQ(hops.SelectedRow(), 0) << "the caller's list follows the navigator";
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM HOPS")).toInt(), 3);
}

// ShowIngredientForm returns true only if OK or Apply stored something; the caller's name becomes
// what was stored, or the last name typed after Apply.
TEST_F(LaunchTest, ClosingEachWayTellsTheCallerWhetherSomethingWasSaved)
{
    struct Case {
        const char *how;
        std::function<void(IngredientEditor &)> close;
        bool saved;
        const char *returned;
    };
    // After Apply, a name typed and then cancelled comes back to the caller, while the table keeps
    // the applied "Renamed".
    const Case cases[] = {
        {"OK", [](IngredientEditor &e) { e.cmdOK->click(); }, true, "Renamed"},
        {"Cancel", [](IngredientEditor &e) { e.cmdCancel->click(); }, false, "Cascade"},
        {"close box", [](IngredientEditor &e) { e.close(); }, false, "Cascade"},
        {"Esc", [](IngredientEditor &e) { QTest::keyClick(e.Text1, Qt::Key_Escape); }, false, "Cascade"},
        {"Apply, rename again, Cancel",
         [](IngredientEditor &e) {
             e.cmdApply->click();
             e.Text1->setText(QStringLiteral("Typed after Apply"));
             e.cmdCancel->click();
         },
         true, "Typed after Apply"},
        {"Apply, then the close box",
         [](IngredientEditor &e) {
             e.cmdApply->click();
             e.close();
         },
         true, "Renamed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // Each case starts from a single Cascade row and a list refilled to match it.
        db.exec(QStringLiteral("DELETE FROM HOPS; INSERT INTO HOPS (NAME, AA_LO, AA_HI) VALUES ('Cascade', 4.5, 7)"));
        FillHopList(hops);
        ModalDriver driver([&](QDialog &d) {
            IngredientEditor &e = Editor(d);
            e.Text1->setText(QStringLiteral("Renamed"));
            c.close(e);
        });
        QString name = QStringLiteral("Cascade");
        EXPECT_EQ(ShowIngredientForm(rkHop, name, false, &hops), c.saved);
        EXPECT_EQ(name, QString::fromLatin1(c.returned));
        EXPECT_EQ(Value(QStringLiteral("SELECT NAME FROM HOPS")).toString(),
                  c.saved ? QStringLiteral("Renamed") : QStringLiteral("Cascade"));
    }
}

TEST_F(LaunchTest, TheWaterEditorsApplySaves)
{
    // The hops list object is refilled with water profiles, so it now holds Burton and Pilsen.
    FillWaterProfileList(hops);
    ModalDriver driver([&](QDialog &d) {
        IngredientEditor &e = Editor(d);
        ASSERT_TRUE(e.cmdApply->isVisible());
        // Row 1, column 1 of the water grid is CA.
        ASSERT_TRUE(e.gridInfo->SimulateEdit(1, 1, QStringLiteral("250")));
        e.cmdApply->click();
        EXPECT_TRUE(e.isVisible()) << "Apply keeps the window open";
        e.cmdCancel->click();
    });
    QString name = QStringLiteral("Burton");
    // Apply saved, so Cancel after it still returns true and the new CA stays stored.
    EXPECT_TRUE(ShowIngredientForm(rkWater, name, false, &hops));
    EXPECT_EQ(Value(QStringLiteral("SELECT CA FROM WATER_PROFILES WHERE NAME = 'Burton'")).toDouble(), 250.0);
}

TEST_F(LaunchTest, AStyleOpensTheStyleEditorWithoutNavigatorAndReadOnlyFromAList)
{
    // The hops list object is refilled as a style list.
    FillStyleList(hops, -1);
    ModalDriver driver([&](QDialog &d) {
        auto &style = static_cast<frmStyle &>(d);
        EXPECT_EQ(style.windowTitle(), QStringLiteral("Style Details"));
        EXPECT_EQ(style.Text1->text(), QStringLiteral("Pale Ale"));
        EXPECT_EQ(style.Combo1->currentText(), QStringLiteral("Ale"));
        EXPECT_EQ(style.Combo2->currentText(), QStringLiteral("Burton"));
        EXPECT_EQ(style.FolderChooser1->lblFolderName->text(), QStringLiteral("My Style Folders"));
        EXPECT_EQ(style.gridInfo->TextMatrix(1, 1), QStringLiteral("1.045"));
        EXPECT_EQ(style.gridInfo->TextMatrix(1, 2), QStringLiteral("1.060"));
        EXPECT_TRUE(style.Text1->isReadOnly());
        // Read-only from a list locks every input of the style editor: grid, combos and folder
        // chooser.
        EXPECT_FALSE(style.gridInfo->Editable());
        EXPECT_FALSE(style.Combo1->isEnabled() || style.Combo2->isEnabled());
        EXPECT_TRUE(style.FolderChooser1->Locked());
        EXPECT_FALSE(style.cmdOK->isVisible() || style.objNavView->isVisible() || style.cmdApply->isVisible());
        EXPECT_EQ(style.cmdCancel->text(), QStringLiteral("&Close"));
        style.cmdCancel->click();
    });
    QString name = QStringLiteral("Pale Ale");
    EXPECT_FALSE(ShowIngredientForm(rkStyle, name, true, &hops));
    // Exactly one window was shown.
    EXPECT_EQ(driver.Shown(), 1);
}

TEST_F(LaunchTest, AFailureWhileLoadingIsReportedAndNothingOpens)
{
    // Without its table, loading a sugar fails with a database error that names SUGARS.
    db.exec(QStringLiteral("DROP TABLE SUGARS"));
    ScriptedMessages boxes;
    boxes.expectContaining(QStringLiteral("SUGARS"), vbOK, QStringLiteral("Error!"));
    QString name = QStringLiteral("Corn Sugar");
    // No list is given, and the failed load opens no window and returns false.
    EXPECT_FALSE(ShowIngredientForm(rkSugar, name, false, nullptr));
}

} // namespace
