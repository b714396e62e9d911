/*
 * Defers a callback until no mouse button is held and no pop-up is open. The constructor queues a
 * first check; a check that finds the click still under way installs an application-wide event
 * filter, and each release or pop-up hide queues another check, until one passes, removes the
 * filter and runs the callback.
 */
#include "shell/AfterTheClick.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

AfterTheClick::AfterTheClick(QObject *owner, std::function<void()> then) : QObject(owner), m_then(std::move(then))
{
    QMetaObject::invokeMethod(this, &AfterTheClick::RunIfOver, Qt::QueuedConnection);
}

void AfterTheClick::RunIfOver()
{
    if (!m_then)
        return;
    if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activePopupWidget()) {
        // What ends it: a button let go, a pop-up closed.
        if (!std::exchange(m_waiting, true))
            qApp->installEventFilter(this);
        return;
    }
    if (m_waiting)
        qApp->removeEventFilter(this);
    deleteLater();
    // m_then is emptied before the call and deleteLater comes first, so a re-entrant check returns
    // at once and the callback runs only once.
    std::exchange(m_then, nullptr)();
}

bool AfterTheClick::eventFilter(QObject *watched, QEvent *event)
{
    const bool released = event->type() == QEvent::MouseButtonRelease;
    const bool closed = event->type() == QEvent::Hide && watched->isWidgetType()
                        && static_cast<QWidget *>(watched)->windowType() == Qt::Popup;
    // Looked at once the release or the close has been handled.
    if (released || closed)
        QMetaObject::invokeMethod(this, &AfterTheClick::RunIfOver, Qt::QueuedConnection);
    return false;
}
