#pragma once
// A file the brewer names, written in place: the PDF of a recipe sheet and a report file
// are written so; an export's exchange file, written through a working file of its own
// kind (library/ExportWorkingFile.h), keeps the same rules through the pieces below.
//
// - The name is followed through its links as the system follows it (platform/FollowLinks.h):
//   the file the last one leads to is written, in its folder, and every link stays a link. A
//   link replaced by a file would leave the file it led to (in a synced folder, say) as it
//   was. ".." in the name is never cleaned away by its text: after a link it climbs from
//   where the link leads, as it does for the system's own open of the name. A link another
//   user made in a shared folder is not followed, as the system with protected links does
//   not: the name is refused in FollowLinks's words.
// - The recipe database is refused under every name that leads to it (core/MainDatabase.h),
//   looked at once more in the folder just before the file is put in place.
// - What has the name must be a plain file the brewer may write (core/FileToWrite.h), and
//   the folder one the brewer may write: all refused before anything is made (PlaceOfFile).
// - The contents go into a working file in that folder, which the brewer alone may read while
//   it is written, locked for its writer, made and removed by the rules every working file
//   keeps (core/WorkingFile.h). Where the file system makes files without a name, it has
//   none until it is whole, so a writer killed meanwhile leaves nothing; elsewhere it is made
//   under a coded working name, ".<name>.XXXXXX<suffix>" (core/WorkingNames.h), and the next
//   writer of that name removes what a killed one left, looking those names up rather than
//   listing the folder. Put in place, it is synced, given the mode and group of the file it
//   replaces or, for a new file, the mode the user's umask gives a new file and the group the
//   system gave it (ModeInPlace; its owner's read and write kept until the rename), named
//   with a coded working name where it had none, and renamed over the name in one step, so
//   nothing half-written is ever found under the name. The owner is the writer; so is the
//   group where the system does not let the writer give the file's (one not in that group).
// - A working file not put in place is removed.
#include "core/WorkingFile.h"
#include "core/WorkingNames.h"
#include "platform/AccessLists.h"
#include "platform/FileDescriptor.h"
#include "platform/FollowLinks.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

class FileInPlace
{
public:
    enum class Refusal {
        None,
        LeadsNowhere,   // into no folder, round links in a circle, or past a link not followed (Reason says which)
        RecipeDatabase, // Reason: "It is the recipe database."
        Unwritable,     // what has the name is no file to write (a folder, not a file, read-only)
        CannotMake,     // no working file (a read-only folder, no room)
        CannotPlace,    // the working file could not be synced or renamed over the name
    };

    // Follows chosen to the file to write and makes the working file for it; a named one gets
    // suffix after its six letters and digits (".pdf" keeps a PDF's working file a PDF).
    explicit FileInPlace(const QString &chosen, const QByteArray &suffix = QByteArray());
    // Removes the working file unless it was put in place.
    ~FileInPlace();
    FileInPlace(const FileInPlace &) = delete;
    FileInPlace &operator=(const FileInPlace &) = delete;

    // Why the file was not made or put in place, and in the brewer's words why not (the
    // system's reason, or the link's; 'The folder "<folder>" no longer exists.' where it was
    // removed meanwhile).
    Refusal Refused() const { return m_refused; }
    const QString &Reason() const { return m_reason; }
    // The working file, open for reading and writing; -1 when none was made.
    int Descriptor() const { return m_file.get(); }
    // The working file has no name (yet).
    bool Nameless() const { return m_file.get() >= 0 && m_working.isEmpty(); }

    // Syncs the working file, gives it its mode and group and renames it over the name. False,
    // with Refused() and Reason() set, where it could not; the working file is removed then.
    bool PutInPlace();
    // Removes the working file.
    void Discard();

private:
    void Refuse(Refusal why, const QString &reason);
    // The working file under a coded name; false with the refusal set where none was made.
    bool MakeNamed();
    // Links the nameless working file in under a coded name.
    bool LinkIn();

    LinkEnd m_end;             // the file written: its folder and name there
    CodedWorkingNames m_names; // of its working file
    QByteArray m_working;      // in the folder; empty where it has no name, once put in place or removed
    FileDescriptor m_folder;
    FileDescriptor m_file;
    Refusal m_refused = Refusal::None;
    QString m_reason;
};

// What the brewer is told where a file cannot be written: 'Could not write "<file>": <reason>'.
QString CannotWriteText(const QString &file, const QString &reason);

// How a file is written: in place (FileInPlace: a working file made in its folder and
// renamed over the name), or appended to where it is (made there where it is not yet).
enum class FileWriting { InPlace, Appended };

// Where a name leads as FileInPlace follows it, and whether it is refused there already,
// found without opening or making anything: for a check of the name before the file is
// written. Refused, in these words:
// - a name that leads nowhere (FollowLinks's words: 'The folder "<folder>" does not exist.'),
//   or through a link another user made in a shared folder, which is not followed;
// - the recipe database (MainDatabaseRefusal);
// - what has the name no file to write (Unwritable, core/FileToWrite.h): a folder by any name
//   ("It is a folder, not a file."), with "." or ".." last too; no plain file; a read-only
//   file. A name ending in "/" names a folder, as the system's open takes it: where nothing
//   has it, it is said as the system says it (EISDIR, "It is a folder, not a file."), where
//   a file has it, "Not a directory";
// - a folder the brewer may not write (CannotMake, the system's reason: "Permission denied",
//   "Read-only file system"), where a file would be made in it: always in place, and for an
//   append where no file has the name yet; and a folder on the way the brewer may not enter
//   (CannotMake, "Permission denied"), whatever is done there.
struct FilePlace {
    FileInPlace::Refusal Refused = FileInPlace::Refusal::None;
    QString Reason;
    bool ThroughLinks = false;
    LinkEnd End; // where it leads, unless it leads nowhere
};
FilePlace PlaceOfFile(const QString &chosen, FileWriting writing = FileWriting::InPlace);

// The plain file a name in the folder open at folder names (a link followed), as it is to be
// written over: what it is, and its access list; none where no plain file has the name.
struct ExistingFile {
    struct stat Info;
    AccessList List;
};
std::optional<ExistingFile> ExistingFileAt(int folder, const QByteArray &name);

// What a file written in place of existing gets: that file's permissions, group and access
// list; where there is none (nullptr), what the system gives a new file in the folder open at
// folder: the permissions the user's umask gives, or where the folder has a default access
// list the ones that list gives, and the group the system gives it (kGroupAsMade).
ModeAndGroup ModeInPlace(int folder, const ExistingFile *existing);
