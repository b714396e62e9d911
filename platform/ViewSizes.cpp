/*
 * Widths that fit item views' texts whole: a tree column that follows its content, a tree's width
 * summed over every item at its depth, and a drop-down list widened to its longest entry, each
 * held by WithinScreen to the free area of a screen less room for a frame.
 */
#include "platform/ViewSizes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

void FitTreeColumn(QTreeView &tree)
{
    tree.header()->setStretchLastSection(false);
    tree.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

int ScrollBarExtent(const QWidget &widget)
{
    return widget.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &widget);
}

int TreeWidthForAllItems(const QTreeWidget &tree)
{
    int widest = 0;
    // A decorated root adds one indentation for the branch marks: with indentation 20, an item two
    // levels down starts its text 60 pixels in.
    const int rootLevel = tree.rootIsDecorated() ? 1 : 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) {
        int depth = 0;
        for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        const int text = tree.sizeHintForIndex(tree.indexFromItem(*it)).width();
        widest = std::max(widest, (depth + rootLevel) * tree.indentation() + text);
    }
    return widest + 2 * tree.frameWidth() + ScrollBarExtent(tree);
}

void FitDropDownList(QComboBox &combo)
{
    QAbstractItemView &list = *combo.view();
    // The scroll bar counts only when the entries outnumber the rows shown, e.g. 12 entries with
    // 10 shown.
    const bool scrolls = combo.count() > combo.maxVisibleItems();
    const int widest =
        list.sizeHintForColumn(combo.modelColumn()) + 2 * list.frameWidth() + (scrolls ? ScrollBarExtent(list) : 0);
    list.setMinimumWidth(WithinScreen(combo, QSize(widest, 0)).width());
}

QSize WithinScreen(const QWidget &window, const QSize &size)
{
    const QWidget *parent = window.parentWidget();
    const QScreen *screen = parent ? parent->screen() : window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return size;
    // Room for a title bar and borders, which the window manager adds outside the window.
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    return size.boundedTo(room);
}
