// The clipboard the documents exchange text and grid blocks through, and the Edit
// commands that work on it: Cut, Copy, Paste, Delete and Select All, forwarded to the
// active document.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

void frmMain::SetClipboard(const QString &NewText, int RowHeaders, int ColHeaders)
{
    if (RowHeaders == 0 && ColHeaders == 0)
        LastClip.PlaceText(NewText);
    else
        LastClip.Place(NewText, RowHeaders, ColHeaders);
}

void frmMain::SetClipboardA(const ClipBlock &Clip, int RowHeaders, int ColHeaders)
{
    LastClip.Place(JoinClipboardBlock(Clip), RowHeaders, ColHeaders);
}

int frmMain::GetClipboardSize() const
{
    return RememberedClip::TextSize();
}

ClipBlock frmMain::GetClipboardA() const
{
    return LastClip.Read();
}

QString frmMain::GetClipboard() const
{
    return LastClip.ReadText();
}

void frmMain::FollowClipboard()
{
    // Text copied in another program while a field here has the keys enables Paste at
    // once, without the frame being activated again.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (m_started && !m_shuttingDown)
            RefreshPasteState(m_pasteAllowed);
    });
}

// ---- Edit commands --------------------------------------------------------------------------

void frmMain::mnuEditCut_Click()
{
    if (frmDocument *doc = ActiveChild()) {
        doc->Cut();
        RefreshPasteState(m_pasteAllowed);
    }
}

void frmMain::mnuEditCopy_Click()
{
    frmDocument *doc = ActiveChild();
    if (!doc)
        return;
    // A failure (reported by the menu) leaves the paste state as it was.
    doc->Copy();
    RefreshPasteState(m_pasteAllowed);
}

void frmMain::mnuEditPaste_Click()
{
    if (frmDocument *doc = ActiveChild())
        doc->Paste();
}

void frmMain::mnuEditClear_Click()
{
    if (frmDocument *doc = ActiveChild())
        doc->Clear();
}

void frmMain::mnuEditSelectAll_Click()
{
    if (frmDocument *doc = ActiveChild())
        doc->SelectAll();
}
