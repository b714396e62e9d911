#pragma once
// SQLite's temporary files: the journal of a savepoint or of a single statement (each
// recipe of an import, the replaced copy of a save), the temporary database and its
// journal, sort files. A journal stays in memory up to 4 MiB and beyond that moves to its
// file, so a long import writes no temporary file per recipe and a recipe of any size
// still saves. These files live in SQLite's temporary folder, which may lie on another
// disk than the database: a write that finds that disk full notes the folder, so the
// failure can name it.
//
// The same file layer keeps a database's name given through its folder's descriptor as
// it is (platform/PathThroughFolder.h), and takes the locks of a file held for this process
// alone as locks of its open file description (platform/HeldFiles.h).
#include <QString>

// Sets this up for the whole process. Call before any other use of SQLite (Database
// does). SQLITE_OK, or SQLite's code of the step that failed, the same on every call.
int ConfigureTemporaryFiles();

// The temporary folder whose disk a write of this thread found full since the last call,
// or empty. The call takes the note away.
QString TakeFullTemporaryFolder();
