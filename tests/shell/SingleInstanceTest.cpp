// The single-instance test between real processes: this test program is the running
// instance, and starts copies of itself (in the role set by environment variables) as
// second starts.
#include "DescriptorsUsedUp.h"
#include "ScriptedMessages.h"

#include "shell/CommandChannel.h"
#include "shell/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kSocketVariable = "MW_TEST_INSTANCE_SOCKET";
const char *const kPathsVariable = "MW_TEST_INSTANCE_PATHS";
const char *const kRaceVariable = "MW_TEST_INSTANCE_RACE";
const char *const kBoxVariable = "MW_TEST_INSTANCE_BOX";   // the box a second start is to show
const char *const kHoldVariable = "MW_TEST_INSTANCE_HOLD"; // a file that must exist before its box is answered

// Runs the event loop until done() or a generous limit for a slow machine.
bool RunUntil(const std::function<bool()> &done, int limitMs = 30000)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

void Touch(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
}

// Writes to the channel as another program would, without waiting for an answer (the
// listener runs on this thread).
std::unique_ptr<QLocalSocket> Write(const QString &socket, const QByteArray &bytes)
{
    auto client = std::make_unique<QLocalSocket>();
    client->connectToServer(socket);
    EXPECT_TRUE(client->waitForConnected(5000));
    client->write(bytes);
    client->flush();
    return client;
}

struct CopyRole {
    bool race = false; // several start together
    QString box = {};  // the box it expects beside "Already Running"
    QString hold = {}; // its box is answered once this file exists; it makes HOLD.shown first
};

// A copy of this program as a second start, in folder, with the given command line.
std::unique_ptr<QProcess> StartCopy(const QString &socket, const QString &folder, const QStringList &paths,
                                    const CopyRole &role = {})
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(QCoreApplication::applicationFilePath());
    process->setArguments({QStringLiteral("--gtest_filter=SecondStart.*")});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The copy runs its one test whole, whatever part of this program's cases ctest runs,
    // and reports nowhere.
    for (const char *gtest :
         {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT", "GTEST_FILTER"})
        env.remove(QLatin1String(gtest));
    env.insert(QLatin1String(kSocketVariable), socket);
    env.insert(QLatin1String(kPathsVariable), paths.join(QLatin1Char('\n')));
    if (role.race)
        env.insert(QLatin1String(kRaceVariable), QStringLiteral("1"));
    env.insert(QLatin1String(kBoxVariable), role.box);
    env.insert(QLatin1String(kHoldVariable), role.hold);
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(folder);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start();
    return process;
}

// The second start itself, when run by the tests below; skipped in a normal test run.
TEST(SecondStart, HandsItsCommandToTheRunningInstance)
{
    const QString socket = qEnvironmentVariable(kSocketVariable);
    if (socket.isEmpty())
        GTEST_SKIP() << "started only as the second instance of another test";
    const QString joined = qEnvironmentVariable(kPathsVariable);
    const QStringList paths = joined.isEmpty() ? QStringList() : joined.split(QLatin1Char('\n'));
    SingleInstance instance(socket);
    ScriptedMessages boxes;
    if (qEnvironmentVariableIsSet(kRaceVariable)) {
        // Several start together: exactly one may become the running one, and it stays
        // until the others have handed over their commands.
        instance.Ready = [] { return false; };
        int received = 0;
        QObject::connect(&instance, &SingleInstance::ActivateRequested, [&] { ++received; });
        const SingleInstance::Role role = instance.Start(paths);
        if (role == SingleInstance::Role::First) {
            EXPECT_TRUE(RunUntil([&] { return received == 2; }));
        }
        std::printf("ROLE=%s\n", role == SingleInstance::Role::First ? "first" : "second");
        return;
    }
    if (paths.isEmpty())
        boxes.expect(
            QStringLiteral("Another instance of Maltwright is already running.\nOnly one instance can run at a "
                           "time."),
            vbOK, QStringLiteral("Already Running"));
    if (const QString box = qEnvironmentVariable(kBoxVariable); !box.isEmpty())
        boxes.expect(box, vbOK, QStringLiteral("Files Not Imported"));
    // A brewer who takes a while to read the box.
    const QString hold = qEnvironmentVariable(kHoldVariable);
    MessageResponder scripted;
    if (!hold.isEmpty())
        scripted = SetMessageResponder([&](const MessageRequest &request) {
            QFile shown(hold + QStringLiteral(".shown"));
            EXPECT_TRUE(shown.open(QIODevice::WriteOnly));
            EXPECT_TRUE(RunUntil([&] { return QFileInfo::exists(hold); }, 120000));
            return scripted(request);
        });
    EXPECT_EQ(instance.Start(paths), SingleInstance::Role::Second);
    EXPECT_FALSE(instance.Listening());
    if (!hold.isEmpty())
        SetMessageResponder(scripted);
}

class SingleInstanceTest : public ::testing::Test
{
protected:
    SingleInstanceTest() : socket(dir.filePath(QStringLiteral("mw.socket"))) {}
    QTemporaryDir dir;
    QString socket;
};

TEST_F(SingleInstanceTest, SecondStartHandsOverItsFilesAndEnds)
{
    SingleInstance running(socket);
    ASSERT_EQ(running.Start({}), SingleInstance::Role::First);
    ASSERT_TRUE(running.Listening());
    // Only this user may even reach the socket.
    struct stat info {
    };
    ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);

    Touch(dir.filePath(QStringLiteral("Mine.mwr")));
    int activations = 0;
    QStringList imported;
    QObject::connect(&running, &SingleInstance::ActivateRequested, [&] { ++activations; });
    QObject::connect(&running, &SingleInstance::ImportRequested, [&](const QString &p) { imported << p; });

    // With a file named relative to its own folder: the running one imports it.
    std::unique_ptr<QProcess> second = StartCopy(socket, dir.path(), {QStringLiteral("Mine.mwr")});
    ASSERT_TRUE(RunUntil([&] { return second->state() == QProcess::NotRunning && !imported.isEmpty(); }))
        << second->readAll().toStdString();
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(imported, QStringList{dir.filePath(QStringLiteral("Mine.mwr"))});

    // Without files: it says why it ends, and the running one comes to the front.
    second = StartCopy(socket, dir.path(), {});
    ASSERT_TRUE(RunUntil([&] { return second->state() == QProcess::NotRunning && activations == 2; }));
    EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
    EXPECT_EQ(imported.size(), 1);
    EXPECT_EQ(running.QueuedCommands(), 0);
}

// A second start whose files the running program does not take says so in a box: which
// files, and why, so that the brewer can try again. The running program refuses them while
// a dialog is open and as many files wait as it holds; a list too long for the channel is
// never sent; a running program that is ending closes the connection without an answer.
TEST_F(SingleInstanceTest, FilesTheRunningProgramDoesNotTakeAreSaidToTheBrewer)
{
    const QString one = dir.filePath(QStringLiteral("Mine.mwr"));
    QStringList names;
    QString first;
    for (int i = 0; i < 700; ++i) {
        names << QStringLiteral("brew %1 ").arg(i, 3, 10, QLatin1Char('0')) + QString(90, QLatin1Char('x'))
                     + QStringLiteral(".mwr");
        if (i < 10)
            first += QStringLiteral("  ") + dir.filePath(names.last()) + QLatin1Char('\n');
    }
    const struct {
        const char *what;
        bool answers; // the running program takes texts, else it closes without an answer
        QStringList paths;
        QString box;
    } cases[] = {
        {"refused while a dialog is open",
         true,
         {QStringLiteral("Mine.mwr")},
         QStringLiteral("The file was not imported:\n  %1\nThe running Maltwright is busy with a dialog and has too "
                        "many files waiting. Try again once the dialog is closed.")
             .arg(one)},
        {"too many to hand over at once", true, names,
         QStringLiteral("700 files were not imported:\n%1  ... and 690 more\nThe list of files is too long to hand to "
                        "the running Maltwright at once. Start it with fewer files at a time.")
             .arg(first)},
        {"a running program that closes without an answer",
         false,
         {QStringLiteral("Mine.mwr"), QStringLiteral("Yours.mwr")},
         QStringLiteral("2 files were not imported:\n  %1\n  %2\nThe running Maltwright closed the connection "
                        "without an answer; it may be ending. Try again.")
             .arg(one, dir.filePath(QStringLiteral("Yours.mwr")))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int activations = 0;
        SingleInstance running(socket);
        QLocalServer ending;
        if (c.answers) {
            ASSERT_EQ(running.Start({}), SingleInstance::Role::First);
            running.Ready = [] { return false; }; // a dialog stays open
            QObject::connect(&running, &SingleInstance::ActivateRequested, [&] { ++activations; });
            QStringList waiting;
            for (int i = 0; i < SingleInstance::MaxQueuedPaths; ++i)
                waiting << QStringLiteral("/w/%1").arg(i);
            ASSERT_TRUE(running.Receive(CommandTextFor(waiting)));
            activations = 0;
        } else {
            ASSERT_TRUE(ending.listen(socket));
            QObject::connect(&ending, &QLocalServer::newConnection, [&] {
                while (QLocalSocket *connection = ending.nextPendingConnection()) {
                    connection->abort();
                    connection->deleteLater();
                }
            });
        }
        std::unique_ptr<QProcess> second = StartCopy(socket, dir.path(), c.paths, {.box = c.box});
        ASSERT_TRUE(RunUntil([&] { return second->state() == QProcess::NotRunning; }));
        EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
        EXPECT_EQ(activations, 0);
        EXPECT_EQ(running.QueuedPaths(), c.answers ? SingleInstance::MaxQueuedPaths : 0);
    }
}

// The notice that another Maltwright runs waits for the brewer, who may take a while to
// read it: meanwhile it keeps no other start waiting, and once it is read the running
// program still comes to the front, however long the running one lets a connection wait.
TEST_F(SingleInstanceTest, TheAlreadyRunningBoxHoldsUpNothing)
{
    SingleInstance running(socket);
    running.SetConnectionLimits(500, 16);
    ASSERT_EQ(running.Start({}), SingleInstance::Role::First);
    int activations = 0;
    QStringList imported;
    QObject::connect(&running, &SingleInstance::ActivateRequested, [&] { ++activations; });
    QObject::connect(&running, &SingleInstance::ImportRequested, [&](const QString &p) { imported << p; });
    Touch(dir.filePath(QStringLiteral("Mine.mwr")));

    const QString read = dir.filePath(QStringLiteral("read"));
    std::unique_ptr<QProcess> reading = StartCopy(socket, dir.path(), {}, {.hold = read});
    ASSERT_TRUE(RunUntil([&] { return QFileInfo::exists(read + QStringLiteral(".shown")); }))
        << reading->readAll().toStdString();
    ASSERT_TRUE(RunUntil([&] { return running.WaitingConnections() == 0; }));

    std::unique_ptr<QProcess> second = StartCopy(socket, dir.path(), {QStringLiteral("Mine.mwr")});
    ASSERT_TRUE(RunUntil([&] { return second->state() == QProcess::NotRunning && !imported.isEmpty(); }))
        << second->readAll().toStdString();
    EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
    EXPECT_EQ(activations, 1);

    Touch(read);
    ASSERT_TRUE(RunUntil([&] { return reading->state() == QProcess::NotRunning && activations == 2; }))
        << reading->readAll().toStdString();
    EXPECT_EQ(reading->exitCode(), 0) << reading->readAll().toStdString();
}

// A start that can take neither the start-up lock nor the socket says which, in this
// platform's terms, names the file, and ends without listening.
TEST_F(SingleInstanceTest, ALockOrSocketThatCannotBeMadeIsNamedAndEndsTheStart)
{
    {
        const QString missing = dir.filePath(QStringLiteral("no such folder/mw.socket"));
        SingleInstance instance(missing);
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Could not take the lock that lets only one Maltwright start at a time:\n"
                                    "  %1.lock\nThe lock file could not be made in that folder.")
                         .arg(missing),
                     vbOK, QStringLiteral("Fatal Error!"));
        EXPECT_EQ(instance.Start({}), SingleInstance::Role::Failed);
        EXPECT_FALSE(instance.Listening());
    }
    {
        // A local socket's path has a limit of about a hundred bytes; the lock's has none.
        QString folder = dir.path();
        while (folder.size() < 120)
            folder += QStringLiteral("/a folder deep down");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString tooLong = folder + QStringLiteral("/mw.socket");
        SingleInstance instance(tooLong);
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Could not open the local socket through which a second start reaches "
                                    "Maltwright:\n  %1\nIts folder may be missing or closed to this user, or the "
                                    "path too long.")
                         .arg(tooLong),
                     vbOK, QStringLiteral("Fatal Init Error"));
        EXPECT_EQ(instance.Start({}), SingleInstance::Role::Failed);
        EXPECT_FALSE(instance.Listening());
    }
}

TEST_F(SingleInstanceTest, StartsTogetherMakeExactlyOneRunningInstance)
{
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 3; ++i)
        starts.push_back(StartCopy(socket, dir.path(), {QStringLiteral("r%1.mwr").arg(i)}, {.race = true}));
    QStringList roles;
    ASSERT_TRUE(RunUntil([&] {
        for (const auto &p : starts)
            if (p->state() != QProcess::NotRunning)
                return false;
        return true;
    }));
    for (const auto &p : starts) {
        const QString output = QString::fromUtf8(p->readAll());
        EXPECT_EQ(p->exitCode(), 0) << output.toStdString();
        roles << (output.contains(QStringLiteral("ROLE=first")) ? QStringLiteral("first") : QStringLiteral("second"));
    }
    roles.sort();
    EXPECT_EQ(roles, (QStringList{"first", "second", "second"}));
}

TEST_F(SingleInstanceTest, LeftOverSocketFileIsTakenOver)
{
    Touch(socket);
    SingleInstance running(socket);
    ASSERT_EQ(running.Start({}), SingleInstance::Role::First);
    int activations = 0;
    QObject::connect(&running, &SingleInstance::ActivateRequested, [&] { ++activations; });
    const auto client = Write(socket, QByteArray("[ACTIVATE]", 11));
    EXPECT_TRUE(RunUntil([&] { return activations == 1; }));
}

TEST_F(SingleInstanceTest, OversizedOrUnfinishedTextsChangeNothing)
{
    SingleInstance running(socket);
    ASSERT_EQ(running.Start({}), SingleInstance::Role::First);
    int activations = 0;
    QObject::connect(&running, &SingleInstance::ActivateRequested, [&] { ++activations; });

    const auto flood = Write(socket, QByteArray(200 * 1024, '['));
    ASSERT_TRUE(RunUntil([&] { return flood->state() == QLocalSocket::UnconnectedState; }));
    const auto unfinished = Write(socket, "[ACTIVATE]"); // never closed by a NUL
    unfinished->disconnectFromServer();

    // The channel still works, and took nothing from the other two.
    const auto good = Write(socket, QByteArray("[ACTIVATE]", 11));
    ASSERT_TRUE(RunUntil([&] { return activations >= 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);
}

// Senders that connect and never end their command are closed: the oldest when more
// wait than allowed, every one when its time is up. The channel goes on working.
TEST_F(SingleInstanceTest, SendersThatNeverFinishAreClosed)
{
    SingleInstance running(socket);
    running.SetConnectionLimits(1500, 3);
    ASSERT_EQ(running.Start({}), SingleInstance::Role::First);
    int activations = 0;
    QObject::connect(&running, &SingleInstance::ActivateRequested, [&] { ++activations; });

    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 5; ++i) {
        silent.push_back(Write(socket, "[ACTIVATE]")); // never closed by a NUL
        ASSERT_TRUE(RunUntil([&] { return running.WaitingConnections() == qMin(i + 1, 3); }));
    }
    // The two oldest made room for the newest.
    ASSERT_TRUE(RunUntil([&] {
        return silent[0]->state() == QLocalSocket::UnconnectedState
               && silent[1]->state() == QLocalSocket::UnconnectedState;
    }));
    EXPECT_EQ(silent[4]->state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(running.WaitingConnections(), 3);

    // A sender that finishes is heard at once, however many wait.
    const auto good = Write(socket, QByteArray("[ACTIVATE]", 11));
    ASSERT_TRUE(RunUntil([&] { return activations == 1; }));

    // Time is up for the silent ones.
    ASSERT_TRUE(RunUntil([&] {
        for (const auto &s : silent)
            if (s->state() != QLocalSocket::UnconnectedState)
                return false;
        return running.WaitingConnections() == 0;
    }));
    EXPECT_EQ(activations, 1);
}

// Accepting a connection with no descriptor left closes the listener and removes its
// socket; it listens again once descriptors are free, so a later start still finds it.
TEST_F(SingleInstanceTest, ListensAgainAfterAcceptFails)
{
    SingleInstance running(socket);
    ASSERT_EQ(running.Start({}), SingleInstance::Role::First);
    int activations = 0;
    QObject::connect(&running, &SingleInstance::ActivateRequested, [&] { ++activations; });
    {
        // One command first, so that every class the next steps use has met the
        // sanitizer's type check: the check reads a class through a pipe of its own the
        // first time, which it cannot make while no descriptor is free.
        const auto first = Write(socket, QByteArray("[ACTIVATE]", 11));
        ASSERT_TRUE(RunUntil([&] { return activations == 1; }));
    }
    {
        // Every descriptor but one in use: the client takes it, and the listener has none
        // left to accept with.
        DescriptorsUsedUp used(1);
        QLocalSocket client;
        client.connectToServer(socket);
        ASSERT_TRUE(RunUntil([&] { return !running.Listening(); }, 5000)) << "the accept did not fail";
        EXPECT_FALSE(QFileInfo::exists(socket));
    }
    ASSERT_TRUE(RunUntil([&] { return running.Listening(); }));
    EXPECT_TRUE(QFileInfo::exists(socket));
    const auto good = Write(socket, QByteArray("[ACTIVATE]", 11));
    EXPECT_TRUE(RunUntil([&] { return activations == 2; }));
}

// A text past what may wait is answered as refused, and does nothing; the channel goes
// on taking texts that fit.
TEST_F(SingleInstanceTest, ATextPastWhatMayWaitIsAnsweredAsRefused)
{
    SingleInstance running(socket);
    ASSERT_EQ(running.Start({}), SingleInstance::Role::First);
    running.Ready = [] { return false; }; // a modal window stays open
    int activations = 0;
    QObject::connect(&running, &SingleInstance::ActivateRequested, [&] { ++activations; });
    QStringList paths;
    for (int i = 0; i < SingleInstance::MaxQueuedPaths * 3 / 4; ++i)
        paths << QStringLiteral("/no/%1").arg(i);
    const QByteArray imports = QStringLiteral("[IMPORT(%1)]").arg(paths.join(QLatin1Char(','))).toUtf8() + '\0';
    const auto answer = [&](const QByteArray &text) {
        const auto client = Write(socket, text);
        EXPECT_TRUE(RunUntil([&] { return client->bytesAvailable() > 0; }));
        return client->read(1);
    };
    const QByteArray taken(1, '\x06');
    const QByteArray refused(1, '\x15');
    EXPECT_EQ(answer(imports), taken);
    EXPECT_EQ(answer(imports), refused);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(running.QueuedPaths(), paths.size());
    EXPECT_EQ(answer(QByteArray("[ACTIVATE]", 11)), taken);
    EXPECT_EQ(activations, 2);
}

// While nothing happens the channel keeps no timer running, so an idle program sleeps;
// after a failed accept it tries again each second until it listens (above).
TEST_F(SingleInstanceTest, AnIdleChannelKeepsNoTimerRunning)
{
    SingleInstance running(socket);
    ASSERT_EQ(running.Start({}), SingleInstance::Role::First);
    const auto good = Write(socket, QByteArray("[ACTIVATE]", 11));
    int activations = 0;
    QObject::connect(&running, &SingleInstance::ActivateRequested, [&] { ++activations; });
    ASSERT_TRUE(RunUntil([&] { return activations == 1; }));
    QStringList active;
    for (const QTimer *timer : running.findChildren<QTimer *>())
        if (timer->isActive())
            active << QStringLiteral("%1 (%2 ms)").arg(timer->objectName()).arg(timer->interval());
    EXPECT_TRUE(active.isEmpty()) << active.join(QStringLiteral(", ")).toStdString();
}

} // namespace

// Every copy of the program a user starts opens that user's database, so the running
// program is found by the database, whatever folder the copy was started from.
TEST(SingleInstanceSocket, FollowsTheUsersDatabase)
{
    const QByteArray kept = qgetenv("XDG_DATA_HOME");
    QTemporaryDir a;
    QTemporaryDir b;
    qputenv("XDG_DATA_HOME", a.path().toUtf8());
    const QString first = SingleInstance::DefaultSocketPath();
    qputenv("XDG_DATA_HOME", b.path().toUtf8());
    const QString other = SingleInstance::DefaultSocketPath();
    qputenv("XDG_DATA_HOME", a.path().toUtf8());
    const QString again = SingleInstance::DefaultSocketPath();
    qputenv("XDG_DATA_HOME", kept);
    EXPECT_NE(first, other);
    EXPECT_EQ(first, again);
}
