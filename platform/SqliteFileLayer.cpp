#include "platform/SqliteFileLayer.h"

#include "platform/HeldFiles.h"
#include "platform/PathThroughFolder.h"
#include "platform/TemporaryFiles.h"
#include "platform/WritesPastSizeLimit.h"

#include <sqlite3.h>

#include <cstring>

namespace {

sqlite3_vfs g_layer;               // the platform's files, but as below
sqlite3_vfs *g_platform = nullptr; // the platform's files as they are

// Opens every file as the platform does, each noting a write past the size limit. A file
// opened without a name is one of SQLite's temporary files, in the temporary folder; every
// journal that spills is one of them.
int OpenFile(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = g_platform->xOpen(g_platform, name, file, flags, outFlags);
    if (rc != SQLITE_OK || file->pMethods == nullptr)
        return rc;
    if (name == nullptr)
        WriteTemporaryFileInPieces(file);
    NoteWritesPastSizeLimit(file);
    return rc;
}

// A name through a folder's descriptor stays as it is: SQLite's own layer would resolve
// the descriptor's link into the folder's path, which may be longer than it takes.
int FullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    if (!IsPathThroughFolder(name))
        return g_platform->xFullPathname(g_platform, name, size, out);
    const size_t length = std::strlen(name);
    if (length >= size_t(size))
        return SQLITE_CANTOPEN;
    std::memcpy(out, name, length + 1);
    return SQLITE_OK;
}

int Configure()
{
    // The spill size first: SQLite takes it only before it starts.
    if (const int rc = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kJournalSpillBytes); rc != SQLITE_OK)
        return rc;
    if (const int rc = sqlite3_initialize(); rc != SQLITE_OK)
        return rc;
    g_platform = sqlite3_vfs_find(nullptr);
    if (g_platform == nullptr)
        return SQLITE_ERROR;
    if (const int rc = InstallHeldFileLocks(g_platform); rc != SQLITE_OK)
        return rc;
    g_layer = *g_platform;
    g_layer.zName = "maltwright";
    g_layer.xOpen = OpenFile;
    g_layer.xFullPathname = FullPathname;
    return sqlite3_vfs_register(&g_layer, 1);
}

} // namespace

int ConfigureSqliteFileLayer()
{
    static const int result = Configure();
    return result;
}
