// An export killed at any step it takes on the disk: the target holds the old export or
// the new one, and the next export of that target leaves no working file behind, while
// every file beside it that the program did not make stays as it was. On both ways the
// working file is made: without a name and named once whole, and, where the file system
// cannot make a file without a name, under a name of its own first.
#include "EmulatedShare.h"
#include "ExchangeTestSupport.h"
#include "KillCopies.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportWorkingFile.h"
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

// The points at which a kill can stop an export, counted from 1: before and after every
// step it takes on the disk, SQLite's (every file SQLite opens, truncates, syncs or
// deletes) and the working files' own (ExportWorkingFile's step hook). The writes between
// two points are all done before the next.
namespace KillPoints {

std::function<void()> g_atPoint = [] {};
sqlite3_vfs *g_below = nullptr;
sqlite3_vfs g_vfs;

struct Methods {
    sqlite3_io_methods Mine; // first: a file's pMethods points here
    const sqlite3_io_methods *Below;
};
std::deque<Methods> g_methods;

void Point()
{
    g_atPoint();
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

// While it lives, atPoint runs at every kill point of what SQLite and the working files
// do: the files SQLite opens meanwhile are opened through these points.
class Armed
{
public:
    explicit Armed(std::function<void()> atPoint)
    {
        g_atPoint = std::move(atPoint);
        g_below = sqlite3_vfs_find(nullptr);
        g_vfs = *g_below;
        g_vfs.zName = "killpoints";
        g_vfs.xOpen = Open;
        g_vfs.xDelete = Delete;
        sqlite3_vfs_register(&g_vfs, 1);
        SetWorkingFileStepHook(Point);
    }
    ~Armed()
    {
        SetWorkingFileStepHook(nullptr);
        sqlite3_vfs_register(g_below, 1);
        sqlite3_vfs_unregister(&g_vfs);
        g_atPoint = [] {};
    }
    Armed(const Armed &) = delete;
    Armed &operator=(const Armed &) = delete;
};

} // namespace KillPoints

class KilledExportTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        SetTransferProgressDelay(INT_MAX); // no window while the export waits at a point
    }
    void TearDown() override
    {
        SetWorkingFileFeatures({});
        SetTransferProgressDelay(100);
        ExchangeTest::TearDown();
    }

    static QStringList Files(const QString &folder)
    {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        return files;
    }

    // Runs an export, takes the folder as a kill at each of its kill points would leave it,
    // and runs the next export in each.
    void KillAtEveryStep();
};

void KilledExportTest::KillAtEveryStep()
{
    for (const char *name : {"Alt", "Bock", "Dunkel"})
        Store(main, SampleRecipe(QString::fromLatin1(name)));
    const QString old = Path(QStringLiteral("old.mwr"));
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, old, false);
    const QByteArray oldBytes = FileBytes(old);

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
        const QString base = Path(QString::fromLatin1(c.name));
        const QString folder = base + QStringLiteral("/export");
        ASSERT_TRUE(QDir().mkpath(folder));
        const auto in = [](const QString &f, const QString &name) { return f + QLatin1Char('/') + name; };
        const QString target = in(folder, QStringLiteral("mine.mwr"));
        WriteFile(target, oldBytes);

        // Beside it, files the program did not make: the user's copies of an exchange file,
        // one named like a working file, and where the test may give a file away, a marked
        // working file of another user.
        QHash<QString, QByteArray> foreign;
        for (const QString &name : {QStringLiteral(".mine.mwr.backup"), QStringLiteral(".mine.mwr.Cp1234")}) {
            WriteFile(in(folder, name), oldBytes);
            foreign.insert(name, oldBytes);
        }
        if (::geteuid() == 0) {
            const QString name = QStringLiteral(".mine.mwr.Usr123");
            {
                Database db = Database::openOrCreate(in(folder, name));
                db.exec(QStringLiteral("PRAGMA application_id = %1").arg(ExchangeWorkingMark));
                ApplyExchangeSchema(db);
            }
            ASSERT_EQ(::chown(QFile::encodeName(in(folder, name)).constData(), 65534, 65534), 0);
            foreign.insert(name, FileBytes(in(folder, name)));
        }
        QStringList expected = foreign.keys();
        expected << QStringLiteral("mine.mwr");
        expected.sort();

        // The export, with the folder as a kill would leave it at each of its points.
        QStringList killed;
        {
            KillPoints::Armed armed([&] {
                const QString at = in(base, QStringLiteral("kill %1").arg(killed.size() + 1));
                CopyFolder(folder, at);
                killed << at;
            });
            ExportRecipesToFile(main, c.names, target, c.append);
        }
        ASSERT_FALSE(HasFatalFailure());
        {
            Database file = OpenExchangeFile(target);
            EXPECT_EQ(StoredRecipeNames(file), c.written);
        }
        // The export ended after its last point.
        killed << folder;
        const int points = int(killed.size()) - 1;
        EXPECT_GT(points, 1) << "the export took no step on the disk";

        QStringList left;
        for (int point = 1; point <= killed.size(); ++point) {
            const QString at = killed[point - 1];
            const QString there = in(at, QStringLiteral("mine.mwr"));
            {
                Database file = OpenExchangeFile(there);
                const QStringList names = StoredRecipeNames(file);
                EXPECT_TRUE(names == QStringList{"Alt"} || names == c.written)
                    << "kill point " << point << ": " << names.join(QLatin1Char(',')).toStdString();
            }
            ExportRecipesToFile(main, {QStringLiteral("Dunkel")}, there, false);
            const QStringList files = Files(at);
            if (files != expected)
                left << QStringLiteral("%1: %2").arg(point).arg(files.join(QLatin1Char(' ')));
            for (auto it = foreign.cbegin(); it != foreign.cend(); ++it)
                EXPECT_EQ(FileBytes(in(at, it.key())), it.value())
                    << "kill point " << point << ": " << it.key().toStdString();
        }
        EXPECT_TRUE(left.isEmpty()) << left.size() << " of " << points
                                    << " kill points (and the end) left files the next export kept:\n"
                                    << left.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(KilledExportTest, TheNextExportRemovesWhatAKillAtAnyStepLeft)
{
    KillAtEveryStep();
}

// Where the folder's file system cannot make a file without a name (network shares, many
// FUSE and FAT mounts), nor, as the plainest of them, rename without replacing.
TEST_F(KilledExportTest, TheNextExportRemovesWhatAKillAtAnyStepLeftWhereFilesCannotBeMadeWithoutAName)
{
    SetWorkingFileFeatures({false, false});
    KillAtEveryStep();
}

// In a folder on a network share, through each client (NetworkShareTest): the export
// finds out itself that the folder takes no file without a name.
TEST_F(KilledExportTest, OnANetworkShareTheNextExportRemovesWhatAKillAtAnyStepLeft)
{
    ON_AN_EMULATED_SHARE();
    KillAtEveryStep();
}

// The copies stand for kills: at points spread over an export, on both ways the working
// file is made, a process really killed there (SIGKILL) leaves its folder holding the very
// names and bytes that its own copy taken at that point holds.
TEST_F(KilledExportTest, AFolderCopiedAtAPointHoldsWhatAKillThereLeaves)
{
    for (const char *name : {"Alt", "Bock", "Dunkel"})
        Store(main, SampleRecipe(QString::fromLatin1(name)));
    const QString target = Path(QStringLiteral("mine.mwr"));
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
    const QByteArray old = FileBytes(target);
    // Every file of a folder with its bytes.
    const auto contents = [](const QString &folder) {
        QMap<QString, QByteArray> files;
        for (const QString &name : Files(folder))
            files.insert(name, FileBytes(folder + QLatin1Char('/') + name));
        return files;
    };
    for (const WorkingFileFeatures features : {WorkingFileFeatures{}, WorkingFileFeatures{false, false}}) {
        SCOPED_TRACE(features.NamelessFiles ? "made without a name" : "made under a name of its own first");
        SetWorkingFileFeatures(features);
        int points = 0;
        {
            KillPoints::Armed armed([&] { ++points; });
            ExportRecipesToFile(main, {QStringLiteral("Bock"), QStringLiteral("Dunkel")}, target, false);
        }
        ASSERT_GT(points, 3);
        for (const int point : {1, points / 3, 2 * points / 3, points}) {
            SCOPED_TRACE(point);
            const QString folder = Path(QStringLiteral("killed %1 %2").arg(features.NamelessFiles).arg(point));
            const QString copy = folder + QStringLiteral(" copy");
            ASSERT_TRUE(QDir().mkpath(folder));
            WriteFile(folder + QStringLiteral("/mine.mwr"), old);
            const pid_t child = ::fork();
            if (child == 0) {
                int passed = 0;
                KillPoints::Armed armed([&] {
                    if (++passed == point) {
                        CopyFolder(folder, copy);
                        ::raise(SIGKILL);
                    }
                });
                try {
                    ExportRecipesToFile(main, {QStringLiteral("Bock"), QStringLiteral("Dunkel")},
                                        folder + QStringLiteral("/mine.mwr"), false);
                } catch (...) {
                }
                std::_Exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the export ended before its point";
            const QMap<QString, QByteArray> left = contents(folder);
            EXPECT_EQ(left.keys().join(QLatin1Char(' ')).toStdString(),
                      contents(copy).keys().join(QLatin1Char(' ')).toStdString());
            EXPECT_TRUE(left == contents(copy)) << "the bytes of a file differ";
        }
    }
}

} // namespace
