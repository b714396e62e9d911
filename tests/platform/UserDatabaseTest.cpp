// The user's database: copied from the template once, brought up to date from older
// schema versions in one transaction keeping every row, refused (and left alone) when
// damaged; and, new or upgraded, readable by SQLite tools that know nothing of the
// program's own functions.
#include "TestFiles.h"

#include "platform/Schema.h"
#include "platform/UserDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

QString SourceFile(const char *relative)
{
    return QStringLiteral(MW_SOURCE_DIR "/") + QLatin1String(relative);
}

QString ReadText(const QString &path)
{
    return QString::fromUtf8(FileBytes(path));
}

// What a user of an earlier version has: the schema before NAME_KEY (names on the
// program's own NOCASE_U collation), the shipped reference rows, and recipes of their own.
void MakeVersion0Database(const QString &path, const std::function<void(Database &)> &more = {})
{
    Database db = Database::openOrCreate(path);
    Transaction tx(db);
    db.exec(ReadText(SourceFile("tests/platform/fixtures/schema-version-0.sql")));
    for (const QString &file :
         QDir(SourceFile("data/reference")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        db.exec(ReadText(SourceFile("data/reference/") + file));
    db.run("INSERT INTO RECIPES (ID, NAME, STYLE_ID, FOLDER_ID, NOTES, BV_DATA) VALUES (40, 'Märzen', 3, 0, ?1, 6.5)",
           QStringLiteral("Lager\n\tcold"));
    db.run(
        "INSERT INTO RECIPE_HOPS (RECIPE_ID, ROW_ID, NAME, HOP_FORM, AMOUNT_DATA) VALUES (40, 0, 'Hallertau', 2, 'A5')");
    db.run("INSERT INTO RECIPE_ADJUNCTS (RECIPE_ID, ROW_ID, NAME, \"WHEN\") VALUES (40, 0, 'Irish Moss', 'Boil')");
    db.run("INSERT INTO RECIPES (ID, NAME, FOLDER_ID) VALUES (41, 'Dunkel', 0)");
    // A deleted recipe: its ID is never handed out again.
    db.run("INSERT INTO RECIPES (ID, NAME, FOLDER_ID) VALUES (90, 'Gone', 0)");
    db.run("DELETE FROM RECIPES WHERE ID = 90");
    if (more)
        more(db);
    tx.commit();
}

// Row counts of every table of the schema.
QMap<QString, qint64> Counts(Database &db)
{
    QMap<QString, qint64> counts;
    for (const QString &table : MainSchemaTables())
        counts.insert(table, db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong());
    return counts;
}

// Runs SQL through a bare SQLite connection, as the sqlite3 shell or any other tool
// would: no NOCASE_U, no NAMEKEY. Returns SQLite's error text, empty on success.
QString WithStockSqlite(const QString &path, const char *sql, QStringList *rows = nullptr)
{
    sqlite3 *db = nullptr;
    QString error;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        char *message = nullptr;
        const auto collect = [](void *out, int n, char **values, char **) {
            if (out) {
                QStringList row;
                for (int i = 0; i < n; ++i)
                    row << QString::fromUtf8(values[i] ? values[i] : "NULL");
                static_cast<QStringList *>(out)->append(row.join(QLatin1Char('|')));
            }
            return 0;
        };
        if (sqlite3_exec(db, sql, collect, rows, &message) != SQLITE_OK)
            error = QString::fromUtf8(message ? message : "failed");
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return error;
}

constexpr const char *kShellCheck = "SELECT count(*) FROM YEAST; SELECT NAME FROM STYLES ORDER BY NAME LIMIT 3; "
                                    "SELECT count(*) FROM RECIPES WHERE NAME = 'märzen'; "
                                    "PRAGMA integrity_check";

class UserDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        templ = dir.filePath(QStringLiteral("app/Maltwright.db"));
        user = dir.filePath(QStringLiteral("data/Quellmoor/Maltwright/Maltwright.db"));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("app"))));
    }
    QStringList UserFolderFiles() const
    {
        return QDir(QFileInfo(user).absolutePath()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
    QString templ;
    QString user;
};

} // namespace

TEST(UserDatabasePaths, LiveInTheDataHomeUnderTheOrganisation)
{
    // The test main points XDG_DATA_HOME to a temporary folder.
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(UserDataFolder(), QDir(home).filePath(QStringLiteral("Quellmoor/Maltwright")));
    EXPECT_EQ(UserDatabasePath(), QDir(home).filePath(QStringLiteral("Quellmoor/Maltwright/Maltwright.db")));
}

TEST_F(UserDatabaseTest, FirstOpenCopiesTheTemplateLaterOpensKeepTheUsersFile)
{
    {
        Database t = CreateDatabaseFromSchema(templ);
        t.run("INSERT INTO HOPS (NAME) VALUES ('Saaz')");
    }
    // An installed template is not writable; the user's copy must be.
    QFile::setPermissions(templ, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray shipped = FileBytes(templ);
    {
        Database db = OpenUserDatabase(templ, user);
        EXPECT_FALSE(db.isReadOnly());
        EXPECT_TRUE(db.scalar("SELECT 1 FROM HOPS WHERE NAME_KEY = NAMEKEY('SAAZ')").isValid());
        db.run("INSERT INTO RECIPES (NAME, FOLDER_ID) VALUES ('Mine', 0)");
    }
    EXPECT_EQ(FileBytes(templ), shipped);
    EXPECT_EQ(UserFolderFiles(), QStringList{QStringLiteral("Maltwright.db")}) << "no temporary copy is left";

    // A new template does not reach the user's existing file.
    QFile::setPermissions(templ, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::remove(templ));
    CreateDatabaseFromSchema(templ);
    Database db = OpenUserDatabase(templ, user);
    EXPECT_TRUE(db.scalar("SELECT 1 FROM RECIPES WHERE NAME = 'Mine'").isValid());
    EXPECT_TRUE(db.scalar("SELECT 1 FROM HOPS WHERE NAME = 'Saaz'").isValid());
}

TEST_F(UserDatabaseTest, NoTemplateAndNoUserFileIsAnErrorAndMakesNothing)
{
    try {
        OpenUserDatabase(templ, user);
        FAIL() << "opened without any database";
    } catch (const AppError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("does not exist"))) << e.description().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(user));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(user).absolutePath()));
}

TEST_F(UserDatabaseTest, OlderDatabaseIsUpgradedKeepingEveryRow)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(user).absolutePath()));
    MakeVersion0Database(user);
    // Before: the sqlite3 shell fails on the program's own collation.
    EXPECT_TRUE(WithStockSqlite(user, kShellCheck).contains(QStringLiteral("no such collation sequence")));
    QMap<QString, qint64> before;
    {
        Database old = Database::openExisting(user);
        before = Counts(old);
    }
    ASSERT_GT(before.value(QStringLiteral("STYLES")), 50);

    {
        Database db = OpenUserDatabase(templ, user);
        EXPECT_EQ(db.scalar("PRAGMA user_version").toInt(), MainSchemaVersion);
        EXPECT_EQ(Counts(db), before);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM STYLES WHERE NAME_KEY IS NULL OR NAME_KEY <> NAMEKEY(NAME)").toInt(),
                  0);
        EXPECT_EQ(db.scalar("SELECT NOTES FROM RECIPES WHERE NAME_KEY = NAMEKEY('MÄRZEN')").toString(),
                  QStringLiteral("Lager\n\tcold"));
        EXPECT_EQ(db.scalar("SELECT AMOUNT_DATA FROM RECIPE_HOPS WHERE RECIPE_ID = 40").toString(),
                  QStringLiteral("A5"));
        EXPECT_EQ(db.scalar("SELECT \"WHEN\" FROM RECIPE_ADJUNCTS WHERE RECIPE_ID = 40").toString(),
                  QStringLiteral("Boil"));
        // Names stay one name without regard to case, Unicode letters included.
        EXPECT_THROW(db.run("INSERT INTO RECIPES (NAME, FOLDER_ID) VALUES ('MÄRZEN', 0)"), DbError);
        // IDs go on after the highest ever handed out, the deleted one included.
        db.run("INSERT INTO RECIPES (NAME, FOLDER_ID) VALUES ('Next', 0)");
        EXPECT_EQ(db.lastInsertId(), 91);
        EXPECT_EQ(db.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }

    // After: a tool without the program's functions reads and queries it.
    QStringList rows;
    EXPECT_EQ(WithStockSqlite(user, kShellCheck, &rows), QString());
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows.at(4), QStringLiteral("1"));
    EXPECT_EQ(rows.at(5), QStringLiteral("ok"));
    // Such a tool cannot add a name without its key: the insert fails instead.
    EXPECT_FALSE(WithStockSqlite(user, "INSERT INTO HOPS (NAME) VALUES ('Tool Hop')").isEmpty());
}

TEST_F(UserDatabaseTest, NewDatabaseIsReadableByAnySqliteTool)
{
    CreateDatabaseFromSchema(templ);
    {
        OpenUserDatabase(templ, user);
    }
    QStringList rows;
    EXPECT_EQ(WithStockSqlite(user, kShellCheck, &rows), QString());
    EXPECT_EQ(rows.last(), QStringLiteral("ok"));
    // Reading, deleting and changing other columns work too.
    EXPECT_EQ(WithStockSqlite(user, "UPDATE RECIPES SET NOTES = 'x'; DELETE FROM RECIPES WHERE 0"), QString());
}

// An upgrade that cannot be done, or a file that is damaged, leaves the file exactly as
// it was: the user can go back to the older program or restore a backup.
TEST_F(UserDatabaseTest, FailedUpgradeOrDamageLeavesTheFileUntouched)
{
    struct Case {
        const char *name;
        std::function<void(Database &)> damage;
        const char *detail;
    };
    const Case cases[] = {
        {"two names that differ only in blanks",
         [](Database &db) { db.run("INSERT INTO RECIPES (NAME, FOLDER_ID) VALUES (' dunkel ', 0)"); },
         "Table RECIPES holds names that differ only"},
        {"recipes without notes", [](Database &db) { db.exec("ALTER TABLE RECIPES DROP COLUMN NOTES"); },
         "table RECIPES has no column NOTES"},
        {"no salts", [](Database &db) { db.exec("DROP TABLE SALTS"); }, "has no table SALTS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(user);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(user).absolutePath()));
        MakeVersion0Database(user, c.damage);
        const QByteArray before = FileBytes(user);
        try {
            OpenUserDatabase(templ, user);
            ADD_FAILURE() << "opened";
        } catch (const AppError &e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.detail))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(user))) << e.description().toStdString();
        }
        EXPECT_EQ(FileBytes(user), before);
        EXPECT_EQ(UserFolderFiles(), QStringList{QStringLiteral("Maltwright.db")});
    }
}

// A template of an older version is brought up to date in the copy, before the copy
// becomes the user's file.
TEST_F(UserDatabaseTest, OlderTemplateIsUpgradedInTheCopy)
{
    MakeVersion0Database(templ);
    const QByteArray shipped = FileBytes(templ);
    {
        Database db = OpenUserDatabase(templ, user);
        EXPECT_EQ(db.scalar("PRAGMA user_version").toInt(), MainSchemaVersion);
        EXPECT_TRUE(db.scalar("SELECT 1 FROM RECIPES WHERE NAME_KEY = 'dunkel'").isValid());
    }
    EXPECT_EQ(FileBytes(templ), shipped);
}
