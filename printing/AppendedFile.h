#pragma once
// The file a text report is appended to, opened where its name leads, after the look at the
// name that refuses what the report may not write (core/FileInPlace.h's PlaceOfFile: the
// recipe database, a folder, no plain file, a read-only file, a folder not there):
// - through a descriptor of the folder found, so a folder renamed or put in its place
//   meanwhile is not written into, and without following a link: a name that became a link
//   since the look (to the recipe database, say) is looked at again, as the system now leads
//   it, a few times at most;
// - without waiting (a FIFO's open waits for a reader: it is refused, as "It is not a file.",
//   with a reader or without) and never as the controlling terminal;
// - and what was opened looked at once more: a plain file, not the recipe database (by
//   device and inode: a hard link made meanwhile has no other name to tell it by), not
//   read-only. Made where no file has the name yet, with the mode the umask gives.
// - held for the whole append, by the lock a working file's writer takes
//   (platform/WorkingFileLock.h), taken once what was opened passed that look: appends to one
//   file from any number of processes land whole, one after another. One waits for another
//   under the wait cursor, the windows painting meanwhile, and after ten seconds is refused:
//   "It is in use by another program. Try again once that program is done with it." Where
//   the file system has no locks, or refuses every lock, it goes on without.
#include "platform/FileDescriptor.h"

#include <QString>

#include <functional>

struct AppendedFile {
    FileDescriptor File; // open for appending, blocking writes, held; none where refused
    QString Refusal;     // why not, in the brewer's words
};

AppendedFile OpenToAppend(const QString &path);

// For tests: called between each look at the name and the open of what it names; none by
// default.
void SetAppendOpenHook(std::function<void()> hook);
// For tests: how long an append waits for another (10 s), and a call each time it waits a
// moment for it, under the wait cursor (none by default).
void SetAppendWaitBound(int milliseconds);
void SetAppendWaitHook(std::function<void()> hook);
