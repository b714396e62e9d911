// An export killed at any step it takes on the disk: the target holds the old export or
// the new one, and the next export of that target leaves no working file behind, while
// every file beside it that the program did not make stays as it was.
#include "ExchangeTestSupport.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/RecipeTransfer.h"

#include <QDir>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// SQLite's files as the process has them, with kill points: before and after every file
// SQLite opens, truncates, syncs or deletes, counted from 1 (the steps that make a commit
// or start one; the writes between them are all done before the next). Set up only in a
// child process, which kills itself (SIGKILL, as kill -9) at the point it is given: the
// disk then holds exactly what was written up to there, synced or not.
namespace KillPoints {

int g_killAt = 0;
int g_passed = 0;
sqlite3_vfs *g_below = nullptr;
sqlite3_vfs g_vfs;

struct Methods {
    sqlite3_io_methods Mine; // first: a file's pMethods points here
    const sqlite3_io_methods *Below;
};
std::deque<Methods> g_methods;

void Point()
{
    if (++g_passed == g_killAt)
        ::raise(SIGKILL);
}

const sqlite3_io_methods *Below(sqlite3_file *file)
{
    return reinterpret_cast<const Methods *>(file->pMethods)->Below;
}

// Runs one step of the file layer between two kill points.
template <typename Step> int Between(Step step)
{
    Point();
    const int rc = step();
    Point();
    return rc;
}

int Truncate(sqlite3_file *file, sqlite3_int64 size)
{
    return Between([&] { return Below(file)->xTruncate(file, size); });
}

int Sync(sqlite3_file *file, int flags)
{
    return Between([&] { return Below(file)->xSync(file, flags); });
}

int Delete(sqlite3_vfs *, const char *name, int syncFolder)
{
    return Between([&] { return g_below->xDelete(g_below, name, syncFolder); });
}

int Open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = Between([&] { return g_below->xOpen(g_below, name, file, flags, outFlags); });
    if (rc != SQLITE_OK || file->pMethods == nullptr)
        return rc;
    auto it = std::find_if(g_methods.begin(), g_methods.end(),
                           [file](const Methods &m) { return m.Below == file->pMethods; });
    if (it == g_methods.end()) {
        Methods m{*file->pMethods, file->pMethods};
        m.Mine.xTruncate = Truncate;
        m.Mine.xSync = Sync;
        it = g_methods.insert(g_methods.end(), m);
    }
    file->pMethods = &it->Mine;
    return rc;
}

void Arm(int point)
{
    g_killAt = point;
    g_below = sqlite3_vfs_find(nullptr);
    g_vfs = *g_below;
    g_vfs.zName = "killpoints";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    sqlite3_vfs_register(&g_vfs, 1);
}

} // namespace KillPoints

// Runs work in a child process that kills itself at the kill point given; true when it was
// killed there, false when the work ended first.
bool KilledAt(int point, const std::function<void()> &work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        KillPoints::Arm(point);
        try {
            work();
        } catch (...) {
        }
        std::_Exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class KilledExportTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        SetTransferProgressDelay(INT_MAX); // no window in the child
    }
    void TearDown() override
    {
        SetTransferProgressDelay(100);
        ExchangeTest::TearDown();
    }

    QStringList Files() const
    {
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        return files;
    }
};

TEST_F(KilledExportTest, TheNextExportRemovesWhatAKillAtAnyStepLeft)
{
    for (const char *name : {"Alt", "Bock", "Dunkel"})
        Store(main, SampleRecipe(QString::fromLatin1(name)));
    const QString target = Path(QStringLiteral("mine.mwr"));
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
    const QByteArray old = FileBytes(target);

    // Beside it, files the program did not make: the user's copies of an exchange file,
    // one named like a working file, and where the test may give a file away, a marked
    // working file of another user.
    QHash<QString, QByteArray> foreign;
    for (const QString &name : {QStringLiteral(".mine.mwr.backup"), QStringLiteral(".mine.mwr.Cp1234")}) {
        WriteFile(Path(name), old);
        foreign.insert(name, old);
    }
    if (::geteuid() == 0) {
        const QString name = QStringLiteral(".mine.mwr.Usr123");
        {
            Database db = Database::openOrCreate(Path(name));
            db.exec(QStringLiteral("PRAGMA application_id = %1").arg(ExchangeWorkingMark));
            ApplyExchangeSchema(db);
        }
        ASSERT_EQ(::chown(QFile::encodeName(Path(name)).constData(), 65534, 65534), 0);
        foreign.insert(name, FileBytes(Path(name)));
    }
    QStringList expected = foreign.keys();
    expected << QStringLiteral("Maltwright.db") << QStringLiteral("mine.mwr");
    expected.sort();

    struct Case {
        const char *name;
        QStringList names;
        bool append;
        QStringList written; // the target's recipes after the export
    };
    const Case cases[] = {
        {"a new file in place of the old", {"Bock", "Dunkel"}, false, {"Bock", "Dunkel"}},
        {"added to the old file", {"Bock"}, true, {"Alt", "Bock"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList left;
        QStringList names; // in the target after the kill
        int points = 0;
        for (bool killed = true; killed;) {
            ++points;
            WriteFile(target, old);
            killed = KilledAt(points, [&] { ExportRecipesToFile(main, c.names, target, c.append); });
            {
                Database file = OpenExchangeFile(target);
                names = StoredRecipeNames(file);
                EXPECT_TRUE(names == QStringList{"Alt"} || names == c.written)
                    << "kill point " << points << ": " << names.join(QLatin1Char(',')).toStdString();
            }
            ExportRecipesToFile(main, {QStringLiteral("Dunkel")}, target, false);
            const QStringList files = Files();
            if (files != expected)
                left << QStringLiteral("%1: %2").arg(points).arg(files.join(QLatin1Char(' ')));
            for (auto it = foreign.cbegin(); it != foreign.cend(); ++it)
                EXPECT_EQ(FileBytes(Path(it.key())), it.value()) << it.key().toStdString();
            for (const QString &name : files)
                if (!expected.contains(name))
                    QFile::remove(Path(name));
        }
        // The last run was not killed: the export ended before its point.
        EXPECT_GT(points, 1) << "the export took no step on the disk";
        EXPECT_EQ(names, c.written);
        EXPECT_TRUE(left.isEmpty()) << left.size() << " of " << points - 1
                                    << " kill points left files the next export kept:\n"
                                    << left.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
