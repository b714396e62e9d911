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

// The order of the two names upper-cased, code unit by code unit, without making the
// upper-case copies while both are plain ASCII (most names); other names are upper-cased
// whole, since one letter may become several.
int CompareUpper(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const QChar *pa = a.constData();
    const QChar *pb = b.constData();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = pa[i].unicode();
        char16_t y = pb[i].unicode();
        if (x >= 0x80 || y >= 0x80) {
            const QString ua = a.toUpper();
            const QString ub = b.toUpper();
            return ua == ub ? 0 : ua > ub ? 1 : -1;
        }
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z')
            y = char16_t(y - 32);
        if (x != y)
            return x > y ? 1 : -1;
    }
    // One is the start of the other: the shorter goes first (no letter upper-cases to nothing).
    return a.size() == b.size() ? 0 : a.size() > b.size() ? 1 : -1;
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
    if (m_owner)
        m_owner->ChildAdding(aNode);
    if (!aNode->Sorted()) {
        if (!m_nodes.empty())
            m_order = Order::Unknown;
        m_nodes.push_back(aNode);
        return;
    }
    // After every node that compares equal: the first one that sorts after it.
    const auto after = [](const MWNodePtr &e, const MWNodePtr &node) { return e->Compare(*node) > 0; };
    if (m_order == Order::Unknown)
        m_order = std::is_sorted(m_nodes.begin(), m_nodes.end(),
                                 [](const MWNodePtr &a, const MWNodePtr &b) { return a->Compare(*b) < 0; })
                      ? Order::Sorted
                      : Order::Unsorted;
    const auto place = m_order == Order::Sorted
                           ? std::upper_bound(m_nodes.begin(), m_nodes.end(), aNode,
                                              [&](const MWNodePtr &node, const MWNodePtr &e) { return after(e, node); })
                           : std::find_if(m_nodes.begin(), m_nodes.end(),
                                          [&](const MWNodePtr &e) { return after(e, aNode); });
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
    m_order = Order::Sorted;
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
    m_order = Order::Sorted;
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
    else
        SortKeyChanged();
}

void MWNode::SetIconClosed(const QString &NewIcon)
{
    if (NewIcon == m_iconClosed)
        return;
    m_iconClosed = NewIcon;
    SortKeyChanged();
}

void MWNode::SortKeyChanged()
{
    if (m_parent && m_parent->m_children)
        m_parent->m_children->OrderChanged();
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
    if (isDoc != m_isDocument)
        SortKeyChanged();
    m_isDocument = isDoc;
}

void MWNode::SetIsStyle(bool IsSt)
{
    if (IsSt && m_isDocument)
        Fail(-3, "MWNode.[PUT]IsStyle", kBoth);
    if (IsSt != m_isStyle)
        SortKeyChanged();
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
    return CompareUpper(m_name, anotherNode.m_name);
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
    // The keys first: a key the tree has already refuses the node before anything changed.
    if (m_tree)
        m_tree->RegisterFree(*aNode);
    aNode->m_parent = this;
    aNode->SetTree(m_tree);
}

void MWNode::ChildRemoved(MWNode &aNode)
{
    if (m_tree)
        m_tree->RemoveNode(aNode);
    aNode.SetTree(nullptr);
    aNode.SetParent(nullptr);
}
