#include "library/ExportDestination.h"

#include "library/ExportWorkingFile.h"
#include "platform/AppError.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system follows in one path.
constexpr int kMostLinks = 40;

// The folder and the last name of an absolute path.
QByteArray FolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray LastNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A path as the brewer is shown it: without the "." and ".." a link's text may hold.
QString Shown(const QByteArray &path)
{
    return PrintableText(QDir::cleanPath(QFile::decodeName(path)));
}

// No folder has that path (or something else has it).
bool NoFolder(const QByteArray &folder)
{
    struct stat info {
    };
    if (::stat(folder.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return !S_ISDIR(info.st_mode);
}

} // namespace

QFileInfo ExportDestination(const QFileInfo &chosen)
{
    QByteArray path = QFile::encodeName(chosen.absoluteFilePath());
    for (int links = 0;; ++links) {
        struct stat entry {
        };
        if (::lstat(path.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            break;
        if (links == kMostLinks)
            CannotWriteExport(chosen.filePath(),
                              QStringLiteral("It is a link, and the links it leads through go round in a circle."));
        QByteArray text(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), text.data(), size_t(text.size()));
        if (length <= 0 || length >= text.size())
            continue; // changed meanwhile: looked at again
        text.truncate(length);
        const QByteArray leadsTo = text.startsWith('/') ? text : FolderOf(path) + '/' + text;
        const QByteArray name = LastNameOf(leadsTo);
        const bool folderNamed = name.isEmpty() || name == "." || name == "..";
        // The folder as the system finds it: ".." in the text climbs from the folder the link
        // is in, whatever links led there.
        const QByteArray folder = folderNamed ? leadsTo : FolderOf(leadsTo);
        char real[PATH_MAX];
        if (::realpath(folder.constData(), real) == nullptr) {
            const int error = errno;
            CannotWriteExport(chosen.filePath(),
                              error == ENOENT || error == ENOTDIR
                                  ? QStringLiteral("It is a link to \"%1\", and the folder \"%2\" does not exist.")
                                        .arg(Shown(leadsTo), Shown(folder))
                                  : QStringLiteral("It is a link to \"%1\", which cannot be reached: %2")
                                        .arg(Shown(leadsTo), SystemErrorText(error)));
        }
        const QByteArray reached(real);
        path = folderNamed ? reached : (reached.endsWith('/') ? reached : reached + '/') + name;
    }
    if (NoFolder(FolderOf(path)))
        CannotWriteExport(chosen.filePath(),
                          QStringLiteral("The folder \"%1\" does not exist.").arg(Shown(FolderOf(path))));
    return QFileInfo(QFile::decodeName(path));
}
