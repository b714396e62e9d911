// Changes that reach an open document from outside: chooser choices, a changed style
// list, and library renames, moves and deletions.
#include "DocumentFixture.h"

#include "editor/UndoStack.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class OutsideChangesTest : public DocumentFixture
{
protected:
    // UseDatabaseCopy runs before the document is built, so whatever the document reads while it
    // is created comes from the same database that the tests then edit through db.
    void SetUp() override
    {
        UseDatabaseCopy();
        doc = std::make_unique<frmDocument>();
    }

    // A document as loaded from the library: stored name, folder, unchanged.
    void AsStored(const QString &name, int folder)
    {
        // Changed is cleared last, so the document counts as unchanged whatever setting the name
        // text set off.
        Inside(doc)->txtName->setText(name);
        Inside(doc)->StoredName = name;
        Inside(doc)->FolderID = folder;
        Inside(doc)->Changed = false;
    }
    // Tests read this before and after a call and compare the two, to count how many undo steps
    // that call added.
    int Steps() const { return Inside(doc)->EditStack->Position(); }
    // Looks up the style by its exact name; the tests assert the result is above 0 before relying
    // on it.
    int StyleId(const QString &name)
    {
        return db.scalar(QStringLiteral("SELECT ID FROM STYLES WHERE NAME = ?1"), name).toInt();
    }
    // The alphabetically first style, so the tests need only one row in STYLES and no particular
    // style name.
    QString AnyStyle() { return db.scalar(QStringLiteral("SELECT NAME FROM STYLES ORDER BY NAME LIMIT 1")).toString(); }

    // Owned by the fixture and rebuilt in each SetUp, so no test sees another test's document.
    std::unique_ptr<frmDocument> doc;
};

} // namespace

// ---- Library notifications --------------------------------------------------------------

TEST_F(OutsideChangesTest, DeletedRecipeDetachesTheDocumentUnlessItIsSaving)
{
    AsStored(QStringLiteral("Pale Ale"), 3);
    // While IsSaving is set, a delete notice for the document's own name is ignored: folder,
    // stored name and Changed all stay.
    Inside(doc)->IsSaving = true;
    doc->NotifyRecipeDeleted(QStringLiteral("Pale Ale"));
    EXPECT_EQ(Inside(doc)->FolderID, 3);
    EXPECT_EQ(doc->OrigName(), QStringLiteral("Pale Ale"));
    EXPECT_FALSE(Inside(doc)->Changed);

    Inside(doc)->IsSaving = false;
    // A delete notice for another recipe changes nothing.
    doc->NotifyRecipeDeleted(QStringLiteral("Stout"));
    EXPECT_EQ(Inside(doc)->FolderID, 3);

    // Names match after trimming and ignoring case, so "  PALE ale " hits "Pale Ale". The document
    // then loses its folder (-1) and stored name and is marked changed.
    doc->NotifyRecipeDeleted(QStringLiteral("  PALE ale "));
    EXPECT_EQ(Inside(doc)->FolderID, -1);
    EXPECT_TRUE(doc->OrigName().isEmpty());
    EXPECT_TRUE(Inside(doc)->Changed);
    EXPECT_EQ(Inside(doc)->txtName->text(), QStringLiteral("Pale Ale")); // contents stay
}

TEST_F(OutsideChangesTest, DeletedFolderDetachesOnlyDocumentsInIt)
{
    AsStored(QStringLiteral("Pale Ale"), 3);
    // Folder 4 is not the document's folder 3, so nothing changes; deleting folder 3 detaches it
    // just as a recipe deletion does.
    doc->NotifyRecipeFolderDeleted(4);
    EXPECT_EQ(Inside(doc)->FolderID, 3);
    EXPECT_FALSE(Inside(doc)->Changed);
    doc->NotifyRecipeFolderDeleted(3);
    EXPECT_EQ(Inside(doc)->FolderID, -1);
    EXPECT_TRUE(doc->OrigName().isEmpty());
    EXPECT_TRUE(Inside(doc)->Changed);
}

TEST_F(OutsideChangesTest, RenameFollowsTheNameFieldOnlyWhileItShowsTheOldName)
{
    AsStored(QStringLiteral("Pale Ale"), 3);
    // A rename of another recipe leaves the stored name alone.
    doc->NotifyRecipeRenamed(QStringLiteral("Stout"), QStringLiteral("Porter"));
    EXPECT_EQ(doc->OrigName(), QStringLiteral("Pale Ale"));

    // The field shows " pale ALE", which matches the old name loosely. After the rename the stored
    // name takes the new name exactly as given, " Best Bitter ", while the field and window title
    // get it trimmed, "Best Bitter", and the document is marked changed.
    Inside(doc)->txtName->setText(QStringLiteral(" pale ALE"));
    Inside(doc)->Changed = false;
    doc->NotifyRecipeRenamed(QStringLiteral("Pale Ale"), QStringLiteral(" Best Bitter "));
    EXPECT_EQ(doc->OrigName(), QStringLiteral(" Best Bitter "));
    EXPECT_EQ(Inside(doc)->txtName->text(), QStringLiteral("Best Bitter"));
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("Best Bitter"));
    EXPECT_TRUE(Inside(doc)->Changed);

    // The user has typed another name meanwhile: only the stored name follows.
    Inside(doc)->txtName->setText(QStringLiteral("My Bitter"));
    Inside(doc)->Changed = false;
    // The old name "Best Bitter" matches the stored " Best Bitter " after trimming. The field no
    // longer shows the old name, so the field stays as typed and Changed stays false.
    doc->NotifyRecipeRenamed(QStringLiteral("Best Bitter"), QStringLiteral("ESB"));
    EXPECT_EQ(doc->OrigName(), QStringLiteral("ESB"));
    EXPECT_EQ(Inside(doc)->txtName->text(), QStringLiteral("My Bitter"));
    EXPECT_FALSE(Inside(doc)->Changed);
}

TEST_F(OutsideChangesTest, MoveChangesOnlyTheFolder)
{
    AsStored(QStringLiteral("Pale Ale"), 3);
    // Move matches "pale ale" against "Pale Ale" regardless of case and changes only FolderID. It
    // does not mark the document changed, and an unknown name is ignored.
    doc->NotifyRecipeMoved(QStringLiteral("pale ale"), 7);
    EXPECT_EQ(Inside(doc)->FolderID, 7);
    EXPECT_FALSE(Inside(doc)->Changed);
    doc->NotifyRecipeMoved(QStringLiteral("Stout"), 9);
    EXPECT_EQ(Inside(doc)->FolderID, 7);
}

TEST_F(OutsideChangesTest, StyleNotifications)
{
    const QString styleName = AnyStyle();
    const int id = StyleId(styleName);
    // Guards against an empty STYLES table, where StyleId would give no usable id.
    ASSERT_GT(id, 0);
    AsStored(QStringLiteral("Pale Ale"), 3);

    // A new style for the document's own name sets StyleID, shows the style's name and marks the
    // document changed. Steps are counted after this, so later counts are relative to it.
    doc->NotifyRecipeNewStyle(QStringLiteral("Pale Ale"), id);
    EXPECT_EQ(Inside(doc)->StyleID, id);
    EXPECT_EQ(doc->BeerStyle(), styleName);
    EXPECT_TRUE(Inside(doc)->Changed);
    const int steps = Steps();

    // The row is renamed in STYLES first, then the notice is sent; the shown name follows, but no
    // undo step is added.
    db.run(QStringLiteral("UPDATE STYLES SET NAME = ?1 WHERE ID = ?2"), QStringLiteral("Renamed Style"), id);
    doc->NotifyStyleRenamed(id, QStringLiteral("Renamed Style"));
    EXPECT_EQ(Inside(doc)->StyleID, id);
    EXPECT_EQ(doc->BeerStyle(), QStringLiteral("Renamed Style"));
    EXPECT_EQ(Steps(), steps);

    Inside(doc)->Changed = false;
    // An id no style is expected to have; the notice is ignored and the chosen style stays.
    doc->NotifyStyleDeleted(id + 100000);
    EXPECT_EQ(Inside(doc)->StyleID, id);
    db.run(QStringLiteral("DELETE FROM STYLES WHERE ID = ?1"), id);
    // Deleting the chosen style resets StyleID to 0 and shows "(None)". It also marks the document
    // changed and, unlike a rename, adds exactly one undo step.
    doc->NotifyStyleDeleted(id);
    EXPECT_EQ(Inside(doc)->StyleID, 0);
    EXPECT_EQ(doc->BeerStyle(), QStringLiteral("(None)"));
    EXPECT_TRUE(Inside(doc)->Changed);
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(OutsideChangesTest, DBChangedRefillsTheStyleListAndKeepsTheChoice)
{
    // Counted before the INSERT, so after DBChanged the list must hold exactly one more entry. The
    // choice (StyleID 0) stays and the document stays unchanged, so refilling the list is no edit.
    const int countBefore = Inside(doc)->cmbStyle->count();
    db.run(QStringLiteral("INSERT INTO STYLES (NAME) VALUES ('Zz New Style')"));
    doc->DBChanged();
    EXPECT_EQ(Inside(doc)->cmbStyle->count(), countBefore + 1);
    EXPECT_EQ(Inside(doc)->StyleID, 0);
    EXPECT_FALSE(Inside(doc)->Changed);
}

// The ranges beside the figures are the style's as stored now, after every notice that the
// style list or a style changed; the recipe itself does not change.
TEST_F(OutsideChangesTest, TheChosenStylesRangesFollowItsStoredRow)
{
    // The four ways the document can hear that styles changed, each given the chosen style's id.
    // The name "x" passed to NotifyStyleRenamed is never written to STYLES; only the ranges are
    // checked.
    const struct {
        const char *notice;
        std::function<void(frmDocument &, int)> tell;
    } cases[] = {
        {"DBChanged", [](frmDocument &d, int) { d.DBChanged(); }},
        {"NotifyStyleChanged", [](frmDocument &d, int id) { d.NotifyStyleChanged(id); }},
        {"NotifyStyleRenamed", [](frmDocument &d, int id) { d.NotifyStyleRenamed(id, QStringLiteral("x")); }},
        {"the list dropped down", [](frmDocument &d, int) { Inside(d).cmbStyle_DropDown(); }},
    };
    const QString styleName = AnyStyle();
    const int id = StyleId(styleName);
    // og rises by 0.002 on each pass (1.032, 1.034, 1.036, 1.038), so each pass writes an OG range
    // the label cannot still show from the pass before.
    double og = 1.030;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.notice);
        // The style is chosen again on each pass; Changed is cleared and steps counted after that,
        // so the notice itself must add neither.
        doc->ChangeStyle(styleName);
        ASSERT_EQ(Inside(doc)->StyleID, id);
        Inside(doc)->Changed = false;
        const int steps = Steps();
        og += 0.002;
        // On the first pass the OG label must read "1.032 - 1.090". IBU_LO NULL with IBU_HI 33
        // must read "<= 33", the form for a range with only an upper bound.
        db.run(QStringLiteral("UPDATE STYLES SET OG_LO = ?1, OG_HI = 1.090, IBU_LO = NULL, IBU_HI = 33 WHERE ID = ?2"),
               og, id);
        // Another style's change leaves the labels alone.
        doc->NotifyStyleChanged(id + 100000);
        // Checked before telling the document: the UPDATE plus a notice for another id must not
        // refresh the label. The EXPECT_EQ that follows therefore proves that this case's notice
        // did it.
        EXPECT_NE(Inside(doc)->lblOGStyle->text(), QStringLiteral("%1 - 1.090").arg(og, 0, 'f', 3));
        c.tell(*doc, id);
        EXPECT_EQ(Inside(doc)->lblOGStyle->text(), QStringLiteral("%1 - 1.090").arg(og, 0, 'f', 3));
        EXPECT_EQ(Inside(doc)->lblIBUStyle->text(), QStringLiteral("<= 33"));
        EXPECT_EQ(Inside(doc)->StyleID, id);
        EXPECT_FALSE(Inside(doc)->Changed);
        EXPECT_EQ(Steps(), steps);
    }
}

// ---- Chooser choices ----------------------------------------------------------------------

TEST_F(OutsideChangesTest, ChangeStyleMatchesNamesLooselyAndIgnoresUnknownOnes)
{
    const QString styleName = AnyStyle();
    const int steps = Steps();
    // An unknown name chooses nothing: StyleID stays 0, no change, no undo step.
    doc->ChangeStyle(QStringLiteral("No Such Style"));
    EXPECT_EQ(Inside(doc)->StyleID, 0);
    EXPECT_FALSE(Inside(doc)->Changed);
    EXPECT_EQ(Steps(), steps);

    // Surrounding spaces and lower case still find the style; the choice is one undo step of type
    // "Selection".
    doc->ChangeStyle(QStringLiteral("  ") + styleName.toLower() + QStringLiteral(" "));
    EXPECT_EQ(Inside(doc)->StyleID, StyleId(styleName));
    EXPECT_TRUE(Inside(doc)->Changed);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Selection"));
}

TEST_F(OutsideChangesTest, ChangeWaterFillsTheProfileAsOneSelectionStep)
{
    FlexGrid *w = Inside(doc)->gridWater;
    w->SetRow(2);
    // EditStartText takes the cell's present text before the choice; the later Undo expects the
    // name and value cells of row 2 empty again.
    Inside(doc)->EditStartText = w->TextMatrix(2, 1);
    const int steps = Steps();
    doc->ChangeWater(QStringLiteral("Burton-on-Trent"));
    // The profile fills the current row 2: its name in column 1 and its figures from column 2 on.
    // Row 4 column 7 is then recomputed, as the comment beside it notes.
    EXPECT_EQ(w->TextMatrix(2, 1), QStringLiteral("Burton-on-Trent"));
    EXPECT_EQ(w->TextMatrix(2, 2), QStringLiteral("295"));
    EXPECT_EQ(w->TextMatrix(4, 7), QStringLiteral("725")); // needed sulfate follows
    ASSERT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Selection"));

    doc->Undo();
    EXPECT_TRUE(w->TextMatrix(2, 1).isEmpty());
    EXPECT_TRUE(w->TextMatrix(2, 2).isEmpty());
}

TEST_F(OutsideChangesTest, ChangeSaltTakesTheYields)
{
    FlexGrid *g = Inside(doc)->gridTreatment;
    // Gives the treatment grid data row 1 for the salt to land in.
    Inside(doc)->InsertRowForGrid(g);
    g->SetRow(1);
    Inside(doc)->EditStartText = QString();
    const int steps = Steps();
    doc->ChangeSalt(QStringLiteral("Gypsum"));
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("Gypsum"));
    // The yields are checked as cell data, not as shown text, in columns 2 and 7.
    EXPECT_DOUBLE_EQ(g->CellData(1, 2).toDouble(), 61.5);
    EXPECT_DOUBLE_EQ(g->CellData(1, 7).toDouble(), 147.4);
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(OutsideChangesTest, ChoicesNeverLandInClosingOrReadOnlyRows)
{
    // One Changed reset and one step count cover every call below. The end of the test asserts
    // neither moved, so each choice here must be refused.
    Inside(doc)->Changed = false;
    const int steps = Steps();

    FlexGrid *grain = Inside(doc)->gridGrain;
    grain->SetRow(grain->Rows() - 1); // "Total"
    doc->ChangeGrain(QStringLiteral("Pale Malt"));
    EXPECT_EQ(grain->TextMatrix(grain->Rows() - 1, 0), QStringLiteral("Total"));

    FlexGrid *priming = Inside(doc)->gridPriming;
    // The last two priming rows; each keeps its label after a sugar choice.
    for (int r : {priming->Rows() - 2, priming->Rows() - 1}) {
        priming->SetRow(r);
        const QString label = priming->TextMatrix(r, 0);
        doc->ChangeSugar(QStringLiteral("Corn Sugar"));
        EXPECT_EQ(priming->TextMatrix(r, 0), label);
    }

    FlexGrid *water = Inside(doc)->gridWater;
    water->SetRow(4); // "Treatment Needed"
    doc->ChangeWater(QStringLiteral("Burton-on-Trent"));
    EXPECT_TRUE(water->TextMatrix(4, 1).isEmpty());
    // The "Treatment Needed" row takes no profile: column 1 stays empty and column 2 stays "0".
    EXPECT_EQ(water->TextMatrix(4, 2), QStringLiteral("0"));

    // Grids with no data row: the current row is the header.
    doc->ChangeSalt(QStringLiteral("Gypsum"));
    // Neither grid has a data row here, so the current row is header row 0, and the header texts
    // must survive.
    doc->ChangeYeast(QStringLiteral("Ale Yeast - dry"));
    EXPECT_EQ(Inside(doc)->gridTreatment->TextMatrix(0, 0), QStringLiteral("Treatment"));
    EXPECT_EQ(Inside(doc)->gridLog->TextMatrix(0, 2), QStringLiteral("Notes"));

    EXPECT_FALSE(Inside(doc)->Changed);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(OutsideChangesTest, ChangeGrainFillsTheCurrentRowAsOneStep)
{
    FlexGrid *grain = Inside(doc)->gridGrain;
    // AddItem at index 1 puts a blank row above "Total", which moves to row 2, as checked below.
    grain->AddItem(QString(), 1); // a data row above "Total"
    grain->SetRow(1);
    Inside(doc)->EditStartText = QString();
    // The alphabetically first entry with GRAIN = 1; the test fails early if there is none.
    const QString name =
        db.scalar(QStringLiteral("SELECT NAME FROM GRAINS WHERE GRAIN = 1 ORDER BY NAME LIMIT 1")).toString();
    ASSERT_FALSE(name.isEmpty());
    Inside(doc)->Changed = false;
    const int steps = Steps();
    doc->ChangeGrain(name);
    EXPECT_EQ(grain->TextMatrix(1, 0), name);
    EXPECT_EQ(grain->TextMatrix(2, 0), QStringLiteral("Total"));
    EXPECT_TRUE(Inside(doc)->Changed);
    ASSERT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Inside(doc)->EditStack->UndoType(), QStringLiteral("Selection"));
    // One Undo empties the name again.
    doc->Undo();
    EXPECT_TRUE(grain->TextMatrix(1, 0).isEmpty());
}

// Runs the grid's own AfterEdit handling: the grain's PPG and colour come from GRAINS,
// and one Undo takes back the name with them.
TEST_F(OutsideChangesTest, ChangeGrainFillsPpgAndColourFromGrains)
{
    FlexGrid *grain = Inside(doc)->gridGrain;
    grain->AddItem(QString(), 1);
    grain->SetRow(1);
    Inside(doc)->EditStartText = QString();
    // The expected PPG and colour are the midpoints of each stored range, e.g. PPG_LO 36 and
    // PPG_HI 38 give 37. Rows whose low ends are NULL are left out.
    Statement pick = db.query(QStringLiteral(
        "SELECT NAME, (PPG_LO+PPG_HI)/2, (COLOR_LO+COLOR_HI)/2 FROM GRAINS WHERE GRAIN AND PPG_LO IS NOT NULL "
        "AND COLOR_LO IS NOT NULL ORDER BY NAME LIMIT 1"));
    ASSERT_TRUE(pick.next());
    const QString name = pick.text(0);
    const double ppg = pick.real(1);
    const double color = pick.real(2);
    const int steps = Steps();
    doc->ChangeGrain(name);
    // The streamed text is shown only when the expectation fails.
    EXPECT_DOUBLE_EQ(grain->CellData(1, 2).toDouble(), ppg) << "gridGrain's AfterEdit handling must run";
    EXPECT_DOUBLE_EQ(grain->CellData(1, 4).toDouble(), color);
    ASSERT_EQ(Steps(), steps + 1);
    // One Undo takes back the name, PPG and colour together.
    doc->Undo();
    EXPECT_TRUE(grain->TextMatrix(1, 0).isEmpty());
    EXPECT_TRUE(grain->TextMatrix(1, 2).isEmpty());
    EXPECT_TRUE(grain->TextMatrix(1, 4).isEmpty());
}

TEST_F(OutsideChangesTest, ChangeHopFillsAlphaAcidAndUndoesAsOneStep)
{
    FlexGrid *hops = Inside(doc)->gridHops;
    hops->AddItem(QString(), 1);
    hops->SetRow(1);
    Inside(doc)->EditStartText = QString();
    // Only hops with both alpha bounds above 0; the expected alpha acid in column 1 is the
    // midpoint of the two.
    Statement pick = db.query(
        QStringLiteral("SELECT NAME, (AA_LO+AA_HI)/2 FROM HOPS WHERE AA_LO > 0 AND AA_HI > 0 ORDER BY NAME LIMIT 1"));
    ASSERT_TRUE(pick.next());
    const int steps = Steps();
    doc->ChangeHop(pick.text(0));
    EXPECT_EQ(hops->TextMatrix(1, 0), pick.text(0));
    EXPECT_DOUBLE_EQ(hops->CellData(1, 1).toDouble(), pick.real(1));
    ASSERT_EQ(Steps(), steps + 1);
    doc->Undo();
    EXPECT_TRUE(hops->TextMatrix(1, 0).isEmpty());
    EXPECT_TRUE(hops->TextMatrix(1, 1).isEmpty());
}

TEST_F(OutsideChangesTest, ChangeYeastLandsInTheNotesOfTheCurrentLogRow)
{
    FlexGrid *log = Inside(doc)->gridLog;
    Inside(doc)->InsertRowForGrid(log);
    log->SetRow(1);
    Inside(doc)->EditStartText = QString();
    Inside(doc)->Changed = false;
    const int steps = Steps();
    // A yeast choice lands in the notes column 2 of the current log row; the date column 0 stays
    // empty.
    doc->ChangeYeast(QStringLiteral("Ale Yeast - dry"));
    EXPECT_EQ(log->TextMatrix(1, 2), QStringLiteral("Ale Yeast - dry"));
    EXPECT_TRUE(log->TextMatrix(1, 0).isEmpty());
    EXPECT_TRUE(Inside(doc)->Changed);
    EXPECT_EQ(Steps(), steps + 1);
}
