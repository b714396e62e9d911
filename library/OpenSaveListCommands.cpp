// The open/save dialog's commands on its list: the pop-up menu, New Folder, renaming in
// place, moving by drag and drop, the four views and the arrangements.
#include "library/frmOpenSave.h"

#include "library/LibraryErrorBox.h"
#include "library/LibraryList.h"
#include "library/ListViewMenus.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "platform/SystemServices.h"
#include "platform/WaitCursor.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QToolButton>

// The shared list-view menus come first: their view items call SetViewType, and their arrange
// items call SetArrange with order 0. Line Up, Rename and New Folder follow, with New Folder's
// handler wrapped by Guarded with a LibraryErrorBox.
void frmOpenSave::BuildMenu()
{
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    const ListViewMenus menus = AddListViewMenus(
        mnuPopup, [this](int view) { SetViewType(view); }, [this](int column) { SetArrange(column, 0); });
    mnuLargeIcons = menus.LargeIcons;
    mnuSmallIcons = menus.SmallIcons;
    mnuList = menus.List;
    mnuDetails = menus.Details;
    mnuArrangeBy = menus.ArrangeBy;
    mnuLineUp = mnuPopup->addAction(QStringLiteral("&Line Up Icons"));
    mnuLineUp->setObjectName(QStringLiteral("mnuLineUp"));
    connect(mnuLineUp, &QAction::triggered, this, &frmOpenSave::mnuLineUp_Click);
    mnuPopup->addSeparator();
    mnuRename = mnuPopup->addAction(QStringLiteral("&Rename"));
    mnuRename->setObjectName(QStringLiteral("mnuRename"));
    connect(mnuRename, &QAction::triggered, this, &frmOpenSave::mnuRename_Click);
    mnuNewFolder = mnuPopup->addAction(QStringLiteral("&New Folder"));
    mnuNewFolder->setObjectName(QStringLiteral("mnuNewFolder"));
    connect(mnuNewFolder, &QAction::triggered, this, Guarded(LibraryErrorBox(), [this] { cmdNewFolder_Click(); }));

    lvNames->contextMenu = [this](QContextMenuEvent *e) {
        // From the keyboard the menu opens at the list's top-left corner.
        ShowPopup(e->reason() == QContextMenuEvent::Keyboard ? lvNames->mapToGlobal(QPoint(2, 2)) : e->globalPos());
    };
}

void frmOpenSave::ShowPopup(const QPoint &globalPos)
{
    const int row = lvNames->SelectedRow();
    // Rename needs a selected row with an editable key. New Folder follows the dialog's New Folder
    // button, so the menu offers it exactly when the button does.
    mnuRename->setEnabled(row >= 0 && IsEditableKey(lvNames->Key(row)));
    mnuNewFolder->setEnabled(cmdNewFolder->isEnabled());
    mnuPopup->popup(globalPos);
}

void frmOpenSave::cmdNewFolder_Click()
{
    // The new folder goes into the folder chosen in the combo box. An empty key in the outcome
    // means no folder was made.
    const QString parentKey = ComboKey();
    const LibraryOutcome made = CreateFolder(parentKey, QString());
    TellOutcome(made);
    const QString key = made.key;
    if (key.isEmpty() || !gTree)
        return;
    // Node raises AppError if gTree lacks the new key; the node's name and closed image fill the
    // row.
    const MWNode &node = gTree->Node(key);
    LibraryRow row{key, node.IconClosed(), {}, {}};
    row.AddCell(node.Name());
    row.AddCell(QStringLiteral("0"), 0);
    // A key of kind G is a style folder; any other key is a recipe folder.
    row.AddCell(key.startsWith(u'G') ? QStringLiteral("Style Folder") : QStringLiteral("Recipe Folder"));
    const QDateTime now = Now();
    row.AddCell(ListDate(now), ListDateValue(now));
    row.AddCell(ListDate(now), ListDateValue(now));
    lvNames->AddRow(std::move(row));
    // Re-arranging puts the new row at its place in the current order, so its index is looked up
    // by key afterwards.
    SetArrange(m_arrangeKey, m_arrangeOrder);
    const int at = lvNames->RowOfKey(key);
    lvNames->SelectRow(at);
    m_rememberedKey = key;
    lvNames->setFocus();
    // The name the brewer types next is the folder's name.
    lvNames->EditLabel(at);
}

void frmOpenSave::mnuRename_Click()
{
    const int row = lvNames->SelectedRow();
    // System folders and "(None)" keep their names: their editing never starts.
    if (row >= 0 && IsEditableKey(lvNames->Key(row)))
        lvNames->EditLabel(row);
}

bool frmOpenSave::lvNames_AfterLabelEdit(int row, const QString &text)
{
    // The rename's success, as TellOutcome gives it, is what the list receives.
    return TellOutcome(RenameObject(lvNames->Key(row), text));
}

void frmOpenSave::lvNames_OLEStartDrag()
{
    // Set when a drag leaves this list and cleared when it completes; drag-over and drop accept
    // nothing while it is false.
    m_dragFromList = true;
}

void frmOpenSave::lvNames_OLECompleteDrag()
{
    m_dragFromList = false;
    // This also removes the drop highlight set during drag-over.
    lvNames->SetDropRow(-1);
}

Qt::DropAction frmOpenSave::lvNames_OLEDragOver(const QString &draggedText, int row)
{
    // Only drags that started in this list, onto a row that takes every dragged key.
    if (!m_dragFromList) {
        lvNames->SetDropRow(-1);
        return Qt::IgnoreAction;
    }
    // The row is highlighted before the check, so a refused row still shows as the target. Row -1
    // (empty space) is always refused.
    lvNames->SetDropRow(row);
    return row >= 0 && CanDropAll(DraggedKeys(draggedText), lvNames->Key(row)) ? Qt::MoveAction : Qt::IgnoreAction;
}

void frmOpenSave::lvNames_OLEDragDrop(const QString &draggedText, int row)
{
    const QString target = lvNames->Key(row);
    const QStringList keys = DraggedKeys(draggedText);
    // Checked again at the drop: drag data can come from anywhere.
    if (!m_dragFromList || row < 0 || !CanDropAll(keys, target))
        return;
    // Keys move one at a time. A failed move is reported by TellOutcome and keeps its row, while
    // the other moves go on and their rows leave the list.
    const WaitCursor wait;
    for (const QString &key : keys) {
        if (TellOutcome(MoveObject(key, target)))
            lvNames->RemoveRow(lvNames->RowOfKey(key));
    }
    // A folder that took recipes shows its new count.
    MWNode *node = gTree ? gTree->Nodes(target) : nullptr;
    if (node && node->IsFolder()) {
        // The count goes into column 1 both as text and as a number.
        const int count = CountNodeItems(*node, false);
        lvNames->SetCell(lvNames->RowOfKey(target), 1, QString::number(count), count);
    }
}

void frmOpenSave::SetViewType(int view)
{
    // Clamped to the four views 0 to 3, so 5 becomes 3. Only views 0 and 1 show icons, where Line
    // Up applies.
    m_viewType = qBound(0, view, 3);
    lvNames->SetView(m_viewType);
    const bool icons = m_viewType <= 1;
    mnuLineUp->setEnabled(icons);
    if (icons)
        lvNames->LineUpIcons();
    // A temporary ListViewMenus over the stored actions ticks the chosen view; its arrange menu is
    // left empty.
    ListViewMenus{mnuLargeIcons, mnuSmallIcons, mnuList, mnuDetails, {}}.CheckView(m_viewType);
}

void frmOpenSave::mnuLineUp_Click()
{
    lvNames->LineUpIcons();
}

void frmOpenSave::SetArrange(int column, int order)
{
    // The column and order are remembered only when ArrangeListView applies them, so a refused
    // arrangement leaves the previous one in place.
    if (ArrangeListView(*lvNames, column, order, mnuArrangeBy, true)) {
        m_arrangeKey = column;
        m_arrangeOrder = order;
    }
}

void frmOpenSave::SetArrangeKey(int column)
{
    // A newly chosen column starts at order 0.
    SetArrange(column, 0);
}

void frmOpenSave::SetArrangeOrder(int order)
{
    SetArrange(m_arrangeKey, order);
}

void frmOpenSave::lvNames_ColumnClick(int column)
{
    // ColumnClickOrder picks the order from the clicked column and the current arrangement.
    SetArrange(column, ColumnClickOrder(column, m_arrangeKey, m_arrangeOrder));
}
