#pragma once
// Which recipe window comes forward, and which lie covered: after a minimise or a close, by
// the window keys and the Window menu, and the order Cascade stacks them in. Decisions over
// what the windows show, by their place in a list: the frames, the Window menu and the keys
// read the windows, ask here and carry the answer out.
#include <QList>

// What the rules read of a window.
struct WindowSeen {
    bool shown = true;
    bool minimised = false;
    bool maximised = false;
};

// The next (or previous) of count windows in the order they opened after the one at `at`,
// wrapping round; the first where none is in front (at < 0).
qsizetype NextInTurn(qsizetype count, qsizetype at, bool forward);

// After the window at `leaving` (in the order they opened) was minimised or is closing: the
// window that comes forward, or -1 for none. Only the window in front (`active`) leaving
// brings another forward: the one in front before the click that made it leave where that
// was another and still shows, not minimised, or else the next one after it that is not
// minimised; with every other window minimised, none.
qsizetype ForwardAfterLeaving(const QList<WindowSeen> &opened, qsizetype leaving, qsizetype active,
                              qsizetype frontBefore);

// Some window of these shows maximised.
bool AnyMaximised(const QList<WindowSeen> &windows);
// Which window was noted as coming forward while another showed maximised (the toolkit
// maximises it as it comes).
enum class NotedComing { None, This, Another };
// A window lies covered: not maximised itself, behind the one noted as coming forward, or,
// with none noted, behind another that shows maximised.
bool CoveredBy(bool maximised, NotedComing coming, bool otherMaximised);

// Cascade's order, first to last, of count windows in the order they opened: the one in
// front (at `front`, or none where it is below 0) last, so it ends on top with every title
// bar above it showing.
QList<qsizetype> CascadeOrder(qsizetype count, qsizetype front);
