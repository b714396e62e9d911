#pragma once
// Where SQLite keeps the journal of a savepoint or of a single statement (each recipe of
// an import, the replaced copy of a save): in memory up to 4 MiB, beyond that in a
// temporary file, so a long import writes no temporary file per recipe and a recipe of
// any size still saves.

// Sets this up for the whole process. Call before SQLite's first use (Database does);
// later calls do nothing.
void ConfigureStatementJournals();
