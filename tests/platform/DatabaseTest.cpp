#include "FileSizeLimit.h"
#include "ForkAlone.h"
#include "MountNamespace.h"
#include "QStringPrinter.h"
#include "TestFiles.h"
#include "ZoneForTest.h"

#include "platform/Database.h"
#include "platform/LocalTimeZone.h"
#include "platform/PathThroughFolder.h"
#include "platform/RemovedFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

Database memoryDbWithNames()
{
    Database db = Database::openMemory();
    db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME TEXT UNIQUE COLLATE NOCASE_U, "
            "QTY REAL, N INTEGER, FLAG INTEGER, WHEN_ TEXT)");
    return db;
}

qint64 count(Database &db, const QString &table = "T")
{
    return db.scalar("SELECT count(*) FROM " + table).toLongLong();
}

} // namespace

// ------------------------------------------------------------------ binding and reading

TEST(DatabaseBinding, HostileTextsRoundTripLiterally)
{
    Database db = memoryDbWithNames();
    const QStringList texts = {"O'Brien's Stout",        "x'); DROP TABLE T; --", "'; DROP TABLE T; '",
                               "line one\nline two\r\n", "Märzen \"Spezial\" ½",  QString(""),
                               "?1 :name @x $y"};
    Statement ins = db.prepare("INSERT INTO T (NAME, N) VALUES (?1, ?2)");
    for (int i = 0; i < texts.size(); ++i)
        ins.bind(1, texts[i]).bind(2, i).run();

    ASSERT_TRUE(db.tableExists("T"));
    for (int i = 0; i < texts.size(); ++i) {
        Statement sel = db.query("SELECT NAME FROM T WHERE NAME = ?1", texts[i]);
        ASSERT_TRUE(sel.next()) << texts[i].toStdString();
        EXPECT_EQ(sel.text(0), texts[i]);
        EXPECT_FALSE(sel.isNull(0));
        EXPECT_FALSE(sel.next());
    }
    EXPECT_EQ(count(db), texts.size());
}

TEST(DatabaseBinding, NamedAndPositionalParametersOfEveryType)
{
    Database db = memoryDbWithNames();
    const QDateTime when(QDate(2024, 3, 1), QTime(13, 45, 7));
    Statement ins = db.prepare("INSERT INTO T (NAME, QTY, N, FLAG, WHEN_) VALUES (:name, @qty, $n, :flag, :when)");
    EXPECT_EQ(ins.parameterCount(), 5);
    ins.bind(":name", QString("Pale Ale"))
        .bind("qty", 1.048)
        .bind("n", qint64(1) << 40)
        .bind("flag", true)
        .bind("when", when);
    EXPECT_EQ(ins.run(), 1);
    EXPECT_EQ(db.lastInsertId(), 1);
    EXPECT_EQ(db.changes(), 1);

    EXPECT_THROW(ins.bind("nosuch", 1), DbError);
    EXPECT_THROW(ins.bind(9, 1), DbError);

    Statement sel = db.query("SELECT ID, NAME, QTY, N, FLAG, WHEN_ FROM T WHERE ID = ?", 1);
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.text("name"), "Pale Ale"); // column names without regard to case
    EXPECT_DOUBLE_EQ(sel.real("QTY"), 1.048);
    EXPECT_EQ(sel.integer("N"), qint64(1) << 40);
    EXPECT_TRUE(sel.boolean("FLAG"));
    EXPECT_EQ(sel.text("WHEN_"), "2024-03-01 13:45:07");
    EXPECT_EQ(sel.dateTime("WHEN_"), when);
    EXPECT_EQ(sel.value("N").toLongLong(), qint64(1) << 40);
    EXPECT_EQ(sel.value("QTY").typeId(), QMetaType::Double);
    EXPECT_THROW(sel.text("NO_SUCH_COLUMN"), DbError);
}

TEST(DatabaseBinding, NullsBindAndReadAsNull)
{
    Database db = memoryDbWithNames();
    // Every way of saying NULL: nullptr, bindNull, a null QString, a null QVariant, an invalid date.
    db.run("INSERT INTO T (NAME, QTY, N, FLAG, WHEN_) VALUES (?1, ?2, ?3, ?4, ?5)", QString("a"), nullptr, QString(),
           QVariant(), QDateTime());
    Statement ins = db.prepare("INSERT INTO T (NAME) VALUES (?1)");
    ins.bindNull(1).run();

    Statement sel = db.query("SELECT NAME, QTY, N, FLAG, WHEN_ FROM T ORDER BY ID");
    ASSERT_TRUE(sel.next());
    EXPECT_FALSE(sel.isNull("NAME"));
    for (const char *col : {"QTY", "N", "FLAG", "WHEN_"}) {
        EXPECT_TRUE(sel.isNull(col)) << col;
        EXPECT_TRUE(sel.value(col).isNull()) << col;
    }
    EXPECT_TRUE(sel.text("N").isNull());
    EXPECT_EQ(sel.real("QTY"), 0.0);
    EXPECT_EQ(sel.integer("N"), 0);
    EXPECT_FALSE(sel.boolean("FLAG"));
    EXPECT_FALSE(sel.dateTime("WHEN_").isValid());
    ASSERT_TRUE(sel.next());
    EXPECT_TRUE(sel.isNull(0));
    EXPECT_FALSE(sel.next());
    EXPECT_FALSE(sel.next()); // stays done instead of starting over
}

TEST(DatabaseBinding, ScalarOfNoRowIsNullAndBooleanTextIsUnderstood)
{
    Database db = memoryDbWithNames();
    EXPECT_TRUE(db.scalar("SELECT NAME FROM T WHERE ID = ?", 42).isNull());
    db.run("INSERT INTO T (NAME, FLAG) VALUES ('t', TRUE), ('f', FALSE), ('s', 'True')");
    Statement sel = db.query("SELECT FLAG FROM T ORDER BY ID");
    std::vector<bool> flags;
    while (sel.next())
        flags.push_back(sel.boolean(0));
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));
}

TEST(DatabaseBinding, StatementCanBeReboundAndRunInALoop)
{
    Database db = memoryDbWithNames();
    Statement ins = db.prepare("INSERT INTO T (NAME, QTY) VALUES (?, ?)");
    for (int i = 0; i < 5; ++i)
        ins.bindAll(QString("n%1").arg(i), i * 0.5).run();
    EXPECT_EQ(count(db), 5);
    EXPECT_DOUBLE_EQ(db.scalar("SELECT sum(QTY) FROM T").toDouble(), 5.0);
    EXPECT_EQ(db.run("UPDATE T SET QTY = 0 WHERE QTY > ?", 0.75), 3);
}

TEST(DatabaseErrors, SyntaxErrorsAndConstraintsRaiseWithSqliteMessage)
{
    Database db = memoryDbWithNames();
    try {
        db.prepare("SELEC NAME FROM T");
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.primaryCode(), SQLITE_ERROR);
        EXPECT_TRUE(e.description().contains("syntax error")) << e.description().toStdString();
        EXPECT_TRUE(e.source().startsWith("Database.")) << e.source().toStdString();
    }
    EXPECT_THROW(db.prepare("SELECT 1; SELECT 2"), DbError); // a second statement would be ignored
    EXPECT_NO_THROW(db.prepare("SELECT 1; -- trailing comment"));

    db.run("INSERT INTO T (NAME) VALUES (?)", QString("x"));
    try {
        db.run("INSERT INTO T (NAME) VALUES (?)", QString("x"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.primaryCode(), SQLITE_CONSTRAINT);
        EXPECT_TRUE(e.description().contains("UNIQUE")) << e.description().toStdString();
    }
    try {
        db.exec("CREATE TABLE U (A); INSERT INTO NOPE VALUES (1);");
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.description().contains("NOPE")) << e.description().toStdString(); // names the statement
    }
}

// What a user may be shown says in words what failed; the statement stays with the
// developer. A full disk (here the page limit SQLite enforces as one) says so.
TEST(DatabaseErrors, DescriptionsSayWhatFailedWithoutTheStatement)
{
    QTemporaryDir dir;
    Database db = Database::openOrCreate(dir.filePath("full.db"));
    db.exec("CREATE TABLE T (NAME TEXT, NOTES TEXT)");
    db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(db.scalar("PRAGMA page_count").toLongLong()));
    const QString big(20000, QLatin1Char('x'));
    struct Case {
        const char *name;
        std::function<void()> fail;
        int code;
        QString description;
        QString statementStart;
    };
    const Case cases[] = {
        {"a full disk", [&] { db.run("INSERT INTO T (NAME, NOTES) VALUES (?1, ?2)", QString("Stout"), big); },
         SQLITE_FULL, QStringLiteral("The disk is full."), QStringLiteral("INSERT INTO T (NAME, NOTES)")},
        {"a full disk in a script", [&] { db.exec("INSERT INTO T (NAME, NOTES) VALUES ('a', zeroblob(50000))"); },
         SQLITE_FULL, QStringLiteral("The disk is full."), QStringLiteral("INSERT INTO T (NAME, NOTES)")},
        {"a statement SQLite refuses", [&] { db.prepare("SELECT NAME FROM T WHERE NOTES = ?1 ORDER BY NOPE"); },
         SQLITE_ERROR, QStringLiteral("no such column: NOPE"), QStringLiteral("SELECT NAME FROM T")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fail();
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_EQ(e.primaryCode(), c.code);
            EXPECT_EQ(e.description(), c.description);
            EXPECT_TRUE(e.statement().startsWith(c.statementStart)) << e.statement().toStdString();
        }
    }
}

// A private small file system over folder, for this process only (a child of the test):
// empty when mounted, else why not (MountNamespace.h).
QString MountSmallFolder(const QByteArray &folder)
{
    if (const QString refused = OwnMountsFor(folder); !refused.isEmpty())
        return refused;
    if (::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=1m,mode=0700") != 0)
        return FailedMountStep(MountFailed(), "the small folder");
    return {};
}

// A save too large for a full temporary folder, while the database's disk has room: the
// failure names the folder, and the database stays as it was.
TEST(DatabaseErrors, AFullTemporaryFolderIsNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.db");
    const QString folder = dir.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray small = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    {
        Database db = Database::openOrCreate(path);
        db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, V BLOB)");
        db.run("INSERT INTO T (V) VALUES (?1)", QVariant(QByteArray(6'000'000, 'a')));
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ForkAlone();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child's SQLite makes its temporary files in a folder of 1 MiB. The savepoint's
        // journal keeps the pages the deletion freed and the insertion takes: it outgrows
        // memory and then the folder.
        ::close(pipeFds[0]);
        QByteArray said = MountSmallFolder(small).toUtf8();
        if (said.isEmpty()) {
            sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(folder).constData());
            try {
                Database db = Database::openExisting(path);
                Transaction outer(db);
                db.run("DELETE FROM T");
                Transaction inner(db);
                db.run("INSERT INTO T (V) VALUES (?1)", QVariant(QByteArray(6'000'000, 'b')));
                inner.commit();
                outer.commit();
                said = "saved";
            } catch (const DbError &e) {
                said = e.description().toUtf8();
            }
        }
        const bool written = ::write(pipeFds[1], said.constData(), size_t(said.size())) == said.size();
        std::_Exit(written ? 0 : 1);
    }
    ::close(pipeFds[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const QString reached = MountReachedHere(small);
    EXPECT_TRUE(reached.isEmpty()) << reached.toStdString();
    if (said.startsWith(NoMountAllowed().toUtf8()))
        GTEST_SKIP() << said.toStdString();
    EXPECT_EQ(said.toStdString(), "The temporary folder \"" + folder.toStdString() + "\" is full.");
    Database db = Database::openExisting(path);
    EXPECT_EQ(db.scalar("SELECT count(*) || length(V) || substr(V, 1, 1) FROM T").toString().toStdString(),
              "16000000a");
    EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

// SQLite started before its files were set up (the spill size it takes only before it
// starts): no database opens, rather than one without the set-up. Runs in a fresh
// process, where SQLite has not started yet.
TEST(DatabaseErrors, SQLiteStartedBeforeItsSetUpOpensNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            sqlite3_initialize();
            try {
                Database::openMemory();
            } catch (const DbError &e) {
                std::fputs(e.description().toUtf8().constData(), stderr);
                std::_Exit(3);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(3), "SQLite cannot be set up");
}

// ------------------------------------------------------------------ transactions

TEST(DatabaseTransaction, CommitKeepsDestructionAndExceptionRollBack)
{
    Database db = memoryDbWithNames();
    {
        Transaction tx(db);
        db.run("INSERT INTO T (NAME) VALUES ('kept')");
        tx.commit();
        EXPECT_FALSE(tx.isActive());
    }
    {
        Transaction tx(db);
        db.run("INSERT INTO T (NAME) VALUES ('dropped on scope exit')");
        EXPECT_TRUE(db.inTransaction());
    }
    EXPECT_FALSE(db.inTransaction());
    try {
        Transaction tx(db);
        db.run("INSERT INTO T (NAME) VALUES ('dropped on error')");
        db.run("INSERT INTO T (NAME) VALUES ('kept')"); // UNIQUE conflict
        tx.commit();
        FAIL() << "no error";
    } catch (const DbError &) {
    }
    EXPECT_FALSE(db.inTransaction());
    Statement sel = db.query("SELECT NAME FROM T");
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.text(0), "kept");
    EXPECT_FALSE(sel.next());
}

TEST(DatabaseTransaction, NestedTransactionsAreSavepoints)
{
    Database db = memoryDbWithNames();
    {
        Transaction outer(db);
        db.run("INSERT INTO T (NAME) VALUES ('outer')");
        {
            Transaction inner(db);
            db.run("INSERT INTO T (NAME) VALUES ('inner rolled back')");
        }
        {
            Transaction inner(db);
            db.run("INSERT INTO T (NAME) VALUES ('inner committed')");
            EXPECT_THROW(outer.commit(), DbError); // inner first
            inner.commit();
        }
        EXPECT_EQ(count(db), 2);
        outer.commit();
    }
    EXPECT_EQ(count(db), 2);
    EXPECT_TRUE(db.scalar("SELECT 1 FROM T WHERE NAME = 'inner committed'").isValid());

    {
        Transaction outer(db);
        {
            Transaction inner(db);
            db.run("INSERT INTO T (NAME) VALUES ('gone with the outer')");
            inner.commit();
        }
    } // outer rolled back: the committed savepoint goes too
    EXPECT_EQ(count(db), 2);
}

// ------------------------------------------------------------------ Unicode names

TEST(DatabaseCollation, NamesCompareWithoutRegardToCaseInAnyScript)
{
    Database db = memoryDbWithNames();
    db.run("INSERT INTO T (NAME) VALUES (?)", QString("Märzen"));
    // Equal ignoring case, also outside ASCII.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T WHERE NAME = ?", QString("MÄRZEN")).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T WHERE NAME = ?", QString("märzen")).toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T WHERE NAME = ?", QString("Marzen")).toInt(), 0);
    // The UNIQUE index uses the same comparison.
    EXPECT_THROW(db.run("INSERT INTO T (NAME) VALUES (?)", QString("MÄRZEN")), DbError);
    EXPECT_THROW(db.run("INSERT INTO T (NAME) VALUES (?)", QString("mÄrZeN")), DbError);
    // An ad-hoc comparison with the collation, both operands plain text.
    EXPECT_EQ(db.scalar("SELECT 'ÉCLAIR' = 'éclair' COLLATE NOCASE_U").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT 'ÉCLAIR' = 'éclair'").toInt(), 0);
}

TEST(DatabaseCollation, OrderByIgnoresCase)
{
    Database db = memoryDbWithNames();
    for (const char *name : {"zwickel", "Bock", "Öko Lager", "alt", "Ale", "ÄPFEL", "apfel2"})
        db.run("INSERT INTO T (NAME) VALUES (?)", QString::fromUtf8(name));
    QStringList names;
    Statement sel = db.query("SELECT NAME FROM T ORDER BY NAME");
    while (sel.next())
        names << sel.text(0);
    QStringList expected = names;
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, expected);
    EXPECT_EQ(names.mid(0, 3), (QStringList{"Ale", "alt", "apfel2"}));
    EXPECT_EQ(names.last(), "Öko Lager");
}

TEST(DatabaseFunctions, UcaseIsUnicodeUpperCase)
{
    Database db = Database::openMemory();
    EXPECT_EQ(db.scalar("SELECT UCASE(?)", QString("Märzen straße")).toString(), "MÄRZEN STRASSE");
    EXPECT_EQ(db.scalar("SELECT UCASE('o''brien')").toString(), "O'BRIEN");
    EXPECT_TRUE(db.scalar("SELECT UCASE(NULL)").isNull());
    EXPECT_EQ(db.scalar("SELECT UCASE(TRIM(?)) = ?", QString("  Kölsch "), QString("KÖLSCH")).toInt(), 1);
}

TEST(DatabaseFunctions, NameKeyFoldsCaseAndDropsWhiteSpaceAtTheEnds)
{
    Database db = Database::openMemory();
    const struct {
        const char *name;
        const char *key;
    } cases[] = {{"Märzen", "märzen"},
                 {"  MÄRZEN\t", "märzen"},
                 {"ÉCLAIR Ale", "éclair ale"},
                 {"Kölsch  Blend", "kölsch  blend"},
                 {"", ""},
                 {"   ", ""}};
    for (const auto &c : cases) {
        EXPECT_EQ(NameKey(QString::fromUtf8(c.name)), QString::fromUtf8(c.key)) << c.name;
        EXPECT_EQ(db.scalar("SELECT NAMEKEY(?)", QString::fromUtf8(c.name)).toString(), QString::fromUtf8(c.key))
            << c.name;
    }
    EXPECT_TRUE(db.scalar("SELECT NAMEKEY(NULL)").isNull());
}

// A double-quoted word is a name, never a text: a column that is not there is an error
// instead of reading back as its own name.
TEST(DatabaseFunctions, DoubleQuotedWordsAreNeverTexts)
{
    Database db = Database::openMemory();
    db.exec("CREATE TABLE T (A TEXT, \"WHEN\" TEXT); INSERT INTO T VALUES ('a', 'w')");
    EXPECT_EQ(db.scalar("SELECT \"WHEN\" FROM T").toString(), "w");
    EXPECT_THROW(db.scalar("SELECT \"NOTES\" FROM T"), DbError);
    EXPECT_THROW(db.run("INSERT INTO T (A) VALUES (\"text\")"), DbError);
    EXPECT_THROW(db.exec("CREATE INDEX I ON T (A) WHERE A <> \"nothing\""), DbError);
}

// A savepoint's journal past what stays in memory moves to a temporary file, whatever
// its size: replacing a value of megabytes (under a trigger, so every statement keeps a
// journal too) works again and again, and rolling one back gives the old value back.
// A journal that outgrows memory moves to a temporary file, in pieces the file layer
// takes: a savepoint's (each recipe of an import, a save's replaced copy) and the
// temporary database's, which holds temporary tables.
TEST(DatabaseTransaction, JournalsOfAnySizeWriteAndRollBack)
{
    QTemporaryDir dir;
    Database db = Database::openOrCreate(dir.filePath("big.db"));
    struct Case {
        const char *name;
        QString table;
        bool savepoint;
    };
    const Case cases[] = {{"a savepoint's journal", "T", true}, {"the temporary database's journal", "TT", false}};
    db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, V BLOB, HEAD TEXT); "
            "CREATE TEMP TABLE TT (ID INTEGER PRIMARY KEY, V BLOB, HEAD TEXT);");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("CREATE TEMP TRIGGER %1_HEAD AFTER INSERT ON %1 BEGIN UPDATE %1 SET HEAD = "
                               "substr(NEW.V, 1, 4) WHERE ID = NEW.ID; END;")
                    .arg(c.table));
        // Replaces the table's row by one of size bytes of fill, kept or rolled back.
        const auto replace = [&](int size, char fill, bool keep) {
            Transaction outer(db);
            std::optional<Transaction> inner;
            if (c.savepoint)
                inner.emplace(db);
            db.run("DELETE FROM " + c.table);
            db.run("INSERT INTO " + c.table + " (V) VALUES (?1)", QVariant(QByteArray(size, fill)));
            if (keep) {
                if (inner)
                    inner->commit();
                outer.commit();
            }
        };
        const auto stored = [&] {
            return db.scalar("SELECT length(V) || HEAD FROM " + c.table).toString().toStdString();
        };
        for (const int size : {300'000, 4'300'000, 9'000'000}) {
            for (const char fill : {'a', 'b'}) {
                SCOPED_TRACE(std::to_string(size) + fill);
                try {
                    replace(size, fill, true);
                } catch (const DbError &e) {
                    ADD_FAILURE() << e.description().toStdString();
                }
                EXPECT_EQ(stored(), std::to_string(size) + std::string(4, fill));
            }
        }
        replace(5'000'000, 'c', false);
        EXPECT_EQ(stored(), "9000000bbbb");
    }
    EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    EXPECT_EQ(db.scalar("PRAGMA temp.integrity_check").toString(), QStringLiteral("ok"));
}

// ------------------------------------------------------------------ opening

class DatabaseFiles : public ::testing::Test
{
protected:
    // Lock conflicts are expected here; don't wait seconds for each.
    void SetUp() override { m_oldTimeout = Database::SetDefaultBusyTimeout(100); }
    void TearDown() override { Database::SetDefaultBusyTimeout(m_oldTimeout); }
    int m_oldTimeout = 0;
    QTemporaryDir dir;
    QString file(const QString &name) const { return dir.filePath(name); }
    void makeDb(const QString &path)
    {
        Database db = Database::openOrCreate(path);
        db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT); INSERT INTO T (NAME) VALUES ('one');");
    }
};

TEST_F(DatabaseFiles, OpenExistingRefusesMissingFileAndCreatesNothing)
{
    const QString missing = file("missing.db");
    try {
        Database::openExisting(missing);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.primaryCode(), SQLITE_CANTOPEN);
        EXPECT_TRUE(e.description().contains("missing.db")) << e.description().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_THROW(Database::openExclusive(missing), DbError);
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

// A folder removed while a database in it is open, named by its path or through the
// folder's descriptor, with SQLite's locks and without: a write, and opening it again, fail
// in words that name the folder and say it no longer exists, not as "disk I/O error". A
// folder whose name ends as the system marks a removed one's path still exists until it
// is removed.
TEST_F(DatabaseFiles, AFolderRemovedUnderAnOpenDatabaseIsSaidToBeGone)
{
    int made = 0;
    for (const char *name : {"beer", "beer (deleted)"}) {
        for (const bool through : {false, true}) {
            for (const bool locks : {true, false}) {
                SCOPED_TRACE(testing::Message() << name << (through ? ", through the folder's descriptor" : ", by path")
                                                << (locks ? "" : ", without locks"));
                const QString folder = file(QStringLiteral("%1 %2").arg(++made).arg(QString::fromLatin1(name)));
                ASSERT_TRUE(QDir().mkpath(folder));
                makeDb(folder + "/recipes.db");
                const int held = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                ASSERT_GE(held, 0);
                const QString path = through ? PathThroughFolder(held, "recipes.db") : folder + "/recipes.db";
                const auto open = [&] {
                    return locks ? Database::openExisting(path) : Database::openWithoutLocks(path);
                };
                Database db = open();
                EXPECT_EQ(RemovedFolder(held), std::nullopt);
                const QString gone =
                    QStringLiteral("The folder \"%1\" no longer exists.").arg(QFileInfo(folder).canonicalFilePath());
                ASSERT_TRUE(QDir(folder).removeRecursively());
                for (const char *step : {"write", "open"}) {
                    SCOPED_TRACE(step);
                    try {
                        if (QByteArray(step) == "write")
                            db.run("INSERT INTO T (NAME) VALUES ('two')");
                        else
                            open();
                        ADD_FAILURE() << "no error";
                    } catch (const DbError &e) {
                        EXPECT_EQ(e.description().toStdString(), gone.toStdString());
                    }
                }
                ::close(held);
            }
        }
    }
}

// A database file that is no longer at its path (its folder removed, the file removed or
// another file put in its place) takes no write: before the connection's first write and
// after it, exclusive or shared, in a transaction or alone. A connection that keeps its
// locks keeps its journal open after the first write, where SQLite itself looks no more:
// the writes went into the unnamed file and were lost at the end. The file at the path,
// if any, is left as it is; a file in place takes every write.
TEST_F(DatabaseFiles, AWriteToAFileNoLongerAtItsPathIsRefused)
{
    struct Move {
        const char *name;
        std::function<void(const QString &folder, const QString &path)> apply;
        std::function<QString(const QString &folder, const QString &path)> words; // none: in place
    };
    const std::vector<Move> moves = {
        {"left in place", [](const QString &, const QString &) {}, nullptr},
        {"folder removed",
         [](const QString &folder, const QString &) { ASSERT_TRUE(QDir(folder).removeRecursively()); },
         [](const QString &folder, const QString &) {
             return QStringLiteral("The folder \"%1\" no longer exists.").arg(folder);
         }},
        {"file removed", [](const QString &, const QString &path) { ASSERT_TRUE(QFile::remove(path)); },
         [](const QString &, const QString &path) {
             return QStringLiteral("The file \"%1\" no longer exists.").arg(path);
         }},
        {"file replaced",
         [this](const QString &folder, const QString &path) {
             makeDb(folder + "/other.db");
             ASSERT_EQ(
                 ::rename(QFile::encodeName(folder + "/other.db").constData(), QFile::encodeName(path).constData()), 0);
         },
         [](const QString &, const QString &path) {
             return QStringLiteral("The file \"%1\" was replaced by another file.").arg(path);
         }},
    };
    int made = 0;
    for (const Move &move : moves) {
        for (const bool exclusive : {true, false}) {
            for (const bool wroteBefore : {true, false}) {
                for (const bool inTransaction : {true, false}) {
                    SCOPED_TRACE(testing::Message() << move.name << (exclusive ? ", exclusive" : ", shared")
                                                    << (wroteBefore ? ", after a write" : ", before any write")
                                                    << (inTransaction ? ", in a transaction" : ", alone"));
                    const QString folder = QDir(dir.path()).canonicalPath() + QStringLiteral("/f%1").arg(++made);
                    ASSERT_TRUE(QDir().mkpath(folder));
                    const QString path = folder + "/recipes.db";
                    makeDb(path);
                    Database db = exclusive ? Database::openExclusive(path) : Database::openExisting(path);
                    const auto write = [&](const char *name) {
                        if (!inTransaction) {
                            db.run("INSERT INTO T (NAME) VALUES (?1)", name);
                            return;
                        }
                        Transaction t(db);
                        db.run("INSERT INTO T (NAME) VALUES (?1)", name);
                        t.commit();
                    };
                    if (wroteBefore)
                        write("two");
                    move.apply(folder, path);
                    for (const char *name : {"three", "four"}) { // refused every time, not only once
                        try {
                            write(name);
                            EXPECT_FALSE(move.words) << "no error";
                        } catch (const DbError &e) {
                            ASSERT_TRUE(move.words) << e.description().toStdString();
                            EXPECT_EQ(e.sqliteCode(), SQLITE_READONLY_DBMOVED);
                            EXPECT_EQ(e.description().toStdString(), move.words(folder, path).toStdString());
                        }
                        EXPECT_FALSE(db.inTransaction());
                    }
                    if (!move.words) {
                        EXPECT_EQ(count(db), wroteBefore ? 4 : 3);
                    } else if (QFileInfo::exists(path)) { // the file put in place is as it was
                        db.close();
                        Database other = Database::openExisting(path);
                        EXPECT_EQ(other.scalar("SELECT group_concat(NAME) FROM T").toString(), QStringLiteral("one"));
                    }
                }
            }
        }
    }
}

// A save that would grow the file past the process's size limit fails in the system's words,
// not as "disk I/O error", and leaves the database as it was: whether the statement itself or
// the commit finds the limit, on the program's own exclusive connection or another; with room
// again, the next save goes through.
TEST_F(DatabaseFiles, AFileGrownPastTheSizeLimitSaysSoAndStaysAsItWas)
{
    const QString big(40000, QLatin1Char('x'));
    const struct {
        const char *name;
        std::function<Database(const QString &)> open;
        std::function<void(Database &)> save;
        int rows; // once saved with room
    } cases[] = {
        {"a statement", Database::openOrCreate, [&](Database &db) { db.run("INSERT INTO T (NAME) VALUES (?1)", big); },
         2},
        {"a transaction's commit, exclusive", Database::openExclusive,
         [&](Database &db) {
             Transaction tx(db);
             db.run("INSERT INTO T (NAME) VALUES (?1)", big);
             db.run("INSERT INTO T (NAME) VALUES (?1)", big);
             tx.commit();
         },
         3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("limited.db"));
        QFile::remove(path);
        makeDb(path);
        Database db = c.open(path);
        const qint64 size = QFileInfo(path).size();
        try {
            FileSizeLimit limit(rlim_t(size + 4096));
            c.save(db);
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_EQ(e.primaryCode(), SQLITE_IOERR);
            EXPECT_EQ(e.description(), QStringLiteral("File too large"));
        }
        EXPECT_EQ(db.scalar("SELECT group_concat(NAME) FROM T").toString(), QStringLiteral("one"));
        EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        c.save(db);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM T").toInt(), c.rows);
    }
}

TEST_F(DatabaseFiles, OpenExistingRefusesAFileThatIsNoDatabase)
{
    const QString junk = file("junk.mwr");
    WriteFile(junk, QByteArray(4096, 'x'));
    try {
        Database::openExisting(junk);
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.primaryCode(), SQLITE_NOTADB);
    }
}

TEST_F(DatabaseFiles, AnEmptyFileIsNoDatabaseAndStaysEmpty)
{
    const QString empty = file("empty.db");
    WriteFile(empty, QByteArray());
    for (auto open : {&Database::openExisting, &Database::openExclusive}) {
        try {
            open(empty);
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            EXPECT_EQ(e.primaryCode(), SQLITE_NOTADB);
            EXPECT_TRUE(e.description().contains("empty.db")) << e.description().toStdString();
        }
        EXPECT_EQ(QFileInfo(empty).size(), 0);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("empty.db")});
}

TEST_F(DatabaseFiles, OpenOrCreateMakesTheFileAndOpenExistingReadsIt)
{
    const QString path = file("new.db");
    makeDb(path);
    ASSERT_TRUE(QFileInfo::exists(path));
    Database db = Database::openExisting(path);
    EXPECT_FALSE(db.isReadOnly());
    EXPECT_EQ(db.scalar("SELECT NAME FROM T").toString(), "one");
    EXPECT_EQ(db.scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(db.scalar("PRAGMA synchronous").toInt(), 2); // FULL
    EXPECT_EQ(db.path(), QFileInfo(path).absoluteFilePath());
}

TEST_F(DatabaseFiles, ExclusiveOpenLocksOutOtherConnections)
{
    const QString path = file("main.db");
    makeDb(path);
    {
        Database main = Database::openExclusive(path);
        EXPECT_EQ(main.scalar("PRAGMA locking_mode").toString(), "exclusive");

        // A second connection (as a second process would) can neither write nor read.
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(other, 50);
        EXPECT_EQ(sqlite3_exec(other, "INSERT INTO T (NAME) VALUES ('intruder')", nullptr, nullptr, nullptr) & 0xFF,
                  SQLITE_BUSY);
        EXPECT_EQ(sqlite3_exec(other, "SELECT count(*) FROM T", nullptr, nullptr, nullptr) & 0xFF, SQLITE_BUSY);
        sqlite3_close(other);

        // Neither does a second program: it cannot open the file, exclusively or not.
        EXPECT_THROW(Database::openExclusive(path), DbError);
        EXPECT_THROW(Database::openExisting(path), DbError);

        // The holder itself writes as usual.
        main.run("INSERT INTO T (NAME) VALUES ('two')");
        Transaction tx(main);
        main.run("INSERT INTO T (NAME) VALUES ('three')");
        tx.commit();
    }
    // Closed: the lock is gone and the writes are there.
    Database after = Database::openExisting(path);
    EXPECT_EQ(after.scalar("SELECT count(*) FROM T").toInt(), 3);
}

TEST_F(DatabaseFiles, ExclusiveOpenFailsWhileAnotherConnectionWrites)
{
    const QString path = file("busy.db");
    makeDb(path);
    Database writer = Database::openExisting(path);
    Transaction tx(writer);
    writer.run("INSERT INTO T (NAME) VALUES ('pending')");
    EXPECT_THROW(Database::openExclusive(path), DbError);
}

TEST(DatabaseTimeStamps, FormatAndParseRoundTrip)
{
    const QDateTime when(QDate(2026, 12, 31), QTime(23, 59, 58));
    EXPECT_EQ(DbTimeStamp(when), "2026-12-31 23:59:58");
    EXPECT_EQ(ParseDbTimeStamp("2026-12-31 23:59:58"), when);
    EXPECT_EQ(ParseDbTimeStamp("2026-12-31T23:59:58"), when);
    EXPECT_EQ(ParseDbTimeStamp("2026-12-31").date(), when.date());
    EXPECT_FALSE(ParseDbTimeStamp("12/31/2026 23:59:58").isValid());
    EXPECT_FALSE(ParseDbTimeStamp("").isValid());
}

namespace {

QDateTime GeneralParser(const QString &text)
{
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(text.trimmed(), QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return QDateTime();
}

} // namespace

// Stored stamps are read by a quick path; every text must read as Qt's parser reads it,
// in a zone whose clock skips an hour in March and repeats one in October.
TEST(DatabaseTimeStamps, TheQuickPathReadsEveryTextAsTheGeneralParser)
{
    ZoneForTest zone("CET-1CEST,M3.5.0,M10.5.0/3");
    for (const QString &text :
         {QStringLiteral("2026-12-31 23:59:58"), QStringLiteral(" 2024-02-29 10:00:00 "),
          QStringLiteral("2026-02-29 10:00:00"), QStringLiteral("2026-13-01 00:00:00"),
          QStringLiteral("2026-12-31 24:00:00"), QStringLiteral("0000-01-01 00:00:00"),
          QStringLiteral("2026-03-29 01:59:59"), QStringLiteral("2026-03-29 03:00:00"),
          QStringLiteral("2026-10-25 02:30:00"), QStringLiteral("2026-1-31 23:59:58"),
          QStringLiteral("2026-12-31 23:59:5x"), QStringLiteral("2026/12/31 23:59:58"),
          QStringLiteral("2026-12-31 23:59:58 x"), QString::fromUtf8("\u0662\u0660\u0662\u0666-12-31 23:59:58")}) {
        const QDateTime quick = ParseDbTimeStamp(text);
        const QDateTime general = GeneralParser(text);
        EXPECT_EQ(quick.isValid(), general.isValid()) << text.toStdString();
        EXPECT_EQ(quick.toString(Qt::ISODate), general.toString(Qt::ISODate)) << text.toStdString();
        EXPECT_EQ(quick, general) << text.toStdString();
    }
}

// A stamp written where the clock had that time can name one the local clock skipped (the
// hour a change to summer time leaves out). It is read, not refused: at the offset the zone
// had before the change, so it is written back as it was stored and is the moment the
// clock just after the change shows an hour on.
TEST(DatabaseTimeStamps, ATimeTheLocalClockSkippedIsReadAndWrittenBackAsStored)
{
    ZoneForTest zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        const char *Text;
        const char *WrittenBack;
        QTime SummerClock;
    };
    const Case cases[] = {
        {"2026-03-29 02:30:00", "2026-03-29 02:30:00", QTime(3, 30)},
        {" 2026-03-29 02:00:00 ", "2026-03-29 02:00:00", QTime(3, 0)},
        {"2026-03-29T02:59:59", "2026-03-29 02:59:59", QTime(3, 59, 59)},
        {"2026-03-29 02:15", "2026-03-29 02:15:00", QTime(3, 15)},
    };
    for (const Case &c : cases) {
        const QDateTime when = ParseDbTimeStamp(QString::fromLatin1(c.Text));
        ASSERT_TRUE(when.isValid()) << c.Text;
        EXPECT_EQ(DbTimeStamp(when), QString::fromLatin1(c.WrittenBack)) << c.Text;
        EXPECT_EQ(when, QDateTime(QDate(2026, 3, 29), c.SummerClock)) << c.Text;
    }
}

// The zone is read once for the run; the times it gives are the ones the system's zone
// gives, and a zone the user chose is kept.
TEST(LocalTimeZone, ReadOnceGivesTheSystemsTimesAndKeepsTheUsersChoice)
{
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0));
    int systemOffset = 0;
    {
        ZoneForTest unset(nullptr);
        systemOffset = QDateTime(summer.date(), summer.time()).offsetFromUtc();
        ReadLocalTimeZoneOnce();
        EXPECT_EQ(qgetenv("TZ"), ":/etc/localtime");
        EXPECT_EQ(QDateTime(summer.date(), summer.time()).offsetFromUtc(), systemOffset);
    }
    ZoneForTest chosen("CET-1CEST,M3.5.0,M10.5.0/3");
    ReadLocalTimeZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), "CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(QDateTime(summer.date(), summer.time()).offsetFromUtc(), 2 * 3600);
}
