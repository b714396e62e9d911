#pragma once
// The View and Arrange Icons submenus of the library lists' pop-up menus (the open/save
// dialog's and the recipe explorer's), and the arrangement rule of a header click.
#include <QList>

#include <functional>

class QAction;
class QMenu;

struct ListViewMenus {
    QAction *LargeIcons = nullptr;
    QAction *SmallIcons = nullptr;
    QAction *List = nullptr;
    QAction *Details = nullptr;
    QList<QAction *> ArrangeBy; // by list column, 0 to 13

    // The check mark on the item of the view (0 to 3) alone.
    void CheckView(int view) const;
};

// Adds "&View" with the four views and "&Arrange Icons" with one item per list column to
// popup; choosing an item calls view(index) or arrange(column).
ListViewMenus AddListViewMenus(QMenu *popup, const std::function<void(int)> &view,
                               const std::function<void(int)> &arrange);

// The order a click on a column header asks for: the sorted column clicked again turns
// an ascending order descending; every other click sorts ascending.
int ColumnClickOrder(int column, int arrangeKey, int arrangeOrder);
