#pragma once
// Input queued as the window system queues it, to be handled when the program next takes
// input (the test library's key clicks are handled at once): for tests of what happens
// while the program holds input back.
#include <QEvent>
#include <QString>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

// A press and release of key with modifiers, typing text, queued for window.
inline void QueueKeyClick(QWindow *window, Qt::Key key, const QString &text,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, type, key,
                                                                                             modifiers, text);
}
