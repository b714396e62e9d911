/*
 * A WaitTimer notes its start on both clocks; Elapsed uses the given clock only when that clock
 * told both the start and the present moment, else the steady clock.
 */
#include "platform/WaitClock.h"

#include <QElapsedTimer>

#include <utility>

namespace {

std::function<std::optional<qint64>()> g_givenClock;

qint64 SteadyNow()
{
    // Started at first use; only differences of its readings count.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

std::optional<qint64> GivenNow()
{
    return g_givenClock ? g_givenClock() : std::nullopt;
}

} // namespace

WaitTimer::WaitTimer() : m_steadyStart(SteadyNow()), m_givenStart(GivenNow()) {}

qint64 WaitTimer::Elapsed() const
{
    if (m_givenStart)
        if (const std::optional<qint64> now = GivenNow())
            return *now - *m_givenStart;
    return SteadyNow() - m_steadyStart;
}

void SetWaitClock(std::function<std::optional<qint64>()> milliseconds)
{
    g_givenClock = std::move(milliseconds);
}
