#include "platform/WritesPastSizeLimit.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <mutex>
#include <utility>

namespace {

// A kind of file met (the platform's files, its files without locks, SQLite's temporary
// files), with its methods as the platform gives them and as they are here: the write and the
// truncation note a failure past the limit. Each kind has functions of its own, which find the
// platform's methods by the kind, never through the file: a file layer of a test may copy
// these methods into its own.
struct Kind {
    const sqlite3_io_methods *Original = nullptr;
    sqlite3_io_methods Noting{};
};
constexpr std::size_t kKinds = 8;
std::array<Kind, kKinds> g_kinds;
std::mutex g_mutex;
thread_local bool g_pastLimit = false;

int Noted(int rc)
{
    // Read at once: nothing has run since the failed call.
    if (rc != SQLITE_OK && errno == EFBIG)
        g_pastLimit = true;
    return rc;
}

template <std::size_t N> int Write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    return Noted(g_kinds[N].Original->xWrite(file, data, amount, offset));
}

template <std::size_t N> int Truncate(sqlite3_file *file, sqlite3_int64 size)
{
    return Noted(g_kinds[N].Original->xTruncate(file, size));
}

template <std::size_t... N> constexpr auto Writes(std::index_sequence<N...>)
{
    return std::array{&Write<N>...};
}
template <std::size_t... N> constexpr auto Truncates(std::index_sequence<N...>)
{
    return std::array{&Truncate<N>...};
}
constexpr auto kWrites = Writes(std::make_index_sequence<kKinds>());
constexpr auto kTruncates = Truncates(std::make_index_sequence<kKinds>());

} // namespace

void NoteWritesPastSizeLimit(sqlite3_file *file)
{
    if (file->pMethods == nullptr)
        return;
    const std::lock_guard lock(g_mutex);
    for (std::size_t n = 0; n < kKinds; ++n) {
        Kind &kind = g_kinds[n];
        if (file->pMethods == &kind.Noting)
            return;
        if (kind.Original == nullptr) {
            kind.Original = file->pMethods;
            kind.Noting = *file->pMethods;
            kind.Noting.xWrite = kWrites[n];
            kind.Noting.xTruncate = kTruncates[n];
        }
        if (kind.Original == file->pMethods) {
            file->pMethods = &kind.Noting;
            return;
        }
    }
    // More kinds than were ever met: this file says what SQLite says.
}

bool TakeWritePastSizeLimit()
{
    return std::exchange(g_pastLimit, false);
}
