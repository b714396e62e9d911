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


QAction *AddItem(QMenu *menu, QAction *&slot, QObject *owner, const char *name, const QString &caption,
                 const QKeySequence &shortcut = QKeySequence(), bool enabled = true)
{
    if (!slot)
        slot = new QAction(owner);
    slot->setObjectName(QString::fromLatin1(name));
    slot->setText(caption);
    if (!shortcut.isEmpty())
        slot->setShortcut(shortcut);
    slot->setEnabled(enabled);
    menu->addAction(slot);
    return slot;
}

// Each menu item's command and the words of its error report ("Error during <what>:").
struct MenuCommand {
    QAction *frmMain::*item;
    void (frmMain::*run)();
    const char *what;
};

const MenuCommand MenuCommands[] = {
    {&frmMain::mnuFileNew, &frmMain::mnuFileNew_Click, "new"},
    {&frmMain::mnuFileOpen, &frmMain::mnuFileOpen_Click, "open"},
    {&frmMain::mnuFileClose, &frmMain::mnuFileClose_Click, "close"},
    {&frmMain::mnuFileCloseAll, &frmMain::mnuFileCloseAll_Click, "close all"},
    {&frmMain::mnuFileSave, &frmMain::mnuFileSave_Click, "save"},
    {&frmMain::mnuFileSaveAs, &frmMain::mnuFileSaveAs_Click, "save as"},
    {&frmMain::mnuFileSaveAll, &frmMain::mnuFileSaveAll_Click, "save all"},
    {&frmMain::mnuFileDelete, &frmMain::mnuFileDelete_Click, "delete"},
    {&frmMain::mnuFileImport, &frmMain::mnuFileImport_Click, "import"},
    {&frmMain::mnuFileExport, &frmMain::mnuFileExport_Click, "export"},
    {&frmMain::mnuFilePrint, &frmMain::mnuFilePrint_Click, "print"},
    {&frmMain::mnuFileReport, &frmMain::mnuFileReport_Click, "create report"},
    {&frmMain::mnuFileExit, &frmMain::mnuFileExit_Click, "exit"},
    {&frmMain::mnuEditUndo, &frmMain::mnuEditUndo_Click, "undo"},
    {&frmMain::mnuEditRedo, &frmMain::mnuEditRedo_Click, "redo"},
    {&frmMain::mnuEditCut, &frmMain::mnuEditCut_Click, "cut"},
    {&frmMain::mnuEditCopy, &frmMain::mnuEditCopy_Click, "copy"},
    {&frmMain::mnuEditPaste, &frmMain::mnuEditPaste_Click, "paste"},
    {&frmMain::mnuEditClear, &frmMain::mnuEditClear_Click, "delete"},
    {&frmMain::mnuEditSelectAll, &frmMain::mnuEditSelectAll_Click, "select all"},
    {&frmMain::mnuEditInsert, &frmMain::mnuEditInsert_Click, "insert row"},
    {&frmMain::mnuEditDelete, &frmMain::mnuEditDelete_Click, "delete row"},
    {&frmMain::mnuEditAppendFlag, &frmMain::mnuEditAppendFlag_Click, "append on insert"},
    {&frmMain::mnuToolsDataSetup, &frmMain::mnuToolsDataSetup_Click, "database setup"},
    {&frmMain::mnuToolsExplorer, &frmMain::mnuToolsExplorer_Click, "recipe explorer"},
    {&frmMain::mnuToolsAssistant, &frmMain::mnuToolsAssistant_Click, "assistant"},
    {&frmMain::mnuToolsResizeRecipe, &frmMain::mnuToolsResizeRecipe_Click, "resize recipe"},
    {&frmMain::mnuToolsChangeStrength, &frmMain::mnuToolsChangeStrength_Click, "adjust strength"},
    {&frmMain::mnuToolsChangeBitterness, &frmMain::mnuToolsChangeBitterness_Click, "adjust bitterness"},
    {&frmMain::mnuToolsChangeCO2, &frmMain::mnuToolsChangeCO2_Click, "adjust carbonation"},
    {&frmMain::mnuToolsUnits, &frmMain::mnuToolsUnits_Click, "convert units"},
    {&frmMain::mnuToolsHydrometer, &frmMain::mnuToolsHydrometer_Click, "hydrometer calibration"},
    {&frmMain::mnuToolsColorScale, &frmMain::mnuToolsColorScale_Click, "color scales"},
    {&frmMain::mnuToolsHopUtil, &frmMain::mnuToolsHopUtil_Click, "hop utilization graphs"},
    {&frmMain::mnuToolsOptions, &frmMain::mnuToolsOptions_Click, "options"},
    {&frmMain::mnuWindowCascade, &frmMain::mnuWindowCascade_Click, "cascade"},
    {&frmMain::mnuWindowTileHorizontal, &frmMain::mnuWindowTileHorizontal_Click, "tile horizontal"},
    {&frmMain::mnuWindowTileVertical, &frmMain::mnuWindowTileVertical_Click, "tile vertical"},
    {&frmMain::mnuHelpContents, &frmMain::mnuHelpContents_Click, "help contents"},
    {&frmMain::mnuHelpAuto, &frmMain::mnuHelpAuto_Click, "help"},
    {&frmMain::mnuHelpAbout, &frmMain::mnuHelpAbout_Click, "about"},
};

QAction *AddBar(QMenu *menu, const char *name)
{
    QAction *bar = menu->addSeparator();
    bar->setObjectName(QString::fromLatin1(name));
    return bar;
}

} // namespace

void frmMain::BuildMenus()
{
    QMenuBar *bar = menuBar();

    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile->setToolTipsVisible(true);
    AddItem(mnuFile, mnuFileNew, this, "mnuFileNew", QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N")));
    AddItem(mnuFile, mnuFileOpen, this, "mnuFileOpen", QStringLiteral("&Open..."),
            QKeySequence(QStringLiteral("Ctrl+O")));
    AddBar(mnuFile, "mnuFileBar0");
    AddItem(mnuFile, mnuFileClose, this, "mnuFileClose", QStringLiteral("&Close"), {}, false);
    AddItem(mnuFile, mnuFileCloseAll, this, "mnuFileCloseAll", QStringLiteral("Clos&e All"), {}, false);
    AddBar(mnuFile, "mnuFileBar1");
    AddItem(mnuFile, mnuFileSave, this, "mnuFileSave", QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")),
            false);
    AddItem(mnuFile, mnuFileSaveAs, this, "mnuFileSaveAs", QStringLiteral("Save &As..."), {}, false);
    AddItem(mnuFile, mnuFileSaveAll, this, "mnuFileSaveAll", QStringLiteral("Save A&ll"), {}, false);
    AddBar(mnuFile, "mnuFileBar2");
    AddItem(mnuFile, mnuFileImport, this, "mnuFileImport", QStringLiteral("&Import..."));
    AddItem(mnuFile, mnuFileExport, this, "mnuFileExport", QStringLiteral("Expo&rt..."));
    AddBar(mnuFile, "mnuFileBar3");
    AddItem(mnuFile, mnuFileDelete, this, "mnuFileDelete", QStringLiteral("&Delete..."),
            QKeySequence(QStringLiteral("Ctrl+D")));
    AddBar(mnuFile, "mnuFileBar4");
    AddItem(mnuFile, mnuFilePrint, this, "mnuFilePrint", QStringLiteral("&Print..."),
            QKeySequence(QStringLiteral("Ctrl+P")), false);
    mnuFileBar5 = AddBar(mnuFile, "mnuFileBar5");
    AddItem(mnuFile, mnuFileReport, this, "mnuFileReport", QStringLiteral("Create Repor&t..."));
    mnuFileBar6 = AddBar(mnuFile, "mnuFileBar6");
    for (int i = 0; i < 6; ++i) {
        QAction *entry = mnuFile->addAction(QString());
        entry->setObjectName(QStringLiteral("mnuFileMRU%1").arg(i));
        entry->setVisible(false);
        connect(entry, &QAction::triggered, this,
                Guarded(CommandErrorBox(QStringLiteral("open"), this), [this, i] { mnuFileMRU_Click(i); }));
        mnuFileMRU[i] = entry;
    }
    mnuFileBar7 = AddBar(mnuFile, "mnuFileBar7");
    mnuFileBar7->setVisible(false);
    AddItem(mnuFile, mnuFileExit, this, "mnuFileExit", QStringLiteral("E&xit"));
    // Others may change the recent list without telling the menu.
    connect(mnuFile, &QMenu::aboutToShow, this, &frmMain::RefreshMRUMenu);

    mnuEdit = bar->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuEdit->setToolTipsVisible(true);
    AddItem(mnuEdit, mnuEditUndo, this, "mnuEditUndo", QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")),
            false);
    AddItem(mnuEdit, mnuEditRedo, this, "mnuEditRedo", QStringLiteral("&Redo"), QKeySequence(QStringLiteral("Ctrl+Y")),
            false);
    AddBar(mnuEdit, "mnuEditBar1");
    AddItem(mnuEdit, mnuEditCut, this, "mnuEditCut", QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")),
            false);
    AddItem(mnuEdit, mnuEditCopy, this, "mnuEditCopy", QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")),
            false);
    AddItem(mnuEdit, mnuEditPaste, this, "mnuEditPaste", QStringLiteral("&Paste"),
            QKeySequence(QStringLiteral("Ctrl+V")), false);
    AddItem(mnuEdit, mnuEditClear, this, "mnuEditClear", QStringLiteral("Delete"), {}, false);
    AddItem(mnuEdit, mnuEditSelectAll, this, "mnuEditSelectAll", QStringLiteral("Select &All"),
            QKeySequence(QStringLiteral("Ctrl+A")), false);
    AddBar(mnuEdit, "mnuEditBar2");
    AddItem(mnuEdit, mnuEditInsert, this, "mnuEditInsert", QStringLiteral("&Insert Row"), {}, false);
    AddItem(mnuEdit, mnuEditDelete, this, "mnuEditDelete", QStringLiteral("&Delete Row"), {}, false);
    AddBar(mnuEdit, "mnuEditBar3");
    AddItem(mnuEdit, mnuEditAppendFlag, this, "mnuEditAppendFlag", QStringLiteral("&Append on Insert"),
            QKeySequence(QStringLiteral("Ctrl+I")));
    mnuEditAppendFlag->setCheckable(true);
    mnuEditAppendFlag->setChecked(AppendRows);
    connect(mnuEdit, &QMenu::aboutToShow, this, [this] { mnuEditAppendFlag->setChecked(AppendRows); });

    mnuTools = bar->addMenu(QStringLiteral("&Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuTools->setToolTipsVisible(true);
    AddItem(mnuTools, mnuToolsDataSetup, this, "mnuToolsDataSetup", QStringLiteral("&Database Setup..."),
            QKeySequence(Qt::Key_F4));
    AddItem(mnuTools, mnuToolsExplorer, this, "mnuToolsExplorer", QStringLiteral("Recipe &Explorer..."),
            QKeySequence(Qt::Key_F5));
    AddItem(mnuTools, mnuToolsAssistant, this, "mnuToolsAssistant", QStringLiteral("Maltwright &Assistant..."),
            QKeySequence(Qt::Key_F3));
    AddBar(mnuTools, "mnuToolBar1");
    // The adjustment commands keep the state the documents give them.
    AddItem(mnuTools, mnuToolsResizeRecipe, this, "mnuToolsResizeRecipe", QStringLiteral("&Resize Recipe..."), {},
            false);
    AddItem(mnuTools, mnuToolsChangeStrength, this, "mnuToolsChangeStrength", QStringLiteral("Adjust &Strength..."),
            {}, false);
    AddItem(mnuTools, mnuToolsChangeBitterness, this, "mnuToolsChangeBitterness",
            QStringLiteral("Adjust &Bitterness..."), {}, false);
    AddItem(mnuTools, mnuToolsChangeCO2, this, "mnuToolsChangeCO2", QStringLiteral("Adjust &Carbonation..."), {},
            false);
    AddBar(mnuTools, "mnuToolBar2");
    AddItem(mnuTools, mnuToolsUnits, this, "mnuToolsUnits", QStringLiteral("Convert &Units..."));
    AddItem(mnuTools, mnuToolsHydrometer, this, "mnuToolsHydrometer", QStringLiteral("&Hydrometer Calibration..."));
    AddItem(mnuTools, mnuToolsColorScale, this, "mnuToolsColorScale", QStringLiteral("Co&lor Scales..."));
    AddItem(mnuTools, mnuToolsHopUtil, this, "mnuToolsHopUtil", QStringLiteral("Hop Utilization &Graphs..."));
    AddBar(mnuTools, "mnuToolBar3");
    AddItem(mnuTools, mnuToolsOptions, this, "mnuToolsOptions", QStringLiteral("&Options..."),
            QKeySequence(Qt::Key_F6));

    mnuWindow = bar->addMenu(QStringLiteral("&Window"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    mnuWindow->setToolTipsVisible(true);
    AddItem(mnuWindow, mnuWindowCascade, this, "mnuWindowCascade", QStringLiteral("&Cascade"), {}, false);
    AddItem(mnuWindow, mnuWindowTileHorizontal, this, "mnuWindowTileHorizontal", QStringLiteral("Tile &Horizontal"),
            {}, false);
    AddItem(mnuWindow, mnuWindowTileVertical, this, "mnuWindowTileVertical", QStringLiteral("Tile &Vertical"), {},
            false);

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp->setToolTipsVisible(true);
    AddItem(mnuHelp, mnuHelpContents, this, "mnuHelpContents", QStringLiteral("&Contents..."));
    AddItem(mnuHelp, mnuHelpAuto, this, "mnuHelpAuto", QStringLiteral("&Help..."), QKeySequence(Qt::Key_F1));
    AddBar(mnuHelp, "mnuHelpBar");
    AddItem(mnuHelp, mnuHelpAbout, this, "mnuHelpAbout", QStringLiteral("&About Maltwright..."));

    // A command that fails is reported in a box; no error leaves the menu's signal.
    for (const MenuCommand &c : MenuCommands) {
        connect(this->*c.item, &QAction::triggered, this,
                Guarded(CommandErrorBox(QString::fromLatin1(c.what), this), [this, run = c.run] { (this->*run)(); }));
    }
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMain::RefreshWindowList);
}

// ---- Command state: each member acts only when its test item changes. ---------------------

void frmMain::EnableUndo(bool enable, const QString &kind)
{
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

void frmMain::EnableCopyPaste(bool CanCopy, bool CanPaste)
{
    SetCopyEnabled(CanCopy);
    m_pasteAllowed = CanPaste;
    RefreshPasteState(CanPaste);
}

void frmMain::SetCopyEnabled(bool enable)
{
    if (mnuEditCopy->isEnabled() == enable)
        return;
    mnuEditCopy->setEnabled(enable);
    mnuEditSelectAll->setEnabled(enable);
}

void frmMain::RefreshPasteState(bool canPaste)
{
    // Cut and Delete follow the control alone; Paste also needs text on the clipboard.
    if (mnuEditCut->isEnabled() != canPaste) {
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

void frmMain::EnableClose(bool enable)
{
    if (mnuFileClose->isEnabled() == enable)
        return;
    for (QAction *a : {mnuFileClose, mnuFileCloseAll, mnuFileSaveAs, mnuFilePrint})
        a->setEnabled(enable);
}

void frmMain::EnableWindowMenu(bool enable)
{
    if (mnuWindowCascade->isEnabled() == enable)
        return;
    for (QAction *a : {mnuWindowCascade, mnuWindowTileHorizontal, mnuWindowTileVertical})
        a->setEnabled(enable);
}

void frmMain::EnableSave(bool enable)
{
    if (mnuFileSave->isEnabled() != enable)
        mnuFileSave->setEnabled(enable);
    CheckEnableSaveAll();
}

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
    return mnuEditPaste->isEnabled();
}

bool frmMain::ClearEnabled() const
{
    return mnuEditClear->isEnabled();
}

void frmMain::PopUpEditMenu(const QPoint &globalPos)
{
    if (mnuEdit)
        mnuEdit->popup(globalPos);
}
