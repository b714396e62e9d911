#pragma once
// Output to an open file descriptor that keeps why a write failed: the system's error for the
// first write it refused (a full disk, a file grown past its limit), in errorString() in the
// brewer's words (SystemErrorText) and as Error(). A PDF engine drops what its device refuses
// and goes on without a word, and a buffered file device may give no reason at all, so the
// writer asks this device afterwards. Written in pieces of 64 KiB, held in one buffer for the
// device's life: what is held back when it goes without a Flush() is dropped. The descriptor
// stays the caller's.
#include <QByteArray>
#include <QIODevice>

#include <sys/types.h>

class DescriptorOutput : public QIODevice
{
public:
    // Open for writing at once.
    explicit DescriptorOutput(int fd);
    ~DescriptorOutput() override;

    // Writes out what is held back. False once any write failed; every later write fails.
    bool Flush();
    // The system's error of the first write that failed; 0 while none did.
    int Error() const { return m_error; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;
    // One write of the descriptor, as write() does it.
    virtual ssize_t WritePiece(const char *data, size_t size);
    int Descriptor() const { return m_fd; }

private:
    bool WriteOut(const char *data, qint64 size);

    int m_fd;
    QByteArray m_held;
    int m_error = 0;
};
