/*
 * Stands in for the main window and records each call a document window makes on it into the
 * public fields, where tests read them back. Clipboard calls go to the RememberedClip member. Each
 * one first throws when ClipboardFails is set, imitating a clipboard that cannot be opened.
 * EnableSave also recomputes SaveAll from the Changed flags of the windows in Opened. DeleteWindow
 * removes a window from Opened and clears Active when Active is that window.
 */
#include "RecordingHost.h"

#include "DocumentAccess.h"

#include <stdexcept>

namespace {

// Throws std::runtime_error only when fails is true. Callers run it before touching Clipboard, so
// a failing read or write leaves the remembered block as it was.
void FailWhen(bool fails)
{
    if (fails)
        throw std::runtime_error("the clipboard cannot be opened");
}

} // namespace

void RecordingHost::EnableSave(bool enable)
{
    Save = enable;
    // SaveAll is derived afresh on every EnableSave, so it follows the documents' Changed flags,
    // not the enable argument.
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
    // True as soon as any registered window is changed. Windows not in Opened are ignored, and an
    // empty Opened gives false.
    for (const frmDocument *doc : std::as_const(Opened))
        SaveAll = SaveAll || Inside(doc)->Changed;
}

void RecordingHost::DeleteWindow(frmDocument *doc)
{
    // removeAll drops every entry, so a window registered twice leaves no copy behind.
    Opened.removeAll(doc);
    if (Active == doc)
        Active = nullptr;
}

bool RecordingHost::SaveRecipe(frmDocument *doc, bool QuietlyFail)
{
    SaveRequests.append(doc);
    // The request is recorded even when OnSaveRecipe is unset, in which case the answer is false.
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

bool RecordingHost::PasteEnabled() const
{
    // TextSize is called on RememberedClip as a class, not on the Clipboard member. Paste counts
    // as enabled only when the control allows it and that text is not empty.
    return Paste && RememberedClip::TextSize() > 0;
}

void RecordingHost::PopUpEditMenu(const QPoint &globalPos)
{
    ++EditMenuPopUps;
    EditMenuAt = globalPos;
}

void RecordingHost::SetClipboard(const QString &NewText, int RowHeaders, int ColHeaders)
{
    FailWhen(ClipboardFails);
    // With no header rows or columns only plain text is placed; otherwise the header counts go
    // along with it.
    if (RowHeaders == 0 && ColHeaders == 0)
        Clipboard.PlaceText(NewText);
    else
        Clipboard.Place(NewText, RowHeaders, ColHeaders);
}

void RecordingHost::SetClipboardA(const ClipBlock &Clip, int RowHeaders, int ColHeaders)
{
    FailWhen(ClipboardFails);
    // The block is joined into one text first, then placed with its header counts like
    // SetClipboard's text.
    Clipboard.Place(JoinClipboardBlock(Clip), RowHeaders, ColHeaders);
}

int RecordingHost::GetClipboardSize() const
{
    FailWhen(ClipboardFails);
    return RememberedClip::TextSize();
}

ClipBlock RecordingHost::GetClipboardA() const
{
    FailWhen(ClipboardFails);
    return Clipboard.Read();
}

QString RecordingHost::GetClipboard() const
{
    FailWhen(ClipboardFails);
    return Clipboard.ReadText();
}
