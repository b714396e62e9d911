#include "platform/KeptInput.h"

#include <QAbstractEventDispatcher>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct Kept {
    QPointer<QWindow> window;
    std::unique_ptr<QEvent> event;
};

std::vector<Kept> &Keep()
{
    static std::vector<Kept> kept;
    return kept;
}

// Takes the window system's input as it reaches the windows: a key, a click, a move, the
// wheel and a window's close button, each as the window it came to got it.
class Keeper : public QObject
{
protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        auto *window = qobject_cast<QWindow *>(receiver);
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Asked before a key goes to its window: the key is kept whole and looked up
            // among the shortcuts as it is handed back.
            event->accept();
            return true;
        case QEvent::MouseButtonDblClick:
            // Made again from the presses handed back.
            return window != nullptr;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Close:
            if (window == nullptr || !event->spontaneous())
                return false;
            Keep().push_back({window, std::unique_ptr<QEvent>(event->clone())});
            return true;
        default:
            return false;
        }
    }
};

// Queues event again for window, as the window system sent it.
void Queue(QWindow *window, const QEvent &event)
{
    using WSI = QWindowSystemInterface;
    using Queued = WSI::AsynchronousDelivery;
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto &key = static_cast<const QKeyEvent &>(event);
        WSI::handleExtendedKeyEvent(window, key.timestamp(), key.type(), key.key(), key.modifiers(),
                                    key.nativeScanCode(), key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                    key.isAutoRepeat(), ushort(key.count()));
        return;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto &mouse = static_cast<const QMouseEvent &>(event);
        WSI::handleMouseEvent<Queued>(window, mouse.timestamp(), mouse.position(), mouse.globalPosition(),
                                      mouse.buttons(), mouse.button(), mouse.type(), mouse.modifiers(), mouse.source());
        return;
    }
    case QEvent::Wheel: {
        const auto &wheel = static_cast<const QWheelEvent &>(event);
        WSI::handleWheelEvent(window, wheel.timestamp(), wheel.position(), wheel.globalPosition(), wheel.pixelDelta(),
                              wheel.angleDelta(), wheel.modifiers(), wheel.phase(), wheel.source(), wheel.inverted());
        return;
    }
    case QEvent::Close:
        WSI::handleCloseEvent<Queued>(window);
        return;
    default:
        return;
    }
}

// Reports window (none: no window of the program) as the one with the keys, as the window
// system does. Qt 6.7 renamed the call.
template <typename Delivery> void ReportKeysWindow(QWindow *window)
{
    using WSI = QWindowSystemInterface;
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    WSI::handleFocusWindowChanged<Delivery>(window, Qt::ActiveWindowFocusReason);
#else
    WSI::handleWindowActivated<Delivery>(window, Qt::ActiveWindowFocusReason);
#endif
}

// The window the first key kept was aimed at.
QWindow *FirstKeyWindow()
{
    for (const Kept &kept : Keep())
        if (kept.window && (kept.event->type() == QEvent::KeyPress || kept.event->type() == QEvent::KeyRelease))
            return kept.window;
    return nullptr;
}

} // namespace

void KeepQueuedInput()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr || qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return;
    Keeper keeper;
    qApp->installEventFilter(&keeper);
    // The window system's input is taken in by one turn that may take input and handed to
    // the windows by the next: until a turn finds nothing (a bound for a timer always due).
    dispatcher->wakeUp();
    for (int turn = 0; turn < 64 && dispatcher->processEvents(QEventLoop::ExcludeSocketNotifiers); ++turn) {
    }
    qApp->removeEventFilter(&keeper);
}

bool HandBackKeptInput()
{
    if (Keep().empty())
        return false;
    // What came since goes behind what was kept.
    KeepQueuedInput();
    if (QWindow *first = FirstKeyWindow(); first != nullptr && first->isVisible()) {
        const QWindow *focus = QGuiApplication::focusWindow();
        // Queued, so that it is handled before the input queued next: QWindow::requestActivate
        // asks the window system instead, whose answer comes back behind that input.
        if (focus == nullptr || !focus->isVisible())
            ReportKeysWindow<QWindowSystemInterface::AsynchronousDelivery>(first);
    }
    // The toolkit saw each press as it was kept, and takes a press of the button it saw last
    // within the double-click interval for a double-click: the first put back, with its own
    // time, would be paired with itself. Two presses kept still make one.
    if (std::any_of(Keep().begin(), Keep().end(),
                    [](const Kept &kept) { return kept.event->type() == QEvent::MouseButtonPress; }))
        QGuiApplicationPrivate::mousePressButton = Qt::NoButton;
    for (const Kept &one : std::exchange(Keep(), {}))
        if (one.window)
            Queue(one.window, *one.event);
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->wakeUp();
    return true;
}

void QueueAsWindowInput(QWindow *window, const QEvent &event)
{
    if (event.type() == QEvent::Enter) {
        const auto &enter = static_cast<const QEnterEvent &>(event);
        QWindowSystemInterface::handleEnterEvent<QWindowSystemInterface::AsynchronousDelivery>(window, enter.position(),
                                                                                               enter.globalPosition());
        return;
    }
    Queue(window, event);
}

void ReportKeysWindowNow(QWindow *window)
{
    ReportKeysWindow<QWindowSystemInterface::SynchronousDelivery>(window);
}
