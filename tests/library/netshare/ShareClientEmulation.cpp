// Preloaded (LD_PRELOAD) into a test program, makes one folder on the local disk behave as
// a folder on a network share does through the Linux client of its kind, as flock(2) and
// the clients document it, or as one on a file system without locks.
// MW_SHARE_CLIENT="nfs:<folder>", "smb:<folder>", "nolocks:<folder>" or "untyped:<folder>";
// files outside the folder, and every file without the variable, are left alone.
//
// Both clients: no file made without a name (O_TMPFILE fails with EOPNOTSUPP), and flock()
// taken as a record lock over the whole file owned by the open file description, so it
// conflicts with fcntl() locks and an exclusive one needs a descriptor open for writing
// (EBADF). NFS: no rename with flags (EINVAL); SMB's client takes RENAME_NOREPLACE and
// refuses the other flags. SMB also: those locks are mandatory, a read or write through
// another descriptor that meets one fails with EACCES.
//
// Without locks (NFS mounted without its lock service, some FUSE file systems): every lock
// request, fcntl()'s and flock()'s, fails with the error MW_SHARE_LOCK_ERROR gives (a
// number: ENOLCK, EINVAL, EOPNOTSUPP); anything else is as on the local disk. A share
// whose server refuses every lock as if another process held it: "nfs" or "smb" with
// MW_SHARE_LOCK_ERROR set (EACCES, EAGAIN), every lock request fails so, and the rest is
// as through that client.
//
// Listings without types (some file systems, some FUSE ones among them, give none): every
// entry a listing of the folder gives has DT_UNKNOWN for its type; the rest is as on the
// local disk.
//
// Built without the sanitizers: the test program's own interceptors pass each call on to
// the next definition, this one, which passes it on to the C library.
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

enum class Client { None, Nfs, Smb, NoLocks, Untyped };

struct Share {
    Client client = Client::None;
    char folder[4096] = {};
    size_t length = 0;
    bool refusesLocks = false;
    int lockError = ENOLCK;
};

const Share &TheShare()
{
    static const Share share = [] {
        Share s;
        const char *setting = getenv("MW_SHARE_CLIENT");
        if (setting == nullptr)
            return s;
        const char *colon = strchr(setting, ':');
        if (colon == nullptr || strlen(colon + 1) >= sizeof s.folder)
            return s;
        if (strncmp(setting, "nfs:", 4) == 0)
            s.client = Client::Nfs;
        else if (strncmp(setting, "smb:", 4) == 0)
            s.client = Client::Smb;
        else if (strncmp(setting, "nolocks:", 8) == 0)
            s.client = Client::NoLocks;
        else if (strncmp(setting, "untyped:", 8) == 0)
            s.client = Client::Untyped;
        const char *error = getenv("MW_SHARE_LOCK_ERROR");
        if (error != nullptr)
            s.lockError = atoi(error);
        s.refusesLocks =
            s.client == Client::NoLocks || ((s.client == Client::Nfs || s.client == Client::Smb) && error != nullptr);
        strcpy(s.folder, colon + 1);
        s.length = strlen(s.folder);
        while (s.length > 1 && s.folder[s.length - 1] == '/')
            s.folder[--s.length] = '\0';
        return s;
    }();
    return share;
}

bool OnAShare()
{
    return TheShare().client == Client::Nfs || TheShare().client == Client::Smb;
}

bool InFolder(const char *path)
{
    const Share &share = TheShare();
    return share.client != Client::None && path != nullptr && strncmp(path, share.folder, share.length) == 0
           && (path[share.length] == '/' || path[share.length] == '\0');
}

// The path an open descriptor names, as the system keeps it.
bool DescriptorPath(int fd, char *path, size_t size)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, size - 1);
    if (length < 0)
        return false;
    path[length] = '\0';
    return true;
}

bool DescriptorInFolder(int fd)
{
    char path[4096];
    return TheShare().client != Client::None && DescriptorPath(fd, path, sizeof path) && InFolder(path);
}

// A name relative to dirfd, as an absolute path.
bool InFolderAt(int dirfd, const char *name)
{
    if (name == nullptr)
        return false;
    if (name[0] == '/')
        return InFolder(name);
    char folder[4096];
    if (dirfd == AT_FDCWD) {
        if (getcwd(folder, sizeof folder) == nullptr)
            return false;
    } else if (!DescriptorPath(dirfd, folder, sizeof folder)) {
        return false;
    }
    char path[8192];
    snprintf(path, sizeof path, "%s/%s", folder, name);
    return InFolder(path);
}

// The C library's definition of a function this library stands in for, looked up once.
#define NEXT(name)                                                                                                     \
    ([] {                                                                                                              \
        static const auto next = reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name));                           \
        return next;                                                                                                   \
    }())

bool Nameless(int flags)
{
    return (flags & O_TMPFILE) == O_TMPFILE;
}

bool TakesMode(int flags)
{
    return (flags & O_CREAT) != 0 || Nameless(flags);
}

// Another open file description's lock (or a process's record lock) meets the bytes a
// read or write through fd reaches: on SMB the call fails.
bool Barred(int fd, off_t offset, size_t count, bool writing)
{
    if (TheShare().client != Client::Smb || count == 0 || offset < 0)
        return false;
    struct flock lock {
    };
    lock.l_type = writing ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = off_t(count);
    return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK && DescriptorInFolder(fd);
}

bool BarredHere(int fd, size_t count, bool writing)
{
    if (TheShare().client != Client::Smb || count == 0)
        return false;
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    return offset >= 0 && Barred(fd, offset, count, writing);
}

// Opens through next, but never a file without a name in the folder of a share.
template <typename Next, typename... Dir>
int Open(Next next, int dirfd, const char *path, int flags, mode_t mode, Dir... dir)
{
    if (Nameless(flags) && OnAShare() && InFolderAt(dirfd, path)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return next(dir..., path, flags, mode);
}

// Reads or writes through next where no lock bars the bytes.
template <typename Next, typename Buffer, typename... Offset>
ssize_t Transfer(Next next, bool barred, int fd, Buffer buffer, size_t count, Offset... offset)
{
    if (barred) {
        errno = EACCES;
        return -1;
    }
    return next(fd, buffer, count, offset...);
}

// A lock request of a file system without locks, or of a share that refuses every one:
// it fails.
bool Refused(int fd)
{
    if (!TheShare().refusesLocks || !DescriptorInFolder(fd))
        return false;
    errno = TheShare().lockError;
    return true;
}

bool LockCommand(int command)
{
    switch (command) {
    case F_GETLK:
    case F_SETLK:
    case F_SETLKW:
    case F_OFD_GETLK:
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
        return true;
    default:
        return false;
    }
}

// An entry of a listing through next, without its type in the folder where listings give
// none.
template <typename Next> auto Listed(Next next, DIR *listing)
{
    const auto entry = next(listing);
    if (entry != nullptr && TheShare().client == Client::Untyped && DescriptorInFolder(dirfd(listing)))
        entry->d_type = DT_UNKNOWN;
    return entry;
}

// fcntl() through next, its one argument passed on as it came (a number or a pointer
// alike, as the calling convention has it), but no lock on a file system without.
template <typename Next> int Control(Next next, int fd, int command, void *argument)
{
    if (LockCommand(command) && Refused(fd))
        return -1;
    return next(fd, command, argument);
}

} // namespace

// The mode argument of an open call, there only where the flags make a file.
#define MODE_ARGUMENT(flags)                                                                                           \
    mode_t mode = 0;                                                                                                   \
    if (TakesMode(flags)) {                                                                                            \
        va_list args;                                                                                                  \
        va_start(args, flags);                                                                                         \
        mode = va_arg(args, mode_t);                                                                                   \
        va_end(args);                                                                                                  \
    }

// The one argument after last of an fcntl() call, whatever it is.
#define ONE_ARGUMENT(last)                                                                                             \
    va_list arguments;                                                                                                 \
    va_start(arguments, last);                                                                                         \
    void *argument = va_arg(arguments, void *);                                                                        \
    va_end(arguments);

extern "C" {

int open(const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags);
    return Open(NEXT(open), AT_FDCWD, path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags);
    return Open(NEXT(open64), AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags);
    return Open(NEXT(openat), dirfd, path, flags, mode, dirfd);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    MODE_ARGUMENT(flags);
    return Open(NEXT(openat64), dirfd, path, flags, mode, dirfd);
}

// The forms a fortified build calls where the flags take no mode.
int __open_2(const char *path, int flags)
{
    return open(path, flags);
}

int __open64_2(const char *path, int flags)
{
    return open64(path, flags);
}

int __openat_2(int dirfd, const char *path, int flags)
{
    return openat(dirfd, path, flags);
}

int __openat64_2(int dirfd, const char *path, int flags)
{
    return openat64(dirfd, path, flags);
}

int renameat2(int fromdir, const char *from, int todir, const char *to, unsigned int flags)
{
    const Client client = TheShare().client;
    const unsigned int taken = client == Client::Smb ? RENAME_NOREPLACE : client == Client::Nfs ? 0 : ~0u;
    if ((flags & ~taken) != 0 && (InFolderAt(fromdir, from) || InFolderAt(todir, to))) {
        errno = EINVAL;
        return -1;
    }
    return NEXT(renameat2)(fromdir, from, todir, to, flags);
}

int fcntl(int fd, int command, ...)
{
    ONE_ARGUMENT(command);
    return Control(NEXT(fcntl), fd, command, argument);
}

int fcntl64(int fd, int command, ...)
{
    ONE_ARGUMENT(command);
    return Control(NEXT(fcntl64), fd, command, argument);
}

int flock(int fd, int operation)
{
    if (Refused(fd))
        return -1;
    if (!OnAShare() || !DescriptorInFolder(fd))
        return NEXT(flock)(fd, operation);
    struct flock lock {
    };
    switch (operation & ~LOCK_NB) {
    case LOCK_SH:
        lock.l_type = F_RDLCK;
        break;
    case LOCK_EX:
        lock.l_type = F_WRLCK;
        break;
    case LOCK_UN:
        lock.l_type = F_UNLCK;
        break;
    default:
        errno = EINVAL;
        return -1;
    }
    lock.l_whence = SEEK_SET; // from the start to the end, however far it grows
    return fcntl(fd, (operation & LOCK_NB) != 0 ? F_OFD_SETLK : F_OFD_SETLKW, &lock);
}

ssize_t read(int fd, void *buffer, size_t count)
{
    return Transfer(NEXT(read), BarredHere(fd, count, false), fd, buffer, count);
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    return Transfer(NEXT(write), BarredHere(fd, count, true), fd, buffer, count);
}

ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    return Transfer(NEXT(pread), Barred(fd, offset, count, false), fd, buffer, count, offset);
}

ssize_t pread64(int fd, void *buffer, size_t count, off64_t offset)
{
    return Transfer(NEXT(pread64), Barred(fd, offset, count, false), fd, buffer, count, offset);
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset)
{
    return Transfer(NEXT(pwrite), Barred(fd, offset, count, true), fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void *buffer, size_t count, off64_t offset)
{
    return Transfer(NEXT(pwrite64), Barred(fd, offset, count, true), fd, buffer, count, offset);
}

struct dirent *readdir(DIR *listing)
{
    return Listed(NEXT(readdir), listing);
}

struct dirent64 *readdir64(DIR *listing)
{
    return Listed(NEXT(readdir64), listing);
}
}
