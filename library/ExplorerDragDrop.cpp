// Moving recipes, styles and folders in the recipe explorer by dragging list rows or tree
// nodes onto a node of the same view's tree. Only drags that started in the explorer are
// taken; the lists take no drops.
#include "library/frmExplorer.h"

#include "library/LibraryList.h"
#include "library/MWTree.h"
#include "library/RecipeLibraryOps.h"
#include "platform/WaitCursor.h"

#include <QMimeData>
#include <QTreeWidget>

void frmExplorer::HookDragAndDrop(int v)
{
    HookedView<QTreeWidget> *tree = treeFolders[v];
    LibraryListView *list = lvNames[v];
    tree->EnableHookedDragAndDrop();
    tree->setAutoScroll(false); // a drag neither scrolls nor opens the tree
    tree->dragText = [this, v] { return TreeDragStart(v); };
    tree->dragStarting = [this] { m_dragSource = DragSource::Tree; };
    tree->dragEnded = [this, v] { DragEnded(v); };
    tree->dragOver = [this, v](const QMimeData *data, const QPoint &pos) { return TreeDragOver(v, data->text(), pos); };
    tree->dropped = [this, v](const QMimeData *data, const QPoint &) { TreeDrop(v, data->text()); };
    tree->dragLeft = [this, v] { SetDropItem(v, nullptr); };
    list->dragStarting = [this] { m_dragSource = DragSource::List; };
    list->dragEnded = [this, v] { DragEnded(v); };
}

QString frmExplorer::TreeDragStart(int v)
{
    // A drag carries the node it began on, which becomes the node shown.
    QTreeWidget *tree = treeFolders[v];
    if (m_downNode && m_downNode->treeWidget() == tree && m_downNode != tree->currentItem()) {
        tree->setCurrentItem(m_downNode);
        FillList(v, QString(), false);
    }
    return ItemKey(tree->currentItem());
}

void frmExplorer::DragEnded(int v)
{
    m_dragSource = DragSource::None;
    SetDropItem(v, nullptr);
}

void frmExplorer::SetDropItem(int v, QTreeWidgetItem *item)
{
    if (m_dropItem[v] == item)
        return;
    if (m_dropItem[v])
        m_dropItem[v]->setBackground(0, QBrush());
    m_dropItem[v] = item;
    if (item)
        item->setBackground(0, palette().color(QPalette::Highlight).lighter(160));
}

QString frmExplorer::DropHighlight(int view) const
{
    return ItemKey(m_dropItem[view]);
}

Qt::DropAction frmExplorer::TreeDragOver(int v, const QString &payload, const QPoint &pos)
{
    if (m_dragSource == DragSource::None) {
        SetDropItem(v, nullptr);
        return Qt::IgnoreAction;
    }
    QTreeWidgetItem *target = treeFolders[v]->itemAt(pos);
    SetDropItem(v, target);
    return target && CanDrop(payload.trimmed(), ItemKey(target)) ? Qt::MoveAction : Qt::IgnoreAction;
}

void frmExplorer::TreeDrop(int v, const QString &payload)
{
    if (m_dragSource == DragSource::None || !m_dropItem[v])
        return;
    const bool fromTree = m_dragSource == DragSource::Tree;
    QStringList keys = fromTree ? QStringList() : SelectedKeys(v);
    if (keys.isEmpty())
        keys << payload.trimmed();
    if (keys.first().isEmpty())
        return;
    const QString target = ItemKey(m_dropItem[v]);
    const WaitCursor wait;
    for (const QString &key : keys) {
        // The drag offered the move for one key; every other one is checked on its own.
        if (!CanDrop(key, target)) {
            TellOutcome(LibraryOutcome::Refused(QStringLiteral("Invalid Destination"),
                                                QStringLiteral("Could not move object")));
            break;
        }
        if (!TellOutcome(MoveObject(key, target)))
            break;
    }
    if (fromTree)
        RefreshTree(v, keys.first());
    else
        FillList(v, keys.first(), true);
    RefreshOtherView(v, keys.first().at(0), false);
}
