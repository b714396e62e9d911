#pragma once
// Sees every event sent to an object (to every object, on the application), for as long
// as it lives; the events go on as they would.
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

class EventWatch : public QObject
{
public:
    EventWatch(QObject *watched, std::function<void(QObject *, QEvent *)> seen) : m_seen(std::move(seen))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        m_seen(receiver, event);
        return false;
    }

private:
    std::function<void(QObject *, QEvent *)> m_seen;
};
