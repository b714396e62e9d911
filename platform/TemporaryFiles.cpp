#include "platform/TemporaryFiles.h"

#include "platform/HeldFiles.h"
#include "platform/PathThroughFolder.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

constexpr int kSpillBytes = 4 << 20;
// This platform's file layer writes less than 128 KiB at once and answers a larger write
// "disk full". A journal that grows past the spill size moves to its file in pieces as
// large as the spill size; those files write in smaller pieces.
constexpr int kWritePiece = 64 * 1024;

sqlite3_vfs g_vfs;                 // the platform's files, but temporary files as below
sqlite3_vfs *g_platform = nullptr; // the platform's files as they are
const sqlite3_io_methods *g_platformMethods = nullptr;
sqlite3_io_methods g_temporaryMethods;
std::once_flag g_methodsTaken;
thread_local QString g_fullFolder;

// The folder the platform's file layer makes temporary files in: the folder of the name
// it would give the next one.
QString TemporaryFolder(sqlite3_file *file)
{
    char *name = nullptr;
    if (g_platformMethods->xFileControl(file, SQLITE_FCNTL_TEMPFILENAME, &name) != SQLITE_OK || name == nullptr)
        return QString();
    const QString folder = QFileInfo(QFile::decodeName(name)).absolutePath();
    sqlite3_free(name);
    return folder;
}

int WriteInPieces(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    const auto *bytes = static_cast<const char *>(data);
    while (amount > 0) {
        const int piece = std::min(amount, kWritePiece);
        if (const int rc = g_platformMethods->xWrite(file, bytes, piece, offset); rc != SQLITE_OK) {
            if ((rc & 0xFF) == SQLITE_FULL)
                g_fullFolder = TemporaryFolder(file);
            return rc;
        }
        bytes += piece;
        offset += piece;
        amount -= piece;
    }
    return SQLITE_OK;
}

// Opens every file as the platform does. A file opened without a name is one of SQLite's
// temporary files, in the temporary folder; every journal that spills is one of them. Such
// a file writes through WriteInPieces and is otherwise the platform's file.
int OpenFile(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = g_platform->xOpen(g_platform, name, file, flags, outFlags);
    if (rc == SQLITE_OK && name == nullptr && file->pMethods != nullptr) {
        std::call_once(g_methodsTaken, [file] {
            g_platformMethods = file->pMethods;
            g_temporaryMethods = *file->pMethods;
            g_temporaryMethods.xWrite = WriteInPieces;
        });
        if (file->pMethods == g_platformMethods)
            file->pMethods = &g_temporaryMethods;
    }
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
    if (const int rc = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, kSpillBytes); rc != SQLITE_OK)
        return rc;
    if (const int rc = sqlite3_initialize(); rc != SQLITE_OK)
        return rc;
    g_platform = sqlite3_vfs_find(nullptr);
    if (g_platform == nullptr)
        return SQLITE_ERROR;
    if (const int rc = InstallHeldFileLocks(g_platform); rc != SQLITE_OK)
        return rc;
    g_vfs = *g_platform;
    g_vfs.zName = "maltwright";
    g_vfs.xOpen = OpenFile;
    g_vfs.xFullPathname = FullPathname;
    return sqlite3_vfs_register(&g_vfs, 1);
}

} // namespace

int ConfigureTemporaryFiles()
{
    static const int result = Configure();
    return result;
}

QString TakeFullTemporaryFolder()
{
    return std::exchange(g_fullFolder, QString());
}
