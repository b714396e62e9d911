// The icon in the title bars: the recipe picture of the image set in use, never Qt's own
// logo, which a recipe frame shows in its title bar and, maximised, at the left end of the
// menu bar while the application has no icon.
#include "shell/frmMain.h"

#include "core/ImageSets.h"

#include <QApplication>

void frmMain::ChangeWindowIcons()
{
    // Every window and dialog without an icon of its own takes the application's, the
    // recipe frames included, and follows it when it changes.
    QApplication::setWindowIcon(KeyIcon(IconStyle, QStringLiteral("document")));
}
