#include "library/SqliteReading.h"

#include "library/ExchangeWait.h"
#include "library/ExportWorkingFile.h"
#include "library/OtherNames.h"
#include "library/SqliteLocks.h"
#include "platform/FollowLinks.h"
#include "platform/WorkingFileLock.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A read lock of length bytes from at of the file open at fd. A share whose server refuses
// every lock as if another process held it has none (RefusesEveryLock): the file is read
// there as where there are no locks. (Asking who holds the bytes instead would take a
// writer that let go just then for such a share.)
ByteLock ReadLock(int fd, off_t at, off_t length)
{
    const ByteLock lock = SetByteLocks(fd, at, length, F_RDLCK);
    if (lock != ByteLock::HeldByAnother)
        return lock;
    return RefusesEveryLock(fd) ? ByteLock::NoLocks : ByteLock::HeldByAnother;
}

// SQLite's shared lock of the file open at fd, taken as its unix file layer takes it: the
// pending byte read-locked first (a program about to write the file holds it
// write-locked), then the shared bytes, then the pending byte let go.
ByteLock TakeSharedLock(int fd)
{
    const ByteLock pending = ReadLock(fd, kSqlitePendingByte, 1);
    if (pending != ByteLock::Taken)
        return pending;
    const ByteLock shared = ReadLock(fd, kSqliteSharedFirst, kSqliteSharedBytes);
    SetByteLocks(fd, kSqlitePendingByte, 1, F_UNLCK);
    return shared;
}

// The shared lock held until the look ends, on every way out.
class SharedLockHeld
{
public:
    explicit SharedLockHeld(int fd) : m_fd(fd) {}
    ~SharedLockHeld() { SetByteLocks(m_fd, kSqlitePendingByte, kSqliteLockBytes, F_UNLCK); }
    SharedLockHeld(const SharedLockHeld &) = delete;
    SharedLockHeld &operator=(const SharedLockHeld &) = delete;

private:
    int m_fd;
};

// A journal begun beside the file open at fd (in rollback mode) with no program holding the
// reserved lock, looked at twice, so that a change that ended and the next that began in
// between are not taken for one. A program inside its change holds that lock (whatever its
// journal shows: with synchronous off its journal bears the mark from the start).
bool HotJournal(int fd, int folder, const QByteArray &name)
{
    for (int look = 0; look < 2; ++look)
        if (!MarkedJournalBeside(folder, name) || OthersLock(fd, kSqliteReservedByte, 1, F_WRLCK).value_or(true))
            return false;
    return true;
}

// The log whose shared memory is open at shm holds nothing the file lacks: the wal-index
// header (two copies of 48 bytes, which a writer writes one after the other) is set up and
// whole, and its last frame (at 16 of a copy) is the last one a checkpoint put into the
// file (at 96). SQLite keeps them in the machine's byte order.
bool LogInFile(int shm)
{
    unsigned char index[100];
    if (::pread(shm, index, sizeof index, 0) != ssize_t(sizeof index))
        return false;
    if (std::memcmp(index, index + 48, 48) != 0 || index[12] == 0)
        return false;
    quint32 last = 0, backfilled = 0;
    std::memcpy(&last, index + 16, sizeof last);
    std::memcpy(&backfilled, index + 96, sizeof backfilled);
    return last == backfilled;
}

// The file and what lies beside it, as a look after the read compares them.
struct Seen {
    std::optional<struct stat> file, log, shm;
};

std::optional<struct stat> StatOf(int folder, const QByteArray &name)
{
    struct stat info {
    };
    if (::fstatat(folder, name.constData(), &info, 0) != 0)
        return std::nullopt;
    return info;
}

Seen Look(int fd, int folder, const QByteArray &name)
{
    Seen seen;
    struct stat info {
    };
    if (::fstat(fd, &info) == 0)
        seen.file = info;
    seen.log = StatOf(folder, name + "-wal");
    seen.shm = StatOf(folder, name + "-shm");
    return seen;
}

bool Same(const std::optional<struct stat> &a, const std::optional<struct stat> &b)
{
    return a && b ? UnchangedSince(*a, *b) : !a && !b;
}

bool Same(const Seen &a, const Seen &b)
{
    return Same(a.file, b.file) && Same(a.log, b.log) && Same(a.shm, b.shm);
}

[[noreturn]] void RefuseUnfinished(const QString &path)
{
    CannotReadExchangeFile(path, UnfinishedReason());
}

// One look and, where the file can be read now, the read: false where a program is
// writing the file or working in its log (the locks are let go before the caller waits).
bool TryRead(int fd, int folder, const QByteArray &name, const QString &path, const std::function<void()> &read)
{
    // What lies beside its other names is not seen here, nor a program working in a log
    // there, which may write the file while it is read.
    if (HasOtherNames(fd))
        CannotReadExchangeFile(path, OtherNamesReason(FileUse::Read));
    const ByteLock lock = TakeSharedLock(fd);
    if (lock == ByteLock::HeldByAnother)
        return false;
    if (lock == ByteLock::NoLocks) {
        // Its pages may be half written, and nothing tells whether a program is in it.
        if (JournalBeside(fd, folder, name))
            RefuseUnfinished(path);
        read();
        return true;
    }
    const SharedLockHeld held(fd);
    if (!InWalMode(fd, folder, name)) {
        if (HotJournal(fd, folder, name))
            RefuseUnfinished(path);
        read();
        return true;
    }
    const FileDescriptor shm = OpenBeside(folder, name, "-shm");
    if (OthersInLog(shm.get())) {
        // A checkpoint under way, or changes in the log the file lacks: a program is working
        // in the file.
        if (SetByteLocks(shm.get(), kLogFirstReadMark, 1, F_RDLCK) != ByteLock::Taken || !LogInFile(shm.get()))
            return false;
        read();
        return true;
    }
    // No one in the log: a program that comes while it is looked at and the file read could
    // write its log, or put it into the file. Where the shared memory is there, the first
    // read mark keeps it from the file; the look after the read sees what it did.
    const Seen before = Look(fd, folder, name);
    if (JournalBeside(fd, folder, name)) {
        if (OthersInLog(folder, name))
            return false; // a program came into it meanwhile
        RefuseUnfinished(path);
    }
    if (shm.get() >= 0 && SetByteLocks(shm.get(), kLogFirstReadMark, 1, F_RDLCK) == ByteLock::HeldByAnother)
        return false;
    read();
    // Asked through the descriptor that holds the read mark, which its own lock does not meet;
    // shared memory made meanwhile is seen as a change.
    return !OthersInLog(shm.get()) && Same(before, Look(fd, folder, name));
}

} // namespace

SqliteFileName SqliteNameOf(const QString &path)
{
    SqliteFileName named;
    const LinkEnd end = FollowLinks(path);
    if (end.Error != 0) {
        named.Error = end.Error;
        if (end.NotFollowed)
            named.LinkRefusal = end.Refusal;
        return named;
    }
    named.Folder.reset(::open(end.Folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    named.Error = named.Folder.get() < 0 ? errno : 0;
    named.Name = end.Name;
    return named;
}

void ReadAsSqliteReader(int fd, int folder, const QByteArray &name, const QString &path,
                        const std::function<void()> &read)
{
    ExportWaitTime waited;
    ExchangeWait wait(path, FileUse::Read, waited);
    for (;;) {
        if (!TryRead(fd, folder, name, path, read))
            wait();
        else if (!HasOtherNames(fd))
            return;
        // A name came while it was read: the next try refuses it.
    }
}
