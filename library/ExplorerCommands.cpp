// The recipe explorer's commands: the two pop-up menus, open, delete, rename in place,
// new folder and new style. The library operations change the database and gTree and
// tell the main window; the commands then bring the explorer's controls up to date.
#include "library/frmExplorer.h"

#include "core/MainDatabase.h"
#include "library/LibraryList.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeLibraryOps.h"
#include "library/StyleEditorLink.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <QMenu>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace {

// One title for both delete questions, rows and folders alike.
const QString kConfirmDelete = QStringLiteral("Confirm Delete");

// Only a Yes answer counts; any other answer leaves things as they are.
bool AskDelete(const QString &question)
{
    return MsgBox(question, vbYesNo, kConfirmDelete) == vbYes;
}

// False where no tree is loaded or the key is not in it.
bool IsStyleKey(const QString &key)
{
    const MWNode *node = gTree ? gTree->Nodes(key) : nullptr;
    return node && node->isStyle();
}

} // namespace

// The keys of the view's selected list rows, in the order SelectedRows gives them.
QStringList frmExplorer::SelectedKeys(int view) const
{
    QStringList keys;
    for (int row : lvNames[view]->SelectedRows())
        keys << lvNames[view]->Key(row);
    return keys;
}

// Open is offered for rows that may be deleted (so never for "(None)"); a style needs
// the style editor.
bool frmExplorer::CanOpenKeys(const QStringList &keys) const
{
    // An empty selection never opens, and one style without a style editor turns Open off for the
    // whole selection.
    return !keys.isEmpty() && std::all_of(keys.begin(), keys.end(), [](const QString &key) {
        return CanDeleteKey(key) && (!IsStyleKey(key) || StyleEditor() != nullptr);
    });
}

void frmExplorer::ShowListPopup(int view, const QPoint &globalPos)
{
    const QStringList keys = SelectedKeys(view);
    // all_of is true for an empty selection, so Delete also needs at least one key.
    const bool deletable = std::all_of(keys.begin(), keys.end(), CanDeleteKey);
    const LibraryListView *list = lvNames[view];
    mnuDelete->setEnabled(!keys.isEmpty() && deletable);
    // Rename needs exactly one row, judged by the key of the list's selected row.
    mnuRename->setEnabled(keys.size() == 1 && IsEditableKey(list->Key(list->SelectedRow())));
    mnuOpen->setEnabled(CanOpenKeys(keys));
    const QString folder = ItemKey(treeFolders[view]->currentItem());
    mnuNewStyle->setVisible(view == 1);
    // New Style shows only in view 1 and needs a folder key beginning with 'G' other than All
    // Styles, and a style editor.
    mnuNewStyle->setEnabled(folder.startsWith(u'G') && folder != Keys::AllStyles && StyleEditor() != nullptr);
    // The menus serve both views, so the click handlers read the view from m_cmdView, set here
    // before the menu shows.
    m_cmdView = view;
    mnuPopupList->popup(globalPos);
}

void frmExplorer::ShowTreePopup(int view, const QPoint &globalPos)
{
    const QString key = ItemKey(treeFolders[view]->currentItem());
    mnuRenameFolder->setEnabled(IsEditableKey(key));
    mnuDeleteFolder->setEnabled(IsEditableKey(key));
    mnuNewFolder->setEnabled(CanHoldFolders(key));
    m_cmdView = view;
    mnuPopupTree->popup(globalPos);
}

// The current row decides what Open does: documents close the explorer, a style opens its editor.
void frmExplorer::mnuOpen_Click()
{
    LibraryListView *list = lvNames[m_cmdView];
    const int current = list->SelectedRow();
    const MWNode *node = gTree ? gTree->Nodes(list->Key(current)) : nullptr;
    if (!node)
        return;
    if (node->IsDocument()) {
        // Every selected row's text is gathered, not only the current one's.
        m_recipesToOpen.clear();
        for (int row : list->SelectedRows())
            m_recipesToOpen << list->Text(row);
        // The caller opens them once the explorer has closed.
        accept();
    } else if (node->isStyle()) {
        list->SelectRow(current);
        EditStyleOf(node->Key());
        list->setFocus();
    }
}

// Fills the editor from the style's STYLES row; nothing happens with no editor, no database or a
// key that does not parse.
void frmExplorer::EditStyleOf(const QString &key)
{
    StyleEditorLink *editor = StyleEditor();
    Database *db = MainDatabase();
    const std::optional<NodeKey> k = ParseNodeKey(key);
    if (!editor || !db || !k)
        return;
    StyleEditorValues values;
    {
        Statement s = db->query(QStringLiteral("SELECT * FROM STYLES WHERE ID = ?1"), k->id);
        if (!s.next())
            return; // the row has gone: nothing to open
        values.StyleName = s.text("NAME");
        // A NULL column leaves the value as StyleEditorValues starts it.
        if (!s.isNull("FOLDER_ID"))
            values.StyleFolder = s.int32("FOLDER_ID");
        if (!s.isNull("TYPE"))
            values.StyleType = s.int32("TYPE");
        // The order here fixes the index into Ranges: Ranges[4] is ABV_LO, Ranges[11] is CO2_HI.
        static const char *const ranges[] = {"OG_LO",    "OG_HI",    "FG_LO",  "FG_HI",  "ABV_LO", "ABV_HI",
                                             "COLOR_LO", "COLOR_HI", "IBU_LO", "IBU_HI", "CO2_LO", "CO2_HI"};
        for (size_t i = 0; i < std::size(ranges); ++i) {
            if (!s.isNull(QString::fromLatin1(ranges[i])))
                values.Ranges[i] = s.real(QString::fromLatin1(ranges[i]));
        }
        if (!s.isNull("WATER_PROFILE"))
            values.WATER_PROFILE = s.text("WATER_PROFILE");
        if (!s.isNull("DESCR"))
            values.DESCR = s.text("DESCR");
    }
    // A cancelled edit leaves both lists as they were.
    if (editor->EditStyle(this, values).Cancelled)
        return;
    FillList(m_cmdView, QString(), true);
    // The other view lists styles too, so it is refilled for the change.
    RefreshOtherView(m_cmdView, u'S', false);
}

void frmExplorer::mnuNewStyle_Click()
{
    StyleEditorLink *editor = StyleEditor();
    const QString folder = ItemKey(treeFolders[m_cmdView]->currentItem());
    const std::optional<NodeKey> k = ParseNodeKey(folder);
    // Only a folder key of kind 'G' with an id of zero or more takes a new style.
    if (!editor || !k || k->kind != u'G' || k->id < 0)
        return;
    StyleEditorValues values;
    values.StyleFolder = k->id;
    const StyleEditorResult result = editor->EditStyle(this, values);
    if (!result.Cancelled) {
        LibraryListView *list = lvNames[m_cmdView];
        FillList(m_cmdView, QString(), true);
        if (list->RowCount() > 0) {
            const QString first = list->Key(0);
            // The first row's key ends in the view's digit, reused so that the new style's key
            // matches the list's keys: a key ending in "1" gives StyleView(1).
            list->SelectRow(list->RowOfKey(StyleKey(result.ID, StyleView(first.right(1).toInt()))));
        }
        RefreshOtherView(m_cmdView, u'S', false);
    }
    // Focus goes back to the list whether or not the edit was cancelled.
    lvNames[m_cmdView]->setFocus();
}

void frmExplorer::mnuDelete_Click()
{
    const int view = m_cmdView;
    LibraryListView *list = lvNames[view];
    const QStringList keys = SelectedKeys(view);
    if (keys.isEmpty())
        return;
    // One item is named by its text; several are only counted, as in "the selected 3 items".
    const QString question =
        keys.size() == 1 ? QStringLiteral("Are you sure you want to delete '")
                               + list->Text(list->RowOfKey(keys.first())) + QStringLiteral("'?")
                         : QStringLiteral("Are you sure you want to delete the selected %1 items?").arg(keys.size());
    if (!AskDelete(question))
        return;
    // Optional so that the wait cursor can go before a message box shows.
    std::optional<WaitCursor> wait(std::in_place);
    for (const QString &key : keys) {
        const QString name = list->Text(list->RowOfKey(key));
        // The first failure stops the loop: rows deleted before it are already gone from the list,
        // and the rest stay.
        try {
            DeleteObject(key);
        } catch (const AppError &e) {
            wait.reset();
            ReportDeleteFailure(view, name + QStringLiteral("':\r\n") + e.description());
            RefreshOtherView(view, keys.first().at(0), true);
            return;
        }
        // A row leaves the list only once its deletion has returned.
        list->RemoveRow(list->RowOfKey(key));
    }
    wait.reset();
    // The first key's first letter gives the kind of object whose other view is refilled.
    RefreshOtherView(view, keys.first().at(0), true);
}

void frmExplorer::mnuDeleteFolder_Click()
{
    const int view = m_cmdView;
    QTreeWidget *tree = treeFolders[view];
    QTreeWidgetItem *item = tree->currentItem();
    const QString key = ItemKey(item);
    // No current node, or one that may not be deleted, ends the command unasked.
    if (!item || !CanDeleteKey(key))
        return;
    if (!AskDelete(QStringLiteral("Are you sure you want to delete '") + item->text(0) + QStringLiteral("'?")))
        return;
    std::optional<WaitCursor> wait(std::in_place);
    try {
        DeleteObject(key);
    } catch (const AppError &e) {
        wait.reset();
        ReportDeleteFailure(view, item->text(0) + QStringLiteral("':\r\n") + e.description());
        return;
    }
    // The tree moves on to a neighbour; the rebuild also drops the node's other copies
    // (a style shows under "All Styles" and under its folder).
    delete item;
    // The tree is rebuilt around whichever node is current once the item is gone.
    RefreshTree(view, ItemKey(tree->currentItem()));
    FillList(view, QString(), false);
    wait.reset();
    RefreshOtherView(view, key.at(0), true);
}

void frmExplorer::ReportDeleteFailure(int view, const QString &what)
{
    // what begins with the object's name, so the message reads 'Could not delete 'Pale Ale':'
    // followed by a line with the error's description.
    MsgBox(QStringLiteral("Could not delete '") + what, vbOKOnly + vbExclamation, QStringLiteral("Error"));
    // The library is as it was before that deletion: show it so.
    RefreshTree(view, QString());
    FillList(view, QString(), true);
}

// Only starts editing the label; the name typed comes back through RenameLabel.
void frmExplorer::mnuRename_Click()
{
    LibraryListView *list = lvNames[m_cmdView];
    const int row = list->SelectedRow();
    if (row >= 0 && IsEditableKey(list->Key(row)))
        list->EditLabel(row);
}

void frmExplorer::mnuRenameFolder_Click()
{
    QTreeWidgetItem *item = treeFolders[m_cmdView]->currentItem();
    if (!item || !IsEditableKey(ItemKey(item)))
        return;
    // The item becomes editable only when this command asks for it.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    treeFolders[m_cmdView]->editItem(item);
}

bool frmExplorer::RenameLabel(int view, const QString &key, const QString &text)
{
    // False where the key may not be edited or the rename is refused, TellOutcome having told the
    // brewer.
    if (!IsEditableKey(key) || !TellOutcome(RenameObject(key, text)))
        return false;
    RefreshOtherView(view, key.at(0), false);
    return true;
}

void frmExplorer::mnuNewFolder_Click()
{
    QTreeWidget *tree = treeFolders[m_cmdView];
    // No item where a folder cannot be added under the current node.
    QTreeWidgetItem *item = AddNewFolderItem(tree->currentItem());
    if (!item)
        return;
    tree->setCurrentItem(item);
    // The name the brewer types next is the folder's name.
    mnuRenameFolder_Click();
}
