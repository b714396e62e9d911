#include "shell/SingleInstance.h"

#include "platform/BusyWait.h"
#include "platform/MessageBox.h"
#include "platform/UserDatabase.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <utility>

namespace {

// A command text is a line or two; anything longer is not one of ours.
constexpr qsizetype kMaxCommandBytes = 64 * 1024;
constexpr int kWaitMs = 5000;
constexpr int kLockWaitMs = 30000;
const char kAcknowledged = '\x06';
const char kRefused = '\x15';
const QString kImport = QStringLiteral("IMPORT");

// The other end of a connection runs as this user.
bool PeerIsThisUser(const QLocalSocket &socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == geteuid();
}

std::unique_ptr<QLocalSocket> ConnectTo(const QString &socketPath)
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(socketPath);
    if (!socket->waitForConnected(kWaitMs) || !PeerIsThisUser(*socket))
        return nullptr;
    return socket;
}

// How a command text fared on its way to the running program.
enum class Delivery {
    Taken,
    Unanswered, // no answer in time: the running program, busy, has the whole text and takes it when it can
    Refused,    // too much waits already (NAK)
    TooLong,    // more than a command text may hold: never sent
    Lost,       // the connection closed before the text was through or answered
};

// Sends the text, closed by a NUL, and waits for the listener to take it.
Delivery Deliver(QLocalSocket &socket, const QString &text)
{
    QByteArray message = text.toUtf8();
    message.append('\0');
    if (message.size() > kMaxCommandBytes)
        return Delivery::TooLong;
    if (socket.write(message) != message.size())
        return Delivery::Lost;
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kWaitMs))
            return Delivery::Lost; // a text cut short does nothing
    if (!socket.waitForReadyRead(kWaitMs))
        return socket.state() == QLocalSocket::ConnectedState ? Delivery::Unanswered : Delivery::Lost;
    const QByteArray answer = socket.read(1);
    return answer == QByteArray(1, kAcknowledged) ? Delivery::Taken
           : answer == QByteArray(1, kRefused)    ? Delivery::Refused
                                                  : Delivery::Lost;
}

// Why the files of a hand-over were not imported; empty when they were, or will be.
QString WhyNotImported(Delivery delivery)
{
    switch (delivery) {
    case Delivery::Refused:
        return QStringLiteral("The running Maltwright is busy with a dialog and has too many files waiting. Try again "
                              "once the dialog is closed.");
    case Delivery::TooLong:
        return QStringLiteral("The list of files is too long to hand to the running Maltwright at once. Start it with "
                              "fewer files at a time.");
    case Delivery::Lost:
        return QStringLiteral("The running Maltwright closed the connection without an answer; it may be ending. Try "
                              "again.");
    case Delivery::Taken:
    case Delivery::Unanswered:
        break;
    }
    return {};
}

} // namespace

SingleInstance::SingleInstance(const QString &socketPath, QObject *parent) : QObject(parent), m_socketPath(socketPath)
{
    Ready = [] { return QApplication::activeModalWidget() == nullptr; };
    m_queueTimer = new QTimer(this);
    m_queueTimer->setObjectName(QStringLiteral("tmrProcessCommands"));
    m_queueTimer->setInterval(250);
    // A tick runs the queue from the next pass of the event loop: a box's loop ends in the
    // middle of the pass whose click closed it, and the command that showed the box goes on
    // first, to its end or into a wait that holds the queue.
    connect(m_queueTimer, &QTimer::timeout, this, &SingleInstance::RunQueue, Qt::QueuedConnection);
    m_listenTimer = new QTimer(this);
    m_listenTimer->setObjectName(QStringLiteral("tmrListenAgain"));
    m_listenTimer->setInterval(1000);
    connect(m_listenTimer, &QTimer::timeout, this, &SingleInstance::ListenAgain);
    // A sender waits while the program is busy with input held (an export waiting for its
    // file): its text is taken afterwards, as the brewer's keys are.
    HoldMessagesWhileBusy(this);
}

void SingleInstance::SetConnectionLimits(int readTimeoutMs, int maxWaiting)
{
    m_readTimeoutMs = readTimeoutMs;
    m_maxWaiting = qMax(1, maxWaiting);
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString SingleInstance::DefaultSocketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // One running program per database: every copy of the program a user starts opens
    // that user's database, so a second start of any copy hands its command over.
    const QByteArray database = QFileInfo(UserDatabasePath()).absoluteFilePath().toUtf8();
    const QString key =
        QString::fromLatin1(QCryptographicHash::hash(database, QCryptographicHash::Sha1).toHex().left(16));
    return folder + QStringLiteral("/Maltwright-") + key + QStringLiteral(".socket");
}

SingleInstance::Role SingleInstance::Start(const QStringList &paths)
{
    // Only one starting program at a time makes the test, so two started together
    // cannot both become the running one.
    const QString lockPath = m_socketPath + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0); // a lock left by a program that died is stale by its process
    if (!lock.tryLock(kLockWaitMs)) {
        const QString why =
            lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("Another start of Maltwright held it for %1 seconds.").arg(kLockWaitMs / 1000)
                : QStringLiteral("The lock file could not be made in that folder.");
        MsgBox(QStringLiteral("Could not take the lock that lets only one Maltwright start at a time:\n  %1\n%2")
                   .arg(lockPath, why),
               vbOKOnly, QStringLiteral("Fatal Error!"));
        return Role::Failed;
    }
    if (std::unique_ptr<QLocalSocket> running = ConnectTo(m_socketPath)) {
        // This start will not listen: other starts need not wait while a box waits for the brewer.
        lock.unlock();
        HandOver(std::move(running), paths);
        return Role::Second;
    }
    if (!Listen()) {
        MsgBox(QStringLiteral("Could not open the local socket through which a second start reaches Maltwright:\n"
                              "  %1\nIts folder may be missing or closed to this user, or the path too long.")
                   .arg(m_socketPath),
               vbOKOnly, QStringLiteral("Fatal Init Error"));
        return Role::Failed;
    }
    return Role::First;
}

void SingleInstance::HandOver(std::unique_ptr<QLocalSocket> running, const QStringList &paths)
{
    if (paths.isEmpty()) {
        // The running program closes a connection kept open while the brewer reads the box.
        running.reset();
        MsgBox(QStringLiteral("Another instance of Maltwright is already running.\nOnly one instance can run at a "
                              "time."),
               vbOKOnly, QStringLiteral("Already Running"));
        if ((running = ConnectTo(m_socketPath)))
            Deliver(*running, CommandTextFor({}));
        return;
    }
    QStringList absolute;
    for (const QString &p : paths)
        absolute << QFileInfo(ExistingImportFile(p).value_or(p)).absoluteFilePath();
    if (const QString why = WhyNotImported(Deliver(*running, CommandTextFor(absolute))); !why.isEmpty())
        ReportFilesNotImported(absolute, why);
}

bool SingleInstance::Listening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::Listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered there: a socket file left by a program that ended abnormally.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::Accept);
    // A failed accept closes the listener without a signal: look each time the program
    // goes back to waiting, and only then try again each second (an idle program sleeps).
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &SingleInstance::WatchListener,
                Qt::UniqueConnection);
    return true;
}

// A failed accept (no descriptor left) closes the listener and removes its socket file;
// a later start would not find this program and fail on its database. So the socket
// comes back as soon as it can, by the test a starting program makes.
void SingleInstance::WatchListener()
{
    if (m_server != nullptr && !m_server->isListening() && !m_listenTimer->isActive())
        m_listenTimer->start();
}

void SingleInstance::ListenAgain()
{
    if (m_server == nullptr || m_server->isListening()) {
        m_listenTimer->stop();
        return;
    }
    QLockFile lock(m_socketPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return; // a starting program is making its test; the next tick tries again
    if (ConnectTo(m_socketPath))
        return; // another program took the name meanwhile; it cannot open the database and ends
    QLocalServer::removeServer(m_socketPath);
    if (m_server->listen(m_socketPath))
        m_listenTimer->stop();
}

void SingleInstance::Accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        // The oldest sender still silent makes room.
        while (m_waiting.size() >= m_maxWaiting)
            Drop(m_waiting.front());
        m_waiting << socket;
        connect(socket, &QObject::destroyed, this, [this, socket] { m_waiting.removeOne(socket); });
        QTimer::singleShot(m_readTimeoutMs, socket, [this, socket] {
            if (m_waiting.contains(socket))
                Drop(socket);
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        Read(socket);
    }
}

void SingleInstance::Drop(QLocalSocket *socket)
{
    m_waiting.removeOne(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void SingleInstance::Read(QLocalSocket *socket)
{
    if (!m_waiting.contains(socket))
        return;
    const QByteArray pending = socket->peek(qMin(socket->bytesAvailable(), kMaxCommandBytes + 1));
    const qsizetype end = pending.indexOf('\0');
    if (end < 0) {
        if (pending.size() > kMaxCommandBytes)
            Drop(socket);
        return;
    }
    m_waiting.removeOne(socket);
    QByteArray message = socket->read(end + 1);
    message.chop(1);
    const bool taken = Receive(QString::fromUtf8(message));
    socket->write(QByteArray(1, taken ? kAcknowledged : kRefused));
    socket->flush();
    socket->disconnectFromServer();
}

bool SingleInstance::Receive(const QString &text)
{
    const QList<ChannelCommand> commands = ParseCommandText(text);
    if (commands.isEmpty())
        return true;
    // Only imports wait (ACTIVATE acts now, other verbs do nothing), and only as many as
    // the bounds allow: a sender cannot make the program hold more.
    QList<ChannelCommand> imports;
    qsizetype paths = m_queuedPaths;
    qsizetype chars = m_queuedChars;
    for (const ChannelCommand &command : commands) {
        if (command.Verb != kImport || command.Parameters.isEmpty())
            continue;
        paths += command.Parameters.size();
        for (const QString &p : command.Parameters)
            chars += p.size();
        if (paths > MaxQueuedPaths || chars > MaxQueuedChars)
            return false;
        imports << command;
    }
    m_queue << imports;
    m_queuedPaths = int(paths);
    m_queuedChars = chars;
    emit ActivateRequested();
    if (!m_queue.isEmpty())
        m_queueTimer->start();
    return true;
}

void SingleInstance::RunQueue()
{
    if (m_queue.isEmpty()) {
        m_queueTimer->stop();
        return;
    }
    // An import shows dialogs, whose event loops tick this timer again.
    if (m_running || (Ready && !Ready()))
        return;
    m_running = true;
    struct Done {
        bool &running;
        ~Done() { running = false; }
    } done{m_running};
    // Commands arriving meanwhile wait for a later tick. The batch's files that are not
    // found are reported together.
    const QList<ChannelCommand> batch = std::exchange(m_queue, {});
    m_queuedPaths = 0;
    m_queuedChars = 0;
    QStringList paths;
    for (const ChannelCommand &command : batch)
        paths << command.Parameters;
    ImportFiles(paths);
    if (m_queue.isEmpty())
        m_queueTimer->stop();
}

void SingleInstance::ImportFiles(const QStringList &paths)
{
    ImportExistingFiles(paths, [this](const QString &file) { emit ImportRequested(file); });
}
