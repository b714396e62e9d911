#pragma once
// Descriptors used up in this process, for tests of what the program says when it can
// open no more files.
#include <QDir>
#include <QString>

#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// Takes every free descriptor but `left` for its lifetime, under a lowered limit so
// that few are needed; gives them back and restores the limit at its end.
class DescriptorsUsedUp
{
public:
    explicit DescriptorsUsedUp(int left)
    {
        getrlimit(RLIMIT_NOFILE, &m_limit);
        int highest = 2;
        const QDir open(QStringLiteral("/proc/self/fd"));
        for (const QString &entry : open.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
            highest = qMax(highest, entry.toInt());
        rlimit lowered = m_limit;
        lowered.rlim_cur = rlim_t(highest + 64);
        setrlimit(RLIMIT_NOFILE, &lowered);
        const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null >= 0)
            m_taken.push_back(null);
        for (int fd = ::fcntl(null, F_DUPFD_CLOEXEC, 0); null >= 0 && fd >= 0; fd = ::fcntl(null, F_DUPFD_CLOEXEC, 0))
            m_taken.push_back(fd);
        for (int i = 0; i < left && !m_taken.empty(); ++i) {
            ::close(m_taken.back());
            m_taken.pop_back();
        }
    }
    ~DescriptorsUsedUp()
    {
        for (const int fd : m_taken)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &m_limit);
    }

private:
    rlimit m_limit{};
    std::vector<int> m_taken;
};
