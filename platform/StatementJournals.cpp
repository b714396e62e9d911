#include "platform/StatementJournals.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

namespace {

constexpr int kSpillBytes = 4 << 20;
// This platform's file layer writes less than 128 KiB at once and answers a larger write
// "disk full". An in-memory journal that grows past the spill size moves to its temporary
// file in pieces as large as the spill size; those files write in smaller pieces.
constexpr int kWritePiece = 64 * 1024;

sqlite3_vfs g_vfs;                 // the platform's files, but journals write in pieces
sqlite3_vfs *g_platform = nullptr; // the platform's files as they are
const sqlite3_io_methods *g_platformMethods = nullptr;
sqlite3_io_methods g_pieceMethods;
std::once_flag g_methodsTaken;

int WriteInPieces(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    const auto *bytes = static_cast<const char *>(data);
    while (amount > 0) {
        const int piece = std::min(amount, kWritePiece);
        if (const int rc = g_platformMethods->xWrite(file, bytes, piece, offset); rc != SQLITE_OK)
            return rc;
        bytes += piece;
        offset += piece;
        amount -= piece;
    }
    return SQLITE_OK;
}

// Opens every file as the platform does; a statement journal's file then writes through
// WriteInPieces, and is otherwise the platform's file.
int OpenFile(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = g_platform->xOpen(g_platform, name, file, flags, outFlags);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_SUBJOURNAL) != 0 && file->pMethods != nullptr) {
        std::call_once(g_methodsTaken, [file] {
            g_platformMethods = file->pMethods;
            g_pieceMethods = *file->pMethods;
            g_pieceMethods.xWrite = WriteInPieces;
        });
        if (file->pMethods == g_platformMethods)
            file->pMethods = &g_pieceMethods;
    }
    return rc;
}

} // namespace

void ConfigureStatementJournals()
{
    static std::once_flag configured;
    std::call_once(configured, [] {
        // The spill size first: SQLite takes it only before it starts.
        sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kSpillBytes);
        g_platform = sqlite3_vfs_find(nullptr);
        g_vfs = *g_platform;
        g_vfs.zName = "maltwright";
        g_vfs.xOpen = OpenFile;
        sqlite3_vfs_register(&g_vfs, 1);
    });
}
