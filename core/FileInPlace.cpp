#include "core/FileInPlace.h"

#include "core/FileToWrite.h"
#include "core/MainDatabase.h"
#include "core/WorkingNames.h"
#include "platform/AppError.h"
#include "platform/FolderNames.h"
#include "platform/FollowLinks.h"
#include "platform/RemovedFolders.h"
#include "platform/SystemErrorText.h"
#include "platform/UserUmask.h"
#include "platform/WorkingFileLock.h"

#include <QFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileInPlaceSystem g_system;

int Sync(int fd)
{
    return g_system.Sync ? g_system.Sync(fd) : ::fsync(fd);
}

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

constexpr int kAttempts = 100;

QString NoFreeName()
{
    return QStringLiteral("No free name for a working file.");
}

} // namespace

mode_t ModeInPlace(const struct stat *existing)
{
    if (existing != nullptr)
        return existing->st_mode & 0777;
    return 0666 & ~UserUmask();
}

void SetFileInPlaceSystem(const FileInPlaceSystem &system)
{
    g_system = system;
}

QString CannotWriteText(const QString &file, const QString &reason)
{
    return QStringLiteral("Could not write \"%1\": %2").arg(PrintableText(file), reason);
}

FilePlace PlaceOfFile(const QString &chosen, FileWriting writing)
{
    FilePlace place;
    const auto refuse = [&place](FileInPlace::Refusal why, const QString &reason) {
        place.Refused = why;
        place.Reason = reason;
        return place;
    };
    const QString given = AbsoluteAsGiven(chosen);
    struct stat entry {
    };
    place.ThroughLinks = ::lstat(QFile::encodeName(given).constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
    // "/" at the end names a folder: the name before it is followed, and only a folder has it.
    QString named = given;
    while (named.size() > 1 && named.endsWith(QLatin1Char('/')))
        named.chop(1);
    const bool slash = named.size() < given.size();
    place.End = FollowLinks(named);
    if (place.End.Error != 0)
        return refuse(FileInPlace::Refusal::LeadsNowhere, place.End.Refusal);
    // Neither opened nor replaced, whatever name leads to it: the program holds it alone.
    if (IsMainDatabaseFile(given))
        return refuse(FileInPlace::Refusal::RecipeDatabase, MainDatabaseRefusal());
    const QByteArray &name = place.End.Name;
    if (name.isEmpty() || name == "." || name == "..")
        return refuse(FileInPlace::Refusal::Unwritable, NotAFileText(S_IFDIR));
    const QByteArray path = QFile::encodeName(place.End.Path());
    struct stat there {
    };
    const bool exists = ::stat(path.constData(), &there) == 0;
    // Where the system cannot tell (a path longer than it takes), what writes the file says why.
    if (!exists && errno != ENOENT)
        return place;
    if (slash) // as the system's open of the name says
        return refuse(FileInPlace::Refusal::Unwritable, !exists                  ? SystemErrorText(EISDIR)
                                                        : S_ISDIR(there.st_mode) ? NotAFileText(there.st_mode)
                                                                                 : SystemErrorText(ENOTDIR));
    if (exists)
        if (const QString reason = UnwritableReason(there, AT_FDCWD, path); !reason.isEmpty())
            return refuse(FileInPlace::Refusal::Unwritable, reason);
    // A file is made in the folder: a working file, or the file appended to where none is yet.
    const int folderError =
        writing == FileWriting::InPlace || !exists
            ? (::faccessat(AT_FDCWD, place.End.Folder.constData(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno)
            : 0;
    if (folderError == EACCES || folderError == EROFS)
        return refuse(FileInPlace::Refusal::CannotMake, SystemErrorText(folderError));
    return place;
}

FileInPlace::FileInPlace(const QString &chosen, const QByteArray &suffix) : m_suffix(suffix)
{
    const FilePlace place = PlaceOfFile(chosen);
    if (place.Refused != Refusal::None) {
        Refuse(place.Refused, place.Reason);
        return;
    }
    m_end = place.End;
    // O_PATH: the folder need not be readable to write into it.
    m_folder.reset(::open(m_end.Folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (m_folder.get() < 0) {
        Refuse(Refusal::CannotMake, SystemErrorText(errno));
        return;
    }
    RemoveLeftWorkingFiles(m_folder.get(), m_end.Name, m_suffix);
    if (!MakeNameless())
        MakeNamed();
}

// Made without a name where the file system can, and where the system can name it later
// through its descriptor; no other process reaches it until then.
bool FileInPlace::MakeNameless()
{
    if (!g_system.NamelessFiles)
        return false;
    m_file.reset(::openat(m_folder.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    if (m_file.get() < 0 || !ReachedBySelfPath(m_file.get())) {
        m_file.reset();
        return false;
    }
    LockWorkingFile(m_file.get(), true);
    return true;
}

// Made under a coded name and locked at once. A remover of a killed writer's files may find
// it before that: locked by one, or gone from its name, it is the remover's, and another name
// is taken.
bool FileInPlace::MakeNamed()
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QByteArray working = NewWorkingName();
        FileDescriptor fd(
            ::openat(m_folder.get(), working.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (fd.get() < 0 && errno == EEXIST)
            continue;
        if (fd.get() < 0) {
            Refuse(Refusal::CannotMake, SystemErrorText(errno));
            return false;
        }
        if (LockWorkingFile(fd.get(), true) == WorkingLock::HeldByAnother || !IsNamed(fd.get(), m_folder.get(), working))
            continue;
        m_file = std::move(fd);
        m_working = working;
        return true;
    }
    Refuse(Refusal::CannotMake, NoFreeName());
    return false;
}

bool FileInPlace::Name()
{
    const QByteArray self = SelfPath(m_file.get());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QByteArray working = NewWorkingName();
        if (::linkat(AT_FDCWD, self.constData(), m_folder.get(), working.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_working = working;
            return true;
        }
        if (errno != EEXIST) {
            const int error = errno;
            Discard();
            Refuse(Refusal::CannotPlace, SystemErrorText(error));
            return false;
        }
    }
    Discard();
    Refuse(Refusal::CannotPlace, NoFreeName());
    return false;
}

QByteArray FileInPlace::NewWorkingName() const
{
    return CodedWorkingName(m_end.Name, m_folder.get(), m_suffix);
}

FileInPlace::~FileInPlace()
{
    Discard();
}

void FileInPlace::Refuse(Refusal why, const QString &reason)
{
    m_refused = why;
    m_reason = reason;
    // A folder removed meanwhile (by the brewer, or a sync client) is said as such, where the
    // system says only that no such file or folder is there.
    if (why == Refusal::CannotMake || why == Refusal::CannotPlace)
        if (const std::optional<QString> gone = RemovedFolder(m_folder.get()))
            m_reason = FolderGoneText(*gone);
}

bool FileInPlace::PutInPlace()
{
    if (m_file.get() < 0) {
        if (m_refused == Refusal::None)
            Refuse(Refusal::CannotPlace, QString());
        return false;
    }
    // The mode of the file there now (a link followed), or a new file's.
    struct stat existing {
    };
    const bool there =
        ::fstatat(m_folder.get(), m_end.Name.constData(), &existing, 0) == 0 && S_ISREG(existing.st_mode);
    if (Sync(m_file.get()) != 0) {
        const int error = errno;
        Discard();
        Refuse(Refusal::CannotPlace, SystemErrorText(error));
        return false;
    }
    // A convenience where the file system keeps no modes: failure is no error.
    [[maybe_unused]] const int moded = ::fchmod(m_file.get(), ModeInPlace(there ? &existing : nullptr));
    // Looked at in the folder the file goes into, whatever its path leads to by now.
    if (IsMainDatabaseFile(m_folder.get(), QFile::decodeName(m_end.Name))) {
        Discard();
        Refuse(Refusal::RecipeDatabase, MainDatabaseRefusal());
        return false;
    }
    // A file without a name is named beside the file, still locked, and then renamed over it.
    if (m_working.isEmpty() && !Name())
        return false;
    if (::renameat(m_folder.get(), m_working.constData(), m_folder.get(), m_end.Name.constData()) != 0) {
        const int error = errno;
        Discard();
        Refuse(Refusal::CannotPlace, SystemErrorText(error));
        return false;
    }
    m_working.clear();
    m_file.reset();
    return true;
}

void FileInPlace::Discard()
{
    if (!m_working.isEmpty())
        ::unlinkat(m_folder.get(), m_working.constData(), 0);
    m_working.clear();
    m_file.reset();
}
