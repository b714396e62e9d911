// The main window's document windows: creating, finding, forgetting and saving them.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"
#include "library/frmOpenSave.h"
#include "platform/SystemServices.h"
#include "shell/DocumentSubWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QScrollBar>
#include <QWindowStateChangeEvent>

#include <algorithm>

DocumentSubWindow::DocumentSubWindow(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window owns the keys that close a document window (BuildWindowKeys), the
    // same on every desktop; the frame's own menu would bind another set per platform.
    if (QMenu *menu = systemMenu()) {
        for (QAction *action : menu->actions())
            action->setShortcuts({});
    }
}

frmDocument *DocumentSubWindow::Document() const
{
    return qobject_cast<frmDocument *>(widget());
}

bool DocumentSubWindow::QueryUnloadDocument(frmDocument *doc)
{
    // The document asks its own question.
    return !doc || doc->Form_QueryUnload();
}

void DocumentSubWindow::closeEvent(QCloseEvent *event)
{
    frmDocument *doc = Document();
    if (!QueryUnloadDocument(doc)) {
        event->ignore();
        return;
    }
    if (doc)
        doc->Form_Unload();
    QMdiSubWindow::closeEvent(event);
    // The frame brought forward in its place has just chosen a control itself: while no
    // control of the program has the keys (a question was just answered), one on from the
    // window's own when the frame last got the keys by Tab. It gets its own back.
    if (auto *next = mdiArea() ? qobject_cast<DocumentSubWindow *>(mdiArea()->activeSubWindow()) : nullptr;
        next && next != this && next->Document())
        next->Document()->GiveKeysBack();
}

namespace {

// On each axis where the window fits in the frame it lies wholly inside; where it does
// not, it starts at the frame's edge.
void KeepInsideFrame(QMdiSubWindow *sub, const QRect &area)
{
    auto inside = [](int pos, int size, int start, int length) {
        return size <= length ? std::clamp(pos, start, start + length - size) : start;
    };
    const QRect g = sub->geometry();
    sub->move(inside(g.x(), g.width(), area.x(), area.width()), inside(g.y(), g.height(), area.y(), area.height()));
}

} // namespace

void DocumentSubWindow::changeEvent(QEvent *event)
{
    if (event->type() != QEvent::WindowStateChange) {
        QMdiSubWindow::changeEvent(event);
        return;
    }
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    const Qt::WindowStates sizes = Qt::WindowMaximized | Qt::WindowMinimized;
    const Qt::WindowStates was = change->oldState() & sizes, now = windowState() & sizes;
    // Leaving the normal state: the place it comes back to.
    if (!was && now)
        m_normalPlace = geometry();
    frmDocument *doc = Document();
    if (doc)
        doc->ChangeFrameState([&] { QMdiSubWindow::changeEvent(event); });
    else
        QMdiSubWindow::changeEvent(event);
    // (The toolkit's own notes of activation change nothing.)
    if (change->isOverride())
        return;
    if (was != now && !now) {
        // Back to normal: the place and size it had, not grown to the document's own size
        // (which left a tiled window reaching past the frame), and within the frame.
        if (m_normalPlace.isValid() && mdiArea()) {
            setGeometry(m_normalPlace);
            KeepInsideFrame(this, mdiArea()->viewport()->rect());
        }
        // A minimised window comes back in the stored state whichever way, its own
        // Restore and a double-click on its title as well; only the arrangements make it
        // normal.
        if ((was & Qt::WindowMinimized) && MainForm() && !MainForm()->ArrangingWindows()
            && MainForm()->ChildState() == ChildWindowState::Maximised) {
            showMaximized();
            return;
        }
    }
    // The frame hid while it changed, and the keys it had moved on meanwhile: the window
    // in front gets them back.
    if (doc && isVisible() && !isMinimized() && mdiArea() && mdiArea()->activeSubWindow() == this)
        doc->GiveKeysBack();
    // Only what the user does to a shown window counts, not the set-up of a new one, and
    // only a change between normal, maximised and minimised, not the frame coming forward.
    if (MainForm() && isVisible() && was != now) {
        if (isMaximized())
            MainForm()->SetChildState(ChildWindowState::Maximised);
        else if (!isMinimized())
            MainForm()->SetChildState(ChildWindowState::Normal);
    }
}

frmDocument *frmMain::NewDocumentWindow(const QString &RecipeName)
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

    const bool maximised = ChildState() == ChildWindowState::Maximised;
    auto *sub = new DocumentSubWindow();
    sub->setWidget(doc);
    mdiArea->addSubWindow(sub);
    // A document deleted directly (not closed) takes its frame with it.
    connect(doc, &QObject::destroyed, sub, &QObject::deleteLater);
    doc->setWindowState(doc->windowState() & ~Qt::WindowMaximized);
    // Only a running frame shows it; a hidden main window (tests, scripted use) keeps
    // its documents unshown, as documents created elsewhere are.
    if (isVisible()) {
        if (maximised)
            sub->showMaximized();
        else
            sub->show();
        doc->BringForward();
        if (!maximised)
            KeepInsideFrame(sub, mdiArea->viewport()->rect());
        // A document larger than the frame opens scrolled to its top-left corner, so its
        // labels and first tabs are in view rather than its right edge.
        mdiArea->horizontalScrollBar()->setValue(mdiArea->horizontalScrollBar()->minimum());
        mdiArea->verticalScrollBar()->setValue(mdiArea->verticalScrollBar()->minimum());
    }
    SetActiveChild(doc);

    EnableClose(true);
    EnableWindowMenu(true);
    return doc;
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
    frmDocument *doc = NewDocumentWindow(RecipeName);
    const int number = m_untitledCounter;
    if (!doc->OpenRecipe(RecipeName)) {
        // The recipe could not be read (it said why): the empty window goes again, and
        // gives back its number while that is still the last one taken.
        DeleteWindow(doc);
        if (m_untitledCounter == number)
            --m_untitledCounter;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(doc->parentWidget()))
            delete sub;
        else
            delete doc;
    }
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
