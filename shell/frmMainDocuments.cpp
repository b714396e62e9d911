// The main window's document windows: creating, finding, forgetting and saving them.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"
#include "library/frmOpenSave.h"
#include "platform/SystemServices.h"
#include "shell/DocumentSubWindow.h"
#include "shell/RecipeWindowPlaces.h"

#include <QMdiArea>
#include <QScrollBar>

frmDocument *frmMain::NewDocumentWindow(const QString &RecipeName)
{
    frmDocument *doc = MakeDocumentWindow(RecipeName);
    ShowNewDocumentWindow(doc);
    return doc;
}

frmDocument *frmMain::MakeDocumentWindow(const QString &RecipeName)
{
    // The number is taken once the window exists: one that cannot be built takes none.
    auto *doc = new frmDocument();
    doc->SetUntitledNumber(++m_untitledCounter);
    if (RecipeNameKey(RecipeName).isEmpty())
        doc->UpdateCaption();
    else
        doc->setWindowTitle(RecipeName);
    const QString key = QString::number(m_docCounter++);
    doc->SetCollectionKey(key);
    m_documents.insert(key, doc);
    m_documentOrder.append(key);

    // The frame, not the document in it, is maximised. Cleared before the frame holds the
    // document, which would show the frame at that (and so make it active while empty).
    doc->setWindowState(doc->windowState() & ~Qt::WindowMaximized);
    auto *sub = new DocumentSubWindow();
    sub->setWidget(doc);
    mdiArea->addSubWindow(sub);
    // A document deleted directly (not closed) takes its frame with it.
    connect(doc, &QObject::destroyed, sub, &QObject::deleteLater);
    return doc;
}

void frmMain::ShowNewDocumentWindow(frmDocument *doc)
{
    auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget());
    // Only a running frame shows it; a hidden main window (tests, scripted use) keeps
    // its documents unshown, as documents created elsewhere are.
    if (sub && isVisible()) {
        const bool maximised = ChildState() == ChildWindowState::Maximised;
        if (maximised)
            sub->showMaximized();
        else
            sub->show();
        // Made active, the window pushes its whole command state from what it shows.
        doc->BringForward();
        if (!maximised)
            sub->move(InsideArea(sub->geometry(), mdiArea->viewport()->rect()).topLeft());
        // A document larger than the frame opens scrolled to its top-left corner, so its
        // labels and first tabs are in view rather than its right edge.
        mdiArea->horizontalScrollBar()->setValue(mdiArea->horizontalScrollBar()->minimum());
        mdiArea->verticalScrollBar()->setValue(mdiArea->verticalScrollBar()->minimum());
    }
    SetActiveChild(doc);

    EnableClose(true);
    EnableWindowMenu(true);
}

void frmMain::DeleteWindow(frmDocument *doc)
{
    if (!doc)
        return;
    m_documents.remove(doc->CollectionKey());
    m_documentOrder.removeAll(doc->CollectionKey());
    if (m_activeChild == doc)
        m_activeChild = nullptr;
    if (!m_documents.isEmpty())
        return;
    EnableClose(false);
    EnableWindowMenu(false);
    EnableSave(false);
    EnableInsert(false);
    EnableDelete(false);
    EnableCopyPaste(false, false);
    EnableUndo(false, QString());
    EnableRedo(false, QString());
    EnableResizeRecipe(false);
    EnableChangeStrength(false);
    EnableChangeBitterness(false);
    EnableChangeCarbonation(false);
}

void frmMain::LoadDoc(const QString &RecipeName)
{
    // Names match as the database matches them (letter case and surrounding blanks do
    // not count), so one stored recipe is never open in two windows.
    for (frmDocument *doc : Documents()) {
        if (doc && !RecipeNameKey(doc->OrigName()).isEmpty() && SameRecipeName(doc->OrigName(), RecipeName)) {
            doc->BringForward();
            Beep();
            return;
        }
    }
    // The recipe is read into the window before it shows: activated then, the window
    // pushes its command state from the fields as loaded, not from an empty window.
    frmDocument *doc = MakeDocumentWindow(RecipeName);
    const int number = m_untitledCounter;
    if (doc->OpenRecipe(RecipeName)) {
        ShowNewDocumentWindow(doc);
        return;
    }
    // The recipe could not be read (it said why): the window never shown goes again, and
    // gives back its number while that is still the last one taken.
    DeleteWindow(doc);
    if (m_untitledCounter == number)
        --m_untitledCounter;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
        delete sub;
    else
        delete doc;
}

bool frmMain::SaveRecipeAs(frmDocument *doc)
{
    if (!doc)
        return false;
    doc->FlushEdits();
    frmOpenSave dialog(this);
    dialog.SetStyle(1);
    ApplyOpenSaveView(dialog);
    dialog.SetBeerName(doc->windowTitle());
    dialog.SetFolderID(doc->RecipeFolderID());
    RunModal(dialog);
    if (dialog.Cancelled())
        return false;
    const bool saved = doc->SaveRecipeAs(dialog.BeerName(), dialog.FolderID(), true);
    RememberOpenSaveView(dialog);
    return saved;
}

void frmMain::ApplyOpenSaveView(frmOpenSave &dialog) const
{
    dialog.SetNodeKey(OpenSaveNodeKey);
    dialog.SetViewType(OpenSaveViewType);
    dialog.SetArrangeKey(OpenSaveArrangeKey);
    dialog.SetArrangeOrder(OpenSaveArrangeOrder);
}

void frmMain::RememberOpenSaveView(const frmOpenSave &dialog)
{
    OpenSaveNodeKey = dialog.NodeKey();
    OpenSaveViewType = dialog.ViewType();
    OpenSaveArrangeKey = dialog.ArrangeKey();
    OpenSaveArrangeOrder = dialog.ArrangeOrder();
}
