/*
 * A widget for choosing recipes by name: a tree of an MWTree, shown through a RecipeTreeModel, on
 * the left, and a list of distinct chosen names on the right. Names come in by double-click or
 * Enter on a recipe node, by the Add button, or by dragging a node onto the list, which adds every
 * recipe below it. They go out by the Delete button or by dragging from the list onto the tree.
 * Most changes emit SelectionChanged, but SetSelection and OpenTreeTo add quietly. While sorted,
 * the list keeps ascending lower-case order and the move buttons are hidden. Controls start at a
 * design laid out in twips, and LayOut re-divides the space on every resize using ColumnWidths.
 */
#include "library/RecipeChooser.h"

#include "library/LibraryIcons.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeTreeModel.h"
#include "platform/Database.h"
#include "platform/Twips.h"
#include "platform/ViewSizes.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// The design (pixels from twips); the control's design area is 6330 x 3270.
struct Design {
    QRect label1 = TwipsRect(48, 36, 1824, 192);
    QRect label2 = TwipsRect(3276, 36, 1164, 192);
    QRect tree = TwipsRect(48, 300, 2652, 2928);
    QRect add = TwipsRect(2715, 1275, 535, 375);
    QRect del = TwipsRect(2715, 1776, 535, 375);
    QRect list = TwipsRect(3276, 300, 2652, 2790);
    QRect top = TwipsRect(5976, 828, 315, 360);
    QRect up = TwipsRect(5976, 1308, 315, 360);
    QRect down = TwipsRect(5976, 1776, 315, 360);
    QRect bottom = TwipsRect(5976, 2256, 315, 360);
    QSize area = QSize(TwipsToPixelsX(6330), TwipsToPixelsY(3270));
};

const Design &DesignLayout()
{
    // The design is converted once, when it is first asked for.
    static const Design design;
    return design;
}

// The gaps and margins of the design, kept while the control changes size.
struct Measures {
    int bottomMargin, treeGap, buttonGap, listGap, reorderGap, reorderSpacing, rightMargin, columnWidth;
};

const Measures &DesignMeasures()
{
    // Derived once from the design. In twips, the fixed parts come to 1026 of the width of 6330,
    // for example treeGap 15, listGap 26, reorderGap 48 and rightMargin 39. That leaves 5304 for
    // the two columns, so columnWidth is 2652, the design's tree and list width.
    static const Measures m = [] {
        const Design &d = DesignLayout();
        Measures r{};
        r.bottomMargin = d.area.height() - (d.tree.top() + d.tree.height());
        r.treeGap = d.add.left() - (d.tree.left() + d.tree.width());
        r.buttonGap = d.del.top() - (d.add.top() + d.add.height());
        r.listGap = d.list.left() - (d.add.left() + d.add.width());
        r.reorderGap = d.top.left() - (d.list.left() + d.list.width());
        r.reorderSpacing = d.up.top() - (d.top.top() + d.top.height());
        r.rightMargin = d.area.width() - (d.top.left() + d.top.width());
        r.columnWidth = int(std::lround((d.area.width() - d.tree.left() - r.treeGap - d.add.width() - r.listGap
                                         - r.reorderGap - d.top.width() - r.rightMargin)
                                        / 2.0));
        return r;
    }();
    return m;
}

} // namespace

RecipeChooser::RecipeChooser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RecipeChooser"));
    Label1 = new QLabel(QStringLiteral("Recipes to Choose From:"), this);
    Label2 = new QLabel(QStringLiteral("Recipes to Print:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    treeRecipes = new HookedView<QTreeView>(this);
    treeRecipes->setObjectName(QStringLiteral("treeRecipes"));
    treeRecipes->setHeaderHidden(true);
    treeRecipes->setEditTriggers(QAbstractItemView::NoEditTriggers); // no renaming here
    m_model = new RecipeTreeModel(this);
    m_model->Show(*treeRecipes);
    // A name wider than the tree scrolls sideways instead of being cut short.
    FitTreeColumn(*treeRecipes);
    lstRecipes = new HookedView<QListWidget>(this);
    lstRecipes->setObjectName(QStringLiteral("lstRecipes"));
    lstRecipes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    treeRecipes->EnableHookedDragAndDrop();
    lstRecipes->EnableHookedDragAndDrop();
    cmdAdd = PictureButton(this, "cmdAdd", "Add Selected Recipe(s)", 0);
    cmdDel = PictureButton(this, "cmdDel", "Remove Selected Recipe(s)", 1);
    cmdTop = PictureButton(this, "cmdTop", "Move Recipe To Top", 2);
    cmdUp = PictureButton(this, "cmdUp", "Move Recipe Up", 3);
    cmdDown = PictureButton(this, "cmdDown", "Move Recipe Down", 4);
    cmdBottom = PictureButton(this, "cmdBottom", "Move Recipe To Bottom", 5);
    mnuPopup = new QMenu(QStringLiteral("Popup"), this);
    mnuPopupSortAsc = mnuPopup->addAction(QStringLiteral("Sort &Ascending"));
    mnuPopupSortDesc = mnuPopup->addAction(QStringLiteral("Sort &Descending"));

    const Design &d = DesignLayout();
    // Each control starts at its design place; LayOut moves and sizes them from then on.
    for (auto [control, place] : {std::pair<QWidget *, QRect>(Label1, d.label1),
                                  {Label2, d.label2},
                                  {treeRecipes, d.tree},
                                  {lstRecipes, d.list},
                                  {cmdAdd, d.add},
                                  {cmdDel, d.del},
                                  {cmdTop, d.top},
                                  {cmdUp, d.up},
                                  {cmdDown, d.down},
                                  {cmdBottom, d.bottom}})
        control->setGeometry(place);
    resize(d.area);

    connect(cmdAdd, &QToolButton::clicked, this, &RecipeChooser::cmdAdd_Click);
    connect(cmdDel, &QToolButton::clicked, this, &RecipeChooser::cmdDel_Click);
    connect(cmdTop, &QToolButton::clicked, this, &RecipeChooser::cmdTop_Click);
    connect(cmdUp, &QToolButton::clicked, this, &RecipeChooser::cmdUp_Click);
    connect(cmdDown, &QToolButton::clicked, this, &RecipeChooser::cmdDown_Click);
    connect(cmdBottom, &QToolButton::clicked, this, &RecipeChooser::cmdBottom_Click);
    connect(mnuPopupSortAsc, &QAction::triggered, this, [this] { SortList(1); });
    connect(mnuPopupSortDesc, &QAction::triggered, this, [this] { SortList(-1); });
    connect(lstRecipes, &QListWidget::itemSelectionChanged, this, &RecipeChooser::lstRecipes_Click);
    connect(treeRecipes->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RecipeChooser::EnableButtons);
    // Only recipe nodes (keys starting "R:" in either case) add their shown name here. For folders
    // and styles, the Add button or a drag adds their recipes.
    const auto addRecipeNode = [this](const QModelIndex &index) {
        if (IndexKey(index).startsWith(QStringLiteral("R:"), Qt::CaseInsensitive))
            AddRecipe(index.data().toString(), false);
    };
    connect(treeRecipes, &QTreeView::doubleClicked, this, addRecipeNode);
    treeRecipes->keyPressed = [this, addRecipeNode](QKeyEvent *e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
            return false;
        addRecipeNode(treeRecipes->currentIndex());
        return true; // swallowed on every node
    };
    lstRecipes->contextMenu = [this](QContextMenuEvent *e) {
        ShowPopup(e->reason() == QContextMenuEvent::Keyboard ? lstRecipes->mapToGlobal(QPoint(2, 2)) : e->globalPos());
    };

    // Drags go one way or the other: a tree node onto the list adds its recipes, chosen
    // names onto the tree leave the list.
    treeRecipes->dragActions = Qt::CopyAction;
    // The tree drags the current node's key, and the list drags every entry's name, one per line.
    treeRecipes->dragText = [this] { return IndexKey(treeRecipes->currentIndex()); };
    treeRecipes->dragStarting = [this] { treeRecipes_OLEStartDrag(); };
    treeRecipes->dragEnded = [this] { OLECompleteDrag(); };
    lstRecipes->dragText = [this] { return Selection().join(u'\n'); };
    lstRecipes->dragStarting = [this] { lstRecipes_OLEStartDrag(); };
    lstRecipes->dragEnded = [this] { OLECompleteDrag(); };
    // m_dragSource lets the list take only a drag from the tree and the tree only a drag from the
    // list, so dropping back on the source view does nothing.
    lstRecipes->dragOver = [this](const QMimeData *, const QPoint &) {
        return m_dragSource == DragSource::Tree ? Qt::CopyAction : Qt::IgnoreAction;
    };
    // The dropped text is the tree node's key; trimming removes any surrounding whitespace first.
    lstRecipes->dropped = [this](const QMimeData *data, const QPoint &) { AddSelectedNode(data->text().trimmed()); };
    treeRecipes->dragOver = [this](const QMimeData *, const QPoint &) {
        return m_dragSource == DragSource::List ? Qt::MoveAction : Qt::IgnoreAction;
    };
    // The drop's data is not read: the list's selected entries are what leave it.
    treeRecipes->dropped = [this](const QMimeData *, const QPoint &) { cmdDel_Click(); };

    EnableButtons();
}

RecipeChooser::~RecipeChooser() = default;

void RecipeChooser::SetAction(const QString &word)
{
    // For example, "Print" gives the label "Recipes to Print:".
    m_action = word;
    Label2->setText(QStringLiteral("Recipes to ") + word + QStringLiteral(":"));
}

void RecipeChooser::SetSorted(bool sorted)
{
    m_sorted = sorted;
    // Hiding the move buttons and laying out again gives their room to the list. Entries already
    // in the list are not re-sorted.
    for (QToolButton *b : {cmdTop, cmdUp, cmdDown, cmdBottom})
        b->setVisible(!sorted);
    LayOut();
}

void RecipeChooser::SetRootName(const QString &name)
{
    m_model->SetRootName(name);
}

QModelIndex RecipeChooser::TreeIndex(const QString &key) const
{
    return m_model->IndexOf(key);
}

int RecipeChooser::SelectionCount() const
{
    return lstRecipes->count();
}

QString RecipeChooser::Item(int idx) const
{
    const QListWidgetItem *item = lstRecipes->item(idx);
    // An index out of range gives an empty name.
    return item ? item->text() : QString();
}

QStringList RecipeChooser::Selection() const
{
    // Returns every entry in list order, selected or not.
    QStringList names;
    for (int i = 0; i < lstRecipes->count(); ++i)
        names.append(lstRecipes->item(i)->text());
    return names;
}

void RecipeChooser::SetSelection(const QStringList &Names)
{
    // Adds to the entries already there without clearing them, and emits no SelectionChanged.
    AddRecipes(Names);
    EnableButtons();
}

void RecipeChooser::Initialize()
{
    if (!m_db)
        return;
    // Without a tree given from outside, one is loaded from m_db and owned here through m_ownTree.
    if (!m_tree) {
        m_ownTree = std::make_unique<MWTree>();
        m_ownTree->InitFromDatabase(m_db);
        m_tree = m_ownTree.get();
    }
    m_model->SetTree(m_tree);
    treeRecipes->expand(TreeIndex(Keys::Root));
    // A tree with "My Recipe Folders" opens there; one without it opens at "All Recipes".
    treeRecipes->expand(
        TreeIndex(m_tree->NodeExists(Keys::MyRecipeFolders) ? Keys::MyRecipeFolders : Keys::AllRecipes));
    EnableButtons();
}

void RecipeChooser::OpenTreeTo(const QString &RecipeName, bool SelectIt)
{
    if (!m_db || !m_tree)
        return;
    // Matches the name regardless of case and uses only the first row.
    Statement s =
        m_db->query(QStringLiteral("SELECT NAME, ID FROM RECIPES WHERE UCASE(NAME) = ?1"), RecipeName.toUpper());
    if (!s.next())
        return;
    // Only the recipe's node in its recipe folder (view 3) is looked for. When the tree has no
    // such node, nothing changes.
    const QString key = RecipeKey(s.int32(1), RecipeView::RecipeFolders);
    const QModelIndex index = TreeIndex(key);
    if (!index.isValid())
        return;
    treeRecipes->setCurrentIndex(index);
    treeRecipes->scrollTo(index);
    if (SelectIt)
        AddRecipe(s.text(0), true);
    EnableButtons();
}

void RecipeChooser::cmdAdd_Click()
{
    const QModelIndex current = treeRecipes->currentIndex();
    if (current.isValid())
        AddSelectedNode(IndexKey(current));
}

void RecipeChooser::AddSelectedNode(const QString &key)
{
    // The key goes back through the model to its node. An unknown key, such as dropped text that
    // names no node, gives no node and adds nothing.
    if (const MWNode *node = m_model->NodeOf(TreeIndex(key)))
        AddFolderRecipes(*node, false);
}

namespace {

// The recipe names shown below node (itself included), depth first, in the tree's order.
void CollectRecipeNames(const MWNode &node, QStringList &names)
{
    // A recipe is a leaf and is checked first, so Children(), which raises -2 on a recipe node, is
    // never called on one.
    if (node.IsDocument()) {
        names.append(node.Name());
        return;
    }
    if (!node.HasChildren())
        return;
    for (const MWNodePtr &child : const_cast<MWNode &>(node).Children())
        CollectRecipeNames(*child, names);
}

} // namespace

void RecipeChooser::AddFolderRecipes(const MWNode &node, bool quiet)
{
    QStringList names;
    CollectRecipeNames(node, names);
    AddRecipes(names);
    // SelectionChanged is emitted even when every name was already chosen.
    if (!quiet)
        emit SelectionChanged();
}

void RecipeChooser::AddRecipes(const QStringList &names)
{
    // As AddRecipe quietly for each name in turn, in one pass over the list: a folder of
    // thousands of recipes would otherwise compare each name with every entry.
    QStringList entries = Selection();
    // Matches are exact and case sensitive, so "IPA" and "ipa" are both kept. A name repeated
    // within names is added once.
    QSet<QString> chosen(entries.begin(), entries.end());
    QStringList fresh;
    for (const QString &name : names) {
        if (!chosen.contains(name)) {
            chosen.insert(name);
            fresh.append(name);
        }
    }
    if (fresh.isEmpty())
        return;
    mnuPopupSortAsc->setEnabled(true);
    mnuPopupSortDesc->setEnabled(true);
    // An unsorted list just appends the new names in their given order.
    if (!m_sorted) {
        lstRecipes->addItems(fresh);
        return;
    }
    const auto byLower = [](const std::pair<QString, QString> &a, const std::pair<QString, QString> &b) {
        return a.first < b.first;
    };
    std::vector<std::pair<QString, QString>> old, added;
    for (const QString &entry : std::as_const(entries))
        old.emplace_back(entry.toLower(), entry);
    // A list out of ascending lower-case order cannot be merged into, so each new name is then
    // inserted where InsertRecipeSorted places it.
    if (!std::is_sorted(old.begin(), old.end(), byLower)) {
        for (const QString &name : std::as_const(fresh))
            InsertRecipeSorted(name, 1);
        return;
    }
    // Each new name goes after every entry that is not greater: a stable merge.
    for (const QString &name : std::as_const(fresh))
        added.emplace_back(name.toLower(), name);
    std::stable_sort(added.begin(), added.end(), byLower);
    std::vector<std::pair<QString, QString>> merged;
    merged.reserve(old.size() + added.size());
    // Example: old entries "ale" and "Stout" with new names "IPA" and "Bock" merge to ale, Bock,
    // IPA, Stout.
    std::merge(old.begin(), old.end(), added.begin(), added.end(), std::back_inserter(merged), byLower);
    QStringList selected;
    for (const QListWidgetItem *item : lstRecipes->selectedItems())
        selected.append(item->text());
    const QString current = lstRecipes->currentItem() ? lstRecipes->currentItem()->text() : QString();
    QStringList texts;
    texts.reserve(qsizetype(merged.size()));
    for (const auto &m : merged)
        texts.append(m.second);
    // Signals are blocked while the list is rebuilt, so clearing it does not run lstRecipes_Click
    // halfway. Selection and the current entry are then restored by text, which is unique in the
    // list.
    const QSignalBlocker quiet(lstRecipes);
    lstRecipes->clear();
    lstRecipes->addItems(texts);
    // The entries that were there keep their selection.
    const QSet<QString> wasSelected(selected.begin(), selected.end());
    for (int i = 0; i < lstRecipes->count(); ++i) {
        QListWidgetItem *item = lstRecipes->item(i);
        if (item->text() == current)
            lstRecipes->setCurrentItem(item, QItemSelectionModel::NoUpdate);
        if (wasSelected.contains(item->text()))
            item->setSelected(true);
    }
}

void RecipeChooser::AddRecipe(const QString &name, bool quiet)
{
    // The match is exact and case sensitive, so a name differing only in case is added beside the
    // existing one.
    if (!lstRecipes->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        return;
    if (m_sorted)
        InsertRecipeSorted(name, 1);
    else
        lstRecipes->addItem(name);
    if (!quiet)
        emit SelectionChanged();
    mnuPopupSortAsc->setEnabled(true);
    mnuPopupSortDesc->setEnabled(true);
}

void RecipeChooser::InsertRecipeSorted(const QString &name, int direction)
{
    const QString lower = name.toLower();
    int at = lstRecipes->count();
    // Direction 0 appends. Otherwise the name goes before the first entry that is greater
    // (ascending) or less (descending) in lower case, and so after its equals. Inserting "IPA"
    // into "ale", "stout" stops at "stout", at place 1.
    if (direction != 0) {
        for (int i = 0; i < lstRecipes->count(); ++i) {
            const QString entry = lstRecipes->item(i)->text().toLower();
            if (direction > 0 ? entry > lower : entry < lower) {
                at = i;
                break;
            }
        }
    }
    lstRecipes->insertItem(at, name);
}

void RecipeChooser::SortList(int direction)
{
    if (lstRecipes->count() == 0)
        return;
    // Each entry inserted in turn before the first that is greater (less, descending):
    // a stable sort of the lower-cased names.
    std::vector<std::pair<QString, QString>> entries;
    for (const QString &name : Selection())
        entries.emplace_back(name.toLower(), name);
    // Direction 0 keeps the order and only rebuilds the list.
    if (direction != 0)
        std::stable_sort(entries.begin(), entries.end(), [direction](const auto &a, const auto &b) {
            return direction > 0 ? a.first < b.first : a.first > b.first;
        });
    QStringList names;
    for (const auto &e : entries)
        names.append(e.second);
    lstRecipes->clear();
    lstRecipes->addItems(names);
    // Rebuilding cleared the selection, so this disables Delete and the move buttons; no
    // SelectionChanged is emitted.
    lstRecipes_Click();
}

void RecipeChooser::cmdDel_Click()
{
    if (lstRecipes->selectedItems().isEmpty())
        return;
    // The index advances only past kept entries, since taking an item shifts the later ones up.
    for (int i = 0; i < lstRecipes->count();) {
        if (lstRecipes->item(i)->isSelected())
            delete lstRecipes->takeItem(i);
        else
            ++i;
    }
    emit SelectionChanged();
    EnableButtons();
}

void RecipeChooser::lstRecipes_Click()
{
    const int selected = int(lstRecipes->selectedItems().size());
    // Delete needs one selected entry or more; the move buttons need exactly one.
    cmdDel->setEnabled(selected >= 1);
    for (QToolButton *b : {cmdTop, cmdUp, cmdDown, cmdBottom})
        b->setEnabled(selected == 1);
}

void RecipeChooser::EnableButtons()
{
    // Add follows the tree's selection, and the sort items follow whether the list has any entry.
    cmdAdd->setEnabled(treeRecipes->selectionModel()->hasSelection());
    lstRecipes_Click();
    const bool any = lstRecipes->count() > 0;
    mnuPopupSortAsc->setEnabled(any);
    mnuPopupSortDesc->setEnabled(any);
}

void RecipeChooser::MoveCurrentTo(int place)
{
    const int from = lstRecipes->currentRow();
    // A move off either end, or onto the entry's own place, does nothing: Up on the first entry
    // asks for place -1.
    if (from < 0 || place < 0 || place >= lstRecipes->count() || place == from)
        return;
    QListWidgetItem *item = lstRecipes->takeItem(from);
    lstRecipes->insertItem(place, item);
    // The moved entry ends up alone in the selection and current, ready for the next move.
    lstRecipes->clearSelection();
    lstRecipes->setCurrentItem(item);
    item->setSelected(true);
}

void RecipeChooser::cmdTop_Click()
{
    MoveCurrentTo(0);
}

void RecipeChooser::cmdUp_Click()
{
    MoveCurrentTo(lstRecipes->currentRow() - 1);
}

void RecipeChooser::cmdDown_Click()
{
    MoveCurrentTo(lstRecipes->currentRow() + 1);
}

void RecipeChooser::cmdBottom_Click()
{
    MoveCurrentTo(lstRecipes->count() - 1);
}

void RecipeChooser::ShowPopup(const QPoint &globalPos)
{
    // A sorted list keeps its order: no menu.
    if (!m_sorted)
        mnuPopup->popup(globalPos);
}

void RecipeChooser::treeRecipes_OLEStartDrag()
{
    m_dragSource = DragSource::Tree;
}

void RecipeChooser::lstRecipes_OLEStartDrag()
{
    m_dragSource = DragSource::List;
}

void RecipeChooser::OLECompleteDrag()
{
    // Both views' drag ends reset the source that the dragOver handlers read.
    m_dragSource = DragSource::None;
}

void RecipeChooser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayOut();
}

std::pair<int, int> RecipeChooser::ColumnWidths(int W) const
{
    const Measures &m = DesignMeasures();
    const QRect tree = DesignLayout().tree;
    // The width left for both columns once the fixed parts are taken away, using the buttons'
    // actual widths.
    const int free =
        W - tree.left() - m.treeGap - cmdAdd->width() - m.listGap - m.reorderGap - cmdTop->width() - m.rightMargin;
    // Up to twice columnWidth, the space splits evenly, with the list getting any odd pixel.
    // Beyond that, the tree takes three quarters of the extra: columnWidth 100 and free 280 give
    // the tree 100 + 60 = 160 and the list 120.
    const int treeWidth = free <= 2 * m.columnWidth ? free / 2 : m.columnWidth + 3 * (free - 2 * m.columnWidth) / 4;
    // Without the move buttons (a sorted list) the list takes their place as well.
    const int listWidth = free - treeWidth + (m_sorted ? m.reorderGap + cmdTop->width() : 0);
    return {treeWidth, listWidth};
}

int RecipeChooser::WidthForAllNames() const
{
    const int tree = m_model->WidthForAllNames(*treeRecipes);
    const int list = m_model->WidthForRecipeNames(*lstRecipes);
    // The columns grow with the control's width: the narrowest width at which both fit.
    int low = width(), high = std::max(low, 4 * (tree + list) + 1000);
    const auto fits = [&](int w) {
        const auto [t, l] = ColumnWidths(w);
        return t >= tree && l >= list;
    };
    // If the current width already fits, it is the answer. If even the upper bound does not fit,
    // the upper bound is returned anyway.
    if (fits(low) || !fits(high))
        return fits(low) ? low : high;
    // Low stays too narrow and high stays wide enough, since both column widths never shrink as W
    // grows. The search ends with high as the narrowest fitting width.
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (fits(middle) ? high : low) = middle;
    }
    return high;
}

void RecipeChooser::FitNames()
{
    m_namesWidth = WidthForAllNames();
    // updateGeometry makes the parent layout read the new sizeHint.
    updateGeometry();
}

QSize RecipeChooser::sizeHint() const
{
    // The design height stays; the width is at least the design width, and at least the names'
    // width once FitNames has run.
    return DesignLayout().area.expandedTo(QSize(m_namesWidth, 0));
}

void RecipeChooser::LayOut()
{
    const Measures &m = DesignMeasures();
    const int H = height();
    const int W = width();
    const QRect tree = DesignLayout().tree;
    const QRect list = DesignLayout().list;
    // Both columns end bottomMargin above the bottom, so the list, shorter than the tree in the
    // design, ends level with it. Heights never go below 1.
    const int treeHeight = std::max(1, H - tree.top() - m.bottomMargin);
    const int listHeight = std::max(1, H - list.top() - m.bottomMargin);
    const int addHeight = cmdAdd->height();
    // Add and Delete are centred together on the tree's height, with buttonGap between them.
    const int addTop = tree.top() + treeHeight / 2 - (addHeight + cmdDel->height() + m.buttonGap) / 2;
    const auto [treeWidth, listWidth] = ColumnWidths(W);
    const int addLeft = tree.left() + treeWidth + m.treeGap;
    const int listLeft = addLeft + cmdAdd->width() + m.listGap;
    // The move buttons sit against the right margin, and Label2 stops at their left edge even
    // while they are hidden.
    const int topLeft = W - m.rightMargin - cmdTop->width();
    treeRecipes->setGeometry(tree.left(), tree.top(), std::max(1, treeWidth), treeHeight);
    // Label1 never shrinks below what its text needs, even when that is wider than the tree.
    Label1->resize(std::max(Label1->sizeHint().width(), treeWidth), Label1->height());
    cmdAdd->move(addLeft, addTop);
    cmdDel->move(addLeft, addTop + addHeight + m.buttonGap);
    lstRecipes->setGeometry(listLeft, list.top(), std::max(1, listWidth), listHeight);
    Label2->setGeometry(listLeft, Label2->y(), std::max(1, topLeft - listLeft), Label2->height());
    // The four move buttons are centred as a group on the list's height.
    int buttonTop =
        list.top() + listHeight / 2
        - (cmdTop->height() + cmdUp->height() + cmdDown->height() + cmdBottom->height() + 3 * m.reorderSpacing) / 2;
    for (QToolButton *b : {cmdTop, cmdUp, cmdDown, cmdBottom}) {
        b->move(topLeft, buttonTop);
        buttonTop += b->height() + m.reorderSpacing;
    }
}
