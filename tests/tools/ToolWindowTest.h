#pragma once
// Steps a user takes in a tool window: shown and active, so focus moves and keys behave
// as on the desktop; typing into a box; leaving it.
#include "ScriptedMessages.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

inline void ShowActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Lets queued work (a focus given back, a deferred selection) run.
inline void Settle()
{
    QCoreApplication::processEvents();
}

// Enters the box as Tab does and types the text over its whole content, key by key.
inline void TypeInto(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::TabFocusReason);
    Settle();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// Replaces the box's whole text at once, as pasting does.
inline void PasteInto(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::TabFocusReason);
    Settle();
    box->selectAll();
    box->insert(text);
}

// Leaves the focused box for `next`, as Tab or a click does.
inline void MoveFocusTo(QWidget *next)
{
    next->setFocus(Qt::TabFocusReason);
    Settle();
}
