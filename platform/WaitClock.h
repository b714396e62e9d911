#pragma once
// The clock a wait for another program is timed by: an export's or an import's wait for its
// exchange file, an append's wait for another append. The system's steady clock; a test or a
// scripted run may give the waits a clock of its own, which is read at every look, and
// whatever it cannot tell is timed by the steady clock instead.
#include <QtGlobal>

#include <functional>
#include <optional>

// How long a wait has lasted since it began, in milliseconds.
class WaitTimer
{
public:
    WaitTimer();
    qint64 Elapsed() const;

private:
    qint64 m_steadyStart;
    std::optional<qint64> m_givenStart; // on the given clock, where it told the start
};

// The clock the waits are timed by, in milliseconds: nothing where it cannot tell the time
// just then, and a wait that began or looks then is timed by the steady clock. Empty: the
// steady clock alone.
void SetWaitClock(std::function<std::optional<qint64>()> milliseconds);
