#pragma once
// The bytes of a database file that SQLite's unix file layer locks (fcntl() record locks):
// the pending byte at 1 GiB, the reserved byte after it and 510 shared bytes. A reader
// holds the shared bytes read-locked; a program changing the file holds the reserved byte
// from before it writes its journal, and writes the file only once it holds the pending
// byte and every shared byte write-locked. The page holding them is never used for data.
#include <sys/types.h>

constexpr off_t kSqlitePendingByte = 0x40000000;
constexpr off_t kSqliteReservedByte = kSqlitePendingByte + 1;
constexpr off_t kSqliteSharedFirst = kSqlitePendingByte + 2;
constexpr off_t kSqliteSharedBytes = 510;
constexpr off_t kSqliteLockBytes = 512;
