#include "core/FileInPlace.h"

#include "core/FileToWrite.h"
#include "core/MainDatabase.h"
#include "core/WorkingFile.h"
#include "platform/AccessLists.h"
#include "platform/AppError.h"
#include "platform/FollowLinks.h"
#include "platform/RemovedFolders.h"
#include "platform/SystemErrorText.h"
#include "platform/UserUmask.h"

#include <QFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAttempts = 100;

QString NoFreeName()
{
    return QStringLiteral("No free name for a working file.");
}

} // namespace

std::optional<ExistingFile> ExistingFileAt(int folder, const QByteArray &name)
{
    ExistingFile existing{};
    if (::fstatat(folder, name.constData(), &existing.Info, 0) != 0 || !S_ISREG(existing.Info.st_mode))
        return std::nullopt;
    existing.List = AccessListNamed(folder, name, existing.Info);
    return existing;
}

ModeAndGroup ModeInPlace(int folder, const ExistingFile *existing)
{
    if (existing != nullptr)
        return {existing->Info.st_mode & 0777, existing->Info.st_gid, existing->List};
    // The folder's default list gives a new file its permissions in place of the umask.
    const AccessList defaults = DefaultListOf(folder);
    return {
        defaults.Kind == AccessList::State::Held ? NewFileModeUnder(defaults) : 0666 & ~UserUmask(), kGroupAsMade, {}};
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
    const int statError = exists ? 0 : errno;
    // A folder on the way the brewer may not enter (another user's, or one without its search
    // permission): nothing can be made or written there, and the system says why.
    if (statError == EACCES)
        return refuse(FileInPlace::Refusal::CannotMake, SystemErrorText(statError));
    // Where the system cannot tell (a path longer than it takes), what writes the file says why.
    if (!exists && statError != ENOENT)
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

FileInPlace::FileInPlace(const QString &chosen, const QByteArray &suffix)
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
    m_names = CodedWorkingNames(m_end.Name, m_folder.get(), suffix);
    RemoveLeftWorkingFiles(m_folder.get(), m_names);
    m_file = MakeNamelessWorkingFile(m_folder.get());
    if (m_file.get() >= 0)
        LockNewWorkingFile(m_file.get());
    else
        MakeNamed();
}

bool FileInPlace::MakeNamed()
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QByteArray working = m_names.Candidate(attempt);
        NamedWorkingFile made = MakeNamedWorkingFile(m_folder.get(), working);
        if (made.Result == NamedWorkingFile::NameTaken)
            continue;
        if (made.Result == NamedWorkingFile::Failed) {
            Refuse(Refusal::CannotMake, SystemErrorText(made.Error));
            return false;
        }
        m_file = std::move(made.File);
        m_working = working;
        return true;
    }
    Refuse(Refusal::CannotMake, NoFreeName());
    return false;
}

bool FileInPlace::LinkIn()
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QByteArray working = m_names.Candidate(attempt);
        if (LinkInWorkingFile(m_file.get(), m_folder.get(), working) == 0) {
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
    // The mode, group and list of the file there now (a link followed), or a new file's.
    const std::optional<ExistingFile> existing = ExistingFileAt(m_folder.get(), m_end.Name);
    if (OnDisk([&] { return SyncWorkingFile(m_file.get()); }) != 0) {
        const int error = errno;
        Discard();
        Refuse(Refusal::CannotPlace, SystemErrorText(error));
        return false;
    }
    const mode_t mode =
        GiveModeBeforeRename(m_file.get(), ModeInPlace(m_folder.get(), existing ? &*existing : nullptr));
    // Looked at in the folder the file goes into, whatever its path leads to by now.
    if (IsMainDatabaseFile(m_folder.get(), QFile::decodeName(m_end.Name))) {
        Discard();
        Refuse(Refusal::RecipeDatabase, MainDatabaseRefusal());
        return false;
    }
    // A file without a name is named beside the file, still locked, and then renamed over it.
    if (m_working.isEmpty() && !LinkIn())
        return false;
    if (OnDisk(
            [&] { return ::renameat(m_folder.get(), m_working.constData(), m_folder.get(), m_end.Name.constData()); })
        != 0) {
        const int error = errno;
        Discard();
        Refuse(Refusal::CannotPlace, SystemErrorText(error));
        return false;
    }
    m_working.clear();
    GiveModeAfterRename(m_file.get(), mode);
    m_file.reset();
    return true;
}

void FileInPlace::Discard()
{
    if (!m_working.isEmpty())
        OnDisk([&] { return ::unlinkat(m_folder.get(), m_working.constData(), 0); });
    m_working.clear();
    m_file.reset();
}
