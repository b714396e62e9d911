// An export of a file that another program changes through SQLite (the sqlite3 shell here,
// in a process of its own), in either journal mode: it waits for a change under way, or for
// a program with the file open in WAL mode, and keeps what it wrote; the program cannot
// begin a change while the export holds the file, nor come to it at all once the export
// has taken its last look; and a change a killed program left unfinished (its journal, or
// a log with changes, beside the file or beside a name with no file) is refused in words
// by export and import alike, left for SQLite to roll back or apply. Nothing of another
// program's that SQLite could apply is ever left beside the new file.
#include "ExchangeTestSupport.h"
#include "ForkAlone.h"
#include "SqliteShell.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportTarget.h"
#include "platform/WaitBound.h"

#include <QDir>
#include <QMap>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>

namespace {

// Changes of the file the shell begins and stops inside, with the statements that end them.
struct SqliteChange {
    const char *name;
    QByteArray begin;
};

const SqliteChange kSqliteChanges[] = {
    // Its reserved lock taken and its journal begun (in WAL mode, the log's write lock).
    {"in a transaction", "BEGIN IMMEDIATE; " + kAddOther},
    // Its journal synced and pages of the file written (in WAL mode, pages of the change
    // written to the log, uncommitted): a cache of one page spills them.
    {"inside its commit", kSpilledChange},
};

// Where a program with the file open in WAL mode stands: the statements that brought it
// there and what the shell printed for them, the statements that end its change, and
// whether its change adds the recipe "Other".
struct WalStand {
    const char *name;
    QByteArray begin;
    QByteArray printed;
    QByteArray end;
    bool adds;
};

const WalStand kWalStands[] = {
    // Its log empty; its connection holds its lock of the shared memory and of the file.
    {"open after a read", "SELECT COUNT(*) FROM RECIPES;", "1\n", "", false},
    {kSqliteChanges[0].name, kSqliteChanges[0].begin, "", "COMMIT;", true},
    {kSqliteChanges[1].name, kSqliteChanges[1].begin, "", "COMMIT;", true},
    // Its change committed to the log and not yet in the file.
    {"after a change", kAddOther, "", "", true},
};

// The files of a folder that hold nothing of another program's beside the target.
const QStringList kNothingBeside = {"Maltwright.db", "mine.mwr"};

// The program ends its change, where it stands in one, and quits: in WAL mode the last
// connection to quit puts the log into the file and removes the log and shared memory.
void EndAndQuit(std::optional<SqliteShell> &shell, const QByteArray &end)
{
    if (!shell)
        return;
    EXPECT_EQ(shell->Run(end), QByteArray());
    shell.reset();
}

QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

// Runs round for each case (each named by its name), appending and replacing.
template <typename Case, size_t N, typename Round> void EachWay(const Case (&cases)[N], Round round)
{
    for (const Case &c : cases)
        for (const bool append : {true, false}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(append ? "appending" : "replacing");
            round(c, append);
        }
}

// A point of the export's turn and what a program coming to the file there meets.
struct TurnPoint {
    ExportTurn point;
    const char *name;
    bool locked; // it cannot read the file
};

// A program in the moment between its lock of the file and its opening of the log (as
// SQLite takes its lock of a file before it looks for the log): a process of its own
// holding SQLite's read lock of the file's shared bytes, and nothing of the log.
class HeldLockOfTheFile
{
public:
    explicit HeldLockOfTheFile(const QString &file)
    {
        int ready[2], end[2];
        if (::pipe(ready) != 0 || ::pipe(end) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        const QByteArray path = QFile::encodeName(file);
        m_pid = ForkAlone();
        if (m_pid == 0) {
            ::close(end[1]); // the test's end alone ends it
            const int fd = ::open(path.constData(), O_RDONLY);
            struct flock lock {
            };
            lock.l_type = F_RDLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 0x40000002;
            lock.l_len = 510;
            const char taken = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &taken, 1);
            char done = 0;
            [[maybe_unused]] const ssize_t heard = ::read(end[0], &done, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(end[0]);
        char taken = 0;
        EXPECT_EQ(::read(ready[0], &taken, 1), 1);
        EXPECT_EQ(taken, 'y') << "the lock was not taken";
        ::close(ready[0]);
        m_end = end[1];
    }
    ~HeldLockOfTheFile()
    {
        ::close(m_end); // the process ends, and its lock with it
        int status = 0;
        if (m_pid > 0)
            ::waitpid(m_pid, &status, 0);
    }
    HeldLockOfTheFile(const HeldLockOfTheFile &) = delete;
    HeldLockOfTheFile &operator=(const HeldLockOfTheFile &) = delete;

private:
    pid_t m_pid = -1;
    int m_end = -1;
};

class ExportBesideSqliteTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        for (const char *name : {"Alt", "Bock", "Dunkel"})
            Store(main, SampleRecipe(QString::fromLatin1(name)));
        target = Path(QStringLiteral("mine.mwr"));
        journal = target + QStringLiteral("-journal");
        ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
    }
    void TearDown() override
    {
        SetExportWaitHook(nullptr);
        SetExportTurnHook(nullptr);
        SetWaitBound(10000);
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
    // The file anew with the recipe "Alt" and nothing beside it; in WAL mode where wal is
    // set, as any SQLite tool switches it (the shell that switched it has ended, its log and
    // shared memory gone with it).
    void Fresh(bool wal)
    {
        MakeAnew(target, wal, [&] { ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false); });
        ASSERT_EQ(Files(), kNothingBeside);
    }
    // What the recipes would be in the file where the export is done: "Bock" in place of
    // the file, or added to what it held.
    static QStringList Exported(bool append, const QStringList &held)
    {
        return append ? Sorted(held + QStringList{"Bock"}) : QStringList{"Bock"};
    }
    // Each file of the folder with its bytes (the export's working file among them while
    // it writes).
    QMap<QString, QByteArray> Contents() const
    {
        QMap<QString, QByteArray> contents;
        for (const QString &file : Files())
            contents.insert(file, FileBytes(Path(file)));
        return contents;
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
    QString ReadRefused(const QString &reason) const
    {
        return QStringLiteral("Could not read \"%1\": %2").arg(target, reason);
    }

    // Runs run for each change, appending and replacing, with the shell stopped inside the
    // change of the file of "Alt"; no file is left beside it afterwards.
    void InsideEachChange(const std::function<void(SqliteShell &, bool append)> &run)
    {
        EachWay(kSqliteChanges, [&](const SqliteChange &change, bool append) {
            ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
            {
                SqliteShell shell(target);
                EXPECT_EQ(shell.Run(change.begin), QByteArray());
                ASSERT_TRUE(QFileInfo::exists(journal));
                run(shell, append);
            }
            EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
        });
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
    SetWaitBound(50);
    InsideEachChange([&](SqliteShell &shell, bool append) {
        EXPECT_EQ(Refusal(append),
                  Refused(QStringLiteral(
                      "that file is in use by another program. Try again once that program is done with it.")));
        EXPECT_EQ(shell.Run("COMMIT;"), QByteArray());
        EXPECT_EQ(Recipes(), (QStringList{"Alt", "Other"}));
    });
}

// While an export holds the file the shell cannot begin a change of it: it is told the
// database is locked, and the file ends as the export left it. While the export writes its
// new file the shell reads the file as before; from the export's last look at other
// programs to the rename it cannot read it either, so that no program comes to the file then.
TEST_F(ExportBesideSqliteTest, ASqliteProgramIsToldTheFileIsLockedWhileAnExportHoldsIt)
{
    const TurnPoint points[] = {
        {ExportTurn::Written, "while the new file is written", false},
        {ExportTurn::BeforeRename, "just before the rename", true},
    };
    EachWay(points, [&](const auto &at, bool append) {
        ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
        SqliteShell shell(target);
        QByteArray read, told;
        SetExportTurnHook([&](ExportTurn point) {
            if (point == at.point && told.isNull()) {
                read = shell.Run("SELECT COUNT(*) FROM RECIPES;");
                told = shell.Run(kAddOther);
            }
        });
        EXPECT_EQ(Refusal(append), QString());
        SetExportTurnHook(nullptr);
        EXPECT_TRUE(told.contains("database is locked")) << told.toStdString();
        if (!at.locked)
            EXPECT_EQ(read, QByteArray("1\n"));
        else
            EXPECT_TRUE(read.contains("database is locked")) << read.toStdString();
        EXPECT_EQ(Recipes(), append ? QStringList({"Alt", "Bock"}) : QStringList{"Bock"});
    });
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
    } catch (const AppError &e) {
        EXPECT_EQ(e.description(), ReadRefused(UnfinishedReason()));
    }
    {
        ScriptedMessages boxes;
        boxes.expect(ReadRefused(UnfinishedReason()), vbOK, QStringLiteral("Error"));
        EXPECT_FALSE(ImportRecipeFile(target).Transferred);
    }
    EXPECT_EQ(Recipes(), QStringList{"Alt"});
    EXPECT_EQ(Files(), (QStringList{"Maltwright.db", "mine.mwr"}));
}

// Another program puts a file of its own in place while the export writes, and a SQLite
// program begins a change of that file: the export's last look, at the file the name names
// by then, waits for that change (the program's write lock held, its journal begun or not)
// and keeps it: a replace then takes the place of that file, an append goes again on it.
TEST_F(ExportBesideSqliteTest, TheLastLookIsAtTheFileTheNameNamesByThen)
{
    const QString copy = Path(QStringLiteral("theirs.mwr"));
    ExportRecipesToFile(main, {QStringLiteral("Dunkel")}, copy, false);
    const QByteArray theirs = FileBytes(copy);
    QFile::remove(copy);
    const struct {
        const char *name;
        QByteArray begin;
        QByteArray end;
    } changes[] = {
        {"its change begun, nothing written yet", "BEGIN IMMEDIATE;", kAddOther + "COMMIT;"},
        {"inside its change", "BEGIN IMMEDIATE; " + kAddOther, "COMMIT;"},
    };
    EachWay(changes, [&](const auto &change, bool append) {
        Fresh(false);
        std::optional<SqliteShell> shell;
        bool came = false;
        SetExportTurnHook([&](ExportTurn point) {
            if (point != ExportTurn::Written || std::exchange(came, true))
                return;
            WriteFile(copy, theirs);
            ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()), 0);
            shell.emplace(target);
            EXPECT_EQ(shell->Run(change.begin), QByteArray());
        });
        int waited = 0;
        SetExportWaitHook([&] {
            if (++waited == 2)
                EndAndQuit(shell, change.end);
        });
        EXPECT_EQ(Refusal(append), QString());
        SetExportTurnHook(nullptr);
        SetExportWaitHook(nullptr);
        EndAndQuit(shell, change.end); // where the export did not wait
        EXPECT_TRUE(came);
        EXPECT_GE(waited, 2) << "the export did not wait for the change of the file put in place";
        EXPECT_EQ(Recipes(), Exported(append, {"Dunkel", "Other"}));
        EXPECT_EQ(Files(), kNothingBeside);
    });
}

// A program with the file open in WAL mode, whether it has only read it or stands inside a
// change: an export, appending or replacing, waits for it to end (its log then put into the
// file and gone), and the file read where it lies holds the export's recipes, the program's
// change kept by an append. Nothing is left beside the file.
TEST_F(ExportBesideSqliteTest, AnExportWaitsForAProgramWithTheFileOpenInWalMode)
{
    EachWay(kWalStands, [&](const auto &stand, bool append) {
        Fresh(true);
        std::optional<SqliteShell> shell(std::in_place, target);
        EXPECT_EQ(shell->Run(stand.begin), stand.printed);
        int waited = 0;
        SetExportWaitHook([&] {
            if (++waited == 2)
                EndAndQuit(shell, stand.end);
        });
        EXPECT_EQ(Refusal(append), QString());
        SetExportWaitHook(nullptr);
        EndAndQuit(shell, stand.end); // where the export did not wait
        EXPECT_GE(waited, 2) << "the export did not wait for the program";
        EXPECT_EQ(Recipes(), Exported(append, stand.adds ? QStringList{"Alt", "Other"} : QStringList{"Alt"}));
        EXPECT_EQ(Files(), kNothingBeside);
    });
}

// Past the bound the export is refused as by another export and leaves the file to the
// program in WAL mode, whose change then ends in it.
TEST_F(ExportBesideSqliteTest, PastTheBoundAnExportLeavesTheFileToTheProgramInWalMode)
{
    SetWaitBound(50);
    EachWay(kWalStands, [&](const auto &stand, bool append) {
        Fresh(true);
        std::optional<SqliteShell> shell(std::in_place, target);
        EXPECT_EQ(shell->Run(stand.begin), stand.printed);
        EXPECT_EQ(Refusal(append),
                  Refused(QStringLiteral(
                      "that file is in use by another program. Try again once that program is done with it.")));
        EndAndQuit(shell, stand.end);
        EXPECT_EQ(Recipes(), stand.adds ? QStringList({"Alt", "Other"}) : QStringList{"Alt"});
        EXPECT_EQ(Files(), kNothingBeside);
    });
}

// A program comes to the file in WAL mode at a point of the export's turn and changes it:
// just after the export opened the file, or while the export writes its new file, it is
// waited for until it quits (an append then takes in its change); from the export's last
// look on it is told the database is locked, and a change it tries once the file is
// replaced is refused as one of a file no longer at its path, so it never opens its log
// beside the new file.
TEST_F(ExportBesideSqliteTest, AProgramComingToTheFileInWalModeDuringAnExportIsWaitedForOrToldItIsLocked)
{
    const TurnPoint points[] = {
        {ExportTurn::TargetOpened, "the target just opened", false},
        {ExportTurn::Written, "while the new file is written", false},
        {ExportTurn::BeforeRename, "just before the rename", true},
    };
    EachWay(points, [&](const auto &at, bool append) {
        Fresh(true);
        std::optional<SqliteShell> shell;
        QByteArray told;
        bool came = false;
        SetExportTurnHook([&](ExportTurn point) {
            if (point != at.point || std::exchange(came, true))
                return;
            shell.emplace(target);
            told = shell->Run(kAddOther);
        });
        int waited = 0;
        SetExportWaitHook([&] {
            ++waited;
            EndAndQuit(shell, {});
        });
        EXPECT_EQ(Refusal(append), QString());
        SetExportTurnHook(nullptr);
        SetExportWaitHook(nullptr);
        const QByteArray after = shell ? shell->Run(kAddOther) : QByteArray();
        EndAndQuit(shell, {});
        EXPECT_TRUE(came);
        if (at.locked) {
            EXPECT_TRUE(told.contains("database is locked")) << told.toStdString();
            EXPECT_TRUE(after.contains("attempt to write a readonly database")) << after.toStdString();
            EXPECT_EQ(Recipes(), Exported(append, {"Alt"}));
        } else {
            EXPECT_EQ(told, QByteArray());
            EXPECT_GE(waited, 1) << "the export did not wait for the program";
            EXPECT_EQ(Recipes(), Exported(append, {"Alt", "Other"}));
        }
        EXPECT_EQ(Files(), kNothingBeside);
    });
}

// A file nobody is in, in either journal mode, beside it nothing or what another program
// left that holds nothing the file lacks (in WAL mode a log empty, or with no frame
// committed, or whose committed frames are all in the file, and its shared memory; an empty
// or zeroed journal of a program that keeps its journal), as SQLite reads it: the import
// reads it and leaves every file as it found it; an append reads it and adds to it, a
// replace replaces it, and neither leaves a log or shared memory of another program's beside
// the new file, which SQLite would take for the new file's own.
TEST_F(ExportBesideSqliteTest, AFileNobodyIsInIsReadAndWrittenWhateverItsJournalMode)
{
    const struct {
        const char *name;
        bool wal;
        QByteArray statements; // of a program that then quits, or is killed
        bool killed;
        QStringList holds;
        QStringList kept; // beside the new file
    } files[] = {
        {"in WAL mode", true, {}, false, {"Alt"}, {}},
        {"in WAL mode, with the empty log and shared memory of a program killed after a read",
         true,
         "SELECT COUNT(*) FROM RECIPES;",
         true,
         {"Alt"},
         {}},
        // Every frame of the log in the file already.
        {"in WAL mode, with the log and shared memory a program kept as it ended",
         true,
         ".filectrl persist_wal 1\n" + kAddOther,
         false,
         {"Alt", "Other"},
         {}},
        // No frame of the log committed.
        {"in WAL mode, with the log and shared memory of a program killed inside a change",
         true,
         kSpilledChange,
         true,
         {"Alt"},
         {}},
        {"with the empty journal of a program that truncates it",
         false,
         "PRAGMA journal_mode = TRUNCATE; " + kAddOther,
         false,
         {"Alt", "Other"},
         {"mine.mwr-journal"}},
        {"with the zeroed journal of a program that keeps it",
         false,
         "PRAGMA journal_mode = PERSIST; " + kAddOther,
         false,
         {"Alt", "Other"},
         {"mine.mwr-journal"}},
    };
    EachWay(files, [&](const auto &file, bool append) {
        Fresh(file.wal);
        if (!file.statements.isEmpty()) {
            SqliteShell shell(target);
            shell.Run(file.statements);
            if (file.killed)
                shell.Kill();
        }
        const QMap<QString, QByteArray> found = Contents();
        try {
            Database read = OpenExchangeFile(target);
            EXPECT_EQ(StoredRecipeNames(read), file.holds);
        } catch (const AppError &e) {
            ADD_FAILURE() << "the import refused the file: " << e.description().toStdString();
        }
        EXPECT_EQ(Contents(), found);
        EXPECT_EQ(Refusal(append), QString());
        EXPECT_EQ(Files(), Sorted(kNothingBeside + file.kept));
        EXPECT_EQ(Recipes(), Exported(append, file.holds));
    });
}

// A change another program left unfinished: a log with changes of a program in WAL mode
// killed after it (before the export or while it wrote), beside the file or beside a name
// with no file, or a journal begun beside a name with no file (the file moved away). Export,
// appending or replacing, says in words that the change is unfinished and leaves every file
// as it was: SQLite, opening the file by name, would apply the log, or roll the journal
// back, into whatever file then had the name. Where the file is there, the import refuses
// it too, and SQLite opening it applies the log: the change is kept.
TEST_F(ExportBesideSqliteTest, AChangeLeftUnfinishedInEitherModeIsRefusedInWordsWhereverItLies)
{
    const QString away = Path(QStringLiteral("away.mwr"));
    const struct {
        const char *name;
        bool wal;
        bool whileWritten; // else before the export
        bool moved;
    } cases[] = {
        {"a log with changes beside the file", true, false, false},
        {"a log with changes beside a name with no file", true, false, true},
        {"a journal begun beside a name with no file", false, false, true},
        {"a log with changes left while the export wrote", true, true, false},
    };
    const auto leaveUnfinished = [&](bool wal) {
        SqliteShell shell(target);
        shell.Run(wal ? kAddOther : kSqliteChanges[1].begin);
        shell.Kill();
    };
    EachWay(cases, [&](const auto &left, bool append) {
        QFile::remove(away);
        Fresh(left.wal);
        if (!left.whileWritten)
            leaveUnfinished(left.wal);
        if (left.moved)
            ASSERT_TRUE(QFile::rename(target, away));
        const QByteArray file = FileBytes(target);
        QMap<QString, QByteArray> found = Contents();
        bool came = false;
        SetExportTurnHook([&](ExportTurn point) {
            if (point == ExportTurn::Written && left.whileWritten && !std::exchange(came, true)) {
                leaveUnfinished(left.wal);
                found = Contents();
                found.removeIf([](const auto &file) { return file.key().startsWith(QLatin1Char('.')); });
            }
        });
        EXPECT_EQ(Refusal(append),
                  Refused(QStringLiteral("another program's last change to that file is unfinished. Open it in "
                                         "that program, or in SQLite, and try again.")));
        SetExportTurnHook(nullptr);
        EXPECT_EQ(came, left.whileWritten);
        EXPECT_EQ(Contents(), found);
        EXPECT_EQ(FileBytes(target), file);
        if (left.moved)
            return;
        try {
            OpenExchangeFile(target);
            ADD_FAILURE() << "the file was read with its last change unfinished";
        } catch (const AppError &e) {
            EXPECT_EQ(e.description(), ReadRefused(UnfinishedReason()));
        }
        EXPECT_EQ(Recipes(), (QStringList{"Alt", "Other"}));
        EXPECT_EQ(Files(), kNothingBeside);
    });
}

// A name with no file under it, whose log and shared memory a program in WAL mode still has
// open (the file moved away while it is idle after a read: it holds only the shared
// memory's last lock byte, and its lock of the file moved with the file): the export waits
// for it as for any program in the log, and past the bound leaves them beside the name,
// where the log is the program's own and SQLite would lay it over a new file.
TEST_F(ExportBesideSqliteTest, AnExportWaitsForAProgramWithTheLogOfANameWithNoFileOpen)
{
    const QString away = Path(QStringLiteral("away.mwr"));
    SetWaitBound(50);
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "appending" : "replacing");
        QFile::remove(away);
        Fresh(true);
        SqliteShell shell(target);
        EXPECT_EQ(shell.Run("SELECT COUNT(*) FROM RECIPES;"), QByteArray("1\n"));
        ASSERT_TRUE(QFile::rename(target, away));
        const QMap<QString, QByteArray> found = Contents();
        ASSERT_TRUE(found.contains(QStringLiteral("mine.mwr-shm")));
        EXPECT_EQ(Refusal(append), Refused(InUseReason()));
        EXPECT_EQ(Contents(), found);
    }
}

// A program that holds SQLite's lock of a file in WAL mode and has not yet opened the log
// (as SQLite takes the lock before it looks for a log): the file is in WAL mode by its
// header, or by a log beside it whatever its header says, and the export waits for the
// program, which would otherwise open its log beside the new file; past the bound the file
// stays as it was. Shared memory alone beside a file in rollback mode makes no SQLite
// program open a log, and a reader of it is no reason to wait.
TEST_F(ExportBesideSqliteTest, AnExportWaitsForAProgramHoldingItsLockOfAFileInWalModeBeforeItOpensTheLog)
{
    const struct {
        const char *name;
        bool walHeader;
        const char *beside; // an empty file of that name beside the file
        bool waits;
    } files[] = {
        {"in WAL mode by its header, nothing beside it", true, nullptr, true},
        {"in rollback mode by its header, an empty log beside it", false, "-wal", true},
        {"in rollback mode, empty shared memory beside it", false, "-shm", false},
    };
    SetWaitBound(50);
    EachWay(files, [&](const auto &file, bool append) {
        Fresh(file.walHeader);
        if (file.beside != nullptr)
            WriteFile(target + QLatin1String(file.beside), QByteArray());
        const QByteArray before = FileBytes(target);
        {
            const HeldLockOfTheFile program(target);
            const QString refusal = Refusal(append);
            if (file.waits) {
                EXPECT_EQ(refusal, Refused(InUseReason()));
                EXPECT_EQ(FileBytes(target), before);
            } else {
                EXPECT_EQ(refusal, QString());
            }
        }
        if (!file.waits)
            EXPECT_EQ(Recipes(), Exported(append, {"Alt"}));
    });
}

// The file in WAL mode is set to rollback mode just before the rename; where the rename
// then fails (a folder has come under the name), the export is refused and the file,
// wherever it went, is in WAL mode again, byte for byte as it was.
TEST_F(ExportBesideSqliteTest, WhereTheRenameFailsTheFileStaysInWalMode)
{
    const QString away = Path(QStringLiteral("away.mwr"));
    for (const bool append : {true, false}) {
        SCOPED_TRACE(append ? "appending" : "replacing");
        QDir().rmdir(target);
        QFile::remove(away);
        Fresh(true);
        const QByteArray before = FileBytes(target);
        bool came = false;
        SetExportTurnHook([&](ExportTurn point) {
            if (point != ExportTurn::BeforeRename || std::exchange(came, true))
                return;
            EXPECT_NE(FileBytes(target).mid(18, 2), before.mid(18, 2)) << "the file was not set to rollback mode";
            ASSERT_TRUE(QFile::rename(target, away));
            ASSERT_TRUE(QDir().mkdir(target));
        });
        EXPECT_NE(Refusal(append), QString());
        SetExportTurnHook(nullptr);
        EXPECT_TRUE(came);
        EXPECT_EQ(FileBytes(away), before);
    }
    QDir().rmdir(target);
}

} // namespace
