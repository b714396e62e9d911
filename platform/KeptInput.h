#pragma once
// Input the window system has sent but the program has not handled yet, taken off its queue
// and kept, to be handed back to it later in the order it came. A box's event loop hands
// the queued input to the windows at once and drops what is aimed at the windows it blocks;
// input kept is never seen by it.

// Takes the queued input off the window system's queue into the keep, unhandled (a key is
// not looked up among the shortcuts either), while the program's windows go on taking
// everything else that is queued: paints, timers, a window made active.
void KeepQueuedInput();
// Puts the input kept back on the window system's queue, and behind it what was queued
// since, in the order it came, to be handled by the next turns of the event loop, each
// event by the window it was aimed at (none by a window gone since). Where no window of
// the program has the keys by then (a box has just gone, and the window manager has not yet
// given them back), the window the first key was aimed at is made the active one first, as
// the window manager is about to: a key's shortcut applies only in the active window.
// False where none was kept.
// A press that came the double-click interval or more after a double-click kept before it
// stays kept, with what follows, and the input before it is handled at once: a text box takes
// a press near a double-click for a third click for that interval by the clock, and would
// take a click made seconds later, put back within moments, for one. KeptInputDueIn() tells
// when the rest may go back (HandBackKeptInput again), ahead of what came since.
bool HandBackKeptInput();
// Milliseconds until the input HandBackKeptInput left kept may go back (at least 1: the
// box's clock stops in a turn of the event loop); -1 where none is left.
int KeptInputDueIn();

class QEvent;
class QWindow;
// Queues event (a key, a click, a move, the wheel, a close or the pointer's entering) for
// window as the window system queues its input, to be handled by the next turn of the event
// loop that takes input. Qt's window-system interface is reached through this file alone.
void QueueAsWindowInput(QWindow *window, const QEvent &event);
// Tells the toolkit at once, as the window system would, that window has the keys; none: no
// window of the program has them (a box has gone, and the window manager has not yet given
// them back).
void ReportKeysWindowNow(QWindow *window);
