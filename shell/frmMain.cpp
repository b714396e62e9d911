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

frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Maltwright"));

    BuildFrame();
    BuildMenus();
    BuildWindowKeys();
    BuildToolbar();
    ChangeWindowIcons(); // the look of a first start until the window's Load reads the settings
    BuildAutoSaveTimer();
    AcceptDroppedFiles();
    TimeTransferProgress();
    FollowClipboard();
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

QList<frmDocument *> frmMain::Documents() const
{
    QList<frmDocument *> docs;
    for (const QString &key : m_documentOrder)
        docs.append(m_documents.value(key));
    return docs;
}
