/*
 * Runs the colour dialog through RunModal, converting between ColorNumber and QColor, and paints a
 * widget's background in a ColorNumber.
 */
#include "printing/ColorChoice.h"

#include "platform/SystemServices.h"

#include <QColorDialog>
#include <QPalette>
#include <QWidget>

bool ChooseColor(QWidget *parent, ColorNumber &color)
{
    QColorDialog dialog(ColorFromNumber(color), parent);
    // An accepted dialog whose selection is invalid counts as cancelled, so color stays as it was.
    if (RunModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
        return false;
    color = NumberFromColor(dialog.selectedColor());
    return true;
}

void SetBackColor(QWidget *widget, ColorNumber color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ColorFromNumber(color));
    palette.setColor(QPalette::Base, ColorFromNumber(color));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
