#pragma once
// A folder mounted read-only, as a share or a card may be: what the act says, run in a
// forked child with a mount namespace of its own, in which the folder is bound onto itself
// read-only. Root may do so (as the tests run in CI); another user, or root without the
// right to mount, where the system lets him make a user namespace. The folder holds what it
// held: files made there before stay as they were, and nothing outside the child sees the
// mount.
#include "ToldInChild.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Said instead of the act's text where the system allows no read-only mount of the folder,
// which skips the case: no mount namespace may be made (a container without the right to
// mount, another user in a chroot), the namespace may change no mount (its first change is
// refused), or no mount point of this root holds the folder (a chroot whose folders are no
// mounts of their own); the reason follows.
inline QString NoReadOnlyMount()
{
    return QStringLiteral("(no read-only mount)");
}

// Whether the path is where a mount is, as the system tells (since Linux 5.8).
inline bool IsMountPoint(const QByteArray &path)
{
    struct statx about = {};
    return ::statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS, &about) == 0
           && (about.stx_attributes & about.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT);
}

inline std::optional<QString> ToldOnReadOnlyMount(const QString &folder, const std::function<QString()> &act)
{
    const QByteArray path = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    const std::optional<QString> told = ToldInChild([&]() -> std::optional<QString> {
        // Any other failure of a step is a fault, which fails the case: once a first mount
        // was allowed, so are the others.
        const auto failed = [](const char *step, bool refusal) {
            return (refusal ? NoReadOnlyMount() : QStringLiteral("(the read-only mount failed)"))
                   + QStringLiteral(" %1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
        };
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
            // Mounts for another user, or for root without the right to mount: in a user
            // namespace of his own, as the same user.
            const QByteArray uid = QByteArray::number(::geteuid()), gid = QByteArray::number(::getegid());
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return failed("unshare", true);
            if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", uid + ' ' + uid + " 1")
                || !writeFile("/proc/self/gid_map", gid + ' ' + gid + " 1"))
                return failed("the user namespace's map", true);
        }
        // The mounts are made private first: one made under a shared mount (systemd shares
        // them) would be made in the namespace it came from too, and stay there. All of them
        // on a machine; in a chroot, whose "/" is no mount point, the one holding the folder,
        // the innermost mount point above it as the system tells, where there is one.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            const int error = errno;
            QByteArray holder = path;
            while (!holder.isEmpty() && !IsMountPoint(holder))
                holder = holder == "/" ? QByteArray() : holder.left(qMax(holder.lastIndexOf('/'), 1));
            if (holder.isEmpty() && error == EINVAL)
                return NoReadOnlyMount() + QStringLiteral(" no mount point in this root holds the folder");
            errno = error;
            if (holder.isEmpty() || holder == "/"
                || ::mount(nullptr, holder.constData(), nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return failed("private mounts", errno == EPERM || errno == EACCES);
        }
        if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return failed("the folder's mount", false);
        // Read-only, its other flags kept: in a user namespace those of the mount it came
        // from may not be dropped (nosuid and nodev, as a /tmp of its own has them).
        struct statvfs flags = {};
        if (::statvfs(path.constData(), &flags) != 0)
            return failed("the folder's flags", false);
        static constexpr struct {
            unsigned long told, asked;
        } kinds[] = {{ST_NOSUID, MS_NOSUID},   {ST_NODEV, MS_NODEV},           {ST_NOEXEC, MS_NOEXEC},
                     {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME}};
        unsigned long kept = 0;
        for (const auto &kind : kinds)
            kept |= (flags.f_flag & kind.told) ? kind.asked : 0;
        if (!(flags.f_flag & (ST_NOATIME | ST_RELATIME)))
            kept |= MS_STRICTATIME;
        if (::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | kept, nullptr) != 0)
            return failed("the read-only mount", false);
        return act();
    });
    // Nothing outside the child sees the mount; one that reached this process is taken
    // away again, so that the folder can be removed.
    if (!told || !IsMountPoint(path))
        return told;
    ::umount2(path.constData(), MNT_DETACH);
    return QStringLiteral("(the read-only mount failed) the folder's mount was made outside the child too");
}
