#pragma once
// The program's one thread busy a while (waiting for another program holding a file, a long
// transfer), while its windows go on painting: a box just answered leaves the screen and the
// windows it uncovered paint again. Input (keys, clicks, a window's close button) and other
// programs' messages are held meanwhile, so nothing the brewer does changes the work; timers
// still run, and those that would start work of their own ask BusyWaiting() first, as they
// ask whether a modal window is open.
#include "platform/WaitCursor.h"

#include <functional>
#include <optional>

class QObject;

bool BusyWaiting();
// Other programs' messages come through owner's socket notifiers (those of the objects
// below it): they are held while the program is busy.
void HoldMessagesWhileBusy(QObject *owner);
// Waits milliseconds so; where no window shows, there is nothing to paint, and it sleeps.
void BusyWait(int milliseconds);
// Lets the windows paint what they have to, between two steps of the work.
void BusyPaint();
// Hands on the input held since the last hand-on, at once, in order, to the windows it was
// made in. Held input waits until the window system next sends something, and the first
// event loop that takes input then, a box's among them, gets it and drops what is aimed at
// the windows the box blocks: the work that held it hands it on as it ends, before any box
// of its own. Nothing while the work is still under way (BusyWaiting()). A click made seconds
// after a double-click at the same place, and what followed it, waits until the double-clicked
// box takes it for a click rather than a third one (platform/KeptInput.h): the hand-on returns
// once all of it is handled.
void HandOnHeldInput();
// Keeps the input held since the last hand-on off the event loop of a box about to show while
// the work that held it is under way (a question of a transfer, a box after it), which would
// hand it to the windows at once, the work unfinished, and drop what is aimed at the windows
// the box blocks: the hand-on then hands it on first (platform/KeptInput.h). The program's
// boxes and modal windows ask for this as they show; nothing where no input was held.
void KeepHeldInput();

// A wait for another program, a moment at a time: under the wait cursor from the first
// moment, looking again at moments that grow from 20 ms by a quarter each to a quarter of a
// second, so a wait over in a moment ends soon after and a long one wakes the program a few
// times a second. before, when given, runs under the cursor ahead of each moment.
class GrowingWait
{
public:
    void operator()(const std::function<void()> &before = {});

private:
    int m_moment = 20;
    std::optional<WaitCursor> m_cursor;
};
