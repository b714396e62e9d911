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
//   under the wait cursor, the windows painting meanwhile, and after ten seconds (the waits'
//   bound, platform/WaitBound.h) is refused: "It is in use by another program. Try again once
//   that program is done with it." Where the file system has no locks, or refuses every lock,
//   it goes on without.
#include "platform/DescriptorOutput.h"
#include "platform/FileDescriptor.h"

#include <QString>

#include <functional>

#include <sys/types.h>

struct AppendedFile {
    FileDescriptor File; // open for appending, blocking writes, held; none where refused
    QString Refusal;     // why not, in the brewer's words
};

AppendedFile OpenToAppend(const QString &path);

// The report written to an appended file, which keeps where its own bytes landed (each write
// of a descriptor open for appending lands at the file's end, and leaves the descriptor's
// offset where they end). A report that fails takes back only what it wrote itself: where
// appends do not wait for each other (no locks, or every lock refused), another program's
// report, which that one was told was written, may have landed after this one's first byte.
class AppendedOutput : public DescriptorOutput
{
public:
    explicit AppendedOutput(int fd) : DescriptorOutput(fd) {}

    // Cuts the file back to where this output's first byte landed, where its bytes are one
    // run that the file still ends with; false where some of them stay in the file (another's
    // bytes came between or after them, or the cut failed), which is then left as it is.
    bool TakeBack();

protected:
    ssize_t WritePiece(const char *data, size_t size) override;

private:
    bool m_landed = false; // a byte of it
    bool m_oneRun = true;  // each write landed where the one before ended
    off_t m_first = 0;     // where the first byte landed
    off_t m_end = 0;       // where the last one ends
};

// For tests: called between each look at the name and the open of what it names; none by
// default.
void SetAppendOpenHook(std::function<void()> hook);
// For tests: a call each time an append waits a moment for another, under the wait cursor
// (none by default); how long it waits is the waits' bound (platform/WaitBound.h).
void SetAppendWaitHook(std::function<void()> hook);
// For tests: called before each write of an appended report (none by default).
void SetAppendWriteHook(std::function<void()> hook);
