#include "library/ExportWorkingFile.h"

#include "library/ExchangeFile.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

WorkingFileFeatures g_features;
std::function<void()> g_stepHook;

// Runs one step on the disk between two calls of the step hook, keeping its errno.
template <typename Step> auto OnDisk(Step step)
{
    if (g_stepHook)
        g_stepHook();
    const auto result = step();
    const int error = errno;
    if (g_stepHook)
        g_stepHook();
    errno = error;
    return result;
}

// The code a working file of that name carries in its header: the first four bytes of
// the name's SHA-256, never 0 (the user version of a file that sets none).
qint32 NameCode(const QString &name)
{
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha256);
    const qint32 code = qFromBigEndian<qint32>(hash.constData());
    return code != 0 ? code : 1;
}

// An empty exchange file as a working file named name begins: the schema is laid out
// once, and each name's code goes into the header's user version field (bytes 60 to 63,
// big-endian), where PRAGMA user_version would write it.
QByteArray EmptyWorkingFile(const QString &name)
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

// ".<name>." before the six letters and digits of a working name: the target's name, cut
// where it is so long that the longest name derived from it, that of the working file's
// journal, would not fit the folder's limit. A cut name keeps a code of the whole name, so
// targets alike in their first bytes keep apart.
QString WorkingPrefix(const QFileInfo &target)
{
    const QByteArray name = QFile::encodeName(target.fileName());
    const long most = ::pathconf(QFile::encodeName(target.absolutePath()).constData(), _PC_NAME_MAX);
    // The dots, the six letters and digits and "-journal" around the name.
    const qsizetype room = (most > 0 ? qsizetype(most) : 255) - 16;
    QByteArray prefix = name;
    if (name.size() > room) {
        const QByteArray code = '~' + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(8);
        qsizetype cut = qMax(qsizetype(0), room - code.size());
        while (cut > 0 && (quint8(name[cut]) & 0xC0) == 0x80) // within a character of several bytes
            --cut;
        prefix = name.left(cut) + code;
    }
    return QLatin1Char('.') + QFile::decodeName(prefix) + QLatin1Char('.');
}

QString WorkingName(const QFileInfo &target)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return WorkingPrefix(target) + suffix;
}

QString LastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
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
           && OnDisk([&] { return ::fsync(fd); }) == 0;
}

// Locks the file open at fd for this export. False only when another process holds the
// lock; where the file system has no locks it goes on without.
bool Lock(int fd)
{
    return OnDisk([&] { return LockWorkingFile(fd, true); }) != WorkingLock::HeldByAnother;
}

// The file open at fd is the one named path.
bool Named(int fd, const QString &path)
{
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool Remove(const QString &path)
{
    return OnDisk([&] { return QFile::remove(path); });
}

// Renames from to to, failing with EEXIST when to is taken.
int RenameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from), name = QFile::encodeName(to);
    if (g_features.NoReplaceRename) {
        const int renamed = OnDisk(
            [&] { return ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(), RENAME_NOREPLACE); });
        if (renamed == 0 || (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP))
            return renamed;
    }
    // The file system cannot keep the name from being taken in between: the name is
    // random, and only makers of temporary files choose such names.
    struct stat taken {
    };
    if (::lstat(name.constData(), &taken) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    return OnDisk([&] { return ::rename(source.constData(), name.constData()); });
}

// The header of the file open at fd names it as the working file `name` of an export.
bool IsWorkingFile(int fd, const QString &name)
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
bool IsBeginningOfWorkingFile(int fd, const QString &name)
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

const QLatin1String kFilling(".new");

} // namespace

void CannotWriteExport(const QString &target, const QString &reason)
{
    throw AppError(ErrorCode::ExportFailed, QStringLiteral("ExportRecipesToFile"),
                   QStringLiteral("Could not write \"%1\": %2").arg(PrintableText(target), reason));
}

WorkingLock LockWorkingFile(int fd, bool exclusive)
{
    struct flock lock {
    };
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t(kWorkingLockByte);
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return WorkingLock::Taken;
    return errno == EAGAIN || errno == EACCES ? WorkingLock::HeldByAnother : WorkingLock::NoLocks;
}

ExportWorkingFile::ExportWorkingFile(const QFileInfo &target)
{
    const QString folder = target.absolutePath();
    bool nameless = g_features.NamelessFiles;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + QLatin1Char('/') + WorkingName(target);
        Made made = Made::NotThisWay;
        if (nameless) {
            made = MakeNameless(target, path);
            nameless = made != Made::NotThisWay;
        }
        if (made == Made::NotThisWay)
            made = MakeNamed(target, path);
        if (made == Made::Yes) {
            m_path = path;
            return;
        }
    }
    CannotWriteExport(target.filePath(), QStringLiteral("no free name for a working file"));
}

// Made without a name, locked, filled and synced, and named once whole: no other process
// can reach it before, so its lock fails only where the file system has none.
ExportWorkingFile::Made ExportWorkingFile::MakeNameless(const QFileInfo &target, const QString &path)
{
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    m_fd = OnDisk([&] { return ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
    if (m_fd < 0)
        return Made::NotThisWay;
    if (!Lock(m_fd))
        return GiveUp();
    if (!WriteWhole(m_fd, EmptyWorkingFile(QFileInfo(path).fileName())))
        Fail(target, QString());
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
    const QByteArray name = QFile::encodeName(path);
    if (OnDisk([&] { return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW); })
        == 0)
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
// like a leftover from the start: another export may lock and remove it before its maker
// locks it, so the maker goes on only with a lock of the file that still has that name.
ExportWorkingFile::Made ExportWorkingFile::MakeNamed(const QFileInfo &target, const QString &path)
{
    const QString filling = path + kFilling;
    const QByteArray name = QFile::encodeName(filling);
    m_fd = OnDisk([&] { return ::open(name.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600); });
    if (m_fd < 0 && errno == EEXIST)
        return Made::TryAnotherName;
    if (m_fd < 0)
        CannotWriteExport(target.filePath(), LastError());
    // Locked by another export, it is that export's to remove.
    if (!Lock(m_fd) || !Named(m_fd, filling))
        return GiveUp();
    if (!WriteWhole(m_fd, EmptyWorkingFile(QFileInfo(path).fileName())))
        Fail(target, filling);
    if (RenameWithoutReplacing(filling, path) == 0)
        return Made::Yes;
    if (errno != EEXIST)
        Fail(target, filling);
    Remove(filling);
    return GiveUp();
}

ExportWorkingFile::Made ExportWorkingFile::GiveUp()
{
    ::close(m_fd);
    m_fd = -1;
    return Made::TryAnotherName;
}

void ExportWorkingFile::Fail(const QFileInfo &target, const QString &made)
{
    const QString reason = LastError();
    ::close(m_fd);
    m_fd = -1;
    if (!made.isEmpty())
        Remove(made);
    CannotWriteExport(target.filePath(), reason);
}

ExportWorkingFile::~ExportWorkingFile()
{
    if (!m_path.isEmpty()) {
        // The journal first: a working file without it is still known for what it is.
        Remove(m_path + QStringLiteral("-journal"));
        Remove(m_path);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

void ExportWorkingFile::Keep()
{
    m_path.clear();
}

void SetWorkingFileFeatures(const WorkingFileFeatures &features)
{
    g_features = features;
}

void SetWorkingFileStepHook(std::function<void()> hook)
{
    g_stepHook = std::move(hook);
}

void RemoveStaleWorkingFiles(const QFileInfo &target)
{
    static const QRegularExpression working(
        QStringLiteral("^[A-Za-z0-9]{6}(%1)?$").arg(QRegularExpression::escape(kFilling)));
    const QString prefix = WorkingPrefix(target);
    const QDir folder(target.absolutePath());
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!name.startsWith(prefix))
            continue;
        const QRegularExpressionMatch match = working.match(name.mid(prefix.size()));
        if (!match.hasMatch())
            continue;
        const bool filling = match.capturedLength(1) > 0;
        const QString path = folder.filePath(name);
        const QByteArray file = QFile::encodeName(path);
        // Without waiting: the name may have been given to a FIFO since it was listed.
        const int fd = OnDisk([&] { return ::open(file.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW); });
        if (fd < 0)
            continue;
        struct stat info {
        };
        // Locked before it is looked at, and removed only while it still has its name.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()
            && OnDisk([&] { return LockWorkingFile(fd, false); }) == WorkingLock::Taken
            && (filling ? IsBeginningOfWorkingFile(fd, name.chopped(kFilling.size())) : IsWorkingFile(fd, name))
            && Named(fd, path)) {
            if (!filling)
                Remove(path + QStringLiteral("-journal"));
            Remove(path);
        }
        ::close(fd);
    }
}
