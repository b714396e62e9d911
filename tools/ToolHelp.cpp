#include "tools/ToolHelp.h"

#include <QShortcut>
#include <QWidget>

namespace {

ToolHelpHook &Hook()
{
    static ToolHelpHook hook;
    return hook;
}

} // namespace

ToolHelpHook SetToolHelpHook(ToolHelpHook hook)
{
    ToolHelpHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void InstallToolHelp(QWidget *window, std::function<QString()> context)
{
    // A window shortcut sees the key before the focused control, as the window should.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, window, [window, context] {
        if (Hook())
            Hook()(window->objectName(), context ? context() : QStringLiteral("?"));
    });
}
