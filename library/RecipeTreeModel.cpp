/*
 * Shows an MWTree in Qt views without copying it. Each index carries its MWNode as the internal
 * pointer. index() steps from a parent's node to its child by row, and parent() finds the parent's
 * own row among its siblings. A single top-level row holds the tree's root. m_expanded records
 * expanded nodes by pointer so that data() can pick a node's icon, and icons are cached by their
 * pair of image names. The width methods walk every node depth first and hand estimated widths to
 * WidestText, whose callback asks the view or style for exact sizes.
 */
#include "library/RecipeTreeModel.h"

#include "library/LibraryIcons.h"
#include "library/MWTree.h"
#include "platform/TextWidths.h"
#include "platform/ViewSizes.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include <utility>
#include <vector>

namespace {

// data() answers this role with the node's key, and IndexKey reads it back.
constexpr int NodeKeyRole = Qt::UserRole;

MWNode *Node(const QModelIndex &index)
{
    // Every valid index here comes from createIndex with an MWNode pointer, so the cast only
    // recovers that node; an invalid index gives null.
    return index.isValid() ? static_cast<MWNode *>(index.internalPointer()) : nullptr;
}

// Every node of the tree with its depth (the root 0), depth first in the tree's order.
std::vector<std::pair<const MWNode *, int>> NodesWithDepth(const MWTree &tree)
{
    std::vector<std::pair<const MWNode *, int>> nodes;
    if (!tree.Root())
        return nodes;
    nodes.reserve(size_t(tree.NodeCount()));
    // An explicit stack instead of recursion, so the walk needs no call depth as deep as the tree.
    std::vector<std::pair<MWNode *, int>> pending{{tree.Root(), 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        nodes.emplace_back(node, depth);
        // Document nodes are leaves here even if they have children, as in index() and rowCount().
        if (node->IsDocument() || !node->HasChildren())
            continue;
        const MWNodes &children = node->Children();
        // Children are pushed last to first, so the first is popped next: for A, B, C the stack
        // gets C, B, A, and A's whole subtree comes out before B.
        for (int i = children.Count() - 1; i >= 0; --i)
            pending.emplace_back(&children.Item(i), depth + 1);
    }
    return nodes;
}

} // namespace

RecipeTreeModel::RecipeTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

void RecipeTreeModel::SetTree(const MWTree *tree)
{
    // The reset makes views drop every index holding pointers into the old tree. m_expanded is
    // cleared inside it because its pointers belong to that tree.
    beginResetModel();
    m_tree = tree;
    m_expanded.clear();
    endResetModel();
}

void RecipeTreeModel::SetRootName(const QString &name)
{
    m_rootName = name;
    // The root is always row 0, column 0 of the top level; with no tree or root this index is
    // invalid and no signal is sent.
    const QModelIndex root = index(0, 0);
    if (root.isValid())
        emit dataChanged(root, root, {Qt::DisplayRole});
}

QModelIndex RecipeTreeModel::IndexOf(const QString &key) const
{
    return m_tree ? IndexOfNode(m_tree->Nodes(key)) : QModelIndex();
}

QModelIndex RecipeTreeModel::IndexOfNode(const MWNode *node) const
{
    // A node of another tree, or none, has no index in this model.
    if (!node || !m_tree || node->Tree() != m_tree)
        return QModelIndex();
    const MWNode *parent = node->Parent();
    if (!parent)
        return node == m_tree->Root() ? createIndex(0, 0, const_cast<MWNode *>(node)) : QModelIndex();
    // The row is the node's position among its parent's children, so a third child gets row 2; not
    // found gives an invalid index.
    const int row = const_cast<MWNode *>(parent)->Children().IndexOf(*node);
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<MWNode *>(node));
}

MWNode *RecipeTreeModel::NodeOf(const QModelIndex &index) const
{
    return Node(index);
}

void RecipeTreeModel::SetExpanded(const QModelIndex &index, bool expanded)
{
    const MWNode *node = Node(index);
    if (!node)
        return;
    if (expanded)
        m_expanded.insert(node);
    else
        m_expanded.remove(node);
    // Announcing DecorationRole makes the view fetch the icon again with the new open or closed
    // image.
    emit dataChanged(index, index, {Qt::DecorationRole});
}

void RecipeTreeModel::Show(QTreeView &view)
{
    view.setModel(this);
    view.setUniformRowHeights(true); // a row's height without shaping its text
    // These connections keep m_expanded in step with what the view opens and closes.
    connect(&view, &QTreeView::expanded, this, [this](const QModelIndex &i) { SetExpanded(i, true); });
    connect(&view, &QTreeView::collapsed, this, [this](const QModelIndex &i) { SetExpanded(i, false); });
}

QModelIndex RecipeTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // The model has only column 0, so any other column gets no index.
    if (!m_tree || column != 0 || row < 0)
        return QModelIndex();
    if (!parent.isValid())
        return row == 0 && m_tree->Root() ? createIndex(0, 0, m_tree->Root()) : QModelIndex();
    MWNode *node = Node(parent);
    // Document nodes never expose children, and rows past the last child give an invalid index.
    if (node->IsDocument() || !node->HasChildren() || row >= node->Children().Count())
        return QModelIndex();
    return createIndex(row, 0, &node->Children().Item(row));
}

QModelIndex RecipeTreeModel::parent(const QModelIndex &child) const
{
    const MWNode *node = Node(child);
    // The root's null parent makes IndexOfNode return an invalid index, as Qt expects for
    // top-level items.
    return node ? IndexOfNode(node->Parent()) : QModelIndex();
}

int RecipeTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!m_tree)
        return 0;
    if (!parent.isValid())
        return m_tree->Root() ? 1 : 0;
    // Only column 0 items have children.
    if (parent.column() != 0)
        return 0;
    MWNode *node = Node(parent);
    return node->IsDocument() || !node->HasChildren() ? 0 : node->Children().Count();
}

int RecipeTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool RecipeTreeModel::hasChildren(const QModelIndex &parent) const
{
    // Built on rowCount, so document nodes never show an expander.
    return rowCount(parent) > 0;
}

QVariant RecipeTreeModel::data(const QModelIndex &index, int role) const
{
    const MWNode *node = Node(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // Only the root's shown text changes; every other node shows its own name.
        return !m_rootName.isEmpty() && node == m_tree->Root() ? m_rootName : node->Name();
    case Qt::DecorationRole:
        return IconOf(*node);
    case NodeKeyRole:
        return node->Key();
    default:
        return QVariant();
    }
}

Qt::ItemFlags RecipeTreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

QIcon RecipeTreeModel::IconOf(const MWNode &node) const
{
    // A node without an open image uses its closed one for both states.
    const QString open = node.IconOpen().isEmpty() ? node.IconClosed() : node.IconOpen();
    const QString &shown = m_expanded.contains(&node) ? open : node.IconClosed();
    // The key joins the shown and open names with a newline. With closed "a" and open "b", a
    // collapsed node gives "a\nb" and an expanded one "b\nb".
    const QString key = shown + u'\n' + open;
    auto it = m_icons.constFind(key);
    if (it == m_icons.cend())
        it = m_icons.insert(key, NodeIcon(shown, open));
    return *it;
}

int RecipeTreeModel::WidthForAllNames(QTreeView &view) const
{
    if (!m_tree || !m_tree->Root())
        return 0;
    const std::vector<std::pair<const MWNode *, int>> nodes = NodesWithDepth(*m_tree);
    TextWidths widths(view.font());
    const QModelIndex root = index(0, 0);
    // The image and margins around a name, as the view gives them around the root's.
    const int frame = view.sizeHintForIndex(root).width() - widths.Measure(root.data().toString());
    const int indent = view.indentation();
    // With the root decorated, even depth 0 is indented by one level.
    const int rootLevel = view.rootIsDecorated() ? 1 : 0;
    WidestText search;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const MWNode *node = nodes[i].first;
        const int estimate =
            widths.Estimate(!m_rootName.isEmpty() && node == m_tree->Root() ? m_rootName : node->Name());
        // An estimate at or above kUnknown goes in unchanged, without indentation or frame added.
        search.Add(estimate >= TextWidths::kUnknown ? estimate
                                                    : (nodes[i].second + rootLevel) * indent + frame + estimate,
                   qint64(i));
    }
    // The exact width for a candidate is its depth's indentation plus the view's size hint for
    // that node's index.
    const int widest = search.Widest([&](qint64 i) {
        const auto [node, depth] = nodes[size_t(i)];
        return (depth + rootLevel) * indent + view.sizeHintForIndex(IndexOfNode(node)).width();
    });
    // Adds the view's frame on both sides and the scroll bar's extent.
    return widest + 2 * view.frameWidth() + ScrollBarExtent(view);
}

int RecipeTreeModel::WidthForRecipeNames(const QWidget &list) const
{
    if (!m_tree || !m_tree->Root())
        return 0;
    // Null when list is not an item view; its frame then counts as 0.
    const auto *view = qobject_cast<const QAbstractItemView *>(&list);
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.font = list.font();
    // Asks the style how wide an item showing only this text would be, in the list's font.
    const auto size = [&](const QString &text) {
        option.text = text;
        return list.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &list).width();
    };
    TextWidths widths(list.font());
    // The style's width for "M" minus the measured width of "M" gives the padding the style adds
    // around any text.
    const int frame = size(QStringLiteral("M")) - widths.Measure(QStringLiteral("M"));
    const std::vector<std::pair<const MWNode *, int>> nodes = NodesWithDepth(*m_tree);
    WidestText search;
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Only document nodes are candidates, so branch names never widen the list.
        if (nodes[i].first->IsDocument())
            search.Add(widths.Estimate(nodes[i].first->Name()) + frame, qint64(i));
    }
    const int widest = search.Widest([&](qint64 i) { return size(nodes[size_t(i)].first->Name()); });
    const int frameWidth = view ? 2 * view->frameWidth() : 0;
    return widest + frameWidth + ScrollBarExtent(list);
}

QString IndexKey(const QModelIndex &index)
{
    // An invalid index gives an empty string.
    return index.isValid() ? index.data(NodeKeyRole).toString() : QString();
}
