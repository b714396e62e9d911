// The style editor and the style records: what OK stores for a new and an edited style,
// how the recipe tree and the open recipe windows follow, refused entries and names,
// saves that fail, and the way the recipe explorer opens it.
#include "IngredientTestFixture.h"
#include "ItemViewFit.h"

#include "ingredients/StyleEditorWindow.h"
#include "ingredients/frmStyle.h"
#include "library/FolderChooser.h"
#include "library/MWTree.h"
#include "platform/FlexGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

#include <memory>

namespace {

// Stamped on both folders at setup; a folder whose MODIFIED_WHEN still equals it was not touched
// by a save.
const QString Before = QStringLiteral("2020-01-01 00:00:00");

// The fixture seeds two style folders, three styles and two water profiles, loads the recipe tree
// from them and records library notices in notices.heard.
class StyleEditorTest : public IngredientTest
{
protected:
    StyleEditorTest()
    {
        // Both folders sit at the top (PARENT_ID 0) and take Before through the single parameter
        // ?1.
        db.run(QStringLiteral("INSERT INTO FOLDERS (ID, PARENT_ID, NAME, STYLE, MODIFIED_WHEN) VALUES "
                              "(1, 0, 'Ales', 1, ?1), (2, 0, 'Lagers', 1, ?1)"),
               Before);
        // Bitter has every field filled. Helles has no type and a profile, Munich, that is not
        // among the water profiles. Odd sits in folder 0 with type 7 and an empty description.
        db.exec(QStringLiteral(
            "INSERT INTO STYLES (ID, NAME, FOLDER_ID, TYPE, WATER_PROFILE, DESCR, OG_LO, OG_HI, FG_LO, FG_HI, ABV_LO, "
            "ABV_HI, COLOR_LO, COLOR_HI, CREATED_WHEN, MODIFIED_WHEN) VALUES "
            "(1, 'Bitter', 1, 0, 'Burton', 'Bright', 1.032, 1.04, 1.007, 1.011, 3.2, 3.8, 4, 14, "
            "'2020-01-01 00:00:00', '2020-01-01 00:00:00'),"
            "(2, 'Helles', 2, NULL, 'Munich', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            "(3, 'Odd', 0, 7, NULL, '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
            "INSERT INTO WATER_PROFILES (NAME, CA, CO3, CL, MG, NA, SO4) VALUES ('Pilsen', 7, 0, 5, 2, 2, 5),"
            "('Burton', 268, 0, 36, 62, 30, 638)"));
        // The tree loads after the inserts so it holds their nodes, and listening starts last so
        // that only the tests' own saves are heard.
        LoadRecipeTree();
        ListenToTheLibrary();
    }

    // An empty name opens a new style; the editor is shown so tests can see whether OK or Cancel
    // hides it.
    std::unique_ptr<frmStyle> Open(const QString &name)
    {
        auto editor = std::make_unique<frmStyle>();
        EXPECT_TRUE(editor->LoadRecord(name));
        editor->show();
        return editor;
    }
    // Picks a folder the way a user would, by emitting itemClicked on the chooser item keyed
    // "G:<id>".
    static void PickFolder(frmStyle &editor, int folderId)
    {
        QTreeWidget *tree = editor.FolderChooser1->treeFolders;
        QTreeWidgetItem *item = FindTreeItem(tree, QStringLiteral("G:%1").arg(folderId));
        // ASSERT_NE in a void helper ends only the helper, so the calling test goes on with the
        // folder unchanged.
        ASSERT_NE(item, nullptr);
        emit tree->itemClicked(item, 0);
    }
    // Returns the key of a node's parent, or an empty string when the node is missing or has no
    // parent.
    QString ParentKey(const QString &key) const
    {
        const MWNode *node = gTree->Nodes(key);
        return node && node->Parent() ? node->Parent()->Key() : QString();
    }
    QString NodeName(const QString &key) const
    {
        const MWNode *node = gTree->Nodes(key);
        return node ? node->Name() : QString();
    }
    // Returns the folder's MODIFIED_WHEN, for comparison with Before.
    QString FolderTouched(int id)
    {
        return Value(QStringLiteral("SELECT MODIFIED_WHEN FROM FOLDERS WHERE ID = ?1"), id).toString();
    }
};

TEST_F(StyleEditorTest, ANewStyleWithOnlyANameStoresAnAleWithEmptyDescriptionAndNoRanges)
{
    // A new style opens as an Ale in the top folder, "My Style Folders", with ID -1 until it is
    // stored.
    std::unique_ptr<frmStyle> editor = Open(QString());
    EXPECT_EQ(editor->Combo1->currentText(), QStringLiteral("Ale"));
    EXPECT_EQ(editor->FolderChooser1->lblTitle->text(), QStringLiteral("Style Folder"));
    EXPECT_EQ(editor->FolderChooser1->lblFolderName->text(), QStringLiteral("My Style Folders"));
    EXPECT_EQ(editor->ID(), -1);
    // The surrounding blanks are trimmed before the save, so both the stored name and Selection
    // are "Amber".
    editor->Text1->setText(QStringLiteral("  Amber  "));
    PickFolder(*editor, 1);
    editor->cmdOK->click();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_FALSE(editor->Cancelled());
    EXPECT_EQ(editor->Selection(), QStringLiteral("Amber"));

    const int id = Value(QStringLiteral("SELECT ID FROM STYLES WHERE NAME = 'Amber'")).toInt();
    EXPECT_EQ(editor->ID(), id);
    // The new row is read back by the ID found through its name.
    Statement row = db.query(QStringLiteral("SELECT * FROM STYLES WHERE ID = ?1"), id);
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.integer(QStringLiteral("TYPE")), 0);
    // A new style stores TYPE 0 for Ale and an empty description, not NULL, but leaves the water
    // profile and every range end NULL.
    EXPECT_FALSE(row.isNull(QStringLiteral("DESCR")));
    EXPECT_EQ(row.text(QStringLiteral("DESCR")), QString());
    EXPECT_TRUE(row.isNull(QStringLiteral("WATER_PROFILE")));
    EXPECT_EQ(row.integer(QStringLiteral("FOLDER_ID")), 1);
    for (const QString &column : StyleRangeColumns)
        EXPECT_TRUE(row.isNull(column)) << column.toStdString();
    EXPECT_FALSE(row.isNull(QStringLiteral("CREATED_WHEN")));
    // On insert, both timestamps get the same value.
    EXPECT_EQ(row.text(QStringLiteral("CREATED_WHEN")), row.text(QStringLiteral("MODIFIED_WHEN")));

    // Two nodes, under "All Styles" and in its folder; the folder was touched; nobody told.
    EXPECT_EQ(ParentKey(QStringLiteral("S:%1:0").arg(id)), QStringLiteral("G:-1"));
    EXPECT_EQ(ParentKey(QStringLiteral("S:%1:1").arg(id)), QStringLiteral("G:1"));
    EXPECT_EQ(NodeName(QStringLiteral("S:%1:1").arg(id)), QStringLiteral("Amber"));
    // Only the chosen folder is touched, and a new style sends no notice.
    EXPECT_NE(FolderTouched(1), Before);
    EXPECT_EQ(FolderTouched(2), Before);
    EXPECT_TRUE(notices.heard.isEmpty());
}

TEST_F(StyleEditorTest, AnEditKeepsTheIdAndStoresEachRangeEndOnItsOwn)
{
    // The creation time is read first so the test can show that an edit keeps it.
    const QString created = Value(QStringLiteral("SELECT CREATED_WHEN FROM STYLES WHERE ID = 1")).toString();
    std::unique_ptr<frmStyle> editor = Open(QStringLiteral("Bitter"));
    EXPECT_EQ(editor->Combo1->currentText(), QStringLiteral("Ale"));
    EXPECT_EQ(editor->Combo2->currentText(), QStringLiteral("Burton"));
    EXPECT_EQ(editor->FolderChooser1->lblFolderName->text(), QStringLiteral("Ales"));
    EXPECT_EQ(editor->txtDesc->toPlainText(), QStringLiteral("Bright"));
    // Grid rows run OG, FG, ABV, Color, IBU, CO2, with the low end in column 1 and the high end in
    // column 2; Bitter's OG 1.032-1.040, ABV low 3.2 and colour high 14 show as "1.032", "1.040",
    // "3.2" and "14".
    const QStringList shown = {editor->gridInfo->TextMatrix(1, 1), editor->gridInfo->TextMatrix(1, 2),
                               editor->gridInfo->TextMatrix(3, 1), editor->gridInfo->TextMatrix(4, 2)};
    EXPECT_EQ(shown, QStringList({"1.032", "1.040", "3.2", "14"}));

    struct CellEdit {
        int row, col;
        const char *text;
    };
    const CellEdit edits[] = {
        {1, 1, "12 Plato"}, // kept as typed, stored as its specific gravity
        {1, 2, ""},         // emptied: NULL
        {2, 2, "   "},      // blanks only: NULL too
        {3, 1, "6"},        // above the High end: stored as it is
        {4, 1, "0"},        // no colour at all is a colour
        {5, 2, "40"},       // a High alone
    };
    // SimulateEdit returns true when the cell accepts the text.
    for (const CellEdit &e : edits)
        ASSERT_TRUE(editor->gridInfo->SimulateEdit(e.row, e.col, QString::fromLatin1(e.text))) << e.text;
    // The cell keeps the Plato text; only the stored value is converted.
    EXPECT_EQ(editor->gridInfo->TextMatrix(1, 1), QStringLiteral("12 Plato"));
    editor->cmdOK->click();
    ASSERT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_EQ(editor->ID(), 1);

    Statement row = db.query(QStringLiteral("SELECT * FROM STYLES WHERE ID = 1"));
    ASSERT_TRUE(row.next());
    // 12 Plato is stored as about 1.0484, checked within 0.0002.
    EXPECT_NEAR(row.real(QStringLiteral("OG_LO")), 1.0484, 0.0002);
    for (const char *column : {"OG_HI", "FG_HI", "IBU_LO", "CO2_LO", "CO2_HI"})
        EXPECT_TRUE(row.isNull(QString::fromLatin1(column))) << column;
    // FG_LO was not edited and keeps 1.007, and an ABV_LO of 6 is stored above the ABV_HI of 3.8
    // without the two being swapped.
    EXPECT_EQ(row.real(QStringLiteral("FG_LO")), 1.007);
    EXPECT_EQ(row.real(QStringLiteral("ABV_LO")), 6.0);
    EXPECT_EQ(row.real(QStringLiteral("ABV_HI")), 3.8);
    EXPECT_EQ(row.real(QStringLiteral("COLOR_LO")), 0.0);
    EXPECT_FALSE(row.isNull(QStringLiteral("COLOR_LO")));
    EXPECT_EQ(row.real(QStringLiteral("IBU_HI")), 40.0);
    // The edit keeps the creation time and sets a new modification time.
    EXPECT_EQ(row.text(QStringLiteral("CREATED_WHEN")), created);
    EXPECT_NE(row.text(QStringLiteral("MODIFIED_WHEN")), created);

    // Ranges and description only: the tree and the folders stay; the recipe windows hear
    // of the change, so those of this style show the new ranges.
    EXPECT_EQ(FolderTouched(1), Before);
    // A range and description edit sends only "style changed" with the ID.
    EXPECT_EQ(notices.heard, QStringList{"style changed 1"});
    EXPECT_EQ(ParentKey(QStringLiteral("S:1:1")), QStringLiteral("G:1"));

    // Reopened, the gravity typed in Plato shows as a gravity.
    editor = Open(QStringLiteral("Bitter"));
    // In the Gravity pattern, 1.0484 shows as "1.048".
    EXPECT_EQ(editor->gridInfo->TextMatrix(1, 1), QStringLiteral("1.048"));
}

TEST_F(StyleEditorTest, ARenameAndAMoveReachTheTreeTheFoldersAndTheRecipeWindows)
{
    std::unique_ptr<frmStyle> editor = Open(QStringLiteral("Bitter"));
    editor->Text1->setText(QStringLiteral("BITTER")); // letter case only: no duplicate test
    // The rename and the move to folder 2 are saved with the same OK.
    PickFolder(*editor, 2);
    editor->cmdOK->click();
    ASSERT_EQ(editor->result(), QDialog::Accepted);
    // The name and the folder are read back in one string.
    EXPECT_EQ(Value(QStringLiteral("SELECT NAME || ' ' || FOLDER_ID FROM STYLES WHERE ID = 1")).toString(),
              QStringLiteral("BITTER 2"));
    EXPECT_EQ(NodeName(QStringLiteral("S:1:0")), QStringLiteral("BITTER"));
    EXPECT_EQ(NodeName(QStringLiteral("S:1:1")), QStringLiteral("BITTER"));
    // Only the folder node moves, to G:2; S:1:0 stays under G:-1, and both nodes carry the new
    // name.
    EXPECT_EQ(ParentKey(QStringLiteral("S:1:1")), QStringLiteral("G:2"));
    EXPECT_EQ(ParentKey(QStringLiteral("S:1:0")), QStringLiteral("G:-1"));
    // Both the folder left and the folder joined are touched.
    EXPECT_NE(FolderTouched(1), Before);
    EXPECT_NE(FolderTouched(2), Before);
    // A single rename notice with the ID and the new name is heard, and no separate change notice.
    EXPECT_EQ(notices.heard, QStringList{"style renamed 1 BITTER"});
}

TEST_F(StyleEditorTest, BlankNamesAndOtherStylesNamesInAnyCaseAreRefused)
{
    std::unique_ptr<frmStyle> editor = Open(QStringLiteral("Bitter"));
    {
        // The expected boxes are met in order, one per OK click: the blank name first, then each
        // taken name.
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Style name cannot be blank."), vbOK, QStringLiteral("Invalid Name"));
        editor->Text1->setText(QStringLiteral("   "));
        editor->cmdOK->click();
        for (const char *taken : {"helles", "HELLES", " Helles "}) {
            // The message shows the trimmed name, so " Helles " is reported as 'Helles'.
            boxes.expect(QStringLiteral("A style named '%1' already exists.").arg(QString::fromLatin1(taken).trimmed()),
                         vbOK, QStringLiteral("Duplicate Name"));
            editor->Text1->setText(QString::fromLatin1(taken));
            editor->cmdOK->click();
        }
    }
    // After all four refusals the editor is still open, and the table still holds its three names
    // in ID order.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(
        Value(QStringLiteral("SELECT GROUP_CONCAT(NAME, ',') FROM (SELECT NAME FROM STYLES ORDER BY ID)")).toString(),
        QStringLiteral("Bitter,Helles,Odd"));
    EXPECT_TRUE(notices.heard.isEmpty());
}

TEST_F(StyleEditorTest, ASaveThatFailsKeepsTheStoredStyleTheTreeAndTheWindow)
{
    struct Case {
        const char *trigger;
        const char *name; // "" for a new style
        int folder;       // the folder picked before OK
    };
    // Each case aborts with 'disk full' at a different step: the update of a stored style, the
    // folder touch that follows a move, or the insert of a new style.
    const Case cases[] = {
        {"CREATE TRIGGER Fail BEFORE UPDATE ON STYLES BEGIN SELECT RAISE(ABORT, 'disk full'); END", "Bitter", 1},
        // The touch of the folders comes last: the update before it goes back too.
        {"CREATE TRIGGER Fail BEFORE UPDATE ON FOLDERS BEGIN SELECT RAISE(ABORT, 'disk full'); END", "Bitter", 2},
        {"CREATE TRIGGER Fail BEFORE INSERT ON STYLES BEGIN SELECT RAISE(ABORT, 'disk full'); END", "", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trigger);
        // Each case creates the trigger named Fail and drops it at its end, so only one exists at
        // a time.
        db.exec(QString::fromLatin1(c.trigger));
        std::unique_ptr<frmStyle> editor = Open(QString::fromLatin1(c.name));
        editor->Text1->setText(QStringLiteral("Best Bitter"));
        PickFolder(*editor, c.folder);
        {
            ScriptedMessages boxes;
            // The error box must contain the database's "disk full" and carry the title "Error!".
            boxes.expectContaining(QStringLiteral("disk full"), vbOK, QStringLiteral("Error!"));
            editor->cmdOK->click();
        }
        EXPECT_TRUE(editor->isVisible()) << "the window stays open";
        // After a failed save the ID stays -1, even for a stored style.
        EXPECT_EQ(editor->ID(), -1);
        // Neither the new name nor the new folder reached row 1, and no row was added.
        EXPECT_EQ(Value(QStringLiteral("SELECT NAME || ' ' || FOLDER_ID FROM STYLES WHERE ID = 1")).toString(),
                  QStringLiteral("Bitter 1"));
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM STYLES")).toInt(), 3);
        EXPECT_EQ(NodeName(QStringLiteral("S:1:1")), QStringLiteral("Bitter"));
        EXPECT_EQ(ParentKey(QStringLiteral("S:1:1")), QStringLiteral("G:1"));
        // No node was added for a failed insert.
        EXPECT_EQ(gTree->Node(QStringLiteral("G:-1")).Children().Count(), 4) << "three styles and (None)";
        EXPECT_EQ(FolderTouched(1), Before);
        EXPECT_TRUE(notices.heard.isEmpty());
        // The window is left through Cancel before the trigger is dropped for the next case.
        editor->cmdCancel->click();
        db.exec(QStringLiteral("DROP TRIGGER Fail"));
    }
}

TEST_F(StyleEditorTest, AStyleGoneWhileItWasOpenIsStoredAgainAsANewOne)
{
    std::unique_ptr<frmStyle> editor = Open(QStringLiteral("Helles"));
    // The row is deleted while the editor still holds its loaded values.
    db.exec(QStringLiteral("DELETE FROM STYLES WHERE ID = 2"));
    editor->cmdOK->click();
    ASSERT_EQ(editor->result(), QDialog::Accepted);
    const int id = Value(QStringLiteral("SELECT ID FROM STYLES WHERE NAME = 'Helles'")).toInt();
    // The save inserts a new row, with an ID above the three seeded ones, instead of updating ID
    // 2.
    EXPECT_GT(id, 3);
    EXPECT_EQ(editor->ID(), id);
    // The reinserted row keeps the loaded values, such as the Munich profile and folder 2.
    EXPECT_EQ(Value(QStringLiteral("SELECT WATER_PROFILE FROM STYLES WHERE ID = ?1"), id).toString(),
              QStringLiteral("Munich"));
    EXPECT_EQ(ParentKey(QStringLiteral("S:%1:1").arg(id)), QStringLiteral("G:2"));
}

TEST_F(StyleEditorTest, TypesAndWaterProfilesAreStoredAsShown)
{
    struct Case {
        const char *name;
        const char *typeShown;
        const char *profileShown;
        const char *profileTyped; // nullptr: left as shown
        QVariant typeStored;
        QVariant profileStored;
    };
    // Helles: a NULL type shows "?" and stays NULL, and an unlisted profile is still shown and
    // stored. Odd: type 7 also shows "?" and is stored as NULL, and a typed profile is stored
    // trimmed. Bitter: blanks typed as the profile store NULL.
    const Case cases[] = {
        {"Helles", "?", "Munich", nullptr, QVariant(), QStringLiteral("Munich")}, // no longer listed, still shown
        {"Odd", "?", "", "  Brewer's Well  ", QVariant(), QStringLiteral("Brewer's Well")},
        {"Bitter", "Ale", "Burton", "   ", 0, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<frmStyle> editor = Open(QString::fromLatin1(c.name));
        EXPECT_EQ(editor->Combo1->currentText(), QString::fromLatin1(c.typeShown));
        EXPECT_EQ(editor->Combo2->currentText(), QString::fromLatin1(c.profileShown));
        // The profile box lists only the two stored profiles, with Burton first although it was
        // inserted after Pilsen.
        EXPECT_EQ(editor->Combo2->count(), 2);
        EXPECT_EQ(editor->Combo2->itemText(0), QStringLiteral("Burton"));
        if (c.profileTyped)
            editor->Combo2->setEditText(QString::fromLatin1(c.profileTyped));
        editor->cmdOK->click();
        ASSERT_EQ(editor->result(), QDialog::Accepted);
        // The expected type is wrapped as a qint64 variant to match the query's integer, or left
        // invalid to match NULL.
        EXPECT_EQ(Value(QStringLiteral("SELECT TYPE FROM STYLES WHERE NAME = ?1"), QString::fromLatin1(c.name)),
                  c.typeStored.isValid() ? QVariant(qint64(c.typeStored.toInt())) : QVariant());
        EXPECT_EQ(
            Value(QStringLiteral("SELECT WATER_PROFILE FROM STYLES WHERE NAME = ?1"), QString::fromLatin1(c.name)),
            c.profileStored);
    }
    // A chosen type and a description with an apostrophe.
    std::unique_ptr<frmStyle> editor = Open(QStringLiteral("Helles"));
    // SetStyleType(1) stores TYPE 1, and the apostrophe and line break in the description are
    // stored unchanged.
    editor->SetStyleType(1);
    editor->txtDesc->setPlainText(QStringLiteral("Munich's own\nlager"));
    editor->cmdOK->click();
    EXPECT_EQ(Value(QStringLiteral("SELECT TYPE || ':' || DESCR FROM STYLES WHERE NAME = 'Helles'")).toString(),
              QStringLiteral("1:Munich's own\nlager"));
}

TEST_F(StyleEditorTest, RefusedRangeEntriesKeepTheCellEditing)
{
    struct Case {
        int row;
        const char *text;
        const char *message;
    };
    // Each case puts a refused text in the high column of one row: a zero gravity, a word where a
    // gravity or IBU belongs, an ABV over 100, and a negative colour or carbonation.
    const Case cases[] = {
        {1, "0", "Please enter a positive gravity"},        {2, "heavy", "Please enter a valid gravity"},
        {3, "101", "Please enter a percentage (0 to 100)"}, {4, "-1", "Please enter a positive Color value"},
        {5, "lots", "Please enter a valid IBU value"},      {6, "-0.1", "Please enter a positive Carbonation value"},
    };
    std::unique_ptr<frmStyle> editor = Open(QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ScriptedMessages boxes;
        boxes.expect(QString::fromLatin1(c.message), vbOK, QStringLiteral("Invalid Entry"));
        // A refused entry shows its box titled "Invalid Entry", and SimulateEdit returns false.
        EXPECT_FALSE(editor->gridInfo->SimulateEdit(c.row, 2, QString::fromLatin1(c.text)));
        // The cell stays in edit mode, and the grid text, empty in a new style, is left as it was.
        EXPECT_TRUE(editor->gridInfo->IsEditing());
        EXPECT_TRUE(editor->gridInfo->TextMatrix(c.row, 2).isEmpty());
        // Closes the edit so that the next case starts from a cell that is not being edited.
        editor->gridInfo->CancelEdit();
    }
}

TEST_F(StyleEditorTest, CancelEscAndTheCloseBoxStoreNothing)
{
    // The three ways to leave are the close box, Esc in the name field and the Cancel button.
    const auto closeBox = [](frmStyle &e) { e.close(); };
    const auto esc = [](frmStyle &e) { QTest::keyClick(e.Text1, Qt::Key_Escape); };
    const auto cancel = [](frmStyle &e) { e.cmdCancel->click(); };
    // The three lambdas have different types, so each is wrapped in std::function to share one
    // initializer list.
    for (const auto &leave : {std::function<void(frmStyle &)>(closeBox), std::function<void(frmStyle &)>(esc),
                              std::function<void(frmStyle &)>(cancel)}) {
        std::unique_ptr<frmStyle> editor = Open(QStringLiteral("Bitter"));
        editor->Text1->setText(QStringLiteral("Best Bitter"));
        // Each pass also commits an IBU low of 30 in the grid before leaving.
        ASSERT_TRUE(editor->gridInfo->SimulateEdit(5, 1, QStringLiteral("30")));
        leave(*editor);
        EXPECT_FALSE(editor->isVisible());
        // Each way of leaving hides the window, marks it cancelled and keeps ID at -1.
        EXPECT_TRUE(editor->Cancelled());
        EXPECT_EQ(editor->ID(), -1);
    }
    // After all three passes neither the name nor the IBU low was stored, so IBU_LO is still NULL.
    EXPECT_EQ(Value(QStringLiteral("SELECT NAME FROM STYLES WHERE ID = 1")).toString(), QStringLiteral("Bitter"));
    EXPECT_FALSE(Value(QStringLiteral("SELECT IBU_LO FROM STYLES WHERE ID = 1")).isValid());
}

// On the shipped database, with a long folder nested in one of its own and a style whose
// every range has its widest values, the style folder tree shows every folder's name and
// the range grid every cell whole at the window's first size, within the screen, for a
// new style, a stored one and one shown read-only; a much wider window widens the tree.
TEST_F(StyleEditorTest, OpensWideEnoughForEveryRangeAndStyleFolderName)
{
    // Switches to the shipped database, which the statements below extend.
    UseShippedDatabase();
    // Nests the long folder under the bitters folder, found by name, so both its depth and its
    // name widen the tree.
    db.run(QStringLiteral("INSERT INTO FOLDERS (PARENT_ID, NAME, STYLE) SELECT ID, ?1, 1 FROM FOLDERS "
                          "WHERE STYLE AND NAME = 'British Bitters and Pale Ales'"),
           QStringLiteral("Strong Bitters of Burton upon Trent"));
    // Three-digit IBUs and a CO2 high of 10.5 give the range grid its widest texts.
    db.exec(QStringLiteral("UPDATE STYLES SET OG_LO = 1.048, OG_HI = 1.052, FG_LO = 1.010, FG_HI = 1.016, "
                           "ABV_LO = 4.5, ABV_HI = 5.5, COLOR_LO = 12, COLOR_HI = 17, IBU_LO = 110, IBU_HI = 120, "
                           "CO2_LO = 2.5, CO2_HI = 10.5 WHERE NAME = 'American Brown Ale'"));
    // Reloaded because the rows changed after the fixture built the tree.
    LoadRecipeTree();
    for (const char *name : {"", "American Brown Ale", "read-only"}) {
        SCOPED_TRACE(name);
        // "read-only" is not a style name; it opens American Brown Ale and then makes the editor
        // read-only.
        const bool readOnly = QLatin1String(name) == QLatin1String("read-only");
        auto editor = std::make_unique<frmStyle>();
        ASSERT_TRUE(editor->LoadRecord(readOnly ? QStringLiteral("American Brown Ale") : QString::fromLatin1(name)));
        if (readOnly)
            editor->SetReadOnly();
        editor->show();
        // Lets the layout settle before any width is measured.
        QCoreApplication::processEvents();
        QTreeWidget *tree = editor->FolderChooser1->treeFolders;
        // An empty string from CutTexts means no item text was cut off.
        EXPECT_EQ(CutTexts(*tree), "");
        EXPECT_EQ(CutTexts(*editor->gridInfo), "");
        EXPECT_LE(editor->width(), editor->screen()->availableGeometry().width());

        const int width = tree->width();
        // Widening the window by 600 pixels must widen the folder tree by more than 50.
        editor->resize(editor->width() + 600, editor->height());
        QCoreApplication::processEvents();
        EXPECT_GT(tree->width(), width + 50);
    }
}

TEST_F(StyleEditorTest, TheRecipeExplorerOpensItThroughTheLink)
{
    // These are the values a recipe passes in: folder 2, type 1, an OG low of 1.05 and an IBU high
    // of 25.
    StyleEditorValues values;
    values.StyleFolder = 2;
    values.StyleType = 1;
    values.Ranges[0] = 1.05; // OG_LO
    values.Ranges[9] = 25;   // IBU_HI
    values.DESCR = QStringLiteral("crisp");
    {
        // ModalDriver runs this on the dialog that EditStyle shows, which here is the frmStyle
        // editor.
        ModalDriver driver([](QDialog &d) {
            auto &editor = static_cast<frmStyle &>(d);
            // The editor opens filled from the values: type 1 shows "Lager" and 1.05 shows
            // "1.050".
            EXPECT_EQ(editor.Combo1->currentText(), QStringLiteral("Lager"));
            EXPECT_EQ(editor.FolderChooser1->lblFolderName->text(), QStringLiteral("Lagers"));
            EXPECT_EQ(editor.gridInfo->TextMatrix(1, 1), QStringLiteral("1.050"));
            EXPECT_EQ(editor.gridInfo->TextMatrix(5, 2), QStringLiteral("25"));
            EXPECT_EQ(editor.txtDesc->toPlainText(), QStringLiteral("crisp"));
            editor.Text1->setText(QStringLiteral("Dunkel"));
            editor.cmdOK->click();
        });
        const StyleEditorResult result = TheStyleEditor().EditStyle(nullptr, values);
        EXPECT_FALSE(result.Cancelled);
        // The returned ID must belong to a row with the given folder, type and IBU high, and with
        // IBU_LO still NULL.
        EXPECT_EQ(result.ID, Value(QStringLiteral("SELECT ID FROM STYLES WHERE NAME = 'Dunkel' AND FOLDER_ID = 2 "
                                                  "AND TYPE = 1 AND IBU_HI = 25 AND IBU_LO IS NULL"))
                                 .toInt());
    }
    {
        ModalDriver driver([](QDialog &d) { static_cast<frmStyle &>(d).cmdCancel->click(); });
        // Opened on an existing name and cancelled, the result has Cancelled true and ID -1.
        values.StyleName = QStringLiteral("Bitter");
        const StyleEditorResult result = TheStyleEditor().EditStyle(nullptr, values);
        EXPECT_TRUE(result.Cancelled);
        EXPECT_EQ(result.ID, -1);
    }
}

} // namespace
