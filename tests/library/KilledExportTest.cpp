// An export killed at any step it takes on the disk: the target holds the old export or
// the new one (where there was none, none or the new one), and the next export of that
// target leaves no working file behind, while every file beside it that the program did not
// make stays as it was. On both ways the working file is made: without a name and named
// once whole, and, where the file system cannot make a file without a name, under a name of
// its own first. An export whose folder is removed at any of those steps says that the
// folder is gone.
#include "DeepFolders.h"
#include "EmulatedShare.h"
#include "ExchangeTestSupport.h"
#include "ForkAlone.h"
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

#include <sys/stat.h>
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

    // Runs an export in a folder below root, takes the folder as a kill at each of its kill
    // points would leave it, and runs the next export in each. newFile: also an append
    // where no file has the target's name yet.
    void KillAtEveryStep(const QString &root, bool newFile = false);

    // A file written with a known owner and mode.
    struct KnownFile {
        QString Name;
        QByteArray Bytes;
        mode_t Mode;
        uid_t Owner;
        gid_t Group;
    };

    // Beside the target, files the program did not make: the user's copies of an exchange
    // file, one named like a working file (that one for the user alone), and where the test
    // may give a file away, a marked working file of another user.
    static std::vector<KnownFile> ForeignFiles(const QByteArray &old)
    {
        std::vector<KnownFile> files = {{QStringLiteral(".mine.mwr.backup"), old, 0644, ::geteuid(), ::getegid()},
                                        {QStringLiteral(".mine.mwr.Cp1234"), old, 0600, ::geteuid(), ::getegid()}};
        if (::geteuid() == 0) {
            static const QByteArray marked = [] {
                QTemporaryDir made;
                const QString path = made.filePath(QStringLiteral("marked"));
                {
                    Database db = Database::openOrCreate(path);
                    db.exec(QStringLiteral("PRAGMA application_id = %1").arg(ExchangeWorkingMark));
                    ApplyExchangeSchema(db);
                }
                return FileBytes(path);
            }();
            files.push_back({QStringLiteral(".mine.mwr.Usr123"), marked, 0644, 65534, 65534});
        }
        return files;
    }

    // Writes the files into folder with their owners and modes, without copying any.
    static void WriteKnownFiles(const QString &folder, const std::vector<KnownFile> &files)
    {
        for (const KnownFile &f : files) {
            const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + f.Name);
            ASSERT_NO_FATAL_FAILURE(WriteFile(QFile::decodeName(path), f.Bytes));
            ASSERT_EQ(::chown(path.constData(), f.Owner, f.Group), 0) << f.Name.toStdString();
            ASSERT_EQ(::chmod(path.constData(), f.Mode), 0) << f.Name.toStdString();
        }
    }

    static void WriteForeignFiles(const QString &folder, const QByteArray &old, QHash<QString, QByteArray> &foreign)
    {
        const std::vector<KnownFile> files = ForeignFiles(old);
        ASSERT_NO_FATAL_FAILURE(WriteKnownFiles(folder, files));
        for (const KnownFile &f : files)
            foreign.insert(f.Name, f.Bytes);
    }
};

void KilledExportTest::KillAtEveryStep(const QString &root, bool newFile)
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
        bool older = true;   // the old file is there first
    };
    const Case cases[] = {
        {"a new file in place of the old", {"Bock", "Dunkel"}, false, {"Bock", "Dunkel"}},
        {"added to the old file", {"Bock"}, true, {"Alt", "Bock"}},
        // Put in place only where no file has the name by then.
        {"added where there is no file", {"Bock"}, true, {"Bock"}, false},
    };
    for (const Case &c : cases) {
        if (!c.older && !newFile)
            continue;
        SCOPED_TRACE(c.name);
        const QString base = root + QLatin1Char('/') + QString::fromLatin1(c.name);
        const QString folder = base + QStringLiteral("/export");
        ASSERT_TRUE(QDir().mkpath(folder));
        const auto in = [](const QString &f, const QString &name) { return f + QLatin1Char('/') + name; };
        const QString target = in(folder, QStringLiteral("mine.mwr"));
        if (c.older)
            WriteFile(target, oldBytes);

        QHash<QString, QByteArray> foreign;
        ASSERT_NO_FATAL_FAILURE(WriteForeignFiles(folder, oldBytes, foreign));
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
            if (c.older || QFileInfo::exists(there)) {
                Database file = OpenExchangeFile(there);
                const QStringList names = StoredRecipeNames(file);
                EXPECT_TRUE((c.older && names == QStringList{"Alt"}) || names == c.written)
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
    KillAtEveryStep(dir.path(), true);
}

// Where the folder's file system cannot make a file without a name (network shares, many
// FUSE and FAT mounts), nor, as the plainest of them, rename without replacing.
TEST_F(KilledExportTest, TheNextExportRemovesWhatAKillAtAnyStepLeftWhereFilesCannotBeMadeWithoutAName)
{
    SetWorkingFileFeatures({false, false});
    KillAtEveryStep(dir.path());
}

// In a folder on a network share, through each client (NetworkShareTest): the export
// finds out itself that the folder takes no file without a name.
TEST_F(KilledExportTest, OnANetworkShareTheNextExportRemovesWhatAKillAtAnyStepLeft)
{
    ON_AN_EMULATED_SHARE();
    KillAtEveryStep(dir.path());
}

// In folders deeper than SQLite's file layer takes paths (512 bytes): targets whose paths
// have about 600 and about 4,000 bytes (the system takes 4,095), on both ways the working
// file is made. A case each, so that the shards of a test run share them.
struct DeepKill {
    int bytes;
    WorkingFileFeatures features;
};

class KilledDeepExportTest : public KilledExportTest, public testing::WithParamInterface<DeepKill>
{
};

TEST_P(KilledDeepExportTest, TheNextExportRemovesWhatAKillAtAnyStepLeft)
{
    // The longest case name and "/export/mine.mwr" after the folder.
    constexpr int below = 47;
    SetWorkingFileFeatures(GetParam().features);
    KillAtEveryStep(DeepFolder(Path(QStringLiteral("deep")), GetParam().bytes - below));
}

INSTANTIATE_TEST_SUITE_P(InDeepFolders, KilledDeepExportTest,
                         testing::Values(DeepKill{600, {}}, DeepKill{600, {false, false}}, DeepKill{4000, {}},
                                         DeepKill{4000, {false, false}}),
                         [](const testing::TestParamInfo<DeepKill> &deep) {
                             return QStringLiteral("About%1Bytes%2")
                                 .arg(deep.param.bytes)
                                 .arg(deep.param.features.NamelessFiles ? "MadeWithoutAName"
                                                                        : "MadeUnderANameOfItsOwnFirst")
                                 .toStdString();
                         });

// The copies stand for kills: on both ways the working file is made, replacing the old
// file and adding to it, at every point where the folder's names change and at points
// spread over the export, a process really killed there (SIGKILL) leaves its folder, with
// the files beside the target that the program did not make, holding the very names,
// bytes, owners and permissions that its own copy taken at that point holds; and the next
// export leaves the killed folder and the copy alike. The folder each export starts in is
// written file by file with known owners and modes, not copied, and both the killed
// folder and the copy are held to those: a copy that changed every file's owner or mode
// alike would still match the folder it copied.
// Each way the working file is made is a case of its own, so that the shards of a test run
// share the forks and exports.
class KilledExportCopyTest : public KilledExportTest, public testing::WithParamInterface<WorkingFileFeatures>
{
};

TEST_P(KilledExportCopyTest, AFolderCopiedAtAPointHoldsWhatAKillThereLeaves)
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
    const auto line = [](const QString &name, uid_t owner, gid_t group, mode_t mode) {
        return QStringLiteral("%1 %2:%3 %4").arg(name).arg(owner).arg(group).arg(mode & 07777, 4, 8, QLatin1Char('0'));
    };
    // Every file of a folder with its owner and mode, a line each.
    const auto owners = [&](const QString &folder) {
        QStringList files;
        for (const QString &name : Files(folder)) {
            struct stat info {
            };
            if (::lstat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &info) != 0)
                files << name + QStringLiteral(" (gone)");
            else
                files << line(name, info.st_uid, info.st_gid, info.st_mode);
        }
        return files.join(QLatin1Char('\n')).toStdString();
    };
    // Each export starts in a folder holding the old file and files beside it, with known
    // owners and modes. The export keeps the target's mode; the files it makes are the
    // user's, for the user alone.
    std::vector<KnownFile> start = ForeignFiles(old);
    start.push_back({QStringLiteral("mine.mwr"), old, 0640, ::geteuid(), ::getegid()});
    const auto known = [&](const QString &folder) {
        QStringList files;
        for (const QString &name : Files(folder)) {
            const auto f = std::find_if(start.begin(), start.end(), [&](const KnownFile &k) { return k.Name == name; });
            files << (f != start.end() ? line(name, f->Owner, f->Group, f->Mode)
                                       : line(name, ::geteuid(), ::getegid(), 0600));
        }
        return files.join(QLatin1Char('\n')).toStdString();
    };
    const auto write = [&](const QString &folder) {
        ASSERT_TRUE(QDir().mkpath(folder));
        WriteKnownFiles(folder, start);
    };
    // What the next export leaves: the target's header carries the code of the random name
    // it was made under, which two exports never share.
    const auto comparable = [&](const QString &folder) {
        QMap<QString, QByteArray> files = contents(folder);
        const auto made = files.find(QStringLiteral("mine.mwr"));
        if (made != files.end() && made->size() >= 64)
            made->replace(60, 4, QByteArray(4, '\0'));
        return files;
    };
    const struct {
        const char *name;
        QStringList names;
        bool append;
    } cases[] = {
        {"a new file in place of the old", {"Bock", "Dunkel"}, false},
        {"added to the old file", {"Bock"}, true},
    };
    int made = 0;
    const WorkingFileFeatures features = GetParam();
    SCOPED_TRACE(features.NamelessFiles ? "made without a name" : "made under a name of its own first");
    SetWorkingFileFeatures(features);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder's names at each point of an export, from the first.
        const QString first = Path(QStringLiteral("export %1").arg(++made));
        ASSERT_NO_FATAL_FAILURE(write(first));
        QList<QStringList> names;
        {
            KillPoints::Armed armed([&] { names << Files(first); });
            ExportRecipesToFile(main, c.names, first + QStringLiteral("/mine.mwr"), c.append);
        }
        const int points = int(names.size());
        ASSERT_GT(points, 3);
        QList<int> killAt = {1, points / 3, 2 * points / 3, points};
        for (int point = 2; point <= points; ++point)
            if (names[point - 1] != names[point - 2])
                killAt << point;
        std::sort(killAt.begin(), killAt.end());
        killAt.erase(std::unique(killAt.begin(), killAt.end()), killAt.end());

        for (const int point : killAt) {
            SCOPED_TRACE(testing::Message() << "point " << point << " of " << points << ": "
                                            << names[point - 1].join(QLatin1Char(' ')).toStdString());
            const QString folder = Path(QStringLiteral("killed %1 %2").arg(made).arg(point));
            const QString copy = folder + QStringLiteral(" copy");
            ASSERT_NO_FATAL_FAILURE(write(folder));
            const pid_t child = ForkAlone();
            if (child == 0) {
                int passed = 0;
                KillPoints::Armed armed([&] {
                    if (++passed == point) {
                        CopyFolder(folder, copy);
                        ::raise(SIGKILL);
                    }
                });
                try {
                    ExportRecipesToFile(main, c.names, folder + QStringLiteral("/mine.mwr"), c.append);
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
            EXPECT_EQ(owners(folder), owners(copy));
            EXPECT_EQ(owners(folder), known(folder)) << "the killed folder";
            EXPECT_EQ(owners(copy), known(copy)) << "the copy";

            for (const QString &at : {folder, copy})
                ExportRecipesToFile(main, {QStringLiteral("Dunkel")}, at + QStringLiteral("/mine.mwr"), false);
            EXPECT_EQ(contents(folder).keys().join(QLatin1Char(' ')).toStdString(),
                      contents(copy).keys().join(QLatin1Char(' ')).toStdString())
                << "after the next export";
            EXPECT_TRUE(comparable(folder) == comparable(copy)) << "the bytes of a file differ after the next export";
            EXPECT_EQ(owners(folder), owners(copy)) << "after the next export";
            EXPECT_EQ(owners(folder), known(folder)) << "the killed folder after the next export";
            EXPECT_EQ(owners(copy), known(copy)) << "the copy after the next export";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, KilledExportCopyTest,
                         testing::Values(WorkingFileFeatures{}, WorkingFileFeatures{false, false}),
                         [](const testing::TestParamInfo<WorkingFileFeatures> &way) {
                             return way.param.NamelessFiles ? "MadeWithoutAName" : "MadeUnderANameOfItsOwnFirst";
                         });

// The folder removed at any point of an export, replacing the old file and adding to it, on
// both ways the working file is made (a case each, so that the shards of a test run share
// them): the brewer is told once, in the refusal or in the transfer's box, that the folder
// no longer exists, by its path, not in SQLite's words ("disk I/O error"). So too where a
// folder is made again at once at that path with the old file in it, as a synced folder
// may come back: the export's own is gone, and the new one holds the old file as it was
// and nothing of the export's.
class RemovedFolderExportTest : public KilledExportTest, public testing::WithParamInterface<WorkingFileFeatures>
{
};

TEST_P(RemovedFolderExportTest, AFolderRemovedAtAnyPointOfAnExportIsSaidToBeGone)
{
    for (const char *name : {"Alt", "Bock"})
        Store(main, SampleRecipe(QString::fromLatin1(name)));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("export"))));
    // As the system names it, which the transfer's box does.
    const QString folder = QFileInfo(Path(QStringLiteral("export"))).canonicalFilePath();
    const QString target = folder + QStringLiteral("/mine.mwr");
    ExportRecipesToFile(main, {QStringLiteral("Alt")}, target, false);
    const QByteArray old = FileBytes(target);
    const QString gone = QStringLiteral("The folder \"%1\" no longer exists.").arg(folder);
    SetWorkingFileFeatures(GetParam());
    const struct {
        const char *name;
        bool append;
    } cases[] = {{"a new file in place of the old", false}, {"added to the old file", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int points = 0;
        {
            KillPoints::Armed armed([&] { ++points; });
            ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, c.append);
        }
        ASSERT_GT(points, 3);
        for (int point = 1; point <= points; ++point) {
            for (const bool back : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "point " << point << " of " << points << (back ? ", the folder made again" : ""));
                ASSERT_TRUE(QDir().mkpath(folder));
                ASSERT_NO_FATAL_FAILURE(WriteFile(target, old));
                QStringList told;
                const MessageResponder boxes = SetMessageResponder([&](const MessageRequest &r) {
                    told << r.text;
                    return vbOK;
                });
                {
                    int passed = 0;
                    KillPoints::Armed armed([&] {
                        if (++passed != point)
                            return;
                        ASSERT_TRUE(QDir(folder).removeRecursively());
                        if (back) {
                            ASSERT_TRUE(QDir().mkpath(folder));
                            WriteFile(target, old);
                        }
                    });
                    try {
                        ExportRecipesToFile(main, {QStringLiteral("Bock")}, target, c.append);
                    } catch (const AppError &e) {
                        told << e.description();
                    }
                }
                SetMessageResponder(boxes);
                ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(told[0].contains(gone)) << told[0].toStdString();
                EXPECT_FALSE(told[0].contains(QStringLiteral("disk I/O error"))) << told[0].toStdString();
                if (back) {
                    EXPECT_EQ(Files(folder), QStringList{QStringLiteral("mine.mwr")});
                    EXPECT_EQ(FileBytes(target), old);
                } else {
                    EXPECT_FALSE(QFileInfo::exists(folder));
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, RemovedFolderExportTest,
                         testing::Values(WorkingFileFeatures{}, WorkingFileFeatures{false, false}),
                         [](const testing::TestParamInfo<WorkingFileFeatures> &way) {
                             return way.param.NamelessFiles ? "MadeWithoutAName" : "MadeUnderANameOfItsOwnFirst";
                         });

} // namespace
