/*
 * Tells where the X server's input focus is now, through the toolkit's xcb connection, unless a
 * replacement look-up is set. KeysWhereabouts runs the stored replacement if there is one and
 * otherwise asks the server. No connection or no reply gives Unknown. No focus, the pointer root,
 * a screen's root or its window manager's own window gives Nowhere. A created window of this
 * program gives Program, and anything else gives OtherProgram.
 */
#include "platform/KeysWhereabouts.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Empty until SetKeysWhereabouts stores a function; while empty, the server is asked.
std::function<KeysAt()> g_lookUp;

// xcb hands each reply over to be released with free(); the unique_ptr does that on every return
// path.
template <typename Reply> using ReplyOf = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> ReplyOf<Reply> Owned(Reply *reply)
{
    return ReplyOf<Reply>(reply, &std::free);
}

// The window an EWMH window manager names as its own (_NET_SUPPORTING_WM_CHECK on the root):
// openbox gives the keys to it when it gives them to no window.
xcb_window_t WindowManagersOwn(xcb_connection_t *connection, xcb_window_t root)
{
    static constexpr char kName[] = "_NET_SUPPORTING_WM_CHECK";
    // only_if_exists is 1, so no atom is created: XCB_NONE means no window manager set the
    // property.
    const auto atom =
        Owned(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(kName), kName), nullptr));
    if (!atom || atom->atom == XCB_NONE)
        return XCB_NONE;
    const auto property = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // A window id is 4 bytes; a shorter value leaves nothing to read.
    if (!property || property->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(property.get()) < 4)
        return XCB_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(property.get()));
}

KeysAt AskTheXServer()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return KeysAt::Unknown;
    const auto focus = Owned(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!focus)
        return KeysAt::Unknown;
    const xcb_window_t window = focus->focus;
    if (window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT)
        return KeysAt::Nowhere;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem; xcb_screen_next(&screen))
        if (window == screen.data->root || window == WindowManagersOwn(connection, screen.data->root))
            return KeysAt::Nowhere;
    // Only windows made already: winId() would make one.
    for (const QWindow *own : QGuiApplication::allWindows())
        if (own->handle() && own->winId() == window)
            return KeysAt::Program;
    return KeysAt::OtherProgram;
}

} // namespace

KeysAt KeysWhereabouts()
{
    return g_lookUp ? g_lookUp() : AskTheXServer();
}

std::function<KeysAt()> SetKeysWhereabouts(std::function<KeysAt()> lookUp)
{
    // The previous look-up is returned so a test can put it back.
    return std::exchange(g_lookUp, std::move(lookUp));
}
