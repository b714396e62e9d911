#include "shell/FrameButtons.h"

#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyleOptionComplex>
#include <QStyleOptionTitleBar>

QRect TitleBarPart(const QMdiSubWindow *frame, QStyle::SubControl part)
{
    if (!frame || frame->isMaximized() || !frame->isVisible())
        return {};
    QStyleOptionTitleBar bar;
    bar.initFrom(frame);
    bar.subControls = QStyle::SC_All;
    bar.titleBarFlags = frame->windowFlags();
    bar.titleBarState = uint(frame->windowState());
    bar.text = frame->windowTitle();
    bar.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, frame));
    return frame->style()->subControlRect(QStyle::CC_TitleBar, &bar, part, frame);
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
