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

// What ends a stand where the program holds the file until it quits.
const QByteArray kQuit = ".quit";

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
    // Exclusive locking mode: after a read the program holds its shared lock of the file, as
    // any reader; after a write its exclusive lock, and it may write the file at any moment.
    {"rollback mode, exclusive locking mode, after a read",
     false,
     "PRAGMA locking_mode = EXCLUSIVE; SELECT COUNT(*) FROM RECIPES;",
     "",
     false,
     {"Alt"}},
    {"rollback mode, exclusive locking mode, after a write",
     false,
     "PRAGMA locking_mode = EXCLUSIVE; " + kAddOther,
     "PRAGMA locking_mode = NORMAL; SELECT COUNT(*) FROM RECIPES;",
     true,
     {"Alt", "Other"}},
    // In WAL mode from its first read on, the file's exclusive lock and no shared memory at
    // all, until it quits.
    {"WAL mode, exclusive locking mode from the first read, after a read",
     true,
     "PRAGMA locking_mode = EXCLUSIVE; SELECT COUNT(*) FROM RECIPES;",
     kQuit,
     true,
     {"Alt"}},
    {"WAL mode, exclusive locking mode from the first read, after a write",
     true,
     "PRAGMA locking_mode = EXCLUSIVE; " + kAddOther,
     kQuit,
     true,
     {"Alt", "Other"}},
    // Taken once it is in the log: its lock of the shared memory kept, and after a write the
    // file's exclusive lock.
    {"WAL mode, exclusive locking mode taken in the log, after a write",
     true,
     "SELECT COUNT(*) FROM RECIPES; PRAGMA locking_mode = EXCLUSIVE; " + kAddOther,
     "PRAGMA locking_mode = NORMAL; SELECT COUNT(*) FROM RECIPES; PRAGMA wal_checkpoint;",
     true,
     {"Alt", "Other"}},
};

// The program leaves the stand: its statements run, or it quits.
void Leave(SqliteShell &shell, const Stand &stand)
{
    if (stand.end == kQuit)
        shell.Quit();
    else
        shell.Run(stand.end);
}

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
                Leave(shell, stand);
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
// uses, after 'Could not read', and takes nothing in, leaving every file as it found it;
// the program then leaves the file as it would have.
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
        const QMap<QString, QByteArray> found = Contents();
        {
            ScriptedMessages boxes;
            boxes.expect(ReadRefused(InUseReason()), vbOK, QStringLiteral("Error"));
            EXPECT_FALSE(ImportRecipeFile(target).Transferred);
        }
        EXPECT_EQ(Contents(), found);
        Leave(shell, stand);
        Database file = OpenExchangeFile(target);
        EXPECT_EQ(StoredRecipeNames(file), stand.read);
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

// A program killed while it puts its log into the file, part of the log's changes in the
// file (here a checkpoint stopped short by a reader of an older state, which leaves what
// a kill in the middle of one leaves): with no program left in the file, the import is
// refused as a change left unfinished; with that reader still in it, it waits and is
// refused past the bound as a file in use. The file half changed is never read, and it
// and what lies beside it stay as they were.
TEST_F(ImportBesideSqliteTest, AFileAStoppedCheckpointLeftHalfChangedIsNeverRead)
{
    SetExportWaitBound(50);
    for (const bool readerStays : {false, true}) {
        SCOPED_TRACE(readerStays ? "a reader still in the file" : "no program left in the file");
        Fresh(true);
        SqliteShell writer(target), reader(target);
        // The reader's state has the first change; the checkpoint puts into the file only the
        // pages of the log that no later change wrote again (its long note's).
        EXPECT_EQ(writer.Run("PRAGMA wal_autocheckpoint = 0; INSERT INTO RECIPES (NAME, NOTES) VALUES ('First', "
                             "hex(zeroblob(20000)));"),
                  QByteArray("0\n"));
        EXPECT_EQ(reader.Run("BEGIN; SELECT COUNT(*) FROM RECIPES;"), QByteArray("2\n"));
        const QByteArray before = FileBytes(target);
        const QList<QByteArray> checkpoint = writer.Run(kAddOther + "PRAGMA wal_checkpoint;").trimmed().split('|');
        ASSERT_EQ(checkpoint.size(), 3);
        EXPECT_LT(checkpoint[2].toInt(), checkpoint[1].toInt()) << "the checkpoint put the whole log into the file";
        EXPECT_NE(FileBytes(target), before) << "the checkpoint put nothing into the file";
        writer.Kill();
        if (!readerStays)
            reader.Kill();
        const QMap<QString, QByteArray> found = Contents();
        {
            ScriptedMessages boxes;
            boxes.expect(ReadRefused(readerStays ? InUseReason() : UnfinishedReason()), vbOK, QStringLiteral("Error"));
            EXPECT_FALSE(ImportRecipeFile(target).Transferred);
        }
        EXPECT_EQ(Contents(), found);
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
