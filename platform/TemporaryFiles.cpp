/*
 * Gives SQLite's temporary files a write that splits each request into pieces of at most 64 KiB
 * and, when a piece finds the disk full, notes that file's temporary folder for the writing
 * thread. The method table of the first file handed over is copied once and serves every later
 * file. TakeFullTemporaryFolder reads and clears the note.
 */
#include "platform/TemporaryFiles.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

constexpr int kWritePiece = 64 * 1024;

const sqlite3_io_methods *g_platformMethods = nullptr; // the platform's files' methods
sqlite3_io_methods g_temporaryMethods;                 // the same, but writing in pieces
std::once_flag g_methodsTaken;
// Per thread, so a full disk found by one thread's write is reported only to that thread.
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
    // A 200 KiB write goes out as 64, 64, 64 and 8 KiB, the offset advancing each time; the first
    // failing piece ends it.
    while (amount > 0) {
        const int piece = std::min(amount, kWritePiece);
        if (const int rc = g_platformMethods->xWrite(file, bytes, piece, offset); rc != SQLITE_OK) {
            // The low byte is the primary code, so a disk-full result carrying any extended code
            // counts.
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

} // namespace

void WriteTemporaryFileInPieces(sqlite3_file *file)
{
    std::call_once(g_methodsTaken, [file] {
        g_platformMethods = file->pMethods;
        g_temporaryMethods = *file->pMethods;
        g_temporaryMethods.xWrite = WriteInPieces;
    });
    // Only a file still using the first file's methods is switched, so the methods are never
    // wrapped twice.
    if (file->pMethods == g_platformMethods)
        file->pMethods = &g_temporaryMethods;
}

QString TakeFullTemporaryFolder()
{
    // Leaves the note empty, so the next call is empty unless another write fails.
    return std::exchange(g_fullFolder, QString());
}
