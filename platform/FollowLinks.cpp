#include "platform/FollowLinks.h"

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
QByteArray FolderOfPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray LastNameOfPath(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A path as the brewer is shown it: without the "." and ".." a link's text may hold.
QString ShownPath(const QByteArray &path)
{
    return PrintableText(QDir::cleanPath(QFile::decodeName(path)));
}

// The path names "." or ".." as a folder.
bool HasDotNames(const QByteArray &path)
{
    const QByteArrayList names = path.split('/');
    return names.contains(".") || names.contains("..");
}

// ".." after a link climbs from where the link leads, as the system reads it, so a folder
// named with "." or ".." is not cleaned by its text but found as the system finds it (and
// left as named where the system cannot say, for the system to follow as it opens it).
QByteArray FoundFolder(const QByteArray &folder)
{
    char real[PATH_MAX];
    if (!HasDotNames(folder) || ::realpath(folder.constData(), real) == nullptr)
        return folder;
    return QByteArray(real);
}

LinkEnd Nowhere(int error, const QString &refusal)
{
    LinkEnd end;
    end.Error = error;
    end.Refusal = refusal;
    return end;
}

// Why no folder has that path (something else may have it); 0 where one has, or where the
// system cannot tell (what then uses the folder says why it cannot).
int NoFolderError(const QByteArray &folder)
{
    struct stat info {
    };
    if (::stat(folder.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? errno : 0;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

} // namespace

QString LinkEnd::Path() const
{
    return QFile::decodeName(Folder.endsWith('/') ? Folder + Name : Folder + '/' + Name);
}

QString AbsoluteAsGiven(const QString &path)
{
    return path.isEmpty() || QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
}

bool NamesFolder(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return name.isEmpty() ? !path.isEmpty() : name == QLatin1String(".") || name == QLatin1String("..");
}

QString FolderOfName(const QString &path)
{
    return QFile::decodeName(FoundFolder(FolderOfPath(QFile::encodeName(AbsoluteAsGiven(path)))));
}

LinkEnd FollowLinks(const QString &given)
{
    QByteArray path = QFile::encodeName(AbsoluteAsGiven(given));
    for (int links = 0;; ++links) {
        struct stat entry {
        };
        if (::lstat(path.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            break;
        if (links == kMostLinks)
            return Nowhere(ELOOP, QStringLiteral("It is a link, and the links it leads through go round in a circle."));
        QByteArray text(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(path.constData(), text.data(), size_t(text.size()));
        if (length <= 0 || length >= text.size())
            continue; // changed meanwhile: looked at again
        text.truncate(length);
        const QByteArray leadsTo = text.startsWith('/') ? text : FolderOfPath(path) + '/' + text;
        const QByteArray name = LastNameOfPath(leadsTo);
        const bool folderNamed = name.isEmpty() || name == "." || name == "..";
        // The folder as the system finds it: ".." in the text climbs from the folder the link
        // is in, whatever links led there.
        const QByteArray folder = folderNamed ? leadsTo : FolderOfPath(leadsTo);
        char real[PATH_MAX];
        if (::realpath(folder.constData(), real) == nullptr) {
            const int error = errno;
            return Nowhere(error, error == ENOENT || error == ENOTDIR
                                      ? QStringLiteral("It is a link to \"%1\", and the folder \"%2\" does not exist.")
                                            .arg(ShownPath(leadsTo), ShownPath(folder))
                                      : QStringLiteral("It is a link to \"%1\", which cannot be reached: %2")
                                            .arg(ShownPath(leadsTo), SystemErrorText(error)));
        }
        const QByteArray reached(real);
        path = folderNamed ? reached : (reached.endsWith('/') ? reached : reached + '/') + name;
    }
    LinkEnd end;
    end.Folder = FolderOfPath(path);
    end.Name = LastNameOfPath(path);
    if (const int error = NoFolderError(end.Folder))
        return Nowhere(error, QStringLiteral("The folder \"%1\" does not exist.")
                                  .arg(HasDotNames(end.Folder) ? PrintableText(QFile::decodeName(end.Folder))
                                                               : ShownPath(end.Folder)));
    end.Folder = FoundFolder(end.Folder);
    return end;
}
