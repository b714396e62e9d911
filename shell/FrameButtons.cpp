/*
 * Builds the same title bar option the frame paints with and asks the frame's own style to measure
 * or hit-test it. A maximised or hidden frame shows no title bar, so each title bar query then
 * answers empty or false. ShownTitle takes away the visible frames stacked above from the title's
 * rectangle. MenuBarFrameButton asks the menu bar's corner widget, where a maximised frame's
 * buttons stand.
 */
#include "shell/FrameButtons.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRegion>
#include <QStyleOptionComplex>
#include <QStyleOptionTitleBar>

namespace {

QStyleOptionTitleBar TitleBarOption(const QMdiSubWindow *frame)
{
    QStyleOptionTitleBar bar;
    bar.initFrom(frame);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = frame->windowFlags();
    bar.titleBarState = uint(frame->windowState());
    bar.text = frame->windowTitle();
    // The bar spans the frame's full width and the style's title bar height, in the frame's
    // coordinates.
    bar.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame));
    return bar;
}

bool ShowsTitleBar(const QMdiSubWindow *frame)
{
    return frame && !frame->isMaximized() && frame->isVisible();
}

} // namespace

QRect TitleBarPart(const QMdiSubWindow *frame, QStyle::SubControl part)
{
    if (!ShowsTitleBar(frame))
        return {};
    const QStyleOptionTitleBar bar = TitleBarOption(frame);
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &bar, part, frame);
}

bool OnTitleBarButton(const QMdiSubWindow *frame, QPoint at)
{
    if (!ShowsTitleBar(frame))
        return false;
    const QStyleOptionTitleBar bar = TitleBarOption(frame);
    // Only a point within the bar is hit-tested; anything below it is the frame's content.
    if (!bar.rect.contains(at))
        return false;
    const QStyle::SubControl part = frame->style()->hitTestComplexControl(QStyle::CC_TitleBar, &bar, at, frame);
    // The label and the icon are where a double-click acts, so they are not buttons; SC_None is no
    // part at all.
    return part != QStyle::SC_None && part != QStyle::SC_TitleBarLabel && part != QStyle::SC_TitleBarSysMenu;
}

QRect ShownTitle(const QMdiSubWindow *frame)
{
    const QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    const QRect title = TitleBarPart(frame, QStyle::SC_TitleBarLabel);
    if (!area || title.isEmpty())
        return {};
    // Moved into the area's viewport coordinates and clipped to what the viewport shows.
    QRegion shown = QRegion(title.translated(frame->pos())) & area->viewport()->rect();
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    // Frames after this one in stacking order lie above it; if indexOf gives -1, i starts at 0 and
    // the i > 0 test skips the loop.
    for (qsizetype i = stack.indexOf(frame) + 1; i > 0 && i < stack.size(); ++i) {
        if (stack.at(i)->isVisible())
            shown -= stack.at(i)->geometry();
    }
    QRect largest;
    // Covering frames can split the title into several rectangles; the largest by area wins, so a
    // 40x20 piece beats a 30x20 one.
    for (const QRect &piece : shown) {
        if (piece.width() * piece.height() > largest.width() * largest.height())
            largest = piece;
    }
    return largest.translated(-frame->pos());
}

QRect MenuBarFrameButton(const QWidget *menuBar, QStyle::SubControl button, const QWidget **shownBy)
{
    *shownBy = nullptr;
    const auto *bar = qobject_cast<const QMenuBar *>(menuBar);
    const QWidget *corner = bar ? bar->cornerWidget(Qt::TopRightCorner) : nullptr;
    if (!corner || !corner->isVisible())
        return {};
    QStyleOptionComplex option;
    option.initFrom(corner);
    option.subControls = QStyle::SC_MdiMinButton | QStyle::SC_MdiNormalButton | QStyle::SC_MdiCloseButton;
    *shownBy = corner;
    return corner->style()->subControlRect(QStyle::CC_MdiControls, &option, button, corner);
}
