/*
 * Builds a button whose minimum size is the twip design size, converted to pixels separately for
 * width and height.
 */
#include "ingredients/WindowParts.h"

#include "platform/Twips.h"

#include <QPushButton>

QPushButton *MakeButton(const QString &caption, const QString &name, int widthTwips, int heightTwips, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setMinimumSize(TwipsToPixelsX(widthTwips), TwipsToPixelsY(heightTwips));
    return button;
}
