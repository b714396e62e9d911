// For the end-to-end scripts: clicks a button where the pointer rests, a number of times as
// one gesture (2: a double-click), and returns once the X server has taken the last click.
//
// The window manager takes each press on a window before the window does and holds the
// pointer meanwhile. What comes in that time waits for the pointer, while the device it came
// from takes it at once; played back while that device already holds the next press down,
// the pointer drops the release before it and that press too. So each click goes out only
// once the pointer has the button up again, having taken every click before it: moments
// after the window manager lets go, well within a double-click, as this one process looks
// at the pointer every millisecond. A click's press and release go out together, so a click
// is a click however busy the machine.
//
//   mw_e2e_click [button] [clicks]
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include <unistd.h>

namespace {

bool ButtonDown(xcb_connection_t *connection, xcb_window_t root, uint16_t held)
{
    xcb_query_pointer_reply_t *pointer =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    if (pointer == nullptr) {
        std::fputs("mw_e2e_click: the X server did not answer\n", stderr);
        std::exit(2);
    }
    const bool down = (pointer->mask & held) != 0;
    std::free(pointer);
    return down;
}

} // namespace

int main(int argc, char **argv)
{
    const int button = argc > 1 ? std::atoi(argv[1]) : 1;
    const int clicks = argc > 2 ? std::atoi(argv[2]) : 1;
    if (button < 1 || button > 5 || clicks < 1) {
        std::fputs("usage: mw_e2e_click [button 1-5] [clicks]\n", stderr);
        return 2;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("mw_e2e_click: no X server\n", stderr);
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint16_t held = uint16_t(XCB_BUTTON_MASK_1 << (button - 1));
    for (int i = 0; i < clicks; ++i) {
        // The caller's limit bounds the whole wait.
        while (ButtonDown(connection, root, held))
            ::usleep(1000);
        for (const uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE})
            xcb_test_fake_input(connection, type, uint8_t(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    // A reply comes once the X server has handled every request before it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return 0;
}
