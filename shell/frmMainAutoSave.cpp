// Auto-save: the minute tick counts the minutes in which a recipe is open, and every
// DoAutoSaveEvery minutes the recipes with a name, a folder and unsaved changes are
// saved, each keeping its undo history.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"
#include "platform/BusyWait.h"
#include "platform/SystemServices.h"
#include "recipe/RecipeNames.h"
#include "shell/frmAutoSave.h"

#include <QApplication>
#include <QTimer>

namespace {

// One minute, unless MALTWRIGHT_MINUTE_MS shortens it for a scripted run.
int MinuteMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("MALTWRIGHT_MINUTE_MS", &ok);
    return ok && ms > 0 ? ms : 60000;
}

} // namespace

void frmMain::BuildAutoSaveTimer()
{
    tmrAutoSave = new QTimer(this);
    tmrAutoSave->setObjectName(QStringLiteral("tmrAutoSave"));
    tmrAutoSave->setInterval(MinuteMs());
    connect(tmrAutoSave, &QTimer::timeout, this, &frmMain::tmrAutoSave_Timer);
}

void frmMain::SwitchAutoSave(bool on)
{
    if (on && !tmrAutoSave->isActive())
        m_autoSaveMinutes = 0;
    AppSettings::SetDoAutoSave(on);
    if (on)
        tmrAutoSave->start();
    else
        tmrAutoSave->stop();
}

void frmMain::tmrAutoSave_Timer()
{
    if (Documents().isEmpty()) {
        m_autoSaveMinutes = 0;
        return;
    }
    ++m_autoSaveMinutes;
    if (m_autoSaveMinutes < DoAutoSaveEvery)
        return;
    // Never in the middle of a question, a dialog, printing or a wait for another program:
    // a later tick saves.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || BusyWaiting())
        return;
    RunAutoSave();
    m_autoSaveMinutes = 0;
}

void frmMain::RunAutoSave()
{
    // Untitled windows wait for their user; unchanged ones have nothing to save. With
    // nothing to save no progress window shows.
    QList<frmDocument *> docs;
    for (frmDocument *doc : Documents()) {
        if (doc->IsChanged() && !RecipeNameKey(doc->BeerName()).isEmpty() && doc->RecipeFolderID() >= 0)
            docs.append(doc);
    }
    if (docs.isEmpty())
        return;
    frmAutoSave window(this);
    window.SetTheDocs(docs);
    window.SaveDocument = [this](frmDocument *doc) { SaveRecipe(doc, true); };
    RunModal(window);
}
