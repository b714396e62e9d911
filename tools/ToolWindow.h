#pragma once
// What every tool window shares: its name (the help pages know it by that name), title,
// modality and F1, a bold caption font, and the out-of-sight button some of them close by.
#include <QString>
#include <functional>

class QDialog;
class QFont;
class QPushButton;

// Names and titles the window, makes it modal without a "?" title button, and lets F1
// ask for help with the context word `helpContext` gives ("?" when empty).
void InitToolWindow(QDialog &window, const char *windowName, const char *title,
                    std::function<QString()> helpContext = {});

QFont BoldFont(QFont font);

// A button placed outside the window's visible area that closes it: the Esc button, and
// the Enter button too when isDefault. It takes no focus.
QPushButton *AddOutOfSightCloseButton(QDialog &window, const char *name, const char *caption, bool isDefault);
