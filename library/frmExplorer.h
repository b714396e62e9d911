#pragma once
// The recipe explorer: the recipe library as two views, each a folder tree beside a
// list. The Recipes view (0) shows the system nodes, recipe folders, style folders and
// styles, and lists the recipes of the node chosen; the Styles view (1) shows the style
// folders and lists their styles. Recipes, styles and folders are opened, renamed,
// deleted, made and moved (by dragging onto a tree node) through the library operations,
// which keep gTree and the main window in step; the explorer rebuilds its controls from
// gTree afterwards.
//
// A caller sets ViewType, ArrangeKey and ArrangeOrder (the remembered view, shared with
// the open/save dialog), shows it modally, reads the three back and opens the recipes
// of RecipesToOpen (Open closes the explorer).
#include "library/HookedViews.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class LibraryListView;
class QAction;
class QFrame;
class QMenu;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmExplorer : public QDialog
{
    Q_OBJECT
public:
    explicit frmExplorer(QWidget *parent = nullptr);
    ~frmExplorer() override;

    QFrame *Frame1 = nullptr;
    QRadioButton *optRecipes = nullptr;
    QRadioButton *optStyles = nullptr;
    // Index 0 the Recipes view, 1 the Styles view; only the pair of the view shown is visible.
    HookedView<QTreeWidget> *treeFolders[2] = {};
    LibraryListView *lvNames[2] = {};
    QWidget *Splitter = nullptr;

    // The lists' pop-up menu.
    QMenu *mnuPopupList = nullptr;
    QAction *mnuOpen = nullptr;
    QAction *mnuLargeIcons = nullptr;
    QAction *mnuSmallIcons = nullptr;
    QAction *mnuList = nullptr;
    QAction *mnuDetails = nullptr;
    QList<QAction *> mnuArrangeBy; // by list column, 0 to 13
    QAction *mnuLineUp = nullptr;
    QAction *mnuRename = nullptr;
    QAction *mnuDelete = nullptr;
    QAction *mnuNewStyle = nullptr;
    // The trees' pop-up menu.
    QMenu *mnuPopupTree = nullptr;
    QAction *mnuRenameFolder = nullptr;
    QAction *mnuDeleteFolder = nullptr;
    QAction *mnuNewFolder = nullptr;

    // 0 large icons, 1 small icons, 2 list, 3 details, for both lists (held to that range).
    int ViewType() const { return m_viewType; }
    void SetViewType(int view);
    // The column both lists are arranged by (0 to 13) and the order (0 ascending, 1 descending).
    int ArrangeKey() const { return m_arrangeKey; }
    void SetArrangeKey(int column);
    int ArrangeOrder() const { return m_arrangeOrder; }
    void SetArrangeOrder(int order);
    // The recipes Open chose, in list order.
    QStringList RecipesToOpen() const { return m_recipesToOpen; }

    // The view shown (0 or 1); the view the last command came from.
    int ShownView() const;
    int CmdView() const { return m_cmdView; }
    // The key of the node whose contents a view's list shows ("" for none).
    QString ListKey(int view) const { return m_listKey[view]; }
    // The key of the tree node marked as a drop target ("" for none).
    QString DropHighlight(int view) const;

    void ShowView(int view);
    // Rebuilds a view's tree from gTree and selects the node of key (empty: the one
    // selected before); a key it no longer holds leaves nothing selected and the list empty.
    void RefreshTree(int view, const QString &key);
    // Refills a view's list from its tree's selected node and selects exactly the row of
    // key (empty: the row selected before), unless the list shows that node already and
    // force is off.
    void FillList(int view, const QString &key, bool force);
    void Arrange(int column, int order);
    void mnuLineUp_Click();
    void lvNames_ColumnClick(int column);

    // Commands (the view they work on is CmdView()).
    void ShowListPopup(int view, const QPoint &globalPos);
    void ShowTreePopup(int view, const QPoint &globalPos);
    void mnuOpen_Click();
    void mnuDelete_Click();
    void mnuDeleteFolder_Click();
    void mnuRename_Click();
    void mnuRenameFolder_Click();
    void mnuNewFolder_Click();
    void mnuNewStyle_Click();

    // The splitter follows the mouse while its left button is held on it (window x, pixels);
    // the trees keep their share of the width when the window is resized.
    void SplitterMoveTo(int x);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class DragSource { None, List, Tree };

    void BuildControls();
    void BuildMenus();
    void HookView(int view);
    void ArrangeOptionButtons();
    // The first size: every node of either tree whole beside the lists, within the screen.
    void FitToNames();
    // The splitter's centre at x (window pixels) within its limits, the trees and lists beside it.
    void PlaceSplitter(int x);
    void ListNodeContents(int view, QTreeWidgetItem *node, bool force);
    // After a change of a style (S) or style folder (G), the other view follows.
    void RefreshOtherView(int view, QChar kind, bool refill);
    bool CanOpenKeys(const QStringList &keys) const;
    QStringList SelectedKeys(int view) const;
    void EditStyleOf(const QString &key);
    bool RenameLabel(int view, const QString &key, const QString &text);
    void ReportDeleteFailure(int view, const QString &what);

    // Drag and drop (library/ExplorerDragDrop.cpp).
    void HookDragAndDrop(int view);
    QString TreeDragStart(int view);
    Qt::DropAction TreeDragOver(int view, const QString &payload, const QPoint &pos);
    void TreeDrop(int view, const QString &payload);
    void SetDropItem(int view, QTreeWidgetItem *item);
    void DragEnded(int view);

    int m_viewType = 2;
    int m_arrangeKey = 0;
    int m_arrangeOrder = 0;
    QString m_listKey[2];
    int m_cmdView = 0;
    bool m_dragging = false;
    bool m_refreshing = false;
    int m_rightMargin = 0;
    int m_bottomMargin = 0;
    double m_treeShare = 0; // where the splitter's centre lies between the trees' left and the lists' right edge
    DragSource m_dragSource = DragSource::None;
    QTreeWidgetItem *m_downNode = nullptr;
    QTreeWidgetItem *m_dropItem[2] = {};
    QStringList m_recipesToOpen;
};
