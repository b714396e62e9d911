/*
 * Wraps fcntl open-file-description locks so callers can take or test SQLite's lock bytes without
 * waiting. Helpers find the journal, log and shared memory beside a database by opening its name
 * plus a suffix relative to a folder descriptor. They also tell whether the file is in WAL mode
 * and whether a rollback journal or log still holds changes, and they compare two stat results to
 * detect any change in between.
 */
#include "library/SqliteLocks.h"

#include "library/SqliteLog.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ByteLock SetByteLocks(int fd, off_t at, off_t length, short type)
{
    struct flock lock {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = length;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return ByteLock::Taken;
    // EAGAIN or EACCES means a holder blocked the lock; any other error is taken to mean this file
    // system has no locks.
    return errno == EAGAIN || errno == EACCES ? ByteLock::HeldByAnother : ByteLock::NoLocks;
}

bool SetByteLock(int fd, off_t at, short type)
{
    // NoLocks also counts as success, so callers go on where there are no locks.
    return SetByteLocks(fd, at, 1, type) != ByteLock::HeldByAnother;
}

std::optional<bool> OthersLock(int fd, off_t at, off_t length, short type)
{
    struct flock lock {
    };
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = at;
    lock.l_len = length;
    // F_OFD_GETLK replaces the request with a lock that would block it, or sets l_type to F_UNLCK
    // when none would.
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return std::nullopt;
    return lock.l_type != F_UNLCK;
}

FileDescriptor OpenBeside(int folder, const QByteArray &name, const char *suffix)
{
    FileDescriptor fd(::openat(folder, (name + suffix).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {
    };
    // A failed fstat or a file that is not regular resets fd, so callers see -1 just as for a
    // missing file.
    if (fd.get() >= 0 && (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)))
        fd.reset();
    return fd;
}

bool OthersInLog(int shm)
{
    // A failed query counts as no one else in the log.
    return shm >= 0 && OthersLock(shm, kLogLocksStart, kLogLockBytes, F_WRLCK).value_or(false);
}

bool OthersInLog(int folder, const QByteArray &name)
{
    return OthersInLog(OpenBeside(folder, name, "-shm").get());
}

bool WalHeader(int fd)
{
    unsigned char versions[2] = {};
    // A short read, as from a file under 20 bytes, counts as not in WAL mode.
    return ::pread(fd, versions, sizeof versions, kVersionsAt) == ssize_t(sizeof versions) && versions[0] == 2
           && versions[1] == 2;
}

bool InWalMode(int fd, int folder, const QByteArray &name)
{
    // The log beside the file is opened only when the header does not already say WAL.
    return WalHeader(fd) || OpenBeside(folder, name, "-wal").get() >= 0;
}

namespace {

// The file name in folder is not empty and begins with header; unreadable, only by its
// size.
bool BeginsWith(int folder, const QByteArray &name, const QByteArray &header)
{
    struct stat info {
    };
    // A missing, non-regular or empty file never counts.
    if (::fstatat(folder, name.constData(), &info, 0) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0)
        return false;
    const FileDescriptor fd(::openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return true;
    QByteArray begin(header.size(), '\0');
    return ::pread(fd.get(), begin.data(), size_t(begin.size()), 0) == ssize_t(begin.size()) && begin == header;
}

} // namespace

bool MarkedJournalBeside(int folder, const QByteArray &name)
{
    // SQLite plays back only a journal that begins with its header's mark; it leaves a
    // finished journal empty, or with its header zeroed.
    static const QByteArray mark = QByteArray::fromHex("d9d505f920a163d7");
    return BeginsWith(folder, name + "-journal", mark);
}

bool JournalBeside(int fd, int folder, const QByteArray &name)
{
    // The log is recovered and compared only when there is no marked journal.
    return MarkedJournalBeside(folder, name) || LogHoldsChanges(fd, folder, name);
}

bool UnchangedSince(const struct stat &was, const struct stat &is)
{
    const auto sameTime = [](const timespec &a, const timespec &b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    // Every field must match, the times to the nanosecond.
    return was.st_dev == is.st_dev && was.st_ino == is.st_ino && was.st_size == is.st_size
           && was.st_nlink == is.st_nlink && sameTime(was.st_mtim, is.st_mtim) && sameTime(was.st_ctim, is.st_ctim);
}
