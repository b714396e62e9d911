/*
 * Turns the widgets of one window into "key=value" lines for the state report. ControlLines walks
 * every named descendant, picks a name that tells apart widgets sharing one, and hands grids to
 * GridLines, item views to ViewLines and other controls to ValueOf, with calendars' days from
 * CalendarDays. ReportLine, ReportFlag and ReportPosition format the lines, so every value stays
 * on one line and every position is a global screen point a script can click. A hidden or disabled
 * widget gives an empty position, so a script finds nothing there to click.
 */
#include "shell/StateReportControls.h"

#include "core/FancyLabel.h"
#include "platform/FlexGrid.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <optional>

// Newlines in the value become spaces, so a reader can split the report at each newline and find
// one key on each line.
QString ReportLine(const QString &key, QString value)
{
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return key + QLatin1Char('=') + value + QLatin1Char('\n');
}

QString ReportFlag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Gives the global centre of local, taken in w's coordinates. For example, a 100x20 widget at
// global 200,300 with a null rect gives QRect(0,0,100,20).center() = 49,9, reported as "249,309".
QString ReportPosition(const QWidget *w, QRect local)
{
    if (!w->isVisible() || !w->isEnabled())
        return QString();
    // A null rect, as ClickArea returns for most controls, means the whole widget.
    if (local.isNull())
        local = w->rect();
    const QPoint c = w->mapToGlobal(local.center());
    return QStringLiteral("%1,%2").arg(c.x()).arg(c.y());
}

namespace {

// Tries the types in turn and the first match wins. Checkable buttons and group boxes give 1 or 0,
// the others their caption. Any other type gives nullopt, and ControlLines then reports nothing
// for that widget.
std::optional<QString> ValueOf(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *label = qobject_cast<const FancyLabel *>(w))
        return label->Caption();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->isCheckable() ? ReportFlag(button->isChecked()) : button->text();
    if (const auto *list = qobject_cast<const QComboBox *>(w))
        return list->currentText();
    if (const auto *box = qobject_cast<const QGroupBox *>(w))
        return box->isCheckable() ? ReportFlag(box->isChecked()) : box->title();
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(w))
        return QString::number(slider->value());
    if (const auto *tabs = qobject_cast<const QTabWidget *>(w))
        return QString::number(tabs->currentIndex());
    if (const auto *calendar = qobject_cast<const QCalendarWidget *>(w))
        return calendar->selectedDate().toString(Qt::ISODate);
    return std::nullopt;
}

// A check box or option button takes clicks on its mark and caption only: its left end.
QRect ClickArea(const QWidget *w)
{
    // Capped at 16 pixels wide: a 120-wide check box gives a 16-wide area whose centre is at x 7,
    // on its mark.
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return QRect(0, 0, qMin(w->width(), 16), w->height());
    return QRect();
}

// The count includes the fixed rows. "spare" is the viewport's width less the columns' total
// width, so it is negative when the columns overflow.
QString GridLines(const FlexGrid *grid, const QString &prefix, const QString &name)
{
    const QString key = prefix + name;
    QString text = ReportLine(key + QStringLiteral(".count"), QString::number(grid->Rows()));
    text += ReportLine(key + QStringLiteral(".current"), QStringLiteral("%1,%2").arg(grid->Row()).arg(grid->Col()));
    text += ReportLine(key + QStringLiteral(".editing"), ReportFlag(grid->IsEditing()));
    text += ReportLine(key + QStringLiteral(".editText"), grid->IsEditing() ? grid->EditText() : QString());
    text += ReportLine(key + QStringLiteral(".spare"),
                       QString::number(grid->viewport()->width() - grid->horizontalHeader()->length()));
    // The arrow of an open list editor, where a click opens the list.
    QString arrow;
    // Only an editor shown while the grid edits counts; if several qualify, the last one found
    // wins.
    for (const QComboBox *list : grid->findChildren<QComboBox *>()) {
        if (!grid->IsEditing() || !list->isVisible())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = list->isEditable();
        arrow = ReportPosition(
            list, list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, list));
    }
    text += ReportLine(prefix + QStringLiteral("at.") + name + QStringLiteral(".listArrow"), arrow);
    // The fixed rows are skipped, but rows keep the grid's numbering: with one fixed row the first
    // data row is reported as <name>1. A cell with a check box gives its check value, not its
    // text.
    for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->Cols(); ++c) {
            const int check = grid->CellChecked(r, c);
            cells << (check == flexNoCheckbox ? grid->TextMatrix(r, c) : QString::number(check));
            // The view's rows start below the fixed rows, which it shows as its header.
            QString at;
            if (grid->RowIsVisible(r) && grid->ColIsVisible(c)) {
                // Grid row r is model row r less the fixed rows: with one fixed row, grid row 1 is
                // model row 0.
                const QRect cell = grid->visualRect(grid->model()->index(r - grid->FixedRows(), c));
                if (cell.isValid())
                    at = ReportPosition(grid->viewport(), cell);
            }
            text += ReportLine(prefix + QStringLiteral("at.%1%2_%3").arg(name).arg(r).arg(c), at);
        }
        text += ReportLine(key + QString::number(r), cells.join(QLatin1Char('|')));
    }
    return text;
}

// Collects column 0 of each row, depth first, and goes only into expanded branches of a tree. A
// list's or table's rows stay flat.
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

QString ViewLines(const QAbstractItemView *view, const QString &prefix, const QString &name)
{
    QModelIndexList indexes;
    if (view->model())
        AddIndexes(view, view->rootIndex(), indexes);
    QString text;
    QStringList rows;
    QStringList selected;
    QSet<QString> placed;
    const QString at = prefix + QStringLiteral("at.") + name + QLatin1Char('.');
    for (const QModelIndex &index : std::as_const(indexes)) {
        const QString itemText = index.data().toString();
        rows << itemText;
        if (view->selectionModel() && view->selectionModel()->isSelected(index))
            selected << itemText;
        const QRect rect = view->visualRect(index);
        // Each distinct text gets one position, that of its first item whose centre lies inside
        // the viewport. Items scrolled out of sight give none, and duplicates after the first are
        // only listed in rows.
        if (!placed.contains(itemText) && rect.isValid() && view->viewport()->rect().contains(rect.center())) {
            placed.insert(itemText);
            text += ReportLine(at + itemText, ReportPosition(view->viewport(), rect));
        }
    }
    const QString key = prefix + name;
    text += ReportLine(key + QStringLiteral(".count"), QString::number(rows.size()));
    text += ReportLine(key + QStringLiteral(".rows"), rows.join(QLatin1Char('|')));
    text += ReportLine(key + QStringLiteral(".selected"), selected.join(QLatin1Char('|')));
    // Column 0 of the current row, so a table's current cell reports the text of its row's first
    // column.
    text += ReportLine(key + QStringLiteral(".current"), view->currentIndex().siblingAtColumn(0).data().toString());
    if (const auto *tree = qobject_cast<const QTreeView *>(view); tree && !tree->isHeaderHidden()) {
        const QHeaderView *header = tree->header();
        for (int section = 0; section < header->count(); ++section) {
            const QString caption = view->model()->headerData(section, Qt::Horizontal).toString();
            // The section's rectangle in the header viewport's coordinates; a section scrolled out
            // of view has its centre outside and is left out.
            const QRect rect(header->sectionViewportPosition(section), 0, header->sectionSize(section),
                             header->height());
            if (header->viewport()->rect().contains(rect.center()))
                text += ReportLine(at + QStringLiteral("header.") + caption, ReportPosition(header->viewport(), rect));
        }
    }
    return text;
}

// The days of the month the calendar shows. Below the row of day names the weeks run from
// the end of the month before to the start of the month after: this month runs from the
// first 1 to before the second.
QString CalendarDays(const QCalendarWidget *calendar, const QString &at)
{
    // The calendar's day grid is its table view child; its row 0 holds the day names, so the loop
    // starts at row 1.
    const auto *days = calendar->findChild<QTableView *>();
    if (!calendar->isVisible() || !days)
        return QString();
    QString text;
    const QAbstractItemModel *model = days->model();
    // Counts the 1s seen. Days before the first 1 belong to the month before and days from the
    // second 1 on to the month after. For example, if row 1 reads 29,30,31,1,2 then firsts becomes
    // 1 at the 1, and days 1 to 31 are reported until the next month's 1 raises it to 2.
    int firsts = 0;
    for (int r = 1; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const int day = model->index(r, c).data().toInt();
            if (day == 1)
                ++firsts;
            if (firsts == 1)
                text += ReportLine(at + QStringLiteral(".day%1").arg(day),
                                   ReportPosition(days->viewport(), days->visualRect(model->index(r, c))));
        }
    }
    return text;
}

// Prefixes the name of the nearest named ancestor below the window. When there is none, the bare
// name comes back, so two such widgets still share one key.
QString HolderName(const QWidget *w, const QWidget *window)
{
    for (const QWidget *holder = w->parentWidget(); holder && holder != window; holder = holder->parentWidget()) {
        if (!holder->objectName().isEmpty())
            return holder->objectName() + QLatin1Char('.') + w->objectName();
    }
    return w->objectName();
}

} // namespace

QString ControlLines(const QWidget *window, const QString &prefix)
{
    // findChildren is recursive: controls inside group boxes and tabs are included.
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    // Counts how many widgets carry each name, so a shared name is qualified by HolderName.
    QHash<QString, int> uses;
    for (const QWidget *w : widgets)
        ++uses[w->objectName()];
    QString text;
    for (const QWidget *w : widgets) {
        // Unnamed widgets and the toolkit's internal "qt_" ones are skipped.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString name = uses.value(w->objectName()) > 1 ? HolderName(w, window) : w->objectName();
        // A grid reports even while hidden, whereas an item view below reports only while visible.
        if (const auto *grid = qobject_cast<const FlexGrid *>(w)) {
            text += GridLines(grid, prefix, name);
            continue;
        }
        if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
            if (view->isVisible())
                text += ViewLines(view, prefix, name);
            continue;
        }
        const std::optional<QString> value = ValueOf(w);
        if (!value)
            continue;
        const QString at = prefix + QStringLiteral("at.") + name;
        text += ReportLine(prefix + name, *value);
        text += ReportLine(at, ReportPosition(w, ClickArea(w)));
        if (const auto *edit = qobject_cast<const QLineEdit *>(w); edit && edit->hasSelectedText())
            text += ReportLine(prefix + name + QStringLiteral(".selected"), edit->selectedText());
        if (const auto *list = qobject_cast<const QComboBox *>(w))
            text += ReportLine(prefix + name + QStringLiteral(".count"), QString::number(list->count()));
        // Each tab's centre on the tab bar, keyed at.<name>.tab<n> from 0.
        if (const auto *tabs = qobject_cast<const QTabWidget *>(w)) {
            for (int t = 0; t < tabs->count(); ++t)
                text += ReportLine(at + QStringLiteral(".tab%1").arg(t),
                                   ReportPosition(tabs->tabBar(), tabs->tabBar()->tabRect(t)));
        }
        // The calendar's days are keyed under at.<name>, as at.<name>.day<n>.
        if (const auto *calendar = qobject_cast<const QCalendarWidget *>(w))
            text += CalendarDays(calendar, at);
    }
    return text;
}
