#include "shell/StateReport.h"

#include "core/MainDatabase.h"
#include "editor/frmDocument.h"
#include "library/DragInProgress.h"
#include "platform/BusyWait.h"
#include "platform/FlexGrid.h"
#include "platform/SystemServices.h"
#include "platform/WaitClock.h"
#include "shell/FrameButtons.h"
#include "shell/ScriptedWaitClock.h"
#include "shell/StateReportControls.h"
#include "shell/frmMain.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QSaveFile>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Counts the events of one kind the program has received, for a script to wait on what it
// cannot catch as it happens.
class EventCounter : public QObject
{
public:
    using Counts = bool (*)(QObject *watched, QEvent *event);
    EventCounter(QObject *parent, Counts counts) : QObject(parent), m_counts(counts) {}
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_counts(watched, event))
            ++m_count;
        return false;
    }

private:
    Counts m_counts;
    int m_count = 0;
};

// The mouse clicks (a press reaching one of the program's windows): a script sends keys
// meant for what a click chose only once the click is in, as a window manager may hold a
// click back until it has seen it while keys sent later pass it.
bool IsClick(QObject *watched, QEvent *event)
{
    return event->type() == QEvent::MouseButtonPress && watched->isWindowType();
}

// The double-clicks the main window has taken a pair of presses for, so a script can tell a
// double-click from two clicks, which a text box answers alike where nothing is selected.
// The dialogs' are left out: two quick answers at one place in two boxes make one too.
QPointer<QWidget> s_countedMain;
bool IsDoubleClick(QObject *watched, QEvent *event)
{
    return event->type() == QEvent::MouseButtonDblClick && s_countedMain && watched == s_countedMain->windowHandle();
}

// The transfers' progress windows shown: a script cannot catch one while it shows, as the
// program reports only when it waits for input.
bool IsProgressShown(QObject *watched, QEvent *event)
{
    return event->type() == QEvent::Show && watched->objectName() == QStringLiteral("transferProgress");
}

QPointer<EventCounter> s_clicks;
QPointer<EventCounter> s_doubleClicks;
QPointer<EventCounter> s_progressShown;

// Whether the pop-up in front has the keyboard at the X server. The toolkit counts a
// pop-up open once it shows it, whether or not its keyboard grab held; a key sent to a
// pop-up without the grab goes wherever X has its focus. X tells the window of a grab by a
// FocusIn of mode Grab as the grab takes effect and a FocusOut of mode Ungrab as it ends.
// Other platforms send no such events: there a pop-up never has it. The same look at the
// window system's events counts them and the presses among them.
class NativeEvents : public QAbstractNativeEventFilter
{
public:
    static bool Has(const QWidget *popup) { return popup && s_window != 0 && popup->internalWinId() == s_window; }
    // The window system's events seen: a grab's focus events reach no window as the
    // toolkit's own events, yet change what the report says.
    static int Seen() { return s_seen; }
    // The presses of a button the X server sent to the program's windows, as it sent them,
    // before the toolkit takes them: set beside "clicks", a click that never came tells
    // whether X sent it elsewhere or the program lost it.
    static int Presses() { return s_presses; }
    // The toolkit takes the mouse through XInput 2: its presses come as that extension's
    // events, told by its opcode.
    static void FindXInput()
    {
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
        if (!connection)
            return;
        static constexpr char kName[] = "XInputExtension";
        xcb_query_extension_reply_t *reply =
            xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
        if (reply && reply->present)
            s_xinput = reply->major_opcode;
        std::free(reply);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        ++s_seen;
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_focus_in_event_t *>(message);
        const int kind = event->response_type & 0x7f;
        if (kind == XCB_BUTTON_PRESS || IsMasterXInputPress(message))
            ++s_presses;
        // The grab window's own events; its ancestors get the virtual ones.
        const bool own = event->detail == XCB_NOTIFY_DETAIL_ANCESTOR || event->detail == XCB_NOTIFY_DETAIL_INFERIOR
                         || event->detail == XCB_NOTIFY_DETAIL_NONLINEAR;
        if (kind == XCB_FOCUS_IN && event->mode == XCB_NOTIFY_MODE_GRAB && own)
            s_window = event->event;
        else if (kind == XCB_FOCUS_OUT && event->mode == XCB_NOTIFY_MODE_UNGRAB && event->event == s_window)
            s_window = 0;
        return false;
    }

private:
    static inline xcb_window_t s_window = 0;
    static inline int s_seen = 0;
    // A press of a master pointer: the toolkit's mouse press. A slave device's own events,
    // which the toolkit also takes (for tablets), come beside them and are left out.
    static bool IsMasterXInputPress(const void *message)
    {
        // The leading fields of an XInput 2 device event as the library hands it over.
        struct DeviceEvent {
            uint8_t response_type, extension;
            uint16_t sequence;
            uint32_t length;
            uint16_t event_type, deviceid;
            uint32_t time, detail, root, event, child, full_sequence;
            int32_t root_x, root_y, event_x, event_y;
            uint16_t buttons_len, valuators_len, sourceid;
        };
        constexpr uint16_t kButtonPress = 4;
        const auto *event = static_cast<const DeviceEvent *>(message);
        return s_xinput != 0 && (event->response_type & 0x7f) == XCB_GE_GENERIC && event->extension == s_xinput
               && event->event_type == kButtonPress && event->deviceid != event->sourceid;
    }
    static inline int s_presses = 0;
    static inline int s_xinput = 0;
};

QString NameOf(const QWidget *w)
{
    return w ? w->objectName() : QString();
}

// Where keys go: a script waits for these instead of sleeping after a click or a menu key.
QString InputLines()
{
    const QWidget *popup = QApplication::activePopupWidget();
    QString text = ReportLine(QStringLiteral("active"), NameOf(QApplication::activeWindow()));
    text += ReportLine(QStringLiteral("popup"), popup && popup->objectName().isEmpty()
                                                    ? QString::fromLatin1(popup->metaObject()->className())
                                                    : NameOf(popup));
    text += ReportLine(QStringLiteral("popupKeys"), ReportFlag(NativeEvents::Has(popup)));
    const QWidget *focus = QApplication::focusWidget();
    text += ReportLine(QStringLiteral("focus"), NameOf(focus));
    const auto *focusLine = qobject_cast<const QLineEdit *>(focus);
    text += ReportLine(QStringLiteral("focusText"), focusLine ? focusLine->text() : QString());
    // The current entry of a focused list, tree or closed drop-down list.
    QString focusItem;
    if (const auto *view = qobject_cast<const QAbstractItemView *>(focus))
        focusItem = view->currentIndex().data().toString();
    else if (const auto *combo = qobject_cast<const QComboBox *>(focus))
        focusItem = combo->currentText();
    return text + ReportLine(QStringLiteral("focusItem"), focusItem);
}

// The menu items' states, the toolbar, the look and auto-save settings.
QString MainWindowLines(const frmMain *main)
{
    QString text;
    for (int i = 0; i < main->MRUList.size(); ++i)
        text += ReportLine(QStringLiteral("mru%1").arg(i), main->MRUList.at(i));
    text += ReportLine(QStringLiteral("undo"), main->mnuEditUndo->isEnabled() ? main->mnuEditUndo->text() : QString());
    for (const QAction *action : main->findChildren<QAction *>()) {
        if (!action->objectName().isEmpty())
            text += ReportLine(QStringLiteral("act.") + action->objectName(), ReportFlag(action->isEnabled()));
    }
    for (QAction *button : main->tbToolBar->actions()) {
        const QString key = button->data().toString();
        const QWidget *w = main->tbToolBar->widgetForAction(button);
        if (key.isEmpty() || !w)
            continue;
        text += ReportLine(QStringLiteral("tb.") + key, ReportFlag(button->isEnabled()));
        text += ReportLine(QStringLiteral("tb.") + key + QStringLiteral(".tag"), button->property("Tag").toString());
        text += ReportLine(QStringLiteral("at.tb") + key, ReportPosition(w));
    }
    const auto *first = qobject_cast<QToolButton *>(main->tbToolBar->widgetForAction(main->ToolbarButton("New")));
    text += ReportLine(QStringLiteral("tb.iconSize"), QString::number(main->tbToolBar->iconSize().width()));
    text += ReportLine(QStringLiteral("tb.flat"), ReportFlag(first && first->autoRaise()));
    text += ReportLine(QStringLiteral("autoSave"), ReportFlag(main->tmrAutoSave->isActive()));
    text += ReportLine(QStringLiteral("autoSaveEvery"), QString::number(main->DoAutoSaveEvery));
    text += ReportLine(QStringLiteral("defaultBoilVol"), main->BoilVol);
    text += ReportLine(QStringLiteral("defaultTotalVol"), main->TotalVol);
    const QRect area = main->mdiArea->viewport()->rect();
    text += ReportLine(QStringLiteral("frameArea"), QStringLiteral("%1,%2").arg(area.width()).arg(area.height()));
    text += ReportLine(QStringLiteral("mainState"), main->isMinimized()   ? QStringLiteral("minimised")
                                                    : main->isMaximized() ? QStringLiteral("maximised")
                                                                          : QStringLiteral("normal"));
    static const char *const bars[] = {"none", "across", "down", "both"};
    const int shown = (main->mdiArea->horizontalScrollBar()->isVisible() ? 1 : 0)
                      + (main->mdiArea->verticalScrollBar()->isVisible() ? 2 : 0);
    return text + ReportLine(QStringLiteral("frameBars"), QLatin1String(bars[shown]));
}

// Where the frame shows its own buttons and title: its title bar, or while maximised the
// menu bar (for the frame in front).
QString FrameButtonLines(const frmMain *main, const QMdiSubWindow *frame, const QString &p)
{
    static const struct {
        const char *key;
        QStyle::SubControl onTitleBar, onMenuBar;
    } parts[] = {
        {"minimise", QStyle::SC_TitleBarMinButton, QStyle::SC_MdiMinButton},
        {"restore", QStyle::SC_TitleBarNormalButton, QStyle::SC_MdiNormalButton},
        {"maximise", QStyle::SC_TitleBarMaxButton, QStyle::SC_None},
        {"close", QStyle::SC_TitleBarCloseButton, QStyle::SC_MdiCloseButton},
        {"titleText", QStyle::SC_TitleBarLabel, QStyle::SC_None},
        {"icon", QStyle::SC_TitleBarSysMenu, QStyle::SC_None},
    };
    QString text;
    for (const auto &part : parts) {
        const QWidget *shownBy = frame;
        QRect at;
        if (!frame->isMaximized())
            at = TitleBarPart(frame, part.onTitleBar);
        else if (part.onMenuBar != QStyle::SC_None && main->mdiArea->activeSubWindow() == frame)
            at = MenuBarFrameButton(main->menuBar(), part.onMenuBar, &shownBy);
        text += ReportLine(p + QStringLiteral("at.") + QLatin1String(part.key),
                           at.isEmpty() || !shownBy ? QString() : ReportPosition(shownBy, at));
    }
    const QRect shown = ShownTitle(frame);
    return text
           + ReportLine(p + QStringLiteral("at.titleShows"),
                        shown.isEmpty() ? QString() : ReportPosition(frame, shown));
}

QString DocumentLines(const frmMain *main)
{
    const QList<frmDocument *> docs = main->Documents();
    QString text = ReportLine(QStringLiteral("documents"), QString::number(docs.size()));
    for (int i = 0; i < docs.size(); ++i) {
        const frmDocument *d = docs.at(i);
        const QString p = QStringLiteral("doc%1.").arg(i);
        text += ReportLine(p + QStringLiteral("title"), d->windowTitle());
        text += ReportLine(p + QStringLiteral("active"), ReportFlag(main->ActiveChild() == d));
        text += ReportLine(p + QStringLiteral("changed"), ReportFlag(d->IsChanged()));
        if (const auto *frame = qobject_cast<const QMdiSubWindow *>(d->parentWidget())) {
            const QRect g = frame->geometry();
            text += ReportLine(p + QStringLiteral("frame"),
                               QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
            text += ReportLine(p + QStringLiteral("state"), frame->isMinimized()   ? QStringLiteral("minimised")
                                                            : frame->isMaximized() ? QStringLiteral("maximised")
                                                                                   : QStringLiteral("normal"));
            text += FrameButtonLines(main, frame, p);
        }
        text += ReportLine(p + QStringLiteral("totalBg"), d->TotalRowColor().name());
        text += ControlLines(d, p);
    }
    return text;
}

QString DialogLines(const QWidget *dialog)
{
    if (!dialog)
        return QString();
    QString text = ReportLine(QStringLiteral("dlg.class"), QString::fromLatin1(dialog->metaObject()->className()));
    text += ReportLine(QStringLiteral("dlg.title"), dialog->windowTitle());
    if (const auto *box = qobject_cast<const QMessageBox *>(dialog))
        text += ReportLine(QStringLiteral("dlg.text"), box->text());
    text += ReportLine(QStringLiteral("dlg.active"), ReportFlag(dialog->isActiveWindow()));
    // Without a window manager X may keep the keyboard elsewhere while Qt counts the
    // dialog active: a script compares this with the window X gives the keys to.
    text += ReportLine(QStringLiteral("dlg.window"), QString::number(quint64(dialog->internalWinId())));
    return text + ControlLines(dialog, QStringLiteral("dlg."));
}

// Counts the modal windows shown one after another, so that a script can tell a box from
// the next one that looks alike.
int ModalSerial(const QWidget *modal)
{
    static QPointer<const QWidget> last;
    static int serial = 0;
    if (modal && modal != last) {
        last = modal;
        ++serial;
    }
    return serial;
}

QString ReportText(const frmMain *main)
{
    const QWidget *modal = QApplication::activeModalWidget();
    QString text = ReportLine(QStringLiteral("started"), ReportFlag(main->SplashDone() && MainDatabase()));
    text += ReportLine(QStringLiteral("drag"), ReportFlag(DragScope::Any()));
    text += ReportLine(QStringLiteral("clicks"), QString::number(s_clicks ? s_clicks->Count() : 0));
    text += ReportLine(QStringLiteral("xPresses"), QString::number(NativeEvents::Presses()));
    text += ReportLine(QStringLiteral("doubleClicks"), QString::number(s_doubleClicks ? s_doubleClicks->Count() : 0));
    text += ReportLine(QStringLiteral("modal"), NameOf(modal));
    text += ReportLine(QStringLiteral("modalSerial"), QString::number(ModalSerial(modal)));
    text += ReportLine(QStringLiteral("busy"), ReportFlag(BusyWaiting()));
    text +=
        ReportLine(QStringLiteral("progressShown"), QString::number(s_progressShown ? s_progressShown->Count() : 0));
    text += InputLines();
    text += MainWindowLines(main);
    text += DocumentLines(main);
    return text + DialogLines(modal);
}

void WriteReport(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        file.commit();
    }
}

void InstallUrlRecorder()
{
    const QString path = qEnvironmentVariable("MALTWRIGHT_URL_FILE");
    if (path.isEmpty())
        return;
    SetOpenUrlHandler([path](const QUrl &url, const UrlFailed &) {
        QFile file(path);
        if (!file.open(QIODevice::Append))
            return false;
        file.write(url.toString().toUtf8() + '\n');
        return true;
    });
}

} // namespace

void InstallStateReport(frmMain *main)
{
    // "ready" on standard output the first time the program waits for input after the
    // start-up sequence (the start-up benchmark measures up to here).
    if (qEnvironmentVariableIsSet("MALTWRIGHT_REPORT_READY") && main) {
        auto *dispatcher = QAbstractEventDispatcher::instance();
        auto fired = std::make_shared<bool>(false);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, main, [main, fired] {
            if (*fired || !main->SplashDone() || !MainDatabase() || QApplication::activeModalWidget())
                return;
            *fired = true;
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        });
    }

    InstallUrlRecorder();
    const QString path = qEnvironmentVariable("MALTWRIGHT_STATE_FILE");
    if (path.isEmpty())
        return;
    // The waits for another program are timed by the script's clock only in a scripted run.
    if (const QString clock = qEnvironmentVariable("MALTWRIGHT_WAIT_CLOCK"); !clock.isEmpty())
        SetWaitClock(ScriptedWaitClock(clock));
    if (!main)
        return;
    // Written whenever the program is about to wait for input and the report has changed,
    // so a script waiting on a state sees it as soon as the program has reached it. While
    // the program is busy, at most every 20 ms.
    struct Writer {
        QString path, last;
        QElapsedTimer since;
        QTimer *later = nullptr;
        int eventsSeen = 0;
    };
    s_clicks = new EventCounter(main, IsClick);
    s_countedMain = main;
    s_doubleClicks = new EventCounter(main, IsDoubleClick);
    s_progressShown = new EventCounter(main, IsProgressShown);
    qApp->installEventFilter(s_clicks);
    qApp->installEventFilter(s_doubleClicks);
    qApp->installEventFilter(s_progressShown);
    static NativeEvents *const nativeEvents = [] {
        auto *filter = new NativeEvents;
        NativeEvents::FindXInput();
        qApp->installNativeEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(nativeEvents);
    auto writer = std::make_shared<Writer>();
    writer->path = path;
    writer->later = new QTimer(main);
    writer->later->setObjectName(QStringLiteral("stateReportWriter"));
    writer->later->setSingleShot(true);
    // What the report shows changes only as the program handles an event (or one of the
    // window system's), so with none since the last look there is nothing to write. The
    // writer's own timer is counted before the writer looks.
    auto *events = new EventCounter(main, [](QObject *, QEvent *) { return true; });
    qApp->installEventFilter(events);
    auto happened = [events] { return events->Count() + NativeEvents::Seen(); };
    auto write = [main, writer, happened] {
        writer->since.start();
        writer->eventsSeen = happened();
        const QString text = ReportText(main);
        if (text == writer->last)
            return;
        writer->last = text;
        WriteReport(writer->path, text);
    };
    QObject::connect(writer->later, &QTimer::timeout, main, write);
    // A wait right after a write, with nothing handled since, sets no timer: the writer's
    // own would wake the program every 20 ms for as long as it runs, building a report that
    // says the same.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, main,
                     [writer, write, happened] {
                         constexpr qint64 gapMs = 20;
                         if (writer->since.isValid() && happened() == writer->eventsSeen)
                             return;
                         if (!writer->since.isValid() || writer->since.elapsed() >= gapMs)
                             write();
                         else if (!writer->later->isActive())
                             writer->later->start(int(gapMs - writer->since.elapsed()));
                     });
}
