#include "shell/OneWindowDoubleClicks.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

// The window a press at point of the window system's window lands in: the recipe window's
// frame there, or the window itself.
const QWidget *WindowUnder(const QWindow *window, QPoint point)
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    const auto top =
        std::find_if(tops.begin(), tops.end(), [window](const QWidget *w) { return w->windowHandle() == window; });
    if (top == tops.end())
        return nullptr;
    const QWidget *under = (*top)->childAt(point);
    for (const QWidget *w = under; w != nullptr && w != *top; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(w) != nullptr)
            return w;
    return *top;
}

// Sees the presses as the window system sends them to the program's windows. The toolkit sends
// a press it pairs with the last one for a double-click to the widget under the pointer as a
// double-click alone: where the last press landed in another window, that widget gets the
// press instead.
class OneWindowDoubleClicks : public QObject
{
protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) || !receiver->isWindowType()
            || !event->spontaneous())
            return false;
        auto *window = static_cast<QWindow *>(receiver);
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (type == QEvent::MouseButtonPress) {
            // A double-click's own press comes first: the one before it is the one it pairs with.
            m_before = std::exchange(m_last, WindowUnder(window, mouse->position().toPoint()));
            return false;
        }
        if (m_before == m_last && m_last != nullptr)
            return false;
        QMouseEvent press(QEvent::MouseButtonPress, mouse->position(), mouse->scenePosition(), mouse->globalPosition(),
                          mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
        press.setTimestamp(mouse->timestamp());
        QCoreApplication::sendEvent(window, &press);
        return true;
    }

private:
    QPointer<const QWidget> m_before, m_last; // the windows of the last two presses
};

} // namespace

void InstallOneWindowDoubleClicks()
{
    static QPointer<OneWindowDoubleClicks> installed;
    if (installed || qApp == nullptr)
        return;
    installed = new OneWindowDoubleClicks;
    installed->setParent(qApp);
    qApp->installEventFilter(installed);
}
