#pragma once
// The clock a scripted run times the waits for another program by (platform/WaitClock.h):
// the milliseconds written in a file the script rewrites whole, read at every look. Only a
// plain file is read, opened without waiting (a FIFO there would hold the window thread);
// what cannot be read, or holds no number, tells nothing, and the wait is then timed by the
// steady clock.
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

std::function<std::optional<qint64>()> ScriptedWaitClock(const QString &path);
