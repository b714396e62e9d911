#pragma once
// The menu bar takes the keyboard (Alt, or a menu closed with Esc) by taking the focus
// (Qt::MenuBarFocusReason), yet the control that had it is still the one the brewer works
// in, and it gets the focus back when the menu bar lets go. Only when the focus moves on
// from the menu bar to another control of the window has the first control been left.
#include <functional>

class QWidget;

// Runs `left` once, when the focus next goes from the menu bar to a widget of control's
// window that is neither control nor inside it; nothing when it comes back to control.
// Pop-up menus and other windows on the way do not count. Forgotten with control.
void WhenFocusMovesOnFromMenuBar(QWidget *control, std::function<void()> left);
