// Keys kept while a box had the keyboard go back to the window they were typed in. Where no
// window of the program has the keys by then (the box has gone and the window manager has
// not yet handed them back), that window is made the active one first, so that a key's
// shortcut applies there; where another of the program's windows has them, it keeps them.
#include "QueuedInput.h"

#include "platform/KeptInput.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// A window with a field that takes the letters and a Ctrl+N of its own.
struct TypedWindow {
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);
    int shortcuts = 0;

    TypedWindow()
    {
        (new QVBoxLayout(&window))->addWidget(field);
        auto *action = new QAction(&window);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        window.addAction(action);
        QObject::connect(action, &QAction::triggered, [this] { ++shortcuts; });
    }
};

// Shows w and waits until the window system has made it the active window.
bool ShowActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

} // namespace

TEST(KeptInput, KeysGoBackToTheirWindowMadeActiveOnlyWhereNoWindowHasTheKeys)
{
    struct Case {
        const char *Name;
        bool AnotherWindowHasTheKeys;
    };
    for (const Case c : {Case{"no window has the keys", false}, Case{"another window has them", true}}) {
        SCOPED_TRACE(c.Name);
        TypedWindow typed;
        ASSERT_TRUE(ShowActive(typed.window));
        typed.field->setFocus();
        QueueKeyClick(typed.window.windowHandle(), Qt::Key_A, QStringLiteral("a"));
        QueueKeyClick(typed.window.windowHandle(), Qt::Key_N, QString(QChar(0x0e)), Qt::ControlModifier);
        QueueKeyClick(typed.window.windowHandle(), Qt::Key_B, QStringLiteral("b"));
        KeepQueuedInput();
        ASSERT_EQ(typed.field->text(), QString()) << "the keys were handled instead of kept";

        // A box takes the keys and goes: the window system has not said where they went.
        QWidget box;
        ASSERT_TRUE(ShowActive(box));
        QWidget other;
        if (c.AnotherWindowHasTheKeys)
            ASSERT_TRUE(ShowActive(other));
        box.hide();
        ASSERT_NE(QGuiApplication::focusWindow(), typed.window.windowHandle());

        ASSERT_TRUE(HandBackKeptInput());
        EXPECT_TRUE(QTest::qWaitFor([&] { return typed.field->text() == QStringLiteral("ab"); }))
            << typed.field->text().toStdString();
        if (c.AnotherWindowHasTheKeys) {
            EXPECT_EQ(QApplication::activeWindow(), &other);
        } else {
            EXPECT_EQ(QApplication::activeWindow(), &typed.window);
            EXPECT_EQ(typed.shortcuts, 1) << "Ctrl+N was typed in a window that was not active";
        }
        EXPECT_FALSE(HandBackKeptInput()) << "input was kept twice";
    }
}
