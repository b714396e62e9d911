// Exports into folders on network shares. The Linux NFS and SMB clients cannot make a file
// without a name (NFS's cannot rename without replacing either), and take flock() as a
// record lock of the whole file (a mandatory one on SMB): the test program runs its
// "OnANetworkShare" cases again with each client's behaviour emulated on its temporary
// folder (EmulatedShare.h), where exports replace and append, and the next export removes
// what a killed one left. Its "OnAFileSystemWithoutLocks" cases run again likewise where
// every lock request fails, with each error such a file system gives, and its
// "OnAShareRefusingEveryLock" cases through each client whose server refuses every lock
// as if another process held it; its "OnAFileSystemListingNoTypes" cases where listings of
// the folder give no entry's type. Exports at once run so in runs of their own
// ("AtOnceOn...").
#include "DeepFolders.h"
#include "EmulatedShare.h"
#include "ExchangeTestSupport.h"
#include "KillCopies.h"
#include "WorkingFileWays.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportWorkingFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <ostream>

namespace {

// The cases of this program whose names begin so.
QStringList CasesNamed(const QByteArray &beginning)
{
    QStringList cases;
    const testing::UnitTest &tests = *testing::UnitTest::GetInstance();
    for (int s = 0; s < tests.total_test_suite_count(); ++s) {
        const testing::TestSuite &suite = *tests.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
            if (QByteArray(suite.GetTestInfo(t)->name()).startsWith(beginning))
                cases << QStringLiteral("%1.%2").arg(suite.name(), suite.GetTestInfo(t)->name());
    }
    cases.sort();
    return cases;
}

// Runs this program's cases whose names begin so with the client's behaviour emulated on a
// folder of their own (on a share, their temporary folder); each must run there, not be
// skipped, and pass. lockError: the error of every lock request on a file system without.
void RunEmulated(const QByteArray &client, const QByteArray &cases, int lockError = 0)
{
    QTemporaryDir share, results;
    ASSERT_TRUE(share.isValid() && results.isValid());
    const QString folder = QFileInfo(share.path()).canonicalFilePath();
    const QString report = results.filePath(QStringLiteral("report.json"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT", "GTEST_FILTER", "MW_TEST_CASES"})
        environment.remove(QString::fromLatin1(name));
    const QString preloaded = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       QStringLiteral(MW_SHARE_CLIENT_LIBRARY)
                           + (preloaded.isEmpty() ? QString() : QLatin1Char(':') + preloaded));
    environment.insert(QStringLiteral("MW_SHARE_CLIENT"), QString::fromLatin1(client) + QLatin1Char(':') + folder);
    if (lockError != 0)
        environment.insert(QStringLiteral("MW_SHARE_LOCK_ERROR"), QString::number(lockError));
    else
        environment.insert(QStringLiteral("TMPDIR"), folder);

    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=*.") + QString::fromLatin1(cases) + QLatin1Char('*'),
               QStringLiteral("--gtest_output=json:") + report});
    ASSERT_TRUE(run.waitForStarted(-1));
    ASSERT_TRUE(run.waitForFinished(-1));
    const std::string output = run.readAll().toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(run.exitCode(), 0) << output;

    QStringList ran;
    const QJsonObject root = QJsonDocument::fromJson(FileBytes(report)).object();
    for (const QJsonValue suite : root.value(QStringLiteral("testsuites")).toArray())
        for (const QJsonValue test : suite.toObject().value(QStringLiteral("testsuite")).toArray()) {
            const QJsonObject result = test.toObject();
            const QString name = suite.toObject().value(QStringLiteral("name")).toString() + QLatin1Char('.')
                                 + result.value(QStringLiteral("name")).toString();
            EXPECT_EQ(result.value(QStringLiteral("result")).toString(), QStringLiteral("COMPLETED"))
                << name.toStdString();
            EXPECT_TRUE(result.value(QStringLiteral("failures")).toArray().isEmpty()) << name.toStdString();
            ran << name;
        }
    ran.sort();
    EXPECT_EQ(ran, CasesNamed(cases)) << output;
}

TEST(NetworkShareTest, ExportsWorkThroughTheNfsClient)
{
    RunEmulated("nfs", "OnANetworkShare");
}

TEST(NetworkShareTest, ExportsWorkThroughTheSmbClient)
{
    RunEmulated("smb", "OnANetworkShare");
}

// File systems without locks, by the error each lock request gives: NFS without its lock
// service (ENOLCK), and file systems that take no such request at all.
TEST(NetworkShareTest, ExportsGoOnWhereEveryLockFailsWithENOLCK)
{
    RunEmulated("nolocks", "OnAFileSystemWithoutLocks", ENOLCK);
}

TEST(NetworkShareTest, ExportsGoOnWhereEveryLockFailsWithEINVAL)
{
    RunEmulated("nolocks", "OnAFileSystemWithoutLocks", EINVAL);
}

TEST(NetworkShareTest, ExportsGoOnWhereEveryLockFailsWithEOPNOTSUPP)
{
    RunEmulated("nolocks", "OnAFileSystemWithoutLocks", EOPNOTSUPP);
}

// Where a listing gives no entry's type, as some file systems list them: what a killed
// export left is found all the same.
TEST(NetworkShareTest, ExportsWorkWhereListingsGiveNoTypes)
{
    RunEmulated("untyped", "OnAFileSystemListingNoTypes");
}

// Exports of one file at once (ConcurrentExportTest), each way in a run of its own, as they
// take long: through each client, and where every lock fails (the error does not change
// how the exports take turns there).
TEST(NetworkShareTest, ExportsAtOnceThroughTheNfsClientEndAsOneAfterAnother)
{
    RunEmulated("nfs", "AtOnceOnANetworkShare");
}

TEST(NetworkShareTest, ExportsAtOnceThroughTheSmbClientEndAsOneAfterAnother)
{
    RunEmulated("smb", "AtOnceOnANetworkShare");
}

TEST(NetworkShareTest, ExportsAtOnceWhereEveryLockFailsEndAsOneAfterAnother)
{
    RunEmulated("nolocks", "AtOnceOnAFileSystemWithoutLocks", ENOLCK);
}

// Shares whose server answers every lock request as if another process held it, through
// each client, with each answer.
struct RefusingShare {
    const char *client;
    int error;
};

void PrintTo(const RefusingShare &share, std::ostream *out)
{
    *out << share.client << (share.error == EACCES ? " EACCES" : " EAGAIN");
}

class RefusingShareTest : public testing::TestWithParam<RefusingShare>
{
};

TEST_P(RefusingShareTest, ExportsGoOnWhereTheServerRefusesEveryLock)
{
    RunEmulated(GetParam().client, "OnAShareRefusingEveryLock", GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(ThroughEachClient, RefusingShareTest,
                         testing::Values(RefusingShare{"nfs", EACCES}, RefusingShare{"nfs", EAGAIN},
                                         RefusingShare{"smb", EACCES}, RefusingShare{"smb", EAGAIN}),
                         [](const testing::TestParamInfo<RefusingShare> &share) {
                             return std::string(share.param.client)
                                    + (share.param.error == EACCES ? "EACCES" : "EAGAIN");
                         });

class ShareExportTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        for (const char *name : {"Alt", "Bock"})
            Store(main, SampleRecipe(QString::fromLatin1(name)));
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("share"))));
    }
    void TearDown() override
    {
        SetWorkingFileFeatures({});
        ExchangeTest::TearDown();
    }

    QString Target() const { return Path(QStringLiteral("share/mine.mwr")); }
    // The export of one recipe to the target; a refused one fails the case and is counted.
    void Export(const char *name, bool append, const QString &target)
    {
        try {
            ExportRecipesToFile(main, {QString::fromLatin1(name)}, target, append);
        } catch (const AppError &e) {
            ++refused;
            ADD_FAILURE() << e.description().toStdString();
        }
    }
    // Exports to target replacing, then appending; true unless one was refused. The file
    // holds both recipes.
    bool ReplacedAndAppended(const QString &target)
    {
        const int refusedBefore = refused;
        Export("Alt", false, target);
        Export("Bock", true, target);
        if (refused > refusedBefore)
            return false;
        Database file = OpenExchangeFile(target);
        EXPECT_EQ(StoredRecipeNames(file), (QStringList{"Alt", "Bock"}));
        return true;
    }
    QStringList Files(const QString &folder) const
    {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        files.sort();
        return files;
    }
    // The folder of the target as an export killed at each step of making its working file
    // left it, copied into the folder named killed; the next export there leaves the target
    // alone.
    void NextExportRemovesWhatAKilledOneLeft(const QString &killedIn)
    {
        Export("Alt", false, Target());
        const QStringList killed = KilledWhileMaking(QFileInfo(Target()), Path(killedIn));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(killed.size(), 2);
        int leftovers = 0, removed = 0;
        for (const QString &at : killed) {
            SCOPED_TRACE(at.toStdString());
            QStringList left = Files(at);
            left.removeAll(QStringLiteral("mine.mwr"));
            leftovers += int(left.size());
            Export("Bock", false, at + QStringLiteral("/mine.mwr"));
            for (const QString &name : left)
                removed += Files(at).contains(name) ? 0 : 1;
            EXPECT_EQ(Files(at), QStringList{QStringLiteral("mine.mwr")});
        }
        EXPECT_GT(leftovers, 0) << "no kill left a file";
        EXPECT_EQ(removed, leftovers) << "of the files the killed exports left were removed";
        EXPECT_EQ(refused, 0) << "exports refused";
    }

    int refused = 0;
};

// A new file, one that replaces the older, and recipes added to the older file or, where
// there is none, into a new one: each export is whole and leaves no working file.
TEST_F(ShareExportTest, OnANetworkShareAnExportReplacesOrAppends)
{
    ON_AN_EMULATED_SHARE();
    const struct {
        const char *what;
        bool older;
        bool append;
        QStringList written;
    } cases[] = {
        {"a new file", false, false, {"Bock"}},
        {"in place of the older", true, false, {"Bock"}},
        {"added to the older", true, true, {"Alt", "Bock"}},
        {"added where there is no older", false, true, {"Bock"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const int refusedBefore = refused;
        QFile::remove(Target());
        if (c.older)
            Export("Alt", false, Target());
        Export("Bock", c.append, Target());
        if (refused > refusedBefore)
            continue;
        Database file = OpenExchangeFile(Target());
        EXPECT_EQ(StoredRecipeNames(file), c.written);
        EXPECT_EQ(Files(Path(QStringLiteral("share"))), QStringList{QStringLiteral("mine.mwr")});
    }
    EXPECT_EQ(refused, 0) << "exports refused";
}

// An export killed at each step of making its working file: the next export removes what
// it left, as on a local disk.
TEST_F(ShareExportTest, OnANetworkShareTheNextExportRemovesWhatAKilledOneLeft)
{
    ON_AN_EMULATED_SHARE();
    NextExportRemovesWhatAKilledOneLeft(QStringLiteral("killed"));
}

// So too, on each way the working file is made, where the folder's listing gives no entry's
// type: the next export looks at such an entry as at a plain file's.
TEST_F(ShareExportTest, OnAFileSystemListingNoTypesTheNextExportRemovesWhatAKilledOneLeft)
{
    ON_A_FILE_SYSTEM_LISTING_NO_TYPES();
    int made = 0;
    for (const WorkingFileWay &way : kWorkingFileWays) {
        SCOPED_TRACE(way.name);
        SetWorkingFileFeatures(way.features);
        NextExportRemovesWhatAKilledOneLeft(QStringLiteral("killed %1").arg(++made));
    }
}

// In folders deeper than SQLite's file layer takes paths: targets whose paths have about 600
// and about 4,000 bytes. Exports replace and append, and the next export removes what one
// killed at each step of making its working file left.
TEST_F(ShareExportTest, OnANetworkShareExportsIntoADeepFolderReplaceAppendAndRemoveWhatAKilledOneLeft)
{
    ON_AN_EMULATED_SHARE();
    const QString name = QStringLiteral("mine.mwr");
    for (const int bytes : {600, 4000}) {
        SCOPED_TRACE(testing::Message() << "a target's path of " << bytes << " bytes");
        const QString target =
            DeepFolder(Path(QStringLiteral("deep %1").arg(bytes)), bytes - 1 - name.size()) + QLatin1Char('/') + name;
        Export("Alt", false, target); // a new file, replaced below
        if (!ReplacedAndAppended(target))
            continue;
        EXPECT_EQ(EntryNames(QFileInfo(target).path()), QStringList{name});

        // Copies as deep as the target: "<copies>/<point>/mine.mwr".
        const QString copies = DeepFolder(Path(QStringLiteral("killed %1").arg(bytes)), bytes - 12);
        const QStringList killed = KilledWhileMaking(QFileInfo(target), copies);
        ASSERT_FALSE(HasFatalFailure());
        int leftovers = 0;
        for (const QString &at : killed) {
            SCOPED_TRACE(at.toStdString());
            leftovers += int(EntryNames(at).size()) - 1;
            Export("Bock", false, at + QLatin1Char('/') + name);
            EXPECT_EQ(EntryNames(at), QStringList{name});
        }
        EXPECT_GT(leftovers, 0) << "no kill left a file";
    }
    EXPECT_EQ(refused, 0) << "exports refused";
}

// Where every lock request fails with another error than "held by another", exports go on
// without the lock, replacing and appending on each way the working file is made, and the
// next export removes nothing: a working file there cannot be told from that of an export
// still running, so what a kill left at each step of making one stays.
TEST_F(ShareExportTest, OnAFileSystemWithoutLocksExportsGoOnAndNothingIsRemoved)
{
    ON_A_FILE_SYSTEM_WITHOUT_LOCKS();
    int made = 0;
    for (const WorkingFileWay &way : kWorkingFileWays) {
        SCOPED_TRACE(way.name);
        SetWorkingFileFeatures(way.features);
        const QString folder = EmulatedFolder() + QStringLiteral("/export %1").arg(++made);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/mine.mwr");
        if (!ReplacedAndAppended(target))
            continue;
        EXPECT_EQ(Files(folder), QStringList{QStringLiteral("mine.mwr")});

        const QStringList killed =
            KilledWhileMaking(QFileInfo(target), EmulatedFolder() + QStringLiteral("/killed %1").arg(made));
        ASSERT_FALSE(HasFatalFailure());
        int leftovers = 0;
        for (const QString &at : killed) {
            SCOPED_TRACE(at.toStdString());
            const QStringList left = Files(at);
            leftovers += int(left.size()) - 1;
            Export("Bock", false, at + QStringLiteral("/mine.mwr"));
            EXPECT_EQ(Files(at), left) << "a file was removed";
            Database file = OpenExchangeFile(at + QStringLiteral("/mine.mwr"));
            EXPECT_EQ(StoredRecipeNames(file), QStringList{QStringLiteral("Bock")});
        }
        EXPECT_GT(leftovers, 0) << "no kill left a file";
    }
    EXPECT_EQ(refused, 0) << "exports refused";
}

// Where every lock request fails, SQLite is given the working file without its locks by an
// address in which the file's name is escaped: folders and files whose names hold "#",
// "?", "%41" or "?nolock=0" are replaced and appended to, the working file named through
// the folder's descriptor and, as where /proc is not mounted, by its path.
TEST_F(ShareExportTest, OnAFileSystemWithoutLocksTargetsOfAnyNameExport)
{
    ON_A_FILE_SYSTEM_WITHOUT_LOCKS();
    const QString names[] = {QStringLiteral("#1"), QStringLiteral("why?"), QStringLiteral("%41"),
                             QStringLiteral("x?nolock=0")};
    int made = 0;
    for (const bool through : {true, false}) {
        SCOPED_TRACE(through ? "through the folder's descriptor" : "by path");
        SetWorkingFileFeatures({.NamesThroughFolder = through});
        for (const QString &name : names) {
            SCOPED_TRACE(name.toStdString());
            const QString folder = EmulatedFolder() + QStringLiteral("/%1 %2").arg(++made).arg(name);
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString file = QStringLiteral("Ale %1.mwr").arg(name);
            if (ReplacedAndAppended(folder + QLatin1Char('/') + file))
                EXPECT_EQ(Files(folder), QStringList{file});
        }
    }
    EXPECT_EQ(refused, 0) << "exports refused";
}

// Where the share's server refuses every lock as if another process held it, an export
// finds that the lock of the file it has just made, which no other export holds, is
// refused both ways: it goes on as where there are no locks, replacing and appending, and
// leaves no file of its own making, export after export.
TEST_F(ShareExportTest, OnAShareRefusingEveryLockExportsGoOnAndLeaveNoFileOfTheirOwn)
{
    ON_A_SHARE_REFUSING_EVERY_LOCK();
    const QString folder = EmulatedFolder() + QStringLiteral("/export");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/mine.mwr");
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ReplacedAndAppended(target);
        const QStringList files = Files(folder);
        EXPECT_EQ(files, QStringList{QStringLiteral("mine.mwr")}) << files.size() << " files in the folder";
    }
    EXPECT_EQ(refused, 0) << "exports refused";
}

} // namespace
