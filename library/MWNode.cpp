/*
 * Implements tree nodes and their child collections. Each MWNode owns an MWNodes of shared
 * pointers to its children, made on first access, and each child keeps raw pointers to its parent
 * and its tree. Adding goes through Insert, where the owner's ChildAdding registers the node with
 * the tree and sets its parent and tree before it is placed. Remove and RemoveAll clear the
 * subtree unless told not to, and call ChildRemoved to unregister it. Keys of the form "K:id" or
 * "K:id:v" are packed into 64 bits and other keys are kept as text. Icon names are interned in one
 * shared table, so a node holds two 16-bit places.
 */
#include "library/MWNode.h"

#include "library/MWTree.h"
#include "platform/AppError.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>

namespace {

[[noreturn]] void Fail(ErrorCode number, const char *source, const char *description)
{
    throw AppError(number, QString::fromLatin1(source), QString::fromLatin1(description));
}

const char *const kInTree = "Node already belongs to a tree.";
const char *const kDocumentChildren = "Document nodes cannot have children.";
const char *const kBoth = "Node cannot be both a document and a style.";

int Rank(const MWNode &node)
{
    // Example: a document ranks 2 and a folder 0, so Compare of the document against the folder
    // gives 2 and the document sorts after it.
    return node.IsDocument() ? 2 : node.isStyle() ? 1 : 0;
}

// The image keys of every node, each name once; a node keeps its place in the list.
// Few distinct keys ever exist, so the list is never thinned.
struct IconNames {
    // A deque keeps earlier names at their addresses when a name is appended, so references
    // returned by IconName stay valid. Place 0 is seeded with the empty name.
    std::deque<QString> names{QString()};
    QHash<QString, quint16> places{{QString(), 0}};

    quint16 PlaceOf(const QString &name)
    {
        const auto it = places.constFind(name);
        if (it != places.cend())
            return *it;
        // Places 0 to 0xFFFF hold up to 65536 names; the next new name raises Overflow.
        if (names.size() > 0xFFFF)
            throw AppError(ErrorCode::Overflow, QStringLiteral("MWNode.[PUT]Icon"),
                           QStringLiteral("Overflow: too many image keys."));
        names.push_back(name);
        return *places.insert(name, quint16(names.size() - 1));
    }
};

IconNames &Icons()
{
    // A function-local static, built on first use and shared by every node.
    static IconNames icons;
    return icons;
}

// Every packed key has the top bit set, so it is never 0, which stands for "no packed key".
constexpr quint64 kPackedMark = quint64(1) << 63;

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
        // One non-ASCII unit on either side switches the whole comparison to upper-cased copies,
        // including the units already compared.
        if (x >= 0x80 || y >= 0x80) {
            const QString ua = a.toUpper();
            const QString ub = b.toUpper();
            return ua == ub ? 0 : ua > ub ? 1 : -1;
        }
        // Only a to z change, down by 32: 'a' (0x61) becomes 'A' (0x41).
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

MWNodes::MWNodes(MWNode *owner) : m_owner(owner) {}

MWNodes::~MWNodes()
{
    // Every child is cleared and unregistered, which drops its tree and parent pointers.
    RemoveAll();
}

MWNode &MWNodes::Item(int idx) const
{
    // Example: with 3 children, 3 and -1 raise OutOfRange and 0 to 2 are valid.
    if (idx < 0 || idx >= Count())
        throw AppError(ErrorCode::OutOfRange, QStringLiteral("MWNodes.Item"),
                       QStringLiteral("Subscript out of range: no node %1 among %2.").arg(idx).arg(Count()));
    return *m_nodes[size_t(idx)];
}

void MWNodes::AddNode(const MWNodePtr &aNode)
{
    if (!aNode)
        Fail(ErrorCode::NoObject, "MWNodes.AddNode", "Object variable not set.");
    Insert(aNode);
}

void MWNodes::Insert(MWNodePtr aNode)
{
    // The owner's checks and the registration come before the vector changes, so a refused node
    // leaves the collection untouched.
    if (m_owner)
        m_owner->ChildAdding(aNode);
    // Outside a sorted tree the node is appended without comparing, so any collection that already
    // had nodes loses its known order.
    if (!aNode->Sorted()) {
        if (!m_nodes.empty())
            m_order = Order::Unknown;
        m_nodes.push_back(std::move(aNode));
        return;
    }
    // After every node that compares equal: the first one that sorts after it.
    const auto after = [](const MWNodePtr &e, const MWNodePtr &node) { return e->Compare(*node) > 0; };
    // An Unknown order is settled once by a full check; after that Sorted uses a binary search and
    // Unsorted a linear scan.
    if (m_order == Order::Unknown)
        m_order = std::is_sorted(m_nodes.begin(), m_nodes.end(),
                                 [](const MWNodePtr &a, const MWNodePtr &b) { return a->Compare(*b) < 0; })
                      ? Order::Sorted
                      : Order::Unsorted;
    // Either way the node lands after all its equals: among A, B, B, C a new B goes between the
    // second B and C.
    const auto place =
        m_order == Order::Sorted
            ? std::upper_bound(m_nodes.begin(), m_nodes.end(), aNode,
                               [&](const MWNodePtr &node, const MWNodePtr &e) { return after(e, node); })
            : std::find_if(m_nodes.begin(), m_nodes.end(), [&](const MWNodePtr &e) { return after(e, aNode); });
    m_nodes.insert(place, std::move(aNode));
}

MWNodePtr MWNodes::RemoveNode(MWNode &aNode, bool DontClearNode)
{
    // The lookup is by address, so only this very node matches, not one that compares equal.
    const int idx = IndexOf(aNode);
    if (idx < 0)
        Fail(ErrorCode::NodeNotInCollection, "MWNodes.RemoveNode", "Node to be removed does not exist in collection.");
    return Remove(idx, DontClearNode);
}

MWNode &MWNodes::AddItem(const QString &Name, const QString &Key, const QString &IconOpen, const QString &IconClosed,
                         bool IsDocument, bool isStyle)
{
    // Create goes through every setter, so a bad key or conflicting flags raise before the node is
    // added.
    const MWNodePtr node = MWNode::Create(Name, Key, IconOpen, IconClosed, IsDocument, isStyle);
    AddNode(node);
    return *node;
}

MWNode &MWNodes::AddPacked(const QString &Name, quint64 packedKey, quint16 iconOpen, quint16 iconClosed,
                           bool IsDocument, bool isStyle)
{
    // The fields below are written directly, bypassing the setters, so the document-and-style
    // conflict is checked here by hand.
    if (IsDocument && isStyle)
        Fail(ErrorCode::NodeConflict, "MWNode.[PUT]IsStyle", kBoth);
    MWNodePtr node = std::make_shared<MWNode>();
    MWNode &added = *node;
    added.m_name = Name;
    added.m_packedKey = packedKey;
    added.m_iconOpen = iconOpen;
    added.m_iconClosed = iconClosed;
    added.m_isDocument = IsDocument;
    added.m_isStyle = isStyle;
    Insert(std::move(node));
    return added;
}

MWNodePtr MWNodes::Remove(int idx, bool DontClearNode)
{
    // Item is called only for its range check; its result is dropped.
    Item(idx); // the index check
    // This copy of the pointer keeps the node alive after the erase, until the caller drops it.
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
    // The vector is swapped out first, so the collection is already empty while each node is
    // cleared and unregistered.
    nodes.swap(m_nodes);
    // An empty collection counts as sorted.
    m_order = Order::Sorted;
    for (const MWNodePtr &node : nodes) {
        node->Clear();
        if (m_owner)
            m_owner->ChildRemoved(*node);
    }
}

void MWNodes::Sort()
{
    // stable_sort keeps equal nodes in their current order.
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

quint64 MWNode::PackedKey(QStringView key)
{
    // "K:id" or "K:id:v", id in plain decimal (no sign but "-", no leading zero) within 32 bits.
    const qsizetype n = key.size();
    // Example: "R:12:3" packs the mark, 'R' shifted by 40, 4 shifted by 32 and 12. "R:012" and
    // "R:-0" give 0 and are kept as text keys.
    if (n < 3 || key[0] < u'A' || key[0] > u'Z' || key[1] != u':')
        return 0;
    qsizetype i = 2;
    const bool negative = key[i] == u'-';
    if (negative)
        ++i;
    const qsizetype digits = i;
    qint64 id = 0;
    // At most 11 digits are read, so id cannot overflow qint64 before the 32-bit range check. A
    // longer run fails at the suffix check below.
    while (i < n && key[i] >= u'0' && key[i] <= u'9' && i - digits < 11)
        id = id * 10 + (key[i++].unicode() - u'0');
    const qsizetype length = i - digits;
    if (length == 0 || (length > 1 && key[digits] == u'0') || (negative && id == 0))
        return 0;
    if (negative)
        id = -id;
    if (id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max())
        return 0;
    quint64 view = 0; // 0: none; else the digit plus one
    if (i < n) {
        if (i + 2 != n || key[i] != u':' || key[i + 1] < u'0' || key[i + 1] > u'9')
            return 0;
        // The view digit is stored plus one, so 0 means no view and "K:5:0" stores 1.
        view = quint64(key[i + 1].unicode() - u'0') + 1;
    }
    // Layout: bit 63 is the mark, bits 40 to 47 the letter, 32 to 39 the view plus one, and 0 to
    // 31 the id's two's-complement bits.
    return kPackedMark | (quint64(key[0].unicode()) << 40) | (view << 32) | quint32(qint32(id));
}

quint64 MWNode::PackKey(char kind, qint64 id, int view)
{
    // Refuses anything PackedKey could not produce; any negative view means none.
    if (kind < 'A' || kind > 'Z' || id < std::numeric_limits<qint32>::min() || id > std::numeric_limits<qint32>::max()
        || view > 9)
        return 0;
    const quint64 viewPart = view < 0 ? 0 : quint64(view) + 1;
    return kPackedMark | (quint64(quint8(kind)) << 40) | (viewPart << 32) | quint32(qint32(id));
}

quint16 MWNode::IconPlace(const QString &icon)
{
    return Icons().PlaceOf(icon);
}

const QString &MWNode::IconName(quint16 place)
{
    return Icons().names[place];
}

QString MWNode::Key() const
{
    if (!m_packedKey)
        return m_textKey ? *m_textKey : QString(QLatin1String(""));
    // 24 chars hold the letter, a colon, at most 11 for a signed 32-bit id, a colon and the digit.
    char text[24];
    char *end = text;
    *end++ = char((m_packedKey >> 40) & 0x7F);
    *end++ = ':';
    // The low 32 bits are read back as signed, so "K:-7" comes back as it was.
    end = std::to_chars(end, text + sizeof text, qint32(quint32(m_packedKey))).ptr;
    if (const int view = int((m_packedKey >> 32) & 0xFF)) {
        *end++ = ':';
        *end++ = char('0' + view - 1);
    }
    return QString::fromLatin1(text, end - text);
}

const QString &MWNode::IconOpen() const
{
    return Icons().names[m_iconOpen];
}

const QString &MWNode::IconClosed() const
{
    return Icons().names[m_iconClosed];
}

void MWNode::SetIconOpen(const QString &NewIcon)
{
    m_iconOpen = Icons().PlaceOf(NewIcon);
}

MWNode::~MWNode()
{
    // Children go before the rest of the node, while their back references still hold.
    m_children.reset();
}

void MWNode::SetName(const QString &newName)
{
    // An equal name returns early and spares a re-sort.
    if (newName == m_name)
        return;
    m_name = newName;
    // In a sorted tree the whole sibling list is re-sorted; otherwise the parent's collection is
    // only told that its order changed.
    if (m_parent && Sorted())
        m_parent->Children().Sort();
    else
        SortKeyChanged();
}

void MWNode::SetIconClosed(const QString &NewIcon)
{
    const quint16 place = Icons().PlaceOf(NewIcon);
    if (place == m_iconClosed)
        return;
    m_iconClosed = place;
    SortKeyChanged();
}

void MWNode::SortKeyChanged()
{
    if (m_parent && m_parent->m_children)
        m_parent->m_children->OrderChanged();
}

void MWNode::SetKey(const QString &NewKey)
{
    // A key can change only outside a tree, because the tree registers nodes by key.
    if (m_tree)
        Fail(ErrorCode::NodeInTree, "MWNode.[PUT]Key", kInTree);
    // A key that does not pack gives 0 and is kept as text; an empty key keeps neither form.
    m_packedKey = PackedKey(NewKey);
    m_textKey.reset();
    if (!m_packedKey && !NewKey.isEmpty())
        m_textKey = std::make_unique<QString>(NewKey);
}

void MWNode::SetTree(MWTree *aTree)
{
    // Moving straight from one tree to another is refused, while nullptr or the same tree is
    // accepted. The whole subtree follows.
    if (m_tree && aTree && aTree != m_tree)
        Fail(ErrorCode::NodeInTree, "MWNode.[PUT]Tree", kInTree);
    m_tree = aTree;
    if (m_children) {
        for (const MWNodePtr &child : *m_children)
            child->SetTree(aTree);
    }
}

void MWNode::SetIsDocument(bool isDoc)
{
    // Once a node has children, its document flag cannot change at all, not even to false.
    if (HasChildren())
        Fail(ErrorCode::DocumentChildren, "MWNode.[PUT]IsDocument", kDocumentChildren);
    if (isDoc && m_isStyle)
        Fail(ErrorCode::NodeConflict, "MWNode.[PUT]IsDocument", kBoth);
    if (isDoc != m_isDocument)
        SortKeyChanged();
    m_isDocument = isDoc;
}

void MWNode::SetIsStyle(bool IsSt)
{
    if (IsSt && m_isDocument)
        Fail(ErrorCode::NodeConflict, "MWNode.[PUT]IsStyle", kBoth);
    if (IsSt != m_isStyle)
        SortKeyChanged();
    m_isStyle = IsSt;
}

MWNodes &MWNode::Children()
{
    if (m_isDocument)
        Fail(ErrorCode::DocumentChildren, "MWNode.[GET]Children", kDocumentChildren);
    // Asking for Children creates the collection, so HasChildren-style checks should not rely on
    // calling this.
    if (!m_children)
        m_children = std::make_unique<MWNodes>(this);
    return *m_children;
}

void MWNode::SetParent(MWNode *aNode)
{
    // A parent can be cleared, or set when there is none; setting one over another raises.
    if (m_parent && aNode)
        Fail(ErrorCode::NodeConflict, "MWNode.[PUT]Parent", "Node already has a parent.");
    // ChildRemoved clears the tree before the parent because this check would otherwise raise.
    if (m_tree)
        Fail(ErrorCode::NodeInTree, "MWNode.[PUT]Parent", kInTree);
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
    // Icons compare by name rather than by place, so the order does not depend on which icon was
    // seen first.
    if (m_iconClosed != anotherNode.m_iconClosed)
        return IconClosed() > anotherNode.IconClosed() ? 1 : -1;
    return CompareUpper(m_name, anotherNode.m_name);
}

bool MWNode::Sorted() const
{
    // A node outside a tree is never kept sorted.
    return m_tree && m_tree->Sorted();
}

void MWNode::ChildAdding(const MWNodePtr &aNode)
{
    // These checks come before registration, so a node that is still attached elsewhere is refused
    // without touching the tree.
    if (aNode->m_parent)
        Fail(ErrorCode::NodeConflict, "MWNode.[PUT]Parent", "Node already has a parent.");
    if (aNode->m_tree)
        Fail(ErrorCode::NodeInTree, "MWNode.[PUT]Parent", kInTree);
    // The keys first: a key the tree has already refuses the node before anything changed.
    if (m_tree)
        m_tree->RegisterFree(*aNode);
    // The parent is set before SetTree, which then carries the tree down the node's own subtree.
    aNode->m_parent = this;
    aNode->SetTree(m_tree);
}

void MWNode::ChildRemoved(MWNode &aNode)
{
    // Unregistration comes first, while the node still carries its tree.
    if (m_tree)
        m_tree->RemoveNode(aNode);
    aNode.SetTree(nullptr);
    aNode.SetParent(nullptr);
}
