#include "shell/StateReport.h"

#include "core/MainDatabase.h"
#include "editor/frmDocument.h"
#include "platform/FlexGrid.h"
#include "shell/frmMain.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// Where a widget's area is on the screen, as "x,y" of its centre ("" while hidden).
QString CentreOf(const QWidget *w, QRect local = QRect())
{
    if (!w || !w->isVisible())
        return QString();
    if (local.isNull())
        local = w->rect();
    const QPoint c = w->mapToGlobal(local.center());
    return QStringLiteral("%1,%2").arg(c.x()).arg(c.y());
}

// Centre of a grid cell on the screen, by grid row (fixed rows counted), "" when out of view.
QString CellCentre(const FlexGrid *grid, int row, int col)
{
    if (!grid->RowIsVisible(row) || !grid->ColIsVisible(col) || row < grid->FixedRows())
        return QString();
    // The view's rows start below the fixed rows, which it shows as its header.
    const QRect cell = grid->visualRect(grid->model()->index(row - grid->FixedRows(), col));
    return cell.isValid() ? CentreOf(grid->viewport(), cell) : QString();
}

QString Line(const QString &key, const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return key + QLatin1Char('=') + v + QLatin1Char('\n');
}

void WriteReport(frmMain *main, const QString &path)
{
    QString text;
    text += Line(QStringLiteral("started"), main->Started() && MainDatabase() ? QStringLiteral("1") : QStringLiteral("0"));
    QWidget *modal = QApplication::activeModalWidget();
    text += Line(QStringLiteral("modal"), modal ? modal->objectName() : QString());
    text += ModalDialogLines(modal);
    // Where keys go: a script waits for these instead of sleeping after a click or a menu key.
    const QWidget *active = QApplication::activeWindow();
    text += Line(QStringLiteral("active"), active ? active->objectName() : QString());
    const QWidget *popup = QApplication::activePopupWidget();
    text += Line(QStringLiteral("popup"), popup ? popup->objectName() : QString());
    const QWidget *focus = QApplication::focusWidget();
    text += Line(QStringLiteral("focus"), focus ? focus->objectName() : QString());
    const auto *focusLine = qobject_cast<const QLineEdit *>(focus);
    text += Line(QStringLiteral("focusText"), focusLine ? focusLine->text() : QString());
    text += Line(QStringLiteral("documents"), QString::number(main->Documents().size()));
    for (int i = 0; i < main->MRUList.size(); ++i)
        text += Line(QStringLiteral("mru%1").arg(i), main->MRUList.at(i));
    const QList<frmDocument *> docs = main->Documents();
    for (int i = 0; i < docs.size(); ++i) {
        frmDocument *d = docs.at(i);
        const QString p = QStringLiteral("doc%1.").arg(i);
        text += Line(p + QStringLiteral("title"), d->windowTitle());
        text += Line(p + QStringLiteral("active"), main->ActiveChild() == d ? QStringLiteral("1") : QStringLiteral("0"));
        text += Line(p + QStringLiteral("changed"), d->Changed ? QStringLiteral("1") : QStringLiteral("0"));
        text += Line(p + QStringLiteral("tab"), QString::number(d->SSTab1->currentIndex()));
        text += Line(p + QStringLiteral("name"), d->txtName->text());
        text += Line(p + QStringLiteral("TotalVol"), d->txtTotalVol->text());
        text += Line(p + QStringLiteral("OG"), d->txtOG->text());
        text += Line(p + QStringLiteral("grainRows"), QString::number(d->gridGrain->Rows()));
        text += Line(p + QStringLiteral("grainCurrent"),
                     QStringLiteral("%1,%2").arg(d->gridGrain->Row()).arg(d->gridGrain->Col()));
        text += Line(p + QStringLiteral("grainEditing"), d->gridGrain->IsEditing() ? QStringLiteral("1") : QStringLiteral("0"));
        text += Line(p + QStringLiteral("grainEditText"), d->gridGrain->IsEditing() ? d->gridGrain->EditText() : QString());
        text += Line(p + QStringLiteral("at.txtName"), CentreOf(d->txtName));
        text += Line(p + QStringLiteral("at.txtTotalVol"), CentreOf(d->txtTotalVol));
        text += Line(p + QStringLiteral("at.gridGrain"), CentreOf(d->gridGrain));
        if (const QTabBar *bar = d->SSTab1->tabBar()) {
            for (int t = 0; t < bar->count(); ++t)
                text += Line(p + QStringLiteral("at.tab%1").arg(t), CentreOf(bar, bar->tabRect(t)));
        }
        for (int r = d->gridGrain->FixedRows(); r < d->gridGrain->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < d->gridGrain->Cols(); ++c)
                cells << d->gridGrain->TextMatrix(r, c);
            text += Line(p + QStringLiteral("grain%1").arg(r), cells.join(QLatin1Char('|')));
            for (int c = 0; c < 2 && c < d->gridGrain->Cols(); ++c)
                text += Line(p + QStringLiteral("at.grain%1_%2").arg(r).arg(c), CellCentre(d->gridGrain, r, c));
        }
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        file.commit();
    }
}

} // namespace

void InstallStateReport(frmMain *main)
{
    // "ready" on standard output the first time the program waits for input after the
    // start-up sequence (the start-up benchmark measures up to here).
    if (qEnvironmentVariableIsSet("MALTWRIGHT_REPORT_READY") && main) {
        auto *dispatcher = QAbstractEventDispatcher::instance();
        auto fired = std::make_shared<bool>(false);
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, main, [main, fired] {
            if (*fired || !main->Started() || !MainDatabase() || QApplication::activeModalWidget())
                return;
            *fired = true;
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        });
    }

    const QString path = qEnvironmentVariable("MALTWRIGHT_STATE_FILE");
    if (path.isEmpty() || !main)
        return;
    auto *timer = new QTimer(main);
    timer->setInterval(200);
    QObject::connect(timer, &QTimer::timeout, main, [main, path] { WriteReport(main, path); });
    timer->start();
}
