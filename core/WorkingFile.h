#pragma once
// The rules every working file keeps: the file a program of ours fills beside the file it is
// to replace and renames over it once whole, a printed PDF's and a report's
// (core/FileInPlace.h) and an export's exchange file (library/ExportWorkingFile.h). Each
// kind names its working files its own way (core/WorkingNames.h) and tells what a killed
// writer of its kind left by a test of its own; the rest is here, one way for all.
//
// - Made without a name where the file system makes such files and the system can name it
//   later through its descriptor (/proc/self/fd): no other process reaches it before it is
//   linked in under a name. Elsewhere it is made under a name, for its maker alone (0600),
//   never through a link or over a file there.
// - Locked for its writer at once (platform/WorkingFileLock.h). No other writer locks it, so
//   a lock refused as held is a remover's, unless the file system refuses every lock (a
//   share whose server answers every request as if another held it: RefusesEveryLock), and
//   the writer goes on there as where there are no locks.
// - A file made under a name and not used (a remover at work holds it, or it is no longer
//   under that name) is removed, while it still is, before another name is tried.
// - Until it is renamed in place it keeps its owner's read and write, whatever mode it is to
//   have: what a writer killed before the rename leaves, the next writer can open.
// - What a killed writer left is removed one way (RemoveLeftWorkingFile), whichever way a
//   kind finds the names to look at.
#include "platform/AccessLists.h"
#include "platform/FileDescriptor.h"
#include "platform/WorkingFileLock.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>

#include <sys/types.h>

// What the file system, and the system, are taken to offer, and the sync that puts a working
// file on the disk: by default all of it, and fsync(); each writer finds out what they
// really have. Tests take features away to follow the ways taken where they lack them, and
// make the sync fail.
struct WorkingFileFeatures {
    bool NamelessFiles = true;   // files made without a name, linked in once whole
    bool NoReplaceRename = true; // a rename that fails where the new name is taken
    // Names through a descriptor of the folder ("/proc/self/fd/N/name"), which the system
    // follows only with /proc mounted (an export's SQLite is given a path otherwise).
    bool NamesThroughFolder = true;
    // An access list given to a working file: where it is not, the way taken where the
    // system refuses one.
    bool AccessLists = true;
    std::function<int(int fd)> Sync = {}; // fsync() where none is given
};
void SetWorkingFileFeatures(const WorkingFileFeatures &features);
const WorkingFileFeatures &WorkingFileFeaturesInUse();

// Called before and after each step a working file takes on the disk (made, opened, locked,
// written, synced, named, renamed, removed), for tests that stop a writer there; none by
// default.
void SetWorkingFileStepHook(std::function<void()> hook);
void WorkingFileStep();

// Runs one step on the disk between two calls of the step hook, keeping its errno.
template <typename Step> auto OnDisk(Step step)
{
    WorkingFileStep();
    const auto result = step();
    const int error = errno;
    WorkingFileStep();
    errno = error;
    return result;
}

// Puts what was written to the working file open at fd on the disk: 0, or -1 with errno.
int SyncWorkingFile(int fd);

// A working file without a name in the folder open at folder, open for reading and writing;
// none (-1) where the file system cannot make one, or the system could not link it in.
FileDescriptor MakeNamelessWorkingFile(int folder);
// Gives the file open at fd, made without a name, the name in the folder; fails with EEXIST
// where the name is taken (0, or -1 with errno).
int LinkInWorkingFile(int fd, int folder, const QByteArray &name);

// Locks the working file open at fd, just made, for its writer: Taken; HeldByAnother where a
// remover holds it; NoLocks where the file system has none, or refuses every lock.
WorkingLock LockNewWorkingFile(int fd);

// A working file made under a name: Made (file open for reading and writing, lock as
// LockNewWorkingFile gave it); NameTaken where the name was taken, or the file was given up
// to a remover at work (and removed); Failed with the system's error.
struct NamedWorkingFile {
    enum { Made, NameTaken, Failed } Result = Failed;
    FileDescriptor File;
    WorkingLock Lock = WorkingLock::NoLocks;
    int Error = 0;
};
NamedWorkingFile MakeNamedWorkingFile(int folder, const QByteArray &name);

// What a working file is to have in place: its permissions, and the group and access list of
// the file it replaces (platform/AccessLists.h), so that the members of a shared folder's
// group keep what that file gave them, and nobody gets more; kGroupAsMade for a new file,
// which keeps the group the system gave it (a setgid folder's, or its writer's) and the list
// its folder's default list gave it.
inline constexpr gid_t kGroupAsMade = gid_t(-1);
struct ModeAndGroup {
    mode_t Mode = 0;
    gid_t Group = kGroupAsMade;
    AccessList List; // of the file replaced
};

// The working file open at fd is to have mode in place. Before the rename it gets the group,
// then the list, then the permissions with its owner's read and write; after it the
// permissions themselves, as GiveModeBeforeRename returns them. Failure is no error: a
// convenience where the file system keeps no modes or groups. But nobody gets an access the
// file replaced did not give:
// - a writer the system does not let give that group (one not in it) leaves the file its own
//   group, which gets no more than the others had, nor more than the file's group had (and
//   the others no more than that group had, for its members are among them now): the group
//   bits the others' bits, or in a list the group's entry;
// - where the list cannot be given (or could not be read), the group and the others both get
//   only what every one but the owner was sure of (LeastGranted), whatever list the file
//   keeps: a folder's default list gave it named entries that the mask then holds down.
mode_t GiveModeBeforeRename(int fd, const ModeAndGroup &mode);
void GiveModeAfterRename(int fd, mode_t mode);

// Removes the file under name in the folder open at folder where a killed writer left it: a
// plain file of this user with no other name (a hard link there is another file's name),
// opened without waiting (a FIFO under the name holds nothing up), never through a link,
// locked before it is looked at so that no running writer's is taken, that the kind's own
// test (left, given the descriptor; none takes any such file) takes for a leftover, and
// still under its name. Its companions (names the file's name followed by each, a journal
// SQLite keeps beside it) go first. Nothing is removed where the file system has no locks: a
// leftover there cannot be told from the file of a writer still at work. Such a file its
// owner may not read (a kill before its maker made it private can leave it so) is given its
// owner's read and write to be looked at, and its own mode back where it is kept: no file
// that stays changes its mode.
enum class Leftover { NotThere, Removed, Kept, KeptWithoutLocks };
Leftover RemoveLeftWorkingFile(int folder, const QByteArray &name, const std::function<bool(int fd)> &left = {},
                               const QByteArrayList &companions = {});
