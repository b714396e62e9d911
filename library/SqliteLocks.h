#pragma once
// SQLite's locks of a database file and of its write-ahead log's shared memory, as its
// unix file layer takes them (fcntl() record locks), and what SQLite leaves beside the
// file. Exports and imports look at them and take them as locks of the open file
// description (F_OFD_*), which meet SQLite's locks of every process, this one's too.
//
// The file: the pending byte at 1 GiB, the reserved byte after it and 510 shared bytes. A
// reader holds the shared bytes read-locked (taken through a read lock of the pending
// byte); a program changing the file holds the reserved byte from before it writes its
// journal, and writes the file only once it holds the pending byte and every shared byte
// write-locked. In WAL mode a program holds its read lock of the shared bytes for as long
// as it has the log open.
//
// The log's shared memory ("-shm"): its eight locks from byte 120 on (the write lock, the
// checkpoint's, the recovery's and the read marks from byte 123 on) and the byte after
// them, which every connection holds read-locked from its first read of the file until it
// closes it. A checkpoint copies pages of the log into the file only while it holds the
// first read mark (byte 123) write-locked.
#include "platform/FileDescriptor.h"
#include "platform/SqliteLockBytes.h"

#include <QByteArray>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

constexpr off_t kLogLocksStart = 120;
constexpr off_t kLogFirstReadMark = 123;
constexpr off_t kLogLockBytes = 9; // the eight locks and the byte every connection holds

enum class ByteLock { Taken, HeldByAnother, NoLocks };
// Sets a lock of type (F_UNLCK lets go) of length bytes from at of the file open at fd,
// without waiting: HeldByAnother where another process holds a lock it meets, NoLocks
// where the file system has none.
ByteLock SetByteLocks(int fd, off_t at, off_t length, short type);
// The same for one byte: false only where another process holds a lock it meets.
bool SetByteLock(int fd, off_t at, short type);
// Another process holds a lock of length bytes from at of the file open at fd that a lock
// of type would meet (for F_RDLCK a write lock, for F_WRLCK any); none where the file
// system cannot tell.
std::optional<bool> OthersLock(int fd, off_t at, off_t length, short type);

// A regular file named name plus suffix in folder, opened for reading without waiting (a
// FIFO may have the name) and never made; -1 where there is none.
FileDescriptor OpenBeside(int folder, const QByteArray &name, const char *suffix);
// Another process has the log whose shared memory is open at shm open: it holds a lock of
// the shared memory, as every SQLite connection in WAL mode does from its first read of
// the file until it closes it, whether it reads, changes or only has it open. False where
// shm is -1 or the file system cannot tell (SQLite could not use the log either).
bool OthersInLog(int shm);
// The same for the log beside the file name in folder.
bool OthersInLog(int folder, const QByteArray &name);

// The header of the database open at fd says it is in WAL mode: bytes 18 and 19, the
// versions to read and write it, are 2 (in rollback mode 1).
constexpr off_t kVersionsAt = 18;
bool WalHeader(int fd);
// The file open at fd, named name in folder, is one SQLite opens in WAL mode: its header
// says so, or a log lies beside it (SQLite takes a file with a log beside it for one in
// WAL mode, whatever its header says; shared memory alone beside it it leaves alone).
bool InWalMode(int fd, int folder, const QByteArray &name);

// A change another SQLite program began in the file name (in folder, as openat() takes
// them) has left its rollback journal beside it, begun: one that begins with SQLite's
// mark, which SQLite rolls back into the file when it next opens it by name, unless the
// program is still in it. An empty journal, or one whose header is zeroed (what a program
// that keeps its journal leaves, and one inside a change before it syncs), it leaves as it
// is.
bool MarkedJournalBeside(int folder, const QByteArray &name);
// Such a journal, or a write-ahead log beside the file holding what the file open at fd
// lacks (SqliteLog.h: committed changes not yet put into the file; fd -1 where no file has
// the name): what SQLite would take into the file as it next opens it by name, with no
// program in it. A log holding nothing the file lacks leaves the file to be read as it is.
bool JournalBeside(int fd, int folder, const QByteArray &name);

// The same file, and neither written, truncated, linked, nor given other permissions or
// owners since: each of those sets its change time, and a link or an unlink its count of
// names too. The system stamps times by its clock tick, so a write of as many bytes within
// a tick of the first look is not seen.
bool UnchangedSince(const struct stat &was, const struct stat &is);
