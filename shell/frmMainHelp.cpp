// The Help menu, the start-up assistant and the help routine every other window's F1
// reaches.
#include "shell/frmMain.h"

#include "editor/EditorHelp.h"
#include "editor/frmDocument.h"
#include "ingredients/IngredientServices.h"
#include "library/LibraryHelp.h"
#include "shell/ContextHelp.h"
#include "shell/frmAbout.h"
#include "shell/frmAssistant.h"
#include "shell/frmHelpContents.h"
#include "tools/ToolHelp.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QTabWidget>

// One call both connects and disconnects F1 routing: with install true, all four hooks get
// ShowContextHelp, and with false each gets an empty std::function.
void frmMain::InstallHelpHooks(bool install)
{
    const auto help = install ? std::function<void(const QString &, const QString &)>(&ShowContextHelp)
                              : std::function<void(const QString &, const QString &)>();
    SetToolHelpHook(help);
    SetIngredientHelpHook(help);
    SetContextHelpHandler(help);
    SetEditorHelpHook(help);
}

void frmMain::mnuHelpContents_Click()
{
    frmHelpContents::Run(this);
}

void frmMain::mnuHelpAuto_Click()
{
    frmDocument *doc = ActiveChild();
    const auto *frame = doc ? qobject_cast<QMdiSubWindow *>(doc->parentWidget()) : nullptr;
    // A minimised window is judged by its frame when it sits in one, otherwise by the document
    // itself. The topic names the document and its page counted from 1, so CurrentPage 2 gives
    // "Tab3". With no document, or a minimised one, the general "?" topic shows.
    if (doc && !(frame ? frame->isMinimized() : doc->isMinimized()))
        ShowContextHelp(doc->objectName(), QStringLiteral("Tab%1").arg(doc->CurrentPage() + 1));
    else
        ShowContextHelp(QString(), QStringLiteral("?"));
}

void frmMain::mnuHelpAbout_Click()
{
    frmAbout::Run(this);
}

void frmMain::mnuToolsAssistant_Click()
{
    // Each choice runs the same handler as the matching menu command, so it behaves as if that
    // item had been clicked. None does nothing.
    switch (frmAssistant::Run(ShowAssistantAtStartup, this)) {
    case AssistantChoice::New:
        mnuFileNew_Click();
        break;
    case AssistantChoice::Open:
        mnuFileOpen_Click();
        break;
    case AssistantChoice::Explore:
        // The explorer's and the set-up's commands, as their menu items run them.
        if (QAction *item = findChild<QAction *>(QStringLiteral("mnuToolsExplorer")))
            item->trigger();
        break;
    case AssistantChoice::Database:
        if (QAction *item = findChild<QAction *>(QStringLiteral("mnuToolsDataSetup")))
            item->trigger();
        break;
    case AssistantChoice::Help:
        mnuHelpAuto_Click();
        break;
    case AssistantChoice::None:
        break;
    }
}
