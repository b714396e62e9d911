/*
 * Keeps a tree's key index in step with its nodes. A parentless node becomes the root, and
 * registering a node covers its whole subtree. Keys of the usual form go into m_byNumber by packed
 * number, and all other keys into m_byText. CheckKeysFree and RegisterFree refuse a duplicate
 * before writing any entry, while RegisterNode overwrites. CreateRecipeTree and DestroyRecipeTree
 * manage gTree.
 */
#include "library/MWTree.h"

#include "platform/AppError.h"

#include <QSet>

MWTree *gTree = nullptr;

namespace {

[[noreturn]] void DuplicateKey(const QString &key)
{
    throw AppError(ErrorCode::DuplicateKey, QStringLiteral("MWTree.AddNode"),
                   QStringLiteral("This key is already associated with an element of this collection: %1").arg(key));
}

// Walks the subtree in preorder, and a key repeated within the subtree itself raises the duplicate
// error. Children() is reached only after HasChildren, so no empty collection is made.
void CollectKeys(const MWNode &node, QSet<QString> &keys)
{
    if (keys.contains(node.Key()))
        DuplicateKey(node.Key());
    keys.insert(node.Key());
    if (node.HasChildren()) {
        for (const MWNodePtr &child : const_cast<MWNode &>(node).Children())
            CollectKeys(*child, keys);
    }
}

} // namespace

MWTree::~MWTree()
{
    Clear();
}

void MWTree::AddNode(const MWNodePtr &aNode)
{
    if (aNode->Parent() == nullptr) {
        if (m_root)
            throw AppError(ErrorCode::TreeHasRoot, QStringLiteral("MWTree.AddNode"),
                           QStringLiteral("Tree already has a root."));
        // Checked before SetTree and registration, so a refused root changes neither the node nor
        // the index.
        CheckKeysFree(*aNode);
        aNode->SetTree(this);
        RegisterNode(*aNode);
        m_root = aNode;
        return;
    }
    if (!m_root)
        throw AppError(ErrorCode::NodeNotInTree, QStringLiteral("MWTree.AddNode"), QStringLiteral("Tree has no root."));
    RegisterNode(*aNode);
}

void MWTree::CheckKeysFree(const MWNode &aNode) const
{
    // A leaf needs one look-up. A subtree is collected into a set first, so a key repeated inside
    // it fails too, and only then is each key compared with the index.
    if (!aNode.HasChildren()) {
        if (Registered(aNode))
            DuplicateKey(aNode.Key());
        return;
    }
    QSet<QString> keys;
    CollectKeys(aNode, keys);
    for (const QString &key : keys) {
        if (NodeExists(key))
            DuplicateKey(key);
    }
}

void MWTree::RegisterFree(MWNode &aNode)
{
    if (!m_root)
        throw AppError(ErrorCode::NodeNotInTree, QStringLiteral("MWTree.AddNode"), QStringLiteral("Tree has no root."));
    if (aNode.HasChildren()) {
        CheckKeysFree(aNode);
        RegisterNode(aNode);
        return;
    }
    // A leaf (every node of a load): one look-up both tests and takes the key.
    const int before = NodeCount();
    // Slot adds a null entry for a missing key, so the count grows exactly when the key was free.
    // An unchanged count means the key was taken, and its entry stays as it was.
    MWNode *&slot = Slot(aNode);
    if (NodeCount() == before)
        DuplicateKey(aNode.Key());
    slot = &aNode;
}

void MWTree::RegisterNode(MWNode &aNode)
{
    // No check here: an entry for an equal key is overwritten with this node.
    Slot(aNode) = &aNode;
    if (aNode.HasChildren()) {
        for (const MWNodePtr &child : aNode.Children())
            RegisterNode(*child);
    }
}

void MWTree::RemoveNode(MWNode &aNode)
{
    if (Registered(aNode) != &aNode)
        throw AppError(ErrorCode::NodeNotInTree, QStringLiteral("MWTree.RemoveNode"),
                       QStringLiteral("Node to remove does not exist in tree."));
    UnregisterNode(aNode);
    if (m_root.get() == &aNode)
        m_root.reset();
}

void MWTree::UnregisterNode(MWNode &aNode)
{
    // Children are unregistered first. An entry is dropped only while it still names this node, so
    // another node's entry for an equal key stays.
    if (aNode.HasChildren()) {
        for (const MWNodePtr &child : aNode.Children())
            UnregisterNode(*child);
    }
    if (Registered(aNode) == &aNode)
        Unregister(aNode);
}

MWNode &MWTree::AddItem(const QString &Name, const QString &Key, const QString &IconOpen, const QString &IconClosed,
                        bool IsDocument, bool isStyle)
{
    // A node fresh from Create takes AddNode's root path: it becomes the root, or -4 is raised
    // when the tree has one.
    const MWNodePtr node = MWNode::Create(Name, Key, IconOpen, IconClosed, IsDocument, isStyle);
    AddNode(node);
    return *node;
}

MWNode &MWTree::Node(const QString &aKey) const
{
    MWNode *node = Nodes(aKey);
    if (!node)
        throw AppError(ErrorCode::ElementNotFound, QStringLiteral("MWTree.Nodes"),
                       QStringLiteral("Element not found: the recipe tree has no node '%1'.").arg(aKey));
    return *node;
}

void MWTree::Clear()
{
    if (m_root) {
        const MWNodePtr root = m_root;
        root->Clear();
        root->SetTree(nullptr);
        m_root.reset();
    }
    // The hashes are emptied even when there was no root.
    m_byNumber.clear();
    m_byText.clear();
}

MWNode *MWTree::Nodes(const QString &aKey) const
{
    // Uses the same split as Slot: text of the usual form is looked up by packed number, and
    // anything PackedKey turns into 0 is looked up by text.
    if (const quint64 packed = MWNode::PackedKey(aKey))
        return m_byNumber.value(packed, nullptr);
    return m_byText.value(aKey, nullptr);
}

MWNode *&MWTree::Slot(const MWNode &aNode)
{
    if (aNode.m_packedKey)
        return m_byNumber[aNode.m_packedKey];
    return m_byText[aNode.m_textKey ? *aNode.m_textKey : QString(QLatin1String(""))];
}

MWNode *MWTree::Registered(const MWNode &aNode) const
{
    if (aNode.m_packedKey)
        return m_byNumber.value(aNode.m_packedKey, nullptr);
    return m_byText.value(aNode.m_textKey ? *aNode.m_textKey : QString(QLatin1String("")), nullptr);
}

void MWTree::Unregister(const MWNode &aNode)
{
    if (aNode.m_packedKey)
        m_byNumber.remove(aNode.m_packedKey);
    else
        m_byText.remove(aNode.m_textKey ? *aNode.m_textKey : QString(QLatin1String("")));
}

void CreateRecipeTree()
{
    // The new tree is loaded fully before the old one goes. If InitFromDatabase throws, the
    // unique_ptr deletes the part-loaded tree and gTree stays as it was.
    auto tree = std::make_unique<MWTree>();
    tree->InitFromDatabase();
    DestroyRecipeTree();
    gTree = tree.release();
}

void DestroyRecipeTree()
{
    if (!gTree)
        return;
    MWTree *tree = gTree;
    // Cleared first, so code run during Clear finds no global tree.
    gTree = nullptr;
    tree->Clear();
    delete tree;
}
