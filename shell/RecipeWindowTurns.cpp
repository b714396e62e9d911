#include "shell/RecipeWindowTurns.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

WindowSeen Seen(const QMdiSubWindow *frame)
{
    return {frame->isVisible(), frame->isMinimized(), frame->isMaximized()};
}

qsizetype NextInTurn(qsizetype count, qsizetype at, bool forward)
{
    if (count <= 0)
        return -1;
    return at < 0 ? 0 : (at + (forward ? 1 : count - 1)) % count;
}

qsizetype ForwardAfterMinimise(const QList<WindowSeen> &opened, qsizetype minimised, qsizetype active,
                               qsizetype frontBefore)
{
    const qsizetype n = opened.size();
    if (minimised < 0 || minimised >= n || active != minimised)
        return -1;
    if (frontBefore >= 0 && frontBefore < n && frontBefore != minimised && !opened.at(frontBefore).minimised
        && opened.at(frontBefore).shown)
        return frontBefore;
    for (qsizetype i = 1; i < n; ++i) {
        const qsizetype next = (minimised + i) % n;
        if (!opened.at(next).minimised && opened.at(next).shown)
            return next;
    }
    return -1;
}

QMdiSubWindow *ComesForwardAfterMinimise(const QMdiArea *area, QMdiSubWindow *minimised,
                                         const QMdiSubWindow *frontBefore)
{
    const QList<QMdiSubWindow *> windows = area->subWindowList(QMdiArea::CreationOrder);
    QList<WindowSeen> seen;
    for (const QMdiSubWindow *frame : windows)
        seen.append(Seen(frame));
    const qsizetype at = windows.indexOf(minimised);
    const qsizetype next = ForwardAfterMinimise(seen, at, at >= 0 && area->activeSubWindow() == minimised ? at : -1,
                                                frontBefore ? windows.indexOf(frontBefore) : -1);
    return next < 0 ? nullptr : windows.at(next);
}

bool OtherMaximised(const QMdiArea *area, const QMdiSubWindow *frame)
{
    const QList<QMdiSubWindow *> windows = area->subWindowList();
    return std::any_of(windows.begin(), windows.end(), [frame](const QMdiSubWindow *other) {
        return other != frame && other->isVisible() && other->isMaximized();
    });
}

bool CoveredBy(const QMdiArea *area, const QMdiSubWindow *frame, const QMdiSubWindow *comingForward)
{
    if (!frame || frame->isMaximized())
        return false;
    return comingForward ? comingForward != frame : OtherMaximised(area, frame);
}

QMdiSubWindow *ComingForwardMaximised(const QMdiArea *area, QMdiSubWindow *frame)
{
    // The toolkit maximises a frame coming forward while another is maximised.
    return OtherMaximised(area, frame) ? frame : nullptr;
}

QList<QMdiSubWindow *> CascadeOrder(const QMdiArea *area)
{
    QList<QMdiSubWindow *> order = area->subWindowList(QMdiArea::CreationOrder);
    if (QMdiSubWindow *front = area->activeSubWindow(); order.removeOne(front))
        order.append(front);
    return order;
}
