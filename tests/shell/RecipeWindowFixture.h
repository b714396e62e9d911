#pragma once
// The main window with recipe windows, reached as a brewer reaches them: a page and a
// control clicked, the frames' own buttons and title clicked where the frame shows them (on
// its title bar, or at the right end of the menu bar while maximised), keys pressed where
// the keys are.
#include "MainWindowFixture.h"

#include "editor/frmDocument.h"
#include "shell/FrameButtons.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

class RecipeWindowFixture : public MainWindowFixture
{
protected:
    // A page and a control of it reached as a brewer reaches them: the tab clicked, then the
    // control.
    static void ClickInto(frmDocument *doc, int page, QWidget *control)
    {
        QTabBar *bar = Inside(doc)->SSTab1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
        auto *area = qobject_cast<QAbstractScrollArea *>(control);
        QTest::mouseClick(area ? area->viewport() : control, Qt::LeftButton, {}, QPoint(4, 4));
    }
    static std::string FocusName()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : std::string("nothing");
    }
    // A click (or a double-click) at a point of a widget, as the window system delivers it:
    // to the top-level window, so the widget that is really there gets it. The pointer
    // comes from elsewhere: a move to where it already is tells the widget nothing.
    static void ClickWindowAt(const QWidget *widget, QPoint point, bool twice = false)
    {
        QWidget *top = widget->window();
        QWindow *window = top->windowHandle();
        const QPoint at = widget->mapTo(top, point);
        QTest::mouseMove(window, widget->mapTo(top, QPoint(-1, -1)));
        QTest::mouseMove(window, at);
        if (twice)
            QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
    }
    // A click where the pointer already rests: the window system sends the press with no move
    // before it (nor does it when moves sent together reach the program as one, to where the
    // pointer was).
    static void ClickWhereThePointerRests(const QWidget *widget, QPoint point)
    {
        QWidget *top = widget->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, point));
    }
    // The frame's own gestures on its title bar: a button clicked, or a double-click on the
    // title.
    static void ClickTitleBar(QMdiSubWindow *frame, QStyle::SubControl part)
    {
        // The frame finds its buttons a moment after it changed size (a brewer's click comes
        // later): at once here.
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(frame, &layout);
        const QRect rect = TitleBarPart(frame, part);
        ASSERT_FALSE(rect.isEmpty());
        ClickWindowAt(frame, rect.center(), part == QStyle::SC_TitleBarLabel);
    }
    // A button of the maximised frame at the right end of the menu bar.
    void ClickMenuBarButton(QStyle::SubControl button)
    {
        const QWidget *shownBy = nullptr;
        const QRect rect = MenuBarFrameButton(main->menuBar(), button, &shownBy);
        ASSERT_NE(shownBy, nullptr) << "no maximised frame shows its buttons in the menu bar";
        ClickWindowAt(shownBy, rect.center());
    }
    // The frame's own minimise or restore button, wherever it shows it.
    void ClickFrameButton(QMdiSubWindow *frame, QStyle::SubControl onTitleBar, QStyle::SubControl onMenuBar)
    {
        if (frame->isMaximized())
            ClickMenuBarButton(onMenuBar);
        else
            ClickTitleBar(frame, onTitleBar);
    }
    void press(QKeyCombination key)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), key.key(),
                        key.keyboardModifiers());
    }
};
