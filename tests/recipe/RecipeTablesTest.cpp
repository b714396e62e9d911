// The recipe tables without a window: writing, reading back, validation, deletion and
// the all-or-nothing replacement of a stored recipe.
#include "recipe/RecipeTables.h"
#include "platform/Database.h"
#include "platform/Schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh database file built from the schema inside its own temporary directory,
// so no test sees another's recipes.
class RecipeTablesTest : public ::testing::Test
{
protected:
    // If the temporary directory cannot be made, the test stops before any database is created.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = CreateDatabaseFromSchema(dir.filePath(QStringLiteral("recipes.db")));
    }

    // Every header column is filled by its kind with a value unique to that column, so a round
    // trip that swapped or dropped columns would show up. The named columns below then overwrite
    // the generic values.
    static RecipeRecord Sample(const QString &name)
    {
        RecipeRecord r;
        for (int c = 0; c < rcRecipesColumnCount; ++c) {
            const RecipeColumnKind kind = RecipesColumns()[size_t(c)].Kind;
            if (kind == RecipeColumnKind::Text)
                r.Header[size_t(c)] = QStringLiteral("t%1").arg(c);
            else if (kind == RecipeColumnKind::Number)
                r.Header[size_t(c)] = 0.5 + c;
        }
        r[rcNAME] = name;
        r[rcSTYLE_ID] = qint64(0);
        r[rcFOLDER_ID] = qint64(3);
        r[rcCREATED_WHEN] = QDateTime(QDate(2025, 3, 1), QTime(8, 30, 0));
        r[rcMODIFIED_WHEN] = QDateTime(QDate(2026, 12, 12), QTime(14, 5, 9));
        r[rcIBU_METHOD] = qint64(2);
        r[rcBOTTLED] = false;
        // A null variant stands for a blank ion and must come back as SQL NULL, not as zero.
        r[rcSRC_CA] = QVariant(); // blank ion
        // Quotes, a line break and SQL keywords in the notes must survive storage unchanged.
        r[rcNOTES] = QStringLiteral("Line 1 'quoted'\nLine 2; DROP TABLE RECIPES; --");
        // Three malt rows get ROW_IDs 0 to 2. Row 1 has a null name and a zero amount, to check
        // that empty values read back as they went in.
        for (int i = 0; i < 3; ++i) {
            RecipeRow &g = r.AddRow(ctGrains);
            g[gcGRAIN] = true;
            g[gcROW_ID] = qint64(i);
            g[gcNAME] = i == 1 ? QString() : QStringLiteral("Grain %1").arg(i);
            g[gcAMOUNT_DATA] = i == 1 ? 0.0 : 1.25 * (i + 1);
        }
        // This extract row shares ROW_ID 0 with the first malt row. Only its GRAIN flag tells them
        // apart, so that pair must not count as stored twice.
        RecipeRow &e = r.AddRow(ctGrains);
        e[gcGRAIN] = false;
        e[gcROW_ID] = qint64(0);
        e[gcNAME] = QStringLiteral("Light DME");
        // The hop amount 'A12' is stored as text with its unit letter, and it must read back as
        // exactly that text.
        RecipeRow &h = r.AddRow(ctHops);
        h[hcROW_ID] = qint64(0);
        h[hcNAME] = QStringLiteral("Hallertau");
        h[hcHOP_FORM] = qint64(2);
        h[hcHOP_SOCK] = true;
        h[hcAMOUNT_DATA] = QStringLiteral("A12");
        h[hcDRY] = false;
        RecipeRow &a = r.AddRow(ctAdjuncts);
        a[acROW_ID] = qint64(0);
        a[acNAME] = QStringLiteral("Irish moss");
        a[acDURATION] = QStringLiteral("15 min");
        a[acWHEN] = QStringLiteral("Boil");
        return r;
    }

    // SQLite answers 'ok' only when it finds no damage in the file.
    QString IntegrityCheck() { return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(); }

    // dir is declared before db, so db is destroyed first and the database closes before the
    // directory is removed.
    QTemporaryDir dir;
    Database db;
};

TEST_F(RecipeTablesTest, WrittenRecipeReadsBackValueForValue)
{
    const RecipeRecord written = Sample(QStringLiteral("Brewer's Best Märzen"));
    {
        Transaction tx(db);
        InsertRecipe(db, written);
        // Without the commit, the transaction's destructor would undo the insert.
        tx.commit();
    }
    // Found without regard to case, also beyond ASCII.
    const std::optional<RecipeRecord> read = ReadRecipe(db, QStringLiteral("BREWER'S BEST MÄRZEN"));
    ASSERT_TRUE(read.has_value());
    for (int c = 0; c < rcRecipesColumnCount; ++c)
        EXPECT_EQ(read->Header[size_t(c)], written.Header[size_t(c)]) << RecipesColumns()[size_t(c)].Name;

    // Child rows come highest ROW_ID first, grain rows before extract rows.
    const auto &grains = read->Rows[ctGrains];
    ASSERT_EQ(grains.size(), 4u);
    EXPECT_EQ(grains[0][gcROW_ID].toLongLong(), 2);
    EXPECT_EQ(grains[2][gcROW_ID].toLongLong(), 0);
    EXPECT_TRUE(grains[2][gcGRAIN].toBool());
    EXPECT_FALSE(grains[3][gcGRAIN].toBool());
    EXPECT_EQ(grains[1][gcNAME].toString(), QString());
    EXPECT_EQ(read->Rows[ctHops][0][hcAMOUNT_DATA].toString(), QStringLiteral("A12"));
    EXPECT_TRUE(read->Rows[ctHops][0][hcHOP_SOCK].toBool());
    EXPECT_EQ(read->Rows[ctAdjuncts][0][acWHEN].toString(), QStringLiteral("Boil"));
    EXPECT_EQ(read->Rows[ctAdjuncts][0][acDURATION].toString(), QStringLiteral("15 min"));
    // A list with no rows comes back empty rather than missing.
    EXPECT_TRUE(read->Rows[ctLog].empty());

    // Stored forms: ISO time stamps, NULL for the blank ion, 0/1 Booleans.
    Statement s = db.query(QStringLiteral("SELECT CREATED_WHEN, SRC_CA, BOTTLED FROM RECIPES"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), QStringLiteral("2025-03-01 08:30:00"));
    EXPECT_TRUE(s.isNull(1));
    EXPECT_EQ(s.value(2).toLongLong(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 1);
}

// A refusal names the recipe and says in the recipe window's words what is wrong: the
// list and the row as the list counts it, the value and what it should be.
TEST_F(RecipeTablesTest, UnusableStoredValuesAreRefusedInTheBrewersWords)
{
    struct Damage {
        const char *sql;
        const char *detail;
    };
    const Damage cases[] = {
        {"INSERT INTO RECIPE_HOPS (RECIPE_ID, ROW_ID, HOP_FORM) VALUES (?1, 1, 3)",
         "The hop on row 2 has 3 as its hop form, which is not Pellet, Plug or Leaf."},
        {"INSERT INTO RECIPE_HOPS (RECIPE_ID, ROW_ID, HOP_SOCK) VALUES (?1, 4, 'maybe')",
         "The hop on row 2 has 'maybe' as its hop socks mark, which is not yes or no."},
        {"INSERT INTO RECIPE_LOG (RECIPE_ID, ROW_ID) VALUES (?1, -1)",
         "A brew log entry has 0 as its row, which is not between 1 and 10001."},
        {"INSERT INTO RECIPE_SALTS (RECIPE_ID, ROW_ID) VALUES (?1, 10001)",
         "A water treatment has 10002 as its row, which is not between 1 and 10001."},
        {"INSERT INTO RECIPE_SALTS (RECIPE_ID, ROW_ID, CA) VALUES (?1, 0, 'x')",
         "The water treatment on row 1 has 'x' as its calcium, which is not a number."},
        {"INSERT INTO RECIPE_SUGARS (RECIPE_ID, ROW_ID, AMOUNT_DATA) VALUES (?1, 0, 'lots')",
         "The priming sugar on row 1 has 'lots' as its amount, which is not a number."},
        {"INSERT INTO RECIPE_ADJUNCTS (RECIPE_ID, ROW_ID) VALUES (?1, '1st')",
         "An adjunct has '1st' as its row, which is not a whole number."},
        {"INSERT INTO RECIPE_GRAINS (GRAIN, RECIPE_ID, ROW_ID) VALUES (1, ?1, 'two')",
         "A malt has 'two' as its row, which is not a whole number."},
        {"INSERT INTO RECIPE_GRAINS (GRAIN, RECIPE_ID, ROW_ID) VALUES ('x', ?1, 5)",
         "A malt or extract has 'x' as its kind, which is not malt or extract."},
        {"UPDATE RECIPE_GRAINS SET AMOUNT_DATA = 'heaps' WHERE RECIPE_ID = ?1 AND GRAIN AND ROW_ID = 2",
         "The malt on row 3 has 'heaps' as its amount, which is not a number."},
        // Two rows of one list under one number: the later would overwrite the earlier.
        {"INSERT INTO RECIPE_HOPS (RECIPE_ID, ROW_ID, NAME) VALUES (?1, 0, 'Second hop')",
         "The hop on row 1 is stored twice."},
        {"INSERT INTO RECIPE_GRAINS (GRAIN, RECIPE_ID, ROW_ID) VALUES (0, ?1, 0)",
         "The extract on row 1 is stored twice."},
        {"UPDATE RECIPES SET BV_DATA = 'five' WHERE ID = ?1",
         "The recipe has 'five' as its boil volume, which is not a number."},
        {"UPDATE RECIPES SET CREATED_WHEN = 'yesterday' WHERE ID = ?1",
         "The recipe has 'yesterday' as its creation time, which is not a date and time."},
        {"UPDATE RECIPES SET BOTTLED = 'x' WHERE ID = ?1",
         "The recipe has 'x' as its packaging method, which is not bottling or kegging."},
        {"UPDATE RECIPES SET TRG_SO4 = 'much' WHERE ID = ?1",
         "The recipe has 'much' as its target water sulfate, which is not a number."},
    };
    // Each case runs in its own transaction that is never committed, so the sample and its damage
    // are undone at the end of the iteration. That is why the count at the end is 0.
    for (const Damage &d : cases) {
        Transaction tx(db);
        const qint64 id = InsertRecipe(db, Sample(QStringLiteral("Damaged Ale")));
        // Row numbers in the messages are ROW_ID + 1. For example, ROW_ID 1 appears as row 2, and
        // 10001 appears as 10002, which is outside 1 to 10001. When the row or the kind is not
        // readable, the message names the list without a row.
        db.run(QString::fromLatin1(d.sql), id);
        try {
            ReadRecipe(db, QStringLiteral("Damaged Ale"));
            ADD_FAILURE() << "accepted: " << d.sql;
        } catch (const RecipeDataError &e) {
            EXPECT_EQ(e.detail().toStdString(), d.detail) << d.sql;
            // The description prefixes the detail with the recipe's name in quotes.
            EXPECT_EQ(e.description(), QStringLiteral("Recipe 'Damaged Ale': ") + e.detail());
        }
        // Rolled back for the next case.
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 0);
}

// InsertRecipe applies the same checks as the reader, so a recipe the reader would reject is never
// written.
TEST_F(RecipeTablesTest, WriterRefusesWhatTheReaderWouldRefuse)
{
    RecipeRecord r = Sample(QStringLiteral("Too Long"));
    // A log row past RecipeMaxRowId is refused before anything is stored.
    r.AddRow(ctLog)[lcROW_ID] = qint64(RecipeMaxRowId + 1);
    Transaction tx(db);
    EXPECT_THROW(InsertRecipe(db, r), RecipeDataError);
    // A recipe without a name is refused, since nothing could find it again.
    RecipeRecord unnamed = Sample(QString());
    EXPECT_THROW(InsertRecipe(db, unnamed), RecipeDataError);
}

TEST_F(RecipeTablesTest, DeletingRemovesEveryRowOfThatRecipeOnly)
{
    {
        Transaction tx(db);
        InsertRecipe(db, Sample(QStringLiteral("Keep")));
        InsertRecipe(db, Sample(QStringLiteral("Drop Me")));
        tx.commit();
    }
    // The name matches regardless of case, and the call returns the name as stored. An unknown
    // name returns nullopt and deletes nothing.
    EXPECT_EQ(DeleteRecipeRecords(db, QStringLiteral("drop me")), std::optional<QString>(QStringLiteral("Drop Me")));
    EXPECT_EQ(DeleteRecipeRecords(db, QStringLiteral("Nobody")), std::nullopt);
    // Each child table still holds rows for exactly one recipe, the one named Keep.
    for (const char *table : {"RECIPE_GRAINS", "RECIPE_HOPS", "RECIPE_ADJUNCTS"}) {
        EXPECT_EQ(
            db.scalar(QStringLiteral("SELECT count(DISTINCT RECIPE_ID) FROM %1").arg(QLatin1String(table))).toInt(), 1)
            << table;
    }
    EXPECT_TRUE(ReadRecipe(db, QStringLiteral("Keep")).has_value());
    EXPECT_FALSE(ReadRecipe(db, QStringLiteral("Drop Me")).has_value());
}

TEST_F(RecipeTablesTest, DeleteFailingPartWayLeavesTheRecipeWhole)
{
    qint64 id = 0;
    {
        Transaction tx(db);
        id = InsertRecipe(db, Sample(QStringLiteral("Stubborn")));
        tx.commit();
    }
    // The RECIPES row and the grain rows go first; the hop rows refuse.
    db.exec(QStringLiteral("CREATE TRIGGER keep_hops BEFORE DELETE ON RECIPE_HOPS "
                           "BEGIN SELECT RAISE(ABORT, 'hops kept'); END;"));
    // DeleteRecipeById must run its own transaction: the failure leaves none open and undoes the
    // deletions that had already succeeded.
    EXPECT_THROW(DeleteRecipeById(db, id), DbError);
    EXPECT_FALSE(db.inTransaction());
    const std::optional<RecipeRecord> kept = ReadRecipe(db, QStringLiteral("Stubborn"));
    ASSERT_TRUE(kept.has_value());
    // The same Id and all four malt rows show the recipe was restored, not rebuilt.
    EXPECT_EQ(kept->Id, id);
    EXPECT_EQ(kept->Rows[ctGrains].size(), 4u);
    EXPECT_EQ(IntegrityCheck(), QStringLiteral("ok"));
}

TEST_F(RecipeTablesTest, ReplacementFailingAfterTheRecipesRowLeavesTheStoredCopy)
{
    qint64 oldId = 0;
    {
        Transaction tx(db);
        oldId = InsertRecipe(db, Sample(QStringLiteral("Steady")));
        tx.commit();
    }
    db.exec(QStringLiteral("CREATE TRIGGER refuse_adjuncts BEFORE INSERT ON RECIPE_ADJUNCTS "
                           "BEGIN SELECT RAISE(ABORT, 'adjuncts refused'); END;"));
    RecipeRecord changed = Sample(QStringLiteral("Steady"));
    changed[rcNOTES] = QStringLiteral("new notes");
    try {
        // The replacement is a delete followed by an insert in one transaction. When the adjunct
        // insert throws, the transaction's destructor rolls back during unwinding.
        Transaction tx(db);
        DeleteRecipeRecords(db, QStringLiteral("Steady"));
        InsertRecipe(db, changed);
        tx.commit();
        ADD_FAILURE() << "the trigger did not fire";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("adjuncts refused")));
    }
    EXPECT_FALSE(db.inTransaction());
    const std::optional<RecipeRecord> kept = ReadRecipe(db, QStringLiteral("Steady"));
    ASSERT_TRUE(kept.has_value());
    // The old Id, the old notes and a single RECIPES row show that both the delete and the new
    // header row were undone.
    EXPECT_EQ(kept->Id, oldId);
    EXPECT_EQ(kept->Rows[ctGrains].size(), 4u);
    EXPECT_EQ(kept->Rows[ctAdjuncts].size(), 1u);
    EXPECT_NE(kept->Header[rcNOTES].toString(), QStringLiteral("new notes"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 1);
    EXPECT_EQ(IntegrityCheck(), QStringLiteral("ok"));
}

// A recipe is saved as the document window saves it: the stored copy replaced in one
// transaction. Its size is no matter: notes of megabytes save, and save again.
TEST_F(RecipeTablesTest, ARecipeOfAnySizeSavesAndSavesAgain)
{
    // Two large note sizes are saved three times each, with a different letter every time, so a
    // stale copy would not match.
    for (const int size : {4'300'000, 6'000'000}) {
        SCOPED_TRACE(size);
        const QString name = QStringLiteral("Long Notes %1").arg(size);
        for (int save = 1; save <= 3; ++save) {
            SCOPED_TRACE(save);
            RecipeRecord r = Sample(name);
            r[rcNOTES] = QString(size, QLatin1Char('a' + save));
            try {
                Transaction tx(db);
                DeleteRecipeRecords(db, name);
                InsertRecipe(db, r);
                tx.commit();
            } catch (const AppError &e) {
                ADD_FAILURE() << e.description().toStdString();
            }
            const std::optional<RecipeRecord> read = ReadRecipe(db, name);
            ASSERT_TRUE(read.has_value());
            EXPECT_TRUE((*read)[rcNOTES].toString() == r[rcNOTES].toString()); // no megabytes in the output
            EXPECT_EQ(read->Rows[ctGrains].size(), 4u);
        }
    }
    // Two rows means each save replaced its recipe instead of adding another.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM RECIPES")).toInt(), 2);

    // A replacement that fails at its last rows gives back every page it changed.
    const QString name = QStringLiteral("Long Notes 6000000");
    const std::optional<RecipeRecord> before = ReadRecipe(db, name);
    ASSERT_TRUE(before.has_value());
    db.exec(QStringLiteral("CREATE TRIGGER refuse_adjuncts BEFORE INSERT ON RECIPE_ADJUNCTS "
                           "BEGIN SELECT RAISE(ABORT, 'adjuncts refused'); END;"));
    RecipeRecord changed = Sample(name);
    // Longer notes than before, followed by a forced failure, check that the rollback restores the
    // larger change in full.
    changed[rcNOTES] = QString(7'000'000, QLatin1Char('z'));
    try {
        Transaction tx(db);
        DeleteRecipeRecords(db, name);
        InsertRecipe(db, changed);
        tx.commit();
        ADD_FAILURE() << "the trigger did not fire";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("adjuncts refused"))) << e.description().toStdString();
    }
    const std::optional<RecipeRecord> kept = ReadRecipe(db, name);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Id, before->Id);
    // The whole header must match, not just the Id.
    EXPECT_TRUE(kept->Header == before->Header);
    EXPECT_EQ(IntegrityCheck(), QStringLiteral("ok"));
}

// The exchange file keeps the style by name, as text, rather than by an id into a styles table.
TEST_F(RecipeTablesTest, ExchangeFileNamesTheStyle)
{
    Database file = CreateExchangeFile(dir.filePath(QStringLiteral("out.mwr")));
    RecipeRecord r = Sample(QStringLiteral("Travelling Stout"));
    r[rcSTYLE_ID] = QStringLiteral("Dry Stout");
    {
        Transaction tx(file);
        // Writing and reading must both pass RecipeStore::Exchange, so that the style column holds
        // text on both sides.
        InsertRecipe(file, r, RecipeStore::Exchange);
        tx.commit();
    }
    const std::optional<RecipeRecord> read =
        ReadRecipe(file, QStringLiteral("Travelling Stout"), RecipeStore::Exchange);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)[rcSTYLE_ID].toString(), QStringLiteral("Dry Stout"));
    EXPECT_EQ(read->Rows[ctHops].size(), 1u);
}

// This runs against a copy of the database built with the program, rather than one made from the
// schema in the test.
TEST(RecipeTablesShipped, RecipeRoundTripsInTheBuiltDatabase)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("Maltwright.db"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db"), copy))
        << "the build must put Maltwright.db beside the test program";
    Database db = Database::openExclusive(copy);
    // The first style's ID is used if there is one, otherwise 0, so the test runs whether or not
    // any styles are present.
    const QVariant styleId = db.scalar(QStringLiteral("SELECT ID FROM STYLES ORDER BY ID LIMIT 1"));
    RecipeRecord r;
    r[rcNAME] = QStringLiteral("Shipped Schema Märzen");
    r[rcSTYLE_ID] = styleId.isNull() ? qint64(0) : styleId.toLongLong();
    r[rcFOLDER_ID] = qint64(0);
    RecipeRow &h = r.AddRow(ctHops);
    h[hcROW_ID] = qint64(0);
    h[hcHOP_FORM] = qint64(1);
    {
        Transaction tx(db);
        InsertRecipe(db, r);
        tx.commit();
    }
    // The mixed-case lookup, including the Ä, must also work in the shipped database.
    const std::optional<RecipeRecord> read = ReadRecipe(db, QStringLiteral("shipped schema MÄRZEN"));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read)[rcSTYLE_ID], r[rcSTYLE_ID]);
    EXPECT_EQ(read->Rows[ctHops].size(), 1u);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

} // namespace
