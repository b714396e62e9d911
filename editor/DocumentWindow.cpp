// The document window as a window: the main window's command state for it, the Edit
// menu as a context menu of the tab pages, resizing, closing with unsaved changes, and
// the detail pop-ups. (Its keyboard shortcuts are in DocumentShortcuts.cpp.)
#include "editor/DocumentInside.h"

#include "core/AppSettings.h"
#include "core/FitGridColumns.h"
#include "editor/DetailPopups.h"
#include "editor/DocumentHost.h"
#include "editor/DocumentWindowEvents.h"
#include "editor/GridDescription.h"
#include "platform/FlexGrid.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

bool HasText(const QLineEdit *field)
{
    return field && !field->text().trimmed().isEmpty();
}

bool WidthChanged(const QEvent *resize)
{
    const auto *sized = static_cast<const QResizeEvent *>(resize);
    return sized->size().width() != sized->oldSize().width();
}

} // namespace

// ---- Command state ---------------------------------------------------------------------------

void frmDocument::UpdateMenus(bool TabOnly)
{
    DocumentHost &host = Host();
    if (!TabOnly) {
        host.EnableSave(Changed);
        host.EnableResizeRecipe(HasText(txtTotalVol));
        host.EnableChangeStrength(HasText(txtOG));
        host.EnableChangeBitterness(HasText(txtIBU));
        host.EnableChangeCarbonation(CanEnableCO2());
        UpdateUndoRedoMenu();
        UpdateCopyPasteMenu();
    }
    // The row commands work on the grid of the current tab, while its rows can be edited.
    FlexGrid *grid = RowGridOfTab(SSTab1->currentIndex());
    const GridDescription *g = DescriptionOf(*this, grid);
    const bool insert = g && (!g->RowsEditable || g->RowsEditable(*this));
    host.EnableInsert(insert);
    host.EnableDelete(insert && DeleteAllowedAt(grid, grid->Row(), int(g->Closing.size())));
}

void frmDocument::Form_Activate()
{
    Host().SetActiveChild(this);
    UpdateMenus(false);
}

void frmDocument::SSTab1_Click(int PreviousTab)
{
    // The General page is shown unscrolled when it comes back.
    if (PreviousTab == 0)
        VScroll1->setValue(0);
    const int tab = SSTab1->currentIndex();
    if (tab >= 0 && tab < DocumentPageCount && PageNeedsLayout[size_t(tab)])
        ArrangeControls();
    UpdateShortcuts();
    UpdateMenus(true);
    SSTab1_GotFocus();
}

QWidget *frmDocument::PageControl() const
{
    const int tab = SSTab1->currentIndex();
    if (tab < 0 || tab >= DocumentPageCount)
        return nullptr;
    // The page's own control (on the Carbon Dioxide page the temperature, whichever
    // packaging grid shows).
    QWidget *const controls[DocumentPageCount] = {txtName, gridGrain,    gridExtract, gridHops, gridWater,
                                                  txtTemp, gridAdjuncts, gridLog,     txtNotes};
    return controls[tab];
}

void frmDocument::SSTab1_GotFocus()
{
    const int tab = SSTab1->currentIndex();
    if (tab < 0 || tab >= DocumentPageCount || !ContainerBox[size_t(tab)]->isVisible())
        return;
    PageControl()->setFocus(Qt::OtherFocusReason);
}

QWidget *frmDocument::KeysControl() const
{
    // A control since hidden (the other packaging grid, another page) or disabled cannot
    // take the keys back.
    QWidget *last = HadKeys ? LastKeys.data() : nullptr;
    const bool usable = last && isAncestorOf(last) && last->isVisibleTo(this) && last->isEnabled()
                        && last->focusPolicy() != Qt::NoFocus;
    return usable ? last : PageControl();
}

void frmDocument::BringForward()
{
    // Read first: activating the frame hands the keys to a control of the frame's choice.
    QWidget *keys = KeysControl();
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    QWidget *frame = sub ? static_cast<QWidget *>(sub) : this;
    // A minimised window comes back as every recipe window opens, normal or maximised.
    if (frame->isMinimized())
        frame->setWindowState(SettingsOrDefaults().ChildState() == ChildWindowState::Maximised ? Qt::WindowMaximized
                                                                                               : Qt::WindowNoState);
    if (sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    HadKeys = true;
    if (keys)
        keys->setFocus(Qt::ActiveWindowFocusReason);
}

void frmDocument::ChangeFrameState(const std::function<void()> &change)
{
    ++FrameChanging;
    const auto done = qScopeGuard([this] { --FrameChanging; });
    change();
}

void frmDocument::FitStaleColumns()
{
    if (!ColumnsStale)
        return;
    ColumnsStale = false;
    ArrangeControls();
}

void frmDocument::GiveKeysBack()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->isMinimized()) {
        if (QWidget *focus = QApplication::focusWidget(); focus && sub->isAncestorOf(focus))
            sub->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    if (QWidget *keys = KeysControl(); keys && !keys->hasFocus())
        keys->setFocus(Qt::ActiveWindowFocusReason);
}

// ---- Pop-up menu ---------------------------------------------------------------------------------

void frmDocument::ContainerBox_MouseDown(int Index, int Button)
{
    Q_UNUSED(Index)
    if (Button == flexRightButton)
        Host().PopUpEditMenu(QCursor::pos());
}

// ---- Closing -------------------------------------------------------------------------------------

bool frmDocument::Form_QueryUnload()
{
    // A text typed but not yet taken over (no Enter or Tab) counts before the question.
    FlushEdits(true);
    if (!Changed)
        return true;
    BringForward();
    const int answer = MsgBox(QStringLiteral("Recipe '") + windowTitle()
                                  + QStringLiteral("' has changed. Do you wish to save your changes?"),
                              vbYesNoCancel + vbExclamation, QStringLiteral("Unsaved Changes"), this);
    if (answer == vbCancel)
        return false;
    if (answer == vbYes)
        return Host().SaveRecipe(this, false);
    return true;
}

void frmDocument::Form_Unload()
{
    Host().DeleteWindow(this);
    ControlRegistry.clear();
}

// ---- Resizing ------------------------------------------------------------------------------------

void frmDocument::Form_Resize()
{
    PageNeedsLayout.fill(true);
    // A window covered by a maximised one (the one left as another comes forward) is laid
    // out once it shows again.
    if (Host().Covered(this)) {
        ColumnsStale = true;
        return;
    }
    ArrangeControls();
}

// ---- Details buttons -----------------------------------------------------------------------------

void frmDocument::cmdFinalVolDetails_Click()
{
    DetailWindows().ShowFinalVolDetails(this, TotalVolValue, DilutionsText.isEmpty() ? 0.0 : DilutionsValue,
                                        FinalVolText.isEmpty() ? TotalVolValue : FinalVolValue, OGValue, FGValue);
}

void frmDocument::cmdIBUDetails_Click()
{
    DetailWindows().ShowHopDetails(this, OGValue, IBUValue);
}

void frmDocument::cmdStrengthDetails_Click()
{
    DetailWindows().ShowStrengthDetails(this, OGValue, FGValue);
}

// ---- Wiring --------------------------------------------------------------------------------------

DocumentWindowEvents::DocumentWindowEvents(frmDocument *doc) : QObject(doc), m_doc(doc), m_tabs(Inside(doc)->SSTab1)
{
    doc->installEventFilter(this);
    for (QWidget *page : Inside(doc)->ContainerBox)
        page->installEventFilter(this);
    Inside(doc)->SSTab1->tabBar()->installEventFilter(this);
    // A grid's columns follow the width of its viewport, which the grid sets only as it
    // takes its own new size (a page laid out while its frame hides, as the frame changes
    // state, gives its grids their size later).
    for (FlexGrid *grid : doc->findChildren<FlexGrid *>()) {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }
    connect(Inside(doc)->SSTab1, &QTabWidget::currentChanged, this, [this](int) {
        const int previous = m_tab;
        m_tab = Inside(m_doc)->SSTab1->currentIndex();
        Inside(m_doc)->SSTab1_Click(previous);
    });
    // The control that last had the keys in this window; leaving the window (to another
    // window, a dialog or the menu bar) keeps it. Where the keys go while the frame changes
    // its state (it hides meanwhile, and passes them on to the next control) or while
    // anything else hides the control that has them is no choice of the brewer's.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (!now || !m_doc->isAncestorOf(now))
            return;
        // A box left for another control of the window shows no selection, however the
        // keys moved on (Qt keeps it when they move as on a change of window).
        if (auto *box = qobject_cast<QLineEdit *>(old); box && m_doc->isAncestorOf(box))
            box->deselect();
        if (now->isVisible() && Inside(m_doc)->FrameChanging == 0)
            Inside(m_doc)->LastKeys = now;
    });
    connect(Inside(doc)->cmdFinalVolDetails, &QPushButton::clicked, doc,
            [doc] { Inside(doc)->cmdFinalVolDetails_Click(); });
    connect(Inside(doc)->cmdIBUDetails, &QPushButton::clicked, doc, [doc] { Inside(doc)->cmdIBUDetails_Click(); });
    connect(Inside(doc)->cmdStrengthDetails, &QPushButton::clicked, doc,
            [doc] { Inside(doc)->cmdStrengthDetails_Click(); });
}

bool DocumentWindowEvents::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // The context-menu key on a page that has the focus itself.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Menu && watched == QApplication::focusWidget()
            && PageIndex(watched) >= 0) {
            ContextMenuAtPointer();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        // The right button on the tab strip: the Edit menu, for the focused control.
        if (watched == m_tabs->tabBar() && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            Host().PopUpEditMenu(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
            return true;
        }
        const int page = PageIndex(watched);
        if (page < 0)
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int button = mouse->button() == Qt::RightButton    ? flexRightButton
                           : mouse->button() == Qt::MiddleButton ? flexMiddleButton
                                                                 : flexLeftButton;
        Inside(m_doc)->ContainerBox_MouseDown(page, button);
        break;
    }
    case QEvent::Resize:
    case QEvent::Show: {
        // The window laid out again: only a change of width moves the grids' columns (the
        // page's layout follows a change of height by itself).
        if (watched == m_doc) {
            if (event->type() == QEvent::Resize && WidthChanged(event))
                Inside(m_doc)->Form_Resize();
            break;
        }
        // A grid shown (one resized while hidden: the pressure grid), or the viewport of one
        // resized: only its width counts (a scroll bar shown or hidden below changes its
        // height).
        FlexGrid *grid = nullptr;
        if (event->type() == QEvent::Show) {
            grid = qobject_cast<FlexGrid *>(watched);
        } else if (auto *owner = qobject_cast<FlexGrid *>(watched->parent());
                   owner && owner->viewport() == watched && WidthChanged(event)) {
            grid = owner;
        }
        if (!grid)
            break;
        // A window covered by a maximised one (the one left as another comes forward)
        // spreads its columns once it shows again.
        if (Host().Covered(m_doc))
            Inside(m_doc)->ColumnsStale = true;
        else if (grid == Inside(m_doc)->gridPressure)
            Inside(m_doc)->FitPressureGrid();
        else
            FitGridColumns(*grid);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

int DocumentWindowEvents::PageIndex(const QObject *watched) const
{
    const auto it = std::find(Inside(m_doc)->ContainerBox.begin(), Inside(m_doc)->ContainerBox.end(), watched);
    return it == Inside(m_doc)->ContainerBox.end() ? -1 : int(it - Inside(m_doc)->ContainerBox.begin());
}

void DocumentWindowEvents::ContextMenuAtPointer()
{
    Host().PopUpEditMenu(QCursor::pos());
}
