#include "printing/AppendedFile.h"

#include "core/FileInPlace.h"
#include "core/FileToWrite.h"
#include "core/MainDatabase.h"
#include "platform/BusyWait.h"
#include "platform/SystemErrorText.h"
#include "platform/WaitBound.h"
#include "platform/WaitClock.h"
#include "platform/WorkingFileLock.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::function<void()> g_hook;
std::function<void()> g_waitHook;
std::function<void()> g_writeHook;

// Looks at the name again where a link came under it meanwhile; past these, the system's
// word for links that never end.
constexpr int kLooks = 5;

AppendedFile Refused(const QString &reason)
{
    return AppendedFile{FileDescriptor(), reason};
}

// Holds the file open at fd for the append, once the append another program (or this one) is
// making to it is done: under the wait cursor, the windows painting meanwhile, at moments
// that grow from 20 ms to a quarter of a second, at most the bound. Where the file system
// has no locks, or refuses every lock, the append goes on without (what is appended at once
// there may mix, as a running append cannot be told from none there).
bool HoldForAppend(int fd)
{
    const WaitTimer waited;
    GrowingWait moment;
    for (;;) {
        if (LockWorkingFileExclusively(fd) != WorkingLock::HeldByAnother || RefusesEveryLock(fd))
            return true;
        if (PastWaitBound(waited.Elapsed()))
            return false;
        moment(g_waitHook);
    }
}

} // namespace

void SetAppendWaitHook(std::function<void()> hook)
{
    g_waitHook = std::move(hook);
}

void SetAppendWriteHook(std::function<void()> hook)
{
    g_writeHook = std::move(hook);
}

void SetAppendOpenHook(std::function<void()> hook)
{
    g_hook = std::move(hook);
}

AppendedFile OpenToAppend(const QString &path)
{
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    for (int look = 0; look < kLooks; ++look) {
        const FilePlace place = PlaceOfFile(path, FileWriting::Appended);
        if (place.Refused != FileInPlace::Refusal::None)
            return Refused(place.Reason);
        // O_PATH: the folder need not be readable to write into it.
        const FileDescriptor folder(::open(place.End.Folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0)
            return Refused(SystemErrorText(errno));
        if (g_hook)
            g_hook();
        const QByteArray &name = place.End.Name;
        bool made = false;
        FileDescriptor file(::openat(folder.get(), name.constData(), kFlags));
        if (file.get() < 0 && errno == ENOENT) {
            file.reset(::openat(folder.get(), name.constData(), kFlags | O_CREAT | O_EXCL, 0666));
            made = file.get() >= 0;
            if (file.get() < 0 && errno == EEXIST)
                continue; // made by another meanwhile: looked at again
        }
        if (file.get() < 0) {
            const int error = errno;
            // What has the name by now: a link is looked at again; what may not be written
            // is said so (a FIFO without a reader refuses the open, a read-only file too).
            struct stat named {
            };
            if (::fstatat(folder.get(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
                return Refused(SystemErrorText(error));
            if (S_ISLNK(named.st_mode))
                continue;
            const QString reason = UnwritableReason(named, folder.get(), name);
            return Refused(reason.isEmpty() ? SystemErrorText(error) : reason);
        }
        struct stat opened {
        };
        if (::fstat(file.get(), &opened) != 0)
            return Refused(SystemErrorText(errno));
        if (IsMainDatabaseFile(opened))
            return Refused(MainDatabaseRefusal());
        if (!made)
            if (const QString reason = UnwritableReason(opened); !reason.isEmpty())
                return Refused(reason);
        if (!HoldForAppend(file.get()))
            return Refused(InUseByAnother(QStringLiteral("It")));
        // Only the open was not to wait: the writes go as to any file.
        const int flags = ::fcntl(file.get(), F_GETFL);
        if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
            return Refused(SystemErrorText(errno));
        return AppendedFile{std::move(file), QString()};
    }
    return Refused(SystemErrorText(ELOOP));
}

ssize_t AppendedOutput::WritePiece(const char *data, size_t size)
{
    if (g_writeHook)
        g_writeHook();
    const ssize_t wrote = DescriptorOutput::WritePiece(data, size);
    if (wrote <= 0)
        return wrote;
    const off_t end = ::lseek(Descriptor(), 0, SEEK_CUR);
    const off_t landed = end - off_t(wrote);
    if (end < 0 || (m_landed && landed != m_end))
        m_oneRun = false;
    if (!m_landed)
        m_first = landed;
    m_landed = true;
    m_end = end;
    return wrote;
}

bool AppendedOutput::TakeBack()
{
    if (!m_landed)
        return true;
    struct stat now {
    };
    return m_oneRun && ::fstat(Descriptor(), &now) == 0 && now.st_size == m_end
           && ::ftruncate(Descriptor(), m_first) == 0;
}
