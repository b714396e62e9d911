#include "platform/UserUmask.h"

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *g_report = "/proc/self/status";

// The whole file: a file of /proc tells no size, so it is read until it ends.
QByteArray ReadAll(const char *path)
{
    const FileDescriptor fd(::open(path, O_RDONLY | O_CLOEXEC));
    QByteArray text;
    if (fd.get() < 0)
        return text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(buffer, got);
    }
}

std::optional<mode_t> Reported()
{
    for (const QByteArray &line : ReadAll(g_report).split('\n')) {
        if (!line.startsWith("Umask:"))
            continue;
        bool ok = false;
        const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
        if (ok)
            return mode_t(mask & 0777);
    }
    return std::nullopt;
}

// What the mode a file made with 0666 gets leaves out, in the temporary folder: a file
// without a name where the file system makes one, else one named for the moment. Only the
// read and write bits are told: no file written for the brewer is executable.
std::optional<mode_t> Probed()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    FileDescriptor fd(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        // mkstemp makes its file 0600; the mode asked for here must be 0666.
        QByteArray name;
        for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
            name = folder + "/.umask-" + QByteArray::number(quint64(::getpid())) + '-'
                   + QByteArray::number(attempt);
            fd.reset(::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666));
            if (fd.get() < 0 && errno != EEXIST)
                return std::nullopt;
        }
        if (fd.get() < 0)
            return std::nullopt;
        ::unlink(name.constData());
    }
    struct stat info {
    };
    if (::fstat(fd.get(), &info) != 0)
        return std::nullopt;
    return mode_t(~info.st_mode & 0666);
}

} // namespace

mode_t UserUmask()
{
    if (const std::optional<mode_t> mask = Reported())
        return *mask;
    if (const std::optional<mode_t> mask = Probed())
        return *mask;
    return 022; // the usual one
}

void SetUmaskReportPath(const char *path)
{
    g_report = path;
}
