#pragma once
// The process's umask set for the object's lifetime, for tests of the modes new files get.
#include <sys/stat.h>

class UmaskFor
{
public:
    explicit UmaskFor(mode_t mask) : m_previous(::umask(mask)) {}
    ~UmaskFor() { ::umask(m_previous); }
    UmaskFor(const UmaskFor &) = delete;
    UmaskFor &operator=(const UmaskFor &) = delete;

private:
    mode_t m_previous;
};
