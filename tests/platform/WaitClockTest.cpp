#include "platform/WaitClock.h"

#include <gtest/gtest.h>

#include <optional>

// A given clock times a wait only where it told both the wait's start and the time of the
// look; else the wait is timed by the steady clock, which has not run for ten minutes here.
TEST(WaitClockTest, AWaitIsTimedByTheGivenClockOnlyWhereItTellsTheTime)
{
    constexpr qint64 kTenMinutes = 600000;
    std::optional<qint64> told;
    SetWaitClock([&] { return told; });
    const struct {
        const char *name;
        std::optional<qint64> atStart, atLook;
        bool byGiven;
    } cases[] = {
        {"told at the start and the look", 5000, 5000 + kTenMinutes, true},
        {"not told at the look", 5000, std::nullopt, false},
        {"not told at the start", std::nullopt, 5000 + kTenMinutes, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        told = c.atStart;
        const WaitTimer timer;
        told = c.atLook;
        if (c.byGiven) {
            EXPECT_EQ(timer.Elapsed(), kTenMinutes);
        } else {
            EXPECT_GE(timer.Elapsed(), 0);
            EXPECT_LT(timer.Elapsed(), kTenMinutes);
        }
    }
    SetWaitClock(nullptr);
}
