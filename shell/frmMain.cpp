#include "shell/frmMain.h"

#include "core/MainDatabase.h"
#include "core/ProgramWide.h"
#include "editor/frmDocument.h"
#include "platform/Database.h"
#include "shell/ContextHelp.h"
#include "tools/DetailWindows.h"

#include <QAction>
#include <QMdiArea>

frmMain *MainForm()
{
    return ProgramWide<frmMain>::Get();
}

void SetMainForm(frmMain *form)
{
    ProgramWide<frmMain>::Set(form);
    SetHost(form);
    SetSettings(form);
    SetBroadcasts(form);
    SetDetailWindows(form ? &DetailDialogPopups() : nullptr);
    ConnectIngredientWindows(form);
}

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Maltwright"));

    mnuFileSave = MakeAction("mnuFileSave", tr("&Save"));
    mnuFileSaveAll = MakeAction("mnuFileSaveAll", tr("Save A&ll"));
    mnuFileClose = MakeAction("mnuFileClose", tr("&Close"));
    mnuEditUndo = MakeAction("mnuEditUndo", tr("&Undo"));
    mnuEditRedo = MakeAction("mnuEditRedo", tr("&Redo"));
    mnuEditCut = MakeAction("mnuEditCut", tr("Cu&t"));
    mnuEditCopy = MakeAction("mnuEditCopy", tr("&Copy"));
    mnuEditPaste = MakeAction("mnuEditPaste", tr("&Paste"));
    mnuEditClear = MakeAction("mnuEditClear", tr("Delete"));
    mnuEditInsert = MakeAction("mnuEditInsert", tr("&Insert Row"));
    mnuEditDelete = MakeAction("mnuEditDelete", tr("&Delete Row"));
    mnuToolsResizeRecipe = MakeAction("mnuToolsResizeRecipe", tr("&Resize Recipe..."));
    mnuToolsChangeStrength = MakeAction("mnuToolsChangeStrength", tr("Change &Strength..."));
    mnuToolsChangeBitterness = MakeAction("mnuToolsChangeBitterness", tr("Change &Bitterness..."));
    mnuToolsChangeCO2 = MakeAction("mnuToolsChangeCO2", tr("Change &Carbonation..."));
    BuildFrame();
    BuildMenus();
    BuildToolbar();
    BuildAutoSaveTimer();
    AcceptDroppedFiles();
}

frmMain::~frmMain()
{
    if (MainForm() == this)
        SetMainForm(nullptr);
    if (m_started && !m_shuttingDown)
        InstallHelpHooks(false);
    CloseMainDatabase();
    // The frame signals its windows' activation while it destroys them, after this
    // window has stopped being a frmMain.
    mdiArea->disconnect(this);
}

QAction *frmMain::MakeAction(const char *name, const QString &text)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(false); // no document is open yet
    return action;
}

QList<frmDocument *> frmMain::Documents() const
{
    QList<frmDocument *> docs;
    for (const QString &key : m_documentOrder)
        docs.append(m_documents.value(key));
    return docs;
}

