// Exports of one exchange file at once, each in a process of its own started together with
// the others, over many rounds: however they interleave, the file ends as if they had run
// one after another, whole, so it holds every recipe of every export that said it wrote
// them, unless a replacing export that came later dropped them. On a local disk, through
// the emulated NFS and SMB clients and where every lock request fails.
#include "EmulatedShare.h"
#include "ExchangeTestSupport.h"
#include "ForkAlone.h"

#include "library/ExchangeCommands.h"
#include "library/ExchangeFile.h"
#include "library/ExportTarget.h"
#include "library/RecipeTransfer.h"
#include "platform/WaitBound.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <ostream>
#include <set>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Rounds of each case on the local disk, and on each emulated file system, where every
// file operation costs more.
constexpr int kRounds = 6;
constexpr int kEmulatedRounds = 3;
constexpr int kRecipesEach = 5;

QStringList NumberedNames(const QString &pattern)
{
    QStringList names;
    for (int n = 1; n <= kRecipesEach; ++n)
        names << pattern.arg(n);
    return names;
}

QStringList Older()
{
    return NumberedNames(QStringLiteral("Older %1"));
}

QStringList OfExport(int e)
{
    return NumberedNames(QStringLiteral("Export %1 recipe %2").arg(e + 1));
}

// Processes that export into one target on the word of this one, each the recipes of its
// own, appending or replacing as told, let go together round after round. They are forked
// once: a process forked from the test program pays for every page it writes to first.
class ExportCrew
{
public:
    ExportCrew(Database &main, const QString &target, int size)
    {
        int done[2];
        if (::pipe(done) != 0)
            return;
        for (int e = 0; e < size; ++e) {
            int go[2];
            if (::pipe(go) != 0)
                break;
            const pid_t child = ForkAlone();
            if (child == 0) {
                ::close(go[1]);
                ::close(done[0]);
                for (const int other : m_go)
                    ::close(other);
                Work(main, target, e, go[0], done[1]);
            }
            ::close(go[0]);
            m_children.push_back(child);
            m_go.push_back(go[1]);
        }
        ::close(done[1]);
        m_done = done[0];
    }
    ~ExportCrew()
    {
        for (const int go : m_go)
            ::close(go); // each reads the end of its pipe and ends
        for (const pid_t child : m_children) {
            int status = 0;
            EXPECT_TRUE(child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status))
                << "an exporting process ended abnormally";
        }
        if (m_done >= 0)
            ::close(m_done);
    }
    ExportCrew(const ExportCrew &) = delete;
    ExportCrew &operator=(const ExportCrew &) = delete;

    // The exports at once, export e appending where appends[e] is set: which of them said
    // they wrote their recipes. What the others said is added to refusals.
    std::vector<bool> AtOnce(const std::vector<bool> &appends, QStringList &refusals)
    {
        std::vector<bool> wrote(appends.size(), false);
        if (appends.size() > m_go.size() || m_done < 0) {
            ADD_FAILURE() << "too few exporting processes";
            return wrote;
        }
        for (size_t e = 0; e < appends.size(); ++e)
            EXPECT_EQ(::write(m_go[e], appends[e] ? "a" : "r", 1), 1);
        for (size_t reported = 0; reported < appends.size(); ++reported) {
            Report report{};
            ssize_t got = 0;
            while ((got = ::read(m_done, &report, sizeof report)) < 0 && errno == EINTR) {
            }
            if (got != ssize_t(sizeof report)) {
                ADD_FAILURE() << "an exporting process ended without a report";
                break;
            }
            wrote[size_t(report.Export)] = report.Refusal[0] == '\0';
            if (report.Refusal[0] != '\0')
                refusals
                    << QStringLiteral("export %1: %2").arg(report.Export + 1).arg(QString::fromUtf8(report.Refusal));
        }
        return wrote;
    }

private:
    // What an exporting process says after each export, in one write to the shared pipe.
    struct Report {
        int Export;
        char Refusal[252]; // empty where it wrote its recipes
    };

    [[noreturn]] static void Work(Database &main, const QString &target, int e, int go, int done)
    {
        for (;;) {
            char word = 0;
            ssize_t got = 0;
            while ((got = ::read(go, &word, 1)) < 0 && errno == EINTR) {
            }
            if (got != 1)
                std::_Exit(0);
            QByteArray refusal;
            try {
                if (ExportRecipesToFile(main, OfExport(e), target, word == 'a').Failed)
                    refusal = "the transfer failed";
            } catch (const AppError &error) {
                refusal = error.description().toUtf8();
            } catch (...) {
                refusal = "an exception";
            }
            Report report{e, {}};
            std::strncpy(report.Refusal, refusal.constData(), sizeof report.Refusal - 1);
            if (::write(done, &report, sizeof report) != ssize_t(sizeof report))
                std::_Exit(1);
        }
    }

    std::vector<pid_t> m_children;
    std::vector<int> m_go;
    int m_done = -1;
};

// Exports at once into one file, each appending or replacing, from an older file or none.
struct AtOnce {
    const char *name;
    bool older;
    std::vector<bool> appends;
};

void PrintTo(const AtOnce &c, std::ostream *out)
{
    *out << c.name;
}

const std::vector<AtOnce> kAtOnce = {
    {"TwoAppends", true, {true, true}},
    {"ThreeAppends", true, {true, true, true}},
    {"AnAppendBesideAReplace", true, {true, false}},
    {"TwoAppendsWhereThereIsNoFileYet", false, {true, true}},
};

class ConcurrentExportTest : public ExchangeTest
{
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        SetTransferProgressDelay(INT_MAX); // no window in the exporting processes
        SetWaitBound(INT_MAX);             // an export waits for the others however slow
        for (const QString &name : Older())
            Store(main, SampleRecipe(name, qint64(0), 1));
        for (int e = 0; e < 3; ++e)
            for (const QString &name : OfExport(e))
                Store(main, SampleRecipe(name, qint64(0), 1));
    }
    void TearDown() override
    {
        SetTransferProgressDelay(100);
        SetWaitBound(10000);
        ExchangeTest::TearDown();
    }

    // Every end that some order of the exports that wrote gives, from the older recipes (or
    // no file): each list sorted, none for no file.
    static std::set<std::optional<QStringList>> EndsOneAfterAnother(const std::optional<QStringList> &older,
                                                                    const std::vector<bool> &appends,
                                                                    const std::vector<bool> &wrote)
    {
        std::vector<int> order;
        for (size_t e = 0; e < appends.size(); ++e)
            if (wrote[e])
                order.push_back(int(e));
        std::set<std::optional<QStringList>> ends;
        do {
            std::optional<QStringList> file = older;
            for (const int e : order) {
                QStringList names = appends[size_t(e)] && file ? *file : QStringList();
                names << OfExport(e);
                names.sort();
                file = names;
            }
            ends.insert(file);
        } while (std::next_permutation(order.begin(), order.end()));
        return ends;
    }

    // Rounds of exports at once in each case into a target in folder. A round that ends as
    // no order of them would fails the case; it says which rounds and what the file lost.
    void EndAsOneAfterAnother(const QString &folder, int rounds, const std::vector<AtOnce> &cases = kAtOnce)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/mine.mwr");
        ExportRecipesToFile(main, Older(), target, false);
        const QByteArray older = FileBytes(target);
        ExportCrew crew(main, target, 3);
        for (const AtOnce &c : cases) {
            SCOPED_TRACE(c.name);
            QStringList lost, refusals;
            for (int round = 1; round <= rounds; ++round) {
                QFile::remove(target);
                if (c.older)
                    ASSERT_NO_FATAL_FAILURE(WriteFile(target, older));
                const std::vector<bool> wrote = crew.AtOnce(c.appends, refusals);
                ASSERT_EQ(wrote.size(), c.appends.size());

                std::optional<QStringList> file;
                if (QFileInfo::exists(target)) {
                    try {
                        Database db = OpenExchangeFile(target);
                        QStringList names = StoredRecipeNames(db);
                        names.sort();
                        file = names;
                    } catch (const AppError &e) {
                        ADD_FAILURE() << "round " << round << ": " << e.description().toStdString();
                        continue;
                    }
                }
                const std::optional<QStringList> start = c.older ? std::optional<QStringList>(Older()) : std::nullopt;
                const auto ends = EndsOneAfterAnother(start, c.appends, wrote);
                if (ends.count(file) == 0) {
                    // What the file lacks of the end closest to it.
                    QStringList missing;
                    for (const auto &end : ends)
                        if (end) {
                            QStringList m;
                            for (const QString &name : *end)
                                if (!file || !file->contains(name))
                                    m << name;
                            if (missing.isEmpty() || m.size() < missing.size())
                                missing = m;
                        }
                    lost << QStringLiteral("round %1: %2 recipes lost (%3)")
                                .arg(round)
                                .arg(missing.size())
                                .arg(missing.join(QStringLiteral(", ")));
                }
                QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
                left.removeAll(QStringLiteral("mine.mwr"));
                EXPECT_TRUE(left.isEmpty()) << "round " << round << " left " << left.join(' ').toStdString();
            }
            EXPECT_TRUE(lost.isEmpty()) << lost.size() << " of " << rounds
                                        << " rounds ended as no order of the exports would:\n"
                                        << lost.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(refusals.isEmpty()) << refusals.size() << " exports did not write:\n"
                                            << refusals.join(QLatin1Char('\n')).toStdString();
        }
    }
};

// On the local disk, a case each, so that the shards of a test run share them.
class ConcurrentExportCaseTest : public ConcurrentExportTest, public testing::WithParamInterface<AtOnce>
{
};

TEST_P(ConcurrentExportCaseTest, ExportsOfOneFileAtOnceEndAsOneAfterAnother)
{
    EndAsOneAfterAnother(Path(QStringLiteral("exports")), kRounds, {GetParam()});
}

INSTANTIATE_TEST_SUITE_P(EachCase, ConcurrentExportCaseTest, testing::ValuesIn(kAtOnce),
                         [](const testing::TestParamInfo<AtOnce> &c) { return std::string(c.param.name); });

// Run again through each emulated client, and where every lock fails (NetworkShareTest),
// in runs of their own.
TEST_F(ConcurrentExportTest, AtOnceOnANetworkShareExportsOfOneFileEndAsOneAfterAnother)
{
    ON_AN_EMULATED_SHARE();
    EndAsOneAfterAnother(Path(QStringLiteral("exports")), kEmulatedRounds);
}

TEST_F(ConcurrentExportTest, AtOnceOnAFileSystemWithoutLocksExportsOfOneFileEndAsOneAfterAnother)
{
    ON_A_FILE_SYSTEM_WITHOUT_LOCKS();
    EndAsOneAfterAnother(EmulatedFolder() + QStringLiteral("/exports"), kEmulatedRounds);
}

} // namespace
