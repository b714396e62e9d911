/*
 * Both locks go through one helper that sets a one-byte lock without waiting and sorts the
 * outcome: taken, refused as held (EAGAIN or EACCES), or any other failure as no locks at all. The
 * probe reads the descriptor's access mode to choose between taking the lock and only asking about
 * it.
 */
#include "platform/WorkingFileLock.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>

namespace {

std::function<void()> g_probeHook;

WorkingLock LockWorkingFile(int fd, bool exclusive)
{
    struct flock lock {
    };
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(kWorkingLockByte);
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return WorkingLock::Taken;
    return errno == EAGAIN || errno == EACCES ? WorkingLock::HeldByAnother : WorkingLock::NoLocks;
}

} // namespace

WorkingLock LockWorkingFileExclusively(int fd)
{
    return LockWorkingFile(fd, true);
}

WorkingLock LockWorkingFileShared(int fd)
{
    return LockWorkingFile(fd, false);
}

bool RefusesEveryLock(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0)
        return true;
    const bool reads = (flags & O_ACCMODE) != O_WRONLY;
    struct flock probe {
    };
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = off_t(kLockProbeByte);
    probe.l_len = 1;
    if (::fcntl(fd, reads ? F_OFD_SETLK : F_OFD_GETLK, &probe) != 0)
        return true;
    if (g_probeHook)
        g_probeHook();
    // F_OFD_GETLK leaves F_UNLCK in probe when the lock could be had; any other type there means
    // the lock was refused.
    if (!reads)
        return probe.l_type != F_UNLCK;
    probe.l_type = F_UNLCK;
    [[maybe_unused]] const int let = ::fcntl(fd, F_OFD_SETLK, &probe);
    return false;
}

void SetLockProbeHook(std::function<void()> hook)
{
    g_probeHook = std::move(hook);
}
