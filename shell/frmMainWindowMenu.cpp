// The Window menu: the document windows arranged in the frame, and the list of open
// documents below the commands; the keys that close a document window and go to the next
// or previous one.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"
#include "platform/GuardedCall.h"
#include "shell/RecipeWindowPlaces.h"
#include "shell/RecipeWindowTurns.h"

#include <algorithm>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>

namespace {

// What the rules of which window comes forward read of the frames.
QList<WindowSeen> Seen(const QList<QMdiSubWindow *> &frames)
{
    QList<WindowSeen> seen;
    for (const QMdiSubWindow *frame : frames)
        seen.append({frame->isVisible(), frame->isMinimized(), frame->isMaximized()});
    return seen;
}

// Another frame of the area than this one shows maximised.
bool OtherMaximised(const QMdiArea *area, const QMdiSubWindow *frame)
{
    QList<QMdiSubWindow *> others = area->subWindowList();
    others.removeAll(frame);
    return AnyMaximised(Seen(others));
}

} // namespace

void frmMain::mnuWindowCascade_Click()
{
    // The window in front takes the last place of the cascade and the others the places
    // before it in the order they opened, each on top of the one before, so every title bar
    // shows. The toolkit cascades the windows in the order they are stacked.
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i : CascadeOrder(windows.size(), windows.indexOf(mdiArea->activeSubWindow()))) {
        if (!windows.at(i)->isMinimized())
            windows.at(i)->raise();
    }
    const QMdiArea::WindowOrder kept = mdiArea->activationOrder();
    mdiArea->setActivationOrder(QMdiArea::StackingOrder);
    mdiArea->cascadeSubWindows();
    mdiArea->setActivationOrder(kept);
}

void frmMain::mnuWindowTileHorizontal_Click()
{
    TileDocuments(Qt::Horizontal);
}

void frmMain::mnuWindowTileVertical_Click()
{
    TileDocuments(Qt::Vertical);
}

void frmMain::TileDocuments(Qt::Orientation orientation)
{
    // Horizontal tiles lie one above the other across the whole width; vertical tiles
    // stand side by side. They take the area above the rows of minimised windows, whose
    // bars stay in sight there.
    QList<QMdiSubWindow *> windows, minimised;
    for (QMdiSubWindow *sub : mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isVisible())
            (sub->isMinimized() ? minimised : windows).append(sub);
    }
    if (windows.isEmpty())
        return;
    // Scroll bars may stand in the frame now; the tiles leave no window reaching past it, so
    // they cover the whole frame: a scrolled frame scrolls back first, and the bars are kept
    // off while the tiles are placed.
    mdiArea->horizontalScrollBar()->setValue(0);
    mdiArea->verticalScrollBar()->setValue(0);
    const Qt::ScrollBarPolicy across = mdiArea->horizontalScrollBarPolicy();
    const Qt::ScrollBarPolicy down = mdiArea->verticalScrollBarPolicy();
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QRect area = mdiArea->viewport()->rect();
    // The bars as the frame area lays them out itself when it changes size (it puts that off
    // while a window is maximised, so a bar may still lie where the old size had it).
    if (!minimised.isEmpty()) {
        const BarRows rows = MinimisedRows(minimised.size(), minimised.first()->size(), area);
        for (qsizetype i = 0; i < minimised.size(); ++i)
            minimised.at(i)->setGeometry(
                QStyle::visualRect(minimised.at(i)->layoutDirection(), area, rows.places.at(i)));
        area.setHeight(std::max(area.height() - rows.height, 0));
    }
    const QList<QRect> tiles = TilePlaces(orientation, area, int(windows.size()));
    for (qsizetype i = 0; i < windows.size(); ++i) {
        QMdiSubWindow *sub = windows.at(i);
        if (sub->isMaximized())
            sub->showNormal();
        sub->setGeometry(tiles.at(i));
    }
    mdiArea->setHorizontalScrollBarPolicy(across);
    mdiArea->setVerticalScrollBarPolicy(down);
}

void frmMain::RefreshWindowList()
{
    qDeleteAll(m_windowList);
    m_windowList.clear();
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowList.append(mnuWindow->addSeparator());
    int number = 0;
    for (QMdiSubWindow *sub : windows) {
        ++number;
        QString caption = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = mnuWindow->addAction(
            (number < 10 ? QStringLiteral("&%1 ").arg(number) : QStringLiteral("%1 ").arg(number)) + caption);
        entry->setObjectName(QStringLiteral("mnuWindowList%1").arg(number));
        entry->setCheckable(true);
        entry->setChecked(sub == mdiArea->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                ShowDocumentWindow(sub);
        });
        m_windowList.append(entry);
    }
}

namespace {

// The keys of the document windows, the same on every desktop: the platform's own bindings
// differ (one closes a window with Ctrl+F4, another only with Ctrl+W; none goes on with
// Ctrl+F6). They work from every control of the main window and its documents.
struct WindowKey {
    const char *name;
    std::initializer_list<QKeyCombination> keys;
    void (*run)(frmMain &main);
    const char *what; // the words of its error report ("Error during <what>:")
};

const WindowKey kWindowKeys[] = {
    {"actCloseWindow",
     {Qt::CTRL | Qt::Key_F4, Qt::CTRL | Qt::Key_W},
     [](frmMain &main) { main.mnuFileClose_Click(); },
     "close"},
    {"actNextWindow",
     {Qt::CTRL | Qt::Key_F6, Qt::CTRL | Qt::Key_Tab},
     [](frmMain &main) { main.NextDocumentWindow(true); },
     "next window"},
    {"actPreviousWindow",
     {Qt::CTRL | Qt::SHIFT | Qt::Key_F6, Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab},
     [](frmMain &main) { main.NextDocumentWindow(false); },
     "previous window"},
};

} // namespace

void frmMain::BuildWindowKeys()
{
    for (const WindowKey &k : kWindowKeys)
        AddKeyCommand(this, k.name, k.keys, Qt::WindowShortcut, k.what, [this, run = k.run] { run(*this); });
}

void frmMain::NextDocumentWindow(bool forward)
{
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    ShowDocumentWindow(windows.at(NextInTurn(windows.size(), windows.indexOf(mdiArea->activeSubWindow()), forward)));
}

bool frmMain::BringForwardAfter(QMdiSubWindow *leaving, QMdiSubWindow *wasInFront)
{
    // The window in front before the click comes back as it was; the next one in the
    // order the window keys go comes forward in the stored state.
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    const qsizetype at =
        ForwardAfterLeaving(Seen(windows), windows.indexOf(leaving), windows.indexOf(mdiArea->activeSubWindow()),
                            wasInFront ? windows.indexOf(wasInFront) : -1);
    if (at < 0)
        return false;
    QMdiSubWindow *next = windows.at(at);
    if (next != wasInFront && ChildState() == ChildWindowState::Maximised && !next->isMaximized()) {
        // As the toolkit brings a window forward maximised: made active, then maximised, so
        // it is laid out and shown once (maximised while not yet active, it is made active
        // halfway and puts its buttons into the menu bar again). A closing window still
        // shows maximised: the toolkit would make it normal, laid out at its normal size on
        // its way out, so it maximises none on activation meanwhile.
        const bool kept = mdiArea->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        const auto restore =
            qScopeGuard([&] { mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, kept); });
        // Where the keys go meanwhile is the frame's choice, not the brewer's.
        auto bring = [&] {
            mdiArea->setActiveSubWindow(next);
            next->showMaximized();
        };
        if (auto *doc = qobject_cast<frmDocument *>(next->widget()))
            doc->ChangeFrameState(bring);
        else
            bring();
    }
    ShowDocumentWindow(next);
    return true;
}

void frmMain::NoteComingForward(QMdiSubWindow *sub)
{
    // The toolkit maximises a frame coming forward while another is maximised.
    m_comingForward = OtherMaximised(mdiArea, sub) ? sub : nullptr;
}

bool frmMain::Covered(const frmDocument *doc) const
{
    const auto *frame = doc ? qobject_cast<const QMdiSubWindow *>(doc->parentWidget()) : nullptr;
    if (!frame)
        return false;
    const NotedComing coming = !m_comingForward           ? NotedComing::None
                               : m_comingForward == frame ? NotedComing::This
                                                          : NotedComing::Another;
    return CoveredBy(frame->isMaximized(), coming, coming == NotedComing::None && OtherMaximised(mdiArea, frame));
}

void frmMain::ShowDocumentWindow(QMdiSubWindow *sub)
{
    if (auto *doc = qobject_cast<frmDocument *>(sub->widget()))
        doc->BringForward();
}
