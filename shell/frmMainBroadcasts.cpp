// The recipe library's notices: the main window's own step, then every open document
// hears of the change, in the order the documents were opened.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"
#include "library/RecipeLibraryOps.h"

namespace {

// Calls the given frmDocument member on each document in the list, in list order, passing every
// one the same arguments; an empty list calls nothing.
template <typename Notice, typename... Args>
void TellEveryDocument(const QList<frmDocument *> &documents, Notice notice, const Args &...args)
{
    for (frmDocument *doc : documents)
        (doc->*notice)(args...);
}

} // namespace

void frmMain::NotifyRecipeMoved(const QString &Name, int NewFolderID)
{
    TellEveryDocument(Documents(), &frmDocument::NotifyRecipeMoved, Name, NewFolderID);
}

void frmMain::NotifyRecipeNewStyle(const QString &Name, int NewStyleID)
{
    TellEveryDocument(Documents(), &frmDocument::NotifyRecipeNewStyle, Name, NewStyleID);
}

void frmMain::NotifyRecipeRenamed(const QString &oldName, const QString &newName)
{
    // The recent-files menu takes the new name before the documents hear of it.
    RenameInMRU(oldName, newName);
    TellEveryDocument(Documents(), &frmDocument::NotifyRecipeRenamed, oldName, newName);
}

void frmMain::NotifyStyleRenamed(int ID, const QString &newName)
{
    TellEveryDocument(Documents(), &frmDocument::NotifyStyleRenamed, ID, newName);
}

void frmMain::NotifyStyleChanged(int ID)
{
    TellEveryDocument(Documents(), &frmDocument::NotifyStyleChanged, ID);
}

void frmMain::NotifyRecipeDeleted(const QString &Name)
{
    // The name leaves the recent-files menu first, then each open document is told.
    RemoveFromMRU(Name);
    TellEveryDocument(Documents(), &frmDocument::NotifyRecipeDeleted, Name);
}

// If the open/save dialog last stood on the deleted folder, it starts next time at the folder key
// "F:0" instead; for ID 7 the key "F:7" is replaced, and any other key is kept.
void frmMain::NotifyRecipeFolderDeleted(int ID)
{
    // Exactly the remembered key, letter case and all.
    if (OpenSaveNodeKey == QStringLiteral("F:") + QString::number(ID))
        OpenSaveNodeKey = QStringLiteral("F:0");
    TellEveryDocument(Documents(), &frmDocument::NotifyRecipeFolderDeleted, ID);
}

void frmMain::NotifyStyleDeleted(int ID)
{
    TellEveryDocument(Documents(), &frmDocument::NotifyStyleDeleted, ID);
}

// The leading :: reaches the free function of this name; unqualified, the call would find this
// member and call itself.
void frmMain::AnnounceRecipeDeleted(const QString &Name)
{
    ::AnnounceRecipeDeleted(Name);
}

// Qualified with :: for the same reason, so it forwards to the free function and does not call
// itself.
void frmMain::AddRecipeNodesByName(const QString &Name, int FolderID, int StyleID)
{
    ::AddRecipeNodesByName(Name, FolderID, StyleID);
}
