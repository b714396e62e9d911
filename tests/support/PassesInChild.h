#pragma once
// A test's body run in a forked child ended at a bound, where it might hang for ever (an open
// of a FIFO that waits for a reader, a writer that never finds a name): the hang fails the
// test instead of holding the whole test program until its entry's limit. The body's
// assertions fail in the child, which prints them; the test fails here too.
#include "ToldInChild.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include <unistd.h>

inline void PassesInChild(const std::function<void()> &body, std::chrono::milliseconds bound)
{
    const std::optional<QString> told = ToldInChild(
        [&]() -> std::optional<QString> {
            // A group of its own, so that the writers it starts end with it at the bound.
            ::setpgid(0, 0);
            body();
            std::fflush(stdout); // the failures printed: the child ends without flushing
            return ::testing::Test::HasFailure() ? QStringLiteral("failed") : QStringLiteral("passed");
        },
        bound);
    EXPECT_EQ(told, QStringLiteral("passed"))
        << (told == HungInChild() ? "the test hung: ended at its bound" : "the test failed in a child (above)");
}
