// An import of a file that another program changes through SQLite (the sqlite3 shell here,
// in a process of its own), in either journal mode: the import reads the file as a SQLite
// reader does, so what it takes in is one state the file had. It waits for a program
// writing the file, or working in its log, and past the bound is refused in the words of a
// file in use; a program inside a change that cannot reach the file while it is read, or
// one that only has the file open, is no reason to wait. No program puts a change into the
// file while it is read, and the import makes, changes and removes nothing beside it.
#include "ExchangeTestSupport.h"
#include "SqliteShell.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExchangeWait.h"
#include "library/SqliteReading.h"
#include "platform/FileDescriptor.h"

#include <QDir>
#include <QMap>

#include <optional>

#include <fcntl.h>

namespace {

// Where a program with the file open stands, what ends that, whether the import waits
// for it, and the recipes it reads.
struct Stand {
    const char *name;
    bool wal;
    QByteArray begin;
    QByteArray end;
    bool waits;
    QStringList read;
};

const Stand kStands[] = {
    {"rollback mode, idle after a read", false, "SELECT COUNT(*) FROM RECIPES;", "", false, {"Alt"}},
    // Its change cannot reach the file while the import holds its shared lock.
    {"rollback mode, inside a change, its journal begun",
     false,
     "BEGIN IMMEDIATE; " + kAddOther,
     "COMMIT;",
     false,
     {"Alt"}},
    {"rollback mode, inside its commit, pages of the file written",
     false,
     kSpilledChange,
     "COMMIT;",
     true,
     {"Alt", "Other"}},
    {"WAL mode, idle after a read", true, "SELECT COUNT(*) FROM RECIPES;", "", false, {"Alt"}},
    {"WAL mode, inside a change", true, "BEGIN IMMEDIATE; " + kAddOther, "COMMIT;", false, {"Alt"}},
    {"WAL mode, inside its commit, pages written to the log", true, kSpilledChange, "COMMIT;", false, {"Alt"}},
    // The log holds a change the file lacks: the program is working in the file.
    {"WAL mode, its change in the log and not yet in the file",
     true,
     kAddOther,
     "PRAGMA wal_checkpoint;",
     true,
     {"Alt", "Other"}},
};

class ImportBesideSqliteTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        Store(main, SampleRecipe(QStringLiteral("Alt")));
        target = Path(QStringLiteral("theirs.mwr"));
    }
    void TearDown() override
    {
        SetExportWaitHook(nullptr);
        SetExportWaitBound(10000);
        ExchangeTest::TearDown();
    }

    // The file anew with the recipe "Alt" and nothing beside it; in WAL mode where wal is
    // set (the shell that switched it has ended).
    void Fresh(bool wal)
    {
        MakeAnew(target, wal, [&] { ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false); });
    }
    QMap<QString, QByteArray> Contents() const
    {
        QMap<QString, QByteArray> contents;
        for (const QString &file : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (file != QLatin1String("Maltwright.db"))
                contents.insert(file, FileBytes(Path(file)));
        return contents;
    }
    QString ReadRefused(const QString &reason) const
    {
        return QStringLiteral("Could not read \"%1\": %2").arg(target, reason);
    }

    QString target;
};

// With a program at each stand, the import reads the file whole as of one commit: it waits
// for a program writing the file or working in its log (until, at its second moment, the
// program ends that), and reads at once beside one whose change cannot reach the file
// meanwhile, or that only has it open, leaving every file as it found it.
TEST_F(ImportBesideSqliteTest, AnImportReadsOneStateOfTheFileWaitingOnlyForAProgramWritingIt)
{
    for (const Stand &stand : kStands) {
        SCOPED_TRACE(stand.name);
        Fresh(stand.wal);
        SqliteShell shell(target);
        shell.Run(stand.begin);
        const QMap<QString, QByteArray> found = Contents();
        int waited = 0;
        SetExportWaitHook([&] {
            if (++waited == 2)
                shell.Run(stand.end);
        });
        QStringList names;
        try {
            Database file = OpenExchangeFile(target);
            names = StoredRecipeNames(file);
        } catch (const AppError &e) {
            ADD_FAILURE() << "the import refused the file: " << e.description().toStdString();
        }
        SetExportWaitHook(nullptr);
        EXPECT_EQ(names, stand.read);
        if (stand.waits) {
            EXPECT_GE(waited, 2) << "the import did not wait for the program";
        } else {
            EXPECT_EQ(waited, 0);
            EXPECT_EQ(Contents(), found);
        }
    }
}

// Past the bound, File > Import's routine says the file is in use, in the words an export
// uses, after 'Could not read', and takes nothing in; the program's change then ends in
// the file.
TEST_F(ImportBesideSqliteTest, PastTheBoundAnImportIsRefusedInTheWordsOfAFileInUse)
{
    SetExportWaitBound(50);
    for (const Stand &stand : kStands) {
        if (!stand.waits)
            continue;
        SCOPED_TRACE(stand.name);
        Fresh(stand.wal);
        SqliteShell shell(target);
        shell.Run(stand.begin);
        {
            ScriptedMessages boxes;
            boxes.expect(ReadRefused(InUseReason()), vbOK, QStringLiteral("Error"));
            EXPECT_FALSE(ImportRecipeFile(target).Transferred);
        }
        shell.Run(stand.end);
        Database file = OpenExchangeFile(target);
        EXPECT_EQ(StoredRecipeNames(file), (QStringList{"Alt", "Other"}));
    }
}

// While the file is read, a program in rollback mode cannot commit a change to it (it is
// told the database is locked), and one in WAL mode commits to its log but cannot put the
// log into the file; one that comes to a file in WAL mode no one was in, and puts its change
// into the file while it is read, is seen afterwards, and the file is read again. Each read
// is of one state of the file.
TEST_F(ImportBesideSqliteTest, NoProgramPutsAChangeIntoTheFileWhileItIsRead)
{
    const QByteArray change = "PRAGMA busy_timeout = 0; UPDATE RECIPES SET NOTES = 'changed';";
    const struct {
        const char *name;
        bool wal;
        bool inLog;      // the program has read the file before the import reads it
        QByteArray told; // what the program is told of its change
        bool again;      // the file is read again, with the change
    } cases[] = {
        {"rollback mode", false, true, "database is locked", false},
        {"WAL mode, the program in the log", true, true, "", false},
        {"WAL mode, the program coming to it", true, false, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fresh(c.wal);
        std::optional<SqliteShell> shell;
        if (c.inLog) {
            shell.emplace(target);
            EXPECT_EQ(shell->Run("SELECT COUNT(*) FROM RECIPES;"), QByteArray("1\n"));
        }
        FileDescriptor fd(::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC));
        QList<QByteArray> reads;
        ReadAsSqliteReader(fd.get(), AT_FDCWD, QFile::encodeName(target), target, [&] {
            const QByteArray before = FileBytes(target);
            if (reads.isEmpty()) {
                if (!shell)
                    shell.emplace(target);
                const QByteArray told = shell->Run(change + "PRAGMA wal_checkpoint(PASSIVE);");
                EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
                EXPECT_EQ(FileBytes(target) == before, !c.again)
                    << "what the program did to the file while it was read";
            }
            reads << FileBytes(target);
        });
        ASSERT_EQ(reads.size(), c.again ? 2 : 1);
        Database read = OpenExchangeData(reads.last(), target);
        EXPECT_EQ(read.scalar(QStringLiteral("SELECT NOTES FROM RECIPES")).toString() == QLatin1String("changed"),
                  c.again);
    }
}

// The recipe database itself is refused before it is opened: closing a descriptor of it
// would end this program's own SQLite locks of it.
TEST_F(ImportBesideSqliteTest, TheRecipeDatabaseIsRefusedUnopened)
{
    ScriptedMessages boxes;
    boxes.expect(NotRecognizedText(main.path(), QStringLiteral("It is the recipe database.")), vbOK,
                 QStringLiteral("Error"));
    EXPECT_FALSE(ImportRecipeFile(main.path()).Transferred);
}

} // namespace
