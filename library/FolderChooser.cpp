/*
 * Shows the recipe or style folders of gTree as a tree under two labels and keeps the picked
 * folder's ID, name and FolderChanged notice in step with clicks and key moves. A pop-up menu
 * renames or adds a folder, and a folder dragged inside the tree moves onto another; each change
 * goes through the library operations, and a failure or refusal leaves the tree as it was.
 * SelectQuietly moves the current item with m_selecting set, so that move is never taken as a
 * pick. Only drags that began in this tree (m_dragFromTree) may drop. The constructor wires every
 * hook first and then calls FillTheTree.
 */
#include "library/FolderChooser.h"

#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/Twips.h"
#include "platform/ViewSizes.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The labels and the tree stand this far from the chooser's edges.
constexpr int MarginTwips = 18;

} // namespace

FolderChooser::FolderChooser(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FolderChooser"));
    lblTitle = new QLabel(QStringLiteral("Recipe Folder"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblFolderName = new QLabel(QStringLiteral("(None)"), this);
    lblFolderName->setObjectName(QStringLiteral("lblFolderName"));
    QFont bold = lblFolderName->font();
    bold.setBold(true);
    lblFolderName->setFont(bold);
    // A HookedView hands its drags, drops and context menu to the lambdas set below instead of
    // handling them itself.
    treeFolders = new HookedView<QTreeWidget>(this);
    treeFolders->setObjectName(QStringLiteral("treeFolders"));
    treeFolders->setHeaderHidden(true);
    treeFolders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FitTreeColumn(*treeFolders);
    treeFolders->EnableHookedDragAndDrop();
    auto *names = new RenameDelegate(treeFolders);
    // The node key sits in the item's UserRole; RenameDelegate keeps the new text in the tree only
    // when this returns true, so a failed rename leaves the old name showing.
    names->accept = [this](const QModelIndex &index, const QString &text) {
        const bool renamed = TellOutcome(RenameObject(index.data(Qt::UserRole).toString(), text));
        if (renamed)
            lblFolderName->setText(text);
        return renamed;
    };
    treeFolders->setItemDelegate(names);

    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuRename = mnuPopup->addAction(QStringLiteral("&Rename"));
    mnuRename->setObjectName(QStringLiteral("mnuRename"));
    mnuNewFolder = mnuPopup->addAction(QStringLiteral("&New Folder"));
    mnuNewFolder->setObjectName(QStringLiteral("mnuNewFolder"));
    // What reads node keys, the database or the recipe tree runs guarded.
    const ErrorBox failed = LibraryErrorBox();
    connect(mnuRename, &QAction::triggered, this, &FolderChooser::mnuRename_Click);
    connect(mnuNewFolder, &QAction::triggered, this, Guarded(failed, [this] { mnuNewFolder_Click(); }));

    // A click picks the folder it lands on; so does a move with the keys. (A mouse press
    // moves the current item too, and the click that ends it picks.)
    connect(treeFolders, &QTreeWidget::currentItemChanged, this, Guarded(failed, [this](QTreeWidgetItem *item) {
                // While a mouse button is down the pick waits for itemClicked, so one click picks
                // once; SelectQuietly's own moves never pick.
                if (!m_selecting && item && QApplication::mouseButtons() == Qt::NoButton)
                    PickFolder(item);
            }));
    connect(treeFolders, &QTreeWidget::itemClicked, this,
            Guarded(failed, [this](QTreeWidgetItem *item) { PickFolder(item); }));
    // The node's image follows its open or closed state.
    connect(treeFolders, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem *item) { ShowNodeImage(item, gTree, true); });
    connect(treeFolders, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem *item) { ShowNodeImage(item, gTree, false); });
    treeFolders->contextMenu = [this](QContextMenuEvent *e) {
        // A menu opened from the keyboard appears near the tree's top left corner and acts on the
        // current item without picking anything new.
        if (e->reason() == QContextMenuEvent::Keyboard) {
            ShowPopup(treeFolders->mapToGlobal(QPoint(2, 2)));
            return;
        }
        // A right click on a row makes it current and picks it, so the menu acts on that folder; a
        // click on empty space keeps the current item.
        if (QTreeWidgetItem *item = treeFolders->itemAt(treeFolders->viewport()->mapFromGlobal(e->globalPos()))) {
            SelectQuietly(item);
            PickFolder(item);
        }
        ShowPopup(e->globalPos());
    };
    // The drag carries the current item's key; HookedView starts no drag when that text is empty.
    treeFolders->dragText = [this] { return ItemKey(treeFolders->currentItem()); };
    treeFolders->dragStarting = [this] { treeFolders_OLEStartDrag(); };
    treeFolders->dragEnded = [this] { treeFolders_OLECompleteDrag(); };
    treeFolders->dragOver = [this](const QMimeData *data, const QPoint &pos) {
        return DragOver(data->text(), treeFolders->itemAt(pos));
    };
    treeFolders->dropped = [this](const QMimeData *data, const QPoint &pos) {
        Drop(data->text(), treeFolders->itemAt(pos));
    };
    // Also called by HookedView after every drop, so the highlight never outlives the drag.
    treeFolders->dragLeft = [this] { SetDropItem(nullptr); };

    // The default size is given in twips; with m_folderID still 0 the first fill opens the top
    // folder.
    resize(TwipsToPixelsX(3096), TwipsToPixelsY(3900));
    SetAlignment(1);
    FillTheTree();
}

void FolderChooser::SetAlignment(int alignment)
{
    // Both labels span the tree; their text sits at its left, its right or its middle.
    m_alignment = alignment;
    // Example: 1 gives right, 2 centre, and 0 or any other value left.
    const Qt::Alignment text = alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    for (QLabel *label : {lblTitle, lblFolderName})
        label->setAlignment(text | Qt::AlignVCenter);
}

void FolderChooser::SetStyles(bool styles)
{
    m_styles = styles;
    // Only the title changes here; the tree keeps the old kind of folders until FillTheTree runs.
    lblTitle->setText(styles ? QStringLiteral("Style Folder") : QStringLiteral("Recipe Folder"));
}

bool FolderChooser::Locked() const
{
    // The locked state is held by the tree's enabled state alone, with no field of its own.
    return !treeFolders->isEnabled();
}

void FolderChooser::SetLocked(bool locked)
{
    treeFolders->setEnabled(!locked);
}

void FolderChooser::PopulateFolders()
{
    // clear deletes every item, so the highlighted drop item is forgotten with them.
    treeFolders->clear();
    m_dropItem = nullptr;
    if (gTree) {
        if (m_styles)
            gTree->PopulateTreeViewWithStyleFolders(treeFolders);
        else
            gTree->PopulateTreeViewWithRecipeFolders(treeFolders);
    }
    // The width sizeHint reports depends on the names shown, so the layout is told to ask again.
    updateGeometry(); // other names, another width
}

QSize FolderChooser::sizeHint() const
{
    // Height 0 states no preferred height; the width is the widest name at its depth plus a margin
    // on each side, never below minimumWidth.
    return QSize(std::max(minimumWidth(), TreeWidthForAllItems(*treeFolders) + 2 * TwipsToPixelsX(MarginTwips)), 0);
}

void FolderChooser::FillTheTree()
{
    PopulateFolders();
    // Keys are the prefix and the ID, e.g. recipe folder 7 is "F:7" and style folder 7 is "G:7".
    QTreeWidgetItem *item = FindTreeItem(treeFolders, Prefix() + QString::number(m_folderID));
    if (!item) {
        // FolderID then reports the top folder actually shown; no FolderChanged is sent for this.
        m_folderID = 0;
        item = FindTreeItem(treeFolders, Prefix() + QStringLiteral("0"));
    }
    // With no top folder either (no gTree or an empty tree), the label keeps its old text.
    if (!item)
        return;
    item->setExpanded(true);
    // Quietly, so opening the tree is not taken as the user's pick.
    SelectQuietly(item);
    lblFolderName->setText(item->text(0));
}

void FolderChooser::SelectQuietly(QTreeWidgetItem *item)
{
    // The currentItemChanged handler reads this flag while setCurrentItem runs.
    m_selecting = true;
    treeFolders->setCurrentItem(item);
    m_selecting = false;
}

void FolderChooser::PickFolder(QTreeWidgetItem *item)
{
    if (!item)
        return;
    lblFolderName->setText(item->text(0));
    // The notice goes out on every pick, even when the same folder is picked again.
    m_folderID = KeyId(ItemKey(item));
    emit FolderChanged(m_folderID);
}

void FolderChooser::ShowPopup(const QPoint &globalPos)
{
    const QString key = ItemKey(treeFolders->currentItem());
    // With no current item the key is empty and both commands are disabled.
    mnuRename->setEnabled(!key.isEmpty() && IsEditableKey(key));
    mnuNewFolder->setEnabled(!key.isEmpty() && CanHoldFolders(key));
    mnuPopup->popup(globalPos);
}

void FolderChooser::mnuRename_Click()
{
    QTreeWidgetItem *item = treeFolders->currentItem();
    if (!item || !IsEditableKey(ItemKey(item)))
        return;
    // The tree has no edit triggers, so editing is opened here by hand and the item must first be
    // made editable.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    treeFolders->editItem(item);
}

void FolderChooser::mnuNewFolder_Click()
{
    // AddNewFolderItem makes the folder under the current item; null means none was made.
    QTreeWidgetItem *item = AddNewFolderItem(treeFolders->currentItem());
    if (!item)
        return;
    SelectQuietly(item);
    PickFolder(item);
    // The new folder opens straight into a rename of its name.
    mnuRename_Click();
}

void FolderChooser::treeFolders_OLEStartDrag()
{
    // Set only between the start and end of a drag begun here; DragOver and Drop refuse every
    // other drag.
    m_dragFromTree = true;
}

void FolderChooser::treeFolders_OLECompleteDrag()
{
    m_dragFromTree = false;
    SetDropItem(nullptr);
}

void FolderChooser::SetDropItem(QTreeWidgetItem *item)
{
    // The old highlight is cleared first; passing nullptr only clears it.
    if (m_dropItem)
        m_dropItem->setBackground(0, QBrush());
    m_dropItem = item;
    if (m_dropItem)
        m_dropItem->setBackground(0, palette().color(QPalette::Highlight).lighter(160));
}

Qt::DropAction FolderChooser::DragOver(const QString &draggedText, QTreeWidgetItem *target)
{
    if (!m_dragFromTree) {
        SetDropItem(nullptr);
        return Qt::IgnoreAction;
    }
    SetDropItem(target);
    // Every dragged key must be allowed onto the target; over empty space the target is null and
    // nothing is offered.
    return target && CanDropAll(DraggedKeys(draggedText), ItemKey(target)) ? Qt::MoveAction : Qt::IgnoreAction;
}

void FolderChooser::Drop(const QString &draggedText, QTreeWidgetItem *target)
{
    const QString targetKey = ItemKey(target);
    const QStringList keys = DraggedKeys(draggedText);
    // Checked again at the drop: drag data can come from anywhere.
    if (!m_dragFromTree || !target || !CanDropAll(keys, targetKey))
        return;
    const WaitCursor wait;
    bool moved = false;
    for (const QString &key : keys)
        moved = TellOutcome(MoveObject(key, targetKey)) || moved;
    if (moved) {
        // The tree is shown afresh; the chosen folder stays the chosen one.
        PopulateFolders();
        // The last dragged key becomes current, quietly, so no FolderChanged is sent for it.
        if (QTreeWidgetItem *item = FindTreeItem(treeFolders, keys.last())) {
            treeFolders->scrollToItem(item);
            SelectQuietly(item);
        }
    }
}

void FolderChooser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int margin = TwipsToPixelsX(MarginTwips);
    // The tree starts below both labels, which sit at 12 and 228 twips.
    const int top = TwipsToPixelsY(492);
    // At least 1 pixel wide, even when the chooser is narrower than its two margins.
    const int width = std::max(1, this->width() - 2 * margin);
    lblTitle->setGeometry(margin, TwipsToPixelsY(12), width, lblTitle->sizeHint().height());
    lblFolderName->setGeometry(margin, TwipsToPixelsY(228), width, lblFolderName->sizeHint().height());
    // The tree takes the rest of the height, down to one margin above the bottom edge.
    treeFolders->setGeometry(margin, top, width, std::max(1, height() - top - margin));
}
