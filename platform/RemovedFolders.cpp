#include "platform/RemovedFolders.h"

#include "platform/AppError.h"
#include "platform/PathThroughFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the system says the descriptor's file is: its path, and " (deleted)" after it once
// its name is gone.
QByteArray DescriptorLink(int fd)
{
    QByteArray link(PATH_MAX, Qt::Uninitialized);
    const ssize_t length =
        ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), link.data(), size_t(link.size()));
    return length > 0 && length < link.size() ? link.left(length) : QByteArray();
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

QString FolderGoneText(const QString &folder)
{
    return folder.isEmpty() ? QStringLiteral("The folder no longer exists.")
                            : QStringLiteral("The folder \"%1\" no longer exists.").arg(PrintableText(folder));
}

std::optional<QString> RemovedFolder(int folder)
{
    struct stat held {
    };
    const bool stale = ::fstat(folder, &held) != 0;
    if (stale && errno != ESTALE) // a network share's folder removed by another machine
        return std::nullopt;
    const QByteArray link = DescriptorLink(folder);
    static const QByteArray deleted = QByteArrayLiteral(" (deleted)");
    const QByteArray path = link.endsWith(deleted) ? link.chopped(deleted.size()) : link;
    // Most file systems count a removed folder's links down to none; on all, the system
    // adds " (deleted)" to its path, which a folder really named so still answers to.
    struct stat named {
    };
    const bool removed =
        stale || held.st_nlink == 0
        || (link.endsWith(deleted) && !(::stat(link.constData(), &named) == 0 && SameFile(named, held)));
    if (!removed)
        return std::nullopt;
    return QFile::decodeName(path);
}

std::optional<QString> GoneFolderOf(const QString &file)
{
    if (const int through = FolderDescriptorOf(QFile::encodeName(file).constData()); through >= 0)
        return RemovedFolder(through);
    const QString folder = QFileInfo(file).absolutePath();
    struct stat info {
    };
    if (file.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) == 0
        || (errno != ENOENT && errno != ENOTDIR))
        return std::nullopt;
    return folder;
}
