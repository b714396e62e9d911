#pragma once
// A database this process holds for itself alone (Database::openExclusive): the recipe
// database, which no other program may write, or read half-written, while the program runs.
//
// SQLite's unix file layer holds a file by fcntl() record locks, which belong to the
// process, and a process loses every such lock of a file, at once and without a word, as
// soon as it closes any descriptor of that file. The toolkit's file dialog opens each file
// of a folder it lists to learn its type and closes it again, and so would anything else
// in the process that reads the file: the hold would be gone, and SQLite, holding the file
// in exclusive locking mode, never looks at it again before it writes from a cache that
// another program's changes have made stale. So the locks SQLite takes of a held file are
// taken as locks of the open file description instead (Linux's F_OFD_SETLK and kin): only
// the closing of SQLite's own description ends them, and they meet every other program's
// locks just as SQLite's own do. Only the held files' locks change (told by device and
// inode); every other file's are SQLite's as they are. Where the system refuses such locks
// (EINVAL: an older kernel, a file system without them), the plain ones are taken, and
// StillHeld tells, before a write, whether they are still there; it has nothing to look
// at where the locks are the description's.
#include <QString>

#include <memory>

#include <sys/types.h>

struct sqlite3_vfs;
struct stat;

// Puts the conversion into SQLite's unix file layer (its fcntl() system call, which every
// unix file layer of the process shares). Once, before SQLite opens a file (as
// SqliteFileLayer.h sets SQLite up); SQLITE_OK or SQLite's code of the step that failed.
int InstallHeldFileLocks(sqlite3_vfs *unixLayer);

class FileHold
{
public:
    // The file at path (a link followed) held from now on, until the last hold of it goes;
    // none where no file is there.
    static std::shared_ptr<FileHold> Take(const QString &path);
    ~FileHold();
    FileHold(const FileHold &) = delete;
    FileHold &operator=(const FileHold &) = delete;

    // file (as stat() tells it: a link followed, another hard link alike) is the file held.
    bool IsFile(const struct stat &file) const;
    // SQLite's write lock of the file's shared bytes is still this process's. A lock of the
    // open file description is, for as long as SQLite has the file open; a plain lock is
    // looked for in what the system says the descriptor holds (/proc/self/fdinfo), by a
    // look that opens no descriptor of the file; true where the system cannot tell.
    bool StillHeld() const;

private:
    FileHold(dev_t device, ino_t inode) : m_device(device), m_inode(inode) {}
    dev_t m_device;
    ino_t m_inode;
};

// For tests: the system taken to refuse locks of the open file description (true), as an
// older kernel does, or not (false, the start).
void RefuseDescriptionLocks(bool refuse);
// For tests: the system taken to list no locks for a descriptor (true), as an older kernel
// does, or to list them (false, the start).
void ListNoLocks(bool none);
