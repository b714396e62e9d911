#pragma once
// The lines of the state report (StateReport.h) and the parts that write them.
#include <QRect>
#include <QString>

class FlexGrid;
class QWidget;
class frmDocument;
class frmMain;

namespace StateReportText {

// "key=value" with its line end; line breaks in the value become blanks.
QString Line(const QString &key, const QString &value);
// Where a widget's area is on the screen, as "x,y" of its centre ("" while hidden).
QString CentreOf(const QWidget *w, QRect local = QRect());
// Centre of a grid cell on the screen, by grid row (fixed rows counted), "" when out of view.
QString CellCentre(const FlexGrid *grid, int row, int col);

} // namespace StateReportText

// What a script editing a document needs beyond its name, volume and grain grid: every
// other grid's cells and where they are, the figures, the packaging, the calendar, the
// Undo caption. Each key starts with prefix.
QString DocumentEditingReport(const frmMain *main, const frmDocument *doc, const QString &prefix);
