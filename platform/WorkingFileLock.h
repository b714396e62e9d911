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
inline constexpr long long kWorkingLockByte = 0x40000200;

enum class WorkingLock { Taken, HeldByAnother, NoLocks };
// The writer's lock: fd must be open for writing.
WorkingLock LockWorkingFileExclusively(int fd);
// A remover's lock, which another remover's leaves free: fd must be open for reading.
WorkingLock LockWorkingFileShared(int fd);
