#include "core/WorkingNames.h"

#include "platform/FileDescriptor.h"
#include "platform/FolderNames.h"
#include "platform/WorkingFileLock.h"

#include <QByteArrayList>
#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kLetterCount = int(sizeof kLetters) - 1;

QByteArray RandomLetters(int count)
{
    QByteArray random;
    for (int i = 0; i < count; ++i)
        random += kLetters[QRandomGenerator::system()->bounded(kLetterCount)];
    return random;
}

// Three letters and digits from the SHA-256 of what the code is of.
QByteArray Code(const QByteArray &of)
{
    const QByteArray hash = QCryptographicHash::hash("Maltwright working file\n" + of, QCryptographicHash::Sha256);
    QByteArray code;
    for (int i = 0; i < 3; ++i)
        code += kLetters[quint8(hash[i]) % kLetterCount];
    return code;
}

bool IsLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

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
    return WorkingPrefix(name, folder, 6 + suffix.size() + reserve) + RandomLetters(6) + suffix;
}

QByteArray CodedWorkingName(const QByteArray &name, int folder, const QByteArray &suffix)
{
    const QByteArray front = WorkingPrefix(name, folder, 6 + suffix.size()) + RandomLetters(3);
    return front + Code(front) + suffix;
}

bool IsCodedWorkingName(const QByteArray &entry, const QByteArray &name, int folder, const QByteArray &suffix)
{
    const QByteArray prefix = WorkingPrefix(name, folder, 6 + suffix.size());
    if (entry.size() != prefix.size() + 6 + suffix.size() || !entry.startsWith(prefix) || !entry.endsWith(suffix))
        return false;
    const QByteArray six = entry.mid(prefix.size(), 6);
    return std::all_of(six.begin(), six.end(), IsLetterOrDigit) && six.right(3) == Code(prefix + six.left(3));
}

void RemoveLeftWorkingFiles(int folder, const QByteArray &name, const QByteArray &suffix)
{
    const QByteArrayList names = PlainFileNames(
        folder, [&](const QByteArray &entry) { return IsCodedWorkingName(entry, name, folder, suffix); });
    for (const QByteArray &left : std::as_const(names)) {
        // Without waiting: the name may have been given to a FIFO since it was listed.
        const FileDescriptor fd(::openat(folder, left.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW));
        struct stat info {
        };
        // Locked before it is looked at, and removed only while it still has its name.
        if (fd.get() >= 0 && ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
            && LockWorkingFile(fd.get(), false) == WorkingLock::Taken && IsNamed(fd.get(), folder, left))
            ::unlinkat(folder, left.constData(), 0);
    }
}
