#include "platform/WorkingFileLock.h"

#include <cerrno>

#include <fcntl.h>

namespace {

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
