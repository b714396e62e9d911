#include "library/SqliteLog.h"

#include "library/SqliteLocks.h"

#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 kLogMagic = 0x377f0682; // plus 1: the checksums' words are big-endian
constexpr quint32 kLogFormat = 3007000;
constexpr off_t kLogHeaderBytes = 32;
constexpr off_t kFrameHeaderBytes = 24;

// Reads size bytes at offset at of fd, all of them.
bool ReadWholeAt(int fd, unsigned char *into, size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        size -= size_t(got);
        at += got;
    }
    return true;
}

quint32 BigEndianWord(const unsigned char *at)
{
    return qFromBigEndian<quint32>(at);
}

// SQLite's running checksum of the log, carried on over bytes (a whole number of pairs of
// words, read in the byte order the log's magic names).
void SumLogBytes(bool bigEndian, const unsigned char *bytes, size_t size, quint32 sum[2])
{
    for (size_t i = 0; i + 8 <= size; i += 8) {
        const quint32 first = bigEndian ? qFromBigEndian<quint32>(bytes + i) : qFromLittleEndian<quint32>(bytes + i);
        const quint32 second =
            bigEndian ? qFromBigEndian<quint32>(bytes + i + 4) : qFromLittleEndian<quint32>(bytes + i + 4);
        sum[0] += first + sum[1];
        sum[1] += second + sum[0];
    }
}

// The committed frames of a log as SQLite recovers it: where each page's last committed
// version lies in the log, and the page count of the last commit (0: none committed).
struct Committed {
    quint32 PageSize = 0;
    quint32 Pages = 0;
    std::map<quint32, off_t> At;
};

Committed RecoverLog(int wal)
{
    Committed committed;
    unsigned char header[kLogHeaderBytes];
    if (!ReadWholeAt(wal, header, sizeof header, 0))
        return committed;
    const quint32 magic = BigEndianWord(header);
    const quint32 pageSize = BigEndianWord(header + 8);
    if ((magic & ~1u) != kLogMagic || BigEndianWord(header + 4) != kLogFormat || pageSize < 512 || pageSize > 65536
        || (pageSize & (pageSize - 1)) != 0)
        return committed;
    const bool bigEndian = (magic & 1) != 0;
    quint32 sum[2] = {0, 0};
    SumLogBytes(bigEndian, header, 24, sum);
    if (sum[0] != BigEndianWord(header + 24) || sum[1] != BigEndianWord(header + 28))
        return committed;
    committed.PageSize = pageSize;
    std::map<quint32, off_t> since; // frames after the last commit
    std::vector<unsigned char> frame(size_t(kFrameHeaderBytes + pageSize));
    for (off_t at = kLogHeaderBytes;; at += off_t(frame.size())) {
        if (!ReadWholeAt(wal, frame.data(), frame.size(), at))
            break;
        const quint32 page = BigEndianWord(frame.data());
        if (std::memcmp(frame.data() + 8, header + 16, 8) != 0 || page == 0)
            break;
        SumLogBytes(bigEndian, frame.data(), 8, sum);
        SumLogBytes(bigEndian, frame.data() + kFrameHeaderBytes, pageSize, sum);
        if (sum[0] != BigEndianWord(frame.data() + 16) || sum[1] != BigEndianWord(frame.data() + 20))
            break;
        since[page] = at + kFrameHeaderBytes;
        if (const quint32 pages = BigEndianWord(frame.data() + 4); pages != 0) {
            for (const auto &[p, where] : since)
                committed.At[p] = where;
            since.clear();
            committed.Pages = pages;
        }
    }
    return committed;
}

// The file's page size by its header (bytes 16 and 17, 1 for 65536), and its page count
// as SQLite reads it without a log: the count at 28 where it is set and valid (the change
// counter at 24 equals the version it is valid for, at 92), else by its size.
bool FilePages(int fd, quint32 &pageSize, quint32 &pages)
{
    unsigned char header[100];
    struct stat info {
    };
    if (!ReadWholeAt(fd, header, sizeof header, 0) || ::fstat(fd, &info) != 0)
        return false;
    pageSize = qFromBigEndian<quint16>(header + 16);
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512)
        return false;
    pages = BigEndianWord(header + 28);
    if (pages == 0 || std::memcmp(header + 24, header + 92, 4) != 0)
        pages = quint32((info.st_size + pageSize - 1) / pageSize);
    return true;
}

} // namespace

bool LogHoldsChanges(int fd, int folder, const QByteArray &name)
{
    const QByteArray logName = name + "-wal";
    struct stat info {
    };
    if (::fstatat(folder, logName.constData(), &info, 0) != 0 || !S_ISREG(info.st_mode)
        || info.st_size <= kLogHeaderBytes)
        return false;
    const FileDescriptor wal = OpenBeside(folder, name, "-wal");
    if (wal.get() < 0)
        return true; // there, and not to be read
    const Committed committed = RecoverLog(wal.get());
    if (committed.Pages == 0)
        return false;
    quint32 pageSize = 0, pages = 0;
    if (fd < 0 || !FilePages(fd, pageSize, pages) || pageSize != committed.PageSize || pages != committed.Pages)
        return true;
    std::vector<unsigned char> logged(pageSize), stored(pageSize);
    for (const auto &[page, at] : committed.At) {
        if (page > committed.Pages)
            continue; // beyond the last commit's end: no reader sees it
        if (!ReadWholeAt(wal.get(), logged.data(), pageSize, at)
            || !ReadWholeAt(fd, stored.data(), pageSize, off_t(page - 1) * pageSize) || logged != stored)
            return true;
    }
    return false;
}
