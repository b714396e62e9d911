#pragma once
// A folder mounted read-only, as a share or a card may be: what the act says, run in a
// forked child with a mount namespace of its own (MountNamespace.h), in which the folder is
// bound onto itself read-only. The folder holds what it held: files made there before stay
// as they were, and nothing outside the child sees the mount. Where the system allows no
// mount, what is said begins with NoMountAllowed().
#include "MountNamespace.h"
#include "ToldInChild.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <optional>

#include <sys/mount.h>
#include <sys/statvfs.h>

inline std::optional<QString> ToldOnReadOnlyMount(const QString &folder, const std::function<QString()> &act)
{
    const QByteArray path = QFile::encodeName(QFileInfo(folder).canonicalFilePath());
    const std::optional<QString> told = ToldInChild([&]() -> std::optional<QString> {
        if (const QString refused = OwnMountsFor(path); !refused.isEmpty())
            return refused;
        if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0)
            return FailedMountStep(MountFailed(), "the folder's mount");
        // Read-only, its other flags kept: in a user namespace those of the mount it came
        // from may not be dropped (nosuid and nodev, as a /tmp of its own has them).
        struct statvfs flags = {};
        if (::statvfs(path.constData(), &flags) != 0)
            return FailedMountStep(MountFailed(), "the folder's flags");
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
            return FailedMountStep(MountFailed(), "the read-only mount");
        return act();
    });
    const QString reached = MountReachedHere(path);
    return reached.isEmpty() ? told : reached;
}
