#pragma once
// Small pieces the ingredient windows build alike.
#include <QString>

class QPushButton;
class QWidget;

// A button of the design size in twips; never an automatic default, so Enter presses a
// button only when it is the window's default.
QPushButton *MakeButton(const QString &caption, const QString &name, int widthTwips, int heightTwips, QWidget *parent);
