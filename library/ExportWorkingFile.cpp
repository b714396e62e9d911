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
#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The code a working file of that name carries in its header: the first four bytes of
// the name's SHA-256, never 0 (the user version of a file that sets none).
qint32 NameCode(const QString &name)
{
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha256);
    const auto byte = [&](int i) { return quint32(quint8(hash[i])); };
    const qint32 code = qint32(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
    return code != 0 ? code : 1;
}

// An empty exchange file as a working file named name begins.
QByteArray EmptyWorkingFile(const QString &name)
{
    Database db = Database::openMemory();
    ApplyExchangeSchema(db);
    db.exec(QStringLiteral("PRAGMA application_id = %1").arg(ExchangeWorkingMark));
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(NameCode(name)));
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(db.handle(), "main", &size, 0);
    if (bytes == nullptr)
        throw DbError(SQLITE_NOMEM, QStringLiteral("ExportWorkingFile"), QStringLiteral("Out of memory."));
    const QByteArray image(reinterpret_cast<const char *>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    return image;
}

QString WorkingName(const QFileInfo &target)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)]);
    return QLatin1Char('.') + target.fileName() + QLatin1Char('.') + suffix;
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
        const ssize_t wrote = ::pwrite(fd, image.constData() + done, size_t(image.size() - done), off_t(done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return ::ftruncate(fd, off_t(image.size())) == 0 && ::fsync(fd) == 0;
}

// The header of the file open at fd names it as the working file `name` of an export.
bool IsWorkingFile(int fd, const QString &name)
{
    unsigned char header[100];
    if (::pread(fd, header, sizeof header, 0) != ssize_t(sizeof header)
        || std::memcmp(header, "SQLite format 3", 16) != 0)
        return false;
    const auto field = [&](int at) {
        return qint32(quint32(header[at]) << 24 | quint32(header[at + 1]) << 16 | quint32(header[at + 2]) << 8
                      | header[at + 3]);
    };
    return field(60) == NameCode(name) || field(68) == ExchangeWorkingMark;
}

} // namespace

void CannotWriteExport(const QString &target, const QString &reason)
{
    throw AppError(ErrorCode::ExportFailed, QStringLiteral("ExportRecipesToFile"),
                   QStringLiteral("Could not write \"%1\": %2").arg(PrintableText(target), reason));
}

ExportWorkingFile::ExportWorkingFile(const QFileInfo &target)
{
    const QString folder = target.absolutePath();
    // Made without a name where the file system can, and named once whole; elsewhere
    // named at once and filled straight after.
    m_fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    bool unnamed = m_fd >= 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = WorkingName(target);
        const QString path = folder + QLatin1Char('/') + name;
        const QByteArray encoded = QFile::encodeName(path);
        const QByteArray image = EmptyWorkingFile(name);
        if (unnamed) {
            // Locked before it has a name, so no other export ever finds it unlocked (where
            // the file system has no such locks, no export removes it either).
            ::flock(m_fd, LOCK_EX | LOCK_NB);
            if (!WriteWhole(m_fd, image))
                Fail(target, QString());
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, encoded.constData(), AT_SYMLINK_FOLLOW) == 0) {
                m_path = path;
                return;
            }
            if (errno == EEXIST)
                continue;
            ::close(m_fd); // the file system or the system cannot name it: named from the start
            m_fd = -1;
            unnamed = false;
        }
        m_fd = ::open(encoded.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0 && errno == EEXIST)
            continue;
        if (m_fd < 0)
            CannotWriteExport(target.filePath(), LastError());
        ::flock(m_fd, LOCK_EX | LOCK_NB);
        if (!WriteWhole(m_fd, image))
            Fail(target, path);
        m_path = path;
        return;
    }
    CannotWriteExport(target.filePath(), QStringLiteral("no free name for a working file"));
}

void ExportWorkingFile::Fail(const QFileInfo &target, const QString &made)
{
    const QString reason = LastError();
    ::close(m_fd);
    if (!made.isEmpty())
        QFile::remove(made);
    CannotWriteExport(target.filePath(), reason);
}

ExportWorkingFile::~ExportWorkingFile()
{
    if (!m_path.isEmpty()) {
        // The journal first: a working file without it is still known for what it is.
        QFile::remove(m_path + QStringLiteral("-journal"));
        QFile::remove(m_path);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

void ExportWorkingFile::Keep()
{
    m_path.clear();
}

void RemoveStaleWorkingFiles(const QFileInfo &target)
{
    static const QRegularExpression working(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QString prefix = QLatin1Char('.') + target.fileName() + QLatin1Char('.');
    const QDir folder(target.absolutePath());
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!name.startsWith(prefix) || !working.match(name.mid(prefix.size())).hasMatch())
            continue;
        const QString path = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat info {
        };
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && IsWorkingFile(fd, name)) {
            QFile::remove(path + QStringLiteral("-journal"));
            QFile::remove(path);
        }
        ::close(fd);
    }
}
