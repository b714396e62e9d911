#pragma once
// The target of an export, held for it from its read of the older file to the rename that
// puts the new file in its place, so that exports of one target, appending or replacing,
// from any number of processes end as if they had run one after another, and an append
// keeps every recipe a finished export wrote.
//
// Where the folder's file system has locks and the target's name names a plain file this
// user may write, the export locks that file: the byte of a working file's lock
// (kWorkingLockByte), exclusive, owned by the open file description. Then it checks that
// the name still names the file it locked, and goes again if not: another export put its
// file in place while this one waited. The byte lies in SQLite's lock-byte page past
// SQLite's own locks, so it meets neither those (another program may have the file open in
// SQLite) nor, where locks are mandatory (SMB shares), anyone's reads and writes of the
// file below 1 GiB; an exclusive flock() would be a lock of the whole file on a share. The
// working file renamed in its place holds that very lock until its export closes it, so
// the next export waits for that too. Exports on other machines sharing the folder wait
// as well. The file is read through the descriptor that holds the lock.
//
// Other programs change the file through SQLite (a database browser, the sqlite3 shell, a
// script): such a program takes SQLite's reserved lock of the file before it writes its
// journal and holds its locks until its change is in the file and the journal gone. So
// the export takes that lock too, where it locks the file, and so no SQLite program
// begins a change while the export holds the file (it is told the database is locked);
// and it waits as for another export while another process holds a write lock of
// SQLite's, or has the file open beside its journal. A journal beside the file with no
// one in it is what a program killed inside its change left (JournalBeside): the file's
// pages may be half written, and SQLite would roll the journal back into whatever file
// has the name when it next opens it, so the export refuses: 'Could not write "<target>":
// another program's last change to that file is unfinished. Open it in that program, or
// in SQLite, and try again.'
//
// What has the name must be a plain file the brewer may write, as for a PDF or a report
// (core/FileToWrite.h): a folder, a FIFO or a device is refused in words, and so is a file
// the brewer may not write by its permissions, appended to or replaced.
//
// A program with the file open in WAL mode (any SQLite tool can switch it) writes its
// changes to a log beside the file and holds a lock of the log's shared memory from its
// first read until it closes the file, and its read lock of the file, taken just before it
// opens the log, for as long as it has the log open. SQLite finds both by the file's name and lays the
// log's pages over whatever file has it, so the export waits for such a program as for
// another export, whether it reads or changes the file, and refuses a log holding committed
// changes the file lacks (SqliteLog.h) with no one in it as a change left unfinished. From
// its last look to the rename it holds SQLite's pending lock of the file, so no SQLite
// program begins to read it then; a log holding nothing the file lacks and shared memory
// left beside it then go, and a file in WAL mode is set to rollback mode just before the
// rename (LeaveWalMode), and back where the new file then does not take its place.
//
// A file with other names (hard links) is not appended to (ReadExchangeFile, OtherNames.h):
// SQLite keeps the journal and log of a program that opened it by another name beside that
// name, where the export does not see them, so it might read the file without a committed
// change, or half changed; and the new file would take the place of this name only, the
// others keeping the file without the recipes. Replacing it puts a new file under the name given,
// as the brewer asked, and leaves the file under its other names, where what lies beside
// them stays its own; only, where it is in WAL mode, it stays in rollback mode
// (LeaveWalMode), its recipes as they were: SQLite opening it by another name beside a log
// still takes it in WAL mode, and a program that opened it by the name given could
// otherwise lay its log over the new file. A name that comes while an append writes is
// seen by its last look (Unchanged: the count of names changed), and the append goes
// again on the file, which is then refused.
//
// Where there is no such file to lock (none under the name yet, one this user may only
// read, a file system without locks), the exports of this machine take turns by a mutex
// of the target instead: an abstract local socket named after the folder (its device and
// inode) and the target's name, which one process at a time can bind, and which goes with
// its process, killed or not, and leaves no file anywhere.
//
// A second export waits for the first under the wait cursor, the windows painting meanwhile
// and input waiting for its end (platform/BusyWait.h), looking again at moments that grow
// from 20 ms to a quarter of a second, so a long wait costs less than a sleep of 20 ms
// between looks; past the bound (10 s, for the whole export: every wait of every try) it is
// refused in words: 'Could not write "<target>": that file is in use by another program.
// Try again once that program is done with it.' (the first may be writing it, or asking its
// brewer a question); the file stays as it was.
//
// Just before the rename the export checks that the name still names the file it held,
// unchanged (Unchanged): a program that takes no lock (an earlier version, a user copying
// a file over the target) or an export on another machine where the file system has no
// locks may have changed it meanwhile; an append then goes again on the file now there.
// The check and the rename are two steps, as nothing renames over one given file only: such
// a program writing just between them is not seen. Before that check the export looks
// again for a SQLite program inside a change of the file the name names now, or with it
// open in WAL mode, as above (AwaitOtherPrograms), since a file it did not lock may have
// come meanwhile, and a program in WAL mode takes no lock the export's would keep out.
#include "core/WorkingFile.h"
#include "library/ExchangeWait.h"
#include "platform/AccessLists.h"
#include "platform/FileDescriptor.h"

#include <QFileInfo>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include <sys/stat.h>

class Database;

// A file LeaveWalMode set to rollback mode: set back to WAL mode as this goes, unless Keep
// was called (the new file took its place). The descriptor stays the target's.
class WalModeLeft
{
public:
    WalModeLeft() = default;
    explicit WalModeLeft(int fd) : m_fd(fd) {}
    WalModeLeft(WalModeLeft &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    WalModeLeft &operator=(WalModeLeft &&) = delete;
    ~WalModeLeft();
    void Keep() { m_fd = -1; }

private:
    int m_fd = -1;
};

class ExportTarget
{
public:
    // Holds target, whose folder is open at folder (a descriptor that stays the caller's and
    // must outlive this); locks: the folder's file system has locks (the working file's was
    // taken). Waits while another export holds it, counting in waited (which must outlive
    // this); raises as CannotWriteExport past the bound.
    ExportTarget(const QFileInfo &target, int folder, bool locks, ExportWaitTime &waited);
    ExportTarget(const ExportTarget &) = delete;
    ExportTarget &operator=(const ExportTarget &) = delete;

    // A file had the target's name as it was held (a link is followed).
    bool Exists() const { return m_seen.has_value(); }
    // Anything had the name, a link to nothing among them.
    bool Named() const { return m_named; }
    // Raises as CannotWriteExport, in the brewer's words, where what has the name is no file
    // the export may write: no plain file ("It is a folder, not a file.", "It is not a
    // file."), a file the brewer may not write by its permissions ("It is read-only. ..."),
    // or, to be appended to, one that cannot be read ("You may not read it, so nothing can
    // be added to it."; "Too many files are open." where no file could be opened).
    void RefuseUnwritable(bool append) const;
    // The file held, read as an exchange file (ExchangeFile.h: raises ExchangeFileError,
    // naming path, as for a file that is none); raises as RefuseUnwritable where it cannot
    // be read (its reason, after 'Could not write'), and as CannotWriteExport with
    // OtherNamesReason (OtherNames.h) where it has other names (hard links).
    Database ReadExchangeFile(const QString &path) const;
    // The mode, group and access list of the file held, or where there was none what the
    // system gives a new file in the folder (core/FileInPlace.h, as a report file or a
    // printed PDF gets).
    ModeAndGroup Mode() const;
    // The name names the file held, unchanged since (device, inode, size, count of names,
    // times), or, where none had it, still none.
    bool Unchanged() const;
    // Just before the new file goes in place: waits while another program is inside a
    // change of the file the name names, or has it open in WAL mode, and raises as
    // CannotWriteExport past the bound, or where a change of it was left unfinished (a new
    // file must not go in place beside another's journal or log). Then holds SQLite's
    // pending lock of that file until the export ends, and removes an empty log and shared
    // memory no one is in.
    void AwaitOtherPrograms();
    // Just before the new file takes the place of the file looked at last, where that is in
    // WAL mode: sets it to rollback mode, so that a SQLite program that opened it before and
    // comes to it only once it is replaced (it held no lock until then) cannot change it:
    // SQLite refuses to change a file in rollback mode that is no longer at its path, where
    // in WAL mode it would write its log beside the new file, to be taken for the new file's.
    // The file goes back to WAL mode as what this returns goes, unless kept: where the new
    // file does not take its place, it stays as it was.
    WalModeLeft LeaveWalMode() const;

private:
    enum class Mutex { Bound, HeldByAnother, NoMutex };
    Mutex BindMutex();

    QFileInfo m_target;
    int m_folder;
    ExportWaitTime &m_waited;
    QByteArray m_name;
    bool m_locks;            // the folder's file system has locks
    FileDescriptor m_fd;     // the file held, where it is a plain file this user may read
    int m_openError = 0;     // why it could not be opened
    FileDescriptor m_mutex;  // the bound socket
    FileDescriptor m_looked; // a file that came under the name, looked at last
    int m_lastLook = -1;     // the file looked at last, under SQLite's pending lock
    bool m_mutexTried = false;
    bool m_named = false;
    std::optional<struct stat> m_seen;
    AccessList m_seenList; // of the file seen
};

// The points of an export's turn where tests step in: the target opened and not yet locked,
// the new file written and the last look at other programs not yet taken, and the checks
// done just before the rename that puts the new file in place. Called with each, for
// tests; none by default.
enum class ExportTurn { TargetOpened, Written, BeforeRename };
void SetExportTurnHook(std::function<void(ExportTurn)> hook);
// Calls the hook at point.
void ReachExportTurn(ExportTurn point);
