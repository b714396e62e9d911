#pragma once
// Parts of the scripted-run report (StateReport.h): where a control or grid cell is on
// the screen, and the named controls of the active document and of the modal dialog.
#include <QRect>
#include <QString>

class FlexGrid;
class QWidget;
class frmMain;

// "x,y" of the centre of a widget's area on the screen ("" while hidden).
QString CentreOf(const QWidget *w, QRect local = QRect());
// Centre of a grid cell on the screen, by grid row (fixed rows counted); "" when out of view.
QString CellCentre(const FlexGrid *grid, int row, int col);

// Report lines for the commands and controls a script reads back: "act.<item>=1" for each
// enabled menu item of the main window (0 when disabled), then for the active document
// ("doc.") and the modal dialog ("m.") every named line edit, label, button, list, slider
// and grid row with its value, and "<prefix>at.<name>" (grid cells "<grid><row>_<col>")
// where it is on the screen.
QString ControlReportLines(const frmMain *main);
