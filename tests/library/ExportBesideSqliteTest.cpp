// An export of a file that another program changes through SQLite (the sqlite3 shell here,
// in a process of its own): it waits for a change under way and keeps it, the program
// cannot begin one while the export holds the file, and a change a killed program left
// unfinished (its journal beside the file) is refused in words by export and import alike,
// the file and its journal left for SQLite to roll back.
#include "ExchangeTestSupport.h"
#include "SqliteShell.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportTarget.h"

#include <QDir>

#include <functional>

namespace {

// Changes of the file the shell begins and stops inside, with the statements that end them.
struct SqliteChange {
    const char *name;
    QByteArray begin;
};

const SqliteChange kSqliteChanges[] = {
    // Its reserved lock taken and its journal begun.
    {"in a transaction", "BEGIN IMMEDIATE; INSERT INTO RECIPES (NAME) VALUES ('Other');"},
    // Its journal synced and pages of the file written: a cache of one page spills them.
    {"inside its commit", "PRAGMA cache_size = 1; BEGIN; INSERT INTO RECIPES (NAME) VALUES ('Other');"
                          "UPDATE RECIPES SET NOTES = hex(zeroblob(200000)) WHERE NAME = 'Other';"},
};

class ExportBesideSqliteTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        for (const char *name : {"Alt", "Bock"})
            Store(main, SampleRecipe(QString::fromLatin1(name)));
        target = Path(QStringLiteral("mine.mwr"));
        journal = target + QStringLiteral("-journal");
        ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
    }
    void TearDown() override
    {
        SetExportWaitHook(nullptr);
        SetExportTurnHook(nullptr);
        SetExportWaitBound(10000);
        ExchangeTest::TearDown();
    }

    // The recipes of the file as SQLite reads it by name, rolling back a journal beside it.
    QStringList Recipes()
    {
        SqliteShell shell(target);
        QStringList names = QString::fromUtf8(shell.Run("SELECT NAME FROM RECIPES ORDER BY NAME;"))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return names;
    }
    QStringList Files() const
    {
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        return files;
    }
    // The export's refusal, or empty where it wrote.
    QString Refusal(bool append)
    {
        try {
            ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, append);
        } catch (const AppError &e) {
            return e.description();
        }
        return {};
    }
    QString Refused(const QString &reason) const
    {
        return QStringLiteral("Could not write \"%1\": %2").arg(target, reason);
    }

    // Runs run for each change, appending and replacing, with the shell stopped inside the
    // change of the file of "Alt"; no file is left beside it afterwards.
    void InsideEachChange(const std::function<void(SqliteShell &, bool append)> &run)
    {
        for (const SqliteChange &change : kSqliteChanges)
            for (const bool append : {true, false}) {
                SCOPED_TRACE(change.name);
                SCOPED_TRACE(append ? "appending" : "replacing");
                ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
                {
                    SqliteShell shell(target);
                    EXPECT_EQ(shell.Run(change.begin), QByteArray());
                    ASSERT_TRUE(QFileInfo::exists(journal));
                    run(shell, append);
                }
                EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
            }
    }

    QString target;
    QString journal;
};

// The shell stopped inside a change of the file: an append or a replacing export waits for
// it, and the file ends as if the change came first: the shell's recipe kept by the append.
TEST_F(ExportBesideSqliteTest, AnExportWaitsForASqliteProgramInsideAChangeOfTheFile)
{
    InsideEachChange([&](SqliteShell &shell, bool append) {
        int waited = 0;
        SetExportWaitHook([&] {
            if (++waited == 2)
                EXPECT_EQ(shell.Run("COMMIT;"), QByteArray());
        });
        EXPECT_EQ(Refusal(append), QString());
        SetExportWaitHook(nullptr);
        shell.Run("COMMIT;"); // where the export did not wait
        EXPECT_GE(waited, 2) << "the export did not wait for the shell";
        EXPECT_EQ(Recipes(), append ? QStringList({"Alt", "Bock", "Other"}) : QStringList{"Bock"});
    });
}

// Past the bound the export is refused as by another export and leaves the file to the
// shell, whose change then ends in it.
TEST_F(ExportBesideSqliteTest, PastTheBoundAnExportLeavesTheFileToTheSqliteProgram)
{
    SetExportWaitBound(50);
    InsideEachChange([&](SqliteShell &shell, bool append) {
        EXPECT_EQ(Refusal(append),
                  Refused(QStringLiteral(
                      "that file is in use by another program. Try again once that program is done with it.")));
        EXPECT_EQ(shell.Run("COMMIT;"), QByteArray());
        EXPECT_EQ(Recipes(), (QStringList{"Alt", "Other"}));
    });
}

// While an export holds the file, here just before the rename, the shell cannot begin a
// change of it: it is told the database is locked, and the file ends as the export left it.
TEST_F(ExportBesideSqliteTest, ASqliteProgramIsToldTheFileIsLockedWhileAnExportHoldsIt)
{
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "appending" : "replacing");
        ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
        SqliteShell shell(target);
        QByteArray told;
        SetExportTurnHook([&](ExportTurn point) {
            if (point == ExportTurn::BeforeRename && told.isNull())
                told = shell.Run("INSERT INTO RECIPES (NAME) VALUES ('Other');");
        });
        EXPECT_EQ(Refusal(append), QString());
        SetExportTurnHook(nullptr);
        EXPECT_TRUE(told.contains("database is locked")) << told.toStdString();
        EXPECT_EQ(Recipes(), append ? QStringList({"Alt", "Bock"}) : QStringList{"Bock"});
    }
}

// The shell killed inside its commit leaves its journal beside the file, and pages of the
// file written. Export, appending or replacing, and import say in words that the change is
// unfinished and leave file and journal as they were: SQLite, opening the file by name,
// rolls the journal back into the file the shell changed, not into a new one beside it.
TEST_F(ExportBesideSqliteTest, AChangeAKilledProgramLeftUnfinishedIsRefusedInWords)
{
    {
        SqliteShell shell(target);
        shell.Run(kSqliteChanges[1].begin);
        shell.Kill();
    }
    ASSERT_GT(QFileInfo(journal).size(), 0);
    const QByteArray file = FileBytes(target), left = FileBytes(journal);
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "appending" : "replacing");
        EXPECT_EQ(Refusal(append),
                  Refused(QStringLiteral("another program's last change to that file is unfinished. Open it in that "
                                         "program, or in SQLite, and try again.")));
        EXPECT_EQ(FileBytes(target), file);
        EXPECT_EQ(FileBytes(journal), left);
    }
    try {
        OpenExchangeFile(target);
        ADD_FAILURE() << "the file was read with its last change unfinished";
    } catch (const ExchangeFileError &e) {
        EXPECT_EQ(e.description(), UnfinishedChangeText());
    }
    {
        ScriptedMessages boxes;
        boxes.expect(NotRecognizedText(target, UnfinishedChangeText()), vbOK, QStringLiteral("Error"));
        EXPECT_FALSE(ImportRecipeFile(target).Transferred);
    }
    EXPECT_EQ(Recipes(), QStringList{"Alt"});
    EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
}

} // namespace
