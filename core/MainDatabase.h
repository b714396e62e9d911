#pragma once
// The main database as every part of the program reaches it. The main window opens it
// at start-up, registers it here and clears it again when it closes it.
#include "core/ProgramWide.h"

#include <QString>

class Database;
struct stat;

// The open main database while the program runs; nullptr before start-up and after shut-down.
inline Database *MainDatabase()
{
    return ProgramWide<Database>::Get();
}
inline void SetMainDatabase(Database *db)
{
    ProgramWide<Database>::Set(db);
}

// The file at path is the open main database's (a link followed, another hard link alike:
// told by device and inode). No command takes it as a file of its own, to read, write,
// replace or rename over: the program holds it for itself alone (platform/HeldFiles.h).
bool IsMainDatabaseFile(const QString &path);
// The same of the file named name in the folder open at folder: for a command that writes
// through a descriptor of the folder, which is where the file goes whatever the folder's
// path leads to by now (renamed, removed, another folder put in its place).
bool IsMainDatabaseFile(int folder, const QString &name);
// The same of a file as stat() tells it: one opened, by its descriptor.
bool IsMainDatabaseFile(const struct stat &file);
// Why such a file is refused: "It is the recipe database."
QString MainDatabaseRefusal();
