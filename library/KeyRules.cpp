// The rules windows ask before they offer a rename, a delete, a new folder or a drop.
#include "library/LibraryOpsSupport.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"

#include <algorithm>

namespace {

bool IsUserFolder(const NodeKey &k)
{
    // ID 0 is the fixed top folder of each kind, which is no user folder.
    return (k.kind == u'F' || k.kind == u'G') && k.id > 0;
}

// "My Recipe Folders", "My Style Folders" or a user folder of that kind.
bool IsFolderTarget(const NodeKey &k, QChar kind)
{
    // ID 0, the fixed top folder, counts here; negative IDs do not.
    return k.kind == kind && k.id >= 0;
}

} // namespace

bool IsEditableKey(const QString &key)
{
    const std::optional<NodeKey> k = ParseNodeKey(key);
    if (!k)
        return false;
    // Every recipe and every user folder can be renamed; a style can too unless its ID is 0, e.g.
    // "S:0" cannot.
    return IsUserFolder(*k) || k->kind == u'R' || (k->kind == u'S' && k->id != 0);
}

bool CanDeleteKey(const QString &key)
{
    // Deleting follows the same rule as renaming.
    return IsEditableKey(key);
}

bool CanHoldFolders(const QString &key)
{
    const std::optional<NodeKey> k = ParseNodeKey(key);
    // Both kinds count, the fixed top folders included.
    return k && (IsFolderTarget(*k, u'F') || IsFolderTarget(*k, u'G'));
}

bool CanDrop(const QString &draggedKey, const QString &targetKey)
{
    const std::optional<NodeKey> d = ParseNodeKey(draggedKey);
    const std::optional<NodeKey> t = ParseNodeKey(targetKey);
    // System nodes and "(None)" never move; nothing drops on itself.
    if (!d || !t || !IsEditableKey(draggedKey) || draggedKey == targetKey)
        return false;
    // A recipe folder moves into a recipe folder, a style or style folder into a style folder, and
    // a recipe into a recipe folder or onto a style node.
    switch (d->kind.unicode()) {
    case 'F':
        return IsFolderTarget(*t, u'F');
    case 'G':
    case 'S':
        return IsFolderTarget(*t, u'G');
    case 'R':
        return IsFolderTarget(*t, u'F') || t->kind == u'S';
    default:
        return false;
    }
}

bool CanDropAll(const QStringList &draggedKeys, const QString &targetKey)
{
    // An empty list is refused; otherwise one refused key refuses the whole drop.
    return !draggedKeys.isEmpty() && std::all_of(draggedKeys.begin(), draggedKeys.end(), [&](const QString &key) {
        return CanDrop(key, targetKey);
    });
}

QStringList DraggedKeys(const QString &dragText)
{
    // Text "F:3\r\nR:5\n" becomes "F:3" and "R:5": empty lines are skipped and the trim removes
    // the carriage return.
    QStringList keys = dragText.split(u'\n', Qt::SkipEmptyParts);
    for (QString &key : keys)
        key = key.trimmed();
    return keys;
}

bool IsAncestor(const MWNode &A, const MWNode &B)
{
    // The walk starts at A itself, so A counts as its own ancestor when the keys match.
    for (const MWNode *node = &A; node; node = node->Parent()) {
        if (node->Key() == B.Key())
            return true;
    }
    return false;
}

bool IsSubFolder(const QString &keyA, const QString &keyB)
{
    const MWTree &tree = LibraryOps::Tree();
    // True when keyA's node lies inside keyB's node or is that node.
    return IsAncestor(tree.Node(keyA), tree.Node(keyB));
}
