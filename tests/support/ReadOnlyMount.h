#pragma once
// A folder mounted read-only, as a share or a card may be: what the act says, run in a
// forked child with a mount namespace of its own, in which the folder is bound onto itself
// read-only. Root may do so (as the tests run in CI); another user where the system lets
// him make a user namespace. The folder holds what it held: files made there before stay
// as they were, and nothing outside the child sees the mount.
#include "ToldInChild.h"

#include <QFile>
#include <QString>

#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// Said instead of the act's text where no read-only mount could be made; the reason follows.
inline QString NoReadOnlyMount()
{
    return QStringLiteral("(no read-only mount)");
}

inline std::optional<QString> ToldOnReadOnlyMount(const QString &folder, const std::function<QString()> &act)
{
    return ToldInChild([&]() -> std::optional<QString> {
        const auto failed = [](const char *step) {
            return NoReadOnlyMount()
                   + QStringLiteral(" %1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
        };
        const auto writeFile = [](const char *path, const QByteArray &text) {
            const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
            const bool written = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
            if (fd >= 0)
                ::close(fd);
            return written;
        };
        if (::geteuid() == 0) {
            if (::unshare(CLONE_NEWNS) != 0)
                return failed("unshare");
        } else {
            // Mounts for another user: in a user namespace of his own, as the same user.
            const QByteArray uid = QByteArray::number(::geteuid()), gid = QByteArray::number(::getegid());
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return failed("unshare");
            if (!writeFile("/proc/self/setgroups", "deny") || !writeFile("/proc/self/uid_map", uid + ' ' + uid + " 1")
                || !writeFile("/proc/self/gid_map", gid + ' ' + gid + " 1"))
                return failed("the user namespace's map");
        }
        const QByteArray path = QFile::encodeName(folder);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return failed("private mounts");
        if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return failed("the read-only mount");
        return act();
    });
}
