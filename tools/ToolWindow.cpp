/*
 * Sets up what the tool dialogs share. InitToolWindow names the window, sets its title, makes it
 * modal and installs F1 help. AddOutOfSightCloseButton adds a focusless button that rejects the
 * dialog when clicked.
 */
#include "tools/ToolWindow.h"

#include "tools/ToolHelp.h"

#include <QDialog>
#include <QFont>
#include <QPushButton>

void InitToolWindow(QDialog &window, const char *windowName, const char *title, std::function<QString()> helpContext)
{
    window.setObjectName(QString::fromLatin1(windowName));
    window.setWindowTitle(QString::fromLatin1(title));
    window.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    window.setModal(true);
    InstallToolHelp(&window, std::move(helpContext));
}

QFont BoldFont(QFont font)
{
    font.setBold(true);
    return font;
}

QPushButton *AddOutOfSightCloseButton(QDialog &window, const char *name, const char *caption, bool isDefault)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), &window);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setDefault(isDefault);
    button->setFocusPolicy(Qt::NoFocus);
    // The geometry puts the button outside the dialog's area while it stays a child widget.
    // NoFocus keeps Tab from ever reaching it.
    button->setGeometry(-200, -200, 80, 24);
    QObject::connect(button, &QPushButton::clicked, &window, &QDialog::reject);
    return button;
}
