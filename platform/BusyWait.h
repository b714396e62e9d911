#pragma once
// The program's one thread waiting a moment for something outside it (another program
// holding a file), while its windows go on painting: a box just answered leaves the
// screen and the windows it uncovered paint again. Input (keys, clicks, a window's close
// button) and other programs' messages wait until the wait is over, so nothing the brewer
// does changes what is waited for; timers still run, and those that would start work of
// their own ask BusyWaiting() first, as they ask whether a modal window is open.
bool BusyWaiting();
// Waits milliseconds so; where no window shows, there is nothing to paint, and it sleeps.
void BusyWait(int milliseconds);
