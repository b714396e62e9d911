#pragma once
// What a document window uses of the main window: the command state it drives, the
// collection of open documents, saving through the main window, the recent list, the
// Edit menu as its pop-up menu and the recipe library's notices. The main window
// implements it and registers itself; documents and the windows that work on the
// active document reach it through Host(). Without a main window Host() is a host that
// does nothing: a document on its own drives no commands, is in no collection and is
// saved nowhere.
#include "core/ProgramWide.h"
#include "editor/ClipboardBlock.h"
#include "editor/CommandState.h"
#include "editor/RecipeLibraryLink.h"

#include <QList>
#include <QPoint>
#include <QString>

class frmDocument;

class DocumentHost : public CommandState, public RecipeLibraryLink
{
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
    // Shows the Edit menu at a point of the screen, as the context menu of a document.
    virtual void PopUpEditMenu(const QPoint &globalPos) = 0;
    // The clipboard the documents exchange text and grid blocks through (the main
    // window's, so a block keeps its header stripping from one document to another):
    // text with no header rows or columns, a block with the number of leading rows and
    // columns that copy grid headers; the clipboard's text length (0: no text); the
    // clipboard as a block, and its first cell for a text box.
    virtual void SetClipboard(const QString &NewText, int RowHeaders, int ColHeaders) = 0;
    virtual void SetClipboardA(const ClipBlock &Clip, int RowHeaders, int ColHeaders) = 0;
    virtual int GetClipboardSize() const = 0;
    virtual ClipBlock GetClipboardA() const = 0;
    virtual QString GetClipboard() const = 0;
    // A document window that a maximised window in front covers, or is about to: its
    // grids need not follow its size until it shows again (FitStaleColumns).
    virtual bool Covered(const frmDocument *doc) const
    {
        (void)doc;
        return false;
    }
};

// The main window while it exists; the host that does nothing otherwise.
DocumentHost &Host();
inline void SetHost(DocumentHost *host)
{
    ProgramWide<DocumentHost>::Set(host);
}
