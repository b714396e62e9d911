#include "library/MWNode.h"

#include "library/MWTree.h"
#include "platform/AppError.h"

#include <algorithm>

namespace {

[[noreturn]] void Fail(int number, const char *source, const char *description)
{
    throw AppError(number, QString::fromLatin1(source), QString::fromLatin1(description));
}

const char *const kInTree = "Node already belongs to a tree.";
const char *const kDocumentChildren = "Document nodes cannot have children.";
const char *const kBoth = "Node cannot be both a document and a style.";

int Rank(const MWNode &node)
{
    return node.IsDocument() ? 2 : node.isStyle() ? 1 : 0;
}

} // namespace

// ---- MWNodes ---------------------------------------------------------------------------------

MWNodes::MWNodes(MWNode *owner)
    : m_owner(owner)
{
}

MWNodes::~MWNodes()
{
    RemoveAll();
}

MWNode &MWNodes::Item(int idx) const
{
    if (idx < 0 || idx >= Count())
        throw AppError(9, QStringLiteral("MWNodes.Item"),
                       QStringLiteral("Subscript out of range: no node %1 among %2.").arg(idx).arg(Count()));
    return *m_nodes[size_t(idx)];
}

void MWNodes::AddNode(const MWNodePtr &aNode)
{
    if (!aNode)
        Fail(91, "MWNodes.AddNode", "Object variable not set.");
    if (Count() >= 32767)
        Fail(6, "MWNodes.AddNode", "Overflow: a collection holds at most 32767 nodes.");
    if (m_owner)
        m_owner->ChildAdding(aNode);
    if (!aNode->Sorted()) {
        m_nodes.push_back(aNode);
        return;
    }
    // After every node that compares equal: the first one that sorts after it.
    const auto place = std::find_if(m_nodes.begin(), m_nodes.end(),
                                    [&](const MWNodePtr &e) { return e->Compare(*aNode) > 0; });
    m_nodes.insert(place, aNode);
}

MWNodePtr MWNodes::RemoveNode(MWNode &aNode, bool DontClearNode)
{
    const int idx = IndexOf(aNode);
    if (idx < 0)
        Fail(-6, "MWNodes.RemoveNode", "Node to be removed does not exist in collection.");
    return Remove(idx, DontClearNode);
}

MWNode &MWNodes::AddItem(const QString &Name, const QString &Key, const QString &IconOpen,
                         const QString &IconClosed, bool IsDocument, bool isStyle)
{
    const MWNodePtr node = MWNode::Create(Name, Key, IconOpen, IconClosed, IsDocument, isStyle);
    AddNode(node);
    return *node;
}

MWNodePtr MWNodes::Remove(int idx, bool DontClearNode)
{
    Item(idx); // the index check
    MWNodePtr node = m_nodes[size_t(idx)];
    m_nodes.erase(m_nodes.begin() + idx);
    if (!DontClearNode)
        node->Clear();
    if (m_owner)
        m_owner->ChildRemoved(*node);
    return node;
}

void MWNodes::RemoveAll()
{
    std::vector<MWNodePtr> nodes;
    nodes.swap(m_nodes);
    for (const MWNodePtr &node : nodes) {
        node->Clear();
        if (m_owner)
            m_owner->ChildRemoved(*node);
    }
}

void MWNodes::Sort()
{
    std::stable_sort(m_nodes.begin(), m_nodes.end(),
                     [](const MWNodePtr &a, const MWNodePtr &b) { return a->Compare(*b) < 0; });
}

int MWNodes::IndexOf(const MWNode &aNode) const
{
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].get() == &aNode)
            return int(i);
    }
    return -1;
}

// ---- MWNode ----------------------------------------------------------------------------------

MWNodePtr MWNode::Create(const QString &Name, const QString &Key, const QString &IconOpen, const QString &IconClosed,
                         bool IsDocument, bool isStyle)
{
    auto node = std::make_shared<MWNode>();
    node->SetName(Name);
    node->SetKey(Key);
    node->SetIconOpen(IconOpen);
    node->SetIconClosed(IconClosed);
    node->SetIsDocument(IsDocument);
    node->SetIsStyle(isStyle);
    return node;
}

MWNode::~MWNode()
{
    // Children go before the rest of the node, while their back references still hold.
    m_children.reset();
}

void MWNode::SetName(const QString &newName)
{
    if (newName == m_name)
        return;
    m_name = newName;
    if (m_parent && Sorted())
        m_parent->Children().Sort();
}

void MWNode::SetKey(const QString &NewKey)
{
    if (m_tree)
        Fail(-1, "MWNode.[PUT]Key", kInTree);
    m_key = NewKey;
}

void MWNode::SetTree(MWTree *aTree)
{
    if (m_tree && aTree && aTree != m_tree)
        Fail(-1, "MWNode.[PUT]Tree", kInTree);
    m_tree = aTree;
    if (m_children) {
        for (const MWNodePtr &child : *m_children)
            child->SetTree(aTree);
    }
}

void MWNode::SetIsDocument(bool isDoc)
{
    if (HasChildren())
        Fail(-2, "MWNode.[PUT]IsDocument", kDocumentChildren);
    if (isDoc && m_isStyle)
        Fail(-3, "MWNode.[PUT]IsDocument", kBoth);
    m_isDocument = isDoc;
}

void MWNode::SetIsStyle(bool IsSt)
{
    if (IsSt && m_isDocument)
        Fail(-3, "MWNode.[PUT]IsStyle", kBoth);
    m_isStyle = IsSt;
}

MWNodes &MWNode::Children()
{
    if (m_isDocument)
        Fail(-2, "MWNode.[GET]Children", kDocumentChildren);
    if (!m_children)
        m_children = std::make_unique<MWNodes>(this);
    return *m_children;
}

void MWNode::SetParent(MWNode *aNode)
{
    if (m_parent && aNode)
        Fail(-3, "MWNode.[PUT]Parent", "Node already has a parent.");
    if (m_tree)
        Fail(-1, "MWNode.[PUT]Parent", kInTree);
    m_parent = aNode;
}

void MWNode::Clear()
{
    if (!m_children)
        return;
    // The collection goes only after its nodes are out: their removal reaches back here.
    m_children->RemoveAll();
    m_children.reset();
}

int MWNode::Compare(const MWNode &anotherNode) const
{
    const int rank = Rank(*this) - Rank(anotherNode);
    if (rank != 0)
        return rank;
    if (m_iconClosed != anotherNode.m_iconClosed)
        return m_iconClosed > anotherNode.m_iconClosed ? 1 : -1;
    const QString mine = m_name.toUpper();
    const QString theirs = anotherNode.m_name.toUpper();
    if (mine == theirs)
        return 0;
    return mine > theirs ? 1 : -1;
}

bool MWNode::Sorted() const
{
    return m_tree && m_tree->Sorted();
}

void MWNode::ChildAdding(const MWNodePtr &aNode)
{
    if (aNode->m_parent)
        Fail(-3, "MWNode.[PUT]Parent", "Node already has a parent.");
    if (aNode->m_tree)
        Fail(-1, "MWNode.[PUT]Parent", kInTree);
    if (m_tree)
        m_tree->CheckKeysFree(*aNode);
    aNode->SetParent(this);
    aNode->SetTree(m_tree);
    if (m_tree)
        m_tree->AddNode(aNode);
}

void MWNode::ChildRemoved(MWNode &aNode)
{
    if (m_tree)
        m_tree->RemoveNode(aNode);
    aNode.SetTree(nullptr);
    aNode.SetParent(nullptr);
}
