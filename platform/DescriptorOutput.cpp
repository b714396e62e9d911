#include "platform/DescriptorOutput.h"

#include "platform/SystemErrorText.h"

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace {

constexpr qsizetype kPiece = 64 * 1024;

} // namespace

DescriptorOutput::DescriptorOutput(int fd) : m_fd(fd)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

DescriptorOutput::~DescriptorOutput() = default;

qint64 DescriptorOutput::readData(char *, qint64)
{
    return -1;
}

qint64 DescriptorOutput::writeData(const char *data, qint64 size)
{
    if (m_error != 0)
        return -1;
    if (m_held.size() + size < kPiece) {
        m_held.append(data, size);
        return size;
    }
    if (!Flush() || !WriteOut(data, size))
        return -1;
    return size;
}

bool DescriptorOutput::Flush()
{
    if (m_error != 0)
        return false;
    const QByteArray held = std::exchange(m_held, QByteArray());
    return WriteOut(held.constData(), held.size());
}

bool DescriptorOutput::WriteOut(const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t wrote = ::write(m_fd, data + done, size_t(size - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // No byte taken and no error given: said as an input/output error.
            m_error = wrote < 0 ? errno : EIO;
            setErrorString(SystemErrorText(m_error));
            return false;
        }
        done += wrote;
    }
    return true;
}
