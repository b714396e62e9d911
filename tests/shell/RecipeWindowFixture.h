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
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <optional>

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
    // Two clicks at a point of a widget, as the window system stamps them: quick, the second
    // right after the first, within the double-click interval, so the toolkit takes the second
    // press for a double-click; or slow, the interval between them. The first is let go at
    // firstLetGo (off the button it pressed: the brewer changed his mind) or where it was
    // pressed; the second is made at secondAt (a pixel beside, within the double-click distance,
    // so the window under it sees the pointer move) or where the first was.
    static void TwoClicks(const QWidget *widget, QPoint point, bool quick, std::optional<QPoint> firstLetGo = {},
                          std::optional<QPoint> secondAt = {})
    {
        QWidget *top = widget->window();
        QWindow *window = top->windowHandle();
        const QPoint at = widget->mapTo(top, point), letGo = firstLetGo ? widget->mapTo(top, *firstLetGo) : at;
        const QPoint again = secondAt ? widget->mapTo(top, *secondAt) : at;
        QTest::mouseMove(window, widget->mapTo(top, QPoint(-1, -1)));
        QTest::mouseMove(window, at);
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const struct {
            QEvent::Type type;
            QPoint where;
            Qt::MouseButtons buttons;
            int after; // the time since the event before
        } events[] = {
            {QEvent::MouseButtonPress, at, Qt::LeftButton, 1},
            {QEvent::MouseMove, letGo, Qt::LeftButton, 1},
            {QEvent::MouseButtonRelease, letGo, Qt::NoButton, 1},
            {QEvent::MouseMove, again, Qt::NoButton, 1},
            {QEvent::MouseButtonPress, again, Qt::LeftButton, quick ? 1 : interval + 1},
            {QEvent::MouseButtonRelease, again, Qt::NoButton, 1},
        };
        for (const auto &e : events) {
            QTest::lastMouseTimestamp += e.after;
            qt_handleMouseEvent(window, e.where, window->mapToGlobal(e.where), e.buttons,
                                e.type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, e.type, {},
                                QTest::lastMouseTimestamp);
            QCoreApplication::processEvents();
        }
        // A click the test sends next is a click of its own.
        QTest::lastMouseTimestamp += interval;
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
    // The pointer brought onto a part of the frame's title bar (onto its icon at the left end
    // of the menu bar while maximised): where it is, in the main window's terms.
    QPoint PointOn(QMdiSubWindow *frame, QStyle::SubControl part)
    {
        QPoint at;
        if (const QWidget *icon = main->menuBar()->cornerWidget(Qt::TopLeftCorner); frame->isMaximized() && icon) {
            at = icon->mapTo(main.get(), icon->rect().center());
        } else {
            QEvent layout(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(frame, &layout);
            at = frame->mapTo(main.get(), TitleBarPart(frame, part).center());
        }
        QTest::mouseMove(main->windowHandle(), at - QPoint(1, 1));
        QTest::mouseMove(main->windowHandle(), at);
        return at;
    }
    // The frame's own menu, opened by a press on the title (right button) or on the icon
    // (left): the button's release lands in the menu, as the window system sends it there,
    // and a key chooses. While maximised, the icon in the menu bar opens it as its click ends.
    void ChooseInFrameMenu(QMdiSubWindow *frame, Qt::MouseButton button, QStyle::SubControl part, int key)
    {
        QWindow *window = main->windowHandle();
        const bool onMenuBar = frame->isMaximized();
        const QPoint at = PointOn(frame, part);
        QPointer<QMenu> menu = frame->systemMenu();
        auto choose = [=] {
            if (!onMenuBar)
                QTest::mouseRelease(window, button, {}, at);
            QTest::keyClick(menu, Qt::Key(key));
        };
        // The menu opened on the title holds the press until it closes: it chooses once open.
        const QMetaObject::Connection shown = QObject::connect(
            menu, &QMenu::aboutToShow, menu, [=] { QMetaObject::invokeMethod(menu, choose, Qt::QueuedConnection); });
        QTest::mousePress(window, button, {}, at);
        if (onMenuBar)
            QTest::mouseRelease(window, button, {}, at);
        QObject::disconnect(shown);
        // The one opened on the icon is still open: it chooses now.
        if (menu)
            QCoreApplication::sendPostedEvents(menu, QEvent::MetaCall);
        ASSERT_TRUE(!menu || !menu->isVisible());
        // The offscreen platform leaves that menu the active window once it has closed; a
        // desktop hands the keys back to the main window.
        if (onMenuBar && QApplication::activeWindow() != main.get()) {
            main->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == main.get(); }));
        }
    }
    void press(QKeyCombination key)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), key.key(),
                        key.keyboardModifiers());
    }
};
