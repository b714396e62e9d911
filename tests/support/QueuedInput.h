#pragma once
// Input queued as the window system queues it, to be handled when the program next takes
// input (the test library's key clicks are handled at once): for tests of what happens
// while the program holds input back.
#include "platform/KeptInput.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QWindow>

#include <functional>
#include <utility>
#include <vector>

// A press and release of key with modifiers, typing text, queued for window.
inline void QueueKeyClick(QWindow *window, Qt::Key key, const QString &text,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QueueAsWindowInput(window, QKeyEvent(type, key, modifiers, text));
}

// A click of the left button at a point of window, queued: its press stamped at time (in the
// window system's milliseconds), its release a moment later.
inline void QueueClick(QWindow *window, QPointF at, ulong time)
{
    const QPointF global = window->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(time);
    QueueAsWindowInput(window, press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(time + 1);
    QueueAsWindowInput(window, release);
}

// A stand-in for the window system's connection as X's works under the toolkit: input that
// comes while the program takes none stays in the connection, off the toolkit's queue; the
// first turn of the event loop that takes input reads it, and it goes onto the toolkit's
// queue then, to reach the windows only in a later turn. (Offscreen, input goes straight
// onto the toolkit's queue, and one turn hands it all on.)
class WindowSystemConnection : public QObject
{
public:
    WindowSystemConnection() { m_probe.installEventFilter(this); }
    // Input come in: queue puts it on the toolkit's queue once the connection is read.
    void Send(std::function<void()> queue)
    {
        // The toolkit hands a window's Enter on in a turn that takes input only: it tells
        // the connection when it is read.
        if (m_held.empty())
            QueueAsWindowInput(&m_probe, QEnterEvent(QPointF(), QPointF(), QPointF()));
        m_held.push_back(std::move(queue));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_probe && event->type() == QEvent::Enter)
            QCoreApplication::postEvent(this, new QEvent(QEvent::User)); // read, queued in the next turn
        return false;
    }
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        for (const std::function<void()> &queue : std::exchange(m_held, {}))
            queue();
        return true;
    }

private:
    QWindow m_probe; // never shown, so no box blocks what is sent to it
    std::vector<std::function<void()>> m_held;
};
