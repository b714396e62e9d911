#include "editor/DocumentHost.h"

namespace {

// Where no main window is: nothing to drive, no collection, nothing saved.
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
    void AnnounceRecipeDeleted(const QString &) override;
    void AddRecipeNodesByName(const QString &, int, int) override;
    frmDocument *ActiveChild() const override;
    void SetActiveChild(frmDocument *) override;
    QList<frmDocument *> Documents() const override;
    void DeleteWindow(frmDocument *) override;
    bool SaveRecipe(frmDocument *, bool) override;
    void AddToMRU(const QString &) override;
    void PopUpEditMenu() override;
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
bool NoHost::InsertEnabled() const { return false; }
bool NoHost::DeleteEnabled() const { return false; }
void NoHost::AnnounceRecipeDeleted(const QString &) {}
void NoHost::AddRecipeNodesByName(const QString &, int, int) {}
frmDocument *NoHost::ActiveChild() const { return nullptr; }
void NoHost::SetActiveChild(frmDocument *) {}
QList<frmDocument *> NoHost::Documents() const { return {}; }
void NoHost::DeleteWindow(frmDocument *) {}
bool NoHost::SaveRecipe(frmDocument *, bool) { return false; }
void NoHost::AddToMRU(const QString &) {}
void NoHost::PopUpEditMenu() {}

} // namespace

DocumentHost &Host()
{
    static NoHost none;
    DocumentHost *host = ProgramWide<DocumentHost>::Get();
    return host ? *host : none;
}
