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
    // An export with no recipes chosen still writes a complete, empty file.
    ExportRecipesToFile(main, {}, path, false);

    ASSERT_TRUE(IsExchangeFile(path));
    Database file = OpenExchangeFile(path);
    const QStringList tables = {"RECIPES",    "RECIPE_ADJUNCTS", "RECIPE_GRAINS", "RECIPE_HOPS",
                                "RECIPE_LOG", "RECIPE_SALTS",    "RECIPE_SUGARS"};
    QStringList found;
    // Filtering names LIKE 'sqlite%' drops SQLite's own tables. ORDER BY name gives the
    // alphabetical order the expected list is written in.
    Statement s = file.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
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
    // Both run and exec must throw DbError when they try to write through the opened file.
    EXPECT_THROW(file.run(QStringLiteral("DELETE FROM RECIPES")), DbError);
    EXPECT_THROW(file.exec(QStringLiteral("CREATE TABLE X (A)")), DbError);
    file.close();
    // The bytes must be identical after close, so opening and reading the file do not touch even
    // its header.
    EXPECT_EQ(FileBytes(path), before);
}

// Reading a file takes the memory the file needs, not the most a file may have: a
// buffer of the largest size allowed would make every import fail under a memory limit.
TEST_F(ExchangeFileTest, ReadingASmallFileHoldsNoLargerBuffer)
{
    const QString path = Path(QStringLiteral("one.mwr"));
    {
        Database file = CreateExchangeFile(path);
        Store(file, SampleRecipe(QStringLiteral("Alt"), QStringLiteral("Altbier")), RecipeStore::Exchange);
    }
    const QByteArray bytes = ReadExchangeFileBytes(path);
    EXPECT_EQ(bytes, FileBytes(path));
    // Capacity must stay under twice the file size plus 4096 bytes. For example, a 12288-byte file
    // may hold at most 28671 bytes of capacity.
    EXPECT_LT(bytes.capacity(), 2 * bytes.size() + 4096);
}

// Describes one kind of file that must be refused, together with the reason the refusal has to
// give.
struct Foreign {
    const char *Name;
    // Makes the file at path.
    std::function<void(const QString &path)> Make;
    // Why it is refused, as the message's last line says.
    QString Reason;
};

// An exchange file with one recipe, then changed by sql.
void ChangedExchangeFile(const QString &path, const QString &sql)
{
    Database db = CreateExchangeFile(path);
    // The recipe is committed before sql runs, so sql works on a file that already holds a stored
    // recipe. exec may take several statements, as RewrittenSchema produces three.
    Transaction tx(db);
    InsertRecipe(db, SampleRecipe(QStringLiteral("Bock"), QStringLiteral("Dry Stout")), RecipeStore::Exchange);
    tx.commit();
    db.exec(sql);
}

// Changes the schema text of the entry name, as another program could have written it.
QString RewrittenSchema(const QString &name, const QString &from, const QString &to)
{
    // writable_schema permits an UPDATE of sqlite_master. Only the stored schema text changes and
    // the table data is not rebuilt, so the file declares something its data was never written
    // under. The arguments fill %1 with name, %2 with from and %3 with to.
    return QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, '%2', '%3') "
                          "WHERE name = '%1'; PRAGMA writable_schema = OFF;")
        .arg(name, from, to);
}

const std::vector<Foreign> &ForeignFiles()
{
    // The list is static, so it is built once, and none of the lambdas capture anything.
    static const std::vector<Foreign> files = {
        {"a text file", [](const QString &p) { WriteFile(p, "Name,OG\nBock,1.066\n"); }, "It is not a database."},
        {"an empty file", [](const QString &p) { WriteFile(p, QByteArray()); }, "The file is empty."},
        {"an SQLite file with other tables",
         [](const QString &p) { Database::openOrCreate(p).exec(QStringLiteral("CREATE TABLE NOTES (TEXT)")); },
         "It holds a table \"NOTES\", which recipe files do not have."},
        {"the main database's schema", [](const QString &p) { CreateDatabaseFromSchema(p); },
         "It holds a table \"FOLDERS\", which recipe files do not have."},
        {"a recipe table with an extra column named with SQL text",
         [](const QString &p) {
             // The new column's name is quoted SQL text. The refusal must name only the table, and
             // the test later checks that the main database still has STYLES, so this text never
             // ran there.
             ChangedExchangeFile(
                 p, QStringLiteral("ALTER TABLE RECIPES ADD COLUMN \"x\"\"); DROP TABLE STYLES; --\" TEXT"));
         },
         "The table RECIPES has other columns than a recipe file has."},
        {"a recipe table without a column",
         [](const QString &p) { ChangedExchangeFile(p, QStringLiteral("ALTER TABLE RECIPE_LOG DROP COLUMN NOTES")); },
         "The table RECIPE_LOG has other columns than a recipe file has."},
        {"a child table missing",
         [](const QString &p) { ChangedExchangeFile(p, QStringLiteral("DROP TABLE RECIPE_SALTS")); },
         "The table RECIPE_SALTS is missing."},
        {"a view",
         [](const QString &p) { ChangedExchangeFile(p, QStringLiteral("CREATE VIEW V AS SELECT * FROM RECIPES")); },
         "It holds a view \"V\"."},
        {"a trigger",
         [](const QString &p) {
             ChangedExchangeFile(p, QStringLiteral("CREATE TRIGGER T AFTER INSERT ON RECIPE_LOG BEGIN "
                                                   "DELETE FROM RECIPES; END"));
         },
         "It holds a trigger \"T\"."},
        {"a damaged file",
         [](const QString &p) {
             // SELECT 1 changes nothing, so this makes a valid file. Then, from offset 4096 on,
             // every seventh byte is XORed with 0x5A: the first 4096 bytes, which include SQLite's
             // header, stay intact, but later pages are corrupt.
             ChangedExchangeFile(p, QStringLiteral("SELECT 1"));
             QByteArray bytes = FileBytes(p);
             for (qsizetype i = 4096; i < bytes.size(); i += 7)
                 bytes[i] = char(bytes[i] ^ 0x5A);
             WriteFile(p, bytes);
         },
         "The file is damaged."},
        {"a column with a collation no program here knows",
         [](const QString &p) {
             // No index covers the column, so nothing needs the collation until names are sorted.
             ChangedExchangeFile(p,
                                 RewrittenSchema(QStringLiteral("RECIPES"), QStringLiteral("NOT NULL COLLATE NOCASE"),
                                                 QStringLiteral("NOT NULL COLLATE DOCASE")));
         },
         "The column NAME of the table RECIPES compares by the collation \"DOCASE\" instead of NOCASE."},
        {"a column with another known collation",
         [](const QString &p) {
             // RTRIM is built into SQLite, so the file opens without trouble. The refusal here
             // comes from the declared collation not being NOCASE, not from the collation being
             // unknown.
             ChangedExchangeFile(p, RewrittenSchema(QStringLiteral("RECIPE_HOPS"), QStringLiteral("COLLATE NOCASE"),
                                                    QStringLiteral("COLLATE RTRIM")));
         },
         "The column NAME of the table RECIPE_HOPS compares by the collation \"RTRIM\" instead of NOCASE."},
        {"an index by a collation no program here knows",
         [](const QString &p) {
             // The index is created under NOCASE and only its schema text is rewritten afterwards,
             // because SQLite would not create an index under an unknown collation.
             ChangedExchangeFile(p, QStringLiteral("CREATE INDEX BY_NOTES ON RECIPES (NOTES COLLATE NOCASE);")
                                        + RewrittenSchema(QStringLiteral("BY_NOTES"), QStringLiteral("NOCASE"),
                                                          QStringLiteral("DOCASE")));
         },
         "The index \"BY_NOTES\" compares by the unknown collation \"DOCASE\"."},
        {"two recipes of one name",
         [](const QString &p) {
             // This copies every existing row, so two recipes named "Bock" result.
             ChangedExchangeFile(p, QStringLiteral("INSERT INTO RECIPES (NAME, FOLDER_ID) SELECT NAME, FOLDER_ID "
                                                   "FROM RECIPES"));
         },
         "It holds more than one recipe named \"Bock\"."},
        // The import reads a name as text: names that read alike are one name.
        {"two recipes of one name, one of them stored as bytes",
         [](const QString &p) {
             // The blob's bytes read as the first recipe's name, as the expected reason shows.
             // Compared as text, the two rows count as one name.
             ChangedExchangeFile(p, QStringLiteral("INSERT INTO RECIPES (NAME, FOLDER_ID) VALUES (x'426f636b', 0)"));
         },
         "It holds more than one recipe named \"Bock\"."},
        {"two names of bytes that are no text and read alike",
         [](const QString &p) {
             // The two blobs differ only in their last byte, and both are invalid as text. The
             // expected reason shows that byte read as U+FFFD, so both names read alike and are
             // refused as duplicates.
             ChangedExchangeFile(p, QStringLiteral("UPDATE RECIPES SET NAME = CAST(x'5477696eff' AS TEXT); "
                                                   "INSERT INTO RECIPES (NAME, FOLDER_ID) "
                                                   "VALUES (CAST(x'5477696efe' AS TEXT), 0)"));
         },
         QStringLiteral("It holds more than one recipe named \"Twin%1\".").arg(QChar(0xFFFD))},
        {"two recipes named by zero bytes",
         [](const QString &p) {
             // Fifty zero bytes become the name of both rows. The expected reason shows the name
             // cut to 37 characters, each zero byte shown as U+FFFD, followed by "...".
             ChangedExchangeFile(p, QStringLiteral("UPDATE RECIPES SET NAME = CAST(zeroblob(50) AS TEXT); "
                                                   "INSERT INTO RECIPES (NAME, FOLDER_ID) SELECT NAME, FOLDER_ID "
                                                   "FROM RECIPES"));
         },
         QStringLiteral("It holds more than one recipe named \"%1...\".").arg(QString(37, QChar(0xFFFD)))},
        {"a table of a very long name",
         [](const QString &p) {
             // A 5000-character table name is cut the same way, to 37 characters plus "...".
             ChangedExchangeFile(p, QStringLiteral("CREATE TABLE \"%1\" (A)").arg(QString(5000, QLatin1Char('n'))));
         },
         QStringLiteral("It holds a table \"%1...\", which recipe files do not have.")
             .arg(QString(37, QLatin1Char('n')))},
    };
    return files;
}

TEST_F(ExchangeFileTest, ForeignFilesAreRefusedAndChangeNothing)
{
    // The main recipe shares the name "Bock" with the files' recipe, so a file accepted by mistake
    // would collide with it and change it.
    Store(main, SampleRecipe(QStringLiteral("Bock"), dryStout));
    const RecipeRecord before = *ReadRecipe(main, QStringLiteral("Bock"));
    for (const Foreign &foreign : ForeignFiles()) {
        SCOPED_TRACE(foreign.Name);
        const QString path = Path(QStringLiteral("foreign.mwr"));
        // The old file is removed first, so each Make starts with no file at the path.
        QFile::remove(path);
        foreign.Make(path);
        const QByteArray bytes = FileBytes(path);

        try {
            // OpenExchangeFile must throw ExchangeFileError with the listed reason. Returning
            // normally counts as a failure.
            OpenExchangeFile(path);
            ADD_FAILURE() << "accepted";
        } catch (const ExchangeFileError &e) {
            EXPECT_EQ(e.description(), foreign.Reason);
        }
        EXPECT_FALSE(IsExchangeFile(path));
        {
            // The reason stands on a line of its own.
            ScriptedMessages boxes;
            // The box has a fixed first line, the quoted path on the second line, and the reason
            // alone on the third.
            boxes.expect(QStringLiteral("File not recognized.\n\"%1\" is not valid Maltwright Recipe file\n%2")
                             .arg(path, foreign.Reason),
                         vbOK, QStringLiteral("Error"));
            const ImportOutcome outcome = ImportRecipeFile(path);
            EXPECT_FALSE(outcome.Transferred);
        }
        // The refused file keeps its bytes, and main keeps its single recipe with unchanged
        // contents and its STYLES table.
        EXPECT_EQ(FileBytes(path), bytes);
        EXPECT_EQ(CountOf(main, QStringLiteral("SELECT count(*) FROM RECIPES")), 1);
        EXPECT_TRUE(SameContents(*ReadRecipe(main, QStringLiteral("Bock")), before));
        EXPECT_TRUE(main.tableExists(QStringLiteral("STYLES")));
    }
}

TEST_F(ExchangeFileTest, MissingFileIsNotRecognized)
{
    ScriptedMessages boxes;
    // Only the opening of the message is checked, since no reason line is expected for a missing
    // file.
    boxes.expectContaining(QStringLiteral("File not recognized."), vbOK, QStringLiteral("Error"));
    EXPECT_FALSE(ImportRecipeFile(Path(QStringLiteral("absent.mwr"))).Transferred);
}

// A file's name may hold any character but "/": the box names it in printable text.
TEST_F(ExchangeFileTest, RefusedFileIsNamedInPrintableText)
{
    // The file name holds a newline and U+202E, the right-to-left override.
    const QString name = QStringLiteral("Stout\nOK") + QChar(0x202E) + QStringLiteral("rwm.mwr");
    const QString path = Path(name);
    WriteFile(path, "Name,OG\nBock,1.066\n");
    const QChar mark(0xFFFD);
    ScriptedMessages boxes;
    // In the expected text each of those two characters becomes U+FFFD, and the directory path is
    // joined to the name with "/".
    boxes.expect(QStringLiteral("File not recognized.\n\"%1/Stout%2OK%2rwm.mwr\" is not valid Maltwright Recipe "
                                "file\nIt is not a database.")
                     .arg(dir.path(), mark),
                 vbOK, QStringLiteral("Error"));
    EXPECT_FALSE(ImportRecipeFile(path).Transferred);
}

} // namespace
