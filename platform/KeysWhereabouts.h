#pragma once
// Where the window system has the keys: in a window of the program, in another program's, or
// in none at all (a click on the bare desktop leaves them nowhere under openbox).
#include <functional>

enum class KeysAt {
    Program,      // a window of the program
    Nowhere,      // no window: none, the root, or the window manager's own
    OtherProgram, // a window of another program
    Unknown,      // the window system does not tell (offscreen)
};

// Asks the X server where its input focus is now.
KeysAt KeysWhereabouts();
// Replaces the look-up (tests script it); an empty function restores the real one.
std::function<KeysAt()> SetKeysWhereabouts(std::function<KeysAt()> lookUp);
