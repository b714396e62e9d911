// Recipes travelling both ways: styles by name, folders, child rows, name conflicts,
// one transaction per recipe, and the export's care for the files it replaces.
#include "ExchangeTestSupport.h"
#include "ZoneForTest.h"

#include "core/FileInPlace.h"
#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportWorkingFile.h"
#include "library/RecipeTransfer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace {

class RecipeTransferTest : public ExchangeTest
{
protected:
    // A second program folder's database, without the style "Dry Stout".
    void SetUp() override
    {
        ExchangeTest::SetUp();
        other = CreateDatabaseFromSchema(Path(QStringLiteral("Other.db")));
        other.run(QStringLiteral("INSERT INTO STYLES (NAME) VALUES ('Altbier'), ('munich HELLES')"));
    }

    QString Export(const QStringList &names, const QString &file = QStringLiteral("mine.mwr"), bool append = false)
    {
        const QString path = Path(file);
        ExportRecipesToFile(main, names, path, append);
        return path;
    }

    // Imports every recipe of the file into folder, with `other` as the main database.
    ImportOutcome ImportInto(Database &target, const QString &path, int folder, const QStringList &names = {})
    {
        SetMainDatabase(&target);
        ExchangeSteps steps;
        steps.ChooseRecipes = [&](Database &file, bool import) -> std::optional<ExchangeChoice> {
            EXPECT_TRUE(import);
            return ExchangeChoice{names.isEmpty() ? StoredRecipeNames(file) : names, false};
        };
        steps.ChooseFolder = [folder] { return std::optional<int>(folder); };
        const ImportOutcome outcome = ImportRecipeFile(path, steps);
        SetMainDatabase(&main);
        return outcome;
    }

    QStringList NamesIn(Database &db) { return StoredRecipeNames(db); }

    Database other;
};

TEST_F(RecipeTransferTest, StyleTravelsByNameAndUnknownStylesAreListed)
{
    Store(main, SampleRecipe(QStringLiteral("O'Brien's Stout"), dryStout));
    Store(main,
          SampleRecipe(QStringLiteral("Helles"), main.scalar("SELECT ID FROM STYLES WHERE NAME = 'Munich Helles'")));
    Store(main, SampleRecipe(QStringLiteral("House Ale")));
    const QString path =
        Export({QStringLiteral("O'Brien's Stout"), QStringLiteral("Helles"), QStringLiteral("House Ale")});

    {
        Database file = OpenExchangeFile(path);
        Statement s = file.query(QStringLiteral("SELECT NAME, STYLE_NAME, FOLDER_ID FROM RECIPES ORDER BY ID"));
        QStringList rows;
        while (s.next())
            rows << QStringLiteral("%1|%2|%3|%4").arg(s.text(0), s.text(1)).arg(s.isNull(1)).arg(s.integer(2));
        EXPECT_EQ(rows, (QStringList{"O'Brien's Stout|Dry Stout|0|3", "Helles|Munich Helles|0|3", "House Ale||0|3"}));
    }

    TransferDialogs dialogs;
    const ImportOutcome outcome = ImportInto(other, path, 7);
    ASSERT_TRUE(outcome.Transferred);
    // In the order of the chosen names (by name).
    EXPECT_EQ(outcome.Result.Written, (QStringList{"Helles", "House Ale", "O'Brien's Stout"}));
    ASSERT_EQ(outcome.Result.StylesNotImported.size(), 1u);
    EXPECT_EQ(outcome.Result.StylesNotImported[0].Recipe, QStringLiteral("O'Brien's Stout"));
    EXPECT_EQ(outcome.Result.StylesNotImported[0].Style, QStringLiteral("Dry Stout"));
    // The notice showed the header and that one recipe.
    ASSERT_EQ(dialogs.NoticeRows.size(), 1u);
    EXPECT_EQ(dialogs.NoticeRows[0], (QStringList{"Effected Recipe|Unrecognized Style", "O'Brien's Stout|Dry Stout"}));

    Statement s = other.query(QStringLiteral("SELECT NAME, STYLE_ID, FOLDER_ID FROM RECIPES ORDER BY ID"));
    QStringList rows;
    while (s.next())
        rows << QStringLiteral("%1|%2|%3").arg(s.text(0)).arg(s.integer(1)).arg(s.integer(2));
    const qint64 helles = other.scalar("SELECT ID FROM STYLES WHERE NAME = 'Munich Helles'").toLongLong();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Helles|%1|7").arg(helles), "House Ale|0|7", "O'Brien's Stout|0|7"}));
    // Everything else arrived as it was stored, child rows and time stamps included.
    EXPECT_TRUE(SameContents(*ReadRecipe(other, QStringLiteral("O'Brien's Stout")),
                             *ReadRecipe(main, QStringLiteral("O'Brien's Stout"))));
}

TEST_F(RecipeTransferTest, NameConflictsAreSettledByTheDialog)
{
    for (const char *name : {"Alt", "Bock", "Dunkel", "Export"})
        Store(main, SampleRecipe(QString::fromLatin1(name), qint64(0), 3));
    const QString path = Export({"Alt", "Bock", "Dunkel", "Export"});
    // The other database already has these names, differing in case and blanks.
    const qint64 oldAlt = Store(other, SampleRecipe(QStringLiteral(" alt "), qint64(0), 1));
    Store(other, SampleRecipe(QStringLiteral("BOCK"), qint64(0), 1));
    Store(other, SampleRecipe(QStringLiteral("Bock 2"), qint64(0), 1));
    Store(other, SampleRecipe(QStringLiteral("Dunkel"), qint64(0), 1));

    TransferDialogs dialogs;
    dialogs
        .Answer(ncOverwrite)                             // Alt replaces " alt "
        .Answer(ncRename, QStringLiteral("  bock 2 "))   // taken too: asked again
        .Answer(ncRename, QStringLiteral(" Bock Dark ")) // stored trimmed
        .Answer(ncSkip);                                 // Dunkel stays as it was
    const ImportOutcome outcome = ImportInto(other, path, 0);

    ASSERT_EQ(dialogs.Conflicts.size(), 4u);
    EXPECT_EQ(dialogs.Conflicts[0].Shown, QStringLiteral("Alt"));
    EXPECT_EQ(dialogs.Conflicts[1].Shown, QStringLiteral("Bock"));
    EXPECT_EQ(dialogs.Conflicts[2].Shown, QStringLiteral("bock 2"));
    EXPECT_EQ(dialogs.Conflicts[3].Shown, QStringLiteral("Dunkel"));
    EXPECT_EQ(dialogs.Conflicts[0].Direction, QStringLiteral("Import"));
    EXPECT_EQ(outcome.Result.Written, (QStringList{"Alt", "Bock Dark", "Export"}));
    EXPECT_FALSE(outcome.Result.Ended);

    EXPECT_EQ(NamesIn(other), (QStringList{"Alt", "BOCK", "Bock 2", "Bock Dark", "Dunkel", "Export"}));
    // The overwritten recipe is gone with all its rows; the new one has its own.
    const qint64 newAlt = *FindRecipeId(other, QStringLiteral("Alt"));
    EXPECT_NE(newAlt, oldAlt);
    for (int t = 0; t < ctChildTableCount; ++t) {
        const QString table = ChildTableName(RecipeChildTable(t));
        EXPECT_EQ(CountOf(other, QStringLiteral("SELECT count(*) FROM %1 WHERE RECIPE_ID = %2").arg(table).arg(oldAlt)),
                  0);
        EXPECT_EQ(CountOf(other, QStringLiteral("SELECT count(*) FROM %1 WHERE RECIPE_ID = %2").arg(table).arg(newAlt)),
                  3);
    }
    EXPECT_EQ(ReadRecipe(other, QStringLiteral("Dunkel"))->Rows[ctGrains].size(), 1u);
}

TEST_F(RecipeTransferTest, AbortAndClosingTheDialogEndTheTransferKeepingWhatWasWritten)
{
    for (const char *name : {"Alt", "Bock", "Dunkel"})
        Store(main, SampleRecipe(QString::fromLatin1(name)));
    const QString path = Export({"Alt", "Bock", "Dunkel"});
    Store(other, SampleRecipe(QStringLiteral("Bock"), qint64(0), 1));
    Store(other, SampleRecipe(QStringLiteral("Dunkel"), qint64(0), 1));

    struct Case {
        const char *Name;
        std::function<void(frmNameConflict &)> Leave;
    };
    const Case cases[] = {
        {"Abort", [](frmNameConflict &d) { d.cmdAbort->click(); }},
        {"Esc", [](frmNameConflict &d) { d.reject(); }},
        {"left without a button", [](frmNameConflict &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        other.run(QStringLiteral("DELETE FROM RECIPES WHERE NAME = 'Alt'"));
        TransferDialogs dialogs;
        int shown = 0;
        dialogs.Instead = [&](frmNameConflict &d) {
            ++shown;
            c.Leave(d);
        };
        const ImportOutcome outcome = ImportInto(other, path, 0);
        EXPECT_EQ(shown, 1); // never asked again, never went on to Dunkel
        EXPECT_TRUE(outcome.Result.Ended);
        EXPECT_FALSE(outcome.Result.Failed);
        EXPECT_EQ(outcome.Result.Written, QStringList{QStringLiteral("Alt")});
        EXPECT_EQ(ReadRecipe(other, QStringLiteral("Bock"))->Rows[ctGrains].size(), 1u);
    }
}

TEST_F(RecipeTransferTest, ListedNameWithoutSourceRecipeAsksToGoOn)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    Store(main, SampleRecipe(QStringLiteral("Bock")));
    const QString path = Path(QStringLiteral("mine.mwr"));
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Recipe 'Gone' does not exist in Recipe Database !"), vbOK,
                     QStringLiteral("Error"));
        const TransferResult r = ExportRecipesToFile(main, {"Alt", "Gone", "Bock"}, path, false);
        EXPECT_EQ(r.Written, (QStringList{"Alt", "Bock"}));
    }
    ScriptedMessages boxes;
    boxes.expect(QStringLiteral("Recipe 'Gone' does not exist in Import File !"), vbCancel, QStringLiteral("Error"));
    const ImportOutcome outcome = ImportInto(other, path, 0, {"Alt", "Gone", "Bock"});
    EXPECT_EQ(outcome.Result.Written, QStringList{QStringLiteral("Alt")});
    EXPECT_TRUE(outcome.Result.Ended);
}

// Recipes of megabytes travel as any other: all three arrive, and arrive again in
// place of themselves.
TEST_F(RecipeTransferTest, RecipesOfAnySizeExportAndImportAgain)
{
    const QStringList names = {"Big Alt", "Big Bock", "Big Cream Ale"};
    for (int i = 0; i < names.size(); ++i) {
        RecipeRecord r = SampleRecipe(names[i]);
        r[rcNOTES] = QString(4'300'000 + i * 1'000'000, QLatin1Char('a' + i));
        Store(main, r);
    }
    {
        ScriptedMessages noBoxes;
        EXPECT_EQ(ExportRecipesToFile(main, names, Path(QStringLiteral("big.mwr")), false).Written, names);
        EXPECT_EQ(ImportInto(other, Path(QStringLiteral("big.mwr")), 0).Result.Written, names);
    }
    TransferDialogs dialogs;
    dialogs.Answer(ncOverwrite).Answer(ncOverwrite).Answer(ncOverwrite);
    ScriptedMessages noBoxes;
    EXPECT_EQ(ImportInto(other, Path(QStringLiteral("big.mwr")), 0).Result.Written, names);
    EXPECT_EQ(NamesIn(other), names);
    for (const QString &name : names) {
        const std::optional<RecipeRecord> arrived = ReadRecipe(other, name);
        ASSERT_TRUE(arrived.has_value()) << name.toStdString();
        EXPECT_TRUE(SameContents(*arrived, *ReadRecipe(main, name))) << name.toStdString();
    }
    EXPECT_EQ(other.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(RecipeTransferTest, FailureWhileReplacingKeepsTheOldRecipe)
{
    Store(main, SampleRecipe(QStringLiteral("Alt"), qint64(0), 3));
    Store(main, SampleRecipe(QStringLiteral("Bock")));
    const QString path = Export({"Alt", "Bock"});
    const RecipeRecord old = SampleRecipe(QStringLiteral("Alt"), qint64(0), 1);
    Store(other, old);
    // The disk fills up while the new hop rows are written.
    other.exec(QStringLiteral("CREATE TRIGGER DISK_FULL BEFORE INSERT ON RECIPE_HOPS BEGIN "
                              "SELECT RAISE(ABORT, 'database or disk is full'); END"));

    TransferDialogs dialogs;
    dialogs.Answer(ncOverwrite);
    ScriptedMessages boxes;
    boxes.expectContaining(QStringLiteral("database or disk is full"), vbOK, QStringLiteral("Error!"));
    const ImportOutcome outcome = ImportInto(other, path, 0);
    EXPECT_TRUE(outcome.Result.Failed);
    EXPECT_TRUE(outcome.Result.Written.isEmpty());
    EXPECT_EQ(NamesIn(other), QStringList{QStringLiteral("Alt")});
    EXPECT_TRUE(SameContents(*ReadRecipe(other, QStringLiteral("Alt")), old));
    EXPECT_EQ(CountOf(other, QStringLiteral("SELECT count(*) FROM RECIPE_GRAINS")), 1);
}

TEST_F(RecipeTransferTest, FailureHalfWayKeepsTheRecipesBeforeAndNothingOfTheFailedOne)
{
    for (const char *name : {"Alt", "Bock", "Cream Ale"})
        Store(main, SampleRecipe(QString::fromLatin1(name), qint64(0), 3));
    const QString path = Export({"Alt", "Bock", "Cream Ale"});
    // Bock's last log row cannot be written.
    other.exec(QStringLiteral("CREATE TRIGGER DISK_FULL BEFORE INSERT ON RECIPE_LOG WHEN NEW.ROW_ID = 2 AND "
                              "(SELECT NAME FROM RECIPES WHERE ID = NEW.RECIPE_ID) = 'Bock' BEGIN "
                              "SELECT RAISE(ABORT, 'database or disk is full'); END"));
    ScriptedMessages boxes;
    boxes.expectContaining(QStringLiteral("database or disk is full"), vbOK, QStringLiteral("Error!"));
    const ImportOutcome outcome = ImportInto(other, path, 0);
    EXPECT_TRUE(outcome.Result.Failed);
    EXPECT_EQ(outcome.Result.Written, QStringList{QStringLiteral("Alt")});
    EXPECT_EQ(NamesIn(other), QStringList{QStringLiteral("Alt")});
    for (int t = 0; t < ctChildTableCount; ++t)
        EXPECT_EQ(CountOf(other, QStringLiteral("SELECT count(*) FROM ") + ChildTableName(RecipeChildTable(t))), 3);
    EXPECT_FALSE(other.inTransaction());
}

// A failure says which recipe could not be imported and why, in words: no statement, and
// at most a short piece of a long name or value.
TEST_F(RecipeTransferTest, FailuresSayInWordsWhichRecipeFailedAndWhy)
{
    const QString longName(200000, QLatin1Char('n'));
    const QString shortName = QString(37, QLatin1Char('n')) + QStringLiteral("...");
    // A file of one recipe, changed by sql.
    const auto file = [&](const QString &name, const QString &sql) {
        const QString path = Path(QStringLiteral("one.mwr"));
        QFile::remove(path);
        Database db = CreateExchangeFile(path);
        Store(db, SampleRecipe(name, QStringLiteral("Altbier")), RecipeStore::Exchange);
        if (!sql.isEmpty())
            db.run(sql);
        return path;
    };
    struct Case {
        const char *Name;
        std::function<QString()> Make; // the file; may change `other` too
        QString Text;
    };
    const Case cases[] = {
        {"a full disk",
         [&] {
             RecipeRecord big = SampleRecipe(QStringLiteral("Alt"), QStringLiteral("Altbier"));
             big[rcNOTES] = QString(100000, QLatin1Char('x'));
             const QString path = file(QStringLiteral("Alt"), QString());
             {
                 Database db = Database::openExisting(path);
                 db.run(QStringLiteral("DELETE FROM RECIPES"));
                 Store(db, big, RecipeStore::Exchange);
             }
             other.exec(QStringLiteral("PRAGMA max_page_count = %1")
                            .arg(other.scalar(QStringLiteral("PRAGMA page_count")).toLongLong()));
             return path;
         },
         QStringLiteral("The recipe 'Alt' could not be imported.\nThe disk is full.")},
        {"a long name and a value of the wrong kind",
         [&] { return file(longName, QStringLiteral("UPDATE RECIPES SET OG_DATA = 'strong'")); },
         QStringLiteral("The recipe '%1' could not be imported.\n"
                        "The recipe has 'strong' as its original gravity, which is not a number.")
             .arg(shortName)},
        {"a long value of the wrong kind",
         [&] {
             return file(QStringLiteral("Alt"),
                         QStringLiteral("UPDATE RECIPES SET OG_DATA = '%1'").arg(QString(100000, QLatin1Char('s'))));
         },
         QStringLiteral("The recipe 'Alt' could not be imported.\n"
                        "The recipe has '%1...' as its original gravity, which is not a number.")
             .arg(QString(37, QLatin1Char('s')))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        other.exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        const QString path = c.Make();
        ScriptedMessages boxes;
        boxes.expect(c.Text, vbOK, QStringLiteral("Error!"));
        const ImportOutcome outcome = ImportInto(other, path, 0);
        EXPECT_TRUE(outcome.Result.Failed);
        EXPECT_TRUE(NamesIn(other).isEmpty());
    }
}

// A refused recipe is named as its source names it. Damage is found before the name
// question, which is then never asked (both ways); a failure after a rename also says the
// name the recipe was to take.
TEST_F(RecipeTransferTest, ARefusedRecipeIsNamedAsItsSourceNamesIt)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    Store(main, SampleRecipe(QStringLiteral("Bock")));
    const QString path = Export({"Alt", "Bock"});
    main.run(QStringLiteral("UPDATE RECIPES SET OG_DATA = 'strong' WHERE NAME = 'Bock'"));
    const QString damage = QStringLiteral("The recipe has 'strong' as its original gravity, which is not a number.");
    {
        TransferDialogs noQuestion;
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("The recipe 'Bock' could not be exported.\n") + damage, vbOK,
                     QStringLiteral("Error!"));
        EXPECT_TRUE(ExportRecipesToFile(main, {"Bock"}, path, true).Failed);
    }
    {
        Database file = Database::openExisting(path);
        file.run(QStringLiteral("UPDATE RECIPES SET OG_DATA = 'strong' WHERE NAME = 'Bock'"));
    }
    Store(other, SampleRecipe(QStringLiteral("Bock"), qint64(0), 1));
    {
        TransferDialogs noQuestion;
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("The recipe 'Bock' could not be imported.\n") + damage, vbOK,
                     QStringLiteral("Error!"));
        EXPECT_TRUE(ImportInto(other, path, 0, {"Bock"}).Result.Failed);
    }
    EXPECT_EQ(ReadRecipe(other, QStringLiteral("Bock"))->Rows[ctGrains].size(), 1u);

    // Renamed, then refused by the disk.
    Store(other, SampleRecipe(QStringLiteral("Alt"), qint64(0), 1));
    other.exec(QStringLiteral("CREATE TRIGGER DISK_FULL BEFORE INSERT ON RECIPES WHEN NEW.NAME = 'Alt Two' BEGIN "
                              "SELECT RAISE(ABORT, 'database or disk is full'); END"));
    TransferDialogs dialogs;
    dialogs.Answer(ncRename, QStringLiteral("Alt Two"));
    ScriptedMessages boxes;
    boxes.expectContaining(QStringLiteral("The recipe 'Alt' could not be imported as 'Alt Two'.\n"), vbOK,
                           QStringLiteral("Error!"));
    EXPECT_TRUE(ImportInto(other, path, 0, {"Alt"}).Result.Failed);
    EXPECT_EQ(NamesIn(other), (QStringList{"Alt", "Bock"}));
}

// Stored stamps are local times without a zone: a file written where the clock had the
// time can name one that the reader's clock skipped (the hour a change to summer time
// leaves out). Every recipe travels both ways, and each stamp keeps the text it was stored
// with; so does one in the hour the change back to winter time repeats.
TEST_F(RecipeTransferTest, TimeStampsTheLocalClockSkippedTravelAsStored)
{
    ZoneForTest zone("EST5EDT,M3.2.0,M11.1.0");
    const QStringList names{QStringLiteral("Early Spring Ale"), QStringLiteral("Later Lager")};
    const QString stored = QStringLiteral("2024-11-03 01:30:00 2024-03-10 02:30:00");
    const auto setStamps = [&](Database &db) {
        db.run(QStringLiteral("UPDATE RECIPES SET CREATED_WHEN = '2024-11-03 01:30:00', "
                              "MODIFIED_WHEN = '2024-03-10 02:30:00' WHERE NAME = ?1"),
               names.first());
    };
    const auto stamps = [&](Database &db) {
        return db
            .scalar(QStringLiteral("SELECT CREATED_WHEN || ' ' || MODIFIED_WHEN FROM RECIPES WHERE NAME = ?1"),
                    names.first())
            .toString();
    };

    // Import: a file from elsewhere.
    const QString path = Path(QStringLiteral("stamps.mwr"));
    {
        Database file = CreateExchangeFile(path);
        for (const QString &name : names)
            Store(file, SampleRecipe(name, QStringLiteral("Altbier")), RecipeStore::Exchange);
        setStamps(file);
    }
    const ImportOutcome imported = ImportInto(other, path, 0);
    EXPECT_FALSE(imported.Result.Failed);
    EXPECT_EQ(imported.Result.Written, names);
    EXPECT_EQ(stamps(other), stored);

    // Export: recipes stored so.
    for (const QString &name : names)
        Store(main, SampleRecipe(name));
    setStamps(main);
    const QString exportedPath = Path(QStringLiteral("back.mwr"));
    const TransferResult exported = ExportRecipesToFile(main, names, exportedPath, false);
    EXPECT_FALSE(exported.Failed);
    EXPECT_EQ(exported.Written, names);
    Database file = OpenExchangeFile(exportedPath);
    EXPECT_EQ(stamps(file), stored);
}

TEST_F(RecipeTransferTest, ExportNeverReplacesTheDatabaseNorAppendsToAForeignFile)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    const QString notes = Path(QStringLiteral("notes.txt"));
    WriteFile(notes, "my notes");
    const QString link = Path(QStringLiteral("link.mwr"));
    ASSERT_TRUE(QFile::link(main.path(), link));
    const QByteArray database = FileBytes(main.path());

    // The recipe database cannot be written; the foreign file is no exchange file.
    const auto refusal = [&](const QString &path, bool append) -> QString {
        try {
            ExportRecipesToFile(main, {QStringLiteral("Alt")}, path, append);
        } catch (const ExchangeFileError &e) {
            return QStringLiteral("Not recognized: ") + e.description();
        } catch (const AppError &e) {
            return e.description();
        }
        return {};
    };
    for (const QString &path : {main.path(), link, notes}) {
        for (const bool append : {false, true}) {
            if (path == notes && !append)
                continue; // replaced, below
            SCOPED_TRACE(path.toStdString() + (append ? " append" : ""));
            EXPECT_EQ(refusal(path, append), path == notes ? QStringLiteral("Not recognized: It is not a database.")
                                                           : CannotWriteText(main.path(), MainDatabaseRefusal()));
        }
    }
    EXPECT_EQ(FileBytes(main.path()), database);
    EXPECT_EQ(FileBytes(notes), QByteArray("my notes"));
    EXPECT_EQ(NamesIn(main), QStringList{QStringLiteral("Alt")});

    // Without append any other file is replaced whole, as the save dialog's question said.
    QFile::setPermissions(notes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(ExportRecipesToFile(main, {QStringLiteral("Alt")}, notes, false).Written,
              QStringList{QStringLiteral("Alt")});
    Database replaced = OpenExchangeFile(notes);
    EXPECT_EQ(NamesIn(replaced), QStringList{QStringLiteral("Alt")});
    EXPECT_FALSE(QFile::permissions(notes).testAnyFlags(QFileDevice::ReadGroup | QFileDevice::ReadOther))
        << "the replaced file's permissions stay";
}

TEST_F(RecipeTransferTest, ExportReplacesOrAppendsAndAFailureKeepsTheOlderFile)
{
    Store(main, SampleRecipe(QStringLiteral("Alt"), dryStout));
    Store(main, SampleRecipe(QStringLiteral("Bock")));
    Store(main, SampleRecipe(QStringLiteral("Cream Ale")));
    const QString path = Export({"Alt"});

    // Replacing: only the new recipes.
    Export({"Bock"});
    {
        Database replaced = OpenExchangeFile(path);
        EXPECT_EQ(NamesIn(replaced), QStringList{QStringLiteral("Bock")});
    }

    // Appending: the older recipes stay; a clash asks, with the export's texts.
    TransferDialogs dialogs;
    dialogs.Answer(ncSkip);
    const TransferResult appended = ExportRecipesToFile(main, {"Alt", "Bock"}, path, true);
    EXPECT_EQ(appended.Written, QStringList{QStringLiteral("Alt")});
    ASSERT_EQ(dialogs.Conflicts.size(), 1u);
    EXPECT_EQ(dialogs.Conflicts[0].Direction, QStringLiteral("Export"));
    Database file = OpenExchangeFile(path);
    EXPECT_EQ(NamesIn(file), (QStringList{"Alt", "Bock"}));
    EXPECT_EQ(file.scalar("SELECT STYLE_NAME FROM RECIPES WHERE NAME = 'Alt'").toString(), QStringLiteral("Dry Stout"));
    file.close();

    // A recipe the database cannot give whole ends the export: the older file stays.
    main.run(QStringLiteral("UPDATE RECIPES SET BV_DATA = 'lots' WHERE NAME = 'Cream Ale'"));
    const QByteArray before = FileBytes(path);
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("The recipe has 'lots' as its boil volume, which is not a number."), vbOK,
                               QStringLiteral("Error!"));
        const TransferResult failed = ExportRecipesToFile(main, {"Cream Ale"}, path, false);
        EXPECT_TRUE(failed.Failed);
    }
    EXPECT_EQ(FileBytes(path), before);
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, (QStringList{"Maltwright.db", "Other.db", "mine.mwr"}));
}

// The mark of an export's working file, as its header holds it; 0 for any other file.
qint32 WorkingMarkOf(const QString &path)
{
    const QByteArray header = FileBytes(path).left(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        return 0;
    const auto byte = [&](int i) { return quint32(quint8(header[i])); };
    return qint32(byte(68) << 24 | byte(69) << 16 | byte(70) << 8 | byte(71));
}

// What a killed export left beside its target goes when the next export of that target
// starts: its working file, marked as such, with its journal. The working file of an
// export still running, and every file the program did not make, stays, however it is
// named: a user's copy of an exchange file, a journal without its working file.
TEST_F(RecipeTransferTest, ExportRemovesTheWorkingFilesAKilledExportLeft)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    const QString path = Path(QStringLiteral("mine.mwr"));
    // Working files as an export leaves them: an exchange file being written, marked.
    const auto working = [&](const QString &target) {
        QTemporaryFile f(QFileInfo(target).absolutePath() + QStringLiteral("/.") + QFileInfo(target).fileName()
                         + QStringLiteral(".XXXXXX"));
        EXPECT_TRUE(f.open());
        f.setAutoRemove(false);
        const QString name = f.fileName();
        f.close();
        Database db = Database::openOrCreate(name);
        db.exec(QStringLiteral("PRAGMA application_id = %1").arg(ExchangeWorkingMark));
        ApplyExchangeSchema(db);
        return QFileInfo(name).fileName();
    };
    const QString stale = working(path);
    WriteFile(Path(stale + QStringLiteral("-journal")), "journal");
    const QString running = working(path);
    const int held = ::open(QFile::encodeName(Path(running)).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(LockWorkingFileExclusively(held), WorkingLock::Taken);
    const QString otherTarget = working(Path(QStringLiteral("other.mwr")));
    const QStringList kept = {".mine.mwr.notes", ".mine.mwr.AbC12",          "mine.mwr.AbC123",
                              ".mine.mwrAbC123", ".mine.mwr.Zz9Zz9-journal", ".mine.mwr.Old123"};
    for (const QString &name : kept)
        WriteFile(Path(name), "SQLite format 3");
    // The user's own copy of an earlier export, named like a working file.
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, path, false);
    ASSERT_TRUE(QFile::copy(path, Path(QStringLiteral(".mine.mwr.backup"))));
    WriteFile(Path(QStringLiteral(".mine.mwr.backup-journal")), "journal");
    const QString notes = Path(QStringLiteral("notes.txt"));
    WriteFile(notes, "my notes");
    ASSERT_TRUE(QFile::link(notes, Path(QStringLiteral(".mine.mwr.Link12"))));

    ExportRecipesToFile(main, {QStringLiteral("Alt")}, path, false);
    ::close(held);

    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    QStringList expected = kept;
    expected << running << otherTarget << ".mine.mwr.Link12"
             << ".mine.mwr.backup"
             << ".mine.mwr.backup-journal"
             << "Maltwright.db"
             << "Other.db"
             << "mine.mwr"
             << "notes.txt";
    expected.sort();
    EXPECT_EQ(files, expected);
    EXPECT_EQ(FileBytes(notes), QByteArray("my notes"));
    EXPECT_TRUE(IsExchangeFile(Path(QStringLiteral(".mine.mwr.backup"))));
    EXPECT_TRUE(IsExchangeFile(path));
}

// The export's working file carries the mark while it is written (here while a name
// conflict is asked), and the finished file does not.
TEST_F(RecipeTransferTest, AnExportMarksItsWorkingFileUntilItIsComplete)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    const QString path = Export({"Alt"});
    EXPECT_EQ(WorkingMarkOf(path), 0);

    QStringList marked;
    TransferDialogs dialogs;
    dialogs.Instead = [&](frmNameConflict &conflict) {
        for (const QString &name :
             QDir(dir.path()).entryList({QStringLiteral(".mine.mwr.*")}, QDir::Files | QDir::Hidden))
            if (WorkingMarkOf(Path(name)) == ExchangeWorkingMark)
                marked << name;
        conflict.cmdOverwrite->click();
    };
    EXPECT_EQ(ExportRecipesToFile(main, {QStringLiteral("Alt")}, path, true).Written, QStringList{"Alt"});
    EXPECT_EQ(marked.size(), 1) << marked.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(WorkingMarkOf(path), 0);
    Database written = OpenExchangeFile(path);
    EXPECT_EQ(NamesIn(written), QStringList{"Alt"});
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".mine.mwr.*")}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(RecipeTransferTest, ExportCommandAddsTheExtensionAndAsksBeforeReplacing)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    Store(main, SampleRecipe(QStringLiteral("Bock")));
    std::vector<FileDialogRequest> requests;
    const auto previous = SetFileDialogHandler([&](const FileDialogRequest &r) {
        requests.push_back(r);
        return Path(QStringLiteral("mine"));
    });
    ExchangeSteps steps;
    QStringList chosen = {"Alt"};
    steps.ChooseRecipes = [&](Database &db, bool import) -> std::optional<ExchangeChoice> {
        EXPECT_EQ(&db, &main);
        EXPECT_FALSE(import);
        return ExchangeChoice{chosen, false};
    };

    EXPECT_EQ(ExportRecipesCommand(steps).Written, QStringList{QStringLiteral("Alt")});
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].caption, QStringLiteral("Export Recipes"));
    EXPECT_EQ(requests[0].filter, QStringLiteral("Maltwright Recipes (*.MWR *.mwr)"));
    const QString path = Path(QStringLiteral("mine.MWR"));
    EXPECT_TRUE(IsExchangeFile(path));

    chosen = {"Bock"};
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("mine.MWR already exists.\nDo you want to replace it?"), vbNo,
                     QStringLiteral("Export Recipes"));
        EXPECT_TRUE(ExportRecipesCommand(steps).Written.isEmpty());
    }
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("already exists"), vbYes);
        EXPECT_EQ(ExportRecipesCommand(steps).Written, QStringList{QStringLiteral("Bock")});
    }
    Database file = OpenExchangeFile(path);
    EXPECT_EQ(NamesIn(file), QStringList{QStringLiteral("Bock")});
    file.close();

    // Any other file is asked about too, and replaced through the same temporary file.
    WriteFile(path, "not a recipe file");
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("mine.MWR already exists.\nDo you want to replace it?"), vbNo,
                     QStringLiteral("Export Recipes"));
        EXPECT_TRUE(ExportRecipesCommand(steps).Written.isEmpty());
    }
    EXPECT_EQ(FileBytes(path), QByteArray("not a recipe file"));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("already exists"), vbYes);
        EXPECT_EQ(ExportRecipesCommand(steps).Written, QStringList{QStringLiteral("Bock")});
    }
    EXPECT_TRUE(IsExchangeFile(path));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".mine*")}, QDir::Files | QDir::Hidden), QStringList())
        << "no temporary file left";
    SetFileDialogHandler(previous);
}

TEST_F(RecipeTransferTest, ImportCommandCancelledAtAnyStepWritesNothing)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    const QString path = Export({"Alt"});
    SetMainDatabase(&other);
    ExchangeSteps steps;
    steps.ChooseRecipes = [](Database &, bool) { return std::optional<ExchangeChoice>(); };
    EXPECT_FALSE(ImportRecipeFile(path, steps).Transferred);
    steps.ChooseRecipes = [](Database &file, bool) {
        return std::optional<ExchangeChoice>(ExchangeChoice{StoredRecipeNames(file), false});
    };
    steps.ChooseFolder = [] { return std::optional<int>(); };
    EXPECT_FALSE(ImportRecipeFile(path, steps).Transferred);
    EXPECT_TRUE(NamesIn(other).isEmpty());

    const auto previous = SetFileDialogHandler([](const FileDialogRequest &r) {
        EXPECT_FALSE(r.save);
        EXPECT_EQ(r.caption, QStringLiteral("Import Recipes"));
        return QString();
    });
    EXPECT_FALSE(ImportRecipesCommand(steps).Transferred);
    SetFileDialogHandler(previous);
}

} // namespace

namespace {

// The file dialogs of File > Export and File > Import start in the folder the last of them
// ended in, else in the user's documents folder; never in the program's folder.
TEST_F(RecipeTransferTest, ExchangeDialogsStartInTheFolderUsedLast)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("other")));
    const QString inOther = Export({QStringLiteral("Alt")}, QStringLiteral("other/theirs.MWR"));
    QStringList started;
    QString answer;
    const auto previous = SetFileDialogHandler([&](const FileDialogRequest &r) {
        started << r.directory;
        return answer;
    });
    ExchangeSteps steps;
    steps.ChooseRecipes = [](Database &db, bool) -> std::optional<ExchangeChoice> {
        return ExchangeChoice{StoredRecipeNames(db), false};
    };
    steps.ChooseFolder = [] { return std::optional<int>(); }; // an import ends there

    answer = Path(QStringLiteral("sub/mine"));
    EXPECT_EQ(ExportRecipesCommand(steps).Written, QStringList{QStringLiteral("Alt")});
    answer.clear(); // cancelled: the folder stays
    ImportRecipesCommand(steps);
    ImportRecipesCommand(steps);
    answer = inOther;
    ImportRecipesCommand(steps);
    answer.clear();
    ExportRecipesCommand(steps);
    ASSERT_EQ(started.size(), 5);
    EXPECT_EQ(started.mid(1), QStringList({Path("sub"), Path("sub"), Path("sub"), Path("other")}));

    // A folder that has gone since: the user's documents (the home folder without one).
    ASSERT_TRUE(QDir(Path(QStringLiteral("other"))).removeRecursively());
    ImportRecipesCommand(steps);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(started.last(), QFileInfo(documents).isDir() ? documents : QDir::homePath());
    EXPECT_NE(started.last(), QDir::currentPath());
    SetFileDialogHandler(previous);
}

// One spelling of the exchange file's extension: the dialogs' filter, the name an export
// gives a file and the README say ".MWR"; files named in either case are still listed.
TEST_F(RecipeTransferTest, TheExtensionIsSpelledAlikeAndBothCasesAreListed)
{
    Store(main, SampleRecipe(QStringLiteral("Alt")));
    std::vector<FileDialogRequest> requests;
    const auto previous = SetFileDialogHandler([&](const FileDialogRequest &r) {
        requests.push_back(r);
        return r.save ? Path(QStringLiteral("mine")) : QString();
    });
    ExportRecipesCommand();
    ImportRecipesCommand();
    SetFileDialogHandler(previous);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("mine.MWR"))));
    ASSERT_EQ(requests.size(), 2u);
    for (const FileDialogRequest &r : requests) {
        SCOPED_TRACE(r.caption.toStdString());
        EXPECT_TRUE(r.filter.startsWith(QStringLiteral("Maltwright Recipes (*.MWR")));
        const QString patterns = r.filter.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
        for (const char *file : {"Stout.MWR", "Stout.mwr"}) {
            bool listed = false;
            for (const QString &pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                listed = listed
                         || QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive)
                                .match(QLatin1String(file))
                                .hasMatch();
            EXPECT_TRUE(listed) << file;
        }
    }
    const QString readme = QString::fromUtf8(FileBytes(QStringLiteral(MW_SOURCE_DIR "/README.md")));
    EXPECT_TRUE(readme.contains(QStringLiteral("\".MWR\"")));
    EXPECT_FALSE(readme.contains(QStringLiteral(".mwr"))) << "the README spells the extension one way";
}

} // namespace

// A transfer that takes a while shows how far it has come in a window that stays until the
// end (Escape and closing it do nothing), and meanwhile the windows behind it go on handling
// events, so they paint. The window is not modal (input waits for the transfer's end all the
// same), so the window the keys come back to never loses them to it. While a question is
// asked the window is gone, so it never stands over the question.
TEST_F(RecipeTransferTest, ALongTransferShowsItsProgressAndTheWindowsBehindKeepPainting)
{
    const QStringList names{"Alt", "Bock", "Dunkel", "Gose", "Kölsch", "Märzen"};
    for (const QString &name : names)
        Store(main, SampleRecipe(name));
    SetTransferProgressDelay(0);
    struct Restore {
        ~Restore() { SetTransferProgressDelay(100); }
    } restore;
    const auto progressWindow = []() -> QWidget * {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QStringLiteral("transferProgress") && window->isVisible())
                return window;
        return nullptr;
    };
    const auto progressShown = [&] { return progressWindow() != nullptr; };
    QString path;
    QStringList asked; // "shown" or "hidden": the progress window while a question was asked
    struct Case {
        const char *Name;
        const char *Title;
        std::function<QStringList()> Run;
        int Written;
    };
    const Case cases[] = {
        {"export", "Export",
         [&] {
             path = Export(names);
             Database file = OpenExchangeFile(path);
             return NamesIn(file);
         },
         6},
        {"import", "Import", [&] { return ImportInto(other, path, 0).Result.Written; }, 6},
        {"import with a question", "Import",
         [&] {
             other.run(QStringLiteral("DELETE FROM RECIPES WHERE NAME <> 'Märzen'"));
             TransferDialogs dialogs;
             dialogs.Instead = [&](frmNameConflict &d) {
                 asked << (progressShown() ? QStringLiteral("shown") : QStringLiteral("hidden"));
                 d.cmdSkip->click();
             };
             return ImportInto(other, path, 0).Result.Written;
         },
         5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList seen; // the progress window as each pass of the event loop found it
        QTimer tick;
        tick.setInterval(0);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            QWidget *window = progressWindow();
            if (window == nullptr)
                return;
            EXPECT_FALSE(window->isModal());
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            seen
                << QStringLiteral("%1 %2").arg(window->windowTitle()).arg(window->findChild<QProgressBar *>()->value());
            QTest::keyClick(window, Qt::Key_Escape);
            window->close();
        });
        tick.start();
        const QStringList written = c.Run();
        tick.stop();
        EXPECT_EQ(written.size(), c.Written);
        ASSERT_GE(seen.size(), 2) << seen.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(seen.front().startsWith(QString::fromLatin1(c.Title))) << seen.front().toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(asked, QStringList{QStringLiteral("hidden")});
}
