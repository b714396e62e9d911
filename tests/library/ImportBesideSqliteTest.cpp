// An import of a file that another program changes through SQLite (the sqlite3 shell here,
// in a process of its own), in either journal mode: the import reads the file as a SQLite
// reader does, so what it takes in is one state the file had. It waits for a program
// writing the file, or working in its log, and past the bound is refused in the words of a
// file in use; a program inside a change that cannot reach the file while it is read, or
// one that only has the file open, is no reason to wait. No program puts a change into the
// file while it is read, and the import makes, changes and removes nothing beside it. What
// a program left beside the file is read as SQLite reads it: a change committed to a log and
// not in the file, or a journal SQLite would roll back, is refused as unfinished; a log
// holding nothing the file lacks leaves the file to be read as it is; and where there are no
// locks, what lies beside the file decides alone.
#include "EmulatedShare.h"
#include "ExchangeTestSupport.h"
#include "SqliteShell.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExchangeWait.h"
#include "library/SqliteReading.h"
#include "platform/FileDescriptor.h"
#include "platform/WaitBound.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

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
    // With synchronous off its journal bears SQLite's mark from its first write on, as one
    // a program killed inside its change leaves; the program's reserved lock tells that it
    // is still in its change.
    {"rollback mode, synchronous off, inside a change, its journal marked",
     false,
     "PRAGMA synchronous = OFF; BEGIN IMMEDIATE; " + kAddOther,
     "COMMIT;",
     false,
     {"Alt"}},
    {"rollback mode, synchronous off, inside its commit, pages of the file written",
     false,
     "PRAGMA synchronous = OFF; " + kSpilledChange,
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
        SetWaitBound(10000);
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
    SetWaitBound(50);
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
    SetWaitBound(50);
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

// The recipes SQLite shows of the file at path, opening it by name (it recovers a log beside
// it), each with the length of its notes.
QByteArray AsSqliteShows(const QString &path)
{
    SqliteShell shell(path);
    return shell.Run("SELECT NAME || ' ' || ifnull(length(NOTES), 0) FROM RECIPES ORDER BY NAME;");
}

// A log a program in WAL mode left beside the file, no one in it, is read as SQLite recovers
// it when it opens the file: the import reads the file as it is exactly where SQLite,
// opening a copy of file and log, shows what it shows of the file alone, and refuses it as
// unfinished where the log changes that. So for a log with a committed change, with none
// (a change never committed, or every change in the file already, uncommitted frames after
// it or not), with uncommitted frames after a commit, with a later change of the file's last
// page alone, and for logs SQLite stops trusting at a frame: the header's checksum wrong, a
// frame's checksum wrong, a frame of other salts than the log's.
TEST_F(ImportBesideSqliteTest, ALogNoOneIsInIsReadAsSqliteRecoversIt)
{
    const QByteArray committed = "PRAGMA wal_autocheckpoint = 0; " + kAddOther;
    const QByteArray uncommitted = "PRAGMA cache_size = 1; BEGIN; UPDATE RECIPES SET NOTES = hex(zeroblob(200000));";
    // Uncommitted too, its first change (of the recipes' leaf, a page the file has) pushed
    // out into the log by the pages of the second.
    const QByteArray spilledLeaf = "PRAGMA cache_size = 1; BEGIN; UPDATE RECIPES SET NOTES = 'spilled'; "
                                   "INSERT INTO RECIPES (NAME, NOTES) VALUES ('Big', hex(zeroblob(200000)));";
    // Two recipes whose notes are too long for one page split the recipes' leaf: the new
    // leaf of the last of them is the file's last page. A later change shortens that note a
    // little, on that page alone.
    const QByteArray onALastPage = "PRAGMA wal_autocheckpoint = 0; INSERT INTO RECIPES (NAME, NOTES) VALUES "
                                   "('Other', hex(zeroblob(1500))), ('Third', hex(zeroblob(1500)));";
    const QByteArray shortenedThere =
        "PRAGMA wal_autocheckpoint = 0; UPDATE RECIPES SET NOTES = substr(NOTES, 1, 2800) WHERE NAME = 'Third';";
    // A byte of the log flipped: at a place of its header, of its last frame's page, of its
    // first frame's salts.
    const auto flip = [](qsizetype at) {
        return [at](QByteArray &log) {
            const qsizetype frame = 24 + qFromBigEndian<quint32>(log.constData() + 8);
            log[at >= 0 ? at : log.size() - frame + 24 - at] ^= 1;
        };
    };
    const struct {
        const char *name;
        QByteArray statements;
        QByteArray later; // of a program that comes next and is killed too
        bool quits;       // else it is killed
        std::function<void(QByteArray &)> broken;
        bool unfinished;
        bool lastPage = false; // the log ends in a commit of the file's last page, its size kept
    } logs[] = {
        {"a change committed", committed, {}, false, {}, true},
        {"a change committed, the header's checksum wrong", committed, {}, false, flip(24), false},
        {"a change committed, its commit frame's checksum wrong", committed, {}, false, flip(-100), false},
        {"a change committed, its first frame of other salts", committed, {}, false, flip(32 + 8), false},
        {"two changes committed, the second's commit frame wrong",
         committed
             + "INSERT INTO RECIPES (NAME) "
               "VALUES ('Third');",
         {},
         false,
         flip(-100),
         true},
        {"a change committed, frames of another uncommitted after it", committed + uncommitted, {}, false, {}, true},
        {"a change never committed", uncommitted, {}, false, {}, false},
        {"every change in the file, the log kept as its program ended",
         ".filectrl persist_wal 1\n" + committed,
         {},
         true,
         {},
         false},
        {"every change in the file, then a later program's change committed",
         ".filectrl persist_wal 1\n" + committed,
         "PRAGMA wal_autocheckpoint = 0; UPDATE RECIPES SET NOTES = 'later';",
         true,
         {},
         true},
        {"every change in the file, then frames of an uncommitted change of a page the file has, the log kept as "
         "its program ended",
         ".filectrl persist_wal 1\n" + committed + spilledLeaf,
         {},
         true,
         {},
         false},
        {"every change in the file, then a later program's change committed to the file's last page alone",
         ".filectrl persist_wal 1\n" + onALastPage,
         shortenedThere,
         true,
         {},
         true,
         true},
    };
    const QString copies = Path(QStringLiteral("copies"));
    ASSERT_TRUE(QDir().mkpath(copies));
    const QString withLog = copies + QStringLiteral("/with-log.mwr"), alone = copies + QStringLiteral("/alone.mwr");
    for (const auto &log : logs) {
        SCOPED_TRACE(log.name);
        Fresh(true);
        {
            SqliteShell shell(target);
            shell.Run(log.statements);
            if (log.quits)
                shell.Quit();
            else
                shell.Kill();
        }
        if (!log.later.isEmpty()) {
            SqliteShell shell(target);
            shell.Run(log.later);
            shell.Kill();
        }
        QByteArray wal = FileBytes(target + QStringLiteral("-wal"));
        ASSERT_GT(wal.size(), 32);
        if (log.lastPage) {
            const qsizetype pageSize = qFromBigEndian<quint32>(wal.constData() + 8);
            const quint32 pages = quint32(FileBytes(target).size() / pageSize);
            const char *lastFrame = wal.constData() + wal.size() - 24 - pageSize;
            ASSERT_EQ(qFromBigEndian<quint32>(lastFrame), pages);
            ASSERT_EQ(qFromBigEndian<quint32>(lastFrame + 4), pages);
        }
        if (log.broken) {
            log.broken(wal);
            WriteFile(target + QStringLiteral("-wal"), wal);
        }
        for (const QString &copy : {withLog, alone})
            for (const char *beside : {"", "-wal", "-shm"})
                QFile::remove(copy + QLatin1String(beside));
        WriteFile(withLog, FileBytes(target));
        WriteFile(withLog + QStringLiteral("-wal"), wal);
        WriteFile(alone, FileBytes(target));
        const QByteArray shown = AsSqliteShows(withLog), fileAlone = AsSqliteShows(alone);
        EXPECT_EQ(shown != fileAlone, log.unfinished)
            << "SQLite shows " << shown.toStdString() << " and of the file alone " << fileAlone.toStdString();

        const QMap<QString, QByteArray> found = Contents();
        try {
            Database file = OpenExchangeFile(target);
            EXPECT_FALSE(log.unfinished) << "the file was read without the log's change";
            QByteArray read;
            Statement rows =
                file.query(QStringLiteral("SELECT NAME || ' ' || ifnull(length(NOTES), 0) FROM RECIPES ORDER BY NAME"));
            while (rows.next())
                read += rows.text(0).toUtf8() + '\n';
            EXPECT_EQ(read, fileAlone);
        } catch (const AppError &e) {
            EXPECT_TRUE(log.unfinished) << e.description().toStdString();
            EXPECT_EQ(e.description(), ReadRefused(UnfinishedReason()));
        }
        EXPECT_EQ(Contents(), found);
    }
}

// A log beside a file whose header says rollback mode (as an export leaves the file it is
// about to replace): SQLite takes a file with a log beside it for one in WAL mode, whatever
// its header says, and so does the import. A change committed to the log and not yet in the
// file is refused as unfinished where its program was killed, and past the bound as a file
// in use where the program is still in the file; the file is never read without the change,
// and it and what lies beside it stay as they were.
TEST_F(ImportBesideSqliteTest, ALogBesideAFileWhoseHeaderSaysRollbackModeIsTakenAsSqliteTakesIt)
{
    SetWaitBound(50);
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "its program killed" : "its program still in the file");
        Fresh(true);
        SqliteShell shell(target);
        EXPECT_EQ(shell.Run("PRAGMA wal_autocheckpoint = 0; " + kAddOther), QByteArray("0\n"));
        if (killed)
            shell.Kill();
        {
            const FileDescriptor file(::open(QFile::encodeName(target).constData(), O_WRONLY | O_CLOEXEC));
            static const char rollback[2] = {1, 1};
            ASSERT_EQ(::pwrite(file.get(), rollback, 2, 18), 2);
        }
        const QMap<QString, QByteArray> found = Contents();
        ASSERT_TRUE(found.contains(QStringLiteral("theirs.mwr-wal")));
        {
            ScriptedMessages boxes;
            boxes.expect(ReadRefused(killed ? UnfinishedReason() : InUseReason()), vbOK, QStringLiteral("Error"));
            EXPECT_FALSE(ImportRecipeFile(target).Transferred);
        }
        EXPECT_EQ(Contents(), found);
    }
}

// Where the file system has no locks, or a share refuses every lock, nothing tells whether a
// program is in the file, and what lies beside it decides: the journal of a change a program
// was killed in, or a log holding a committed change the file lacks, is refused as
// unfinished and the file never read without it; a log its program kept as it ended, every
// change of it in the file, leaves the file to be read as it is. Each is made where locks
// work and copied there; the import leaves every file as it found it.
void ExpectWhatLiesBesideDecides(const std::function<void(bool wal)> &fresh, const QString &made)
{
    const struct {
        const char *name;
        bool wal;
        QByteArray statements;
        bool killed; // else it quits
        bool unfinished;
    } cases[] = {
        {"a journal of a program killed part-way through a change", false, kSpilledChange, true, true},
        {"a log holding a committed change", true, "PRAGMA wal_autocheckpoint = 0; " + kAddOther, true, true},
        {"a log kept as its program ended", true, ".filectrl persist_wal 1\nUPDATE RECIPES SET NOTES = 'kept';", false,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh(c.wal);
        {
            SqliteShell shell(made);
            shell.Run(c.statements);
            if (c.killed)
                shell.Kill();
        }
        QTemporaryDir there(EmulatedFolder() + QStringLiteral("/import-XXXXXX"));
        ASSERT_TRUE(there.isValid());
        const QString copy = there.filePath(QStringLiteral("copy.mwr"));
        QMap<QString, QByteArray> found;
        for (const char *beside : {"", "-journal", "-wal", "-shm"})
            if (QFileInfo::exists(made + QLatin1String(beside))) {
                WriteFile(copy + QLatin1String(beside), FileBytes(made + QLatin1String(beside)));
                found.insert(QLatin1String(beside), FileBytes(made + QLatin1String(beside)));
            }
        ASSERT_TRUE(found.contains(QLatin1String(c.wal ? "-wal" : "-journal")));
        QStringList names;
        try {
            Database file = OpenExchangeFile(copy);
            names = StoredRecipeNames(file);
            EXPECT_FALSE(c.unfinished) << "the file was read with its last change unfinished";
        } catch (const AppError &e) {
            EXPECT_TRUE(c.unfinished) << e.description().toStdString();
            EXPECT_EQ(e.description(), QStringLiteral("Could not read \"%1\": %2").arg(copy, UnfinishedReason()));
        }
        if (!c.unfinished)
            EXPECT_EQ(names, QStringList{QStringLiteral("Alt")});
        for (auto it = found.cbegin(); it != found.cend(); ++it)
            EXPECT_EQ(FileBytes(copy + it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(QDir(there.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), found.size());
    }
}

TEST_F(ImportBesideSqliteTest, OnAFileSystemWithoutLocksWhatLiesBesideTheFileDecides)
{
    ON_A_FILE_SYSTEM_WITHOUT_LOCKS();
    ExpectWhatLiesBesideDecides([&](bool wal) { Fresh(wal); }, target);
}

TEST_F(ImportBesideSqliteTest, OnAShareRefusingEveryLockWhatLiesBesideTheFileDecides)
{
    ON_A_SHARE_REFUSING_EVERY_LOCK();
    ExpectWhatLiesBesideDecides([&](bool wal) { Fresh(wal); }, target);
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
