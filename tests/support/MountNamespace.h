#pragma once
// Mounts that a forked child makes for a test on a folder, in a mount namespace of its own,
// which nothing outside the child sees: root's; another user's, or root's without the right
// to mount, in a user namespace of his own, where the system lets him make one. The mount
// holding the folder is made private first: a mount made under a shared one (systemd
// shares them) would be made in the namespace it came from too, and stay there.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Begins what is said where the system allows no mount on the folder, which skips the case:
// no mount namespace may be made (a container without the right to mount, another user in a
// chroot), the namespace may change no mount (its first change is refused), or no mount
// point of this root holds the folder (a chroot whose folders are no mounts of their own);
// the reason follows.
inline QString NoMountAllowed()
{
    return QStringLiteral("(no mount allowed)");
}

// Begins what is said of any other failure of a step, a fault, which fails the case: once a
// first mount was allowed, so are the others.
inline QString MountFailed()
{
    return QStringLiteral("(the mount failed)");
}

// What is said of the step that failed, with the system's reason.
inline QString FailedMountStep(const QString &outcome, const char *step)
{
    return outcome + QStringLiteral(" %1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

// Whether the path is where a mount is, as the system tells (since Linux 5.8).
inline bool IsMountPoint(const QByteArray &path)
{
    struct statx about = {};
    return ::statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS, &about) == 0
           && (about.stx_attributes & about.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT);
}

// In a forked child: a mount namespace of its own, in which it may mount on folder (a path
// without links). Empty when done, else why not.
inline QString OwnMountsFor(const QByteArray &folder)
{
    const auto writeFile = [](const char *path, const QByteArray &text) {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        errno = error;
        return written;
    };
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) {
        const QByteArray uid = QByteArray::number(::geteuid()), gid = QByteArray::number(::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return FailedMountStep(NoMountAllowed(), "unshare");
        if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", uid + ' ' + uid + " 1")
            || !writeFile("/proc/self/gid_map", gid + ' ' + gid + " 1"))
            return FailedMountStep(NoMountAllowed(), "the user namespace's map");
    }
    // All mounts private on a machine; in a chroot, whose "/" is no mount point, the one
    // holding the folder, the innermost mount point above it, where there is one.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
        return {};
    const int error = errno;
    QByteArray holder = folder;
    while (!holder.isEmpty() && !IsMountPoint(holder))
        holder = holder == "/" ? QByteArray() : holder.left(qMax(holder.lastIndexOf('/'), 1));
    if (holder.isEmpty() && error == EINVAL)
        return NoMountAllowed() + QStringLiteral(" no mount point in this root holds the folder");
    errno = error;
    if (holder.isEmpty() || holder == "/"
        || ::mount(nullptr, holder.constData(), nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return FailedMountStep(errno == EPERM || errno == EACCES ? NoMountAllowed() : MountFailed(), "private mounts");
    return {};
}

// After the child: a mount on folder that reached this process (where mounts are shared,
// one made before they were private) is taken away again, so that the folder can be
// removed, and said; empty where none did.
inline QString MountReachedHere(const QByteArray &folder)
{
    if (!IsMountPoint(folder))
        return {};
    ::umount2(folder.constData(), MNT_DETACH);
    return MountFailed() + QStringLiteral(" the folder's mount was made outside the child too");
}
