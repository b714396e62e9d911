#pragma once
// The style-folder pane of the style chooser: a tree of style folders whose items carry
// their node key ("G:-1" all styles, "G:0" the top of the style folders, "G:" + FOLDERS ID).
#include <QString>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

constexpr int NodeKeyRole = Qt::UserRole;

// Fills the pane with "All Styles" and "My Style Folders". The user's style folders come
// below the latter once the application's recipe tree can provide them.
void PopulateStyleFolderTree(QTreeWidget &tree);

// The item of a node key, or null.
QTreeWidgetItem *FindNode(QTreeWidget &tree, const QString &key);
