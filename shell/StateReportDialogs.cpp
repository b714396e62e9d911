// The part of the scripted-run report that shows the modal dialog in front: its title,
// whether it has the keyboard, and its item views (rows, selection, and where each item
// and header is on the screen), so a script can click what a brewer would click.
#include "shell/StateReport.h"
#include "shell/StateReportControls.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QSet>
#include <QTreeView>
#include <QWidget>

namespace {

// Builds "key=value" with a line end; line breaks inside the value become blanks, so every entry
// stays on a single report line.
QString Line(const QString &key, const QString &value)
{
    QString v = value;
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return key + QLatin1Char('=') + v + QLatin1Char('\n');
}

// A view inside a composite control is named with its holder ("lvNames0.lvIcons").
QString ViewName(const QWidget *view, const QWidget *dialog)
{
    const QWidget *holder = view->parentWidget();
    // The holder prefix is used only when the parent is named and is not the dialog itself;
    // otherwise the view's own name stands alone.
    if (holder && holder != dialog && !holder->objectName().isEmpty())
        return holder->objectName() + QLatin1Char('.') + view->objectName();
    return view->objectName();
}

// Depth-first walk that appends each row's column-0 index under parent; it descends only into
// expanded branches of tree views, so children follow their parent in screen order and other views
// give top-level rows only.
void AddIndexes(const QAbstractItemView *view, const QModelIndex &parent, QModelIndexList &out)
{
    const QAbstractItemModel *model = view->model();
    const auto *tree = qobject_cast<const QTreeView *>(view);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        out << index;
        if (tree && tree->isExpanded(index))
            AddIndexes(view, index, out);
    }
}

QString ViewLines(const QAbstractItemView *view, const QString &name)
{
    QString text;
    QModelIndexList indexes;
    // A view without a model reports empty rows, selected and current lines.
    if (view->model())
        AddIndexes(view, view->rootIndex(), indexes);
    QStringList rows;
    QStringList selected;
    QSet<QString> placed;
    for (const QModelIndex &index : std::as_const(indexes)) {
        const QString itemText = index.data().toString();
        rows << itemText;
        if (view->selectionModel() && view->selectionModel()->isSelected(index))
            selected << itemText;
        const QRect rect = view->visualRect(index);
        // Only the first item with a given text gets an ".at." line, and only when its centre lies
        // inside the viewport, so scrolled-out items and later duplicates give no position.
        if (!placed.contains(itemText) && rect.isValid() && view->viewport()->rect().contains(rect.center())) {
            placed.insert(itemText);
            text += Line(name + QStringLiteral(".at.") + itemText, CentreOf(view->viewport(), rect));
        }
    }
    text += Line(name + QStringLiteral(".rows"), rows.join(QLatin1Char('|')));
    text += Line(name + QStringLiteral(".selected"), selected.join(QLatin1Char('|')));
    text += Line(name + QStringLiteral(".current"), view->currentIndex().data().toString());
    // Header lines come only from tree views with a visible header; each section's rect is built
    // from its scrolled position, and sections centred off the viewport are skipped.
    if (const auto *tree = qobject_cast<const QTreeView *>(view); tree && !tree->isHeaderHidden()) {
        const QHeaderView *header = tree->header();
        for (int section = 0; section < header->count(); ++section) {
            const QString caption = view->model()->headerData(section, Qt::Horizontal).toString();
            const QRect rect(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height());
            if (header->viewport()->rect().contains(rect.center()))
                text += Line(name + QStringLiteral(".header.") + caption, CentreOf(header->viewport(), rect));
        }
    }
    return text;
}

} // namespace

QString ModalDialogLines(QWidget *dialog)
{
    // A null dialog gives an empty report.
    if (!dialog)
        return QString();
    QString text = Line(QStringLiteral("modalTitle"), dialog->windowTitle());
    text += Line(QStringLiteral("modalActive"), dialog->isActiveWindow() ? QStringLiteral("1") : QStringLiteral("0"));
    // findChildren also finds views nested inside composite controls, which ViewName then names by
    // their holder; unnamed or hidden views are skipped.
    for (const QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>()) {
        if (!view->objectName().isEmpty() && view->isVisible())
            text += ViewLines(view, ViewName(view, dialog));
    }
    return text;
}
