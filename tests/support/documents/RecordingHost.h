#pragma once
// Stands in for the main window in the tests of document windows: it keeps what the
// documents tell it (the state of each command as its menu item would show it, the
// recent list, the library notices) and holds the documents a test registers.
#include "editor/DocumentHost.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class RecordingHost : public DocumentHost
{
public:
    // Command state as last set.
    bool Save = false;
    bool SaveAll = false;
    bool Insert = false;
    bool Delete = false;
    bool ResizeRecipe = false;
    bool ChangeStrength = false;
    bool ChangeBitterness = false;
    bool ChangeCarbonation = false;
    bool Undo = false;
    bool Redo = false;
    QString UndoKind;
    QString RedoKind;
    bool Copy = false;
    bool Paste = false;
    int DeleteChecks = 0; // CheckEnableDelete calls
    int EditMenuPopUps = 0;
    QPoint EditMenuAt; // where the Edit menu popped up last (screen)
    // The clipboard: the real one, with the remembered block as the main window keeps it.
    RememberedClip Clipboard;
    bool ClipboardFails = false; // reading or writing it throws, as a failing clipboard would

    // The documents in the collection, in the order registered, and the active one.
    QList<frmDocument *> Opened;
    frmDocument *Active = nullptr;
    // What SaveRecipe answers (unset: nothing is saved, the answer is False).
    std::function<bool(frmDocument *, bool)> OnSaveRecipe;
    QList<frmDocument *> SaveRequests;
    QStringList MRU;              // most recent first, as AddToMRU was called
    QStringList DeletedRecipes;   // AnnounceRecipeDeleted, in order
    QStringList SavedRecipeNodes; // "name|folder|style" per AddRecipeNodesByName

    void EnableSave(bool enable) override;
    void EnableInsert(bool enable) override { Insert = enable; }
    void EnableDelete(bool enable) override { Delete = enable; }
    void EnableResizeRecipe(bool enable) override { ResizeRecipe = enable; }
    void EnableChangeStrength(bool enable) override { ChangeStrength = enable; }
    void EnableChangeBitterness(bool enable) override { ChangeBitterness = enable; }
    void EnableChangeCarbonation(bool enable) override { ChangeCarbonation = enable; }
    void EnableUndo(bool enable, const QString &kind) override;
    void EnableRedo(bool enable, const QString &kind) override;
    void EnableCopyPaste(bool CanCopy, bool CanPaste) override;
    void CheckEnableSaveAll() override;
    void CheckEnableDelete() override { ++DeleteChecks; }
    bool InsertEnabled() const override { return Insert; }
    bool DeleteEnabled() const override { return Delete; }
    // Cut and Delete follow the control alone, Paste also needs text on the clipboard.
    bool CutEnabled() const override { return Paste; }
    bool CopyEnabled() const override { return Copy; }
    bool PasteEnabled() const override;
    bool ClearEnabled() const override { return Paste; }

    frmDocument *ActiveChild() const override { return Active; }
    void SetActiveChild(frmDocument *doc) override { Active = doc; }
    QList<frmDocument *> Documents() const override { return Opened; }
    void DeleteWindow(frmDocument *doc) override;
    bool SaveRecipe(frmDocument *doc, bool QuietlyFail) override;
    void AddToMRU(const QString &name) override { MRU.prepend(name); }
    void PopUpEditMenu(const QPoint &globalPos) override;
    void SetClipboard(const QString &NewText, int RowHeaders, int ColHeaders) override;
    void SetClipboardA(const ClipBlock &Clip, int RowHeaders, int ColHeaders) override;
    int GetClipboardSize() const override;
    ClipBlock GetClipboardA() const override;
    QString GetClipboard() const override;
    void AnnounceRecipeDeleted(const QString &Name) override;
    void AddRecipeNodesByName(const QString &Name, int FolderID, int StyleID) override;
};
