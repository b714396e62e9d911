#pragma once
class Database;
// The open main database while the program runs; nullptr before start-up and after shut-down.
Database *MainDatabase();
void SetMainDatabase(Database *db);
