/*
 * Checks the database schema from outside. A fresh file built from the schema must hold exactly
 * the sixteen listed tables and must not overwrite an existing file. It must carry the columns the
 * rest of the program reads and writes, and keep its rules on IDs, numeric ranges and case-blind
 * unique names. Most tests apply the main schema to an in-memory database, while the file tests
 * work in a temporary folder that goes away with the test. The exchange-file test compares its
 * recipe tables column by column against the main schema.
 */
#include "platform/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Listed in no particular order; every comparison goes through sorted(). For these upper-case
// ASCII names, that sort gives the same order as SQLite's ORDER BY name, so RECIPES comes before
// RECIPE_ADJUNCTS in both.
const QStringList kAllTables = {"FOLDERS",     "STYLES",         "RECIPES",       "RECIPE_GRAINS",
                                "RECIPE_HOPS", "RECIPE_SALTS",   "RECIPE_SUGARS", "RECIPE_ADJUNCTS",
                                "RECIPE_LOG",  "GRAINS",         "GRAIN_TYPES",   "HOPS",
                                "YEAST",       "WATER_PROFILES", "SALTS",         "SUGARS"};

// Returns the tables created by SQL, leaving out SQLite's own internal ones. The list is ordered
// by name so it compares directly with a sorted() list.
QStringList userTables(Database &db)
{
    QStringList tables;
    Statement s = db.query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                           "ORDER BY name");
    while (s.next())
        tables << s.text(0);
    return tables;
}

// Takes the list by value, so the caller's list keeps its order and only the copy is sorted.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

} // namespace

TEST(Schema, CreatesExactlyTheSixteenTables)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fresh.db");
    Database db = CreateDatabaseFromSchema(path);
    EXPECT_EQ(userTables(db), sorted(kAllTables));
    // The table list the program keeps in code must name the same tables the schema actually
    // creates.
    EXPECT_EQ(sorted(MainSchemaTables()), sorted(kAllTables));

    // Reopening it as the program does: existing file only.
    db.close();
    Database again = Database::openExisting(path);
    EXPECT_EQ(userTables(again), sorted(kAllTables));
}

TEST(Schema, RefusesToOverwriteAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("there.db");
    {
        // The inner scope ends this connection before the schema builder tries the same path.
        Database db = Database::openOrCreate(path);
        db.exec("CREATE TABLE KEEP (A)");
    }
    // The builder must throw rather than add its tables to the file, so the check below still
    // finds KEEP as the only table.
    EXPECT_THROW(CreateDatabaseFromSchema(path), DbError);
    Database db = Database::openExisting(path);
    EXPECT_EQ(userTables(db), QStringList{"KEEP"});
}

TEST(Schema, RecipeRowsTakeEveryColumnTheSaveWrites)
{
    Database db = Database::openMemory();
    ApplyMainSchema(db);

    // Spot checks of the column sets that the rest of the program names.
    const QStringList recipes = db.columnNames("RECIPES");
    for (const char *c : {"ID", "NAME", "STYLE_ID", "FOLDER_ID", "CREATED_WHEN", "MODIFIED_WHEN", "BV_DATA", "NOTES",
                          "NUMBATCHES", "IBU_METHOD", "BOTTLED", "KEG_VOLS", "CO2_VOLS", "SRC_PROFILE_NAME", "TRG_SO4"})
        EXPECT_TRUE(recipes.contains(c)) << c;
    // The spot checks alone would pass with an extra or missing column; 52 pins the full width of
    // RECIPES.
    EXPECT_EQ(recipes.size(), 52);
    EXPECT_EQ(db.columnNames("RECIPE_ADJUNCTS"),
              (QStringList{"RECIPE_ID", "ROW_ID", "NAME", "AMOUNT", "DURATION", "WHEN"}));
    EXPECT_EQ(db.columnNames("RECIPE_LOG"), (QStringList{"RECIPE_ID", "ROW_ID", "LOGDATE", "ACTION", "NOTES"}));
    EXPECT_EQ(db.columnNames("GRAINS"), (QStringList{"GRAIN", "NAME", "GRAIN_TYPE", "DESCR", "PPG_LO", "PPG_HI",
                                                     "COLOR_LO", "COLOR_HI", "NAME_KEY"}));
    EXPECT_EQ(db.columnNames("FOLDERS"),
              (QStringList{"ID", "PARENT_ID", "NAME", "STYLE", "CREATED_WHEN", "MODIFIED_WHEN", "NAME_KEY"}));

    // WHEN is an SQL keyword, so the column name needs double quotes in both the insert and the
    // select.
    db.run(
        "INSERT INTO RECIPE_ADJUNCTS (RECIPE_ID, ROW_ID, NAME, AMOUNT, DURATION, \"WHEN\") VALUES (?, ?, ?, ?, ?, ?)",
        1, 0, QString("Irish Moss"), QString("1 tsp"), QString("15 min"), QString("Boil"));
    EXPECT_EQ(db.scalar("SELECT \"WHEN\" FROM RECIPE_ADJUNCTS WHERE RECIPE_ID = ?", 1).toString(), "Boil");
}

TEST(Schema, IdsStartAtOneAndAreNeverReused)
{
    Database db = Database::openMemory();
    ApplyMainSchema(db);
    for (const char *table : {"FOLDERS", "STYLES", "RECIPES", "GRAIN_TYPES"}) {
        const QString t = QString::fromLatin1(table);
        // FOLDERS and GRAIN_TYPES fill extra columns in their inserts; STYLES and RECIPES take a
        // NAME alone.
        QString insert = t == "FOLDERS"       ? "INSERT INTO FOLDERS (NAME, STYLE, PARENT_ID) VALUES (?, 0, 0)"
                         : t == "GRAIN_TYPES" ? "INSERT INTO GRAIN_TYPES (NAME, GRAIN) VALUES (?, 1)"
                                              : "INSERT INTO " + t + " (NAME) VALUES (?)";
        db.run(insert, QString("first"));
        EXPECT_EQ(db.lastInsertId(), 1) << table;
        db.run(insert, QString("second"));
        EXPECT_EQ(db.lastInsertId(), 2) << table;
        // With rows 1 and 2 inserted and 2 deleted, the next insert must get 3. This shows the
        // next ID is not simply the current highest plus one.
        db.run("DELETE FROM " + t + " WHERE ID = 2");
        db.run(insert, QString("third"));
        EXPECT_EQ(db.lastInsertId(), 3) << table; // 2 is not handed out again
    }
}

TEST(Schema, RangeMidpointsAreRealArithmetic)
{
    Database db = Database::openMemory();
    ApplyMainSchema(db);
    // Whole numbers typed as ranges still average to a fraction.
    db.run("INSERT INTO GRAINS (GRAIN, NAME, GRAIN_TYPE, DESCR, PPG_LO, PPG_HI, COLOR_LO, COLOR_HI) "
           "VALUES (1, 'Pale Malt', 1, '', 36, 37, 2, 3)");
    // With integer division, (36+37)/2 would give 36, so 36.5 shows the sum is done as real
    // arithmetic. Finding 'Pale Malt' by 'pale malt' also relies on NAME comparing without regard
    // to case.
    EXPECT_DOUBLE_EQ(db.scalar("SELECT (PPG_LO+PPG_HI)/2 FROM GRAINS WHERE NAME = ?", QString("pale malt")).toDouble(),
                     36.5);
    db.run("INSERT INTO HOPS (NAME, USAGE, DESCR, AA_LO, AA_HI) VALUES ('Saaz', '', '', 3, 4)");
    EXPECT_DOUBLE_EQ(db.scalar("SELECT (AA_LO+AA_HI)/2 FROM HOPS").toDouble(), 3.5);
    db.run("INSERT INTO YEAST (NAME, AA_LO, AA_HI) VALUES ('Y', 73, 76)");
    EXPECT_DOUBLE_EQ(db.scalar("SELECT (AA_LO+AA_HI)/2 FROM YEAST").toDouble(), 74.5);
    db.run("INSERT INTO SUGARS (NAME, DESCR, FERMENT_LO, FERMENT_HI) VALUES ('Corn Sugar', '', 91, 100)");
    EXPECT_DOUBLE_EQ(db.scalar("SELECT (FERMENT_LO+FERMENT_HI)/2 FROM SUGARS").toDouble(), 95.5);
    // A range left blank reads back as NULL, and so does its midpoint.
    db.run("INSERT INTO GRAINS (GRAIN, NAME, GRAIN_TYPE, DESCR) VALUES (0, 'Honey', 2, '')");
    // The range columns were left out of the insert, and NULL plus anything is NULL, so the
    // midpoint is NULL as well.
    EXPECT_TRUE(db.scalar("SELECT (PPG_LO+PPG_HI)/2 FROM GRAINS WHERE NAME = 'HONEY'").isNull());
}

TEST(Schema, NamesAreUniqueWithoutRegardToCase)
{
    Database db = Database::openMemory();
    ApplyMainSchema(db);
    struct Case {
        const char *table;
        const char *columns;
    };
    const Case cases[] = {{"STYLES", "(NAME)"}, {"RECIPES", "(NAME)"}, {"GRAINS", "(NAME)"},
                          {"HOPS", "(NAME)"},   {"YEAST", "(NAME)"},   {"WATER_PROFILES", "(NAME)"},
                          {"SALTS", "(NAME)"},  {"SUGARS", "(NAME)"}};
    for (const Case &c : cases) {
        const QString insert = QString("INSERT INTO %1 %2 VALUES (?)").arg(c.table, c.columns);
        db.run(insert, QString("Märzen"));
        // MÄRZEN differs from Märzen only in case, the non-ASCII Ä included, so the uniqueness
        // rule has to fold Unicode letters, not just A to Z.
        EXPECT_THROW(db.run(insert, QString("MÄRZEN")), DbError) << c.table;
        // Still exactly one row: the refused insert added nothing, and the all-lower-case name
        // finds the stored one.
        EXPECT_EQ(db.scalar(QString("SELECT count(*) FROM %1 WHERE NAME = ?").arg(c.table), QString("märzen")).toInt(),
                  1)
            << c.table;
    }
    // Folders: unique per kind and parent only.
    const QString folder = "INSERT INTO FOLDERS (PARENT_ID, NAME, STYLE) VALUES (?, ?, ?)";
    // The first three rows each differ from the others in kind or parent. Only the fourth matches
    // the first on both, parent 0 and STYLE false, and collides with it.
    db.run(folder, 0, QString("Lagers"), false);
    db.run(folder, 0, QString("LAGERS"), true);  // a style folder may share the name
    db.run(folder, 1, QString("lagers"), false); // so may a folder elsewhere
    EXPECT_THROW(db.run(folder, 0, QString("lAgErS"), false), DbError);
    // Grain types: unique per kind.
    db.run("INSERT INTO GRAIN_TYPES (NAME, GRAIN) VALUES ('Other', 1), ('OTHER', 0)");
    EXPECT_THROW(db.run("INSERT INTO GRAIN_TYPES (NAME, GRAIN) VALUES ('other', 1)"), DbError);
    // The recipe tree's statements: Booleans work as conditions, TRUE/FALSE as values.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM FOLDERS WHERE NOT STYLE AND PARENT_ID = 0").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM FOLDERS WHERE STYLE").toInt(), 1);
}

TEST(Schema, ExchangeFileHasTheRecipeTablesWithStyleName)
{
    Database main = Database::openMemory();
    ApplyMainSchema(main);

    QTemporaryDir dir;
    const QString path = dir.filePath("export.MWR");
    // The exchange file is a separate database holding only the seven recipe tables.
    Database file = CreateExchangeFile(path);
    const QStringList recipeTables = {"RECIPES",    "RECIPE_ADJUNCTS", "RECIPE_GRAINS", "RECIPE_HOPS",
                                      "RECIPE_LOG", "RECIPE_SALTS",    "RECIPE_SUGARS"};
    EXPECT_EQ(userTables(file), sorted(recipeTables));

    // The same columns in the same order, STYLE_NAME standing where STYLE_ID stands.
    for (const QString &t : recipeTables) {
        QStringList expected = main.columnNames(t);
        if (t == "RECIPES") {
            // The exchange file carries the style by name, so STYLE_NAME takes STYLE_ID's place in
            // the column order.
            expected.replace(expected.indexOf("STYLE_ID"), "STYLE_NAME");
            expected.removeAll("NAME_KEY"); // the main database's own look-up column
        }
        EXPECT_EQ(file.columnNames(t), expected) << t.toStdString();
    }
    // The style name defaults to the empty text; the file numbers its own rows from 1.
    file.run("INSERT INTO RECIPES (NAME) VALUES (?)", QString("Dunkel"));
    EXPECT_EQ(file.lastInsertId(), 1);
    // UCASE is not one of SQLite's built-in functions, so this query also relies on the exchange
    // file's connection providing it.
    Statement s = file.query("SELECT STYLE_NAME FROM RECIPES WHERE UCASE(TRIM(NAME)) = ?", QString("DUNKEL"));
    ASSERT_TRUE(s.next());
    // The default must be empty text and not NULL, since a NULL would read as a missing value.
    EXPECT_FALSE(s.isNull(0));
    EXPECT_EQ(s.text(0), "");
}

TEST(Schema, BuiltDatabaseBesideTheProgramOpensWithoutCreating)
{
    // The build puts Maltwright.db next to the executables.
    const QString path = QCoreApplication::applicationDirPath() + "/Maltwright.db";
    // Skipped, not failed, when the build has not put the file there.
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no built database beside the test program";
    QTemporaryDir dir;
    const QString copy = dir.filePath("Maltwright.db");
    // The test works on a copy, so the built database beside the program is not changed.
    ASSERT_TRUE(QFile::copy(path, copy));
    Database db = Database::openExclusive(copy);
    EXPECT_EQ(userTables(db), sorted(kAllTables));
    // Whatever reference data it holds obeys the schema's rules.
    EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), "ok");
}
