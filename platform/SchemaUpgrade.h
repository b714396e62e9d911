#pragma once
// Bringing a main database of an older schema version up to date, keeping every row.
#include "platform/Database.h"

// Brings db (open for this process alone) to MainSchemaVersion in one transaction and
// checks its tables and columns (CheckMainSchema) before the commit; a file already up
// to date is only checked. Raises AppError, the file left as it was, when the file comes
// from a newer program, is damaged (a table or column missing) or cannot be upgraded
// (for example two names that differ only in case or surrounding blanks, which the
// newer schema keeps as one).
void UpgradeMainSchema(Database &db);
