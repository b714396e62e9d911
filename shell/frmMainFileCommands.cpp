// The File and Edit commands of the main window.
#include "shell/frmMain.h"

#include "core/MainDatabase.h"
#include "editor/frmDocument.h"
#include "library/frmOpenSave.h"
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/GuardedCall.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

void frmMain::mnuFileNew_Click()
{
    // A new window reads its style list from the database.
    GuardedCall(ErrorBox{.lead = QStringLiteral("Error creating a new recipe:")},
                [&] { NewDocumentWindow(QString()); });
}

void frmMain::mnuFileOpen_Click()
{
    // Cancelling leaves the remembered node, view and arrangement as they were; they are stored
    // only once the chosen name has been passed to LoadDoc.
    GuardedCall(CommandErrorBox(QStringLiteral("open")), [&] {
        frmOpenSave dialog(this);
        dialog.SetStyle(0);
        ApplyOpenSaveView(dialog);
        RunModal(dialog);
        if (dialog.Cancelled())
            return;
        LoadDoc(dialog.BeerName());
        RememberOpenSaveView(dialog);
    });
}

void frmMain::mnuFileClose_Click()
{
    // With no active frame nothing happens; the frame's own close handling decides whether the
    // document goes.
    if (QMdiSubWindow *sub = mdiArea->activeSubWindow())
        sub->close();
}

// Closing one frame can remove several documents or none, so the count is compared after each
// close. With three documents, a first close that drops the count to 2 lets the loop go on; if the
// next close leaves it at 2, that document stayed open and the loop stops with the rest untouched.
void frmMain::mnuFileCloseAll_Click()
{
    qsizetype count = Documents().size();
    for (frmDocument *doc : Documents()) {
        // Skips a document that an earlier close in this loop already removed.
        if (!Documents().contains(doc))
            continue;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
            sub->close();
        const qsizetype now = Documents().size();
        if (now == count)
            return; // this one stayed open: so do the rest
        count = now;
    }
}

void frmMain::mnuFileSave_Click()
{
    frmDocument *doc = ActiveChild();
    if (!doc)
        return;
    doc->FlushEdits();
    SaveRecipe(doc, false);
}

void frmMain::mnuFileSaveAs_Click()
{
    frmDocument *doc = ActiveChild();
    if (!doc)
        return;
    GuardedCall(CommandErrorBox(QStringLiteral("save")), [&] { SaveRecipeAs(doc); });
}

void frmMain::mnuFileSaveAll_Click()
{
    // Documents are saved one after another in the list's order; one that is no longer in the list
    // when its turn comes is skipped.
    for (frmDocument *doc : Documents()) {
        if (!Documents().contains(doc))
            continue;
        doc->FlushEdits();
        SaveRecipe(doc, false);
    }
}

void frmMain::mnuFileDelete_Click()
{
    GuardedCall(CommandErrorBox(QStringLiteral("delete")), [&] {
        frmOpenSave dialog(this);
        dialog.SetStyle(2);
        ApplyOpenSaveView(dialog);
        RunModal(dialog);
        if (dialog.Cancelled())
            return;
        DeleteRecipe(dialog.BeerName());
        // The deletion may have removed the last stored recipe, so the Delete command's state is
        // worked out again before the view is remembered.
        CheckEnableDelete();
        RememberOpenSaveView(dialog);
    });
}

void frmMain::mnuFileMRU_Click(int Index)
{
    // Only the six entries 0 to 5 exist; an index outside that range, or an entry with no action,
    // is ignored.
    if (Index < 0 || Index > 5 || !mnuFileMRU[Index])
        return;
    const QString name = MRUNameFromCaption(mnuFileMRU[Index]->text());
    GuardedCall(CommandErrorBox(QStringLiteral("open")), [&] {
        Database *db = MainDatabase();
        if (!db)
            throw AppError(ErrorCode::DatabaseNotOpen, QStringLiteral("mnuFileMRU"),
                           QStringLiteral("The recipe database is not open."));
        // The name is bound, never pasted into the statement.
        if (!db->scalar(QStringLiteral("SELECT 1 FROM RECIPES WHERE NAME_KEY = NAMEKEY(?1)"), name.trimmed())
                 .isValid()) {
            // A name missing from the database opens no window; the menu entry itself is left in
            // place here.
            MsgBox(QStringLiteral("Recipe '") + name.trimmed() + QStringLiteral("' no longer exists!"), vbOKOnly,
                   QStringLiteral("Could not find recipe"));
            return;
        }
        LoadDoc(name);
    });
}

void frmMain::mnuFileExit_Click()
{
    close();
}

// ---- Edit: forwarded to the active document -------------------------------------------------

void frmMain::mnuEditUndo_Click()
{
    // Each Edit command from here on does nothing when no document is active.
    if (frmDocument *doc = ActiveChild())
        doc->Undo();
}

void frmMain::mnuEditRedo_Click()
{
    if (frmDocument *doc = ActiveChild())
        doc->Redo();
}

void frmMain::mnuEditInsert_Click()
{
    if (frmDocument *doc = ActiveChild())
        doc->InsertRow();
}

void frmMain::mnuEditDelete_Click()
{
    if (frmDocument *doc = ActiveChild())
        doc->DeleteRow();
}

void frmMain::mnuEditAppendFlag_Click()
{
    // The action has already toggled its check mark.
    AppendRows = mnuEditAppendFlag->isChecked();
}
