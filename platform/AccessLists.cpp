#include "platform/AccessLists.h"

#include "platform/FileDescriptor.h"

#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr char kAccessList[] = "system.posix_acl_access";
constexpr char kDefaultList[] = "system.posix_acl_default";
constexpr quint32 kVersion = 2;
constexpr qsizetype kHeaderSize = 4, kEntrySize = 8;
// A list changed between the look at its size and its read is read again, a few times.
constexpr int kReads = 4;

enum Tag : quint16 {
    kOwner = 0x01,
    kNamedUser = 0x02,
    kGroup = 0x04,
    kNamedGroup = 0x08,
    kMask = 0x10,
    kOthers = 0x20,
};

quint16 TagAt(const QByteArray &value, qsizetype entry)
{
    return qFromLittleEndian<quint16>(value.constData() + entry);
}

quint16 PermsAt(const QByteArray &value, qsizetype entry)
{
    return qFromLittleEndian<quint16>(value.constData() + entry + 2);
}

// Calls f(tag, perms) for each entry of a well-formed list, in order, with its offset.
template <typename F> void ForEachEntry(const QByteArray &value, F f)
{
    for (qsizetype at = kHeaderSize; at + kEntrySize <= value.size(); at += kEntrySize)
        f(TagAt(value, at), int(PermsAt(value, at) & 7), at);
}

// The entry with tag, -1 where there is none.
int PermsOf(const QByteArray &value, quint16 tag)
{
    int perms = -1;
    ForEachEntry(value, [&](quint16 t, int p, qsizetype) {
        if (t == tag)
            perms = p;
    });
    return perms;
}

// A list of the version the system writes, in whole entries, with the owner's, the group's
// and the others' among them, as every list has.
bool WellFormed(const QByteArray &value)
{
    if (value.size() < kHeaderSize || (value.size() - kHeaderSize) % kEntrySize != 0
        || qFromLittleEndian<quint32>(value.constData()) != kVersion)
        return false;
    return PermsOf(value, kOwner) >= 0 && PermsOf(value, kGroup) >= 0 && PermsOf(value, kOthers) >= 0;
}

AccessList Outcome(const QByteArray &value, ssize_t got)
{
    if (got < 0)
        return {errno == ENODATA || errno == EOPNOTSUPP ? AccessList::State::None : AccessList::State::Unknown, {}};
    return WellFormed(value) ? AccessList{AccessList::State::Held, value} : AccessList{AccessList::State::Unknown, {}};
}

// The attribute of the file open at fd: through the descriptor, or where it only names the
// file (O_PATH), through its name in /proc.
AccessList ListOf(int fd, const char *attribute)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int read = 0; read < kReads; ++read) {
        bool named = false;
        ssize_t size = ::fgetxattr(fd, attribute, nullptr, 0);
        if (size < 0 && errno == EBADF) {
            named = true;
            size = ::getxattr(self.constData(), attribute, nullptr, 0);
        }
        if (size < 0)
            return Outcome({}, size);
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = named ? ::getxattr(self.constData(), attribute, value.data(), size_t(size))
                                  : ::fgetxattr(fd, attribute, value.data(), size_t(size));
        if (got < 0 && errno == ERANGE)
            continue; // grew meanwhile
        value.truncate(got < 0 ? 0 : got);
        return Outcome(value, got);
    }
    return {AccessList::State::Unknown, {}};
}

bool OpenedSeenFile(int fd, const struct stat &seen)
{
    struct stat opened {
    };
    return ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_dev == seen.st_dev
           && opened.st_ino == seen.st_ino;
}

} // namespace

AccessList AccessListNamed(int folder, const QByteArray &name, const struct stat &seen)
{
    // Opened to be read where it may be (no /proc needed); else only named. Never a link
    // followed, nor anything but a plain file opened: the name may name another by now.
    if (!S_ISREG(seen.st_mode))
        return {AccessList::State::Unknown, {}};
    for (const int flags : {O_RDONLY | O_NONBLOCK | O_NOCTTY, O_PATH}) {
        const FileDescriptor fd(::openat(folder, name.constData(), flags | O_NOFOLLOW | O_CLOEXEC));
        if (fd.get() >= 0)
            return OpenedSeenFile(fd.get(), seen) ? ListOf(fd.get(), kAccessList)
                                                  : AccessList{AccessList::State::Unknown, {}};
    }
    return {AccessList::State::Unknown, {}};
}

AccessList DefaultListOf(int folder)
{
    const FileDescriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return ListOf(readable.get() >= 0 ? readable.get() : folder, kDefaultList);
}

bool GiveAccessList(int fd, const AccessList &list)
{
    switch (list.Kind) {
    case AccessList::State::Held:
        return ::fsetxattr(fd, kAccessList, list.Value.constData(), size_t(list.Value.size()), 0) == 0;
    case AccessList::State::None:
        return ::fremovexattr(fd, kAccessList) == 0 || errno == ENODATA || errno == EOPNOTSUPP;
    case AccessList::State::Unknown:
        break;
    }
    errno = EINVAL;
    return false;
}

int GroupGranted(const AccessList &list, mode_t mode)
{
    if (list.Kind != AccessList::State::Held)
        return int(mode >> 3) & 7;
    const int mask = PermsOf(list.Value, kMask);
    return PermsOf(list.Value, kGroup) & (mask < 0 ? 7 : mask);
}

int LeastGranted(const AccessList &list, mode_t mode)
{
    if (list.Kind == AccessList::State::Unknown)
        return 0;
    int least = GroupGranted(list, mode) & int(mode & 7);
    if (list.Kind == AccessList::State::Held) {
        const int mask = PermsOf(list.Value, kMask);
        ForEachEntry(list.Value, [&](quint16 tag, int perms, qsizetype) {
            if (tag == kNamedUser || tag == kNamedGroup)
                least &= perms & (mask < 0 ? 7 : mask);
        });
    }
    return least;
}

AccessList WithGroupEntryAtMost(const AccessList &list, int perms)
{
    if (list.Kind != AccessList::State::Held)
        return list;
    int most = perms & 7;
    ForEachEntry(list.Value, [&](quint16 tag, int p, qsizetype) {
        if (tag == kNamedGroup)
            most &= p;
    });
    AccessList narrowed = list;
    ForEachEntry(list.Value, [&](quint16 tag, int p, qsizetype at) {
        if (tag == kGroup)
            qToLittleEndian<quint16>(quint16(p & most), narrowed.Value.data() + at + 2);
    });
    return narrowed;
}

mode_t NewFileModeUnder(const AccessList &defaults)
{
    const int mask = PermsOf(defaults.Value, kMask);
    const int group = mask >= 0 ? mask : PermsOf(defaults.Value, kGroup);
    const mode_t bits = mode_t(((PermsOf(defaults.Value, kOwner) & 7) << 6) | ((group & 7) << 3)
                               | (PermsOf(defaults.Value, kOthers) & 7));
    return 0666 & bits;
}
