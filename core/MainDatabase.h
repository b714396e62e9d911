#pragma once
// The main database as every part of the program reaches it. The main window opens it
// at start-up, registers it here and clears it again when it closes it.
#include "core/ProgramWide.h"

class Database;

// The open main database while the program runs; nullptr before start-up and after shut-down.
inline Database *MainDatabase()
{
    return ProgramWide<Database>::Get();
}
inline void SetMainDatabase(Database *db)
{
    ProgramWide<Database>::Set(db);
}
