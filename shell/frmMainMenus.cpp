// The main window's menu bar and the command-state members that the documents drive.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"
#include "platform/Database.h"
#include "platform/GuardedCall.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace {

// What a row of the command table makes: a menu of the menu bar, an item of the last menu,
// a separator, or the recent-recipe entries.
enum class CommandKind { Menu, Item, Bar, RecentList };
// An item's state until the documents give it theirs.
enum class FirstState { Enabled, Disabled, Checkable };

// One row of the command table, read only by BuildMenus. Menu rows use name, caption and menu.
// Item rows use every field but menu. Bar rows use name and, if given, item. The RecentList row
// uses name and what.
struct CommandRow {
    CommandKind kind;
    const char *name; // object name
    const char *caption;
    const char *shortcut; // portable text; "" for none
    // The handler, called on this through the guarded connection that BuildMenus makes; null for
    // every row that is not an Item.
    void (frmMain::*run)();
    const char *what; // the words of its error report ("Error during <what>:")
    FirstState state;
    // BuildMenus stores the new action or separator into the frmMain member this points to,
    // through this->*row.item; null means the object is kept in no member.
    QAction *frmMain::*item; // where an item (or a separator that changes) is kept
    // The frmMain member that receives the created QMenu; only Menu rows set it.
    QMenu *frmMain::*menu;
};

// A Menu row has no shortcut, handler, error words or item, so BuildMenus uses only its caption,
// name and member.
constexpr CommandRow Menu(QMenu *frmMain::*menu, const char *name, const char *caption)
{
    return {CommandKind::Menu, name, caption, "", nullptr, nullptr, FirstState::Enabled, nullptr, menu};
}

// The state defaults to Enabled; rows marked Off start disabled until a document's Enable call
// turns them on.
constexpr CommandRow Item(QAction *frmMain::*item, const char *name, const char *caption, const char *shortcut,
                          void (frmMain::*run)(), const char *what, FirstState state = FirstState::Enabled)
{
    return {CommandKind::Item, name, caption, shortcut, run, what, state, item, nullptr};
}

// A separator needs a kept member only when its visibility changes later, as mnuFileBar7 does when
// BuildMenus hides it at the end.
constexpr CommandRow Bar(const char *name, QAction *frmMain::*kept = nullptr)
{
    return {CommandKind::Bar, name, nullptr, "", nullptr, nullptr, FirstState::Enabled, kept, nullptr};
}

// A short name so the rows in the table below stay on one line each.
constexpr FirstState Off = FirstState::Disabled;
using M = frmMain;

// Every menu and menu item, in the order of the menu bar. A new command is one row here
// (and its handler).
// clang-format off
const CommandRow kCommands[] = {
    Menu(&M::mnuFile, "mnuFile", "&File"),
    Item(&M::mnuFileNew, "mnuFileNew", "&New", "Ctrl+N", &M::mnuFileNew_Click, "new"),
    Item(&M::mnuFileOpen, "mnuFileOpen", "&Open...", "Ctrl+O", &M::mnuFileOpen_Click, "open"),
    Bar("mnuFileBar0"),
    Item(&M::mnuFileClose, "mnuFileClose", "&Close", "", &M::mnuFileClose_Click, "close", Off),
    Item(&M::mnuFileCloseAll, "mnuFileCloseAll", "Clos&e All", "", &M::mnuFileCloseAll_Click, "close all", Off),
    Bar("mnuFileBar1"),
    Item(&M::mnuFileSave, "mnuFileSave", "&Save", "Ctrl+S", &M::mnuFileSave_Click, "save", Off),
    Item(&M::mnuFileSaveAs, "mnuFileSaveAs", "Save &As...", "", &M::mnuFileSaveAs_Click, "save as", Off),
    Item(&M::mnuFileSaveAll, "mnuFileSaveAll", "Save A&ll", "", &M::mnuFileSaveAll_Click, "save all", Off),
    Bar("mnuFileBar2"),
    Item(&M::mnuFileImport, "mnuFileImport", "&Import...", "", &M::mnuFileImport_Click, "import"),
    Item(&M::mnuFileExport, "mnuFileExport", "Expo&rt...", "", &M::mnuFileExport_Click, "export"),
    Bar("mnuFileBar3"),
    Item(&M::mnuFileDelete, "mnuFileDelete", "&Delete...", "Ctrl+D", &M::mnuFileDelete_Click, "delete"),
    Bar("mnuFileBar4"),
    Item(&M::mnuFilePrint, "mnuFilePrint", "&Print...", "Ctrl+P", &M::mnuFilePrint_Click, "print", Off),
    Bar("mnuFileBar5", &M::mnuFileBar5),
    Item(&M::mnuFileReport, "mnuFileReport", "Create Repor&t...", "", &M::mnuFileReport_Click, "create report"),
    Bar("mnuFileBar6", &M::mnuFileBar6),
    {CommandKind::RecentList, "mnuFileMRU", nullptr, "", nullptr, "open", FirstState::Enabled, nullptr, nullptr},
    Bar("mnuFileBar7", &M::mnuFileBar7),
    Item(&M::mnuFileExit, "mnuFileExit", "E&xit", "", &M::mnuFileExit_Click, "exit"),

    Menu(&M::mnuEdit, "mnuEdit", "&Edit"),
    Item(&M::mnuEditUndo, "mnuEditUndo", "&Undo", "Ctrl+Z", &M::mnuEditUndo_Click, "undo", Off),
    Item(&M::mnuEditRedo, "mnuEditRedo", "&Redo", "Ctrl+Y", &M::mnuEditRedo_Click, "redo", Off),
    Bar("mnuEditBar1"),
    Item(&M::mnuEditCut, "mnuEditCut", "Cu&t", "Ctrl+X", &M::mnuEditCut_Click, "cut", Off),
    Item(&M::mnuEditCopy, "mnuEditCopy", "&Copy", "Ctrl+C", &M::mnuEditCopy_Click, "copy", Off),
    Item(&M::mnuEditPaste, "mnuEditPaste", "&Paste", "Ctrl+V", &M::mnuEditPaste_Click, "paste", Off),
    Item(&M::mnuEditClear, "mnuEditClear", "Delete", "", &M::mnuEditClear_Click, "delete", Off),
    Item(&M::mnuEditSelectAll, "mnuEditSelectAll", "Select &All", "Ctrl+A", &M::mnuEditSelectAll_Click, "select all", Off),
    Bar("mnuEditBar2"),
    Item(&M::mnuEditInsert, "mnuEditInsert", "&Insert Row", "", &M::mnuEditInsert_Click, "insert row", Off),
    Item(&M::mnuEditDelete, "mnuEditDelete", "&Delete Row", "", &M::mnuEditDelete_Click, "delete row", Off),
    Bar("mnuEditBar3"),
    Item(&M::mnuEditAppendFlag, "mnuEditAppendFlag", "&Append on Insert", "Ctrl+I", &M::mnuEditAppendFlag_Click,
         "append on insert", FirstState::Checkable),

    Menu(&M::mnuTools, "mnuTools", "&Tools"),
    Item(&M::mnuToolsDataSetup, "mnuToolsDataSetup", "&Database Setup...", "F4", &M::mnuToolsDataSetup_Click, "database setup"),
    Item(&M::mnuToolsExplorer, "mnuToolsExplorer", "Recipe &Explorer...", "F5", &M::mnuToolsExplorer_Click, "recipe explorer"),
    Item(&M::mnuToolsAssistant, "mnuToolsAssistant", "Maltwright &Assistant...", "F3", &M::mnuToolsAssistant_Click, "assistant"),
    Bar("mnuToolBar1"),
    // The adjustment commands keep the state the documents give them.
    Item(&M::mnuToolsResizeRecipe, "mnuToolsResizeRecipe", "&Resize Recipe...", "", &M::mnuToolsResizeRecipe_Click, "resize recipe", Off),
    Item(&M::mnuToolsChangeStrength, "mnuToolsChangeStrength", "Adjust &Strength...", "", &M::mnuToolsChangeStrength_Click, "adjust strength", Off),
    Item(&M::mnuToolsChangeBitterness, "mnuToolsChangeBitterness", "Adjust &Bitterness...", "", &M::mnuToolsChangeBitterness_Click, "adjust bitterness", Off),
    Item(&M::mnuToolsChangeCO2, "mnuToolsChangeCO2", "Adjust &Carbonation...", "", &M::mnuToolsChangeCO2_Click, "adjust carbonation", Off),
    Bar("mnuToolBar2"),
    Item(&M::mnuToolsUnits, "mnuToolsUnits", "Convert &Units...", "", &M::mnuToolsUnits_Click, "convert units"),
    Item(&M::mnuToolsHydrometer, "mnuToolsHydrometer", "&Hydrometer Calibration...", "", &M::mnuToolsHydrometer_Click, "hydrometer calibration"),
    Item(&M::mnuToolsColorScale, "mnuToolsColorScale", "Co&lor Scales...", "", &M::mnuToolsColorScale_Click, "color scales"),
    Item(&M::mnuToolsHopUtil, "mnuToolsHopUtil", "Hop Utilization &Graphs...", "", &M::mnuToolsHopUtil_Click, "hop utilization graphs"),
    Bar("mnuToolBar3"),
    Item(&M::mnuToolsOptions, "mnuToolsOptions", "&Options...", "F6", &M::mnuToolsOptions_Click, "options"),

    Menu(&M::mnuWindow, "mnuWindow", "&Window"),
    Item(&M::mnuWindowCascade, "mnuWindowCascade", "&Cascade", "", &M::mnuWindowCascade_Click, "cascade", Off),
    Item(&M::mnuWindowTileHorizontal, "mnuWindowTileHorizontal", "Tile &Horizontal", "", &M::mnuWindowTileHorizontal_Click, "tile horizontal", Off),
    Item(&M::mnuWindowTileVertical, "mnuWindowTileVertical", "Tile &Vertical", "", &M::mnuWindowTileVertical_Click, "tile vertical", Off),

    Menu(&M::mnuHelp, "mnuHelp", "&Help"),
    Item(&M::mnuHelpContents, "mnuHelpContents", "&Contents...", "", &M::mnuHelpContents_Click, "help contents"),
    Item(&M::mnuHelpAuto, "mnuHelpAuto", "&Help...", "F1", &M::mnuHelpAuto_Click, "help"),
    Bar("mnuHelpBar"),
    Item(&M::mnuHelpAbout, "mnuHelpAbout", "&About Maltwright...", "", &M::mnuHelpAbout_Click, "about"),
};
// clang-format on

} // namespace

// Walks kCommands once, in table order. menu always holds the QMenu of the latest Menu row, so
// every Item, Bar and RecentList row goes into the menu above it in the table. The table must
// begin with a Menu row, since menu starts null and the first non-Menu row would use it.
void frmMain::BuildMenus()
{
    QMenu *menu = nullptr;
    for (const CommandRow &row : kCommands) {
        switch (row.kind) {
        case CommandKind::Menu:
            menu = menuBar()->addMenu(QString::fromLatin1(row.caption));
            menu->setObjectName(QString::fromLatin1(row.name));
            menu->setToolTipsVisible(true);
            // Stores the menu in the frmMain member the row names, such as mnuFile, so the
            // connections made after the loop can reach it.
            this->*row.menu = menu;
            break;
        case CommandKind::Bar: {
            QAction *bar = menu->addSeparator();
            bar->setObjectName(QString::fromLatin1(row.name));
            // Only separators built with a kept member, here mnuFileBar5, 6 and 7, are stored; the
            // others are reachable only by object name.
            if (row.item)
                this->*row.item = bar;
            break;
        }
        case CommandKind::RecentList:
            // Makes six recent entries, mnuFileMRU0 to mnuFileMRU5, each hidden and without text.
            // Each entry captures its own index, so entry 2 calls mnuFileMRU_Click(2), and a
            // failure is reported with the row's words, "open".
            for (int i = 0; i < 6; ++i) {
                QAction *entry = menu->addAction(QString());
                entry->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(row.name)).arg(i));
                entry->setVisible(false);
                connect(
                    entry, &QAction::triggered, this,
                    Guarded(CommandErrorBox(QString::fromLatin1(row.what), this), [this, i] { mnuFileMRU_Click(i); }));
                // mnuFileMRU must hold at least six slots, one for each entry made above.
                mnuFileMRU[i] = entry;
            }
            break;
        case CommandKind::Item: {
            auto *action = new QAction(QString::fromLatin1(row.caption), this);
            action->setObjectName(QString::fromLatin1(row.name));
            // An empty shortcut text has '\0' as its first character, so rows given "" get no
            // shortcut at all.
            if (*row.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
            // Disabled gives a disabled, uncheckable item, Checkable gives an enabled checkable
            // one, and Enabled gives an enabled plain one.
            action->setEnabled(row.state != FirstState::Disabled);
            action->setCheckable(row.state == FirstState::Checkable);
            menu->addAction(action);
            this->*row.item = action;
            // A command that fails is reported in a box; no error leaves the menu's signal.
            connect(action, &QAction::triggered, this,
                    Guarded(CommandErrorBox(QString::fromLatin1(row.what), this),
                            [this, run = row.run] { (this->*run)(); }));
            break;
        }
        }
    }
    // The separator before Exit starts hidden, like the six recent entries it follows.
    mnuFileBar7->setVisible(false);
    // Others may change the recent list without telling the menu.
    connect(mnuFile, &QMenu::aboutToShow, this, &frmMain::RefreshMRUMenu);
    // The check mark is set from AppendRows now, and again each time the Edit menu opens, so it
    // shows AppendRows as it stands at that moment.
    mnuEditAppendFlag->setChecked(AppendRows);
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { mnuEditAppendFlag->setChecked(AppendRows); });
    // The Window menu's list of documents is rebuilt on each opening.
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMain::RefreshWindowList);
}

// ---- Command state: each member acts only when its test item changes. ---------------------

void frmMain::EnableUndo(bool enable, const QString &kind)
{
    // setEnabled is called only on a change, but the caption is always rewritten. For example,
    // kind "Delete Row" gives "&Undo Delete Row", and an empty kind leaves "&Undo " with a
    // trailing space.
    if (mnuEditUndo->isEnabled() != enable)
        mnuEditUndo->setEnabled(enable);
    mnuEditUndo->setText(QStringLiteral("&Undo ") + kind);
}

void frmMain::EnableRedo(bool enable, const QString &kind)
{
    if (mnuEditRedo->isEnabled() != enable)
        mnuEditRedo->setEnabled(enable);
    mnuEditRedo->setText(QStringLiteral("&Redo ") + kind);
}

// CanPaste is kept in m_pasteAllowed, so that changeEvent can re-run RefreshPasteState with it
// when the window is activated and the clipboard may hold new text.
void frmMain::EnableCopyPaste(bool CanCopy, bool CanPaste)
{
    SetCopyEnabled(CanCopy);
    m_pasteAllowed = CanPaste;
    RefreshPasteState(CanPaste);
}

// Copy and Select All move together. Only Copy is tested, so once Copy already matches, Select All
// is not touched either.
void frmMain::SetCopyEnabled(bool enable)
{
    if (mnuEditCopy->isEnabled() == enable)
        return;
    mnuEditCopy->setEnabled(enable);
    mnuEditSelectAll->setEnabled(enable);
}

// canPaste is the control's own permission. For example, true with an empty clipboard enables Cut
// and Delete but disables Paste.
void frmMain::RefreshPasteState(bool canPaste)
{
    // Cut and Delete follow the control alone; Paste also needs text on the clipboard.
    if (mnuEditCut->isEnabled() != canPaste) {
        // Delete (mnuEditClear) is paired with Cut and is never tested itself.
        mnuEditCut->setEnabled(canPaste);
        mnuEditClear->setEnabled(canPaste);
    }
    if (canPaste) {
        const QClipboard *clipboard = QApplication::clipboard();
        canPaste = clipboard && !clipboard->text().isEmpty();
    }
    if (mnuEditPaste->isEnabled() != canPaste)
        mnuEditPaste->setEnabled(canPaste);
}

// Close, Close All, Save As and Print move together as one group; only Close is tested for a
// change.
void frmMain::EnableClose(bool enable)
{
    if (mnuFileClose->isEnabled() == enable)
        return;
    for (QAction *a : {mnuFileClose, mnuFileCloseAll, mnuFileSaveAs, mnuFilePrint})
        a->setEnabled(enable);
}

// The three arrange commands move together, tested by Cascade alone.
void frmMain::EnableWindowMenu(bool enable)
{
    if (mnuWindowCascade->isEnabled() == enable)
        return;
    for (QAction *a : {mnuWindowCascade, mnuWindowTileHorizontal, mnuWindowTileVertical})
        a->setEnabled(enable);
}

// Save follows the caller's flag. Save All is recomputed over all documents each time, because
// another document may still be unsaved.
void frmMain::EnableSave(bool enable)
{
    if (mnuFileSave->isEnabled() != enable)
        mnuFileSave->setEnabled(enable);
    CheckEnableSaveAll();
}

// Save All is enabled when any document reports IsChanged. Null entries are skipped, and with no
// documents it is disabled.
void frmMain::CheckEnableSaveAll()
{
    bool anyChanged = false;
    for (frmDocument *doc : Documents()) {
        if (doc && doc->IsChanged()) {
            anyChanged = true;
            break;
        }
    }
    if (mnuFileSaveAll->isEnabled() != anyChanged)
        mnuFileSaveAll->setEnabled(anyChanged);
}

// A real change of an item's enabled state here also updates its toolbar button, which
// BuildToolbar bound to the item's enabledChanged signal.
void frmMain::EnableInsert(bool enable)
{
    if (mnuEditInsert->isEnabled() != enable)
        mnuEditInsert->setEnabled(enable);
}

void frmMain::EnableDelete(bool enable)
{
    if (mnuEditDelete->isEnabled() != enable)
        mnuEditDelete->setEnabled(enable);
}

// The four adjustment commands are each set on their own; a document may allow some of them and
// not others.
void frmMain::EnableResizeRecipe(bool enable)
{
    if (mnuToolsResizeRecipe->isEnabled() != enable)
        mnuToolsResizeRecipe->setEnabled(enable);
}

void frmMain::EnableChangeStrength(bool enable)
{
    if (mnuToolsChangeStrength->isEnabled() != enable)
        mnuToolsChangeStrength->setEnabled(enable);
}

void frmMain::EnableChangeBitterness(bool enable)
{
    if (mnuToolsChangeBitterness->isEnabled() != enable)
        mnuToolsChangeBitterness->setEnabled(enable);
}

void frmMain::EnableChangeCarbonation(bool enable)
{
    if (mnuToolsChangeCO2->isEnabled() != enable)
        mnuToolsChangeCO2->setEnabled(enable);
}

// These getters read the menu items back, so the last Enable call, not any separate flag, is what
// callers see.
bool frmMain::InsertEnabled() const
{
    return mnuEditInsert->isEnabled();
}

bool frmMain::DeleteEnabled() const
{
    return mnuEditDelete->isEnabled();
}

bool frmMain::CutEnabled() const
{
    return mnuEditCut->isEnabled();
}

bool frmMain::CopyEnabled() const
{
    return mnuEditCopy->isEnabled();
}

bool frmMain::PasteEnabled() const
{
    // Paste is reported after the clipboard check, so this can be false while m_pasteAllowed is
    // true.
    return mnuEditPaste->isEnabled();
}

bool frmMain::ClearEnabled() const
{
    return mnuEditClear->isEnabled();
}

// Shows the same Edit menu at a screen point. Opening it emits aboutToShow, so the Append on
// Insert check is refreshed here as well. The null test covers a call made before BuildMenus.
void frmMain::PopUpEditMenu(const QPoint &globalPos)
{
    if (mnuEdit)
        mnuEdit->popup(globalPos);
}
