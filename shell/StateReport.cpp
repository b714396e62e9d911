#include "shell/StateReport.h"

#include "core/MainDatabase.h"
#include "editor/frmDocument.h"
#include "platform/FlexGrid.h"
#include "shell/StateReportControls.h"
#include "shell/frmMain.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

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
    // The current entry of a focused list, tree or closed drop-down list.
    QString focusItem;
    if (const auto *view = qobject_cast<const QAbstractItemView *>(focus))
        focusItem = view->currentIndex().data().toString();
    else if (const auto *combo = qobject_cast<const QComboBox *>(focus))
        focusItem = combo->currentText();
    text += Line(QStringLiteral("focusItem"), focusItem);
    // Where the buttons of a modal dialog are, and whether they can be pressed.
    if (modal) {
        for (const QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            if (button->objectName().isEmpty() || !button->isVisible())
                continue;
            text += Line(QStringLiteral("modal.at.") + button->objectName(), CentreOf(button));
            text += Line(QStringLiteral("modal.enabled.") + button->objectName(),
                         button->isEnabled() ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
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
    text += ControlReportLines(main);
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
