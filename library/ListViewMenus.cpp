/*
 * Builds the View and Arrange Icons submenus on a pop-up menu, keeps their actions in a
 * ListViewMenus so the caller can set check marks later, and works out the sort order for a header
 * click. Each action's triggered signal calls the supplied function with the item's index. The
 * lambdas hold copies of the functions, so the caller's arguments need not outlive the menu. The
 * pop-up is the context object of every connection, so the connections end when it is destroyed.
 */
#include "library/ListViewMenus.h"

#include <QAction>
#include <QMenu>

void ListViewMenus::CheckView(int view) const
{
    QAction *const items[] = {LargeIcons, SmallIcons, List, Details};
    // The actions form no exclusive group, so all four are set here so that only one stays
    // checked.
    for (int i = 0; i < 4; ++i)
        items[i]->setChecked(i == view);
}

ListViewMenus AddListViewMenus(QMenu *popup, const std::function<void(int)> &view,
                               const std::function<void(int)> &arrange)
{
    ListViewMenus menus;
    QMenu *views = popup->addMenu(QStringLiteral("&View"));
    views->setObjectName(QStringLiteral("mnuView"));
    const char *const viewItems[][2] = {{"mnuLargeIcons", "Large &Icons"},
                                        {"mnuSmallIcons", "&Small Icons"},
                                        {"mnuList", "&List"},
                                        {"mnuDetails", "&Details"}};
    QAction **targets[] = {&menus.LargeIcons, &menus.SmallIcons, &menus.List, &menus.Details};
    for (int i = 0; i < 4; ++i) {
        QAction *a = views->addAction(QString::fromLatin1(viewItems[i][1]));
        a->setObjectName(QString::fromLatin1(viewItems[i][0]));
        a->setCheckable(true);
        // The lambda copies view together with i, the index 0 to 3 that it passes back.
        QObject::connect(a, &QAction::triggered, popup, [view, i] { view(i); });
        *targets[i] = a;
    }
    QMenu *arrangeMenu = popup->addMenu(QStringLiteral("&Arrange Icons"));
    arrangeMenu->setObjectName(QStringLiteral("mnuArrange"));
    static const char *const by[] = {"by &Name",
                                     "by &Size",
                                     "by &Type",
                                     "by &Modified When",
                                     "by &Created When",
                                     "by N&umber of Batches",
                                     "by Batch S&ize",
                                     "by &Original Gravity",
                                     "by &Finished Gravity",
                                     "by &Alcohol Content",
                                     "by Co&lor",
                                     "by &Bitterness",
                                     "by Ca&rbonation",
                                     "by &Water Profile"};
    // Object names run from mnuArrangeBy0 to mnuArrangeBy13, matching the column index passed to
    // arrange.
    for (int i = 0; i < int(std::size(by)); ++i) {
        QAction *a = arrangeMenu->addAction(QString::fromLatin1(by[i]));
        a->setObjectName(QStringLiteral("mnuArrangeBy%1").arg(i));
        a->setCheckable(true);
        QObject::connect(a, &QAction::triggered, popup, [arrange, i] { arrange(i); });
        menus.ArrangeBy.append(a);
    }
    return menus;
}

int ColumnClickOrder(int column, int arrangeKey, int arrangeOrder)
{
    // Example: with column 2 sorted ascending (order 0), a click on 2 gives 1. A click on 5, or on
    // 2 when it is already descending, gives 0.
    return column == arrangeKey && arrangeOrder == 0 ? 1 : 0;
}
