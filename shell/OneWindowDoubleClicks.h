#pragma once
// Two presses make a double-click only where both land in one window: a recipe window's frame
// with its document, or a window of its own (the main window beside the frames, a box, a
// menu). The toolkit pairs a press with the last one by time, button and place alone, so a
// quick second click on another recipe window's title, where the first one's window had just
// gone from under the pointer, maximised that window.

// Installs the rule for the whole application, once.
void InstallOneWindowDoubleClicks();
