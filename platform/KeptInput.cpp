#include "platform/KeptInput.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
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

// The toolkit's record of the last press, which decides whether the next is a double-click, as
// the input put back leaves it once handled.
struct LastPress {
    Qt::MouseButton button = Qt::NoButton; // none after a double-click, or a move away
    ulong time = 0;
    QPointF at; // on the screen
};
LastPress g_lastPress;
// When the input left kept may be put back; none while nothing is left.
std::optional<QDeadlineTimer> g_restDue;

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

// Where the input kept is to be cut, the rest to go back later: at the first press that comes
// the double-click interval or more after a double-click before it, by the events' own times.
// A text box takes a press near a double-click it took for a third click for that interval by
// the clock (QLineEdit, the text edits, a grid's cell editor), while input put back is handled
// within moments: the press would select the whole text. last: the toolkit's record as the
// input before leaves it; as the input up to the cut leaves it on return. The toolkit pairs a
// press with the last of the same button within the interval, unless the pointer has moved
// away from that one since.
std::size_t LatePress(const std::vector<Kept> &kept, LastPress &last)
{
    const QStyleHints *hints = QGuiApplication::styleHints();
    const auto interval = ulong(hints->mouseDoubleClickInterval());
    const qreal distance = hints->mouseDoubleClickDistance();
    std::optional<ulong> doubleClick;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const QEvent::Type type = kept[i].event->type();
        if (!kept[i].window
            || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove))
            continue;
        const auto &mouse = static_cast<const QMouseEvent &>(*kept[i].event);
        const QPointF at = mouse.globalPosition();
        if (qAbs(at.x() - last.at.x()) > distance || qAbs(at.y() - last.at.y()) > distance)
            last.button = Qt::NoButton;
        if (type != QEvent::MouseButtonPress)
            continue;
        if (doubleClick && mouse.timestamp() - *doubleClick >= interval)
            return i;
        const bool paired = mouse.button() == last.button && mouse.timestamp() - last.time < interval;
        last = {paired ? Qt::NoButton : mouse.button(), mouse.timestamp(), at};
        if (paired)
            doubleClick = mouse.timestamp();
    }
    return kept.size();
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
    if (Keep().empty()) {
        g_restDue.reset(); // what was left went back meanwhile
        return false;
    }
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
    // time, would be paired with itself. It is paired as the input put back before left the
    // toolkit (with none at first). Two presses kept still make one.
    if (!std::exchange(g_restDue, std::nullopt))
        g_lastPress = {};
    if (std::any_of(Keep().begin(), Keep().end(),
                    [](const Kept &kept) { return kept.event->type() == QEvent::MouseButtonPress; }))
        QGuiApplicationPrivate::mousePressButton = g_lastPress.button;
    std::vector<Kept> kept = std::exchange(Keep(), {});
    const auto late = kept.begin() + std::ptrdiff_t(LatePress(kept, g_lastPress));
    for (auto one = kept.begin(); one != late; ++one)
        if (one->window)
            Queue(one->window, *one->event);
    if (late == kept.end()) {
        if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
        return true;
    }
    // The rest waits, ahead of what comes meanwhile, until the double-clicked box takes a press
    // there for a click again: the input before it is handled now, and the box's clock for a
    // third click (a coarse timer, late by up to a twentieth) runs out before the rest's.
    Keep().insert(Keep().begin(), std::make_move_iterator(late), std::make_move_iterator(kept.end()));
    g_restDue = QDeadlineTimer(QDeadlineTimer::Forever);
    QWindowSystemInterface::sendWindowSystemEvents(QEventLoop::AllEvents);
    // Unless what that input did handed the rest back itself.
    if (g_restDue) {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        g_restDue = QDeadlineTimer(interval + interval / 20 + 1, Qt::PreciseTimer);
    }
    return true;
}

int KeptInputDueIn()
{
    if (!g_restDue)
        return -1;
    // At least a moment: the box's clock stops only in a turn of the event loop.
    return std::max(1, int(std::min<qint64>(g_restDue->remainingTime(), INT_MAX)));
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
