#include "platform/ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>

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
class ModalWindowKeeper : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
            const auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && window->isMinimized() && QApplication::activeModalWidget() && !m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(this, &ModalWindowKeeper::BringBack, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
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
        modal->raise();
        modal->activateWindow();
    }

    bool m_pending = false;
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
