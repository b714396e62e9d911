// Saving a document window to the recipe tables and opening it again in a new window.
#include "ScriptedMessages.h"

#include "core/MainDatabase.h"
#include "editor/DocumentPersistence.h"
#include "editor/EditTracker.h"
#include "editor/RecipeCalc.h"
#include "editor/UndoStack.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Schema.h"
#include "platform/SystemServices.h"
#include "recipe/RecipeTables.h"
#include "shell/frmMain.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The name holds an apostrophe and a non-ASCII letter. The first test reopens it spelled all in
// upper case, Ä included, so the save has to store the apostrophe intact and the lookup has to
// ignore letter case beyond ASCII.
const QString MarzenName = QStringLiteral("Brewer's Best Märzen");

// Each test gets its own database file in a fresh temporary directory, built from the schema with
// one style row. The main form, the database and a fixed clock are installed globally in SetUp,
// and TearDown removes them again.
class DocumentPersistenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends this test before any database path is built from an unusable
        // directory.
        ASSERT_TRUE(dir.isValid());
        db = CreateDatabaseFromSchema(dir.filePath(QStringLiteral("Maltwright.db")));
        // The style gets its name as a bound parameter; the gravity bounds are literals. Its
        // generated ID is what MakeMarzen hands to SetStyleID.
        db.run(QStringLiteral("INSERT INTO STYLES (NAME, OG_LO, OG_HI) VALUES (?1, 1.05, 1.06)"),
               QStringLiteral("Märzen"));
        styleId = int(db.lastInsertId());
        main = std::make_unique<frmMain>();
        SetMainForm(main.get());
        SetMainDatabase(&db);
        // The lambda captures this and reads clock on every call. A test moves time just by
        // assigning clock, which makes CREATED_WHEN and MODIFIED_WHEN predictable to the second.
        clock = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30));
        // The clock that was installed before is kept here so that TearDown can put it back.
        previousClock = SetClock([this] { return clock; });
    }

    void TearDown() override
    {
        // Open windows are closed while the main form and the database are still installed. Only
        // after that are the globals cleared and the main form destroyed.
        for (frmDocument *doc : main->Documents())
            Close(doc);
        SetClock(previousClock);
        SetMainDatabase(nullptr);
        SetMainForm(nullptr);
        main.reset();
    }

    // New windows come from the main form, which keeps them in its Documents list.
    frmDocument *NewDoc() { return main->NewDocumentWindow(); }

    void Close(frmDocument *doc)
    {
        // The window is taken off the main form's list before it is freed, so TearDown's loop
        // never meets a deleted window.
        main->DeleteWindow(doc);
        delete doc;
    }

    // Appends count blank data rows. Data rows start at grid row 1. An empty grid reports 2 rows,
    // one before the data rows and a Total row after them.
    static void Rows(frmDocument *doc, FlexGrid *grid, int count)
    {
        for (int i = 0; i < count; ++i)
            AddBlankDataRow(*doc, grid);
    }

    // The default QVariant() is invalid, so calling with text alone leaves the cell's data as it
    // was.
    static void Cell(FlexGrid *grid, int row, int col, const QString &text, const QVariant &data = QVariant())
    {
        grid->SetTextMatrix(row, col, text);
        if (data.isValid())
            grid->SetCellData(row, col, data);
    }

    // A recipe with every kind of row, one grain row left empty in the middle, and all
    // figures computed.
    frmDocument *MakeMarzen()
    {
        // Every field that Snapshot reads is set to a non-default value, so any value lost in the
        // round trip changes the comparison.
        frmDocument *doc = NewDoc();
        Inside(doc)->txtName->setText(MarzenName);
        Inside(doc)->txtNumBatches->setText(QStringLiteral("2"));
        Inside(doc)->txtBoilVol->setText(QStringLiteral("6.5 gal"));
        // The LostFocus handlers run as if the user had left the field, so the document takes the
        // typed text into its own text and value members.
        Inside(doc)->txtBoilVol_LostFocus();
        Inside(doc)->txtTotalVol->setText(QStringLiteral("5 gal"));
        Inside(doc)->txtTotalVol_LostFocus();
        Inside(doc)->txtExtract->setText(QStringLiteral("72%"));
        Inside(doc)->txtExtract_LostFocus();
        Inside(doc)->txtFG->setText(QStringLiteral("1.013"));
        // For these four fields the accepted text and its number are set by hand. They must match
        // the box text, because Snapshot records the box, the accepted text and the value
        // separately.
        Inside(doc)->FGText = Inside(doc)->txtFG->text();
        Inside(doc)->FGValue = 1.013;
        Inside(doc)->txtDilutions->setText(QStringLiteral("0.5 gal"));
        Inside(doc)->DilutionsText = Inside(doc)->txtDilutions->text();
        Inside(doc)->DilutionsValue = 0.5;
        Inside(doc)->txtFinalVol->setText(QStringLiteral("5.5 gal"));
        Inside(doc)->FinalVolText = Inside(doc)->txtFinalVol->text();
        Inside(doc)->FinalVolValue = 5.5;
        Inside(doc)->txtTemp->setText(QStringLiteral("38 F"));
        Inside(doc)->TempText = Inside(doc)->txtTemp->text();
        Inside(doc)->TempValue = 38;
        Inside(doc)->txtNotes->setPlainText(QStringLiteral("Lager it cold.\nDon't rush the 'decoction'."));
        Inside(doc)->SetStyleID(styleId);
        // Only one bitterness method and one carbonation option stay checked. Snapshot prints all
        // five as a digit string.
        Inside(doc)->SetOption(Inside(doc)->optRager);
        Inside(doc)->SetOption(Inside(doc)->optKeg);

        // Rows 1 and 3 get malts while row 2 stays blank. The save must still store the blank row,
        // as ROW_ID 1 between 0 and 2.
        Rows(doc, Inside(doc)->gridGrain, 3);
        Cell(Inside(doc)->gridGrain, 1, 0, QStringLiteral("Munich Malt"));
        Cell(Inside(doc)->gridGrain, 1, 1, QStringLiteral("8 lb"), 8.0);
        Cell(Inside(doc)->gridGrain, 1, 2, QStringLiteral("37"), 37.0);
        Cell(Inside(doc)->gridGrain, 1, 4, QStringLiteral("9"), 9.0);
        Cell(Inside(doc)->gridGrain, 3, 0, QStringLiteral("Pilsner Malt"));
        // The text keeps the display form and the data keeps the number: 4 lb 8 oz is 4.5 lb.
        Cell(Inside(doc)->gridGrain, 3, 1, QStringLiteral("4 lb 8 oz"), 4.5);
        Cell(Inside(doc)->gridGrain, 3, 2, QStringLiteral("36"), 36.0);
        Cell(Inside(doc)->gridGrain, 3, 4, QStringLiteral("1.8"), 1.8);

        Rows(doc, Inside(doc)->gridExtract, 1);
        Cell(Inside(doc)->gridExtract, 1, 0, QStringLiteral("Light DME"));
        Cell(Inside(doc)->gridExtract, 1, 1, QStringLiteral("1 lb"), 1.0);
        Cell(Inside(doc)->gridExtract, 1, 2, QStringLiteral("44"), 44.0);
        Cell(Inside(doc)->gridExtract, 1, 4, QStringLiteral("4"), 4.0);

        Rows(doc, Inside(doc)->gridHops, 2);
        FlexGrid *hops = Inside(doc)->gridHops;
        Cell(hops, 1, 0, QStringLiteral("Hallertau"));
        Cell(hops, 1, 1, QStringLiteral("4.5"), 4.5);
        // Hop forms are stored as codes. 0 is Pellet, 1 opens as Plug, 2 is Leaf, and any other
        // code makes OpenRecipe refuse the recipe.
        Cell(hops, 1, 2, QStringLiteral("Leaf"), 2);
        // The two checkbox columns are set opposite ways on the two rows, so both states have to
        // survive.
        hops->SetCellChecked(1, 3, flexChecked);
        // Here the amount's data is a string, and the second hop uses the non-numeric A5 as both
        // text and data.
        Cell(hops, 1, 4, QStringLiteral("2 oz"), QStringLiteral("2"));
        hops->SetCellChecked(1, 5, flexUnchecked);
        Cell(hops, 1, 6, QStringLiteral("60 min"), 60.0);
        Cell(hops, 2, 0, QStringLiteral("Tettnang"));
        Cell(hops, 2, 1, QStringLiteral("4"), 4.0);
        Cell(hops, 2, 2, QStringLiteral("Pellet"), 0);
        hops->SetCellChecked(2, 3, flexUnchecked);
        Cell(hops, 2, 4, QStringLiteral("A5"), QStringLiteral("A5"));
        hops->SetCellChecked(2, 5, flexChecked);
        Cell(hops, 2, 6, QStringLiteral("15 min"), 15.0);

        Rows(doc, Inside(doc)->gridTreatment, 1);
        Cell(Inside(doc)->gridTreatment, 1, 0, QStringLiteral("Gypsum"));
        Cell(Inside(doc)->gridTreatment, 1, 1, QStringLiteral("2 g"), 2.0);
        // The treatment row gets data in columns 2 through 7 but no text there.
        const double gypsum[6] = {61.5, 0, 0, 0, 0, 147.4};
        for (int i = 0; i < 6; ++i)
            Inside(doc)->gridTreatment->SetCellData(1, 2 + i, gypsum[i]);

        Rows(doc, Inside(doc)->gridPriming, 1);
        Cell(Inside(doc)->gridPriming, 1, 0, QStringLiteral("Corn Sugar"));
        Cell(Inside(doc)->gridPriming, 1, 1, QStringLiteral("100"), 100.0);
        Cell(Inside(doc)->gridPriming, 1, 2, QStringLiteral("4 oz"), 4.0);

        // No row is added; the pressure grid already has a row 1.
        Cell(Inside(doc)->gridPressure, 1, 0, QStringLiteral("12 psi"), 12.0);

        // Grid row 1 takes the source values and row 2 the target values, in columns 1 to 7. The
        // save test expects the empty target entries in RECIPES as NULL (TRG_CO3) and the last one
        // as the real 120.5 (TRG_SO4).
        const QStringList source = {QStringLiteral("Munich"), "76", "152", "2", "18", "1", "5"};
        const QStringList target = {QStringLiteral("Pilsen"), "100", "", "40", "10", "", "120.5"};
        for (int c = 0; c < 7; ++c) {
            Inside(doc)->gridWater->SetTextMatrix(1, 1 + c, source.at(c));
            Inside(doc)->gridWater->SetTextMatrix(2, 1 + c, target.at(c));
        }

        Rows(doc, Inside(doc)->gridAdjuncts, 1);
        for (int c = 0; c < 4; ++c)
            Inside(doc)->gridAdjuncts->SetTextMatrix(1, c, QStringList{"Irish Moss", "1 tsp", "Boil", "15 min"}.at(c));
        // The log texts carry apostrophes, and the second entry leaves its last column empty.
        Rows(doc, Inside(doc)->gridLog, 2);
        for (int c = 0; c < 3; ++c) {
            Inside(doc)->gridLog->SetTextMatrix(1, c,
                                                QStringList{"03/01/2026", "Mash in", "Step mash; 'decoction'"}.at(c));
            Inside(doc)->gridLog->SetTextMatrix(2, c, QStringList{"03/15/2026", "Rack", ""}.at(c));
        }

        // The calculations fill the computed boxes such as OG, IBU, ABV and colour. That way
        // Snapshot also compares derived figures, which the reopened window must show again
        // without recomputing them. The grain calls pass true to RecalcAllPoints and the extract
        // calls pass false.
        RecalcAllHCU(*doc, Inside(doc)->gridGrain);
        RecalcAllPoints(*doc, Inside(doc)->gridGrain, true);
        UpdateAmountTotal(*doc, Inside(doc)->gridGrain);
        RecalcAllHCU(*doc, Inside(doc)->gridExtract);
        RecalcAllPoints(*doc, Inside(doc)->gridExtract, false);
        UpdateAmountTotal(*doc, Inside(doc)->gridExtract);
        RecalcGravityAndColor(*doc);
        RecalcAllHops(*doc);
        UpdateAmountTotal(*doc, Inside(doc)->gridHops);
        CalcResidualCO2(*doc);
        CalcWaterNeeded(*doc);
        RecalcAllTreatment(*doc);
        RecalcAllPriming(*doc);
        return doc;
    }

    // Everything a reopened window must show again, one line per value.
    static QStringList Snapshot(frmDocument *doc)
    {
        QStringList s;
        for (FlexGrid *grid : Inside(doc)->Grids()) {
            // Each grid's row count comes first, so an extra or missing row shows up even when the
            // cells that follow happen to line up.
            s << QStringLiteral("%1 rows %2").arg(grid->objectName()).arg(grid->Rows());
            // Every cell is recorded with its text, its data as a string and its checked state.
            for (int r = 0; r < grid->Rows(); ++r)
                for (int c = 0; c < grid->Cols(); ++c)
                    s << QStringLiteral("%1(%2,%3) '%4' [%5] %6")
                             .arg(grid->objectName())
                             .arg(r)
                             .arg(c)
                             .arg(grid->TextMatrix(r, c), grid->CellData(r, c).toString())
                             .arg(grid->CellChecked(r, c));
        }
        for (QLineEdit *f :
             {Inside(doc)->txtName, Inside(doc)->txtNumBatches, Inside(doc)->txtBoilVol, Inside(doc)->txtTotalVol,
              Inside(doc)->txtOG, Inside(doc)->txtFG, Inside(doc)->txtABV, Inside(doc)->txtColor, Inside(doc)->txtIBU,
              Inside(doc)->txtCO2, Inside(doc)->txtExtract, Inside(doc)->txtBG, Inside(doc)->txtHopExtraction,
              Inside(doc)->txtTemp, Inside(doc)->txtDilutions, Inside(doc)->txtFinalVol})
            s << f->objectName() + QStringLiteral(" '") + f->text() + QLatin1Char('\'');
        s << QStringLiteral("notes '%1'").arg(Inside(doc)->txtNotes->toPlainText());
        // Both the style name the document reports and the stored style ID are recorded.
        s << QStringLiteral("style %1 %2").arg(doc->BeerStyle()).arg(Inside(doc)->StyleID);
        s << QStringLiteral("folder %1").arg(Inside(doc)->FolderID);
        s << QStringLiteral("options %1%2%3 %4%5")
                 .arg(Inside(doc)->optTinseth->isChecked())
                 .arg(Inside(doc)->optRager->isChecked())
                 .arg(Inside(doc)->optGaretz->isChecked())
                 .arg(Inside(doc)->optBottle->isChecked())
                 .arg(Inside(doc)->optKeg->isChecked());
        // These are the numbers behind the boxes. They are printed below with 17 significant
        // digits, which tells any two distinct doubles apart, so even a tiny change in a value
        // breaks equality.
        const double values[] = {
            Inside(doc)->BoilVolValue,   Inside(doc)->TotalVolValue,     Inside(doc)->FinalVolValue,
            Inside(doc)->DilutionsValue, Inside(doc)->GrainExtractValue, Inside(doc)->HopExtractValue,
            Inside(doc)->FGValue,        Inside(doc)->TempValue,         Inside(doc)->OGValue,
            Inside(doc)->BGValue,        Inside(doc)->IBUValue};
        for (double v : values)
            s << QStringLiteral("value %1").arg(v, 0, 'g', 17);
        // The accepted texts are the members set alongside the values, and they may differ from
        // what the box currently shows.
        for (const QString *t : {&Inside(doc)->BoilVolText, &Inside(doc)->TotalVolText, &Inside(doc)->FinalVolText,
                                 &Inside(doc)->DilutionsText, &Inside(doc)->GrainExtractText,
                                 &Inside(doc)->HopExtractText, &Inside(doc)->FGText, &Inside(doc)->TempText})
            s << QStringLiteral("accepted '%1'").arg(*t);
        // The colour swatch and the enabled state of the three details buttons are derived state.
        // A reopened window has to restore it too.
        s << QStringLiteral("swatch %1").arg(SwatchColor(*doc));
        s << QStringLiteral("details %1%2%3")
                 .arg(Inside(doc)->cmdStrengthDetails->isEnabled())
                 .arg(Inside(doc)->cmdFinalVolDetails->isEnabled())
                 .arg(Inside(doc)->cmdIBUDetails->isEnabled());
        return s;
    }

    // The column name goes into the statement text and the recipe name is bound as ?1. The tests
    // depend on NAME = ?1 matching without regard to letter case, so that 'stout' finds 'STOUT'.
    QString Column(const char *column, const QString &name)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM RECIPES WHERE NAME = ?1").arg(QLatin1String(column)), name)
            .toString();
    }

    // The directory owns the database file and removes it when the fixture is destroyed.
    QTemporaryDir dir;
    Database db;
    int styleId = 0;
    std::unique_ptr<frmMain> main;
    QDateTime clock;
    std::function<QDateTime()> previousClock;
};

TEST_F(DocumentPersistenceTest, SavedRecipeReopensEqualInANewWindow)
{
    frmDocument *doc = MakeMarzen();
    // The folder is set only after MakeMarzen, and the plain save later checks it again on the
    // reopened window.
    Inside(doc)->FolderID = 4;
    const QStringList before = Snapshot(doc);
    ASSERT_FALSE(Inside(doc)->txtOG->text().isEmpty());
    ASSERT_FALSE(Inside(doc)->txtIBU->text().isEmpty());

    // A successful save clears the change flag and the undo history, disables Save, records the
    // name as the stored original and puts it first in the recent-files list.
    ASSERT_TRUE(main->SaveRecipe(doc, false));
    EXPECT_FALSE(Inside(doc)->Changed);
    EXPECT_EQ(doc->OrigName(), MarzenName);
    EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());
    EXPECT_FALSE(main->mnuFileSave->isEnabled());
    EXPECT_TRUE(main->StoredRecipesExist);
    EXPECT_EQ(main->MRUList.value(0), MarzenName);

    // Child rows numbered per grid from 0 without gaps; the blank row is stored too.
    const qint64 firstId = db.scalar(QStringLiteral("SELECT ID FROM RECIPES")).toLongLong();
    QList<int> grainIds;
    // RECIPE_GRAINS holds both grain and extract rows, and the GRAIN flag tells them apart. Grid
    // row r is stored as ROW_ID r - 1, so the three grain rows, blank one included, become 0, 1
    // and 2.
    Statement rows = db.query(
        QStringLiteral("SELECT ROW_ID, NAME FROM RECIPE_GRAINS WHERE RECIPE_ID = ?1 AND GRAIN ORDER BY ROW_ID"),
        firstId);
    while (rows.next())
        grainIds << rows.int32(0);
    EXPECT_EQ(grainIds, (QList<int>{0, 1, 2}));
    // Every child table (grain and extract rows apart) numbers its rows 0, 1, 2, ...
    struct Numbering {
        const char *table;
        const char *group;
        int rows;
    };
    // The condition "1" is always true and stands in for tables that have no grouping column.
    for (const Numbering &n :
         {Numbering{"RECIPE_GRAINS", "GRAIN", 3}, Numbering{"RECIPE_GRAINS", "NOT GRAIN", 1},
          Numbering{"RECIPE_HOPS", "1", 2}, Numbering{"RECIPE_SALTS", "1", 1}, Numbering{"RECIPE_SUGARS", "1", 1},
          Numbering{"RECIPE_ADJUNCTS", "1", 1}, Numbering{"RECIPE_LOG", "1", 2}}) {
        // If the row count equals the distinct count, the minimum is 0 and the maximum is n - 1,
        // the numbers are exactly 0 through n - 1. For the two hops that means count 2, distinct
        // 2, minimum 0 and maximum 1.
        Statement q = db.query(QStringLiteral("SELECT count(*), count(DISTINCT ROW_ID), min(ROW_ID), max(ROW_ID) "
                                              "FROM %1 WHERE RECIPE_ID = ?1 AND %2")
                                   .arg(QLatin1String(n.table), QLatin1String(n.group)),
                               firstId);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.int32(0), n.rows) << n.table << ' ' << n.group;
        EXPECT_EQ(q.int32(1), n.rows) << n.table << ' ' << n.group;
        EXPECT_EQ(q.int32(2), 0) << n.table << ' ' << n.group;
        EXPECT_EQ(q.int32(3), n.rows - 1) << n.table << ' ' << n.group;
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPE_LOG WHERE RECIPE_ID = ?1"), firstId).toInt(), 2);
    // The creation time is stored from the fixed clock in yyyy-MM-dd HH:mm:ss form.
    EXPECT_EQ(Column("CREATED_WHEN", MarzenName), QStringLiteral("2026-03-01 09:15:30"));
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT TRG_CO3 FROM RECIPES")).isNull());
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT TRG_SO4 FROM RECIPES")).toDouble(), 120.5);

    // Closing first means the new window can only get its contents from the tables. The upper-case
    // name checks that the lookup ignores letter case.
    Close(doc);
    frmDocument *reopened = NewDoc();
    ASSERT_TRUE(reopened->OpenRecipe(QStringLiteral("BREWER'S BEST MÄRZEN")));
    const QStringList after = Snapshot(reopened);
    // Sizes are compared first, then line by line, so a failure names the single value that
    // differs.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after.at(i), before.at(i));
    EXPECT_EQ(reopened->OrigName(), MarzenName);
    EXPECT_EQ(reopened->windowTitle(), MarzenName);
    EXPECT_FALSE(Inside(reopened)->Changed);
    // A freshly opened recipe is unchanged, records edits again and has nothing to undo.
    EXPECT_TRUE(Inside(reopened)->RecordingEdits);
    EXPECT_FALSE(Inside(reopened)->EditStack->CanUndo());
    EXPECT_EQ(Inside(reopened)->CreatedWhen, QDateTime(QDate(2026, 3, 1), QTime(9, 15, 30)));

    // A plain save: new ID, same creation time, new modification time.
    clock = QDateTime(QDate(2026, 3, 2), QTime(18, 0, 0));
    ASSERT_TRUE(main->SaveRecipe(reopened, false));
    // The plain save writes a new recipe row under a new ID, and no grain rows are left under the
    // old ID.
    const qint64 secondId = db.scalar(QStringLiteral("SELECT ID FROM RECIPES")).toLongLong();
    EXPECT_NE(secondId, firstId);
    EXPECT_EQ(Column("CREATED_WHEN", MarzenName), QStringLiteral("2026-03-01 09:15:30"));
    EXPECT_EQ(Column("MODIFIED_WHEN", MarzenName), QStringLiteral("2026-03-02 18:00:00"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPE_GRAINS WHERE RECIPE_ID = ?1"), firstId).toInt(), 0);
    EXPECT_EQ(Inside(reopened)->FolderID, 4);

    // Save As under the same name: the copy is replaced and created now.
    clock = QDateTime(QDate(2026, 4, 10), QTime(7, 45, 1));
    // A Save As under the recipe's own name replaces the stored copy, leaves one recipe and stamps
    // the creation time with the current clock.
    ASSERT_TRUE(reopened->SaveRecipeAs(MarzenName, 4, true));
    EXPECT_EQ(Column("CREATED_WHEN", MarzenName), QStringLiteral("2026-04-10 07:45:01"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 1);

    // Save As under a new name keeps the old copy.
    ASSERT_TRUE(reopened->SaveRecipeAs(QStringLiteral("Märzen II"), 5, true));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 2);
    EXPECT_EQ(Column("FOLDER_ID", QStringLiteral("Märzen II")), QStringLiteral("5"));
    EXPECT_EQ(reopened->OrigName(), QStringLiteral("Märzen II"));
}

TEST_F(DocumentPersistenceTest, FailedSaveKeepsStoredCopyAndEdits)
{
    frmDocument *doc = MakeMarzen();
    // Folder 0 is set before the first save; afterwards the failed save must not have changed it.
    Inside(doc)->FolderID = 0;
    ASSERT_TRUE(main->SaveRecipe(doc, false));
    const qint64 storedId = db.scalar(QStringLiteral("SELECT ID FROM RECIPES")).toLongLong();
    const QString storedNotes = Column("NOTES", MarzenName);

    // The trigger aborts any insert into RECIPE_LOG. MakeMarzen has two log rows, so the next save
    // fails while writing them.
    db.exec(QStringLiteral("CREATE TRIGGER refuse_log BEFORE INSERT ON RECIPE_LOG "
                           "BEGIN SELECT RAISE(ABORT, 'log refused'); END;"));
    Inside(doc)->txtNotes->setPlainText(QStringLiteral("An edit worth keeping"));
    // Renaming as well lets the test check that a failed save keeps the old stored name in the
    // window and in the recent-files list.
    Inside(doc)->txtName->setText(QStringLiteral("Renamed Märzen"));
    ASSERT_TRUE(Inside(doc)->Changed);
    {
        // The scripted answers only apply to this block. The box must contain the given prefix and
        // carries the title Error.
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Error during save:\r\n"), vbOK, QStringLiteral("Error"));
        EXPECT_FALSE(main->SaveRecipe(doc, false));
        ASSERT_EQ(boxes.shown().size(), 1);
        // The SQLite message raised by the trigger appears in the box text.
        EXPECT_TRUE(boxes.shown().at(0).text.contains(QStringLiteral("log refused")));
    }
    // Same ID, same notes, one recipe, both old log rows, a sound file and no open transaction:
    // together they show the database is exactly as it was before the failed save.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ID FROM RECIPES WHERE NAME = ?1"), MarzenName).toLongLong(), storedId);
    EXPECT_EQ(Column("NOTES", MarzenName), storedNotes);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPE_LOG WHERE RECIPE_ID = ?1"), storedId).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_FALSE(db.inTransaction());
    // The document keeps its edits and its tie to the stored recipe.
    EXPECT_TRUE(Inside(doc)->Changed);
    EXPECT_EQ(Inside(doc)->txtNotes->toPlainText(), QStringLiteral("An edit worth keeping"));
    EXPECT_EQ(doc->OrigName(), MarzenName);
    EXPECT_EQ(Inside(doc)->FolderID, 0);
    EXPECT_EQ(main->MRUList.value(0), MarzenName);
}

TEST_F(DocumentPersistenceTest, RefusedOrFailedSaveAsLeavesNameFolderAndCreationTime)
{
    frmDocument *other = NewDoc();
    Inside(other)->txtName->setText(QStringLiteral("Other Ale"));
    Inside(other)->FolderID = 0;
    ASSERT_TRUE(main->SaveRecipe(other, false));

    frmDocument *doc = NewDoc();
    Inside(doc)->txtName->setText(QStringLiteral("Mine"));
    Inside(doc)->FolderID = 2;
    ASSERT_TRUE(main->SaveRecipe(doc, false));
    const QDateTime created = Inside(doc)->CreatedWhen;
    // Three days later, a creation time that had been stamped again would differ from the saved
    // one.
    clock = clock.addDays(3);
    {
        ScriptedMessages boxes;
        // Names are compared without regard to case, so 'other ale' clashes with Other Ale, and
        // the question quotes the name as typed. Answering No makes SaveRecipeAs return false and
        // leaves name, folder, creation time, title and change flag unchanged.
        boxes.expect(QStringLiteral("Another recipe named 'other ale' already exists.\r\nOverwrite it?"), vbNo,
                     QStringLiteral("Overwrite existing recipe?"));
        EXPECT_FALSE(doc->SaveRecipeAs(QStringLiteral("other ale"), 7, false));
    }
    EXPECT_EQ(Inside(doc)->txtName->text(), QStringLiteral("Mine"));
    EXPECT_EQ(Inside(doc)->FolderID, 2);
    EXPECT_EQ(Inside(doc)->CreatedWhen, created);
    EXPECT_FALSE(Inside(doc)->Changed);
    EXPECT_EQ(doc->windowTitle(), QStringLiteral("Mine"));

    // Every insert into RECIPES now aborts.
    db.exec(QStringLiteral("CREATE TRIGGER refuse_recipes BEFORE INSERT ON RECIPES "
                           "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END;"));
    // This Save As reports the failure as an AppError rather than returning false, and the window
    // and the two stored recipes stay unchanged.
    EXPECT_THROW(doc->SaveRecipeAs(QStringLiteral("Mine Again"), 9, true), AppError);
    EXPECT_EQ(Inside(doc)->txtName->text(), QStringLiteral("Mine"));
    EXPECT_EQ(Inside(doc)->FolderID, 2);
    EXPECT_EQ(Inside(doc)->CreatedWhen, created);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 2);
}

TEST_F(DocumentPersistenceTest, NameConflictsCompareWithoutCaseAndBlanks)
{
    frmDocument *stout = NewDoc();
    Inside(stout)->txtName->setText(QStringLiteral("Stout"));
    Inside(stout)->FolderID = 0;
    ASSERT_TRUE(main->SaveRecipe(stout, false));
    frmDocument *doc = NewDoc();
    Inside(doc)->txtName->setText(QStringLiteral("Pale Ale"));
    Inside(doc)->FolderID = 0;
    ASSERT_TRUE(main->SaveRecipe(doc, false));

    // Only letter case and blanks differ: no question, the stored name follows.
    Inside(doc)->txtName->setText(QStringLiteral("  pale ALE "));
    ASSERT_TRUE(main->SaveRecipe(doc, false));
    EXPECT_EQ(Column("NAME", QStringLiteral("Pale Ale")), QStringLiteral("pale ALE"));
    EXPECT_EQ(doc->OrigName(), QStringLiteral("  pale ALE "));

    // Renaming onto another recipe asks; No changes nothing.
    Inside(doc)->txtName->setText(QStringLiteral(" STOUT"));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Another recipe named 'STOUT' already exists.\r\nOverwrite it?"), vbNo,
                     QStringLiteral("Overwrite existing recipe?"));
        EXPECT_FALSE(main->SaveRecipe(doc, false));
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 2);
    // The Stout window is still tied to its folder after No.
    EXPECT_EQ(Inside(stout)->FolderID, 0);

    // Yes replaces the other recipe, renames this one and detaches the other window.
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Another recipe named 'STOUT' already exists.\r\nOverwrite it?"), vbYes,
                     QStringLiteral("Overwrite existing recipe?"));
        EXPECT_TRUE(main->SaveRecipe(doc, false));
    }
    // Answering Yes leaves one recipe. Both the old Stout and the old pale ALE row are gone, and
    // the saved recipe is now named STOUT.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 1);
    EXPECT_EQ(Column("NAME", QStringLiteral("stout")), QStringLiteral("STOUT"));
    // The other window loses its tie to the replaced recipe. Its folder becomes -1, its original
    // name becomes empty and it is marked changed.
    EXPECT_EQ(Inside(stout)->FolderID, -1);
    EXPECT_EQ(stout->OrigName(), QString());
    EXPECT_TRUE(Inside(stout)->Changed);
    // The saving window was not detached by its own deletion.
    EXPECT_EQ(Inside(doc)->FolderID, 0);
    EXPECT_EQ(doc->OrigName(), QStringLiteral(" STOUT"));
    // The renamed recipe's old name leaves the recent-files list and the new name heads it.
    EXPECT_FALSE(main->MRUList.contains(QStringLiteral("pale ALE")));
    EXPECT_EQ(main->MRUList.value(0), QStringLiteral("STOUT"));
}

TEST_F(DocumentPersistenceTest, DamagedOrMissingRecipeIsRefusedAndWindowUntouched)
{
    // These rows bypass the program. BV is '9 gal', and the hop's form 5 is not one of the codes
    // 0, 1 or 2.
    db.run(QStringLiteral("INSERT INTO RECIPES (NAME, FOLDER_ID, BV) VALUES (?1, 0, '9 gal')"),
           QStringLiteral("Broken Bock"));
    const qint64 id = db.lastInsertId();
    db.run(QStringLiteral("INSERT INTO RECIPE_HOPS (RECIPE_ID, ROW_ID, NAME, HOP_FORM) VALUES (?1, 0, 'Saaz', 5)"), id);

    frmDocument *doc = NewDoc();
    // The window's default boil volume is captured to prove the failed open leaves it as it was.
    const QString defaultBoil = Inside(doc)->txtBoilVol->text();
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Recipe 'Broken Bock' could not be opened:"), vbOK,
                               QStringLiteral("Could not open recipe"));
        EXPECT_FALSE(doc->OpenRecipe(QStringLiteral("Broken Bock")));
        ASSERT_EQ(boxes.shown().size(), 1);
        // The message counts rows from 1, so ROW_ID 0 is reported as row 1.
        EXPECT_TRUE(boxes.shown().at(0).text.endsWith(
            QStringLiteral("The hop on row 1 has 5 as its hop form, which is not Pellet, Plug or Leaf.")));
    }
    EXPECT_EQ(Inside(doc)->txtName->text(), QString());
    EXPECT_EQ(Inside(doc)->txtBoilVol->text(), defaultBoil);
    // Two rows mean the hop grid still has only its first row and Total, so no hop was put in.
    EXPECT_EQ(Inside(doc)->gridHops->Rows(), 2);
    EXPECT_TRUE(Inside(doc)->RecordingEdits);
    EXPECT_EQ(doc->OrigName(), QString());
    EXPECT_FALSE(main->MRUList.contains(QStringLiteral("Broken Bock")));

    // ROW_ID 20000 is shown as row 20001, outside 1 to 10001; in other words stored numbers 0 to
    // 10000 are accepted.
    db.run(QStringLiteral("UPDATE RECIPE_HOPS SET HOP_FORM = 1, ROW_ID = 20000"));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("A hop has 20001 as its row, which is not between 1 and 10001."), vbOK,
                               QStringLiteral("Could not open recipe"));
        EXPECT_FALSE(doc->OpenRecipe(QStringLiteral("Broken Bock")));
    }
    {
        ScriptedMessages boxes;
        // A recipe that is missing gets its own message and title, distinct from a damaged one.
        boxes.expect(QStringLiteral("Recipe 'Ghost Gose' no longer exists!"), vbOK,
                     QStringLiteral("Could not find recipe"));
        EXPECT_FALSE(doc->OpenRecipe(QStringLiteral("Ghost Gose")));
    }

    // Repaired, it opens; a gap in the ROW_IDs leaves no blank row.
    db.run(QStringLiteral("UPDATE RECIPE_HOPS SET ROW_ID = 2"));
    EXPECT_TRUE(doc->OpenRecipe(QStringLiteral("broken bock")));
    EXPECT_EQ(Inside(doc)->gridHops->Rows(), 3);
    EXPECT_EQ(Inside(doc)->gridHops->TextMatrix(1, 0), QStringLiteral("Saaz"));
    EXPECT_EQ(Inside(doc)->gridHops->TextMatrix(1, 2), QStringLiteral("Plug"));
    EXPECT_EQ(Inside(doc)->gridHops->TextMatrix(2, 0), QStringLiteral("Total"));
    EXPECT_EQ(Inside(doc)->txtBoilVol->text(), QStringLiteral("9 gal"));
    EXPECT_EQ(doc->OrigName(), QStringLiteral("Broken Bock"));
}

// Rows stored with gaps in their numbers (by another program, or damage) close up in
// the grid and are saved back numbered from 0; two rows under one number are refused by
// table and row instead of one of them silently overwriting the other.
TEST_F(DocumentPersistenceTest, StoredRowNumbersCloseUpAndDuplicatesAreRefused)
{
    db.run(QStringLiteral("INSERT INTO RECIPES (NAME, FOLDER_ID) VALUES ('Gappy Gose', 0)"));
    const qint64 id = db.lastInsertId();
    // The rows are inserted out of order with numbers 10000 and 3. Sorted by ROW_ID, Pilsner Malt
    // comes first, and the Total row adds 5 and 4 to make 9 lbs.
    db.run(QStringLiteral("INSERT INTO RECIPE_GRAINS (GRAIN, RECIPE_ID, ROW_ID, NAME, AMOUNT, AMOUNT_DATA) VALUES "
                          "(1, ?1, 10000, 'Wheat Malt', '4 lb', 4), (1, ?1, 3, 'Pilsner Malt', '5 lb', 5)"),
           id);
    // The log row's number 7 has nothing before it and opens as grid row 1.
    db.run(QStringLiteral("INSERT INTO RECIPE_LOG (RECIPE_ID, ROW_ID, ACTION) VALUES (?1, 7, 'Brewed')"), id);

    frmDocument *doc = NewDoc();
    ASSERT_TRUE(doc->OpenRecipe(QStringLiteral("Gappy Gose")));
    const FlexGrid *grain = Inside(doc)->gridGrain;
    ASSERT_EQ(grain->Rows(), 4);
    EXPECT_EQ(grain->TextMatrix(1, 0), QStringLiteral("Pilsner Malt"));
    EXPECT_EQ(grain->TextMatrix(2, 0), QStringLiteral("Wheat Malt"));
    EXPECT_EQ(grain->TextMatrix(3, 0), QStringLiteral("Total"));
    EXPECT_EQ(grain->TextMatrix(3, 1), QStringLiteral("9 lbs."));
    ASSERT_EQ(Inside(doc)->gridLog->Rows(), 2);
    EXPECT_EQ(Inside(doc)->gridLog->TextMatrix(1, 1), QStringLiteral("Brewed"));

    ASSERT_TRUE(main->SaveRecipe(doc, false));
    // The save gives the recipe a new ID, so the rows are looked up again under it.
    const qint64 saved = *FindRecipeId(db, QStringLiteral("Gappy Gose"));
    const auto numbers = [&](const char *table) {
        return db
            .scalar(QStringLiteral("SELECT group_concat(ROW_ID) FROM (SELECT ROW_ID FROM %1 WHERE RECIPE_ID = ?1 "
                                   "ORDER BY ROW_ID)")
                        .arg(QLatin1String(table)),
                    saved)
            .toString();
    };
    // Saving numbers each table again from 0: the two grain rows become 0 and 1, and the single
    // log row becomes 0.
    EXPECT_EQ(numbers("RECIPE_GRAINS"), QStringLiteral("0,1"));
    EXPECT_EQ(numbers("RECIPE_LOG"), QStringLiteral("0"));

    // Both hops share ROW_ID 0, which OpenRecipe reports as row 1 stored twice.
    db.run(QStringLiteral(
               "INSERT INTO RECIPE_HOPS (RECIPE_ID, ROW_ID, NAME) VALUES (?1, 0, 'Saaz'), (?1, 0, 'Hallertau')"),
           saved);
    frmDocument *other = NewDoc();
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("The hop on row 1 is stored twice."), vbOK,
                               QStringLiteral("Could not open recipe"));
        EXPECT_FALSE(other->OpenRecipe(QStringLiteral("Gappy Gose")));
    }
    // The refused open leaves the other window's hop and grain grids with only their first and
    // Total rows.
    EXPECT_EQ(Inside(other)->gridHops->Rows(), 2);
    EXPECT_EQ(Inside(other)->gridGrain->Rows(), 2);
}

// Values the program would not write itself still open: a bitterness method outside
// 0 to 2 selects no method, and a name stored with blanks around it, or none at all, is
// found by the name as the recipe list passes it (trimmed).
TEST_F(DocumentPersistenceTest, OddStoredRecipesStillOpen)
{
    // The first recipe's name is padded with blanks and its method 7 is outside 0 to 2. The second
    // recipe has an empty name and method 1.
    db.run(QStringLiteral("INSERT INTO RECIPES (NAME, FOLDER_ID, IBU_METHOD) VALUES (?1, 0, 7), ('', 0, 1)"),
           QStringLiteral("  Spaced Stout "));

    frmDocument *doc = NewDoc();
    ASSERT_TRUE(doc->OpenRecipe(QStringLiteral("Spaced Stout")));
    // The recipe is found by the trimmed name, and the box shows the stored text with its blanks.
    EXPECT_EQ(Inside(doc)->txtName->text(), QStringLiteral("  Spaced Stout "));
    EXPECT_FALSE(Inside(doc)->optTinseth->isChecked());
    EXPECT_FALSE(Inside(doc)->optRager->isChecked());
    EXPECT_FALSE(Inside(doc)->optGaretz->isChecked());
    EXPECT_FALSE(Inside(doc)->Changed);
    // Saved again it replaces itself: still one recipe of that name.
    ASSERT_TRUE(main->SaveRecipe(doc, false));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 2);
    EXPECT_EQ(Column("NAME", QStringLiteral("spaced stout")), QStringLiteral("Spaced Stout"));

    frmDocument *unnamed = NewDoc();
    // An empty name finds the unnamed recipe, and its method 1 checks Rager.
    ASSERT_TRUE(unnamed->OpenRecipe(QString()));
    EXPECT_TRUE(Inside(unnamed)->optRager->isChecked());
    EXPECT_EQ(Inside(unnamed)->txtName->text(), QString());
}

// Only blanks are trimmed from stored texts: line breaks and tabs at the ends of the
// notes are part of them.
TEST_F(DocumentPersistenceTest, NotesKeepTheirLineBreaksAndTabsAtBothEnds)
{
    frmDocument *doc = NewDoc();
    Inside(doc)->txtName->setText(QStringLiteral("Noted Nut Brown"));
    Inside(doc)->FolderID = 0;
    // Only the spaces at both ends are to be dropped. The line breaks and tabs at the ends, and
    // the blanks inside, stay.
    Inside(doc)->txtNotes->setPlainText(QStringLiteral("  \n\tMash at 152 F\n\n  then sparge\n\t\n "));
    const QString kept = QStringLiteral("\n\tMash at 152 F\n\n  then sparge\n\t\n");
    ASSERT_TRUE(main->SaveRecipe(doc, false));
    EXPECT_EQ(Column("NOTES", QStringLiteral("Noted Nut Brown")), kept);
    // Saving the trimmed notes again removes nothing more. The reopened window shows the same
    // text.
    ASSERT_TRUE(main->SaveRecipe(doc, false)); // and again: nothing more goes
    Close(doc);
    frmDocument *reopened = NewDoc();
    ASSERT_TRUE(reopened->OpenRecipe(QStringLiteral("Noted Nut Brown")));
    EXPECT_EQ(Inside(reopened)->txtNotes->toPlainText(), kept);
}

TEST_F(DocumentPersistenceTest, WaterCellThatIsNoNumberRefusesTheSave)
{
    frmDocument *doc = NewDoc();
    Inside(doc)->txtName->setText(QStringLiteral("Hard Water"));
    Inside(doc)->FolderID = 0;
    // The cell in source row 1, column 2 holds text that is not a number.
    Inside(doc)->gridWater->SetTextMatrix(1, 2, QStringLiteral("12); DROP TABLE RECIPES; --"));
    {
        ScriptedMessages boxes;
        // The save is refused with a box that names the cell. Afterwards RECIPES still exists,
        // holds no row, and the window has no stored name.
        boxes.expectContaining(QStringLiteral("Source Water, Calcium (Ca)"), vbOK, QStringLiteral("Error"));
        EXPECT_FALSE(main->SaveRecipe(doc, false));
    }
    EXPECT_TRUE(db.tableExists(QStringLiteral("RECIPES")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 0);
    EXPECT_EQ(doc->OrigName(), QString());

    // A number with blanks around it is a number; the blank keg cell is NULL.
    Inside(doc)->gridWater->SetTextMatrix(1, 2, QStringLiteral(" 12.5 "));
    ASSERT_TRUE(main->SaveRecipe(doc, false));
    Statement s = db.query(QStringLiteral("SELECT SRC_CA, typeof(SRC_CA), KEG_VOLS FROM RECIPES"));
    ASSERT_TRUE(s.next());
    EXPECT_DOUBLE_EQ(s.real(0), 12.5);
    EXPECT_EQ(s.text(1), QStringLiteral("real"));
    EXPECT_TRUE(s.isNull(2));
}

} // namespace
