// The icon in the title bars: the recipe picture of the image set in use, never Qt's own
// logo, which a recipe frame without an icon shows in its title bar and, maximised, at the
// left end of the menu bar.
#include "shell/frmMain.h"

#include "core/ImageSets.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

QIcon frmMain::ProgramIcon() const
{
    return KeyIcon(IconStyle, QStringLiteral("document"));
}

void frmMain::ChangeWindowIcons()
{
    const QIcon icon = ProgramIcon();
    // Every window and dialog without an icon of its own takes the application's.
    QApplication::setWindowIcon(icon);
    // A frame keeps the icon it drew until its own is set again.
    for (QMdiSubWindow *sub : mdiArea->subWindowList())
        sub->setWindowIcon(icon);
}
