#pragma once
// The colour dialog of the report option windows, shown through the modal-dialog seam.
#include "platform/Colors.h"

class QWidget;

// Opens the colour dialog on `color`; True with the chosen colour in `color` when the
// user confirms, False (color untouched) when the dialog is cancelled.
bool ChooseColor(QWidget *parent, ColorNumber &color);

// Shows `color` as the background of a swatch or sample widget.
void SetBackColor(QWidget *widget, ColorNumber color);
