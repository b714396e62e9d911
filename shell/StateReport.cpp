#include "shell/StateReport.h"
#include "shell/StateReportLines.h"

#include "core/MainDatabase.h"
#include "editor/frmDocument.h"
#include "platform/FlexGrid.h"
#include "shell/StateReportControls.h"
#include "shell/StateReportPeriphery.h"
#include "shell/frmMain.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QSaveFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace StateReportText {

QString Line(const QString &key, const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return key + QLatin1Char('=') + v + QLatin1Char('\n');
}

} // namespace StateReportText

namespace {

using namespace StateReportText;

// What the modal dialog in front shows, under "dlg.": its named buttons (where they are),
// boxes, lists and trees (rows, the current one, where rows, headers and keyed items
// are) and grids (cell texts and where the cells are).
QString DialogLines(const QWidget *dialog)
{
    if (!dialog)
        return QString();
    QString text = Line(QStringLiteral("dlg.class"), QString::fromLatin1(dialog->metaObject()->className()));
    text += Line(QStringLiteral("dlg.title"), dialog->windowTitle());
    if (const auto *box = qobject_cast<const QMessageBox *>(dialog))
        text += Line(QStringLiteral("dlg.text"), box->text());
    const QWidget *popup = QApplication::activePopupWidget();
    text += Line(QStringLiteral("dlg.popup"), popup ? QString::fromLatin1(popup->metaObject()->className()) : QString());
    const QString p = QStringLiteral("dlg.");
    for (const QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
        if (!b->objectName().isEmpty())
            text += Line(p + QStringLiteral("at.") + b->objectName(), b->isEnabled() ? CentreOf(b) : QString());
    }
    for (const QLineEdit *e : dialog->findChildren<QLineEdit *>()) {
        if (!e->objectName().isEmpty())
            text += Line(p + e->objectName(), e->text());
    }
    for (const QLabel *l : dialog->findChildren<QLabel *>()) {
        if (l->objectName().startsWith(QStringLiteral("lbl")))
            text += Line(p + l->objectName(), l->text());
    }
    for (const QComboBox *c : dialog->findChildren<QComboBox *>()) {
        if (c->objectName().isEmpty())
            continue;
        text += Line(p + c->objectName(), c->currentText());
        text += Line(p + QStringLiteral("at.") + c->objectName(), CentreOf(c));
    }
    for (const QTreeWidget *t : dialog->findChildren<QTreeWidget *>()) {
        if (t->objectName().isEmpty() || !t->isVisible())
            continue;
        const QString n = p + t->objectName();
        text += Line(n + QStringLiteral(".rows"), QString::number(t->topLevelItemCount()));
        text += Line(n + QStringLiteral(".current"), t->currentItem() ? t->currentItem()->text(0) : QString());
        if (!t->isHeaderHidden()) {
            const QHeaderView *h = t->header();
            for (int c = 0; c < h->count(); ++c) {
                const QRect r(h->sectionViewportPosition(c), 0, h->sectionSize(c), h->height());
                text += Line(n + QStringLiteral(".at.header%1").arg(c), CentreOf(h->viewport(), r));
            }
        }
        int row = 0;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(t)); *it && row < 400; ++it, ++row) {
            // Where the item's text is: its first column, within the view.
            QRect r = t->visualItemRect(*it);
            r.setWidth(qMin(r.width(), t->columnWidth(0)));
            r &= t->viewport()->rect();
            const QString at = r.isValid() ? CentreOf(t->viewport(), r) : QString();
            const QString key = (*it)->data(0, Qt::UserRole).toString();
            if (!key.isEmpty())
                text += Line(n + QStringLiteral(".at.") + key, at);
            text += Line(n + QStringLiteral(".row%1").arg(row), (*it)->text(0));
            text += Line(n + QStringLiteral(".at%1").arg(row), at);
        }
    }
    for (const FlexGrid *g : dialog->findChildren<FlexGrid *>()) {
        const QString n = p + g->objectName();
        text += Line(n + QStringLiteral(".editing"), g->IsEditing() ? QStringLiteral("1") : QStringLiteral("0"));
        for (int r = g->FixedRows(); r < g->Rows(); ++r) {
            for (int c = g->FixedCols(); c < g->Cols(); ++c) {
                const QString cell = QStringLiteral("%1_%2").arg(r).arg(c);
                text += Line(n + QLatin1Char('.') + cell, g->TextMatrix(r, c));
                text += Line(n + QStringLiteral(".at.") + cell, CellCentre(g, r, c));
            }
        }
    }
    return text;
}

void WriteReport(frmMain *main, const QString &path)
{
    QString text;
    text += Line(QStringLiteral("started"), main->Started() && MainDatabase() ? QStringLiteral("1") : QStringLiteral("0"));
    QWidget *modal = QApplication::activeModalWidget();
    text += Line(QStringLiteral("modal"), modal ? modal->objectName() : QString());
    text += DialogLines(modal);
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
        text += Line(p + QStringLiteral("at.cmdBrowseStyles"), CentreOf(d->cmdBrowseStyles));
        text += Line(p + QStringLiteral("style"), d->cmbStyle->currentText());
        text += Line(p + QStringLiteral("styles"), QString::number(d->cmbStyle->count()));
        text += Line(p + QStringLiteral("styleOG"), d->lblOGStyle->text());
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
        text += DocumentEditingReport(main, d, p);
    }
    text += ControlReportLines(main);
    text += PeripheryReport(main);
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

    InstallUrlRecorder();
    const QString path = qEnvironmentVariable("MALTWRIGHT_STATE_FILE");
    if (path.isEmpty() || !main)
        return;
    auto *timer = new QTimer(main);
    timer->setInterval(200);
    QObject::connect(timer, &QTimer::timeout, main, [main, path] { WriteReport(main, path); });
    timer->start();
}
