#pragma once
// SQLite's temporary files: the journal of a savepoint or of a single statement (each
// recipe of an import, the replaced copy of a save), the temporary database and its
// journal, sort files. A journal stays in memory up to 4 MiB and beyond that moves to its
// file, so a long import writes no temporary file per recipe and a recipe of any size
// still saves. These files live in SQLite's temporary folder, which may lie on another
// disk than the database: a write that finds that disk full notes the folder, so the
// failure can name it. The program's file layer for SQLite (SqliteFileLayer.h) sets them
// up so.
#include <QString>

struct sqlite3_file;

// How much of such a journal stays in memory (SQLITE_CONFIG_STMTJRNL_SPILL, which SQLite
// takes only before it starts).
constexpr int kJournalSpillBytes = 4 << 20;

// A file the platform's file layer has just opened without a name, one of SQLite's
// temporary files, writes from now on in pieces that layer takes: it writes less than
// 128 KiB at once and answers a larger write "disk full", while a journal that grows past
// the spill size moves to its file in pieces as large as that.
void WriteTemporaryFileInPieces(sqlite3_file *file);

// The temporary folder whose disk a write of this thread found full since the last call,
// or empty. The call takes the note away.
QString TakeFullTemporaryFolder();
