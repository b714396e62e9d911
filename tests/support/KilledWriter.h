#pragma once
// A writer of a file in place (core/FileInPlace.h) killed, as by kill -9, while it fills its
// working file: a child process makes the working file, writes into it and is killed there.
#include "ForkAlone.h"
#include "core/FileInPlace.h"

#include <QString>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

inline void KillWriterOf(const QString &file, const QByteArray &suffix)
{
    const pid_t child = ForkAlone();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileInPlace killed(file, suffix);
        if (killed.Descriptor() >= 0 && ::write(killed.Descriptor(), "half a sheet", 12) == 12)
            ::raise(SIGKILL);
        std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended before its kill";
}
