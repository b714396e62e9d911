/*
 * Resolves the document windows' host. Host() looks up the DocumentHost registered program-wide on
 * each call and otherwise falls back to NoHost. NoHost ignores every command and answers every
 * query with false, zero, null or empty: SaveRecipe reports nothing saved and the clipboard is
 * always empty. It keeps the base Covered, so no window counts as covered.
 */
#include "editor/DocumentHost.h"

namespace {

// Where no main window is: nothing to drive, no collection, nothing saved, no clipboard.
class NoHost final : public DocumentHost
{
public:
    void EnableSave(bool) override;
    void EnableInsert(bool) override;
    void EnableDelete(bool) override;
    void EnableResizeRecipe(bool) override;
    void EnableChangeStrength(bool) override;
    void EnableChangeBitterness(bool) override;
    void EnableChangeCarbonation(bool) override;
    void EnableUndo(bool, const QString &) override;
    void EnableRedo(bool, const QString &) override;
    void EnableCopyPaste(bool, bool) override;
    void CheckEnableSaveAll() override;
    void CheckEnableDelete() override;
    bool InsertEnabled() const override;
    bool DeleteEnabled() const override;
    bool CutEnabled() const override;
    bool CopyEnabled() const override;
    bool PasteEnabled() const override;
    bool ClearEnabled() const override;
    void AnnounceRecipeDeleted(const QString &) override;
    void AddRecipeNodesByName(const QString &, int, int) override;
    frmDocument *ActiveChild() const override;
    void SetActiveChild(frmDocument *) override;
    QList<frmDocument *> Documents() const override;
    void DeleteWindow(frmDocument *) override;
    bool SaveRecipe(frmDocument *, bool) override;
    void AddToMRU(const QString &) override;
    void PopUpEditMenu(const QPoint &) override;
    void SetClipboard(const QString &, int, int) override;
    void SetClipboardA(const ClipBlock &, int, int) override;
    int GetClipboardSize() const override;
    ClipBlock GetClipboardA() const override;
    QString GetClipboard() const override;
};

void NoHost::EnableSave(bool) {}
void NoHost::EnableInsert(bool) {}
void NoHost::EnableDelete(bool) {}
void NoHost::EnableResizeRecipe(bool) {}
void NoHost::EnableChangeStrength(bool) {}
void NoHost::EnableChangeBitterness(bool) {}
void NoHost::EnableChangeCarbonation(bool) {}
void NoHost::EnableUndo(bool, const QString &) {}
void NoHost::EnableRedo(bool, const QString &) {}
void NoHost::EnableCopyPaste(bool, bool) {}
void NoHost::CheckEnableSaveAll() {}
void NoHost::CheckEnableDelete() {}
bool NoHost::InsertEnabled() const
{
    return false;
}
bool NoHost::DeleteEnabled() const
{
    return false;
}
bool NoHost::CutEnabled() const
{
    return false;
}
bool NoHost::CopyEnabled() const
{
    return false;
}
bool NoHost::PasteEnabled() const
{
    return false;
}
bool NoHost::ClearEnabled() const
{
    return false;
}
void NoHost::AnnounceRecipeDeleted(const QString &) {}
void NoHost::AddRecipeNodesByName(const QString &, int, int) {}
// No active document: callers must handle a null result.
frmDocument *NoHost::ActiveChild() const
{
    return nullptr;
}
void NoHost::SetActiveChild(frmDocument *) {}
QList<frmDocument *> NoHost::Documents() const
{
    return {};
}
void NoHost::DeleteWindow(frmDocument *) {}
// Reports that nothing was saved, whatever QuietlyFail asks, so a caller treats the save as not
// done.
bool NoHost::SaveRecipe(frmDocument *, bool)
{
    return false;
}
void NoHost::AddToMRU(const QString &) {}
void NoHost::PopUpEditMenu(const QPoint &) {}
// No main window, no clipboard: nothing is copied and nothing can be pasted.
void NoHost::SetClipboard(const QString &, int, int) {}
void NoHost::SetClipboardA(const ClipBlock &, int, int) {}
// 0 is the header's "no text" value, so paste has nothing to offer.
int NoHost::GetClipboardSize() const
{
    return 0;
}
// Built from a list holding one empty string rather than left empty, so a block is still returned.
ClipBlock NoHost::GetClipboardA() const
{
    return {QStringList{QString()}};
}
QString NoHost::GetClipboard() const
{
    return QString();
}

} // namespace

DocumentHost &Host()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid when no host is registered.
    static NoHost none;
    // Looked up on every call rather than cached, so a host registered later through SetHost takes
    // over from NoHost at once.
    DocumentHost *host = ProgramWide<DocumentHost>::Get();
    return host ? *host : none;
}
