#include "platform/ModalWindows.h"

#include "platform/KeysWhereabouts.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

namespace {

constexpr Qt::WindowFlags kNoFrameButtons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                            | Qt::WindowContextHelpButtonHint
                                            | Qt::WindowFullscreenButtonHint;

bool IsFramedDialog(const QWidget &window)
{
    const Qt::WindowFlags flags = window.windowFlags();
    return (flags & Qt::WindowType_Mask) == Qt::Dialog && !(flags & Qt::FramelessWindowHint);
}

void FixSize(QDialog &dialog)
{
    // A message box fits itself to its text as it is shown, and fixes that size itself.
    if (dialog.isSizeGripEnabled() || qobject_cast<QMessageBox *>(&dialog)
        || dialog.minimumSize() == dialog.maximumSize())
        return;
    QLayout *layout = dialog.layout();
    if (layout && !dialog.testAttribute(Qt::WA_Resized)) {
        layout->setSizeConstraint(QLayout::SetFixedSize);
        return;
    }
    // The size the toolkit would give it as it shows, or the one it was given.
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize();
    dialog.setFixedSize(dialog.size());
}

// Undoes a minimise while a modal window is up. The window manager's notices of one
// minimise come one window after another, and may come again as the windows come back:
// one bring-back, after the notices at hand, serves them all.
// The modal window is then made active, and the window manager may take the keys from it
// again: a second quick click on the minimise button lands on the bare desktop while the
// windows are away or on their way back, and openbox gives the keys to no window, before or
// after it gave them back. So until the brewer goes on in the program (a key or a click),
// leaves it for another program, or the modal window closes, keys that went nowhere are
// asked back, a few times at most.
class ModalWindowKeeper : public QObject
{
public:
    ModalWindowKeeper() { connect(qApp, &QGuiApplication::focusWindowChanged, this, &ModalWindowKeeper::KeysMoved); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::WindowStateChange:
            if (watched->isWidgetType()) {
                const auto *window = static_cast<QWidget *>(watched);
                if (window->isWindow() && window->isMinimized() && QApplication::activeModalWidget() && !m_pending) {
                    m_pending = true;
                    QMetaObject::invokeMethod(this, &ModalWindowKeeper::BringBack, Qt::QueuedConnection);
                }
            }
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            if (event->spontaneous())
                m_broughtBack = nullptr;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Asks for the keys a few times at most: a window manager that takes them again each
    // time is not answered for ever.
    static constexpr int kAsks = 3;

    void BringBack()
    {
        m_pending = false;
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The owners first, the modal window last, so it ends up in front.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != modal && window->isVisible() && window->isMinimized())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        if (modal->isMinimized())
            modal->setWindowState(modal->windowState() & ~Qt::WindowMinimized);
        m_broughtBack = modal;
        m_asksLeft = kAsks;
        Activate(*modal);
    }

    static void Activate(QWidget &modal)
    {
        modal.raise();
        modal.activateWindow();
    }

    // The program's windows lost or gained the keys.
    void KeysMoved(QWindow *now)
    {
        QWidget *modal = m_broughtBack;
        if (!modal || now)
            return;
        if (modal != QApplication::activeModalWidget()) {
            m_broughtBack = nullptr;
            return;
        }
        switch (KeysWhereabouts()) {
        case KeysAt::Nowhere:
            if (m_asksLeft-- > 0)
                Activate(*modal);
            else
                m_broughtBack = nullptr;
            break;
        case KeysAt::OtherProgram:
            // The brewer went to another program: the keys stay there.
            m_broughtBack = nullptr;
            break;
        case KeysAt::Program:
        case KeysAt::Unknown:
            break;
        }
    }

    bool m_pending = false;
    // The modal window brought back, until its episode ends.
    QPointer<QWidget> m_broughtBack;
    int m_asksLeft = 0;
};

} // namespace

void FrameModalDialog(QDialog &dialog)
{
    if (!IsFramedDialog(dialog))
        return;
    const Qt::WindowFlags flags = dialog.windowFlags();
    if (flags & kNoFrameButtons)
        dialog.setWindowFlags(flags & ~kNoFrameButtons);
    FixSize(dialog);
}

void KeepModalWindowsInReach()
{
    static ModalWindowKeeper *const keeper = [] {
        auto *filter = new ModalWindowKeeper;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(keeper);
}
