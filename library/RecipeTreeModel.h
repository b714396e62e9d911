#pragma once
// A whole recipe tree in a tree view, read from its MWTree when shown instead of copied
// into an item per node: a recipe chooser shows every recipe up to four times (400,000
// nodes for a library of 100,000), and the items alone took seconds and hundreds of
// megabytes. The tree must stay as it is while the model shows it; SetTree again after
// a change.
//
// Each index carries its node; Qt::UserRole gives the node key. A node shows its closed
// image, and its open image while it is expanded (SetExpanded, which the view's expanded
// and collapsed signals call) or selected.
#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QSet>

class MWNode;
class MWTree;
class QTreeView;

class RecipeTreeModel : public QAbstractItemModel
{
public:
    explicit RecipeTreeModel(QObject *parent = nullptr);

    void SetTree(const MWTree *tree);
    const MWTree *Tree() const { return m_tree; }
    // The text shown for the root (the tree's own name is unchanged); empty: its name.
    void SetRootName(const QString &name);
    // The index of the node of key, or an invalid one.
    QModelIndex IndexOf(const QString &key) const;
    MWNode *NodeOf(const QModelIndex &index) const;
    void SetExpanded(const QModelIndex &index, bool expanded);
    // Connects the view to the model, expanding and collapsing images included.
    void Show(QTreeView &view);
    // The width the view needs to show every node whole at its depth, as if every branch
    // were open, its frame and vertical scroll bar included. Only the names that can be
    // the widest are measured.
    int WidthForAllNames(QTreeView &view) const;
    // The width a list (an item view) needs to show every recipe name whole.
    int WidthForRecipeNames(const QWidget &list) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QModelIndex IndexOfNode(const MWNode *node) const;
    QIcon IconOf(const MWNode &node) const;

    const MWTree *m_tree = nullptr;
    QString m_rootName;
    QSet<const MWNode *> m_expanded;
    mutable QHash<QString, QIcon> m_icons;
};

// The node key an index of a RecipeTreeModel carries ("" for none).
QString IndexKey(const QModelIndex &index);
