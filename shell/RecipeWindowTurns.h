#pragma once
// Which recipe window comes forward, and which lie covered: after a minimise or a close, by
// the window keys and the Window menu, and the order Cascade stacks them in. The frames, the
// Window menu and the keys ask here and carry the answer out.
#include <QList>

class QMdiArea;
class QMdiSubWindow;

// What the rules read of a window.
struct WindowSeen {
    bool shown = true;
    bool minimised = false;
    bool maximised = false;
};
WindowSeen Seen(const QMdiSubWindow *frame);

// The next (or previous) of count windows in the order they opened after the one at `at`,
// wrapping round; the first where none is in front (at < 0).
qsizetype NextInTurn(qsizetype count, qsizetype at, bool forward);

// After the window at `minimised` (in the order they opened) was minimised: the window that
// comes forward, or -1 for none. Only the minimise of the active window brings another
// forward: the one in front before the click that minimised it where that was another and
// still shows, or else the next one after it that is not minimised; with every other window
// minimised, none.
qsizetype ForwardAfterMinimise(const QList<WindowSeen> &opened, qsizetype minimised, qsizetype active,
                               qsizetype frontBefore);
// The same for the frames of an area: the frame that comes forward, or null.
QMdiSubWindow *ComesForwardAfterMinimise(const QMdiArea *area, QMdiSubWindow *minimised,
                                         const QMdiSubWindow *frontBefore);

// Another frame than this one shows maximised.
bool OtherMaximised(const QMdiArea *area, const QMdiSubWindow *frame);
// A frame behind a maximised one, or behind the one coming forward (noted while another
// was maximised, so the toolkit maximises it as it comes).
bool CoveredBy(const QMdiArea *area, const QMdiSubWindow *frame, const QMdiSubWindow *comingForward);
// The frame to note as coming forward: itself where another shows maximised, else none.
QMdiSubWindow *ComingForwardMaximised(const QMdiArea *area, QMdiSubWindow *frame);

// Cascade's order, first to last: the frames in the order they opened, the one in front
// last, so it ends on top with every title bar above it showing.
QList<QMdiSubWindow *> CascadeOrder(const QMdiArea *area);
