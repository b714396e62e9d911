// A file grown past the process's size limit: with the signal caught as the program catches
// it from its start, the write fails with "File too large" and the program goes on; a program
// it starts keeps the system's default, which ends that program.
#include "ForkAlone.h"

#include "platform/FileSizeSignal.h"
#include "platform/SystemErrorText.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr rlim_t kLimit = 4096;

// How a child forked with SIGXFSZ at its default, whose run is given, ended: its exit code, or
// 128 + the signal that ended it.
int ChildEnd(const std::function<int()> &run)
{
    const pid_t child = ForkAlone();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = kLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(run());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

TEST(FileSizeSignal, AWritePastTheLimitFailsAsFileTooLargeAndTheProgramGoesOn)
{
    EXPECT_EQ(SystemErrorText(EFBIG), QStringLiteral("File too large"));
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("grown")));
    const QByteArray bytes(2 * kLimit, 'x');
    // 0: the write stopped at the limit and the next one failed with EFBIG.
    const auto writePast = [&] {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return 2;
        const ssize_t first = ::write(fd, bytes.constData(), size_t(bytes.size()));
        const ssize_t second = ::write(fd, bytes.constData(), size_t(bytes.size()));
        const bool refused = first == ssize_t(kLimit) && second < 0 && errno == EFBIG;
        ::close(fd);
        return refused ? 0 : 3;
    };
    EXPECT_EQ(ChildEnd([&] {
                  CatchFileSizeSignal();
                  return writePast();
              }),
              0);
    EXPECT_EQ(ChildEnd(writePast), 128 + SIGXFSZ) << "the default no longer ends a process";

    // A program started afterwards is ended by the signal, as by default.
    EXPECT_EQ(ChildEnd([&] {
                  CatchFileSizeSignal();
                  ::execl("/bin/sh", "sh", "-c", "exec head -c 8192 /dev/zero >\"$0\"", file.constData(),
                          static_cast<char *>(nullptr));
                  return 4;
              }),
              128 + SIGXFSZ);
}

} // namespace
