#include "shell/StateReportControls.h"

#include "editor/frmDocument.h"
#include "platform/FlexGrid.h"
#include "shell/frmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace {

QString Line(const QString &key, QString value)
{
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return key + QLatin1Char('=') + value + QLatin1Char('\n');
}

// The value a script checks of a control; null for controls it does not read.
QString ValueOf(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->isCheckable() ? QString::number(button->isChecked()) : button->text();
    if (const auto *list = qobject_cast<const QComboBox *>(w))
        return list->currentText();
    if (const auto *slider = qobject_cast<const QSlider *>(w))
        return QString::number(slider->value());
    return QString();
}

QString GridLines(const FlexGrid *grid, const QString &prefix)
{
    QString text;
    const QString name = grid->objectName();
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c) {
            cells << grid->TextMatrix(r, c);
            text += Line(prefix + QStringLiteral("at.%1%2_%3").arg(name).arg(r).arg(c), CellCentre(grid, r, c));
        }
        text += Line(prefix + name + QString::number(r), cells.join(QLatin1Char('|')));
    }
    return text;
}

QString ControlLines(const QWidget *window, const QString &prefix)
{
    QString text;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (const auto *grid = qobject_cast<const FlexGrid *>(w)) {
            text += GridLines(grid, prefix);
            continue;
        }
        const QString value = ValueOf(w);
        if (value.isNull() && !qobject_cast<const QLineEdit *>(w))
            continue;
        text += Line(prefix + name, value);
        text += Line(prefix + QStringLiteral("at.") + name, CentreOf(w));
    }
    return text;
}

} // namespace

QString CentreOf(const QWidget *w, QRect local)
{
    if (!w || !w->isVisible())
        return QString();
    if (local.isNull())
        local = w->rect();
    const QPoint c = w->mapToGlobal(local.center());
    return QStringLiteral("%1,%2").arg(c.x()).arg(c.y());
}

QString CellCentre(const FlexGrid *grid, int row, int col)
{
    if (!grid->RowIsVisible(row) || !grid->ColIsVisible(col) || row < grid->FixedRows())
        return QString();
    // The view's rows start below the fixed rows, which it shows as its header.
    const QRect cell = grid->visualRect(grid->model()->index(row - grid->FixedRows(), col));
    return cell.isValid() ? CentreOf(grid->viewport(), cell) : QString();
}

QString ControlReportLines(const frmMain *main)
{
    QString text;
    for (const QAction *action : main->findChildren<QAction *>()) {
        if (!action->objectName().isEmpty())
            text += Line(QStringLiteral("act.") + action->objectName(), QString::number(action->isEnabled()));
    }
    if (const frmDocument *doc = main->ActiveChild())
        text += ControlLines(doc, QStringLiteral("doc."));
    if (const QWidget *modal = QApplication::activeModalWidget())
        text += ControlLines(modal, QStringLiteral("m."));
    return text;
}
