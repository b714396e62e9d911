/*
 * Index decisions over windows in their opened order; every function reads only its arguments, and
 * callers carry out the index or list it returns.
 */
#include "shell/RecipeWindowTurns.h"

#include <algorithm>

qsizetype NextInTurn(qsizetype count, qsizetype at, bool forward)
{
    if (count <= 0)
        return -1;
    // Going backward adds count - 1 rather than subtracting, so the modulo never sees a negative:
    // with 4 windows, at 0 gives 3.
    return at < 0 ? 0 : (at + (forward ? 1 : count - 1)) % count;
}

qsizetype ForwardAfterLeaving(const QList<WindowSeen> &opened, qsizetype leaving, qsizetype active,
                              qsizetype frontBefore)
{
    const qsizetype n = opened.size();
    if (leaving < 0 || leaving >= n || active != leaving)
        return -1;
    if (frontBefore >= 0 && frontBefore < n && frontBefore != leaving && !opened.at(frontBefore).minimised
        && opened.at(frontBefore).shown)
        return frontBefore;
    // Starting after leaving and wrapping round visits each other window once; leaving itself is
    // never chosen.
    for (qsizetype i = 1; i < n; ++i) {
        const qsizetype next = (leaving + i) % n;
        if (!opened.at(next).minimised && opened.at(next).shown)
            return next;
    }
    return -1;
}

bool AnyMaximised(const QList<WindowSeen> &windows)
{
    return std::any_of(windows.begin(), windows.end(), [](const WindowSeen &w) { return w.shown && w.maximised; });
}

bool CoveredBy(bool maximised, NotedComing coming, bool otherMaximised)
{
    if (maximised)
        return false;
    return coming == NotedComing::None ? otherMaximised : coming == NotedComing::Another;
}

QList<qsizetype> CascadeOrder(qsizetype count, qsizetype front)
{
    QList<qsizetype> order;
    for (qsizetype i = 0; i < count; ++i) {
        if (i != front)
            order.append(i);
    }
    // An out-of-range front adds nothing last, leaving the plain opened order.
    if (front >= 0 && front < count)
        order.append(front);
    return order;
}
