// The frame of a recipe window: its close request, the state it comes back in and the place
// it comes back to.
#include "shell/DocumentSubWindow.h"

#include "editor/frmDocument.h"
#include "shell/AfterTheClick.h"
#include "shell/FrameButtons.h"
#include "shell/RecipeWindowPlaces.h"
#include "shell/frmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWindowStateChangeEvent>

#include <optional>
#include <utility>

namespace {

// What the rules of places read of the area: its size without the scroll bars it shows now,
// the room of those bars, and its frames in the order they opened.
AreaPlaces SeeArea(const QMdiArea *area, bool frames = true)
{
    const QScrollBar *across = area->horizontalScrollBar();
    const QScrollBar *down = area->verticalScrollBar();
    AreaPlaces seen{area->viewport()->size(), QSize(down->sizeHint().width(), across->sizeHint().height()), {}};
    if (across->isVisible())
        seen.free.rheight() += seen.bars.height();
    if (down->isVisible())
        seen.free.rwidth() += seen.bars.width();
    if (!frames)
        return seen;
    for (const QMdiSubWindow *frame : area->subWindowList())
        seen.frames.append({frame->geometry(), frame->isVisible(), frame->isMinimized(), frame->isMaximized(),
                            qobject_cast<const DocumentSubWindow *>(frame) != nullptr});
    return seen;
}

} // namespace

DocumentSubWindow::DocumentSubWindow(QWidget *parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Before the toolkit makes the window in front normal for this one (connected before
    // the frame area's own handler).
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (MainForm())
            MainForm()->NoteComingForward(this);
        // Coming forward (not the window in front made active again with the main window):
        // once in its place, and once the click that brings it is over, it shows whole.
        const QList<QMdiSubWindow *> history =
            mdiArea() ? mdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder) : QList<QMdiSubWindow *>();
        if (!history.isEmpty() && history.last() != this)
            new AfterTheClick(this, [this] { ShowWhole(); });
    });
    // The main window owns the keys that close a document window (BuildWindowKeys), the
    // same on every desktop; the frame's own menu would bind another set per platform.
    if (QMenu *menu = systemMenu()) {
        for (QAction *action : menu->actions())
            action->setShortcuts({});
    }
}

KeptPlace DocumentSubWindow::NormalPlace() const
{
    return m_normalPlace.place.isValid() && geometry() == m_putBack ? m_normalPlace : KeptPlace{geometry(), m_placedIn};
}

void DocumentSubWindow::PutAt(const KeptPlace &place, const QRect &put)
{
    m_normalPlace = place;
    setGeometry(put);
    m_putBack = geometry();
}

void DocumentSubWindow::NotePlaced()
{
    // Where it lies now was given it in the area as large as it is now.
    if (mdiArea() && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        m_placedIn = SeeArea(mdiArea(), false).free;
}

void DocumentSubWindow::ShowWhole()
{
    QMdiArea *area = mdiArea();
    if (!area || area->activeSubWindow() != this || !isVisible()
        || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    const AreaPlaces seen = SeeArea(area);
    const QRect room = RoomBesides(seen, {area->subWindowList().indexOf(this)});
    if (const QRect put = PlaceBack({geometry(), m_placedIn}, seen.free, room); put != geometry())
        PutAt(NormalPlace(), put);
}

void DocumentSubWindow::moveEvent(QMoveEvent *event)
{
    NotePlaced();
    QMdiSubWindow::moveEvent(event);
}

void DocumentSubWindow::resizeEvent(QResizeEvent *event)
{
    NotePlaced();
    QMdiSubWindow::resizeEvent(event);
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
    // The window in front going: the one that takes its place comes forward now, with its
    // control (a window behind closed by its own button, which the press brought forward:
    // the one in front before the click). The toolkit would bring forward the next in the
    // order they opened even where that is minimised (its bar then in front with no control
    // to take the keys, or, with maximised windows, brought back maximised).
    const bool replaced = MainForm() && MainForm()->BringForwardAfter(this, m_frontInClick);
    QMdiSubWindow::closeEvent(event);
    if (replaced)
        return;
    // The frame brought forward in its place has just chosen a control itself: while no
    // control of the program has the keys (a question was just answered), one on from the
    // window's own when the frame last got the keys by Tab. It gets its own back.
    if (auto *next = mdiArea() ? qobject_cast<DocumentSubWindow *>(mdiArea()->activeSubWindow()) : nullptr;
        next && next != this && next->Document())
        next->Document()->GiveKeysBack();
}

void DocumentSubWindow::changeEvent(QEvent *event)
{
    // The toolkit's own notes of a state it has set (activation, or the state put back
    // after it moved the frame) are no change: the frame may already have its new size.
    if (event->type() != QEvent::WindowStateChange || static_cast<QWindowStateChangeEvent *>(event)->isOverride()) {
        QMdiSubWindow::changeEvent(event);
        return;
    }
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    const Qt::WindowStates sizes = Qt::WindowMaximized | Qt::WindowMinimized;
    const Qt::WindowStates was = change->oldState() & sizes, now = windowState() & sizes;
    // Leaving the normal state: the place it comes back to (the larger one where it was put
    // back smaller).
    if (!was && now)
        m_normalPlace = NormalPlace();
    frmDocument *doc = Document();
    if (doc)
        doc->ChangeFrameState([&] { QMdiSubWindow::changeEvent(event); });
    else
        QMdiSubWindow::changeEvent(event);
    if (was != now && !now) {
        // Back to normal: the place and size it had, not grown to the document's own size
        // (which left a tiled window reaching past the frame) nor the whole frame it had
        // while maximised, and within the frame, made smaller where the frame has shrunk.
        // Made normal from maximised by the brewer (not as another comes forward maximised),
        // it uncovers the windows behind it, normal beneath it: they get the same, from their
        // own normal place, so none comes forward later reaching past the frame.
        if (QMdiArea *area = mdiArea(); area && m_normalPlace.place.isValid()) {
            const QList<QMdiSubWindow *> frames = area->subWindowList();
            const AreaPlaces seen = SeeArea(area);
            const qsizetype self = frames.indexOf(this);
            const QList<qsizetype> shown = MadeNormalTogether(
                seen.frames, self, (was & Qt::WindowMaximized) && MainForm() && !MainForm()->Covered(doc));
            const QRect room = RoomBesides(seen, shown);
            // Back from minimised, it leaves the other minimised bars in sight.
            const QRect put = PlaceBack(m_normalPlace, seen.free, room);
            PutAt(m_normalPlace, was & Qt::WindowMinimized ? ClearOfBars(put, room, seen.frames, self) : put);
            for (qsizetype other : shown.sliced(1)) {
                auto *behind = static_cast<DocumentSubWindow *>(frames.at(other));
                const KeptPlace place = behind->NormalPlace();
                behind->PutAt(place, PlaceBack(place, seen.free, room));
            }
        }
        // A minimised window comes back in the stored state whichever way, its own
        // Restore and a double-click on its title as well.
        if ((was & Qt::WindowMinimized) && MainForm() && MainForm()->ChildState() == ChildWindowState::Maximised) {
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
    // A window minimised goes from the front (the toolkit leaves it there, without the
    // keys): the next one comes forward, or the one in front before the click that did it.
    if (MainForm() && isVisible() && !(was & Qt::WindowMinimized) && (now & Qt::WindowMinimized))
        MainForm()->BringForwardAfter(this, m_frontInClick);
    // A maximised window no longer, and not because another comes forward maximised: the
    // windows it covered show again.
    if (MainForm() && (was & Qt::WindowMaximized) && !(now & Qt::WindowMaximized) && !MainForm()->Covered(doc)) {
        for (frmDocument *other : MainForm()->Documents()) {
            if (other && !MainForm()->Covered(other))
                other->FitStaleColumns();
        }
    }
}

void DocumentSubWindow::focusInEvent(QFocusEvent *event)
{
    // A press on the frame gives it the keys before it gets the press itself, and that
    // brings it forward: a press on its minimise button too.
    QMdiSubWindow *front = mdiArea() ? mdiArea()->currentSubWindow() : nullptr;
    m_frontBeforePress = event->reason() == Qt::MouseFocusReason && front != this ? front : nullptr;
    QMdiSubWindow::focusInEvent(event);
}

void DocumentSubWindow::mousePressEvent(QMouseEvent *event)
{
    m_frontBeforeClick = std::exchange(m_frontBeforePress, nullptr);
    EndDrag(); // a drag whose release went elsewhere
    m_sizeAtPress = size();
    // The toolkit's title bar takes the button pressed, and whether a press moves or sizes
    // the frame, from the last move it saw; a pointer resting where the frame came to lie
    // (Cascade, the window that lay there minimised, a menu closed) made none.
    if (event->buttons() == event->button()) {
        QMouseEvent move(QEvent::MouseMove, event->position(), event->scenePosition(), event->globalPosition(),
                         Qt::NoButton, Qt::NoButton, event->modifiers(), event->pointingDevice());
        QMdiSubWindow::mouseMoveEvent(&move);
    }
    QMdiSubWindow::mousePressEvent(event);
}

void DocumentSubWindow::mouseMoveEvent(QMouseEvent *event)
{
    // The toolkit moves or sizes a frame held by its title or an edge to no less than its
    // least size (its document's), so one made smaller than that (a tile) jumped larger under
    // the pointer at the drag's first move. While the button is held, its least size is the
    // size it had at the press where that is smaller: a drag by the title keeps its size, one
    // by an edge sizes it from there. Its least size is asked once a drag, at its first move
    // (the frame lays out its document and shortens its title to answer, which cost many
    // times the rest of a move), and given for the drag alone.
    if ((event->buttons() & Qt::LeftButton) && m_sizeAtPress.isValid() && !m_leastInDrag.isValid()
        && !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        m_leastInDrag = minimumSizeHint();
        if (const QSize least = m_leastInDrag.boundedTo(m_sizeAtPress).boundedTo(size()); least != m_leastInDrag) {
            m_leastBeforeDrag = minimumSize();
            TakeLeast(least);
        }
    }
    QMdiSubWindow::mouseMoveEvent(event);
}

void DocumentSubWindow::TakeLeast(QSize least)
{
    // The toolkit reads the least size as the frame lays itself out.
    setMinimumSize(least);
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layout);
}

void DocumentSubWindow::EndDrag()
{
    m_leastInDrag = QSize();
    if (m_leastBeforeDrag)
        TakeLeast(*std::exchange(m_leastBeforeDrag, std::nullopt));
}

void DocumentSubWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // The note serves the click this release ends and nothing later: a press whose release
    // went elsewhere (to the frame's own menu it opened) leaves the window it brought forward
    // as the window in front, whichever way it goes next.
    m_frontInClick = std::exchange(m_frontBeforeClick, nullptr);
    QMdiSubWindow::mouseReleaseEvent(event);
    EndDrag();
    m_frontInClick = nullptr;
}

void DocumentSubWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A press soon after the last click comes as a double-click, which the toolkit's title
    // bar acts on only over its title (and its icon): on a button it is a click of its own.
    // The toolkit has given the frame the keys for it as for a press (the note of the window
    // in front made), and the frame has handed them on to its control: keys given again here
    // would note the frame itself, now in front, and lose the window to come back.
    if (event->button() == Qt::LeftButton && OnTitleBarButton(this, event->position().toPoint())) {
        mousePressEvent(event);
        return;
    }
    QMdiSubWindow::mouseDoubleClickEvent(event);
}
