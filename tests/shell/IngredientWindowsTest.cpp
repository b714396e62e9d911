// The main window and the ingredient database: Tools > Database Setup refreshes every
// open document's style list, and the chooser and style editor that documents and the
// recipe explorer open are connected while the main window is registered.
#include "MainWindowDocumentFixture.h"
#include "QStringPrinter.h"

#include "core/MainDatabase.h"
#include "editor/IngredientChooserHook.h"
#include "editor/UndoStack.h"
#include "ingredients/IngredientEditor.h"
#include "ingredients/IngredientList.h"
#include "ingredients/StyleEditorWindow.h"
#include "ingredients/frmDBSetup.h"
#include "ingredients/frmLvShow.h"
#include "library/MWTree.h"
#include "library/StyleEditorLink.h"
#include "platform/FlexGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Adds nothing to MainWindowTreeFixture; it only names these tests.
class IngredientWindowsTest : public MainWindowTreeFixture
{
};

TEST_F(IngredientWindowsTest, DatabaseSetupMakesAStyleThatEveryOpenDocumentThenLists)
{
    frmDocument &first = NewDoc();
    frmDocument &second = NewDoc();
    ASSERT_TRUE(main->mnuToolsDataSetup->isEnabled());
    // The menu item is reached with F4.
    EXPECT_EQ(main->mnuToolsDataSetup->shortcut(), QKeySequence(Qt::Key_F4));
    QStringList shown;
    // Records every modal by object name; Database Setup's New opens the style editor as a nested
    // modal, answered by this same handler, and Setup itself is then rejected.
    onModal = [&](QDialog &d) {
        shown << d.objectName();
        if (auto *setup = qobject_cast<frmDBSetup *>(&d)) {
            setup->cmdNew->click(); // the first category: styles
            return int(QDialog::Rejected);
        }
        // Any dialog other than Setup is taken for the style editor; the recorded names below
        // catch any other.
        auto &style = static_cast<IngredientEditor &>(d);
        style.Text1->setText(QStringLiteral("Zwickelbier"));
        style.cmdOK->click();
        return style.result();
    };
    main->mnuToolsDataSetup->trigger();
    // Setup first, then the style editor it opened.
    EXPECT_EQ(shown, QStringList({"frmDBSetup", "frmStyle"}));
    // An index of 1 or more: the new style is listed in both documents' combos, though not at
    // index 0.
    for (frmDocument *doc : {&first, &second})
        EXPECT_GE(Inside(doc)->cmbStyle->findText(QStringLiteral("Zwickelbier")), 1);
    // The tree node's key is built from the style's stored id.
    EXPECT_TRUE(gTree->NodeExists(QStringLiteral("S:%1:1").arg(
        MainDatabase()->scalar(QStringLiteral("SELECT ID FROM STYLES WHERE NAME = 'Zwickelbier'")).toInt())));
}

// A style's ranges edited in Database Setup show at once in every open recipe of that
// style, whether or not the style got a new name; nothing else in the recipes changes.
TEST_F(IngredientWindowsTest, ARangeEditedInDatabaseSetupShowsAtOnceInTheRecipesOfThatStyle)
{
    const struct {
        const char *newName; // "" keeps the name
        const char *styleShown;
    } cases[] = {{"", "Best Bitter"}, {"Premium Bitter", "Premium Bitter"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.styleShown);
        frmDocument &bitter = NewDoc();
        bitter.ChangeStyle(QStringLiteral("Best Bitter"));
        frmDocument &other = NewDoc();
        other.ChangeStyle(QStringLiteral("Irish Stout"));
        // Checked before any edit, so later changes can be traced to the edit.
        ASSERT_EQ(Inside(bitter).lblOGStyle->text(), QStringLiteral("1.040 - 1.048"));
        // The other recipe's style range, which must not change.
        const QString otherOG = Inside(other).lblOGStyle->text();
        // Cleared so the refresh can be shown not to mark the recipes as changed.
        for (frmDocument *doc : {&bitter, &other})
            Inside(doc)->Changed = false;
        // The undo position is kept; the refresh must add no undo step.
        const int steps = Inside(bitter).EditStack->Position();

        QStringList seenWhileOpen;
        onModal = [&](QDialog &d) {
            if (auto *setup = qobject_cast<frmDBSetup *>(&d)) {
                // Selects the Best Bitter row and opens it for editing.
                for (int row = 0; row < setup->lvItems->RowCount(); ++row)
                    if (setup->lvItems->RowText(row) == QStringLiteral("Best Bitter"))
                        setup->lvItems->SelectRow(row);
                setup->cmdEdit->click();
                // Still in Database Setup: the recipe shows the stored ranges already.
                seenWhileOpen << Inside(bitter).lblOGStyle->text() << Inside(bitter).lblIBUStyle->text();
                return int(QDialog::Rejected);
            }
            auto &style = static_cast<IngredientEditor &>(d);
            EXPECT_EQ(style.Text1->text(), QStringLiteral("Best Bitter"));
            // An empty newName has a zero first character and keeps the name.
            if (*c.newName)
                style.Text1->setText(QString::fromLatin1(c.newName));
            // Two cells edited; the results checked below show them as the OG's low end and the
            // IBU's high end.
            EXPECT_TRUE(style.gridInfo->SimulateEdit(1, 1, QStringLiteral("1.036")));
            EXPECT_TRUE(style.gridInfo->SimulateEdit(5, 2, QStringLiteral("45")));
            style.cmdOK->click();
            return style.result();
        };
        main->mnuToolsDataSetup->trigger();
        ASSERT_EQ(seenWhileOpen.size(), 2);
        EXPECT_EQ(seenWhileOpen[0], QStringLiteral("1.036 - 1.048"));
        EXPECT_EQ(seenWhileOpen[1], QStringLiteral("25 - 45"));
        // The combo shows the style's current name, new or unchanged.
        EXPECT_EQ(Inside(bitter).cmbStyle->currentText(), QString::fromLatin1(c.styleShown));
        EXPECT_EQ(Inside(other).lblOGStyle->text(), otherOG);
        EXPECT_FALSE(Inside(bitter).Changed) << "the recipe itself is as it was";
        EXPECT_FALSE(Inside(other).Changed);
        EXPECT_EQ(Inside(bitter).EditStack->Position(), steps);

        // Back as it was for the next case.
        MainDatabase()->run(
            QStringLiteral("UPDATE STYLES SET NAME = 'Best Bitter', OG_LO = 1.040, IBU_HI = 40 WHERE ID = ?1"),
            Inside(bitter).StyleID);
        // The stored style has just been restored, and both windows are closed so the next case
        // starts afresh.
        for (frmDocument *doc : {&bitter, &other})
            doc->close();
    }
}

TEST_F(IngredientWindowsTest, TheStyleButtonChoosesAStyleFromAFolderAndItsRangesAppear)
{
    frmDocument &doc = NewDoc();
    // The document is made active before its Style button is clicked.
    main->SetActiveChild(&doc);
    onModal = [&](QDialog &d) {
        // A reference dynamic_cast throws if any other dialog shows up.
        auto &chooser = dynamic_cast<frmLvShow &>(d);
        chooser.show(); // it loads when shown
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select Style"));
        EXPECT_EQ(chooser.ParentForm, &doc);
        // Looks for the folder key in the chooser's folder tree.
        QTreeWidgetItem *folder = FindTreeItem(chooser.treeFolders, QStringLiteral("G:8"));
        EXPECT_NE(folder, nullptr) << "the style folders of the recipe tree";
        // Returns early so a missing folder is not dereferenced.
        if (!folder)
            return int(QDialog::Rejected);
        chooser.treeFolders_NodeClick(folder);
        chooser.SelectClosestItem(QStringLiteral("Best Bitter"));
        chooser.cmdOK->click();
        return chooser.result();
    };
    Inside(doc).cmdBrowseStyles->click();
    EXPECT_EQ(Inside(doc).cmbStyle->currentText(), QStringLiteral("Best Bitter"));
    EXPECT_EQ(Inside(doc).lblOGStyle->text(), QStringLiteral("1.040 - 1.048"));
}

TEST_F(IngredientWindowsTest, AChosenHopFillsTheCurrentRow)
{
    frmDocument &doc = NewDoc();
    // AddRow returns the index of the new row in the hop grid.
    const int row = AddRow(doc, Inside(doc).gridHops);
    onModal = [&](QDialog &d) {
        auto &chooser = dynamic_cast<frmLvShow &>(d);
        chooser.show();
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Select Hop Variety"));
        EXPECT_EQ(chooser.lvItems->RowText(chooser.lvItems->SelectedRow()), QStringLiteral("Amarillo"))
            << "the closest name below the cell's text";
        chooser.cmdOK->click();
        return chooser.result();
    };
    // "Amber" in the first cell is what the chooser matches against.
    Inside(doc).gridHops->SetTextMatrix(row, 0, QStringLiteral("Amber"));
    Inside(doc).gridHops->Select(row, 0, row, 0);
    Inside(doc).ShowIngredientChooser(Inside(doc).gridHops, 3);
    EXPECT_EQ(Inside(doc).gridHops->TextMatrix(row, 0), QStringLiteral("Amarillo"));
    // Filling the row also fills its second column.
    EXPECT_FALSE(Inside(doc).gridHops->TextMatrix(row, 1).isEmpty()) << "its alpha acids looked up";
}

TEST_F(IngredientWindowsTest, TheWindowsAreConnectedOnlyWhileTheMainWindowIsRegistered)
{
    // While the main window is registered, StyleEditor returns the shared editor.
    EXPECT_EQ(StyleEditor(), &TheStyleEditor());
    // With the main window unregistered, the hook gives no editor.
    SetMainForm(nullptr);
    EXPECT_EQ(StyleEditor(), nullptr);
    OpenIngredientChooser(3, QString(), nullptr); // nothing opens: the test fails any dialog
    // Registered again so the fixture's teardown finds the main window.
    SetMainForm(main.get());
}

} // namespace
