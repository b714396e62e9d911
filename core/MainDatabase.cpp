#include "core/MainDatabase.h"

namespace {
Database *g_mainDatabase = nullptr;
} // namespace

Database *MainDatabase() { return g_mainDatabase; }

void SetMainDatabase(Database *db) { g_mainDatabase = db; }
