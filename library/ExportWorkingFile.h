#pragma once
// The working file of an export: ".<name>.XXXXXX" beside the target (six letters and
// digits), into which the export writes before it renames it over the target. A name so
// long that the working file's journal, ".<name>.XXXXXX-journal", would not fit the
// folder's limit of a name is cut there at a character's boundary and given a code of the
// whole name ("~" and eight hex digits of its SHA-256), so every name derived from it fits
// (core/WorkingNames.h, which names the working files of reports and printed PDFs so too).
//
// The file comes into being whole, an empty exchange file whose header carries a code of
// the file's own name (its user version) and, until the export is complete, the mark
// ExchangeWorkingMark (its application ID). It gets its name only once it holds them, and
// no later commit changes the code, so every state a killed export can leave under that
// name, with or without a hot journal, carries the code; the finished exchange file keeps
// it too. A copy of an exchange file under another name carries the code of a name it
// does not have, so the next export tells what a killed export left from a file the user
// made. While the export works it holds the working file's lock (platform/WorkingFileLock.h).
//
// Where the file system can make a file without a name, the file is made so, locked,
// filled and then named. Elsewhere (network shares among them) it is made under a name of
// its own, the working name followed by ".new", locked at once (its maker gives it up,
// removing it while it still has that name, and takes another name when it finds it
// locked, or no longer under that name: another export is removing it), filled and synced,
// and renamed to the working name without replacing a file. What a kill leaves under the
// ".new" name is empty or a beginning of the empty working file of its working name:
// nothing of the user's, so the next export removes it.
//
// Every file of the folder is reached through a descriptor of the folder, and SQLite
// reaches the working file so too where /proc is mounted (platform/PathThroughFolder.h):
// there an export works in a folder of any depth the system takes, though SQLite's file
// layer takes no path longer than 512 bytes, and names longer than the system takes (the
// working file's, in a folder whose path nears the limit) are never needed. Without /proc,
// SQLite is given the working file's path, and a target whose path passes 496 bytes (the
// working file's journal's would pass 512) is refused as one whose folder's path is too
// long.
#include "core/WorkingFile.h"
#include "platform/Database.h"
#include "platform/FileDescriptor.h"

#include <QFileInfo>
#include <QString>

#include <sys/types.h>

// What the user is told when an export cannot write target (CannotWriteText of
// core/FileInPlace.h), raised as AppError (ExportFailed).
[[noreturn]] void CannotWriteExport(const QString &target, const QString &reason);

// The reason given where the target's path, or its folder's, is longer than the system
// takes: "the path of its folder is too long. Choose a folder with a shorter path."
QString FolderPathTooLong();

class ExportWorkingFile
{
public:
    // Makes the working file beside target (an absolute path); raises as CannotWriteExport
    // when the folder takes none, or when the system takes no path as long as the target's;
    // where the folder was removed meanwhile, in words that it no longer exists. Its
    // descriptors close on every way out.
    explicit ExportWorkingFile(const QFileInfo &target);
    // Removes the file and any journal SQLite left beside it, unless it was put in place.
    ~ExportWorkingFile();
    ExportWorkingFile(const ExportWorkingFile &) = delete;
    ExportWorkingFile &operator=(const ExportWorkingFile &) = delete;

    // The file's path (which may be longer than the system takes) and the name SQLite
    // knows it by, which its messages give.
    const QString &path() const { return m_path; }
    const QString &databasePath() const { return m_databasePath; }
    // The descriptor of the folder, through which every name of it is reached.
    int folder() const { return m_folder.get(); }
    // The file's lock was taken: the folder's file system has locks.
    bool Locked() const { return m_locked; }
    // The file as a database. Where the file system has no locks, without SQLite's locks
    // either, which would fail there as the working file's did: the file is this export's.
    Database OpenDatabase() const;
    // Gives the file the mode and group (core/WorkingFile.h: its owner's read and write kept
    // until the rename) and renames it to target's name, in the same folder,
    // in place of whatever has that name, or unless replace is false only where none has
    // (false when one has). Raises as CannotWriteExport when the rename fails (as the
    // constructor, where the folder was removed). Once renamed it is no working file any
    // more.
    bool PutInPlaceOf(const QFileInfo &target, const ModeAndGroup &mode, bool replace = true);

private:
    enum class Made { Yes, TryAnotherName, NotThisWay };
    Made MakeNameless(const QFileInfo &target, const QByteArray &name);
    Made MakeNamed(const QFileInfo &target, const QByteArray &name);
    // Closes the file, so that another name can be tried.
    Made GiveUp();
    // Closes the file, removes what was made under a name (made), and raises with reason.
    [[noreturn]] void Fail(const QFileInfo &target, const QByteArray &made, const QString &reason);
    // reason, or that the folder no longer exists where it was removed meanwhile.
    QString Reason(const QFileInfo &target, const QString &reason) const;

    QString m_path;
    QString m_databasePath;
    QByteArray m_name;       // in the folder
    FileDescriptor m_folder; // of the folder, through which every name is reached
    FileDescriptor m_fd;
    bool m_locked = false;
};

// Removes what exports of target that were killed left beside it: each working file,
// named as above, of this user, locked by no running export, whose header carries the
// code of its name (or the mark, as earlier versions left them), with its journal; and
// each file under a working name followed by ".new", of this user and locked by no running
// export, that holds nothing but a beginning of the empty working file of that working
// name. A file is opened without waiting (a FIFO under such a name holds nothing up) and
// locked before it is looked at (RemoveLeftWorkingFile of core/WorkingFile.h). The folder
// is listed, its names' prefix built once. Every other file stays, however it is named: a
// link, a FIFO, a file of another user, a file of the same name pattern without its code
// (a user's copy of an exchange file), a journal without its working file. Where the file
// system has no locks nothing is removed: a working file there cannot be told from that of
// an export still running.
void RemoveStaleWorkingFiles(const QFileInfo &target);
