#pragma once
// The nodes of the recipe tree and their child collections.
//
// A collection tells its owning node before a node goes in and after one came out; the
// owner then sets the node's parent and tree and has the tree register or unregister
// the keys of the node's whole subtree. So a subtree can be detached, moved and put back
// with plain collection calls, and the tree's key index always lists exactly the nodes
// below its root. While the tree is sorted a collection keeps its nodes in order
// (folders, then styles, then recipes; each by closed image key, then by name).
//
// Misuse raises AppError with the numbers -1 to -6 and a source "MWNode.[PUT]Key" and
// so on; an index outside a collection raises error 9 ("Subscript out of range"). A
// collection holds any number of nodes ("All Recipes" holds every recipe).
#include <QString>

#include <memory>
#include <vector>

class MWNode;
class MWNodes;
class MWTree;
using MWNodePtr = std::shared_ptr<MWNode>;

class MWNodes
{
public:
    explicit MWNodes(MWNode *owner = nullptr);
    ~MWNodes();
    MWNodes(const MWNodes &) = delete;
    MWNodes &operator=(const MWNodes &) = delete;

    // The node at idx (0 to Count - 1).
    MWNode &Item(int idx) const;
    int Count() const { return int(m_nodes.size()); }
    // Inserts a node: at its sorted place while the tree is sorted, else at the end. A
    // node that already has a parent or a tree, or whose subtree holds a key the tree has
    // already, is refused and everything stays as it was.
    void AddNode(const MWNodePtr &aNode);
    // Takes the node out (found by identity). Unless DontClearNode its subtree is
    // removed as well. Returns the node, so a caller can put it elsewhere.
    MWNodePtr RemoveNode(MWNode &aNode, bool DontClearNode = false);
    MWNode &AddItem(const QString &Name, const QString &Key, const QString &IconOpen, const QString &IconClosed,
                    bool IsDocument, bool isStyle);
    // The same as AddItem with the key already packed (MWNode::PackKey) and the images
    // already placed (MWNode::IconPlace): a load adds hundreds of thousands of nodes.
    MWNode &AddPacked(const QString &Name, quint64 packedKey, quint16 iconOpen, quint16 iconClosed, bool IsDocument,
                      bool isStyle);
    MWNodePtr Remove(int idx, bool DontClearNode = false);
    void RemoveAll();
    // Orders the nodes by MWNode::Compare (equal nodes keep their order).
    void Sort();
    // Room for n nodes (a load that knows how many follow).
    void Reserve(int n) { m_nodes.reserve(size_t(n)); }
    // The place of a node, or -1.
    int IndexOf(const MWNode &aNode) const;

    std::vector<MWNodePtr>::const_iterator begin() const { return m_nodes.begin(); }
    std::vector<MWNodePtr>::const_iterator end() const { return m_nodes.end(); }

private:
    friend class MWNode;
    void Insert(MWNodePtr aNode);
    // Whether the nodes stand in the order of Compare: a sorted insertion then finds its
    // place by halving instead of comparing with every node. Loaded nodes keep the
    // order of the database, which may differ, so it is checked once when unknown.
    enum class Order { Unknown, Sorted, Unsorted };
    void OrderChanged() { m_order = Order::Unknown; }

    MWNode *m_owner;
    std::vector<MWNodePtr> m_nodes;
    Order m_order = Order::Sorted;
};

class MWNode
{
public:
    MWNode() = default;
    ~MWNode();
    // A new node with its six values (not yet in any collection or tree).
    static MWNodePtr Create(const QString &Name, const QString &Key, const QString &IconOpen, const QString &IconClosed,
                            bool IsDocument, bool isStyle);
    MWNode(const MWNode &) = delete;
    MWNode &operator=(const MWNode &) = delete;

    const QString &Name() const { return m_name; }
    // A new name re-sorts the node among its siblings while the tree is sorted.
    void SetName(const QString &newName);
    QString Key() const;
    void SetKey(const QString &NewKey); // -1 while the node is in a tree
    const QString &IconOpen() const;
    void SetIconOpen(const QString &NewIcon);
    const QString &IconClosed() const;
    void SetIconClosed(const QString &NewIcon);
    MWTree *Tree() const { return m_tree; }
    // Passes the tree down to the whole subtree; -1 when the node has another tree.
    void SetTree(MWTree *aTree);
    bool IsDocument() const { return m_isDocument; }
    void SetIsDocument(bool isDoc);
    bool isStyle() const { return m_isStyle; }
    void SetIsStyle(bool IsSt);
    bool IsFolder() const { return !m_isDocument && !m_isStyle; }
    // The children, created empty on first use; -2 on a recipe node.
    MWNodes &Children();
    bool HasChildren() const { return m_children && m_children->Count() > 0; }
    MWNode *Parent() const { return m_parent; }
    void SetParent(MWNode *aNode);
    // Removes every child with its subtree.
    void Clear();
    // Negative, 0 or positive: the order of this node against another.
    int Compare(const MWNode &anotherNode) const;
    bool Sorted() const;

    // A key of the usual form (a capital letter, ":", a whole number in plain decimal,
    // and perhaps ":" and one digit) packed into a number; 0 for any other text. A
    // library holds hundreds of thousands of nodes: their keys are kept as numbers, and
    // their image keys as the place of the name in a shared list.
    static quint64 PackedKey(QStringView key);
    // This node's key packed, or 0 when it is kept as text.
    quint64 PackedKey() const { return m_packedKey; }
    // The packed key of kind:id (view < 0) or kind:id:view, as PackedKey reads its text;
    // 0 when the ID is outside 32 bits or the view is not one digit.
    static quint64 PackKey(char kind, qint64 id, int view);
    // The place of an image key in the shared list.
    static quint16 IconPlace(const QString &icon);
    static const QString &IconName(quint16 place);

private:
    friend class MWNodes;
    friend class MWTree;
    void ChildAdding(const MWNodePtr &aNode);
    void ChildRemoved(MWNode &aNode);
    // A value that Compare reads changed: the siblings' order is no longer known.
    void SortKeyChanged();

    QString m_name;
    quint64 m_packedKey = 0;            // the key, when it has the usual form
    std::unique_ptr<QString> m_textKey; // any other key ("" when neither is set)
    quint16 m_iconOpen = 0;             // places in the shared list of image keys
    quint16 m_iconClosed = 0;
    bool m_isDocument = false;
    bool m_isStyle = false;
    MWNode *m_parent = nullptr;
    MWTree *m_tree = nullptr;
    std::unique_ptr<MWNodes> m_children;
};
