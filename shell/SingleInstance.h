#pragma once
// One running Maltwright per user and program folder, and the command channel through
// which other programs tell it what to do.
//
// The running program listens on a local socket in the user's runtime folder (a
// private folder; the socket itself is for the user only, and every connection's peer
// must be the same user). A starting program that finds it sends its command text (see
// shell/CommandChannel.h) there and ends, after saying so when the running program did not
// take its files; a lock file beside the socket lets only one starting program at a time
// make that test.
//
// Received texts are parsed at once. The main window is asked to come to the front
// after every text that is not blank; IMPORT commands wait in a queue and run, oldest
// first, only while Ready() says no modal window is open. Each IMPORT parameter that
// names a file is handed to ImportRequested; those that do not are reported, one box
// for each run of the queue. What waits is bounded: a text whose imports would pass the
// bounds is refused whole, does nothing, and its sender is answered so (NAK, 0x15,
// instead of ACK, 0x06).
//
// A connection has a few seconds to send its text, and only a few may wait at once
// (the oldest is closed for a new one), so senders that never finish cannot use up the
// program's descriptors. Should the listener still fail (accepting a connection with
// no descriptor left closes it), it listens again once it can.
#include "shell/CommandChannel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &socketPath = DefaultSocketPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket of this user and this program folder.
    static QString DefaultSocketPath();

    enum class Role {
        First,  // this is the running program; the channel listens
        Second, // another one runs and has been given the command; end now
        Failed, // the lock or the socket could not be made (a box named it); end now
    };
    // Makes the single-instance test. A second start hands over an IMPORT of paths
    // (made absolute) and reports them when they are not taken, or, without paths, tells
    // the user that only one instance can run and then sends ACTIVATE.
    Role Start(const QStringList &paths);
    bool Listening() const;

    // True when queued commands may run. Default: no modal window is open.
    std::function<bool()> Ready;

    // The bounds of what waits: the paths of the queued imports, in number and in
    // characters. A second start's text (64 KiB at most) fits, unless it names more than
    // 4,096 paths, nearly all then shorter than 16 characters.
    static constexpr int MaxQueuedPaths = 4096;
    static constexpr qsizetype MaxQueuedChars = qsizetype(1) << 20;

    // Parses a received command text: activation at once, imports queued. False when it
    // was refused because its imports would pass the bounds; nothing happened then.
    bool Receive(const QString &text);
    // Runs the queued commands when Ready() allows (the queue timer's tick).
    void RunQueue();
    int QueuedCommands() const { return int(m_queue.size()); }
    int QueuedPaths() const { return m_queuedPaths; }
    qsizetype QueuedChars() const { return m_queuedChars; }

    // Hands every path that names a file to ImportRequested, in order, and reports the
    // others. For the command line and for files dropped on the main window.
    void ImportFiles(const QStringList &paths);

    // How long a connection may take to send its text, and how many may wait for theirs
    // at once. Tests shorten them.
    void SetConnectionLimits(int readTimeoutMs, int maxWaiting);
    // The connections whose text has not come yet.
    int WaitingConnections() const { return int(m_waiting.size()); }

signals:
    void ActivateRequested();
    void ImportRequested(const QString &path);

private:
    // A second start's part: its files, or else (after saying that only one instance runs)
    // an activation, to the running program; files it does not take are reported.
    void HandOver(std::unique_ptr<QLocalSocket> running, const QStringList &paths);
    bool Listen();
    // Starts the tries to listen again once the listener has closed.
    void WatchListener();
    void ListenAgain();
    void Accept();
    void Read(QLocalSocket *socket);
    void Drop(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
    QTimer *m_queueTimer = nullptr;
    QTimer *m_listenTimer = nullptr;
    QList<QLocalSocket *> m_waiting; // oldest first
    int m_readTimeoutMs = 5000;
    int m_maxWaiting = 16;
    QList<ChannelCommand> m_queue; // imports only: other commands do nothing
    int m_queuedPaths = 0;
    qsizetype m_queuedChars = 0;
    bool m_running = false;
};
