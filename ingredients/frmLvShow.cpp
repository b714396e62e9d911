/*
 * The chooser dialog lists the records of kind ViewType. The caller sets ViewType, DefaultValue,
 * ParentForm and ActiveStyle before showing it, and Form_Load reads them once, at the first show.
 * For styles a folder pane built from gTree opens at the active style's folder, or at all styles,
 * and a chosen folder refills the list. The row closest to DefaultValue is preselected. OK hands
 * the row's text to the recipe window through ChangeMembers and closes; View opens the selected
 * record through ShowIngredientForm.
 */
#include "ingredients/frmLvShow.h"

#include "editor/frmDocument.h"
#include "ingredients/IngredientList.h"
#include "ingredients/IngredientServices.h"
#include "ingredients/ListFillers.h"
#include "ingredients/RecordKinds.h"
#include "ingredients/ShowIngredientForm.h"
#include "ingredients/WindowParts.h"
#include "library/MWTree.h"
#include "platform/SystemServices.h"
#include "platform/Twips.h"
#include "platform/ViewSizes.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Twips, converted per axis where used.
constexpr int TreeWidthTwips = 3200;
constexpr int SplitterTwips = 42;
// Neither pane gets narrower than this beside the splitter's half.
constexpr int PaneMinimumTwips = 1000 - SplitterTwips / 2;

// The member of the recipe window that takes a choice of each kind.
using ChangeMember = void (frmDocument::*)(const QString &);
// cmdOK_Click calls entry k for kind k (it indexes with ViewType), and only for record kinds.
constexpr ChangeMember ChangeMembers[] = {
    &frmDocument::ChangeStyle, &frmDocument::ChangeGrain, &frmDocument::ChangeExtract, &frmDocument::ChangeHop,
    &frmDocument::ChangeYeast, &frmDocument::ChangeWater, &frmDocument::ChangeSalt,    &frmDocument::ChangeSugar,
};

} // namespace

frmLvShow::frmLvShow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLvShow"));
    setWindowTitle(QStringLiteral("Select"));
    setSizeGripEnabled(true);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    // Neither pane can be dragged shut.
    Splitter->setChildrenCollapsible(false);
    Splitter->setHandleWidth(TwipsToPixelsX(SplitterTwips));
    treeFolders = new QTreeWidget(Splitter);
    treeFolders->setObjectName(QStringLiteral("treeFolders"));
    treeFolders->setHeaderHidden(true);
    treeFolders->setMinimumWidth(TwipsToPixelsX(PaneMinimumTwips));
    FitTreeColumn(*treeFolders);
    // Hidden until Form_Load finds the style kind; ShowFolderPane shows it.
    treeFolders->hide();
    lvItems = new IngredientList(Splitter);
    lvItems->setMinimumWidth(TwipsToPixelsX(PaneMinimumTwips));
    // The folder pane grows with the window as the list does.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 1);

    cmdView = MakeButton(QStringLiteral("&View"), QStringLiteral("cmdView"), 1215, 375, this);
    cmdOK = MakeButton(QStringLiteral("OK"), QStringLiteral("cmdOK"), 1215, 375, this);
    cmdOK->setDefault(true);
    cmdCancel = MakeButton(QStringLiteral("Cancel"), QStringLiteral("cmdCancel"), 1215, 375, this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdView);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Splitter, 1);
    layout->addLayout(buttons);
    resize(TwipsToPixelsX(5415), TwipsToPixelsY(3960));

    // OK hands the choice to the recipe window, which may read the database.
    connect(cmdOK, &QPushButton::clicked, this, Guarded(IngredientErrorBox(), [this] { cmdOK_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdView, &QPushButton::clicked, this, &frmLvShow::cmdView_Click);
    connect(lvItems, &IngredientList::RowSelected, this, &frmLvShow::RowClick);
    connect(lvItems, &QTreeWidget::itemDoubleClicked, this, Guarded(IngredientErrorBox(), [this] {
                if (cmdOK->isEnabled())
                    cmdOK_Click();
            }));
    // A folder chosen with the keys lists its styles as a click does. (A mouse press moves
    // the current node too; the click that ends it lists them.)
    connect(treeFolders, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        // Checking the mouse buttons keeps a press and its click from listing the folder twice.
        if (QGuiApplication::mouseButtons() == Qt::NoButton)
            treeFolders_NodeClick(node);
    });
    connect(treeFolders, &QTreeWidget::itemClicked, this, &frmLvShow::treeFolders_NodeClick);
    // The node's image follows its open or closed state, drawn as gTree draws it.
    connect(treeFolders, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem *item) { ShowNodeImage(item, gTree, true); });
    connect(treeFolders, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem *item) { ShowNodeImage(item, gTree, false); });
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ShowIngredientHelp(objectName(), QStringLiteral("View%1").arg(ViewType)); });
}

void frmLvShow::showEvent(QShowEvent *event)
{
    // Deferred to the first show so the settings made after construction are in place; later shows
    // keep the list.
    if (!m_loaded) {
        m_loaded = true;
        // An exception leaving Form_Load is reported and the dialog still shows.
        GuardedCall(IngredientErrorBox(), [this] { Form_Load(); });
    }
    QDialog::showEvent(event);
}

void frmLvShow::Form_Load()
{
    lvItems->SetHeaderSorting(!IsGrainKind(ViewType));
    // A kind outside the record kinds gets an empty list with OK and View off.
    if (!IsRecordKind(ViewType)) {
        EnableChoice(false);
        return;
    }
    setWindowTitle(KindInfo(ViewType).chooserCaption);
    int folder = -1;
    if (ViewType == rkStyle) {
        // "All Styles" and "My Style Folders" with the user's style folders.
        if (gTree)
            gTree->PopulateTreeViewForStyleList(treeFolders);
        try {
            // A failed lookup is reported and folder 0 is tried.
            folder = GetStyleFolderId(ActiveStyle);
        } catch (...) {
            ReportCurrentError(IngredientErrorBox());
            folder = 0;
        }
        // A folder the pane does not show: all styles, so the list matches the pane.
        QTreeWidgetItem *node = FindTreeItem(treeFolders, QStringLiteral("G:%1").arg(folder));
        if (!node) {
            folder = -1;
            node = FindTreeItem(treeFolders, QStringLiteral("G:-1"));
        }
        {
            // The opening folder is listed below, with the preselection.
            const QSignalBlocker quiet(treeFolders);
            treeFolders->setCurrentItem(node);
        }
        // Its own folders in view, so the brewer sees where to go from here.
        if (node)
            node->setExpanded(true);
        ShowFolderPane();
    }
    // For kinds other than styles the folder stays -1.
    Fill(folder);
    SelectClosestItem(DefaultValue);
    // Last, so the measured widths are those of the loaded texts.
    FitToTexts();
}

void frmLvShow::ShowFolderPane()
{
    treeFolders->show();
    // At least TreeWidthTwips, wider when the nodes' texts need it; the window grows by pane and
    // handle, so the list keeps its width.
    m_paneWidth = std::max(TwipsToPixelsX(TreeWidthTwips), TreeWidthForAllItems(*treeFolders));
    resize(width() + m_paneWidth + Splitter->handleWidth(), height());
}

void frmLvShow::FitToTexts()
{
    // The list's texts whole beside the folder pane's names, within the screen.
    const int list = lvItems->WidthForTexts();
    const QMargins margins = layout()->contentsMargins();
    // isVisibleTo, not isVisible, so the pane counts before the window itself is shown.
    const int pane = treeFolders->isVisibleTo(this) ? m_paneWidth + Splitter->handleWidth() : 0;
    // With margins 9 and 9, a 240-pixel pane and a 3-pixel handle and a 400-pixel list, the width
    // is at least 661, then WithinScreen limits it.
    resize(WithinScreen(*this, QSize(std::max(width(), margins.left() + pane + list + margins.right()), height())));
    if (pane > 0)
        Splitter->setSizes({m_paneWidth, width() - margins.left() - margins.right() - pane});
}

void frmLvShow::Fill(int styleFolderId)
{
    try {
        FillListForKind(*lvItems, ViewType, styleFolderId);
    } catch (...) {
        ReportCurrentError(IngredientErrorBox());
    }
    const bool any = lvItems->RowCount() > 0;
    // For grain kinds the first row must have an empty key, the same rule as RowClick's.
    EnableChoice(any && !(IsGrainKind(ViewType) && !lvItems->RowKey(0).isEmpty()));
}

void frmLvShow::EnableChoice(bool enable)
{
    cmdOK->setEnabled(enable);
    cmdView->setEnabled(enable);
}

void frmLvShow::RowClick(int row)
{
    // Only grain kinds vary the choice by row; no selection (-1) disables it.
    if (IsGrainKind(ViewType))
        EnableChoice(row >= 0 && lvItems->RowKey(row).isEmpty());
}

void frmLvShow::SelectClosestItem(const QString &target)
{
    if (target.isEmpty()) {
        if (lvItems->RowCount() > 0)
            lvItems->SelectRow(0);
        return;
    }
    // Both sides are upper-cased, so the match ignores letter case; an exact match wins at once.
    const QString wanted = target.toUpper();
    QString bestText;
    int best = -1;
    for (int row = 0; row < lvItems->RowCount(); ++row) {
        const QString text = lvItems->RowText(row).toUpper();
        if (text == wanted) {
            lvItems->SelectRow(row);
            return;
        }
        // By character codes; strict, so the first of equal texts stays the best.
        if (text > bestText && text < wanted) {
            bestText = text;
            best = row;
        }
    }
    // When no row sorts below the target, or every row's text is empty, the selection stays as the
    // fill left it.
    if (best >= 0)
        lvItems->SelectRow(best);
}

void frmLvShow::cmdOK_Click()
{
    const int row = lvItems->SelectedRow();
    // Without a parent, a record kind, a selection or an enabled OK, nothing is handed on, but the
    // dialog still closes with accept.
    if (ParentForm && IsRecordKind(ViewType) && row >= 0 && cmdOK->isEnabled()) {
        QString choice = lvItems->RowText(row);
        if (ViewType == rkYeast) {
            // A yeast without a description reaches the recipe as its name alone.
            const QString description = lvItems->CellText(row, 1);
            if (!description.trimmed().isEmpty())
                choice += QStringLiteral(" - ") + description;
        }
        (ParentForm->*ChangeMembers[ViewType])(choice);
    }
    accept();
}

void frmLvShow::cmdView_Click()
{
    const int row = lvItems->SelectedRow();
    if (!cmdView->isEnabled() || row < 0)
        return;
    QString name = lvItems->RowText(row);
    // The form's result is unused, so the list is not refilled after viewing.
    ShowIngredientForm(ViewType, name, true, lvItems);
}

void frmLvShow::treeFolders_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Only a "G:<id>" node is a style folder: "G:12" lists folder 12, and any other node empties
    // the list and disables the choice.
    const QStringList key = ItemKey(node).split(QLatin1Char(':'));
    if (key.size() == 2 && key[0] == QStringLiteral("G")) {
        Fill(key[1].toInt());
    } else {
        lvItems->clear();
        EnableChoice(false);
    }
}

void ShowIngredientChooser(int kind, const QString &defaultValue, frmDocument *parentForm, const QString &activeStyle)
{
    // Owned by this scope; its fields are set before RunModal, so the first show's Form_Load reads
    // them.
    frmLvShow chooser;
    chooser.ViewType = kind;
    chooser.DefaultValue = defaultValue;
    chooser.ParentForm = parentForm;
    chooser.ActiveStyle = activeStyle;
    RunModal(chooser);
}
