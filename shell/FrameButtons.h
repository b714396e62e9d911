#pragma once
// Where a recipe window's frame shows its own buttons and title, as the frame itself lays
// them out: on its title bar while normal or minimised; while maximised, the minimise,
// restore and close buttons stand at the right end of the main window's menu bar.
#include <QRect>
#include <QStyle>

class QMdiSubWindow;
class QWidget;

// The title bar's part (a button, or SC_TitleBarLabel for the title), in the frame's
// coordinates; empty when the frame shows none.
QRect TitleBarPart(const QMdiSubWindow *frame, QStyle::SubControl part);

// The point, in the frame's coordinates, lies on one of its title bar's buttons (not on its
// title or its icon).
bool OnTitleBarButton(const QMdiSubWindow *frame, QPoint at);

// The largest piece of the frame's title that no window above it covers, in the frame's
// coordinates (where a click brings a window behind forward); empty where none shows.
QRect ShownTitle(const QMdiSubWindow *frame);

// The menu bar's button of a maximised frame (SC_MdiMinButton, SC_MdiNormalButton,
// SC_MdiCloseButton), in the coordinates of the widget that shows them, which it returns
// (null while no frame is maximised).
QRect MenuBarFrameButton(const QWidget *menuBar, QStyle::SubControl button, const QWidget **shownBy);
