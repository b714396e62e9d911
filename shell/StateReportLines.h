#pragma once
// The lines of the state report (StateReport.h) and the parts that write them.
#include "shell/StateReportControls.h"

#include <QString>

class FlexGrid;
class QWidget;
class frmDocument;
class frmMain;

namespace StateReportText {

// "key=value" with its line end; line breaks in the value become blanks.
QString Line(const QString &key, const QString &value);

} // namespace StateReportText

// What a script editing a document needs beyond its name, volume and grain grid: every
// other grid's cells and where they are, the figures, the packaging, the calendar, the
// Undo caption. Each key starts with prefix.
QString DocumentEditingReport(const frmMain *main, const frmDocument *doc, const QString &prefix);
