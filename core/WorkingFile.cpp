#include "core/WorkingFile.h"

#include "platform/FolderNames.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

WorkingFileFeatures g_features;
std::function<void()> g_stepHook;

QByteArray SelfPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// The system reaches the file open at fd by its descriptor's name (/proc is mounted), which
// names a file without a name of its own.
bool ReachedBySelfPath(int fd)
{
    struct stat opened {
    }, reached{};
    return ::fstat(fd, &opened) == 0 && ::stat(SelfPath(fd).constData(), &reached) == 0
           && opened.st_dev == reached.st_dev && opened.st_ino == reached.st_ino;
}

// For its maker alone, whatever the umask took from the mode it was made with: a file the
// maker could not open again could not be removed after a kill either.
void MakePrivate(int fd)
{
    [[maybe_unused]] const int moded = ::fchmod(fd, 0600);
}

// A candidate a remover may look at: this user's plain file, with no other name (no working
// file has one: a hard link at a working name is another file's name).
bool MayBeLeftover(const struct stat &info)
{
    return S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

// The file under name in the folder open at folder, a candidate that its owner may not read:
// made under a umask that left its owner nothing and killed before it was made private, or
// left by an earlier version with the mode it was to have. It is looked at before anything
// changes; only then is it given its owner's read and write, through the descriptor that
// found it (so never to what has the name by then), and opened through that descriptor.
// given holds the mode it had, for the remover to give back to a file it keeps.
FileDescriptor OpenGivenBack(int folder, const QByteArray &name, std::optional<mode_t> &given)
{
    const FileDescriptor found(::openat(folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {
    };
    if (found.get() < 0 || ::fstat(found.get(), &info) != 0)
        return {};
    if (!MayBeLeftover(info)) {
        errno = EACCES;
        return {};
    }
    const QByteArray self = SelfPath(found.get());
    if (::chmod(self.constData(), (info.st_mode & 07777) | S_IRUSR | S_IWUSR) != 0)
        return {};
    given = info.st_mode & 07777;
    FileDescriptor opened(::open(self.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (opened.get() < 0) {
        const int error = errno;
        [[maybe_unused]] const int back = ::chmod(self.constData(), *given);
        errno = error;
    }
    return opened;
}

} // namespace

void SetWorkingFileFeatures(const WorkingFileFeatures &features)
{
    g_features = features;
}

const WorkingFileFeatures &WorkingFileFeaturesInUse()
{
    return g_features;
}

void SetWorkingFileStepHook(std::function<void()> hook)
{
    g_stepHook = std::move(hook);
}

void WorkingFileStep()
{
    if (g_stepHook)
        g_stepHook();
}

int SyncWorkingFile(int fd)
{
    return g_features.Sync ? g_features.Sync(fd) : ::fsync(fd);
}

FileDescriptor MakeNamelessWorkingFile(int folder)
{
    if (!g_features.NamelessFiles)
        return {};
    FileDescriptor fd(OnDisk([&] { return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); }));
    if (fd.get() < 0 || !ReachedBySelfPath(fd.get()))
        return {};
    MakePrivate(fd.get());
    return fd;
}

int LinkInWorkingFile(int fd, int folder, const QByteArray &name)
{
    const QByteArray self = SelfPath(fd);
    return OnDisk([&] { return ::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW); });
}

// No other writer locks a file just made: its lock refused as held is a remover's, unless the
// file system refuses every lock.
WorkingLock LockNewWorkingFile(int fd)
{
    return OnDisk([&] {
        const WorkingLock lock = LockWorkingFileExclusively(fd);
        if (lock != WorkingLock::HeldByAnother)
            return lock;
        return RefusesEveryLock(fd) ? WorkingLock::NoLocks : WorkingLock::HeldByAnother;
    });
}

// Under its name the file looks like a leftover from the start: a remover may lock it, or
// remove it, before its maker locks it. The maker goes on only with a file that still has
// that name and that no remover holds; one a remover holds it removes itself, as the remover
// may not get to it (where it lets go first), and takes another name.
NamedWorkingFile MakeNamedWorkingFile(int folder, const QByteArray &name)
{
    NamedWorkingFile made;
    made.File.reset(OnDisk(
        [&] { return ::openat(folder, name.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600); }));
    if (made.File.get() < 0) {
        made.Error = errno;
        made.Result = made.Error == EEXIST ? NamedWorkingFile::NameTaken : NamedWorkingFile::Failed;
        return made;
    }
    made.Lock = LockNewWorkingFile(made.File.get());
    const bool named = StillUnderName(made.File.get(), folder, name);
    if (named && made.Lock != WorkingLock::HeldByAnother) {
        MakePrivate(made.File.get());
        made.Result = NamedWorkingFile::Made;
        return made;
    }
    if (named)
        OnDisk([&] { return ::unlinkat(folder, name.constData(), 0); });
    made.File.reset();
    made.Result = NamedWorkingFile::NameTaken;
    return made;
}

mode_t GiveModeBeforeRename(int fd, const ModeAndGroup &mode)
{
    mode_t bits = mode.Mode & 0777;
    if (mode.Group != kGroupAsMade) {
        // The group before the permissions and the list: a change of group may clear set-id
        // bits. Refused (EPERM) to a writer not in the group, which then keeps its own.
        [[maybe_unused]] const int grouped = ::fchown(fd, uid_t(-1), mode.Group);
        struct stat made {
        };
        AccessList list = mode.List;
        if (::fstat(fd, &made) != 0 || made.st_gid != mode.Group) {
            const int sure = GroupGranted(mode.List, mode.Mode) & int(bits & 7);
            bits = (bits & ~mode_t(07)) | mode_t(sure);
            if (list.Kind == AccessList::State::Held)
                list = WithGroupEntryAtMost(list, sure);
            else
                bits = (bits & ~mode_t(070)) | mode_t(sure << 3);
        }
        const bool given = (list.Kind != AccessList::State::Held || g_features.AccessLists) && GiveAccessList(fd, list);
        if (!given) {
            const int least = LeastGranted(mode.List, mode.Mode) & int(bits & 7);
            bits = (bits & 0700) | mode_t(least << 3) | mode_t(least);
        }
    }
    [[maybe_unused]] const int moded = ::fchmod(fd, bits | S_IRUSR | S_IWUSR);
    return bits;
}

void GiveModeAfterRename(int fd, mode_t mode)
{
    if ((mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR)) {
        [[maybe_unused]] const int moded = ::fchmod(fd, mode);
    }
}

Leftover RemoveLeftWorkingFile(int folder, const QByteArray &name, const std::function<bool(int fd)> &left,
                               const QByteArrayList &companions)
{
    // Without waiting: the name may have been given to a FIFO since it was found.
    FileDescriptor fd(
        OnDisk([&] { return ::openat(folder, name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW); }));
    std::optional<mode_t> given; // the mode of a file given its owner's read and write
    if (fd.get() < 0 && errno == EACCES)
        fd = OpenGivenBack(folder, name, given);
    if (fd.get() < 0)
        return errno == ENOENT ? Leftover::NotThere : Leftover::Kept;
    // A file kept keeps its mode: given back what it had where it was changed.
    const auto kept = [&](Leftover why) {
        if (given) {
            [[maybe_unused]] const int back = ::fchmod(fd.get(), *given);
        }
        return why;
    };
    struct stat info {
    };
    if (::fstat(fd.get(), &info) != 0 || !MayBeLeftover(info))
        return kept(Leftover::Kept);
    // Locked before it is looked at, and removed only while it still has its name.
    const WorkingLock lock = OnDisk([&] { return LockWorkingFileShared(fd.get()); });
    if (lock == WorkingLock::NoLocks)
        return kept(Leftover::KeptWithoutLocks);
    if (lock != WorkingLock::Taken || (left && !left(fd.get())) || !StillUnderName(fd.get(), folder, name))
        return kept(Leftover::Kept);
    for (const QByteArray &companion : companions)
        OnDisk([&] { return ::unlinkat(folder, (name + companion).constData(), 0); });
    OnDisk([&] { return ::unlinkat(folder, name.constData(), 0); });
    return Leftover::Removed;
}
