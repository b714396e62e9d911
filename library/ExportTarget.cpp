#include "library/ExportTarget.h"

#include "core/FileInPlace.h"
#include "core/FileToWrite.h"
#include "library/ExchangeFile.h"
#include "library/ExportWorkingFile.h"
#include "library/OtherNames.h"
#include "library/SqliteLocks.h"
#include "platform/Database.h"
#include "platform/SystemErrorText.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::function<void(ExportTurn)> g_turnHook;

static_assert(kWorkingLockByte == kSqlitePendingByte + kSqliteLockBytes);

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the file the name names, to lock and read it: for writing where this user may,
// as an exclusive lock needs, else for reading. Without waiting (the name may name a FIFO
// by now), and never as a controlling terminal.
int OpenNamed(int folder, const QByteArray &name, bool &writable)
{
    const int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::openat(folder, name.constData(), O_RDWR | flags);
    writable = fd >= 0;
    if (fd < 0 && errno != ENOENT)
        fd = ::openat(folder, name.constData(), O_RDONLY | flags);
    return fd;
}

// Takes SQLite's reserved lock of the file open at fd, as a SQLite program does before it
// begins a change: false where another process holds it (one is changing the file).
bool TakeSqliteReservedLock(int fd)
{
    return SetByteLock(fd, kSqliteReservedByte, F_WRLCK);
}

// Another process holds a lock of SQLite's bytes of the file open at fd that a lock of
// type would meet: for F_RDLCK a write lock (a change under way), for F_WRLCK any (a
// connection in the file); none where the file system cannot tell.
std::optional<bool> OthersSqliteLock(int fd, short type)
{
    return OthersLock(fd, kSqlitePendingByte, kSqliteLockBytes, type);
}

enum class Sqlite { Quiet, Changing, Unfinished };

// What SQLite programs do with the file open at fd (-1: none has the name), named name in
// folder: a change under way (a write lock of another's, a journal beside the file with a
// program in it, or where locks cannot tell), or a program in it in WAL mode (its lock of
// the log's shared memory, or where the file is in WAL mode any lock of the file, which it
// takes before it opens the log and holds until it closes it: whether it only reads or changes the file, its log would
// stay beside a new file, and SQLite would lay its pages over the new file); a change left
// unfinished (a journal beside it, or a log holding committed changes the file lacks, no
// one in the file: looked at twice, so that a change that ended and a next one that began
// in between are not taken for one; or either without its file) or nothing.
Sqlite SqliteState(int fd, int folder, const QByteArray &name)
{
    if (OthersInLog(folder, name))
        return Sqlite::Changing;
    if (fd < 0)
        return JournalBeside(fd, folder, name) ? Sqlite::Unfinished : Sqlite::Quiet;
    if (OthersSqliteLock(fd, F_RDLCK).value_or(false)
        || (InWalMode(fd, folder, name) && OthersSqliteLock(fd, F_WRLCK).value_or(false)))
        return Sqlite::Changing;
    if (!JournalBeside(fd, folder, name))
        return Sqlite::Quiet;
    if (OthersSqliteLock(fd, F_WRLCK).value_or(true))
        return Sqlite::Changing;
    return JournalBeside(fd, folder, name) && !OthersSqliteLock(fd, F_RDLCK).value_or(true) ? Sqlite::Unfinished
                                                                                            : Sqlite::Changing;
}

// Removes what a program in WAL mode left beside the file name where none is in it and its
// log holds nothing the file lacks (a program killed after it read the file, or inside a
// change it never committed, or one that kept its log as it ended): SQLite would take them
// for the new file's own. A log holding changes the file lacks is refused before
// (JournalBeside).
void RemoveIdleLog(int folder, const QByteArray &name)
{
    for (const char *suffix : {"-wal", "-shm"}) {
        struct stat info {
        };
        const QByteArray beside = name + suffix;
        if (::fstatat(folder, beside.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(folder, beside.constData(), 0);
    }
}

[[noreturn]] void RefuseUnfinishedTarget(const QFileInfo &target)
{
    CannotWriteExport(target.filePath(), UnfinishedReason());
}

} // namespace

ExportTarget::ExportTarget(const QFileInfo &target, int folder, bool locks, ExportWaitTime &waited)
    : m_target(target), m_folder(folder), m_waited(waited), m_name(QFile::encodeName(target.fileName())), m_locks(locks)
{
    ExchangeWait wait(target.filePath(), FileUse::Write, m_waited);
    for (;;) {
        bool writable = false;
        m_fd.reset(OpenNamed(m_folder, m_name, writable));
        m_openError = m_fd.get() < 0 ? errno : 0;
        ReachExportTurn(ExportTurn::TargetOpened);
        struct stat opened {
        };
        const bool plain = m_fd.get() >= 0 && ::fstat(m_fd.get(), &opened) == 0 && S_ISREG(opened.st_mode);
        bool locked = false;
        if (plain && locks && writable) {
            const WorkingLock lock = LockWorkingFileExclusively(m_fd.get());
            // Another export, or a SQLite program changing the file.
            if (lock == WorkingLock::HeldByAnother
                || (lock == WorkingLock::Taken && !TakeSqliteReservedLock(m_fd.get()))) {
                m_fd.reset();
                wait();
                continue;
            }
            locked = lock == WorkingLock::Taken;
        }
        if (!locked && !m_mutexTried) {
            // Nothing to lock: the exports of this machine take turns, and this one looks
            // again once it has its turn.
            m_fd.reset();
            while (BindMutex() == Mutex::HeldByAnother)
                wait();
            m_mutexTried = true;
            continue;
        }
        if (m_fd.get() >= 0 && !plain) {
            // Not a plain file (a folder, a FIFO): held by its name alone.
            m_fd.reset();
            m_openError = EISDIR;
        }
        // The name still names the file opened: another export may have put its own in
        // place meanwhile.
        struct stat named {
        };
        const bool there = ::fstatat(m_folder, m_name.constData(), &named, 0) == 0;
        if (m_fd.get() >= 0 && !(there && SameFile(named, opened))) {
            m_fd.reset();
            wait.Check();
            continue;
        }
        const Sqlite sqlite = SqliteState(m_fd.get(), m_folder, m_name);
        if (sqlite == Sqlite::Unfinished)
            RefuseUnfinishedTarget(target);
        if (sqlite == Sqlite::Changing) {
            m_fd.reset();
            wait();
            continue;
        }
        if (there) {
            m_seen = named;
            m_seenList = AccessListNamed(m_folder, m_name, named);
        }
        struct stat entry {
        };
        m_named = ::fstatat(m_folder, m_name.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0;
        return;
    }
}

ExportTarget::Mutex ExportTarget::BindMutex()
{
    struct stat info {
    };
    if (::fstat(m_folder, &info) != 0)
        return Mutex::NoMutex;
    const QByteArray key =
        QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino)) + '/' + m_name;
    // The first byte 0: a name in the abstract namespace, no file.
    const QByteArray name =
        QByteArray(1, '\0') + "Maltwright export " + QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    FileDescriptor socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0)
        return Mutex::NoMutex;
    if (::bind(socket.get(), reinterpret_cast<const sockaddr *>(&address),
               socklen_t(offsetof(sockaddr_un, sun_path) + name.size()))
        == 0) {
        m_mutex = std::move(socket);
        return Mutex::Bound;
    }
    return errno == EADDRINUSE ? Mutex::HeldByAnother : Mutex::NoMutex;
}

void ExportTarget::RefuseUnwritable(bool append) const
{
    if (!m_seen)
        return; // a new file
    const QString path = m_target.filePath();
    if (const QString reason = UnwritableReason(*m_seen, m_folder, m_name); !reason.isEmpty())
        CannotWriteExport(path, reason);
    if (!append || m_fd.get() >= 0)
        return;
    CannotWriteExport(path, m_openError == EMFILE || m_openError == ENFILE // nothing wrong with the file
                                ? SystemErrorText(m_openError)
                                : m_openError == EACCES
                                      ? QStringLiteral("You may not read it, so nothing can be added to it.")
                                      : QStringLiteral("It cannot be read: %1").arg(SystemErrorText(m_openError)));
}

Database ExportTarget::ReadExchangeFile(const QString &path) const
{
    RefuseUnwritable(true);
    // What lies beside its other names is not seen here, and they would keep it as it is.
    if (HasOtherNames(m_fd.get()))
        CannotWriteExport(path, OtherNamesReason(FileUse::Write));
    try {
        return OpenExchangeDescriptor(m_fd.get(), path);
    } catch (const ExchangeFileError &e) {
        // A file that could not be read is not said to be no exchange file.
        if (e.unread())
            CannotWriteExport(path, e.description());
        throw;
    }
}

ModeAndGroup ExportTarget::Mode() const
{
    if (!m_seen)
        return ModeInPlace(m_folder, nullptr);
    const ExistingFile seen{*m_seen, m_seenList};
    return ModeInPlace(m_folder, &seen);
}

bool ExportTarget::Unchanged() const
{
    struct stat now {
    };
    const bool there = ::fstatat(m_folder, m_name.constData(), &now, 0) == 0;
    return there ? m_seen && UnchangedSince(*m_seen, now) : !m_seen;
}

void ExportTarget::AwaitOtherPrograms()
{
    ExchangeWait wait(m_target.filePath(), FileUse::Write, m_waited);
    for (;;) {
        // The file the name names now, through the descriptor held where it is that one.
        struct stat named {
        }, held{};
        int fd = m_fd.get();
        m_looked.reset();
        if (::fstatat(m_folder, m_name.constData(), &named, 0) != 0 || !S_ISREG(named.st_mode)) {
            fd = -1;
        } else if (fd < 0 || ::fstat(fd, &held) != 0 || !SameFile(held, named)) {
            bool writable = false;
            m_looked.reset(OpenNamed(m_folder, m_name, writable));
            fd = m_looked.get();
        }
        // SQLite's pending lock, from this look to the rename: no SQLite program begins to
        // read the file (it is told the database is locked), so none opens its log then.
        // Another's pending or exclusive lock: a change under way.
        const bool pending = fd < 0 || !m_locks || SetByteLock(fd, kSqlitePendingByte, F_WRLCK);
        const Sqlite sqlite = pending ? SqliteState(fd, m_folder, m_name) : Sqlite::Changing;
        if (sqlite == Sqlite::Quiet) {
            RemoveIdleLog(m_folder, m_name);
            m_lastLook = m_locks ? fd : -1;
            return;
        }
        if (fd >= 0 && m_locks && pending)
            SetByteLock(fd, kSqlitePendingByte, F_UNLCK); // the program in it may end its change
        if (sqlite == Sqlite::Unfinished)
            RefuseUnfinishedTarget(m_target);
        wait();
    }
}

WalModeLeft ExportTarget::LeaveWalMode() const
{
    if (m_lastLook < 0 || !WalHeader(m_lastLook))
        return WalModeLeft();
    static const unsigned char rollback[2] = {1, 1};
    // Where it cannot be written (a file this user may only read), it stays in WAL mode.
    if (::pwrite(m_lastLook, rollback, sizeof rollback, kVersionsAt) != ssize_t(sizeof rollback))
        return WalModeLeft();
    return WalModeLeft(m_lastLook);
}

WalModeLeft::~WalModeLeft()
{
    static const unsigned char wal[2] = {2, 2};
    if (m_fd >= 0) [[maybe_unused]]
        const ssize_t wrote = ::pwrite(m_fd, wal, sizeof wal, kVersionsAt);
}

void SetExportTurnHook(std::function<void(ExportTurn)> hook)
{
    g_turnHook = std::move(hook);
}

void ReachExportTurn(ExportTurn point)
{
    if (g_turnHook)
        g_turnHook(point);
}
