#include "RecordingHost.h"

#include "editor/frmDocument.h"

void RecordingHost::EnableSave(bool enable)
{
    Save = enable;
    CheckEnableSaveAll();
}

void RecordingHost::EnableUndo(bool enable, const QString &kind)
{
    Undo = enable;
    UndoKind = kind;
}

void RecordingHost::EnableRedo(bool enable, const QString &kind)
{
    Redo = enable;
    RedoKind = kind;
}

void RecordingHost::EnableCopyPaste(bool CanCopy, bool CanPaste)
{
    Copy = CanCopy;
    Paste = CanPaste;
}

void RecordingHost::CheckEnableSaveAll()
{
    SaveAll = false;
    for (const frmDocument *doc : std::as_const(Opened))
        SaveAll = SaveAll || doc->Changed;
}

void RecordingHost::DeleteWindow(frmDocument *doc)
{
    Opened.removeAll(doc);
    if (Active == doc)
        Active = nullptr;
}

bool RecordingHost::SaveRecipe(frmDocument *doc, bool QuietlyFail)
{
    SaveRequests.append(doc);
    return OnSaveRecipe ? OnSaveRecipe(doc, QuietlyFail) : false;
}

void RecordingHost::AnnounceRecipeDeleted(const QString &Name)
{
    DeletedRecipes.append(Name);
}

void RecordingHost::AddRecipeNodesByName(const QString &Name, int FolderID, int StyleID)
{
    SavedRecipeNodes.append(QStringLiteral("%1|%2|%3").arg(Name).arg(FolderID).arg(StyleID));
}
