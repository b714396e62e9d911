// Exports into folders on network shares. The Linux NFS and SMB clients cannot make a file
// without a name nor rename without replacing, and take flock() as a record lock of the
// whole file (a mandatory one on SMB): the test program runs its "OnANetworkShare" cases
// again with each client's behaviour emulated on its temporary folder (EmulatedShare.h),
// where exports replace and append, and the next export removes what a killed one left.
#include "DeepFolders.h"
#include "EmulatedShare.h"
#include "ExchangeTestSupport.h"
#include "KillCopies.h"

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

namespace {

// The cases of this program meant for a network share.
QStringList CasesOnAShare()
{
    QStringList cases;
    const testing::UnitTest &tests = *testing::UnitTest::GetInstance();
    for (int s = 0; s < tests.total_test_suite_count(); ++s) {
        const testing::TestSuite &suite = *tests.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
            if (QByteArray(suite.GetTestInfo(t)->name()).startsWith("OnANetworkShare"))
                cases << QStringLiteral("%1.%2").arg(suite.name(), suite.GetTestInfo(t)->name());
    }
    cases.sort();
    return cases;
}

// Runs this program's network share cases with the client's behaviour emulated on a folder
// of their own; each must run there, not be skipped, and pass.
void RunOnAnEmulatedShare(const QByteArray &client)
{
    QTemporaryDir share, results;
    ASSERT_TRUE(share.isValid() && results.isValid());
    const QString folder = QFileInfo(share.path()).canonicalFilePath();
    const QString report = results.filePath(QStringLiteral("report.json"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_OUTPUT", "GTEST_FILTER"})
        environment.remove(QString::fromLatin1(name));
    const QString preloaded = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       QStringLiteral(MW_SHARE_CLIENT_LIBRARY)
                           + (preloaded.isEmpty() ? QString() : QLatin1Char(':') + preloaded));
    environment.insert(QStringLiteral("MW_SHARE_CLIENT"), QString::fromLatin1(client) + QLatin1Char(':') + folder);
    environment.insert(QStringLiteral("TMPDIR"), folder);

    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=*.OnANetworkShare*"), QStringLiteral("--gtest_output=json:") + report});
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
    EXPECT_EQ(ran, CasesOnAShare()) << output;
}

TEST(NetworkShareTest, ExportsWorkThroughTheNfsClient)
{
    RunOnAnEmulatedShare("nfs");
}

TEST(NetworkShareTest, ExportsWorkThroughTheSmbClient)
{
    RunOnAnEmulatedShare("smb");
}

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
    Export("Alt", false, Target());
    const QStringList killed = KilledWhileMaking(QFileInfo(Target()), Path(QStringLiteral("killed")));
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
    EXPECT_EQ(removed, leftovers) << "of the files the killed exports left were removed";
    EXPECT_EQ(refused, 0) << "exports refused";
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

} // namespace
