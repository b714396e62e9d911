// The import/export dialog: the recipe chooser over the main database or an exchange
// file, Next only with a choice, and its layout following the window.
#include "ChooserFit.h"
#include "ExchangeTestSupport.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/LibraryHelp.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeChooser.h"
#include "library/RecipeTreeModel.h"
#include "library/frmImportExport.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

namespace {

class ImportExportDialogTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        for (const char *name : {"Zwickel", "Altbier", "Märzen"})
            Store(main, SampleRecipe(QString::fromUtf8(name)));
        CreateRecipeTree();
    }
    void TearDown() override
    {
        DestroyRecipeTree();
        ExchangeTest::TearDown();
    }

    // Looks up the chooser's model index for a node key; Expanded and Choose both go through it,
    // so they see the same tree the chooser shows.
    static QModelIndex Item(frmImportExport &d, const QString &key) { return d.RecipeChooser1->TreeIndex(key); }
    static bool Expanded(frmImportExport &d, const QString &key)
    {
        return d.RecipeChooser1->treeRecipes->isExpanded(Item(d, key));
    }
    // Double-clicks the recipe's node under "All Recipes".
    static void Choose(frmImportExport &d, const QString &name)
    {
        // Only the direct children of the All Recipes node are searched, by their display text,
        // and the first match is taken.
        const QModelIndex all = Item(d, Keys::AllRecipes);
        const QAbstractItemModel *model = all.model();
        for (int i = 0; i < model->rowCount(all); ++i) {
            if (model->index(i, 0, all).data().toString() == name) {
                // Emits the signal rather than clicking, so the row need not be scrolled into view
                // or laid out for the choice to reach the chooser.
                emit d.RecipeChooser1->treeRecipes->doubleClicked(model->index(i, 0, all));
                return;
            }
        }
        // Records a failure that lets the test go on, so later checks still report.
        ADD_FAILURE() << "no recipe " << name.toStdString();
    }
};

} // namespace

TEST_F(ImportExportDialogTest, ExportOffersTheMainDatabaseInNameOrderAndNextOnlyWithAChoice)
{
    frmImportExport d;
    d.SetImport(false);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Export Recipes"));
    EXPECT_EQ(d.RecipeChooser1->Tree(), gTree);
    EXPECT_EQ(d.RecipeChooser1->Label2->text(), QStringLiteral("Recipes to Export:"));
    // In export mode the tree's first top-level row names the main database.
    EXPECT_EQ(d.RecipeChooser1->treeRecipes->model()->index(0, 0).data().toString(), QStringLiteral("Recipe Database"));
    EXPECT_TRUE(Expanded(d, Keys::MyRecipeFolders));
    EXPECT_TRUE(d.chkAppend->isVisible());
    EXPECT_FALSE(d.RecipeChooser1->cmdUp->isVisible());
    // The chosen list takes the place of the hidden move buttons.
    EXPECT_EQ(d.RecipeChooser1->lstRecipes->geometry().right(), d.RecipeChooser1->cmdUp->geometry().right());
    // With nothing chosen yet, Next stays disabled.
    EXPECT_FALSE(d.cmdNext->isEnabled());

    // Chosen out of name order, so the check below shows that Selection comes back sorted:
    // Zwickel, Altbier, Märzen yield Altbier, Märzen, Zwickel. fromUtf8 keeps the umlaut intact.
    for (const char *name : {"Zwickel", "Altbier", "Märzen"})
        Choose(d, QString::fromUtf8(name));
    EXPECT_TRUE(d.cmdNext->isEnabled());
    EXPECT_EQ(d.RecipeChooser1->Selection(),
              (QStringList{QStringLiteral("Altbier"), QStringLiteral("Märzen"), QStringLiteral("Zwickel")}));
    // Removing every chosen recipe disables Next again, so Next follows the list's contents both
    // ways.
    d.RecipeChooser1->lstRecipes->selectAll();
    d.RecipeChooser1->cmdDel->click();
    EXPECT_FALSE(d.cmdNext->isEnabled());

    Choose(d, QStringLiteral("Altbier"));
    d.chkAppend->setChecked(true);
    // The dialog counts as cancelled until Next is pressed, even with a choice made and Append
    // checked.
    EXPECT_TRUE(d.Cancelled());
    d.cmdNext->click();
    EXPECT_FALSE(d.Cancelled());
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

TEST_F(ImportExportDialogTest, ImportShowsTheFileAsImportFileWithoutAppendAndCancelChoosesNothing)
{
    const QString path = Path(QStringLiteral("mine.mwr"));
    ExportRecipesToFile(main, {QStringLiteral("Zwickel")}, path, false);
    Database file = OpenExchangeFile(path);
    frmImportExport d;
    // The exchange file is given before SetImport, and the chooser then shows a tree of its own
    // rather than gTree.
    d.SetDB(&file);
    d.SetImport(true);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Import Recipes"));
    EXPECT_NE(d.RecipeChooser1->Tree(), gTree);
    EXPECT_EQ(d.RecipeChooser1->Label2->text(), QStringLiteral("Recipes to Import:"));
    EXPECT_EQ(d.RecipeChooser1->treeRecipes->model()->index(0, 0).data().toString(), QStringLiteral("Import File"));
    EXPECT_TRUE(Expanded(d, Keys::AllRecipes));
    // The file was written with Zwickel alone, so All Recipes holds exactly one row.
    EXPECT_EQ(d.RecipeChooser1->treeRecipes->model()->rowCount(Item(d, Keys::AllRecipes)), 1);
    EXPECT_FALSE(d.chkAppend->isVisible());
    Choose(d, QStringLiteral("Zwickel"));
    // Escape closes the dialog and leaves it cancelled even though a recipe was chosen.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.Cancelled());
    EXPECT_FALSE(d.isVisible());
}

TEST_F(ImportExportDialogTest, ControlsKeepTheirDistancesAsTheWindowGrowsAndF1NamesTheDirection)
{
    frmImportExport d;
    d.SetImport(false);
    d.show();
    const QRect chooser = d.RecipeChooser1->geometry();
    const QRect separator = d.Frame1->geometry();
    const QRect next = d.cmdNext->geometry();
    const QRect cancel = d.cmdCancel->geometry();
    const QRect append = d.chkAppend->geometry();
    // Grown by 120 pixels across and 90 down; each check below says which edges follow the window.
    d.resize(d.width() + 120, d.height() + 90);
    EXPECT_EQ(d.RecipeChooser1->geometry(), chooser.adjusted(0, 0, 120, 90));
    // The separator moves down by 90 and stretches by 120, keeping its height.
    EXPECT_EQ(d.Frame1->geometry(), separator.adjusted(0, 90, 120, 90));
    // Next and Cancel keep their distance to the bottom-right corner.
    EXPECT_EQ(d.cmdNext->geometry(), next.translated(120, 90));
    EXPECT_EQ(d.cmdCancel->geometry(), cancel.translated(120, 90));
    // Append keeps its distance to the bottom-left corner and keeps its size.
    EXPECT_EQ(d.chkAppend->geometry(), append.translated(0, 90));

    QStringList asked;
    // Each help request is recorded as "window/context", so the order and direction of both
    // presses can be compared at once.
    SetContextHelpHandler([&](const QString &window, const QString &context) { asked << window + u'/' + context; });
    // Waits until the window is active, so the F1 key press reaches it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(d.RecipeChooser1->treeRecipes, Qt::Key_F1);
    d.hide();
    Database file = Database::openMemory();
    frmImportExport other;
    // SetImport is never called on this dialog, yet the expected help context is Import: giving it
    // a database is enough for F1 to name that direction.
    other.SetDB(&file);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QTest::keyClick(&other, Qt::Key_F1);
    // Cleared before asked goes out of scope, so no later F1 reaches the lambda that captures it.
    SetContextHelpHandler(nullptr);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("frmImportExport/Export"), QStringLiteral("frmImportExport/Import")}));
}

// Long names that differ only at their end ("Brew Day Pale Ale", "Brew Day Pale Ale 2"),
// deep in folders, show whole in the tree at its first size, every branch open, and
// once chosen in the list; the window stays within the screen.
TEST_F(ImportExportDialogTest, OpensWideEnoughForEveryNameInTheTreeAndTheChosenList)
{
    const qint64 folder = DeepRecipeFolder(main);
    for (const char *name : kLongNames) {
        RecipeRecord r = SampleRecipe(QString::fromLatin1(name));
        r[rcFOLDER_ID] = folder;
        Store(main, r);
    }
    // Rebuilt so the tree holds the deep-folder recipes stored just above.
    DestroyRecipeTree();
    CreateRecipeTree();
    const QString path = Path(QStringLiteral("all.mwr"));
    ExportRecipesToFile(main, StoredRecipeNames(main), path, false);
    Database file = OpenExchangeFile(path);
    // Export shows the main database's tree; import shows the file, which holds every stored
    // recipe.
    for (const bool import : {false, true}) {
        SCOPED_TRACE(import ? "import" : "export");
        frmImportExport d;
        if (import)
            d.SetDB(&file);
        d.SetImport(import);
        d.show();
        ExpectChooserShowsEveryName(d, *d.RecipeChooser1, 6);
    }
}
