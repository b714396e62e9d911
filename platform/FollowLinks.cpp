#include "platform/FollowLinks.h"

#include "platform/AppError.h"
#include "platform/SystemErrorText.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <vector>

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

// A link the system follows where fs.protected_symlinks is set (Debian's default), whatever
// this machine says: one the follower made, one in a folder not both sticky and writable by
// others, or one that folder's owner made. Another user's link in a shared folder (/tmp)
// would lead the brewer's writes into a file of his own that only he may reach.
bool Followed(const struct stat &link, const struct stat &folder)
{
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    return link.st_uid == ::geteuid() || (folder.st_mode & kShared) != kShared || link.st_uid == folder.st_uid;
}

// The shared folder where the walk of an absolute path, as the system walks it (each
// folder's links and the last name's followed, ".." climbing from where a link leads),
// meets a link it does not follow (Followed); none where it meets none, or cannot go on
// (what follows the path then says why). Every folder on the way counts, not only the links
// FollowLinks reads itself: the system opens the folder found through those as named.
std::optional<QByteArray> UnfollowedLinkFolder(const QByteArray &path)
{
    std::vector<QByteArray> names; // still to walk, the next one last
    const auto walkAlso = [&names](const QByteArray &text) {
        const QByteArrayList parts = text.split('/');
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            if (!part->isEmpty() && *part != ".")
                names.push_back(*part);
    };
    walkAlso(path);
    QByteArray reached; // no link on its way; empty for "/"
    for (int links = 0; !names.empty();) {
        const QByteArray name = names.back();
        names.pop_back();
        if (name == "..") {
            reached.truncate(qMax(reached.lastIndexOf('/'), qsizetype(0)));
            continue;
        }
        const QByteArray next = reached + '/' + name;
        struct stat entry {
        }, folder{};
        if (::lstat(next.constData(), &entry) != 0)
            return std::nullopt;
        if (!S_ISLNK(entry.st_mode)) {
            reached = next;
            continue;
        }
        const QByteArray in = reached.isEmpty() ? QByteArrayLiteral("/") : reached;
        if (::stat(in.constData(), &folder) != 0)
            return std::nullopt;
        if (!Followed(entry, folder))
            return in;
        QByteArray text(PATH_MAX, Qt::Uninitialized);
        const ssize_t length = ::readlink(next.constData(), text.data(), size_t(text.size()));
        if (++links > kMostLinks || length <= 0 || length >= text.size())
            return std::nullopt;
        text.truncate(length);
        if (text.startsWith('/'))
            reached.clear();
        walkAlso(text);
    }
    return std::nullopt;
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
    if (const std::optional<QByteArray> shared = UnfollowedLinkFolder(path)) {
        LinkEnd end = Nowhere(EACCES, QStringLiteral("It leads through a link that another user made in the shared "
                                                     "folder \"%1\", and such links are not followed.")
                                          .arg(ShownPath(*shared)));
        end.NotFollowed = true;
        return end;
    }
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
