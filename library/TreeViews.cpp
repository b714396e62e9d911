// Copying the recipe tree into tree views.
#include "library/MWTree.h"

#include "library/LibraryIcons.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"

#include <QSet>
#include <QTreeWidget>

namespace {

// Each item keeps its node's key under this role of column 0; ItemKey reads it back, and
// FindTreeItem and the explorer find items by it.
constexpr int KeyRole = Qt::UserRole;

// Decides which nodes PopulateTreeView copies; a node it refuses is left out with everything below
// it, since ChildItems never descends into it.
struct Filter {
    bool includeStyles;
    bool includeRecipes;
    QSet<QString> excluded;

    // An excluded key hides any node; a recipe shows only with includeRecipes, a style node only
    // with includeStyles, and every other node (folders, fixed nodes) always shows.
    bool Shows(const MWNode &node) const
    {
        if (excluded.contains(node.Key()))
            return false;
        if (node.IsDocument())
            return includeRecipes;
        return !node.isStyle() || includeStyles;
    }
};

// The shown children of node, each with its own shown children, in the tree's order.
QList<QTreeWidgetItem *> ChildItems(MWNode &node, const Filter &filter)
{
    QList<QTreeWidgetItem *> items;
    // Recipes are leaves, so the descent stops at them.
    if (node.IsDocument() || !node.HasChildren())
        return items;
    for (const MWNodePtr &child : node.Children()) {
        if (!filter.Shows(*child))
            continue;
        QTreeWidgetItem *item = MakeTreeItem(*child);
        // Each item gets its whole shown subtree before it joins the list; the recursion goes as
        // deep as the tree.
        item->addChildren(ChildItems(*child, filter));
        items.append(item);
    }
    return items;
}

} // namespace

void MWTree::PopulateTreeView(QTreeWidget *tv, int tType, bool showRoot, bool includeStyles, bool includeRecipes) const
{
    QString start;
    Filter filter{includeStyles, includeRecipes, {}};
    // 0 is the whole tree, 1 "By Style" without the two "(None)" nodes, 2 the whole tree without
    // "By Style", 3 "My Recipe Folders", 4 "My Style Folders" without "(None)"; any other value
    // returns before the view is cleared, leaving it as it was.
    switch (tType) {
    case 0:
        start = Keys::Root;
        break;
    case 1:
        start = Keys::ByStyle;
        filter.excluded = {Keys::NoStyleInAll, Keys::NoStyleInFolders};
        break;
    case 2:
        start = Keys::Root;
        filter.excluded = {Keys::ByStyle};
        break;
    case 3:
        start = Keys::MyRecipeFolders;
        break;
    case 4:
        start = Keys::MyStyleFolders;
        filter.excluded = {Keys::NoStyleInAll, Keys::NoStyleInFolders};
        break;
    default:
        return;
    }
    // The view is cleared before the start node is looked up, so a start key missing from the tree
    // leaves the view empty.
    tv->clear();
    MWNode *node = Nodes(start);
    if (!node)
        return;
    // The items are built apart from the view and handed over at once: much faster for
    // a tree of thousands of recipes.
    const QList<QTreeWidgetItem *> children = ChildItems(*node, filter);
    // The start node itself is never filtered: with showRoot it is the one top item, otherwise its
    // shown children are the top items.
    if (showRoot) {
        QTreeWidgetItem *top = MakeTreeItem(*node);
        top->addChildren(children);
        tv->addTopLevelItem(top);
    } else {
        tv->addTopLevelItems(children);
    }
}

QTreeWidgetItem *MakeTreeItem(const MWNode &node)
{
    // The item has no parent here; it belongs to whichever item or view it is added to.
    auto *item = new QTreeWidgetItem;
    item->setText(0, node.Name());
    item->setData(0, KeyRole, node.Key());
    item->setIcon(0, NodeIcon(node.IconClosed(), node.IconOpen()));
    return item;
}

QString ItemKey(const QTreeWidgetItem *item)
{
    // A null item gives an empty key.
    return item ? item->data(0, KeyRole).toString() : QString();
}

QTreeWidgetItem *FindTreeItem(QTreeWidget *tv, const QString &key)
{
    // Breadth-first search using the list as a queue: children are appended while it is scanned,
    // and the first match in that order is returned.
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < tv->topLevelItemCount(); ++i)
        pending.append(tv->topLevelItem(i));
    for (qsizetype next = 0; next < pending.size(); ++next) {
        QTreeWidgetItem *item = pending.at(next);
        if (ItemKey(item) == key)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
    return nullptr;
}

QTreeWidgetItem *AddNewFolderItem(QTreeWidgetItem *parent)
{
    if (!parent)
        return nullptr;
    // Asks for a folder below the parent's node with an empty name; the outcome is told whether or
    // not a folder was made.
    const LibraryOutcome made = CreateFolder(ItemKey(parent), QString());
    TellOutcome(made);
    const QString key = made.key;
    // With no key returned no folder was made; the item is built only from the node the tree now
    // holds under that key.
    if (key.isEmpty() || !gTree)
        return nullptr;
    QTreeWidgetItem *item = MakeTreeItem(gTree->Node(key));
    parent->addChild(item);
    parent->setExpanded(true);
    return item;
}

void ShowNodeImage(QTreeWidgetItem *item, const MWTree *tree, bool expanded)
{
    const MWNode *node = tree ? tree->Nodes(ItemKey(item)) : nullptr;
    if (!node)
        return;
    // A node without an open icon uses its closed one when expanded.
    const QString open = node->IconOpen().isEmpty() ? node->IconClosed() : node->IconOpen();
    item->setIcon(0, NodeIcon(expanded ? open : node->IconClosed(), open));
}
