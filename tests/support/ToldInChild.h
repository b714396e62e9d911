#pragma once
// What a forked child was told, for acts that must not reach the test program itself: one
// under a user without the power to override permissions, where the tests run as root (CI
// does), who may read and write any file whatever its permissions; one on a system that can
// open no more files (tests/library/FileTableFull.h), which stays so for good; one that
// might hang (an open of a FIFO that waits for a reader), which a bound ends.
#include "ForkAlone.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Said by ToldInChild of a child it ended at its bound.
inline QString HungInChild()
{
    return QStringLiteral("(hung: ended at the bound)");
}

// The text act returns, run in a forked child; none where the child ended without its
// report. act must not use the test's assertions, which would fail in the child alone.
// With a bound, a child that has not ended by then (generous: a regression hangs for
// ever, a busy machine is slow for seconds) is killed, and HungInChild() is returned.
inline std::optional<QString> ToldInChild(const std::function<std::optional<QString>()> &act,
                                          std::optional<std::chrono::milliseconds> bound = std::nullopt)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = ForkAlone();
    if (child == 0) {
        ::close(report[0]);
        const std::optional<QString> said = act();
        const QByteArray told = said ? said->toUtf8() : QByteArray();
        for (qsizetype done = 0; said && done < told.size();) {
            const ssize_t wrote = ::write(report[1], told.constData() + done, size_t(told.size() - done));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                std::_Exit(1);
            done += wrote;
        }
        std::_Exit(said ? 0 : 1);
    }
    ::close(report[1]);
    QByteArray told;
    char buffer[4096];
    bool hung = false;
    const auto end = std::chrono::steady_clock::now() + bound.value_or(std::chrono::milliseconds(0));
    for (ssize_t got = 0; child > 0;) {
        if (bound) {
            // The report's end (the child gone) or the bound, whichever comes first.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd ready{report[0], POLLIN, 0};
            const int polled = left.count() > 0 ? ::poll(&ready, 1, int(left.count())) : 0;
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0) {
                hung = polled == 0;
                ::kill(child, SIGKILL);
                ::kill(-child, SIGKILL); // and what it started, where it made a group of its own
                break;
            }
        }
        got = ::read(report[0], buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        told.append(buffer, got);
    }
    ::close(report[0]);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (hung)
        return HungInChild();
    if (child <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(told);
}

// The user and group a brewer without the power to override permissions is given: nobody.
inline constexpr uid_t kPowerlessUser = 65534;
inline constexpr gid_t kPowerlessGroup = 65534;

// act, run in a child as kPowerlessUser (ended at the bound, where one is given).
inline std::optional<QString> ToldWithoutOverride(const std::function<QString()> &act,
                                                  std::optional<std::chrono::milliseconds> bound = std::nullopt)
{
    return ToldInChild(
        [&]() -> std::optional<QString> {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(kPowerlessGroup, kPowerlessGroup, kPowerlessGroup) != 0
                || ::setresuid(kPowerlessUser, kPowerlessUser, kPowerlessUser) != 0)
                return std::nullopt;
            return act();
        },
        bound);
}
