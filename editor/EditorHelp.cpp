/*
 * Keeps one help routine for the whole program and turns a plain F1 press into a call with the
 * window name and "?".
 */
#include "editor/EditorHelp.h"

#include <QKeyEvent>

#include <utility>

namespace {
EditorHelpHook g_help;
} // namespace

EditorHelpHook SetEditorHelpHook(EditorHelpHook hook)
{
    return std::exchange(g_help, std::move(hook));
}

bool HandleEditorHelpKey(const QKeyEvent *event, const QString &windowName)
{
    if (event->key() != Qt::Key_F1
        || (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (g_help)
        g_help(windowName, QStringLiteral("?"));
    // F1 counts as handled even when no routine is set.
    return true;
}
