#include "platform/HeldFiles.h"

#include "platform/FileDescriptor.h"
#include "platform/SqliteLockBytes.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <optional>
#include <vector>

#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using FcntlCall = int (*)(int, int, ...);

enum class LockKind { Undecided, Description, Plain };

// A file held, by its device and inode: how its locks are taken, and the descriptor SQLite
// took them through last.
struct HeldFile {
    dev_t device;
    ino_t inode;
    int holds = 0;
    LockKind kind = LockKind::Undecided;
    int fd = -1;
};

std::mutex g_heldMutex;
std::vector<HeldFile> g_heldFiles;
FcntlCall g_layerFcntl = nullptr; // the call the file layer had
bool g_refuseDescriptionLocks = false;
bool g_listNoLocks = false;

HeldFile *FindHeld(dev_t device, ino_t inode)
{
    const auto it = std::find_if(g_heldFiles.begin(), g_heldFiles.end(),
                                 [&](const HeldFile &f) { return f.device == device && f.inode == inode; });
    return it == g_heldFiles.end() ? nullptr : &*it;
}

int DescriptionCommand(int cmd)
{
    return cmd == F_SETLK ? F_OFD_SETLK : cmd == F_SETLKW ? F_OFD_SETLKW : F_OFD_GETLK;
}

int DescriptionCall(int fd, int cmd, struct flock *lock)
{
    if (g_refuseDescriptionLocks) {
        errno = EINVAL;
        return -1;
    }
    return g_layerFcntl(fd, cmd, lock);
}

// A lock call of SQLite's on a held file: as a lock of the open file description, which
// takes no process (l_pid 0), unless the system refuses those; then, and from then on for
// that file, as it came (a file's locks are never of both kinds: they would meet each other).
int HeldLockCall(HeldFile &file, int fd, int cmd, struct flock *lock)
{
    if (file.kind != LockKind::Plain) {
        struct flock asked = *lock;
        asked.l_pid = 0;
        const int rc = DescriptionCall(fd, DescriptionCommand(cmd), &asked);
        if (rc == 0 || errno != EINVAL || file.kind == LockKind::Description) {
            if (rc == 0 && cmd == F_GETLK)
                *lock = asked;
            if (rc == 0 && cmd != F_GETLK) {
                file.kind = LockKind::Description;
                if (lock->l_type != F_UNLCK)
                    file.fd = fd;
            }
            return rc;
        }
        file.kind = LockKind::Plain;
    }
    const int rc = g_layerFcntl(fd, cmd, lock);
    if (rc == 0 && cmd != F_GETLK && lock->l_type != F_UNLCK)
        file.fd = fd;
    return rc;
}

// SQLite's fcntl(): record locks of a held file go through HeldLockCall, everything else
// as it came. Every fcntl() takes its third argument as a pointer's width, as the C library
// itself reads it, whichever command it is.
int HeldFilesFcntl(int fd, int cmd, ...)
{
    va_list args;
    va_start(args, cmd);
    void *argument = va_arg(args, void *);
    va_end(args);
    if (cmd == F_SETLK || cmd == F_SETLKW || cmd == F_GETLK) {
        const std::lock_guard lock(g_heldMutex);
        struct stat st {
        };
        if (!g_heldFiles.empty() && ::fstat(fd, &st) == 0)
            if (HeldFile *file = FindHeld(st.st_dev, st.st_ino))
                return HeldLockCall(*file, fd, cmd, static_cast<struct flock *>(argument));
    }
    return g_layerFcntl(fd, cmd, argument);
}

bool PathIdentity(const QString &path, struct stat &st)
{
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// The write lock of SQLite's shared bytes among the locks the system lists for the
// descriptor fd (those of this process, or of its open file description, taken through
// it); none where the system does not say.
std::optional<bool> ListedWriteLock(int fd, bool listsNoLocks)
{
    const FileDescriptor info(
        ::open(QByteArray("/proc/self/fdinfo/" + QByteArray::number(fd)).constData(), O_RDONLY | O_CLOEXEC));
    if (info.get() < 0)
        return std::nullopt;
    QByteArray text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(info.get(), buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        text.append(buffer, got);
    }
    if (listsNoLocks)
        return false;
    // "lock:\t1: POSIX  ADVISORY  WRITE 4711 fe:00:1234 1073741826 1073742335" (an end
    // "EOF" for a lock to the end of the file; "->" marks a lock waited for).
    const off_t last = kSqliteSharedFirst + kSqliteSharedBytes - 1;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith("lock:"))
            continue;
        const QList<QByteArray> fields = line.mid(5).simplified().split(' ');
        if (fields.size() < 8 || fields.contains("->") || fields[3] != "WRITE")
            continue;
        bool startRead = false, endRead = false;
        const qint64 start = fields[6].toLongLong(&startRead);
        const qint64 end = fields[7] == "EOF" ? last : fields[7].toLongLong(&endRead);
        if (startRead && (endRead || fields[7] == "EOF") && start <= kSqliteSharedFirst && end >= last)
            return true;
    }
    return false;
}

} // namespace

int InstallHeldFileLocks(sqlite3_vfs *unixLayer)
{
    if (unixLayer == nullptr || unixLayer->iVersion < 3 || unixLayer->xSetSystemCall == nullptr)
        return SQLITE_ERROR;
    g_layerFcntl = reinterpret_cast<FcntlCall>(unixLayer->xGetSystemCall(unixLayer, "fcntl"));
    if (g_layerFcntl == nullptr)
        return SQLITE_ERROR;
    return unixLayer->xSetSystemCall(unixLayer, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(&HeldFilesFcntl));
}

std::shared_ptr<FileHold> FileHold::Take(const QString &path)
{
    struct stat st {
    };
    if (!PathIdentity(path, st))
        return nullptr;
    const std::lock_guard lock(g_heldMutex);
    HeldFile *file = FindHeld(st.st_dev, st.st_ino);
    if (file == nullptr)
        file = &g_heldFiles.emplace_back(HeldFile{st.st_dev, st.st_ino});
    ++file->holds;
    return std::shared_ptr<FileHold>(new FileHold(st.st_dev, st.st_ino));
}

FileHold::~FileHold()
{
    const std::lock_guard lock(g_heldMutex);
    if (HeldFile *file = FindHeld(m_device, m_inode); file && --file->holds == 0)
        g_heldFiles.erase(g_heldFiles.begin() + (file - g_heldFiles.data()));
}

bool FileHold::IsFile(const struct stat &file) const
{
    return file.st_dev == m_device && file.st_ino == m_inode;
}

bool FileHold::StillHeld() const
{
    HeldFile file{};
    bool listsNoLocks = false;
    {
        const std::lock_guard lock(g_heldMutex);
        if (const HeldFile *held = FindHeld(m_device, m_inode))
            file = *held;
        listsNoLocks = g_listNoLocks;
    }
    if (file.fd < 0)
        return false;
    // A lock of the description is lost only as SQLite closes its descriptor, which ends the
    // connection with it: nothing to look at before each write.
    if (file.kind == LockKind::Description)
        return true;
    struct stat st {
    };
    if (::fstat(file.fd, &st) != 0 || st.st_dev != m_device || st.st_ino != m_inode)
        return false;
    // Where the system cannot be asked, nothing tells.
    return ListedWriteLock(file.fd, listsNoLocks).value_or(true);
}

void RefuseDescriptionLocks(bool refuse)
{
    const std::lock_guard lock(g_heldMutex);
    g_refuseDescriptionLocks = refuse;
}

void ListNoLocks(bool none)
{
    const std::lock_guard lock(g_heldMutex);
    g_listNoLocks = none;
}
