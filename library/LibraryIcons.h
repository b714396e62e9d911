#pragma once
// The one place the library's windows take their pictures from, in the image set that
// IconStyle chooses: node images by the keys the tree names, and button pictures by their
// place in the set's picture array.
#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

// "database", "sysfolder open", "sysfolder closed", "folder open", "folder closed",
// "style open", "style closed", "document"; an unknown key gives an empty icon.
QIcon LibraryImage(const QString &imageKey);
// A node's icon: its closed image, and its open image (or the closed one when it has
// none) while it is selected.
QIcon NodeIcon(const QString &closedKey, const QString &openKey);
// Button pictures: 0 to 5 the recipe chooser's Add, Remove, Top, Up, Down, Bottom;
// 6 to 10 the open/save dialog's Back, Up One Level, Create New Folder, List, Details.
QIcon LibraryPicture(int index);
// A picture button with its object name and tool tip.
QToolButton *PictureButton(QWidget *parent, const char *name, const char *toolTip, int picture);
