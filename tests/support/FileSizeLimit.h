#pragma once
// A disk that fills up, for this process alone: no file it writes grows past a limit while
// the object lives. A write past it fails (EFBIG) as one to a full disk fails (ENOSPC),
// instead of ending the process. One of RLIM_INFINITY inside another lifts it meanwhile (up
// to the hard limit, as far as a process may raise its own): the write of another program,
// which the disk still takes.
#include <algorithm>
#include <csignal>

#include <sys/resource.h>

class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_limit;
        limited.rlim_cur = std::min(bytes, m_limit.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_limit{};
    void (*m_signal)(int) = nullptr;
};
