#include "platform/BusyWait.h"

#include "platform/KeptInput.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

namespace {

int g_waits = 0;     // nested
bool g_held = false; // input may have been held since the last hand-on

// Held: the flags hold input; other programs' messages are held by their owners' notifiers
// as well, since the event dispatcher this platform uses by default (glib's) takes no notice
// of ExcludeSocketNotifiers.
constexpr QEventLoop::ProcessEventsFlags kHeld =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;

std::vector<QPointer<QObject>> &MessageOwners()
{
    static std::vector<QPointer<QObject>> owners;
    return owners;
}
std::vector<QPointer<QSocketNotifier>> g_heldNotifiers; // turned off by the hold, to turn on again

bool AWindowShows()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow *w) { return w->isVisible(); });
}

// The program busy: input held, and the message owners' notifiers that were on turned off.
class Holding
{
public:
    Holding()
    {
        g_held = true;
        if (g_waits++ > 0)
            return;
        for (const QPointer<QObject> &owner : MessageOwners()) {
            if (!owner)
                continue;
            for (QSocketNotifier *notifier : owner->findChildren<QSocketNotifier *>())
                if (notifier->isEnabled()) {
                    notifier->setEnabled(false);
                    g_heldNotifiers.emplace_back(notifier);
                }
        }
    }
    ~Holding()
    {
        if (--g_waits > 0)
            return;
        for (const QPointer<QSocketNotifier> &notifier : std::exchange(g_heldNotifiers, {}))
            if (notifier)
                notifier->setEnabled(true);
    }
    Holding(const Holding &) = delete;
    Holding &operator=(const Holding &) = delete;
};

bool WindowsToPaint()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

bool BusyWaiting()
{
    return g_waits > 0;
}

void HoldMessagesWhileBusy(QObject *owner)
{
    std::vector<QPointer<QObject>> &owners = MessageOwners();
    std::erase_if(owners, [](const QPointer<QObject> &gone) { return gone.isNull(); });
    owners.emplace_back(owner);
}

void BusyWait(int milliseconds)
{
    if (!WindowsToPaint() || !AWindowShows()) {
        const timespec moment{milliseconds / 1000, long(milliseconds % 1000) * 1000 * 1000};
        ::nanosleep(&moment, nullptr);
        return;
    }
    const Holding holding;
    // The event loop sleeps until the moment is over or something is to be painted.
    QTimer moment;
    moment.setSingleShot(true);
    moment.setTimerType(Qt::PreciseTimer);
    moment.start(milliseconds);
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    while (moment.isActive())
        dispatcher->processEvents(kHeld | QEventLoop::WaitForMoreEvents);
}

void BusyPaint()
{
    if (!WindowsToPaint())
        return;
    const Holding holding;
    QCoreApplication::processEvents(kHeld);
}

void HandOnHeldInput()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (BusyWaiting() || dispatcher == nullptr)
        return;
    // Through the keep, which hands a click back as the click it was, also where it came
    // seconds after a double-click at the same place.
    KeepHeldInput();
    g_held = false;
    if (!HandBackKeptInput())
        return;
    // The rest of it, and what comes meanwhile, waits, the windows painting.
    for (int due = KeptInputDueIn(); due > 0; due = KeptInputDueIn()) {
        BusyWait(due);
        g_held = false;
        HandBackKeptInput();
    }
    // The window system's input is taken in by one turn that may take input and handed to
    // the windows by the next, and what a turn handles may leave more for the next: until a
    // turn finds nothing (a bound for a timer that is always due).
    dispatcher->wakeUp();
    for (int turn = 0; turn < 64 && dispatcher->processEvents(QEventLoop::AllEvents); ++turn) {
    }
}

void KeepHeldInput()
{
    if (!g_held || !WindowsToPaint())
        return;
    // Other programs' messages stay held, and timers that would start work wait, as in the
    // work itself.
    const Holding holding;
    KeepQueuedInput();
    g_held = false;
}

void GrowingWait::operator()(const std::function<void()> &before)
{
    if (!m_cursor)
        m_cursor.emplace();
    if (before)
        before();
    BusyWait(m_moment);
    m_moment = std::min(m_moment + m_moment / 4, 250);
}
