#pragma once
// The lock of a working file in use: a file a program of ours fills beside the file it is
// to replace (an export's exchange file, a report, a printed PDF). A record lock of one
// byte, kWorkingLockByte, owned by the open file description of the descriptor it is taken
// through. The byte lies in SQLite's lock-byte page (the page at 1 GiB, which SQLite never
// reads or writes), past the bytes SQLite locks there (512 from 1 GiB on), so the lock meets
// neither SQLite's own locks nor, where locks are mandatory (SMB shares), its reads and
// writes, nor any byte of a file smaller than a gibibyte; and as the description owns it, it
// lasts until that descriptor closes, whatever else the process does with descriptors of
// the file. Not so flock(): on network shares the system takes it as a lock of the whole
// file. The writer holds the lock exclusively (through a descriptor open for writing); a
// remover of what a killed writer left takes it shared, which a descriptor open for reading
// can, before it looks at the file.
#include <functional>

inline constexpr long long kWorkingLockByte = 0x40000200;
// The byte a look at the file system's locks asks about (RefusesEveryLock): the next one, in
// the same page, which no program locks for longer than such a look and none write-locks.
inline constexpr long long kLockProbeByte = kWorkingLockByte + 1;

enum class WorkingLock { Taken, HeldByAnother, NoLocks };
// The writer's lock: fd must be open for writing.
WorkingLock LockWorkingFileExclusively(int fd);
// A remover's lock, which another remover's leaves free: fd must be open for reading.
WorkingLock LockWorkingFileShared(int fd);

// Whether the file system refuses every lock of the file open at fd, as a share does whose
// server answers every request as if another process held it; asked where a lock was
// refused as held, to tell such a share from another program's hold. The one rule: a read
// lock of kLockProbeByte cannot be had. No program write-locks that byte, so wherever locks
// work a read lock of it can be had, however many programs look at once (read locks never
// meet): no look takes another's for a refusal. Where fd can read, the lock is taken and let
// go at once; a descriptor open only for writing can take no read lock (and a write lock
// would meet another's look), so it asks whether one could be had (F_OFD_GETLK, which takes
// nothing; a share's client asks its server, which answers as it answers a lock). Any
// failure counts as a refusal. Below 2 GiB, where every file system takes locks.
bool RefusesEveryLock(int fd);
// For tests: called in each look, after its lock was taken or asked about and before it is
// let go (none by default).
void SetLockProbeHook(std::function<void()> hook);
