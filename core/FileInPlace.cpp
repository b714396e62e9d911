#include "core/FileInPlace.h"

#include "core/MainDatabase.h"
#include "platform/AppError.h"
#include "platform/FollowLinks.h"
#include "platform/SystemErrorText.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user's umask, as the system reports it; read by setting it where it does not (which
// gives it back at once).
mode_t UserUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

mode_t ModeInPlace(const struct stat *existing)
{
    if (existing != nullptr)
        return existing->st_mode & 0777;
    return 0666 & ~UserUmask();
}

QByteArray WorkingPrefix(const QByteArray &name, int folder, qsizetype after)
{
    const long most = ::fpathconf(folder, _PC_NAME_MAX);
    // The two dots, and what follows.
    const qsizetype room = (most > 0 ? qsizetype(most) : 255) - 2 - after;
    QByteArray prefix = name;
    if (name.size() > room) {
        const QByteArray code = '~' + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(8);
        qsizetype cut = qMax(qsizetype(0), room - code.size());
        while (cut > 0 && (quint8(name[cut]) & 0xC0) == 0x80) // within a character of several bytes
            --cut;
        prefix = name.left(cut) + code;
    }
    return '.' + prefix + '.';
}

QByteArray WorkingName(const QByteArray &name, int folder, const QByteArray &suffix, qsizetype reserve)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray random;
    for (int i = 0; i < 6; ++i)
        random += letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)];
    return WorkingPrefix(name, folder, 6 + suffix.size() + reserve) + random + suffix;
}

QString CannotWriteText(const QString &file, const QString &reason)
{
    return QStringLiteral("Could not write \"%1\": %2").arg(PrintableText(file), reason);
}

FilePlace PlaceOfFile(const QString &chosen)
{
    FilePlace place;
    const QString given = QFileInfo(chosen).absoluteFilePath();
    struct stat entry {
    };
    place.ThroughLinks = ::lstat(QFile::encodeName(given).constData(), &entry) == 0 && S_ISLNK(entry.st_mode);
    // Neither opened nor replaced, whatever name leads to it: the program holds it alone.
    if (IsMainDatabaseFile(given)) {
        place.Refused = FileInPlace::Refusal::RecipeDatabase;
        place.Reason = MainDatabaseRefusal();
        return place;
    }
    place.End = FollowLinks(given);
    if (place.End.Error != 0) {
        place.Refused = FileInPlace::Refusal::LeadsNowhere;
        place.Reason = place.End.Refusal;
    }
    return place;
}

FileInPlace::FileInPlace(const QString &chosen, const QByteArray &suffix)
{
    const FilePlace place = PlaceOfFile(chosen);
    m_throughLinks = place.ThroughLinks;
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray working = WorkingName(m_end.Name, m_folder.get(), suffix);
        const int fd =
            ::openat(m_folder.get(), working.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            m_file.reset(fd);
            m_working = working;
            return;
        }
        if (errno != EEXIST) {
            Refuse(Refusal::CannotMake, SystemErrorText(errno));
            return;
        }
    }
    Refuse(Refusal::CannotMake, QStringLiteral("No free name for a working file."));
}

FileInPlace::~FileInPlace()
{
    Discard();
}

QString FileInPlace::Destination() const
{
    return m_end.Path();
}

QString FileInPlace::WorkingPath() const
{
    if (m_working.isEmpty())
        return QString();
    LinkEnd working = m_end;
    working.Name = m_working;
    return working.Path();
}

void FileInPlace::Refuse(Refusal why, const QString &reason)
{
    m_refused = why;
    m_reason = reason;
}

bool FileInPlace::PutInPlace()
{
    if (m_working.isEmpty()) {
        if (m_refused == Refusal::None)
            Refuse(Refusal::CannotPlace, QString());
        return false;
    }
    // The mode of the file there now (a link followed), or a new file's.
    struct stat existing {
    };
    const bool there =
        ::fstatat(m_folder.get(), m_end.Name.constData(), &existing, 0) == 0 && S_ISREG(existing.st_mode);
    if (::fsync(m_file.get()) != 0) {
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
    m_file.reset();
    if (!m_working.isEmpty())
        ::unlinkat(m_folder.get(), m_working.constData(), 0);
    m_working.clear();
}
