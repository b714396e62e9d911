/*
 * Returns a closure holding the path in file-system encoding; each call opens and reads the file
 * anew, so nothing is kept between looks.
 */
#include "shell/ScriptedWaitClock.h"

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<qint64> MillisecondsIn(const QByteArray &path)
{
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {
    };
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    char text[32];
    const ssize_t length = ::read(fd.get(), text, sizeof text);
    // A read that fills all 32 bytes counts as too long, so a cut-off number is never taken.
    if (length <= 0 || length == ssize_t(sizeof text))
        return std::nullopt;
    bool number = false;
    const qint64 ms = QByteArray(text, length).trimmed().toLongLong(&number);
    return number ? std::optional<qint64>(ms) : std::nullopt;
}

} // namespace

std::function<std::optional<qint64>()> ScriptedWaitClock(const QString &path)
{
    return [file = QFile::encodeName(path)] { return MillisecondsIn(file); };
}
