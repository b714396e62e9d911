// The state report's lines on a document's editing (StateReportLines.h).
#include "shell/StateReportLines.h"

#include "core/FancyLabel.h"
#include "editor/frmDocument.h"
#include "platform/FlexGrid.h"
#include "shell/frmMain.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace StateReportText;

namespace {

QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Each grid but the grain grid (reported on its own): rows, current cell, editor, the
// cells of each row and where each cell is.
QString GridLines(const FlexGrid *grid, const QString &prefix)
{
    const QString name = prefix + grid->objectName();
    QString text = Line(name + QStringLiteral("Rows"), QString::number(grid->Rows()));
    text += Line(name + QStringLiteral("Current"), QStringLiteral("%1,%2").arg(grid->Row()).arg(grid->Col()));
    text += Line(name + QStringLiteral("Editing"), Flag(grid->IsEditing()));
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c) {
            const int check = grid->CellChecked(r, c);
            cells << (check == flexNoCheckbox ? grid->TextMatrix(r, c) : QString::number(check));
        }
        text += Line(name + QString::number(r), cells.join(QLatin1Char('|')));
        for (int c = 0; c < grid->Cols(); ++c)
            text += Line(prefix + QStringLiteral("at.%1%2_%3").arg(grid->objectName()).arg(r).arg(c),
                         CellCentre(grid, r, c));
    }
    return text;
}

// The days of the month the calendar shows, where each is.
QString CalendarLines(const QCalendarWidget *calendar, const QString &prefix)
{
    QString text = Line(prefix + QStringLiteral("calendar"), Flag(calendar->isVisible()));
    const auto *days = calendar->findChild<QTableView *>();
    if (!calendar->isVisible() || !days)
        return text;
    // Below the row of day names the weeks, from the end of the month before to the start
    // of the month after: this month runs from the first 1 to before the second.
    const QAbstractItemModel *model = days->model();
    int firsts = 0;
    for (int r = 1; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const int day = model->index(r, c).data().toInt();
            if (day == 1)
                ++firsts;
            if (firsts == 1)
                text += Line(prefix + QStringLiteral("at.calendarDay%1").arg(day),
                             CentreOf(days->viewport(), days->visualRect(model->index(r, c))));
        }
    }
    return text;
}

} // namespace

QString DocumentEditingReport(const frmMain *main, const frmDocument *doc, const QString &prefix)
{
    QString text;
    for (const QLineEdit *field : {doc->txtFG, doc->txtABV, doc->txtCO2, doc->txtTemp, doc->txtBoilVol})
        text += Line(prefix + field->objectName().mid(3), field->text());
    text += Line(prefix + QStringLiteral("undo"), main->mnuEditUndo->isEnabled() ? main->mnuEditUndo->text() : QString());
    text += Line(prefix + QStringLiteral("packaging"),
                 doc->optKeg->isChecked() ? QStringLiteral("keg") : QStringLiteral("bottle"));
    text += Line(prefix + QStringLiteral("co2Label"), doc->FancyLabel8->Caption());
    for (const QWidget *w : std::initializer_list<const QWidget *>{doc->optBottle, doc->optKeg, doc->cmdCalcTreatment,
                                                                  doc->txtTemp})
        text += Line(prefix + QStringLiteral("at.") + w->objectName(), CentreOf(w));
    for (const FlexGrid *grid : doc->Grids()) {
        if (grid != doc->gridGrain)
            text += GridLines(grid, prefix);
    }
    return text + CalendarLines(doc->MonthView1, prefix);
}
