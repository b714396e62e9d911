#pragma once
// Leaving a box of a tool window: which focus moves count, and giving the focus back
// to a box whose text was refused. Qt cannot veto a focus move, so the focus returns
// once the move is over.
#include <functional>

class QEvent;
class QWidget;

// True when a FocusOut event means the user left the box: not a switch of window or a
// pop-up, and not the window closing.
bool LeavesBox(const QWidget *box, const QEvent *event);

// Once the current focus move is over: gives the box the focus with its whole text
// selected, then runs `done` (a guard that kept the window's handlers quiet meanwhile).
void GiveFocusBack(QWidget *box, std::function<void()> done = {});

// Selects the whole text of a line edit or editable combo box once the pending mouse
// press that gave it the focus has placed its cursor.
void SelectAllLater(QWidget *box);
