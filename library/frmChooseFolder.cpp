/*
 * Builds the "Select a Folder" dialog at the design's sizes, fills its folder chooser on the first
 * show and keeps the folder chosen. The chooser's FolderChanged keeps m_folderID current, so
 * FolderID reads the last folder picked or made. Form_Load runs once, on the first show, so the
 * host must set StyleFolders and FolderID before showing the dialog. OK clears m_cancelled before
 * accepting; Cancel, closing or Escape reject and leave it true.
 */
#include "library/frmChooseFolder.h"

#include "library/FolderChooser.h"
#include "library/LibraryErrorBox.h"
#include "library/LibraryHelp.h"
#include "platform/Twips.h"
#include "platform/ViewSizes.h"

#include <QPushButton>
#include <QShortcut>

#include <algorithm>

frmChooseFolder::frmChooseFolder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChooseFolder"));
    setWindowTitle(QStringLiteral("Select a Folder"));
    FolderChooser1 = new FolderChooser(this);
    FolderChooser1->setObjectName(QStringLiteral("FolderChooser1"));
    FolderChooser1->SetAlignment(0);
    // Sizes are laid out in twips and turned into pixels for this screen.
    FolderChooser1->setGeometry(TwipsToPixelsX(36), TwipsToPixelsY(24), TwipsToPixelsX(3096), TwipsToPixelsY(3900));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsToPixelsX(1164), TwipsToPixelsY(3972), TwipsToPixelsX(936), TwipsToPixelsY(384));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsToPixelsX(2148), TwipsToPixelsY(3972), TwipsToPixelsX(936), TwipsToPixelsY(384));
    // The fixed size of the design; Form_Load may only widen it.
    setFixedSize(TwipsToPixelsX(3165), TwipsToPixelsY(4425));

    connect(cmdOK, &QPushButton::clicked, this, &frmChooseFolder::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A folder picked or made in the chooser is the folder chosen.
    connect(FolderChooser1, &FolderChooser::FolderChanged, this, [this](int id) { m_folderID = id; });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this,
            [] { ShowLibraryHelp(QStringLiteral("frmChooseFolder"), QStringLiteral("?")); });
}

void frmChooseFolder::showEvent(QShowEvent *event)
{
    // m_loaded makes the chooser fill on the first show only; a later show keeps its tree and
    // sizes.
    if (!m_loaded) {
        m_loaded = true;
        // A failure while loading is reported in the library's error box instead of leaving the
        // handler.
        GuardedCall(LibraryErrorBox(), [this] { Form_Load(); });
    }
    QDialog::showEvent(event);
}

void frmChooseFolder::Form_Load()
{
    // Counts as cancelled until OK is clicked.
    m_cancelled = true;
    FolderChooser1->SetStyles(m_styleFolders);
    FolderChooser1->SetFolderID(m_folderID);
    // The folder kind and the starting folder go in before the tree is filled.
    FolderChooser1->FillTheTree();
    // A folder that is no longer there gave way to the top folder.
    m_folderID = FolderChooser1->FolderID();
    // Wide enough for every folder's name, within the screen; the buttons keep their
    // place at the right.
    const int missing = std::max(0, FolderChooser1->sizeHint().width() - FolderChooser1->width());
    // missing is the width the chooser lacks for its widest name, and WithinScreen may give less:
    // a chooser 200 wide wanting 260 lacks 60, so a window 211 wide asks for 271; if the screen
    // allows only 250, extra is 39.
    const int extra = WithinScreen(*this, QSize(width() + missing, height())).width() - width();
    if (extra > 0) {
        FolderChooser1->resize(FolderChooser1->width() + extra, FolderChooser1->height());
        // Moved by the same extra, the buttons keep their distance from the right edge.
        for (QPushButton *button : {cmdOK, cmdCancel})
            button->move(button->x() + extra, button->y());
        setFixedSize(width() + extra, height());
    }
}

void frmChooseFolder::cmdOK_Click()
{
    // Only OK clears the flag; reject leaves it set.
    m_cancelled = false;
    accept();
}
