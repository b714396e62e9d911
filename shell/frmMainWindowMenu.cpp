// The Window menu: the document windows arranged in the frame, and the list of open
// documents below the commands; the keys that close a document window and go to the next
// or previous one.
#include "shell/frmMain.h"

#include "editor/frmDocument.h"
#include "platform/GuardedCall.h"

#include <algorithm>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>

void frmMain::mnuWindowCascade_Click()
{
    // The window in front takes the last place of the cascade and the others the places
    // before it in the order they opened, each on top of the one before, so every title bar
    // shows. The toolkit cascades the windows in the order they are stacked.
    QList<QMdiSubWindow *> order = mdiArea->subWindowList(QMdiArea::CreationOrder);
    if (QMdiSubWindow *front = mdiArea->activeSubWindow(); order.removeOne(front))
        order.append(front);
    for (QMdiSubWindow *sub : order) {
        if (!sub->isMinimized())
            sub->raise();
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

namespace {

// Lays the bars of minimised windows out in rows along the bottom of the area, left to right
// and then a row higher, as the frame area lays them out itself when it changes size (it
// puts that off while a window is maximised, so a bar may still lie where the old size had
// it); the height of those rows.
int ArrangeMinimisedRows(const QList<QMdiSubWindow *> &bars, const QRect &area)
{
    if (bars.isEmpty())
        return 0;
    const QSize bar(std::max(bars.first()->width(), 1), bars.first()->height());
    const qsizetype perRow = std::max(area.width() / bar.width(), 1);
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const QRect place(area.left() + int(i % perRow) * bar.width(),
                          area.bottom() + 1 - int(i / perRow + 1) * bar.height(), bar.width(), bar.height());
        bars.at(i)->setGeometry(QStyle::visualRect(bars.at(i)->layoutDirection(), area, place));
    }
    return int((bars.size() + perRow - 1) / perRow) * bar.height();
}

} // namespace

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
    area.setHeight(std::max(area.height() - ArrangeMinimisedRows(minimised, area), 0));
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *sub = windows.at(i);
        if (sub->isMaximized())
            sub->showNormal();
        QRect tile;
        if (orientation == Qt::Horizontal) {
            const int top = area.top() + area.height() * i / n;
            tile = QRect(area.left(), top, area.width(), area.top() + area.height() * (i + 1) / n - top);
        } else {
            const int left = area.left() + area.width() * i / n;
            tile = QRect(left, area.top(), area.left() + area.width() * (i + 1) / n - left, area.height());
        }
        sub->setGeometry(tile);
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
    const qsizetype at = windows.indexOf(mdiArea->activeSubWindow());
    const qsizetype n = windows.size();
    ShowDocumentWindow(at < 0 ? windows.first() : windows.at((at + (forward ? 1 : n - 1)) % n));
}

void frmMain::NextAfterMinimised(QMdiSubWindow *minimised, QMdiSubWindow *wasInFront)
{
    // The next window in the order the window keys go that is not minimised comes forward,
    // in the stored state; with every window minimised, the minimised one stays in front.
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    const qsizetype at = windows.indexOf(minimised), n = windows.size();
    if (at < 0 || mdiArea->activeSubWindow() != minimised)
        return;
    // A window behind was minimised: the one in front stays there, as it was.
    if (wasInFront && wasInFront != minimised && !wasInFront->isMinimized() && wasInFront->isVisible()) {
        ShowDocumentWindow(wasInFront);
        return;
    }
    for (qsizetype i = 1; i < n; ++i) {
        QMdiSubWindow *next = windows.at((at + i) % n);
        if (next->isMinimized() || !next->isVisible())
            continue;
        if (ChildState() == ChildWindowState::Maximised && !next->isMaximized())
            next->showMaximized();
        ShowDocumentWindow(next);
        return;
    }
}

namespace {

// Another frame than this one shows maximised.
bool OtherMaximised(const QMdiArea *area, const QMdiSubWindow *frame)
{
    const QList<QMdiSubWindow *> windows = area->subWindowList();
    return std::any_of(windows.begin(), windows.end(), [frame](const QMdiSubWindow *other) {
        return other != frame && other->isVisible() && other->isMaximized();
    });
}

} // namespace

void frmMain::NoteComingForward(QMdiSubWindow *sub)
{
    // The toolkit maximises a frame coming forward while another is maximised.
    m_comingForward = OtherMaximised(mdiArea, sub) ? sub : nullptr;
}

bool frmMain::Covered(const frmDocument *doc) const
{
    const auto *frame = doc ? qobject_cast<const QMdiSubWindow *>(doc->parentWidget()) : nullptr;
    if (!frame || frame->isMaximized())
        return false;
    return m_comingForward ? m_comingForward != frame : OtherMaximised(mdiArea, frame);
}

void frmMain::ShowDocumentWindow(QMdiSubWindow *sub)
{
    if (auto *doc = qobject_cast<frmDocument *>(sub->widget()))
        doc->BringForward();
}
