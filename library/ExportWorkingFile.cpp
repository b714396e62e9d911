#include "library/ExportWorkingFile.h"

#include "core/FileInPlace.h"
#include "core/WorkingFile.h"
#include "core/WorkingNames.h"
#include "library/ExchangeFile.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/FolderNames.h"
#include "platform/PathThroughFolder.h"
#include "platform/RemovedFolders.h"
#include "platform/Schema.h"
#include "platform/SystemErrorText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The code a working file of that name carries in its header: the first four bytes of
// the name's SHA-256, never 0 (the user version of a file that sets none).
qint32 NameCode(const QByteArray &name)
{
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha256);
    const qint32 code = qFromBigEndian<qint32>(hash.constData());
    return code != 0 ? code : 1;
}

// An empty exchange file as a working file named name begins: the schema is laid out
// once, and each name's code goes into the header's user version field (bytes 60 to 63,
// big-endian), where PRAGMA user_version would write it.
QByteArray EmptyWorkingFile(const QByteArray &name)
{
    static const QByteArray empty = [] {
        Database db = Database::openMemory();
        // Pages of this size put the byte of the working file's lock within SQLite's
        // lock-byte page.
        db.exec(QStringLiteral("PRAGMA page_size = 4096"));
        ApplyExchangeSchema(db);
        db.exec(QStringLiteral("PRAGMA application_id = %1").arg(ExchangeWorkingMark));
        sqlite3_int64 size = 0;
        unsigned char *bytes = sqlite3_serialize(db.handle(), "main", &size, 0);
        if (bytes == nullptr)
            throw DbError(SQLITE_NOMEM, QStringLiteral("ExportWorkingFile"), QStringLiteral("Out of memory."));
        const QByteArray image(reinterpret_cast<const char *>(bytes), qsizetype(size));
        sqlite3_free(bytes);
        return image;
    }();
    QByteArray image = empty;
    qToBigEndian(NameCode(name), image.data() + 60);
    return image;
}

// Bytes that follow the six letters and digits of a working file's name: "-journal" of the
// journal SQLite keeps beside it (longer than the ".new" of one being filled).
constexpr qsizetype kAfterWorkingName = 8;

QByteArray ExportWorkingPrefix(const QFileInfo &target, int folder)
{
    return WorkingPrefix(QFile::encodeName(target.fileName()), folder, 6 + kAfterWorkingName);
}

// A descriptor of target's folder, through which its files are reached (-1 with errno
// when it cannot be opened). O_PATH: the folder need not be readable to write into it.
int OpenFolder(const QFileInfo &target, int flags = O_PATH)
{
    return ::open(QFile::encodeName(target.absolutePath()).constData(), flags | O_DIRECTORY | O_CLOEXEC);
}

// SQLite's file layer takes the path, its journal's ("-journal" after it) included.
bool SqliteTakesPath(const QString &path)
{
    const sqlite3_vfs *files = sqlite3_vfs_find(nullptr);
    return files == nullptr || QFile::encodeName(path).size() + 8 <= files->mxPathname;
}

// The system takes no path as long as the target's.
bool PathTooLong(const QFileInfo &target)
{
    return QFile::encodeName(target.absoluteFilePath()).size() >= PATH_MAX;
}

QString LastError()
{
    return SystemErrorText(errno);
}

// Writes the whole image at the start of fd and syncs it, so that it is on the disk
// before the name that points to it.
bool WriteWhole(int fd, const QByteArray &image)
{
    for (qsizetype done = 0; done < image.size();) {
        const ssize_t wrote =
            OnDisk([&] { return ::pwrite(fd, image.constData() + done, size_t(image.size() - done), off_t(done)); });
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return OnDisk([&] { return ::ftruncate(fd, off_t(image.size())); }) == 0
           && OnDisk([&] { return SyncWorkingFile(fd); }) == 0;
}

// The system follows names through the folder's descriptor (/proc is mounted): asked of the
// folder itself, which stays whatever becomes of a name in it.
bool FollowsThroughFolder(int folder)
{
    return StillUnderName(folder, AT_FDCWD, QFile::encodeName(PathThroughFolder(folder, ".")));
}

bool Remove(int folder, const QByteArray &name)
{
    return OnDisk([&] { return ::unlinkat(folder, name.constData(), 0); }) == 0;
}

// Renames from to to in the folder, failing with EEXIST when to is taken.
int RenameWithoutReplacing(int folder, const QByteArray &from, const QByteArray &to)
{
    if (WorkingFileFeaturesInUse().NoReplaceRename) {
        const int renamed =
            OnDisk([&] { return ::renameat2(folder, from.constData(), folder, to.constData(), RENAME_NOREPLACE); });
        if (renamed == 0 || (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP))
            return renamed;
    }
    // The file system cannot keep the name from being taken in between: the name is
    // random, and only makers of temporary files choose such names.
    struct stat taken {
    };
    if (::fstatat(folder, to.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    return OnDisk([&] { return ::renameat(folder, from.constData(), folder, to.constData()); });
}

// The header of the file open at fd names it as the working file `name` of an export.
bool IsWorkingFile(int fd, const QByteArray &name)
{
    unsigned char header[100];
    if (::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header)
        || std::memcmp(header, "SQLite format 3", 16) != 0)
        return false;
    return qFromBigEndian<qint32>(header + 60) == NameCode(name)
           || qFromBigEndian<qint32>(header + 68) == ExchangeWorkingMark;
}

// The file open at fd holds nothing but a beginning (or all) of the empty working file
// `name`: what a kill can leave of it under its ".new" name.
bool IsBeginningOfWorkingFile(int fd, const QByteArray &name)
{
    const QByteArray whole = EmptyWorkingFile(name);
    QByteArray bytes(whole.size() + 1, Qt::Uninitialized);
    qsizetype read = 0;
    while (read < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + read, size_t(bytes.size() - read), off_t(read));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        read += got;
    }
    return read <= whole.size() && std::memcmp(bytes.constData(), whole.constData(), size_t(read)) == 0;
}

const QByteArray kFilling = QByteArrayLiteral(".new");

} // namespace

void CannotWriteExport(const QString &target, const QString &reason)
{
    throw AppError(ErrorCode::ExportFailed, QStringLiteral("ExportRecipesToFile"), CannotWriteText(target, reason));
}

QString FolderPathTooLong()
{
    return QStringLiteral("the path of its folder is too long. Choose a folder with a shorter path.");
}

ExportWorkingFile::ExportWorkingFile(const QFileInfo &target)
{
    if (PathTooLong(target))
        CannotWriteExport(target.filePath(), FolderPathTooLong());
    m_folder.reset(OpenFolder(target));
    if (m_folder.get() < 0)
        CannotWriteExport(target.filePath(), errno == ENAMETOOLONG ? FolderPathTooLong()
                                             : errno == ENOENT     ? FolderGoneText(target.absolutePath())
                                                                   : LastError());
    bool nameless = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name =
            WorkingName(QFile::encodeName(target.fileName()), m_folder.get(), QByteArray(), kAfterWorkingName);
        Made made = Made::NotThisWay;
        if (nameless) {
            made = MakeNameless(target, name);
            nameless = made != Made::NotThisWay;
        }
        if (made == Made::NotThisWay)
            made = MakeNamed(target, name);
        if (made == Made::Yes) {
            m_name = name;
            m_path = target.absolutePath() + QLatin1Char('/') + QFile::decodeName(name);
            m_databasePath = WorkingFileFeaturesInUse().NamesThroughFolder && FollowsThroughFolder(m_folder.get())
                                 ? PathThroughFolder(m_folder.get(), name)
                                 : m_path;
            if (!SqliteTakesPath(m_databasePath))
                Fail(target, name, FolderPathTooLong());
            return;
        }
    }
    CannotWriteExport(target.filePath(), QStringLiteral("no free name for a working file"));
}

// Made without a name, locked, filled and synced, and named once whole: no other process
// can reach it before, so its lock fails only where the file system has none.
ExportWorkingFile::Made ExportWorkingFile::MakeNameless(const QFileInfo &target, const QByteArray &name)
{
    m_fd = MakeNamelessWorkingFile(m_folder.get());
    if (m_fd.get() < 0)
        return Made::NotThisWay;
    const WorkingLock lock = LockNewWorkingFile(m_fd.get());
    if (lock == WorkingLock::HeldByAnother)
        return GiveUp();
    m_locked = lock == WorkingLock::Taken;
    if (!WriteWhole(m_fd.get(), EmptyWorkingFile(name)))
        Fail(target, QByteArray(), LastError());
    if (LinkInWorkingFile(m_fd.get(), m_folder.get(), name) == 0)
        return Made::Yes;
    const bool taken = errno == EEXIST;
    GiveUp();
    // Where the file system or the system cannot name it, it is made under a name.
    return taken ? Made::TryAnotherName : Made::NotThisWay;
}

// Made under the working name followed by ".new", locked, filled and synced, and renamed
// to the working name, so that a working name, like on the other way, only ever shows a
// whole file with its name's code. A kill before the rename leaves under the first name
// nothing but a beginning of that file, which the next export takes for a leftover. It
// could not take an empty or partly written file under the working name itself for one:
// other programs name their temporary files so too (".name.XXXXXX"), while the ".new"
// name is this program's, and a file of the user's there would have to hold exactly a
// beginning of the empty working file of its name. Under its first name the file looks
// like a leftover from the start (core/WorkingFile.h: another export may lock and remove
// it before its maker locks it).
ExportWorkingFile::Made ExportWorkingFile::MakeNamed(const QFileInfo &target, const QByteArray &name)
{
    const QByteArray filling = name + kFilling;
    NamedWorkingFile made = MakeNamedWorkingFile(m_folder.get(), filling);
    if (made.Result == NamedWorkingFile::NameTaken)
        return Made::TryAnotherName;
    if (made.Result == NamedWorkingFile::Failed) {
        errno = made.Error;
        Fail(target, QByteArray(), LastError());
    }
    m_fd = std::move(made.File);
    m_locked = made.Lock == WorkingLock::Taken;
    if (!WriteWhole(m_fd.get(), EmptyWorkingFile(name)))
        Fail(target, filling, LastError());
    if (RenameWithoutReplacing(m_folder.get(), filling, name) == 0)
        return Made::Yes;
    if (errno != EEXIST)
        Fail(target, filling, LastError());
    Remove(m_folder.get(), filling);
    return GiveUp();
}

ExportWorkingFile::Made ExportWorkingFile::GiveUp()
{
    m_fd.reset();
    return Made::TryAnotherName;
}

void ExportWorkingFile::Fail(const QFileInfo &target, const QByteArray &made, const QString &reason)
{
    m_fd.reset();
    if (!made.isEmpty())
        Remove(m_folder.get(), made);
    CannotWriteExport(target.filePath(), Reason(target, reason));
}

QString ExportWorkingFile::Reason(const QFileInfo &target, const QString &reason) const
{
    return RemovedFolder(m_folder.get()) ? FolderGoneText(target.absolutePath()) : reason;
}

ExportWorkingFile::~ExportWorkingFile()
{
    if (!m_name.isEmpty()) {
        // The journal first: a working file without it is still known for what it is.
        Remove(m_folder.get(), m_name + "-journal");
        Remove(m_folder.get(), m_name);
    }
}

Database ExportWorkingFile::OpenDatabase() const
{
    return m_locked ? Database::openExisting(m_databasePath) : Database::openWithoutLocks(m_databasePath);
}

bool ExportWorkingFile::PutInPlaceOf(const QFileInfo &target, const ModeAndGroup &mode, bool replace)
{
    const mode_t given = GiveModeBeforeRename(m_fd.get(), mode);
    const QByteArray name = QFile::encodeName(target.fileName());
    const int renamed = replace ? ::renameat(m_folder.get(), m_name.constData(), m_folder.get(), name.constData())
                                : RenameWithoutReplacing(m_folder.get(), m_name, name);
    if (renamed != 0 && !replace && errno == EEXIST)
        return false;
    if (renamed != 0)
        CannotWriteExport(target.filePath(), Reason(target, LastError()));
    m_name.clear();
    GiveModeAfterRename(m_fd.get(), given);
    return true;
}

void RemoveStaleWorkingFiles(const QFileInfo &target)
{
    static const QRegularExpression working(
        QStringLiteral("^[A-Za-z0-9]{6}(%1)?$").arg(QRegularExpression::escape(QLatin1String(kFilling))));
    // Listed and reached through one descriptor of the folder (platform/FolderNames.h).
    const FileDescriptor listed(OpenFolder(target, O_RDONLY));
    if (listed.get() < 0)
        return;
    const int folder = listed.get();
    const QByteArray prefix = ExportWorkingPrefix(target, folder);
    QByteArrayList names =
        PlainFileNames(folder, [&](const QByteArray &name) { return name.startsWith(prefix); });
    std::sort(names.begin(), names.end());
    for (const QByteArray &name : std::as_const(names)) {
        const QRegularExpressionMatch match = working.match(QLatin1String(name.mid(prefix.size())));
        if (!match.hasMatch())
            continue;
        if (match.capturedLength(1) > 0)
            RemoveLeftWorkingFile(folder, name,
                                  [&](int fd) { return IsBeginningOfWorkingFile(fd, name.chopped(kFilling.size())); });
        else
            RemoveLeftWorkingFile(folder, name, [&](int fd) { return IsWorkingFile(fd, name); },
                                  {QByteArrayLiteral("-journal")});
    }
}
