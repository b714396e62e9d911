#pragma once
// The recipe tree: every folder, style and recipe of a recipe database as one tree of
// MWNode under node keys (library/NodeKey.h), with a key index that finds any node.
//
// Main database:                          Exchange file:
//   X:DB "Recipe Database"                  X:DB
//     F:-1 "All Recipes"   R:id:0             F:-1   R:id:0
//     X:STYLE "By Style"                      X:STYLE
//       G:-1 "All Styles"                       S:0:0 "(None)"   R:id:1
//         S:0:0 "(None)"   R:id:1               S:<style name>:1 R:id:2
//         S:id:0           R:id:1
//       G:0 "My Style Folders"
//         G:id ... S:id:1  R:id:2
//         S:0:1 "(None)"   R:id:2
//         S:id:1           R:id:2
//     F:0 "My Recipe Folders"
//       F:id ...           R:id:3
//
// The application-wide tree is gTree (CreateRecipeTree, DestroyRecipeTree); the
// library operations keep it in step with the main database.
#include "library/MWNode.h"

#include <QHash>
#include <QString>

class Database;
class QTreeWidget;
class QTreeWidgetItem;

class MWTree
{
public:
    MWTree() = default;
    ~MWTree();
    MWTree(const MWTree &) = delete;
    MWTree &operator=(const MWTree &) = delete;

    bool Sorted() const { return m_sorted; }
    void SetSorted(bool isSorted) { m_sorted = isSorted; }

    // A parentless node becomes the root (-4 when there is one); a node with a parent is
    // registered with its subtree (-5 when there is no root). Collections call this
    // themselves; callers use it only for the root.
    void AddNode(const MWNodePtr &aNode);
    // Unregisters the node and its subtree (-5 when the key is not this node's).
    void RemoveNode(MWNode &aNode);
    MWNode &AddItem(const QString &Name, const QString &Key, const QString &IconOpen, const QString &IconClosed,
                    bool IsDocument, bool isStyle);
    bool NodeExists(const QString &aKey) const { return Nodes(aKey) != nullptr; }
    // The node of the key, or nullptr.
    MWNode *Nodes(const QString &aKey) const;
    // The node of the key; raises AppError (35601, "Element not found") when there is none.
    MWNode &Node(const QString &aKey) const;
    MWNode *Root() const { return m_root.get(); }
    int NodeCount() const { return int(m_byNumber.size() + m_byText.size()); }
    // Empties the tree; the database it was loaded from stays referenced.
    void Clear();

    // Loads the tree from aDB, or from the main database when aDB is null. The main
    // database gives the main shape, any other one the exchange-file shape. Database
    // errors pass to the caller; the tree then holds what was loaded so far.
    void InitFromDatabase(Database *aDB = nullptr);
    Database *DB() const { return m_db; }

    // Copies part of the tree into a tree view (tType 0 whole tree, 1 "By Style" without
    // "(None)", 2 without "By Style", 3 "My Recipe Folders", 4 "My Style Folders" without
    // "(None)"; another mode leaves the view as it is).
    void PopulateTreeView(QTreeWidget *tv, int tType = 0, bool showRoot = true, bool includeStyles = true,
                          bool includeRecipes = false) const;
    void PopulateTreeViewForRecipeTree(QTreeWidget *tv) const { PopulateTreeView(tv, 0, true, true, true); }
    void PopulateTreeViewForRecipeExplorer(QTreeWidget *tv) const { PopulateTreeView(tv, 0, true, true, false); }
    void PopulateTreeViewForStyleList(QTreeWidget *tv) const { PopulateTreeView(tv, 1, false, false, false); }
    void PopulateTreeViewWithStyleFolders(QTreeWidget *tv) const { PopulateTreeView(tv, 4, true, false, false); }
    void PopulateTreeViewWithRecipeFolders(QTreeWidget *tv) const { PopulateTreeView(tv, 3, true, false, false); }

private:
    friend class MWNode;
    void CheckKeysFree(const MWNode &aNode) const;
    void RegisterNode(MWNode &aNode);
    // Registers the node with its subtree, or raises the duplicate-key error having
    // changed nothing.
    void RegisterFree(MWNode &aNode);
    void UnregisterNode(MWNode &aNode);

    // The slot of the node's key in the index (made empty when it was not there).
    MWNode *&Slot(const MWNode &aNode);
    MWNode *Registered(const MWNode &aNode) const;
    void Unregister(const MWNode &aNode);

    Database *m_db = nullptr;
    // The key index: keys of the usual form by their packed number, others by text.
    QHash<quint64, MWNode *> m_byNumber;
    QHash<QString, MWNode *> m_byText;
    MWNodePtr m_root;
    bool m_sorted = true;
};

// The application-wide tree, from CreateRecipeTree to DestroyRecipeTree; nullptr outside.
extern MWTree *gTree;
// Makes gTree and loads it from the main database; on failure there is no tree and the
// error passes to the caller.
void CreateRecipeTree();
void DestroyRecipeTree();

// Tree views made by PopulateTreeView carry the node key in each item.
QTreeWidgetItem *MakeTreeItem(const MWNode &node);
QString ItemKey(const QTreeWidgetItem *item);
QTreeWidgetItem *FindTreeItem(QTreeWidget *tv, const QString &key);
// A new folder (CreateFolder, with its messages) inside the folder of parent, added under
// parent, which is opened; null when no folder was made.
QTreeWidgetItem *AddNewFolderItem(QTreeWidgetItem *parent);
// Gives a tree-view item its node's open image (expanded) or closed image (collapsed).
void ShowNodeImage(QTreeWidgetItem *item, const MWTree *tree, bool expanded);
