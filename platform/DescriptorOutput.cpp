#include "platform/DescriptorOutput.h"

#include "platform/SystemErrorText.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace {

constexpr qsizetype kPiece = 64 * 1024;

} // namespace

DescriptorOutput::DescriptorOutput(int fd) : m_fd(fd)
{
    // One piece's room for the whole run: a long report grows no new one for each piece.
    m_held.reserve(kPiece);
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
    for (qint64 done = 0; done < size;) {
        const qint64 part = std::min(size - done, kPiece - m_held.size());
        m_held.append(data + done, part);
        done += part;
        if (m_held.size() == kPiece && !Flush())
            return -1;
    }
    return size;
}

bool DescriptorOutput::Flush()
{
    // A write refused before, of bytes held or not, leaves the file without them.
    if (m_error != 0)
        return false;
    const bool written = WriteOut(m_held.constData(), m_held.size());
    m_held.resize(0); // keeps its room
    return written;
}

ssize_t DescriptorOutput::WritePiece(const char *data, size_t size)
{
    return ::write(m_fd, data, size);
}

bool DescriptorOutput::WriteOut(const char *data, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t wrote = WritePiece(data + done, size_t(size - done));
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
