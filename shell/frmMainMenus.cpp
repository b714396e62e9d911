// The main window's menu bar and the command-state members that the documents drive.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"
#include "platform/Database.h"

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
        connect(entry, &QAction::triggered, this, [this, i] { mnuFileMRU_Click(i); });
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

    connect(mnuFileNew, &QAction::triggered, this, &frmMain::mnuFileNew_Click);
    connect(mnuFileOpen, &QAction::triggered, this, &frmMain::mnuFileOpen_Click);
    connect(mnuFileClose, &QAction::triggered, this, &frmMain::mnuFileClose_Click);
    connect(mnuFileCloseAll, &QAction::triggered, this, &frmMain::mnuFileCloseAll_Click);
    connect(mnuFileSave, &QAction::triggered, this, &frmMain::mnuFileSave_Click);
    connect(mnuFileSaveAs, &QAction::triggered, this, &frmMain::mnuFileSaveAs_Click);
    connect(mnuFileSaveAll, &QAction::triggered, this, &frmMain::mnuFileSaveAll_Click);
    connect(mnuFileDelete, &QAction::triggered, this, &frmMain::mnuFileDelete_Click);
    connect(mnuFileImport, &QAction::triggered, this, &frmMain::mnuFileImport_Click);
    connect(mnuFileExport, &QAction::triggered, this, &frmMain::mnuFileExport_Click);
    connect(mnuToolsExplorer, &QAction::triggered, this, &frmMain::mnuToolsExplorer_Click);
    connect(mnuFilePrint, &QAction::triggered, this, &frmMain::mnuFilePrint_Click);
    connect(mnuFileReport, &QAction::triggered, this, &frmMain::mnuFileReport_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmMain::mnuFileExit_Click);
    connect(mnuEditUndo, &QAction::triggered, this, &frmMain::mnuEditUndo_Click);
    connect(mnuEditRedo, &QAction::triggered, this, &frmMain::mnuEditRedo_Click);
    connect(mnuEditCut, &QAction::triggered, this, &frmMain::mnuEditCut_Click);
    connect(mnuEditCopy, &QAction::triggered, this, &frmMain::mnuEditCopy_Click);
    connect(mnuEditPaste, &QAction::triggered, this, &frmMain::mnuEditPaste_Click);
    connect(mnuEditClear, &QAction::triggered, this, &frmMain::mnuEditClear_Click);
    connect(mnuEditSelectAll, &QAction::triggered, this, &frmMain::mnuEditSelectAll_Click);
    connect(mnuEditInsert, &QAction::triggered, this, &frmMain::mnuEditInsert_Click);
    connect(mnuEditDelete, &QAction::triggered, this, &frmMain::mnuEditDelete_Click);
    connect(mnuEditAppendFlag, &QAction::triggered, this, &frmMain::mnuEditAppendFlag_Click);
    connect(mnuToolsResizeRecipe, &QAction::triggered, this, &frmMain::mnuToolsResizeRecipe_Click);
    connect(mnuToolsChangeStrength, &QAction::triggered, this, &frmMain::mnuToolsChangeStrength_Click);
    connect(mnuToolsChangeBitterness, &QAction::triggered, this, &frmMain::mnuToolsChangeBitterness_Click);
    connect(mnuToolsChangeCO2, &QAction::triggered, this, &frmMain::mnuToolsChangeCO2_Click);
    connect(mnuToolsUnits, &QAction::triggered, this, &frmMain::mnuToolsUnits_Click);
    connect(mnuToolsHydrometer, &QAction::triggered, this, &frmMain::mnuToolsHydrometer_Click);
    connect(mnuToolsColorScale, &QAction::triggered, this, &frmMain::mnuToolsColorScale_Click);
    connect(mnuToolsHopUtil, &QAction::triggered, this, &frmMain::mnuToolsHopUtil_Click);
    connect(mnuToolsDataSetup, &QAction::triggered, this, &frmMain::mnuToolsDataSetup_Click);
    connect(mnuWindowCascade, &QAction::triggered, this, &frmMain::mnuWindowCascade_Click);
    connect(mnuWindowTileHorizontal, &QAction::triggered, this, &frmMain::mnuWindowTileHorizontal_Click);
    connect(mnuWindowTileVertical, &QAction::triggered, this, &frmMain::mnuWindowTileVertical_Click);
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmMain::RefreshWindowList);
    connect(mnuToolsAssistant, &QAction::triggered, this, &frmMain::mnuToolsAssistant_Click);
    connect(mnuToolsOptions, &QAction::triggered, this, &frmMain::mnuToolsOptions_Click);
    connect(mnuHelpContents, &QAction::triggered, this, &frmMain::mnuHelpContents_Click);
    connect(mnuHelpAuto, &QAction::triggered, this, &frmMain::mnuHelpAuto_Click);
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::mnuHelpAbout_Click);
}

void frmMain::SetCommandEnabled(QAction *action, bool enable)
{
    if (action)
        action->setEnabled(enable);
}

// ---- Command state: each member acts only when its test item changes. ---------------------

void frmMain::EnableUndo(bool enable, const QString &kind)
{
    if (mnuEditUndo->isEnabled() != enable)
        SetCommandEnabled(mnuEditUndo, enable);
    mnuEditUndo->setText(QStringLiteral("&Undo ") + kind);
}

void frmMain::EnableRedo(bool enable, const QString &kind)
{
    if (mnuEditRedo->isEnabled() != enable)
        SetCommandEnabled(mnuEditRedo, enable);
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
    SetCommandEnabled(mnuEditCopy, enable);
    SetCommandEnabled(mnuEditSelectAll, enable);
}

void frmMain::RefreshPasteState(bool canPaste)
{
    // Cut and Delete follow the control alone; Paste also needs text on the clipboard.
    if (mnuEditCut->isEnabled() != canPaste) {
        SetCommandEnabled(mnuEditCut, canPaste);
        SetCommandEnabled(mnuEditClear, canPaste);
    }
    if (canPaste) {
        const QClipboard *clipboard = QApplication::clipboard();
        canPaste = clipboard && !clipboard->text().isEmpty();
    }
    if (mnuEditPaste->isEnabled() != canPaste)
        SetCommandEnabled(mnuEditPaste, canPaste);
}

void frmMain::EnableClose(bool enable)
{
    if (mnuFileClose->isEnabled() == enable)
        return;
    for (QAction *a : {mnuFileClose, mnuFileCloseAll, mnuFileSaveAs, mnuFilePrint})
        SetCommandEnabled(a, enable);
}

void frmMain::EnableWindowMenu(bool enable)
{
    if (mnuWindowCascade->isEnabled() == enable)
        return;
    for (QAction *a : {mnuWindowCascade, mnuWindowTileHorizontal, mnuWindowTileVertical})
        SetCommandEnabled(a, enable);
}

void frmMain::EnableSave(bool enable)
{
    if (mnuFileSave->isEnabled() != enable)
        SetCommandEnabled(mnuFileSave, enable);
    CheckEnableSaveAll();
}

void frmMain::CheckEnableSaveAll()
{
    bool anyChanged = false;
    for (frmDocument *doc : Documents()) {
        if (doc && doc->Changed) {
            anyChanged = true;
            break;
        }
    }
    if (mnuFileSaveAll->isEnabled() != anyChanged)
        SetCommandEnabled(mnuFileSaveAll, anyChanged);
}

void frmMain::EnableInsert(bool enable)
{
    if (mnuEditInsert->isEnabled() != enable)
        SetCommandEnabled(mnuEditInsert, enable);
}

void frmMain::EnableDelete(bool enable)
{
    if (mnuEditDelete->isEnabled() != enable)
        SetCommandEnabled(mnuEditDelete, enable);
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
