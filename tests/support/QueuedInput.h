#pragma once
// Input queued as the window system queues it, to be handled when the program next takes
// input (the test library's key clicks are handled at once): for tests of what happens
// while the program holds input back.
#include <QEvent>
#include <QPointF>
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

// A click of the left button at a point of window, queued: its press stamped at time (in the
// window system's milliseconds), its release a moment later.
inline void QueueClick(QWindow *window, QPointF at, ulong time)
{
    using WSI = QWindowSystemInterface;
    const QPointF global = window->mapToGlobal(at);
    WSI::handleMouseEvent<WSI::AsynchronousDelivery>(window, time, at, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    WSI::handleMouseEvent<WSI::AsynchronousDelivery>(window, time + 1, at, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}
