#include "shell/ScriptedWaitClock.h"

#include "platform/FileDescriptor.h"
#include "platform/WaitClock.h"
#include "shell/StateReport.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteClockFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
}

} // namespace

// Only a number in a plain file is a time; what else has the name tells nothing, at once: a
// FIFO without a writer would hold a reader that waits for one.
TEST(ScriptedWaitClockTest, TellsTheNumberInAPlainFileAndNothingElseWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&](const char *name) { return dir.filePath(QLatin1String(name)); };
    WriteClockFile(at("number"), "1234\n");
    WriteClockFile(at("empty"), QByteArray());
    WriteClockFile(at("words"), "soon\n");
    ASSERT_TRUE(QFile::link(at("number"), at("link")));
    ASSERT_EQ(::mkdir(QFile::encodeName(at("folder")).constData(), 0755), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0644), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("written fifo")).constData(), 0644), 0);
    // Held open for reading and writing here, so it has a writer, and a number in it.
    const FileDescriptor fifo(::open(QFile::encodeName(at("written fifo")).constData(), O_RDWR | O_CLOEXEC));
    ASSERT_GE(fifo.get(), 0);
    ASSERT_EQ(::write(fifo.get(), "5000\n", 5), 5);

    const struct {
        const char *name;
        std::optional<qint64> told;
    } cases[] = {
        {"number", 1234},          {"link", 1234},           {"empty", std::nullopt}, {"words", std::nullopt},
        {"missing", std::nullopt}, {"folder", std::nullopt}, {"fifo", std::nullopt},  {"written fifo", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScriptedWaitClock(at(c.name))(), c.told);
    }
}

// The shipped program never takes the script's clock: only a run that writes the state report
// for a script does. There the waits follow the clock file, and the steady clock where the file
// cannot be read.
TEST(ScriptedWaitClockTest, TimesTheWaitsOnlyInAScriptedRun)
{
    constexpr qint64 kTenMinutes = 600000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString clock = dir.filePath(QStringLiteral("clock"));
    qputenv("MALTWRIGHT_WAIT_CLOCK", QFile::encodeName(clock));
    const struct {
        const char *name;
        bool scripted;
    } cases[] = {{"with a state report", true}, {"without one", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.scripted)
            qputenv("MALTWRIGHT_STATE_FILE", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
        else
            qunsetenv("MALTWRIGHT_STATE_FILE");
        SetWaitClock(nullptr);
        WriteClockFile(clock, "0\n");
        InstallStateReport(nullptr);
        const WaitTimer timer;
        WriteClockFile(clock, QByteArray::number(kTenMinutes));
        if (c.scripted)
            EXPECT_EQ(timer.Elapsed(), kTenMinutes);
        else
            EXPECT_LT(timer.Elapsed(), kTenMinutes);
        ASSERT_TRUE(QFile::remove(clock));
        EXPECT_LT(timer.Elapsed(), kTenMinutes) << "a clock file gone is still taken for the time";
    }
    qunsetenv("MALTWRIGHT_STATE_FILE");
    qunsetenv("MALTWRIGHT_WAIT_CLOCK");
    SetWaitClock(nullptr);
}
