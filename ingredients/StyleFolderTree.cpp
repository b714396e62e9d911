/*
 * Builds and searches the style chooser's folder tree, whose items carry their node key under
 * NodeKeyRole.
 */
#include "ingredients/StyleFolderTree.h"

#include <QStyle>
#include <QTreeWidget>

void PopulateStyleFolderTree(QTreeWidget &tree)
{
    // Clearing first means a repeated call does not duplicate the two root items.
    tree.clear();
    const QIcon closed = tree.style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (const auto &[key, name] : {std::pair{"G:-1", "All Styles"}, std::pair{"G:0", "My Style Folders"}}) {
        auto *item = new QTreeWidgetItem(&tree, {QString::fromLatin1(name)});
        item->setData(0, NodeKeyRole, QString::fromLatin1(key));
        item->setIcon(0, closed);
    }
}

QTreeWidgetItem *FindNode(QTreeWidget &tree, const QString &key)
{
    // The iterator visits every item in the tree, nested ones included, and the first item whose
    // key matches is returned.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->data(0, NodeKeyRole).toString() == key)
            return *it;
    return nullptr;
}
