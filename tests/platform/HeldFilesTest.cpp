// A database opened for this process alone stays so whatever else the process opens and
// closes: the toolkit's file dialog opens each file of a folder it lists and closes it again,
// which ends every record lock the process holds on the file. Where the system gives no
// locks that outlive that (forced here), a write finds the hold lost before it writes.
#include "QStringPrinter.h"
#include "TestFiles.h"

#include "platform/Database.h"
#include "platform/HeldFiles.h"
#include "tests/library/SqliteShell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The system taken to refuse locks of the open file description while it lives.
struct NoDescriptionLocks {
    NoDescriptionLocks() { RefuseDescriptionLocks(true); }
    ~NoDescriptionLocks() { RefuseDescriptionLocks(false); }
};

// The system taken to list no locks for a descriptor while it lives.
struct NoLocksListed {
    NoLocksListed() { ListNoLocks(true); }
    ~NoLocksListed() { ListNoLocks(false); }
};

// A descriptor of the file opened and closed in this process, as the file dialog does.
void OpenAndClose(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char header[16];
    ASSERT_EQ(::read(fd, header, sizeof header), ssize_t(sizeof header));
    ::close(fd);
}

class HeldFilesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).canonicalPath() + QStringLiteral("/Maltwright.db");

    void SetUp() override { MakeFile(); }

    // The file made anew, one row in it.
    void MakeFile()
    {
        for (const char *beside : {"", "-journal"})
            QFile::remove(path + QLatin1String(beside));
        Database db = Database::openOrCreate(path);
        db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT); INSERT INTO T (NAME) VALUES ('one');");
    }

    // What another program's change of the file says (empty where it went through).
    QByteArray OtherProgramWrites()
    {
        SqliteShell shell(path);
        return shell.Run("BEGIN IMMEDIATE; CREATE TABLE P (X); INSERT INTO P VALUES (1); COMMIT;");
    }

    QString Names(Database &db) { return db.scalar("SELECT group_concat(NAME) FROM T").toString(); }
};

const QByteArray kLocked = "Runtime error near line 1: database is locked (5)\n";

// The locks of the open file description end only as SQLite closes its descriptor, so what
// the system lists for the descriptor decides nothing: where it lists no locks at all
// (forced, as an older kernel that grants such locks does), the holder writes on alike.
TEST_F(HeldFilesTest, AFileHeldStaysLockedToOtherProgramsWhenTheProcessClosesADescriptorOfIt)
{
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "the system lists the locks" : "the system lists no locks");
        MakeFile();
        std::optional<NoLocksListed> unlisted;
        if (!listed)
            unlisted.emplace();
        Database db = Database::openExclusive(path);
        EXPECT_EQ(OtherProgramWrites(), kLocked);
        OpenAndClose(path);
        EXPECT_EQ(OtherProgramWrites(), kLocked);
        // The holder writes on, and its writes are there for the next program.
        db.run("INSERT INTO T (NAME) VALUES ('two')");
        Transaction tx(db);
        db.run("INSERT INTO T (NAME) VALUES ('three')");
        OpenAndClose(path);
        tx.commit();
        EXPECT_EQ(OtherProgramWrites(), kLocked);
        db.close();
        EXPECT_EQ(OtherProgramWrites(), QByteArray());
        EXPECT_EQ(Names(db = Database::openExisting(path)), QStringLiteral("one,two,three"));
    }
}

// With plain record locks the hold goes with the closed descriptor, and another program may
// change the file: every write after that, and a commit of a transaction begun before, is
// refused in words, the file left as the other program made it (a write from the stale
// cache would damage it), until the program holds the file afresh.
TEST_F(HeldFilesTest, WhereTheHoldIsLostAnyWayEveryWriteIsRefusedBeforeItWrites)
{
    const QString words =
        QStringLiteral("The file \"%1\" is no longer locked for Maltwright alone: another program may "
                       "have changed it since, so nothing was written to it. Close Maltwright and "
                       "start it again.")
            .arg(path);
    const NoDescriptionLocks plain;
    struct Write {
        const char *name;
        std::function<void(Database &, const QString &)> run; // loses the hold on its way
    };
    const std::vector<Write> writes = {
        {"a statement",
         [](Database &db, const QString &path) {
             OpenAndClose(path);
             db.run("INSERT INTO T (NAME) VALUES ('lost')");
         }},
        {"a transaction",
         [](Database &db, const QString &path) {
             OpenAndClose(path);
             Transaction tx(db);
             db.run("INSERT INTO T (NAME) VALUES ('lost')");
             tx.commit();
         }},
        {"a commit",
         [](Database &db, const QString &path) {
             Transaction tx(db);
             db.run("INSERT INTO T (NAME) VALUES ('lost')");
             OpenAndClose(path);
             tx.commit();
         }},
    };
    for (const Write &write : writes) {
        SCOPED_TRACE(write.name);
        MakeFile();
        {
            Database db = Database::openExclusive(path);
            db.run("INSERT INTO T (NAME) VALUES ('two')");
            EXPECT_EQ(OtherProgramWrites(), kLocked);
            for (int attempt = 0; attempt < 2; ++attempt) { // refused every time, not only once
                try {
                    write.run(db, path);
                    ADD_FAILURE() << "no error";
                } catch (const DbError &e) {
                    EXPECT_EQ(e.sqliteCode(), SQLITE_IOERR_LOCK);
                    EXPECT_EQ(e.description(), words);
                }
                EXPECT_FALSE(db.inTransaction());
                if (attempt == 0)
                    EXPECT_EQ(OtherProgramWrites(), QByteArray()) << "the hold was not lost";
            }
        }
        Database after = Database::openExisting(path);
        EXPECT_EQ(Names(after), QStringLiteral("one,two"));
        EXPECT_EQ(after.scalar("SELECT count(*) FROM P").toInt(), 1);
        EXPECT_EQ(after.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }
    // A hold taken afresh is the program's again.
    Database db = Database::openExclusive(path);
    db.run("INSERT INTO T (NAME) VALUES ('two')");
    EXPECT_EQ(OtherProgramWrites(), kLocked);
}

// The file is known by what it is, not by its name: a link to it or another hard link of it
// is the file held.
TEST_F(HeldFilesTest, ALinkOrAnotherHardLinkOfTheFileIsTheFileItself)
{
    const QString link = dir.filePath(QStringLiteral("link.db")), hard = dir.filePath(QStringLiteral("hard.db")),
                  other = dir.filePath(QStringLiteral("other.db"));
    MakeLinks({{path, link}});
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(hard).constData()), 0);
    ASSERT_TRUE(QFile::copy(path, other));
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "opened as any other");
        Database db = held ? Database::openExclusive(link) : Database::openExisting(hard);
        for (const QString &same : {path, link, hard})
            EXPECT_TRUE(db.isFile(same)) << same.toStdString();
        for (const QString &notSame : {other, dir.filePath(QStringLiteral("none.db")), dir.path(), QString()})
            EXPECT_FALSE(db.isFile(notSame)) << notSame.toStdString();
    }
    EXPECT_FALSE(Database::openMemory().isFile(path));
}

} // namespace
