// The recipe explorer's window: controls and layout, the two views, the splitter, the
// filling and arranging of the lists, and keeping both views in step after a change.
#include "library/frmExplorer.h"

#include "library/LibraryErrorBox.h"
#include "library/LibraryHelp.h"
#include "library/LibraryList.h"
#include "library/ListViewMenus.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/Twips.h"
#include "platform/ViewSizes.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace {

// What each view's list holds: recipes (view 0) or styles (view 1).
int ListFlags(int view)
{
    return view == 0 ? ListRecipes : ListStyles;
}

// Keys of every expanded item, found breadth-first over the whole tree, collapsed subtrees
// included; RefreshTree opens the same nodes again after rebuilding.
QSet<QString> ExpandedKeys(QTreeWidget *tree)
{
    QSet<QString> keys;
    QList<QTreeWidgetItem *> pending;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        pending.append(tree->topLevelItem(i));
    for (qsizetype next = 0; next < pending.size(); ++next) {
        QTreeWidgetItem *item = pending.at(next);
        if (item->isExpanded())
            keys.insert(ItemKey(item));
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
    return keys;
}

void ExpandAncestors(QTreeWidgetItem *item)
{
    // Opens every ancestor but not the item itself, so the item can be seen; a null item opens
    // nothing.
    for (QTreeWidgetItem *p = item ? item->parent() : nullptr; p; p = p->parent())
        p->setExpanded(true);
}

} // namespace

frmExplorer::frmExplorer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExplorer"));
    setWindowTitle(QStringLiteral("Recipe Explorer"));
    setSizeGripEnabled(true);
    BuildControls();
    BuildMenus();
    for (int v = 0; v < 2; ++v) {
        SetupRecipeColumns(*lvNames[v]);
        HookView(v);
        HookDragAndDrop(v);
    }
    // Empty keys: there is no current item yet, so none is chosen.
    RefreshTree(0, QString());
    RefreshTree(1, QString());
    for (const QString &key : {Keys::Root, Keys::MyRecipeFolders}) {
        if (QTreeWidgetItem *item = FindTreeItem(treeFolders[0], key))
            item->setExpanded(true);
    }
    if (QTreeWidgetItem *item = FindTreeItem(treeFolders[1], Keys::MyStyleFolders))
        item->setExpanded(true);
    // Each view starts on its folders node; m_refreshing keeps currentItemChanged from listing it,
    // and the forced FillList lists it once.
    const QString start[] = {Keys::MyRecipeFolders, Keys::MyStyleFolders};
    for (int v = 0; v < 2; ++v) {
        m_refreshing = true;
        treeFolders[v]->setCurrentItem(FindTreeItem(treeFolders[v], start[v]));
        m_refreshing = false;
        FillList(v, QString(), true);
    }
    // The stored view type applies to both lists once they are filled; the window then widens to
    // the names and shows the recipes.
    SetViewType(m_viewType);
    FitToNames();
    ShowView(0);
}

frmExplorer::~frmExplorer() = default;

void frmExplorer::BuildControls()
{
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    optRecipes = new QRadioButton(QStringLiteral("Recipes"), Frame1);
    optRecipes->setObjectName(QStringLiteral("optRecipes"));
    optStyles = new QRadioButton(QStringLiteral("Styles"), Frame1);
    optStyles->setObjectName(QStringLiteral("optStyles"));
    Splitter = new QWidget(this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setCursor(Qt::SizeHorCursor);
    Splitter->installEventFilter(this);
    for (int v = 0; v < 2; ++v) {
        treeFolders[v] = new HookedView<QTreeWidget>(this);
        treeFolders[v]->setObjectName(QStringLiteral("treeFolders%1").arg(v));
        treeFolders[v]->setHeaderHidden(true);
        treeFolders[v]->setEditTriggers(QAbstractItemView::NoEditTriggers); // only Rename and New Folder edit
        treeFolders[v]->viewport()->installEventFilter(this);
        FitTreeColumn(*treeFolders[v]);
        lvNames[v] = new LibraryListView(this);
        lvNames[v]->setObjectName(QStringLiteral("lvNames%1").arg(v));
        lvNames[v]->SetMultiSelect(true);
    }

    // The design (twips): inner area 6840 x 4770.
    Frame1->setGeometry(TwipsRect(30, 0, 2820, 585));
    optRecipes->setGeometry(TwipsRect(225, 165, 915, 345));
    optStyles->setGeometry(TwipsRect(1515, 165, 825, 345));
    // Captions wider in this font than in the design keep their whole text.
    for (QRadioButton *option : {optRecipes, optStyles})
        option->resize(std::max(option->width(), option->sizeHint().width()), option->height());
    Splitter->setGeometry(TwipsRect(2850, 45, 60, 4635));
    for (int v = 0; v < 2; ++v) {
        treeFolders[v]->setGeometry(TwipsRect(30, 660, 2820, 4020));
        lvNames[v]->setGeometry(TwipsRect(2925, 45, 3885, 4635));
    }
    resize(TwipsToPixelsX(6840), TwipsToPixelsY(4770));
    // Margins measured from the design; resizeEvent keeps the lists' right and bottom edges this
    // far from the window's edges.
    m_rightMargin = width() - lvNames[0]->geometry().right() - 1;
    m_bottomMargin = height() - lvNames[0]->geometry().bottom() - 1;

    // The handlers read the database and the recipe tree: a failure is reported.
    connect(optRecipes, &QRadioButton::clicked, this, Guarded(LibraryErrorBox(), [this] { ShowView(0); }));
    connect(optStyles, &QRadioButton::clicked, this, Guarded(LibraryErrorBox(), [this] { ShowView(1); }));
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The help topic follows the shown view's option caption.
    connect(help, &QShortcut::activated, this,
            [this] { ShowLibraryHelp(objectName(), ShownView() == 0 ? optRecipes->text() : optStyles->text()); });
}

void frmExplorer::HookView(int v)
{
    HookedView<QTreeWidget> *tree = treeFolders[v];
    LibraryListView *list = lvNames[v];
    // Icons follow opening and closing; with no gTree ShowNodeImage changes nothing.
    connect(tree, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) { ShowNodeImage(item, gTree, true); });
    connect(tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) { ShowNodeImage(item, gTree, false); });
    // A node chosen with the mouse or the keys shows its contents.
    connect(tree, &QTreeWidget::currentItemChanged, this, Guarded(LibraryErrorBox(), [this, v](QTreeWidgetItem *item) {
                // m_refreshing is set while a tree is rebuilt or set up, so the moving current
                // item does not list anything then; otherwise a node already listed is not listed
                // again.
                if (!m_refreshing)
                    ListNodeContents(v, item, false);
            }));
    // From the keyboard the menu opens at the tree's corner for the current item; a right-click on
    // an item first makes it current and refreshes the list, and one on empty space leaves the
    // current item as it is.
    tree->contextMenu = [this, v, tree](QContextMenuEvent *e) {
        if (e->reason() == QContextMenuEvent::Keyboard) {
            ShowTreePopup(v, tree->mapToGlobal(QPoint(2, 2)));
            return;
        }
        if (QTreeWidgetItem *item = tree->itemAt(tree->viewport()->mapFromGlobal(e->globalPos()))) {
            tree->setCurrentItem(item);
            FillList(v, QString(), false);
        }
        ShowTreePopup(v, e->globalPos());
    };
    tree->keyPressed = [this, v, tree](QKeyEvent *e) {
        if (e->key() != Qt::Key_Delete)
            return false;
        // Delete is always taken by the tree, but deletes only a current node CanDeleteKey allows;
        // m_cmdView tells the menu handlers which view the command came from.
        if (tree->currentItem() && CanDeleteKey(ItemKey(tree->currentItem()))) {
            m_cmdView = v;
            mnuDeleteFolder_Click();
        }
        return true;
    };
    auto *treeNames = new RenameDelegate(tree);
    // A tree rename passes the item's key (stored under Qt::UserRole, as KeyRole is) and the new
    // text to RenameLabel, whose result decides whether the edit is kept.
    treeNames->accept = [this, v](const QModelIndex &index, const QString &text) {
        return RenameLabel(v, index.data(Qt::UserRole).toString(), text);
    };
    tree->setItemDelegate(treeNames);

    connect(list, &LibraryListView::DblClick, this, Guarded(LibraryErrorBox(), [this, v, list] {
                // A double-click with no row selected does nothing.
                if (list->SelectedRow() < 0)
                    return;
                m_cmdView = v;
                mnuOpen_Click();
            }));
    connect(list, &LibraryListView::ColumnClick, this, &frmExplorer::lvNames_ColumnClick);
    list->contextMenu = [this, v, list](QContextMenuEvent *e) {
        ShowListPopup(v, e->reason() == QContextMenuEvent::Keyboard ? list->mapToGlobal(QPoint(2, 2)) : e->globalPos());
    };
    list->labelEdited = [this, v, list](int row, const QString &text) { return RenameLabel(v, list->Key(row), text); };
    // One key handler serves both list views; with no row selected every key passes on. Return or
    // Enter opens, Delete is taken but deletes only when every selected key may be deleted, and
    // other keys go on to the view.
    auto onKey = [this, v, list](QKeyEvent *e) {
        if (list->SelectedRow() < 0)
            return false;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            m_cmdView = v;
            mnuOpen_Click();
            return true;
        }
        if (e->key() == Qt::Key_Delete) {
            const QStringList keys = SelectedKeys(v);
            if (!keys.isEmpty() && std::all_of(keys.begin(), keys.end(), CanDeleteKey)) {
                m_cmdView = v;
                mnuDelete_Click();
            }
            return true;
        }
        return false;
    };
    list->IconView()->keyPressed = onKey;
    list->DetailView()->keyPressed = onKey;
}

void frmExplorer::BuildMenus()
{
    mnuPopupList = new QMenu(this);
    mnuPopupList->setObjectName(QStringLiteral("mnuPopupList"));
    auto item = [](QMenu *menu, const char *name, const char *text) {
        QAction *a = menu->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    mnuOpen = item(mnuPopupList, "mnuOpen", "&Open");
    mnuPopupList->addSeparator();
    const ListViewMenus menus = AddListViewMenus(
        mnuPopupList, [this](int view) { SetViewType(view); }, [this](int column) { Arrange(column, 0); });
    mnuLargeIcons = menus.LargeIcons;
    mnuSmallIcons = menus.SmallIcons;
    mnuList = menus.List;
    mnuDetails = menus.Details;
    mnuArrangeBy = menus.ArrangeBy;
    mnuLineUp = item(mnuPopupList, "mnuLineUp", "&Line Up Icons");
    mnuPopupList->addSeparator();
    mnuRename = item(mnuPopupList, "mnuRename", "&Rename");
    mnuDelete = item(mnuPopupList, "mnuDelete", "&Delete");
    mnuNewStyle = item(mnuPopupList, "mnuNewStyle", "&New Style");
    // New Style is hidden at first.
    mnuNewStyle->setVisible(false);

    mnuPopupTree = new QMenu(this);
    mnuPopupTree->setObjectName(QStringLiteral("mnuPopupTree"));
    mnuRenameFolder = item(mnuPopupTree, "mnuRenameFolder", "&Rename");
    mnuDeleteFolder = item(mnuPopupTree, "mnuDeleteFolder", "&Delete");
    mnuNewFolder = item(mnuPopupTree, "mnuNewFolder", "&New Folder");

    using Command = void (frmExplorer::*)();
    // Every menu command runs through Guarded, so a failure in any of them is reported in the
    // library's error box.
    const std::pair<QAction *, Command> commands[] = {
        {mnuOpen, &frmExplorer::mnuOpen_Click},
        {mnuLineUp, &frmExplorer::mnuLineUp_Click},
        {mnuRename, &frmExplorer::mnuRename_Click},
        {mnuDelete, &frmExplorer::mnuDelete_Click},
        {mnuNewStyle, &frmExplorer::mnuNewStyle_Click},
        {mnuRenameFolder, &frmExplorer::mnuRenameFolder_Click},
        {mnuDeleteFolder, &frmExplorer::mnuDeleteFolder_Click},
        {mnuNewFolder, &frmExplorer::mnuNewFolder_Click},
    };
    for (const auto &entry : commands) {
        const Command command = entry.second; // clang 14 cannot capture a structured binding
        connect(entry.first, &QAction::triggered, this,
                Guarded(LibraryErrorBox(), [this, command] { (this->*command)(); }));
    }
}

int frmExplorer::ShownView() const
{
    // Styles (1) when optStyles is checked, otherwise recipes (0).
    return optStyles->isChecked() ? 1 : 0;
}

void frmExplorer::ShowView(int view)
{
    (view == 0 ? optRecipes : optStyles)->setChecked(true);
    for (int v = 0; v < 2; ++v) {
        treeFolders[v]->setVisible(v == view);
        lvNames[v]->setVisible(v == view);
    }
}

void frmExplorer::ArrangeOptionButtons()
{
    // The frame's free width is split into three equal gaps: a frame 188 wide with buttons 61 and
    // 55 leaves 72, so gap is 24; Recipes starts a gap plus 50 twips from the left, Styles a gap
    // after it.
    const int gap = int(std::lround((Frame1->width() - optRecipes->width() - optStyles->width()) / 3.0));
    optRecipes->move(gap + TwipsToPixelsX(50), optRecipes->y());
    optStyles->move(optRecipes->x() + optRecipes->width() + gap, optStyles->y());
}

void frmExplorer::FitToNames()
{
    // Starting from the present width means fitting never narrows the trees; the widest need of
    // both trees wins.
    int tree = treeFolders[0]->width();
    for (QTreeWidget *t : treeFolders)
        tree = std::max(tree, TreeWidthForAllItems(*t));
    const int left = treeFolders[0]->x();
    // Room for the tree, the splitter, the list at its present width and the right margin, capped
    // to the screen by WithinScreen.
    const QSize size =
        WithinScreen(*this, QSize(left + tree + Splitter->width() + lvNames[0]->width() + m_rightMargin, height()));
    resize(size);
    for (LibraryListView *list : lvNames)
        list->resize(std::max(0, size.width() - list->x() - m_rightMargin), list->height());
    // Centres the splitter just right of the tree; SplitterMoveTo also records the share the trees
    // take from now on.
    SplitterMoveTo(left + tree + Splitter->width() / 2);
}

void frmExplorer::resizeEvent(QResizeEvent *event)
{
    // The lists follow the window in both directions; the trees only in height here.
    QDialog::resizeEvent(event);
    for (int v = 0; v < 2; ++v) {
        LibraryListView *list = lvNames[v];
        list->resize(std::max(0, width() - list->x() - m_rightMargin),
                     std::max(0, height() - list->y() - m_bottomMargin));
        QTreeWidget *tree = treeFolders[v];
        tree->resize(tree->width(), std::max(0, height() - tree->y() - m_bottomMargin));
    }
    Splitter->resize(Splitter->width(), lvNames[0]->height());
    // The trees grow and shrink with the window as the lists do.
    if (m_treeShare > 0) {
        const int left = treeFolders[0]->x();
        const int right = lvNames[0]->geometry().right() + 1;
        PlaceSplitter(left + int(std::lround(m_treeShare * (right - left))));
    }
}

bool frmExplorer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Splitter) {
        // A cast only where the type says it is a mouse event.
        auto mouse = [event] { return static_cast<const QMouseEvent *>(event); };
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The press grabs the mouse: moves keep coming, also beyond the window's edges.
            if (mouse()->button() == Qt::LeftButton)
                m_dragging = true;
            // Every press, move and release on the splitter is consumed; other event types pass
            // on.
            return true;
        case QEvent::MouseMove:
            if (m_dragging)
                SplitterMoveTo(Splitter->mapTo(this, mouse()->position().toPoint()).x());
            return true;
        case QEvent::MouseButtonRelease:
            if (mouse()->button() == Qt::LeftButton)
                m_dragging = false;
            return true;
        default:
            break;
        }
    }
    // Tree viewport events are only watched, never consumed.
    for (int v = 0; v < 2; ++v) {
        if (watched != treeFolders[v]->viewport())
            continue;
        // The node pressed on is the node a drag from this tree carries.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_downNode = treeFolders[v]->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease)
            m_downNode = nullptr;
    }
    return QDialog::eventFilter(watched, event);
}

void frmExplorer::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Losing activation ends a drag, as the release may come to another window.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_dragging = false;
}

void frmExplorer::SplitterMoveTo(int x)
{
    PlaceSplitter(x);
    const int left = treeFolders[0]->x();
    const int right = lvNames[0]->geometry().right() + 1;
    // The share is taken from where the splitter actually went, after clamping, and skipped when
    // the span is not positive, which avoids dividing by zero.
    if (right > left)
        m_treeShare = double(Splitter->x() + Splitter->width() / 2 - left) / (right - left);
}

void frmExplorer::PlaceSplitter(int x)
{
    // The splitter's centre stays at least 1975 twips right of the trees' left edge and 1000 twips
    // left of the lists' right edge.
    const int lowest = treeFolders[0]->x() + TwipsToPixelsX(1975);
    const int right = lvNames[0]->geometry().right() + 1;
    const int highest = right - TwipsToPixelsX(1000);
    const int p = x < lowest ? lowest : (x > highest ? highest : x);
    Splitter->move(p - Splitter->width() / 2, Splitter->y());
    for (QTreeWidget *tree : treeFolders)
        tree->resize(std::max(0, Splitter->x() - tree->x()), tree->height());
    Frame1->resize(treeFolders[0]->width(), Frame1->height());
    const int left = Splitter->x() + Splitter->width();
    for (LibraryListView *list : lvNames)
        list->setGeometry(left, list->y(), std::max(0, right - left), list->height());
    ArrangeOptionButtons();
}

// ---- Filling the trees and lists ----------------------------------------------------------------

void frmExplorer::RefreshTree(int view, const QString &key)
{
    QTreeWidget *tree = treeFolders[view];
    // An empty key keeps the item current now.
    QString k = key;
    if (k.isEmpty())
        k = ItemKey(tree->currentItem());
    // Read before clear() throws the items away.
    const QSet<QString> expanded = ExpandedKeys(tree);
    m_refreshing = true;
    // The drop item and the pressed node point at items clear() deletes, so both are dropped
    // first.
    SetDropItem(view, nullptr);
    m_downNode = nullptr;
    tree->clear();
    // With no gTree the tree stays empty.
    if (gTree) {
        if (view == 0)
            gTree->PopulateTreeViewForRecipeExplorer(tree);
        else
            gTree->PopulateTreeViewForStyleList(tree);
    }
    for (const QString &open : expanded) {
        if (QTreeWidgetItem *item = FindTreeItem(tree, open))
            item->setExpanded(true);
    }
    // The same key is looked up in the rebuilt tree and its ancestors are opened so it can be
    // seen; without it the selection is cleared.
    QTreeWidgetItem *selected = k.isEmpty() ? nullptr : FindTreeItem(tree, k);
    ExpandAncestors(selected);
    tree->setCurrentItem(selected);
    if (!selected)
        tree->clearSelection();
    m_refreshing = false;
    // A node that was selected but is gone leaves no current item, so the list is emptied and
    // forgotten.
    if (!k.isEmpty() && !selected)
        FillList(view, QString(), false);
}

void frmExplorer::FillList(int view, const QString &key, bool force)
{
    LibraryListView *list = lvNames[view];
    QString k = key;
    // The row to select again defaults to the one selected now; it is found again by key after
    // refilling, since the row may have moved.
    if (k.isEmpty())
        k = list->Key(list->SelectedRow());
    ListNodeContents(view, treeFolders[view]->currentItem(), force);
    list->SelectRow(k.isEmpty() ? -1 : list->RowOfKey(k));
}

void frmExplorer::ListNodeContents(int view, QTreeWidgetItem *node, bool force)
{
    LibraryListView *list = lvNames[view];
    // No node: an empty list.
    if (!node) {
        list->SetRows({});
        // The list shows no node now, so choosing the last one shown fills it again.
        m_listKey[view].clear();
        return;
    }
    const QString key = ItemKey(node);
    // The same node, unforced, keeps the list, its selection and its order as they are.
    if (key == m_listKey[view] && !force)
        return;
    m_listKey[view] = key;
    FillFolderView(*list, key, ListFlags(view));
    AutoSizeColumns(*list, *this);
    // Each refill applies the stored arrangement again.
    Arrange(m_arrangeKey, m_arrangeOrder);
}

void frmExplorer::RefreshOtherView(int view, QChar kind, bool refill)
{
    // Only a change of kind 'S' or 'G' reaches the other view; any other change returns here.
    if (kind != u'S' && kind != u'G')
        return;
    const int other = 1 - view;
    RefreshTree(other, QString());
    // The other list is refilled when asked, or when a style changed in the recipes view; ShowView
    // then keeps the view acted in shown.
    if (refill || (view == 0 && kind == u'S'))
        FillList(other, QString(), true);
    ShowView(view);
}

// ---- Views and arrangements -------------------------------------------------------------------

void frmExplorer::SetViewType(int view)
{
    // The view chosen here is the next open/save dialog's view too (the caller reads it back).
    m_viewType = std::clamp(view, 0, 3);
    // Views 0 and 1 are the icon views: only they line up, and Line Up is enabled only for them.
    const bool icons = m_viewType <= 1;
    for (LibraryListView *list : lvNames) {
        list->SetView(m_viewType);
        if (icons)
            list->LineUpIcons();
    }
    mnuLineUp->setEnabled(icons);
    // A ListViewMenus put together from the stored actions, used only to tick the view chosen.
    ListViewMenus{mnuLargeIcons, mnuSmallIcons, mnuList, mnuDetails, {}}.CheckView(m_viewType);
}

void frmExplorer::mnuLineUp_Click()
{
    for (LibraryListView *list : lvNames)
        list->LineUpIcons();
}

void frmExplorer::Arrange(int column, int order)
{
    bool arranged = true;
    // The && order arranges every list even after one fails; column and order are stored only when
    // every list was arranged, so refills apply the last arrangement that worked.
    for (LibraryListView *list : lvNames)
        arranged = ArrangeListView(*list, column, order, mnuArrangeBy, false) && arranged;
    if (arranged) {
        m_arrangeKey = column;
        m_arrangeOrder = order;
    }
}

void frmExplorer::SetArrangeKey(int column)
{
    // A new column starts in order 0.
    Arrange(column, 0);
}

void frmExplorer::SetArrangeOrder(int order)
{
    // Changing the order keeps the present column.
    Arrange(m_arrangeKey, order);
}

void frmExplorer::lvNames_ColumnClick(int column)
{
    // ColumnClickOrder chooses the order from the clicked column and the present arrangement.
    Arrange(column, ColumnClickOrder(column, m_arrangeKey, m_arrangeOrder));
}
