#pragma once
// What a document window uses of the main window: the command state it drives, the
// collection of open documents, saving through the main window, the recent list, the
// Edit menu as its pop-up menu and the recipe library's notices. The main window
// implements it and registers itself; documents and the windows that work on the
// active document reach it through Host(). Without a main window Host() is a host that
// does nothing: a document on its own drives no commands, is in no collection and is
// saved nowhere.
#include "core/ProgramWide.h"
#include "editor/CommandState.h"
#include "editor/RecipeLibraryLink.h"

#include <QList>
#include <QString>

class frmDocument;

class DocumentHost : public CommandState, public RecipeLibraryLink {
public:
    // The document window active in the frame (nullptr when none).
    virtual frmDocument *ActiveChild() const = 0;
    virtual void SetActiveChild(frmDocument *doc) = 0;
    // The open document windows, in the order they were opened.
    virtual QList<frmDocument *> Documents() const = 0;
    // Takes a closing document out of the collection; after the last one the document
    // commands are disabled.
    virtual void DeleteWindow(frmDocument *doc) = 0;
    // Saves a document as File > Save does (an untitled one through Save As, or, when
    // QuietlyFail, not at all); False when nothing was saved.
    virtual bool SaveRecipe(frmDocument *doc, bool QuietlyFail) = 0;
    // Puts a recipe name first in the recent list.
    virtual void AddToMRU(const QString &name) = 0;
    // Shows the Edit menu at the pointer, as the context menu of a document.
    virtual void PopUpEditMenu() = 0;
};

// The main window while it exists; the host that does nothing otherwise.
DocumentHost &Host();
inline void SetHost(DocumentHost *host)
{
    ProgramWide<DocumentHost>::Set(host);
}
