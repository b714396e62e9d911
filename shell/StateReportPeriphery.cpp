/*
 * Builds the main window's periphery part of the scripted-run report as "key=value" lines. It
 * reports each keyed toolbar button's enabled flag, tag and screen centre, then the toolbar look,
 * undo and auto-save settings, default volumes and the MDI area size. For each document it adds
 * its frame geometry and the grain grid's total-row colour, and then the controls of the active
 * modal widget through ModalReport. PeripheryReport only reads frmMain's public members.
 * InstallUrlRecorder stands apart: once called, it swaps the URL opener for one that appends each
 * URL to a file.
 */
#include "shell/StateReportPeriphery.h"

#include "editor/frmDocument.h"
#include "platform/FlexGrid.h"
#include "platform/SystemServices.h"
#include "shell/frmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Copies the value before replacing line breaks, because value is const; each entry then takes
// exactly one report line.
QString Line(const QString &key, const QString &value)
{
    return key + QLatin1Char('=') + QString(value).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
}

// Maps the centre of an area given in the widget's own coordinates to screen coordinates, written
// as "x,y".
QString Centre(const QWidget *w, const QRect &local)
{
    const QPoint c = w->mapToGlobal(local.center());
    return QStringLiteral("%1,%2").arg(c.x()).arg(c.y());
}

QString Flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Where the controls of the modal window are, what its labels and boxes say.
QString ModalReport(const QWidget *modal)
{
    QString text;
    // findChildren searches recursively, so every named, visible descendant of the modal window is
    // reported, however deeply nested.
    for (const QWidget *w : modal->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || !w->isVisible())
            continue;
        const QString name = w->objectName();
        // A check box or option button takes clicks on its mark and caption only: its left end.
        const bool mark = qobject_cast<const QAbstractButton *>(w) && static_cast<const QAbstractButton *>(w)->isCheckable();
        // Checkable buttons report the centre of their leftmost 16 pixels at most, so for a
        // 100-pixel-wide check box x is 7 pixels from its left edge; other widgets report the
        // centre of their whole rect.
        text += Line(QStringLiteral("modal.at.") + name, Centre(w, mark ? QRect(0, 0, qMin(w->width(), 16), w->height()) : w->rect()));
        // Only labels and line edits get a text line; a widget that is neither adds no text entry.
        if (const auto *label = qobject_cast<const QLabel *>(w))
            text += Line(QStringLiteral("modal.text.") + name, label->text());
        else if (const auto *box = qobject_cast<const QLineEdit *>(w))
            text += Line(QStringLiteral("modal.text.") + name, box->text());
        if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            text += Line(QStringLiteral("modal.enabled.") + name, Flag(button->isEnabled()));
            if (button->isCheckable())
                text += Line(QStringLiteral("modal.checked.") + name, Flag(button->isChecked()));
        }
        // Each tab's centre comes from the tab bar's rect for that tab, mapped to the screen, so a
        // script can click it.
        if (const auto *tabs = qobject_cast<const QTabWidget *>(w)) {
            for (int t = 0; t < tabs->count(); ++t)
                text += Line(QStringLiteral("modal.at.%1.tab%2").arg(name).arg(t),
                             Centre(tabs->tabBar(), tabs->tabBar()->tabRect(t)));
        }
    }
    return text;
}

} // namespace

QString PeripheryReport(frmMain *main)
{
    QString text;
    // Actions without a data key, or without a widget on the toolbar, are skipped, so separators
    // and unkeyed actions add no lines.
    for (QAction *button : main->tbToolBar->actions()) {
        const QString key = button->data().toString();
        QWidget *w = main->tbToolBar->widgetForAction(button);
        if (key.isEmpty() || !w)
            continue;
        text += Line(QStringLiteral("tb.") + key, Flag(button->isEnabled()));
        text += Line(QStringLiteral("tb.") + key + QStringLiteral(".tag"), button->property("Tag").toString());
        // A hidden button's position is written empty rather than left out, so the key is always
        // present for keyed buttons.
        text += Line(QStringLiteral("at.tb") + key, w->isVisible() ? Centre(w, w->rect()) : QString());
    }
    // The flat flag is read from the "New" button alone; if that widget is missing or not a
    // QToolButton the report says 0.
    const auto *first = qobject_cast<QToolButton *>(main->tbToolBar->widgetForAction(main->ToolbarButton("New")));
    text += Line(QStringLiteral("tb.iconSize"), QString::number(main->tbToolBar->iconSize().width()));
    text += Line(QStringLiteral("tb.flat"), Flag(first && first->autoRaise()));
    text += Line(QStringLiteral("undo"), Flag(main->mnuEditUndo->isEnabled()));
    text += Line(QStringLiteral("autoSave"), Flag(main->tmrAutoSave->isActive()));
    text += Line(QStringLiteral("autoSaveEvery"), QString::number(main->DoAutoSaveEvery));
    text += Line(QStringLiteral("defaultBoilVol"), main->BoilVol);
    text += Line(QStringLiteral("defaultTotalVol"), main->TotalVol);
    // The viewport size of the MDI area in pixels, as "width,height".
    const QRect area = main->mdiArea->viewport()->rect();
    text += Line(QStringLiteral("frameArea"), QStringLiteral("%1,%2").arg(area.width()).arg(area.height()));
    const QList<frmDocument *> docs = main->Documents();
    for (int i = 0; i < docs.size(); ++i) {
        const QString p = QStringLiteral("doc%1.").arg(i);
        // The frame line appears only when the document sits in a QMdiSubWindow; its geometry is
        // in the parent's coordinates.
        if (const auto *frame = qobject_cast<const QMdiSubWindow *>(docs.at(i)->parentWidget())) {
            const QRect g = frame->geometry();
            text += Line(p + QStringLiteral("frame"),
                         QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
        }
        const FlexGrid *grain = docs.at(i)->gridGrain;
        // The background of column 0 in the grain grid's last row, as a colour name such as
        // "#rrggbb".
        text += Line(p + QStringLiteral("totalBg"), grain->Data().CellBackColor(grain->Rows() - 1, 0).name());
    }
    // The modal lines are added only while some modal widget is active.
    if (const QWidget *modal = QApplication::activeModalWidget())
        text += ModalReport(modal);
    return text;
}

void InstallUrlRecorder()
{
    // Without the environment variable the handler is left untouched and URLs open as usual.
    const QString path = qEnvironmentVariable("MALTWRIGHT_URL_FILE");
    if (path.isEmpty())
        return;
    // The lambda keeps its own copy of the path and reopens the file in append mode for every URL;
    // it returns false when the file cannot be opened, otherwise it writes the URL in UTF-8 with a
    // line end.
    SetOpenUrlHandler([path](const QUrl &url) {
        QFile file(path);
        if (!file.open(QIODevice::Append))
            return false;
        file.write(url.toString().toUtf8() + '\n');
        return true;
    });
}
