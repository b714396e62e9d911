// Recipe exchange files: what a new one holds, and which files are refused before
// anything is read from them (and that refusing one changes nothing anywhere).
#include "ExchangeTestSupport.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"

#include <QDir>

namespace {

using ExchangeFileTest = ExchangeTest;

TEST_F(ExchangeFileTest, NewFileHoldsExactlyTheSevenRecipeTablesEmptyWithStyleName)
{
    const QString path = Path(QStringLiteral("new.mwr"));
    ExportRecipesToFile(main, {}, path, false);

    ASSERT_TRUE(IsExchangeFile(path));
    Database file = OpenExchangeFile(path);
    const QStringList tables = {"RECIPES",      "RECIPE_ADJUNCTS", "RECIPE_GRAINS", "RECIPE_HOPS",
                                "RECIPE_LOG",   "RECIPE_SALTS",    "RECIPE_SUGARS"};
    QStringList found;
    Statement s = file.query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
    while (s.next())
        found << s.text(0);
    EXPECT_EQ(found, tables);
    for (const QString &t : tables)
        EXPECT_EQ(CountOf(file, QStringLiteral("SELECT count(*) FROM ") + t), 0) << t.toStdString();
    const QStringList columns = file.columnNames(QStringLiteral("RECIPES"));
    EXPECT_TRUE(columns.contains(QStringLiteral("STYLE_NAME")));
    EXPECT_FALSE(columns.contains(QStringLiteral("STYLE_ID")));
    // At the place STYLE_ID has in the main database.
    EXPECT_EQ(columns.indexOf(QStringLiteral("STYLE_NAME")),
              main.columnNames(QStringLiteral("RECIPES")).indexOf(QStringLiteral("STYLE_ID")));
    // No working files are left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // it and Maltwright.db
}

TEST_F(ExchangeFileTest, OpenedFileIsReadOnlyAndNeverChanged)
{
    const QString path = Path(QStringLiteral("one.mwr"));
    {
        Database file = CreateExchangeFile(path);
        Store(file, SampleRecipe(QStringLiteral("Alt"), QStringLiteral("Altbier")), RecipeStore::Exchange);
    }
    const QByteArray before = FileBytes(path);
    Database file = OpenExchangeFile(path);
    EXPECT_EQ(StoredRecipeNames(file), QStringList{QStringLiteral("Alt")});
    EXPECT_THROW(file.run(QStringLiteral("DELETE FROM RECIPES")), DbError);
    EXPECT_THROW(file.exec(QStringLiteral("CREATE TABLE X (A)")), DbError);
    file.close();
    EXPECT_EQ(FileBytes(path), before);
}

struct Foreign {
    const char *Name;
    // Makes the file at path.
    std::function<void(const QString &path)> Make;
};

// An exchange file with one recipe, then changed by sql.
void ChangedExchangeFile(const QString &path, const QString &sql)
{
    Database db = CreateExchangeFile(path);
    Transaction tx(db);
    InsertRecipe(db, SampleRecipe(QStringLiteral("Bock"), QStringLiteral("Dry Stout")), RecipeStore::Exchange);
    tx.commit();
    db.exec(sql);
}

const std::vector<Foreign> &ForeignFiles()
{
    static const std::vector<Foreign> files = {
        {"a text file", [](const QString &p) { WriteFile(p, "Name,OG\nBock,1.066\n"); }},
        {"an empty file", [](const QString &p) { WriteFile(p, QByteArray()); }},
        {"an SQLite file with other tables",
         [](const QString &p) { Database::openOrCreate(p).exec(QStringLiteral("CREATE TABLE NOTES (TEXT)")); }},
        {"the main database's schema",
         [](const QString &p) { CreateDatabaseFromSchema(p); }},
        {"a recipe table with an extra column named with SQL text",
         [](const QString &p) {
             ChangedExchangeFile(p, QStringLiteral("ALTER TABLE RECIPES ADD COLUMN \"x\"\"); DROP TABLE STYLES; --\" TEXT"));
         }},
        {"a recipe table without a column",
         [](const QString &p) { ChangedExchangeFile(p, QStringLiteral("ALTER TABLE RECIPE_LOG DROP COLUMN NOTES")); }},
        {"a child table missing",
         [](const QString &p) { ChangedExchangeFile(p, QStringLiteral("DROP TABLE RECIPE_SALTS")); }},
        {"a view", [](const QString &p) {
             ChangedExchangeFile(p, QStringLiteral("CREATE VIEW V AS SELECT * FROM RECIPES"));
         }},
        {"a trigger",
         [](const QString &p) {
             ChangedExchangeFile(p, QStringLiteral("CREATE TRIGGER T AFTER INSERT ON RECIPE_LOG BEGIN "
                                                   "DELETE FROM RECIPES; END"));
         }},
        {"a damaged file",
         [](const QString &p) {
             ChangedExchangeFile(p, QStringLiteral("SELECT 1"));
             QByteArray bytes = FileBytes(p);
             for (qsizetype i = 4096; i < bytes.size(); i += 7)
                 bytes[i] = char(bytes[i] ^ 0x5A);
             WriteFile(p, bytes);
         }},
    };
    return files;
}

TEST_F(ExchangeFileTest, ForeignFilesAreRefusedAndChangeNothing)
{
    Store(main, SampleRecipe(QStringLiteral("Bock"), dryStout));
    const RecipeRecord before = *ReadRecipe(main, QStringLiteral("Bock"));
    for (const Foreign &foreign : ForeignFiles()) {
        SCOPED_TRACE(foreign.Name);
        const QString path = Path(QStringLiteral("foreign.mwr"));
        QFile::remove(path);
        foreign.Make(path);
        const QByteArray bytes = FileBytes(path);

        EXPECT_THROW(OpenExchangeFile(path), ExchangeFileError);
        EXPECT_FALSE(IsExchangeFile(path));
        {
            ScriptedMessages boxes;
            boxes.expect(QStringLiteral("File not recognized.\n\"%1\" is not valid Maltwright Recipe file").arg(path),
                         vbOK, QStringLiteral("Error"));
            const ImportOutcome outcome = ImportRecipeFile(path);
            EXPECT_FALSE(outcome.Transferred);
        }
        EXPECT_EQ(FileBytes(path), bytes);
        EXPECT_EQ(CountOf(main, QStringLiteral("SELECT count(*) FROM RECIPES")), 1);
        EXPECT_TRUE(SameContents(*ReadRecipe(main, QStringLiteral("Bock")), before));
        EXPECT_TRUE(main.tableExists(QStringLiteral("STYLES")));
    }
}

TEST_F(ExchangeFileTest, MissingFileIsNotRecognized)
{
    ScriptedMessages boxes;
    boxes.expectContaining(QStringLiteral("File not recognized."), vbOK, QStringLiteral("Error"));
    EXPECT_FALSE(ImportRecipeFile(Path(QStringLiteral("absent.mwr"))).Transferred);
}

} // namespace
