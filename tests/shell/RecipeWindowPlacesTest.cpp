// Where recipe windows go and which one has the keys as the brewer minimises, closes,
// cascades, maximises and restores them, with maximised windows as with normal ones; and the
// grids of a window laid out again at every change of its width.
#include "RecipeWindowFixture.h"

#include "QRectPrinter.h"

#include "core/AppSettings.h"
#include "platform/FlexGrid.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

class RecipeWindowPlacesTest : public RecipeWindowFixture
{
protected:
    void SetUp() override
    {
        RecipeWindowFixture::SetUp();
        Start();
        // Room for the windows: no scroll bar covers the minimised ones at the bottom.
        main->resize(1280, 1000);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    // Three new windows in the stored state, each with the keys in a control of its own:
    // the Misc. Notes, the Style box and the grain grid; the last brought forward is the
    // second.
    QList<frmDocument *> ThreeWindows(ChildWindowState state)
    {
        main->mnuFileCloseAll->trigger();
        main->SetChildState(state);
        for (int i = 0; i < 3; ++i)
            main->mnuFileNew->trigger();
        const QList<frmDocument *> docs = main->Documents();
        controls = {{docs[0], Inside(docs[0])->txtNotes},
                    {docs[1], Inside(docs[1])->cmbStyle},
                    {docs[2], Inside(docs[2])->gridGrain}};
        Inside(docs[0])->SSTab1->setCurrentIndex(8);
        Inside(docs[2])->SSTab1->setCurrentIndex(1);
        for (int i : {0, 2, 1}) {
            docs[i]->BringForward();
            controls[docs[i]]->setFocus(Qt::MouseFocusReason);
        }
        return docs;
    }
    // The title of the window in front ("none" without one).
    std::string InFront() const
    {
        const QMdiSubWindow *frame = main->mdiArea->activeSubWindow();
        return frame && frame->widget() ? frame->widget()->windowTitle().toStdString() : std::string("none");
    }
    static std::string TitleOf(const frmDocument *doc) { return doc->windowTitle().toStdString(); }
    void Minimise(frmDocument *doc)
    {
        ClickFrameButton(FrameOf(doc), QStyle::SC_TitleBarMinButton, QStyle::SC_MdiMinButton);
        ASSERT_TRUE(FrameOf(doc)->isMinimized());
    }
    // New windows, as many as asked, in the stored state, the last in front, in a main window
    // of that size.
    QList<frmDocument *> NewWindows(int count, ChildWindowState state, QSize size = {1280, 1000})
    {
        main->mnuFileCloseAll->trigger();
        main->resize(size);
        WaitForInput();
        main->SetChildState(state);
        for (int i = 0; i < count; ++i)
            main->mnuFileNew->trigger();
        return main->Documents();
    }
    // Two new windows in the stored state, both then normal, the second in front, in a large
    // frame.
    QList<frmDocument *> TwoNormalWindows(ChildWindowState state)
    {
        const QList<frmDocument *> docs = NewWindows(2, state);
        if (state == ChildWindowState::Maximised)
            ClickMenuBarButton(QStyle::SC_MdiNormalButton);
        return docs;
    }
    // The window brought forward, maximised by a gesture on its title bar and made normal
    // again by the restore button at the right end of the menu bar.
    void MaximisedAndBack(frmDocument *doc, QStyle::SubControl gesture)
    {
        doc->BringForward();
        ClickTitleBar(FrameOf(doc), gesture);
        ASSERT_TRUE(FrameOf(doc)->isMaximized());
        ClickMenuBarButton(QStyle::SC_MdiNormalButton);
        ASSERT_FALSE(FrameOf(doc)->isMaximized());
    }
    // The same with the main window made that size while the window is maximised: the
    // frame area then.
    QRect MaximisedAndBackInASmallerFrame(frmDocument *doc, QSize smaller)
    {
        doc->BringForward();
        ClickTitleBar(FrameOf(doc), QStyle::SC_TitleBarMaxButton);
        main->resize(smaller);
        WaitForInput();
        ClickMenuBarButton(QStyle::SC_MdiNormalButton);
        return main->mdiArea->viewport()->rect();
    }
    // What is under the Restore button of a minimised window is its bar.
    void ExpectBarInSight(frmDocument *doc)
    {
        const QPoint at = FrameOf(doc)->mapTo(main->mdiArea->viewport(),
                                              TitleBarPart(FrameOf(doc), QStyle::SC_TitleBarNormalButton).center());
        const QWidget *there = main->mdiArea->viewport()->childAt(at);
        EXPECT_TRUE(there && (there == FrameOf(doc) || FrameOf(doc)->isAncestorOf(there)))
            << "the Restore button of " << TitleOf(doc) << " is covered by "
            << (there ? there->objectName().toStdString() : std::string("nothing"));
    }
    QHash<frmDocument *, QWidget *> controls;
};

// Minimising the window in front by its own button brings forward the next window in the
// order Ctrl+F6 goes, passing over minimised ones, active, in the stored state and with the
// control it last had, so letters typed at once land there. Only where every window is
// minimised does the minimised one stay active. The stored state stays as it was.
TEST_F(RecipeWindowPlacesTest, MinimisingTheWindowInFrontBringsTheNextOneForward)
{
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        const bool maximised = state == ChildWindowState::Maximised;
        SCOPED_TRACE(maximised ? "maximised windows" : "normal windows");
        const QList<frmDocument *> docs = ThreeWindows(state);
        // The windows minimised in turn, and the one each time that comes forward.
        const struct {
            int minimised, comesForward;
        } steps[] = {{1, 2}, {2, 0}};
        for (const auto &step : steps) {
            SCOPED_TRACE(step.minimised);
            Minimise(docs[step.minimised]);
            frmDocument *next = docs[step.comesForward];
            EXPECT_EQ(InFront(), TitleOf(next));
            EXPECT_EQ(main->ActiveChild(), next);
            EXPECT_FALSE(FrameOf(next)->isMinimized());
            EXPECT_EQ(FrameOf(next)->isMaximized(), maximised);
            EXPECT_EQ(FocusName(), controls.value(next)->objectName().toStdString());
            EXPECT_EQ(main->ChildState(), state);
        }
        // Letters typed at once land in the control of the window that came forward.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hop"));
        EXPECT_EQ(Inside(docs[0])->txtNotes->toPlainText(), QStringLiteral("hop"));
        // The last one: it stays active, minimised.
        Minimise(docs[0]);
        EXPECT_EQ(InFront(), TitleOf(docs[0]));
        EXPECT_EQ(main->ChildState(), state);
        main->mnuFileNew->trigger();
        EXPECT_EQ(FrameOf(main->Documents().last())->isMaximized(), maximised) << "a new window";
        Inside(docs[0])->Changed = false;
    }
}

// A click on the minimise button of a window behind minimises that window alone: the window
// in front stays in front, in its state, above the others and with its control, so a digit
// typed next lands there and in no other recipe. The press that starts the click brings the
// window behind forward for a moment. Maximised windows cover the others: Cascade shows them
// all, normal. Its neighbours: a minimised window comes back by its own Restore button with
// its control, and the window in front minimised still brings the next one forward.
TEST_F(RecipeWindowPlacesTest, MinimisingAWindowBehindLeavesTheWindowInFrontInFront)
{
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
        const QList<frmDocument *> docs = ThreeWindows(state);
        // The last window opened in front, with the keys in its notes: the next one after
        // each window behind, in the order they opened, is another.
        frmDocument *front = docs[2];
        front->BringForward();
        ClickInto(front, 8, Inside(front)->txtNotes);
        main->mnuWindowCascade->trigger();
        ASSERT_EQ(main->ChildState(), ChildWindowState::Normal);
        for (int behind : {0, 1}) {
            SCOPED_TRACE(behind);
            ClickTitleBar(FrameOf(docs[behind]), QStyle::SC_TitleBarMinButton);
            EXPECT_TRUE(FrameOf(docs[behind])->isMinimized());
            EXPECT_EQ(InFront(), TitleOf(front));
            EXPECT_EQ(main->ActiveChild(), front);
            EXPECT_FALSE(FrameOf(front)->isMinimized() || FrameOf(front)->isMaximized());
            EXPECT_EQ(main->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), FrameOf(front));
            EXPECT_EQ(FocusName(), "txtNotes");
            EXPECT_EQ(main->ChildState(), ChildWindowState::Normal);
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        EXPECT_EQ(Inside(front)->txtNotes->toPlainText(), QStringLiteral("7"));
        for (frmDocument *doc : {docs[0], docs[1]})
            EXPECT_FALSE(Inside(doc)->Changed) << TitleOf(doc);
        // Restored by its own button: in front, with its control.
        ClickTitleBar(FrameOf(docs[0]), QStyle::SC_TitleBarNormalButton);
        EXPECT_FALSE(FrameOf(docs[0])->isMinimized());
        EXPECT_EQ(InFront(), TitleOf(docs[0]));
        EXPECT_EQ(FocusName(), "txtNotes");
        // The window in front minimised: the next one not minimised comes forward.
        ClickTitleBar(FrameOf(docs[0]), QStyle::SC_TitleBarMinButton);
        EXPECT_TRUE(FrameOf(docs[0])->isMinimized());
        EXPECT_EQ(InFront(), TitleOf(front));
        EXPECT_EQ(FocusName(), "txtNotes");
        Inside(front)->Changed = false;
    }
}

// One click on a window's minimise button minimises it, in front or behind, also where the
// pointer rests on the button and sends no move before the press: the window at the top of
// a cascade minimised, Cascade puts the next one there, its button under the pointer that
// clicked. The frame took the button from the last move it saw over it, none, and the press
// only brought the window forward. With maximised windows, the minimise button in the menu
// bar clicked twice: the window that comes forward shows its own there.
TEST_F(RecipeWindowPlacesTest, OneClickOnAMinimiseButtonUnderAStillPointerMinimisesItsWindow)
{
    auto minButton = [](QMdiSubWindow *frame) {
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(frame, &layout);
        return frame->mapTo(frame->window(), TitleBarPart(frame, QStyle::SC_TitleBarMinButton).center());
    };
    for (bool inFront : {false, true}) {
        SCOPED_TRACE(inFront ? "the window in front" : "a window behind");
        const QList<frmDocument *> docs = ThreeWindows(ChildWindowState::Normal);
        auto cascade = [&](frmDocument *top) {
            docs[2]->BringForward();
            main->mnuWindowCascade->trigger();
            if (inFront)
                top->BringForward();
        };
        cascade(docs[0]);
        const QPoint rest = minButton(FrameOf(docs[0]));
        ClickTitleBar(FrameOf(docs[0]), QStyle::SC_TitleBarMinButton);
        ASSERT_TRUE(FrameOf(docs[0])->isMinimized());
        cascade(docs[1]);
        ASSERT_EQ(minButton(FrameOf(docs[1])), rest);
        ClickWhereThePointerRests(main.get(), rest);
        EXPECT_TRUE(FrameOf(docs[1])->isMinimized());
    }
    main->mnuFileCloseAll->trigger();
    main->SetChildState(ChildWindowState::Maximised);
    main->mnuFileNew->trigger();
    main->mnuFileNew->trigger();
    ClickMenuBarButton(QStyle::SC_MdiMinButton);
    ASSERT_TRUE(FrameOf(main->Documents().last())->isMinimized());
    const QWidget *shownBy = nullptr;
    const QRect button = MenuBarFrameButton(main->menuBar(), QStyle::SC_MdiMinButton, &shownBy);
    ASSERT_NE(shownBy, nullptr);
    ClickWhereThePointerRests(shownBy, button.center());
    EXPECT_TRUE(FrameOf(main->Documents().first())->isMinimized()) << "the window that came forward";
}

// A window minimised by its own button brings the next one forward. Where that one's
// minimise button then lies under the pointer, which has not moved since (windows made to
// fill a small frame lie on one another), a click there minimises it too: no pointer move
// tells the frame what lies under the press.
TEST_F(RecipeWindowPlacesTest, AClickReachesTheButtonOfAWindowThatCameForwardUnderAStillPointer)
{
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
        main->mnuFileCloseAll->trigger();
        main->SetChildState(state);
        main->mnuFileNew->trigger();
        main->mnuFileNew->trigger();
        const QList<frmDocument *> docs = main->Documents();
        for (frmDocument *doc : docs) {
            if (state == ChildWindowState::Normal)
                FrameOf(doc)->setGeometry(40, 30, 700, 500);
        }
        WaitForInput();
        // The minimise button of the window in front, in the main window's terms.
        auto minimiseButton = [&] {
            const QWidget *shownBy = FrameOf(main->ActiveChild());
            QRect rect;
            if (state == ChildWindowState::Maximised) {
                rect = MenuBarFrameButton(main->menuBar(), QStyle::SC_MdiMinButton, &shownBy);
            } else {
                QEvent layout(QEvent::LayoutRequest);
                QCoreApplication::sendEvent(FrameOf(main->ActiveChild()), &layout);
                rect = TitleBarPart(FrameOf(main->ActiveChild()), QStyle::SC_TitleBarMinButton);
            }
            return shownBy ? shownBy->mapTo(main.get(), rect.center()) : QPoint(-1, -1);
        };
        QWindow *window = main->windowHandle();
        const QPoint at = minimiseButton();
        QTest::mouseMove(window, at - QPoint(1, 1));
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        ASSERT_TRUE(FrameOf(docs[1])->isMinimized());
        ASSERT_EQ(InFront(), TitleOf(docs[0]));
        WaitForInput();
        ASSERT_EQ(minimiseButton(), at) << "its minimise button lies under the pointer";
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        EXPECT_TRUE(FrameOf(docs[0])->isMinimized());
    }
}

// One click on a title-bar button acts once, however soon after the last click it comes: the
// toolkit takes a second press within the double-click interval for a double-click, which its
// title bar acts on only over the title. Each button clicked right after a click at the same
// spot, and the same a while after it: the window in front minimised or closed, then the one
// that came forward under the pointer; a minimised bar closed, restored or maximised, then the
// bar laid out in its place; a button pressed at its edge and let go just off it, then
// clicked. A window behind minimised or closed, then the one it lay on, and a bar behind closed,
// then the next: the window in front stays there with its control, where a letter typed next
// lands. With maximised windows the frame's buttons stand in the menu bar (those behind are
// made normal by Cascade first, as maximised windows cover them).
TEST_F(RecipeWindowPlacesTest, AClickOnATitleBarButtonRightAfterTheLastActs)
{
    // A frame's button, where it shows it, in the terms of the widget returned.
    auto button = [this](QMdiSubWindow *frame, QStyle::SubControl onTitleBar, QStyle::SubControl onMenuBar) {
        const QWidget *shownBy = frame;
        QRect rect;
        if (frame->isMaximized()) {
            rect = MenuBarFrameButton(main->menuBar(), onMenuBar, &shownBy);
        } else {
            QEvent layout(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(frame, &layout);
            rect = TitleBarPart(frame, onTitleBar);
        }
        return std::pair(shownBy, rect);
    };
    enum Ends { Closed, Minimised, Toggled, Restored };
    const struct {
        const char *how;
        int windows;
        bool bars;    // each window minimised first (but the one in front); the bar at the left is clicked
        bool behind;  // the windows clicked lie behind the third, in front with the keys in Beer Name
        bool slipOff; // the first press at the button's edge, let go just off it
        QStyle::SubControl onTitleBar, onMenuBar;
        int left;             // the windows left open
        Ends clicked, second; // what became of the window clicked, and of the one under the second click
        Ends secondMaximised; // the same with maximised windows
    } cases[] = {
        {"minimise, then the window that came forward", 2, false, false, false, QStyle::SC_TitleBarMinButton,
         QStyle::SC_MdiMinButton, 2, Minimised, Minimised, Minimised},
        {"close, then the window that came forward", 2, false, false, false, QStyle::SC_TitleBarCloseButton,
         QStyle::SC_MdiCloseButton, 0, Closed, Closed, Closed},
        {"a bar's close, then the bar laid out in its place", 3, true, false, false, QStyle::SC_TitleBarCloseButton,
         QStyle::SC_TitleBarCloseButton, 1, Closed, Closed, Closed},
        {"a bar's restore, then the bar laid out in its place", 3, true, false, false, QStyle::SC_TitleBarNormalButton,
         // (restored maximised, it covers the bars: the second click lands on it)
         QStyle::SC_TitleBarNormalButton, 3, Restored, Restored, Minimised},
        {"maximise, let go just off it first", 2, false, false, true, QStyle::SC_TitleBarMaxButton,
         QStyle::SC_MdiNormalButton, 2, Toggled, Toggled, Toggled},
        {"a window behind minimised, then the one it lay on", 4, false, true, false, QStyle::SC_TitleBarMinButton,
         QStyle::SC_TitleBarMinButton, 4, Minimised, Minimised, Minimised},
        {"a window behind closed, then the one it lay on", 4, false, true, false, QStyle::SC_TitleBarCloseButton,
         QStyle::SC_TitleBarCloseButton, 2, Closed, Closed, Closed},
        {"a bar behind closed, then the bar laid out in its place", 4, true, true, false,
         QStyle::SC_TitleBarCloseButton, QStyle::SC_TitleBarCloseButton, 2, Closed, Closed, Closed},
    };
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        const bool maximised = state == ChildWindowState::Maximised;
        SCOPED_TRACE(maximised ? "maximised windows" : "normal windows");
        for (bool quick : {true, false}) {
            SCOPED_TRACE(quick ? "the second click right after the first" : "the second click a while after");
            for (const auto &c : cases) {
                SCOPED_TRACE(c.how);
                main->mnuFileCloseAll->trigger();
                main->SetChildState(state);
                for (int i = 0; i < c.windows; ++i) {
                    main->mnuFileNew->trigger();
                    // Normal windows at one place, on top of each other.
                    if (!maximised)
                        FrameOf(main->ActiveChild())->setGeometry(40, 30, 700, 500);
                }
                const QList<frmDocument *> docs = main->Documents();
                frmDocument *front = c.behind ? docs[2] : nullptr;
                if (c.behind) {
                    // The first and the last window one on the other, the second aside, the
                    // third in front below their title bars: the next after each window clicked
                    // in the order they opened is another than the third.
                    main->mnuWindowCascade->trigger();
                    const QRect places[] = {
                        {40, 30, 700, 500}, {780, 30, 400, 400}, {40, 300, 700, 500}, {40, 30, 700, 500}};
                    for (qsizetype i = 0; i < docs.size(); ++i)
                        FrameOf(docs[i])->setGeometry(places[i]);
                    for (int i : {0, 1, 3})
                        FrameOf(docs[i])->raise();
                }
                // Each minimised from the front, as the next comes forward (but the one in front
                // with windows behind).
                for (qsizetype i = 0; c.bars && i < docs.size(); ++i) {
                    if (front)
                        FrameOf(docs[i])->setWindowState(docs[i] == front ? Qt::WindowNoState : Qt::WindowMinimized);
                    else
                        main->mdiArea->activeSubWindow()->showMinimized();
                }
                if (front) {
                    front->BringForward();
                    ASSERT_EQ(FocusName(), "txtName");
                }
                WaitForInput();
                // The window clicked first: the one in front, the bar at the left or the last
                // window behind; the one whose button comes to lie there: the other window, the
                // bar next to it, or the first window.
                QList<QPointer<QMdiSubWindow>> order;
                for (frmDocument *doc : docs) {
                    if (doc != front)
                        order.append(FrameOf(doc));
                }
                if (c.bars)
                    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a->x() < b->x(); });
                else if (c.behind)
                    order = {FrameOf(docs[3]), FrameOf(docs[0])};
                else if (order.first() != main->mdiArea->activeSubWindow())
                    std::swap(order.first(), order.last());
                const QPointer<QMdiSubWindow> clicked = order.at(0), second = order.at(1);
                const auto [shownBy, rect] = button(clicked, c.onTitleBar, c.onMenuBar);
                ASSERT_NE(shownBy, nullptr);
                ASSERT_FALSE(rect.isEmpty());
                if (c.slipOff)
                    TwoClicks(shownBy, QPoint(rect.center().x(), rect.bottom()), quick,
                              QPoint(rect.center().x(), rect.bottom() + 2));
                else
                    TwoClicks(shownBy, rect.center(), quick);
                WaitForInput();
                EXPECT_EQ(main->Documents().size(), c.left);
                auto expectEnded = [&](const QPointer<QMdiSubWindow> &frame, Ends ends, const char *which) {
                    switch (ends) {
                    case Closed:
                        EXPECT_TRUE(frame.isNull()) << which;
                        break;
                    case Minimised:
                        EXPECT_TRUE(frame && frame->isMinimized()) << which;
                        break;
                    case Toggled:
                        EXPECT_TRUE(frame && frame->isMaximized() != maximised) << which;
                        break;
                    case Restored:
                        EXPECT_TRUE(frame && !frame->isMinimized() && frame->isMaximized() == maximised) << which;
                        break;
                    }
                };
                expectEnded(clicked, c.clicked, "the window clicked first");
                if (!c.slipOff)
                    expectEnded(second, maximised ? c.secondMaximised : c.second, "the window clicked second");
                if (front) {
                    EXPECT_EQ(InFront(), TitleOf(front));
                    EXPECT_EQ(FocusName(), "txtName");
                    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
                    EXPECT_EQ(Inside(front)->txtName->text(), QStringLiteral("x"));
                    for (frmDocument *doc : main->Documents())
                        Inside(doc)->Changed = false;
                }
            }
        }
    }
}

// Two presses make a double-click only where both land in one window. A quick second click
// that lands on another window than the first (the one that lay under the button the first
// click minimised or closed): on its title it brings that window forward, normal, where the
// toolkit paired it with the first and maximised it, so the stored state became maximised and
// the next new window opened so; on a text box of its document it puts the cursor there and
// selects no word. Both clicks on one window's title still maximise it.
TEST_F(RecipeWindowPlacesTest, AQuickSecondClickOnAnotherWindowIsAClickThere)
{
    enum Lands { OnTitle, OnBeerName, OnTheSameTitle };
    const struct {
        const char *how;
        QStyle::SubControl first; // the button of the window in front clicked first, or its title
        Lands lands;
        bool quick;
        bool maximised; // the window under the second click is maximised
    } cases[] = {
        {"minimise, then the title of the window under it", QStyle::SC_TitleBarMinButton, OnTitle, true, false},
        {"close, then the title of the window under it", QStyle::SC_TitleBarCloseButton, OnTitle, true, false},
        {"minimise, then the Beer Name of the window under it", QStyle::SC_TitleBarMinButton, OnBeerName, true, false},
        {"minimise, then a while after, the title", QStyle::SC_TitleBarMinButton, OnTitle, false, false},
        {"both on the title of the window in front", QStyle::SC_TitleBarLabel, OnTheSameTitle, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        const QList<frmDocument *> docs = NewWindows(2, ChildWindowState::Normal);
        frmDocument *under = docs[0], *front = docs[1];
        QMdiSubWindow *frontFrame = FrameOf(front), *underFrame = FrameOf(under);
        frontFrame->setGeometry(300, 200, 700, 500);
        Inside(under)->txtName->setText(QStringLiteral("Two Words"));
        WaitForInput();
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(frontFrame, &layout);
        const QPoint at = frontFrame->mapToParent(TitleBarPart(frontFrame, c.first).center());
        // The window under it placed so that its title, or its Beer Name, lies under that point.
        QPoint onUnder = underFrame->mapFromParent(at);
        if (c.lands == OnBeerName) {
            Inside(under)->SSTab1->setCurrentIndex(0);
            const QLineEdit *box = Inside(under)->txtName;
            onUnder = box->mapTo(underFrame,
                                 QPoint(box->fontMetrics().horizontalAdvance(QStringLiteral("Tw")), box->height() / 2));
        } else {
            QCoreApplication::sendEvent(underFrame, &layout);
            onUnder = TitleBarPart(underFrame, QStyle::SC_TitleBarLabel).center();
        }
        if (c.lands != OnTheSameTitle)
            underFrame->move(at - onUnder);
        front->BringForward();
        WaitForInput();
        // The hand moves a pixel between the clicks: the window under the pointer sees it.
        TwoClicks(main->mdiArea->viewport(), at, c.quick, std::nullopt, at + QPoint(1, 0));
        WaitForInput();
        frmDocument *second = c.lands == OnTheSameTitle ? front : under;
        EXPECT_EQ(FrameOf(second)->isMaximized(), c.maximised);
        EXPECT_EQ(InFront(), TitleOf(second));
        EXPECT_EQ(main->ChildState(), c.maximised ? ChildWindowState::Maximised : ChildWindowState::Normal);
        if (c.lands == OnBeerName) {
            EXPECT_FALSE(Inside(under)->txtName->hasSelectedText());
            EXPECT_EQ(QApplication::focusWidget(), Inside(under)->txtName);
        }
        main->mnuFileNew->trigger();
        EXPECT_EQ(FrameOf(main->ActiveChild())->isMaximized(), c.maximised) << "the next new window";
        for (frmDocument *doc : main->Documents())
            Inside(doc)->Changed = false;
    }
}

// A click on the close button of a window behind closes that window alone: the window in
// front stays in front, in its state, above the others and with its control, so a digit
// typed next lands there. The press that starts the click brings the window behind forward
// for a moment, and the toolkit brought the next one in the order they opened forward after
// it. A window behind with unsaved changes asks in front: Cancel keeps it there with its own
// control, No closes it. A minimised window closed by the button on its bar does the same.
// Maximised windows cover the others: Cascade shows them all, normal.
TEST_F(RecipeWindowPlacesTest, ClosingAWindowBehindLeavesTheWindowInFrontInFront)
{
    const struct {
        const char *how;
        bool minimised, changed;
        int answer;
    } cases[] = {
        {"behind, unchanged", false, false, 0},
        {"behind, changed, answered No", false, true, vbNo},
        {"behind, changed, answered Cancel", false, true, vbCancel},
        {"minimised, unchanged", true, false, 0},
    };
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
        for (const auto &c : cases) {
            SCOPED_TRACE(c.how);
            const QList<frmDocument *> docs = ThreeWindows(state);
            // The first window closed, the last in front with the keys in its notes: the
            // next after the first in the order they opened is another.
            frmDocument *closed = docs[0], *front = docs[2];
            if (c.minimised) {
                closed->BringForward();
                Minimise(closed);
            }
            front->BringForward();
            ClickInto(front, 8, Inside(front)->txtNotes);
            main->mnuWindowCascade->trigger();
            ASSERT_EQ(main->ChildState(), ChildWindowState::Normal);
            Inside(closed)->Changed = c.changed;
            {
                ScriptedMessages asked;
                if (c.changed)
                    asked.expectContaining(QStringLiteral("has changed"), c.answer, QStringLiteral("Unsaved Changes"))
                        .keyboardAwayWhileAnswered();
                ClickTitleBar(FrameOf(closed), QStyle::SC_TitleBarCloseButton);
                EXPECT_EQ(asked.shown().size(), c.changed ? 1 : 0);
            }
            if (c.answer == vbCancel) {
                ASSERT_EQ(main->Documents().size(), 3);
                EXPECT_EQ(InFront(), TitleOf(closed)) << "the window that asked";
                EXPECT_EQ(QApplication::focusWidget(), Inside(closed)->txtNotes) << "the keys are in " << FocusName();
                Inside(closed)->Changed = false;
                continue;
            }
            ASSERT_EQ(main->Documents(), (QList<frmDocument *>{docs[1], docs[2]}));
            EXPECT_EQ(InFront(), TitleOf(front));
            EXPECT_FALSE(FrameOf(front)->isMinimized() || FrameOf(front)->isMaximized());
            EXPECT_EQ(main->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), FrameOf(front));
            EXPECT_EQ(QApplication::focusWidget(), Inside(front)->txtNotes) << "the keys are in " << FocusName();
            EXPECT_EQ(main->ChildState(), ChildWindowState::Normal);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
            EXPECT_EQ(Inside(front)->txtNotes->toPlainText(), QStringLiteral("7"));
            EXPECT_FALSE(Inside(docs[1])->Changed);
            Inside(front)->Changed = false;
        }
    }
}

// The window in front closed, by its own close button (on its title bar, or at the right end
// of the menu bar while maximised), Close in its icon's menu, Ctrl+F4 (also after its menu was
// left with Esc) or File > Close, brings forward the next one in the order they opened that is
// not minimised, in the stored state and with its control, so letters typed at once land
// there: unchanged, or changed and answered No. A minimised one next in that order stays
// minimised (the toolkit would make its bar the window in front, with the keys nowhere).
TEST_F(RecipeWindowPlacesTest, ClosingTheWindowInFrontBringsTheNextOneForward)
{
    const struct {
        const char *how;
        std::function<void(frmDocument *)> close;
    } closes[] = {
        {"its close button",
         [this](frmDocument *doc) {
             ClickFrameButton(FrameOf(doc), QStyle::SC_TitleBarCloseButton, QStyle::SC_MdiCloseButton);
         }},
        {"Ctrl+F4", [this](frmDocument *) { press(Qt::CTRL | Qt::Key_F4); }},
        {"File > Close", [this](frmDocument *) { main->mnuFileClose->trigger(); }},
        {"Close in its icon's menu",
         [this](frmDocument *doc) {
             ChooseInFrameMenu(FrameOf(doc), Qt::LeftButton, QStyle::SC_TitleBarSysMenu, Qt::Key_C);
         }},
        {"its icon's menu left with Esc, then Ctrl+F4",
         [this](frmDocument *doc) {
             ChooseInFrameMenu(FrameOf(doc), Qt::LeftButton, QStyle::SC_TitleBarSysMenu, Qt::Key_Escape);
             press(Qt::CTRL | Qt::Key_F4);
         }},
    };
    const struct {
        const char *how;
        bool nextMinimised, changed;
    } cases[] = {
        {"the next one shown", false, false},
        {"the next one minimised", true, false},
        {"the next one minimised, changed and answered No", true, true},
    };
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        const bool maximised = state == ChildWindowState::Maximised;
        SCOPED_TRACE(maximised ? "maximised windows" : "normal windows");
        for (const auto &close : closes) {
            SCOPED_TRACE(close.how);
            for (const auto &c : cases) {
                SCOPED_TRACE(c.how);
                const QList<frmDocument *> docs = ThreeWindows(state);
                if (c.nextMinimised) {
                    docs[2]->BringForward();
                    Minimise(docs[2]);
                    docs[1]->BringForward();
                }
                ASSERT_EQ(InFront(), TitleOf(docs[1]));
                Inside(docs[1])->Changed = c.changed;
                {
                    ScriptedMessages asked;
                    if (c.changed)
                        asked.expectContaining(QStringLiteral("has changed"), vbNo, QStringLiteral("Unsaved Changes"))
                            .keyboardAwayWhileAnswered();
                    close.close(docs[1]);
                    EXPECT_EQ(asked.shown().size(), c.changed ? 1 : 0);
                }
                ASSERT_EQ(main->Documents(), (QList<frmDocument *>{docs[0], docs[2]}));
                frmDocument *next = c.nextMinimised ? docs[0] : docs[2];
                EXPECT_EQ(InFront(), TitleOf(next));
                EXPECT_EQ(main->ActiveChild(), next);
                EXPECT_EQ(FrameOf(next)->isMaximized(), maximised);
                EXPECT_EQ(FocusName(), controls.value(next)->objectName().toStdString());
                EXPECT_EQ(FrameOf(docs[2])->isMinimized(), c.nextMinimised);
                EXPECT_EQ(main->ChildState(), state);
                if (c.nextMinimised) {
                    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hop"));
                    EXPECT_EQ(Inside(docs[0])->txtNotes->toPlainText(), QStringLiteral("hop"));
                    Inside(docs[0])->Changed = false;
                }
            }
        }
    }
}

// A press on a window behind brings it forward, and only a click of that press on its
// minimise or close button leaves the window in front before it in front. Whatever the press
// did instead (its frame's own menu opened on the title or the icon, the title dragged, the
// button let go elsewhere), the window it brought forward is the window in front from then
// on: minimised or closed later by that menu or Ctrl+F4, the next one in the order they
// opened comes forward, not the one in front before the press.
TEST_F(RecipeWindowPlacesTest, AWindowBroughtForwardByAPressLeavesAsTheWindowInFront)
{
    // A press on a part of the title bar, moved off and released there.
    auto pressAndMoveOff = [&](QMdiSubWindow *frame, QStyle::SubControl part, QPoint by) {
        QWindow *window = main->windowHandle();
        const QPoint at = PointOn(frame, part);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + by);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + by);
    };
    const struct {
        const char *how;
        bool closes;
        std::function<void(QMdiSubWindow *)> act;
    } cases[] = {
        {"its menu on the title: Minimize", false,
         [&](QMdiSubWindow *f) { ChooseInFrameMenu(f, Qt::RightButton, QStyle::SC_TitleBarLabel, Qt::Key_N); }},
        {"its menu on the icon: Minimize", false,
         [&](QMdiSubWindow *f) { ChooseInFrameMenu(f, Qt::LeftButton, QStyle::SC_TitleBarSysMenu, Qt::Key_N); }},
        {"its menu on the title: Close", true,
         [&](QMdiSubWindow *f) { ChooseInFrameMenu(f, Qt::RightButton, QStyle::SC_TitleBarLabel, Qt::Key_C); }},
        {"its menu left with Esc, then Ctrl+F4", true,
         [&](QMdiSubWindow *f) {
             ChooseInFrameMenu(f, Qt::RightButton, QStyle::SC_TitleBarLabel, Qt::Key_Escape);
             press(Qt::CTRL | Qt::Key_F4);
         }},
        {"its title dragged, then Ctrl+F4", true,
         [&](QMdiSubWindow *f) {
             pressAndMoveOff(f, QStyle::SC_TitleBarLabel, QPoint(30, 20));
             press(Qt::CTRL | Qt::Key_F4);
         }},
        {"its minimise button let go elsewhere, then Ctrl+F4", true,
         [&](QMdiSubWindow *f) {
             pressAndMoveOff(f, QStyle::SC_TitleBarMinButton, QPoint(0, 40));
             press(Qt::CTRL | Qt::Key_F4);
         }},
    };
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
        for (const auto &c : cases) {
            SCOPED_TRACE(c.how);
            const QList<frmDocument *> docs = ThreeWindows(state);
            // The last window opened in front; the first, behind, comes forward by the press.
            docs[2]->BringForward();
            main->mnuWindowCascade->trigger();
            c.act(FrameOf(docs[0]));
            if (c.closes) {
                ASSERT_EQ(main->Documents(), (QList<frmDocument *>{docs[1], docs[2]}));
            } else {
                ASSERT_TRUE(FrameOf(docs[0])->isMinimized());
            }
            EXPECT_EQ(InFront(), TitleOf(docs[1]));
            EXPECT_EQ(main->ActiveChild(), docs[1]);
            EXPECT_EQ(FocusName(), "cmbStyle");
        }
    }
}

// After Cascade every window's title bar shows, whichever window was in front: the windows
// take the places of the cascade in the order they opened, the one in front last, on top
// of the others, with its keys where they were.
TEST_F(RecipeWindowPlacesTest, CascadeShowsTheTitleBarOfEveryWindow)
{
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
        for (int front = 0; front < 3; ++front) {
            SCOPED_TRACE(front);
            const QList<frmDocument *> docs = ThreeWindows(state);
            docs[front]->BringForward();
            main->mnuWindowCascade->trigger();
            QList<QMdiSubWindow *> order;
            for (frmDocument *doc : docs) {
                if (doc != docs[front])
                    order.append(FrameOf(doc));
            }
            order.append(FrameOf(docs[front]));
            auto titles = [](const QList<QMdiSubWindow *> &frames) {
                std::vector<std::string> t;
                for (const QMdiSubWindow *f : frames)
                    t.push_back(f->widget()->windowTitle().toStdString());
                return t;
            };
            EXPECT_EQ(titles(main->mdiArea->subWindowList(QMdiArea::StackingOrder)), titles(order))
                << "from the bottom up";
            for (qsizetype i = 1; i < order.size(); ++i) {
                EXPECT_GT(order[i]->x(), order[i - 1]->x());
                EXPECT_GT(order[i]->y(), order[i - 1]->y());
            }
            EXPECT_EQ(InFront(), TitleOf(docs[front]));
            EXPECT_EQ(FocusName(), controls.value(docs[front])->objectName().toStdString());
            // A click on each window's minimise button reaches that window, the one
            // cascaded last first (the brewer's click would find the button covered).
            for (qsizetype i = order.size() - 2; i >= 0; --i) {
                ClickTitleBar(order[i], QStyle::SC_TitleBarMinButton);
                EXPECT_TRUE(order[i]->isMinimized()) << "window " << i << " of the cascade";
            }
        }
    }
}

// Cascade and the Tile commands arrange the windows that are not minimised and leave the
// minimised ones minimised where they lie, with normal windows as with maximised ones.
TEST_F(RecipeWindowPlacesTest, CascadeAndTileLeaveMinimisedWindowsWhereTheyLie)
{
    const struct {
        const char *name;
        QAction *frmMain::*command;
    } commands[] = {
        {"Cascade", &frmMain::mnuWindowCascade},
        {"Tile Horizontal", &frmMain::mnuWindowTileHorizontal},
        {"Tile Vertical", &frmMain::mnuWindowTileVertical},
    };
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
        for (const auto &command : commands) {
            SCOPED_TRACE(command.name);
            QList<frmDocument *> docs = ThreeWindows(state);
            main->mnuFileNew->trigger();
            docs.append(main->ActiveChild());
            // The first and the third minimised, each from the front by its own button.
            QHash<frmDocument *, QRect> places;
            for (int i : {0, 2}) {
                docs[i]->BringForward();
                Minimise(docs[i]);
            }
            for (int i : {0, 2})
                places.insert(docs[i], FrameOf(docs[i])->geometry());
            (main.get()->*command.command)->trigger();
            WaitForInput();
            for (int i : {0, 2}) {
                EXPECT_TRUE(FrameOf(docs[i])->isMinimized()) << "window " << i;
                EXPECT_TRUE(FrameOf(docs[i])->isVisible()) << "window " << i;
                EXPECT_EQ(FrameOf(docs[i])->geometry(), places.value(docs[i])) << "window " << i;
            }
            for (int i : {1, 3}) {
                EXPECT_FALSE(FrameOf(docs[i])->isMinimized()) << "window " << i;
                EXPECT_FALSE(FrameOf(docs[i])->isMaximized()) << "window " << i;
            }
        }
    }
}

// A window made normal from maximised, by the restore button at the right end of the menu
// bar, gets back the place and size it had as a normal window, within the frame, smaller
// where the frame has shrunk since. One that opened maximised, made normal for the first
// time (by the brewer, or by the toolkit as another comes forward), takes the place and
// size a new normal window gets, not the whole frame.
TEST_F(RecipeWindowPlacesTest, AWindowMadeNormalFromMaximisedGetsBackItsPlace)
{
    main->SetChildState(ChildWindowState::Normal);
    main->mnuFileNew->trigger();
    QMdiSubWindow *frame = FrameOf(main->ActiveChild());
    const QRect newPlace = frame->geometry();
    const QRect area = main->mdiArea->viewport()->rect();
    ASSERT_LT(newPlace.width(), area.width());
    const QRect moved(161, 119, newPlace.width() - 80, newPlace.height() - 60);
    const struct {
        const char *how;
        QStyle::SubControl gesture;
    } maximises[] = {
        {"its Maximize button", QStyle::SC_TitleBarMaxButton},
        {"a double-click on its title", QStyle::SC_TitleBarLabel},
    };
    for (const QRect &place : {newPlace, moved}) {
        frame->setGeometry(place);
        for (const auto &maximise : maximises) {
            SCOPED_TRACE(maximise.how);
            ClickTitleBar(frame, maximise.gesture);
            ASSERT_TRUE(frame->isMaximized());
            ClickMenuBarButton(QStyle::SC_MdiNormalButton);
            ASSERT_FALSE(frame->isMaximized());
            EXPECT_EQ(frame->geometry(), place);
        }
    }
    // The frame made smaller meanwhile, with another window that then reaches past it: the
    // scroll bars it calls for cover nothing of this one, back from minimised. (Made normal
    // from maximised, it would uncover the other, which comes within the frame too:
    // WindowsUncoveredInASmallerFrameLieWithinIt.)
    main->mnuFileNew->trigger();
    ASSERT_FALSE(FrameOf(main->ActiveChild())->isMaximized());
    FrameOf(main->ActiveChild())->move(300, 200);
    main->Documents().first()->BringForward();
    ClickTitleBar(frame, QStyle::SC_TitleBarMinButton);
    ASSERT_TRUE(frame->isMinimized());
    main->resize(700, 600);
    WaitForInput();
    ClickTitleBar(frame, QStyle::SC_TitleBarNormalButton);
    ASSERT_FALSE(frame->isMinimized());
    WaitForInput();
    ASSERT_TRUE(main->mdiArea->verticalScrollBar()->isVisible());
    const QRect smaller = main->mdiArea->viewport()->rect();
    EXPECT_TRUE(smaller.contains(frame->geometry()))
        << "it reaches past the frame: " << frame->width() << "x" << frame->height() << " in " << smaller.width() << "x"
        << smaller.height();
    EXPECT_LT(frame->width(), moved.width());
    main->resize(1280, 1000);
    WaitForInput();

    // Windows that opened maximised.
    main->mnuFileCloseAll->trigger();
    main->SetChildState(ChildWindowState::Maximised);
    main->mnuFileNew->trigger();
    main->mnuFileNew->trigger();
    const QList<frmDocument *> docs = main->Documents();
    EXPECT_EQ(FrameOf(docs[0])->geometry(), newPlace) << "the window behind";
    ClickMenuBarButton(QStyle::SC_MdiNormalButton);
    EXPECT_FALSE(FrameOf(docs[1])->isMaximized());
    EXPECT_EQ(FrameOf(docs[1])->size(), newPlace.size());
    EXPECT_TRUE(area.contains(FrameOf(docs[1])->geometry()));
}

// The frame made smaller while a window is maximised, then that window made normal: the
// windows it covered, normal beneath it, lie within the frame too, at their normal places
// made smaller where the frame shrank, so that any of them brought forward (by a click on
// its title, the Window menu or Ctrl+F6) shows whole, and no scroll bar shows; a minimised
// one brought back comes within the frame as well. With windows that opened maximised, and
// with normal ones of which the brewer maximised one.
TEST_F(RecipeWindowPlacesTest, WindowsUncoveredInASmallerFrameLieWithinIt)
{
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        // Windows that fill the smaller frame, and windows smaller than it, where the first
        // shows beside the window in front.
        const struct {
            QSize smaller;
            bool firstShows;
        } frames[] = {{{760, 540}, false}, {{1000, 700}, true}};
        for (const auto &[smaller, firstShows] : frames) {
            SCOPED_TRACE(state == ChildWindowState::Maximised ? "opened maximised" : "opened normal");
            SCOPED_TRACE(smaller.width());
            main->mnuFileCloseAll->trigger();
            main->resize(1280, 1000);
            WaitForInput();
            main->SetChildState(state);
            for (int i = 0; i < 4; ++i)
                main->mnuFileNew->trigger();
            const QList<frmDocument *> docs = main->Documents();
            Minimise(docs[3]);
            docs[2]->BringForward();
            if (state == ChildWindowState::Normal)
                ClickTitleBar(FrameOf(docs[2]), QStyle::SC_TitleBarMaxButton);
            ASSERT_TRUE(FrameOf(docs[2])->isMaximized());
            main->resize(smaller);
            WaitForInput();
            ClickMenuBarButton(QStyle::SC_MdiNormalButton);
            WaitForInput();
            ASSERT_FALSE(FrameOf(docs[2])->isMaximized());
            const QRect area = main->mdiArea->viewport()->rect();
            auto expectWithin = [&](const frmDocument *doc, const char *when) {
                const QRect g = qobject_cast<QMdiSubWindow *>(doc->parentWidget())->geometry();
                EXPECT_TRUE(area.contains(g))
                    << TitleOf(doc) << " " << when << " lies at " << g.x() << "," << g.y() << " " << g.width() << "x"
                    << g.height() << " in " << area.width() << "x" << area.height();
            };
            auto expectNoScrollBar = [&](const char *when) {
                EXPECT_FALSE(main->mdiArea->horizontalScrollBar()->isVisible()) << when;
                EXPECT_FALSE(main->mdiArea->verticalScrollBar()->isVisible()) << when;
            };
            expectNoScrollBar("as the window in front was made normal");
            for (const frmDocument *doc : docs)
                expectWithin(doc, "uncovered");
            EXPECT_TRUE(FrameOf(docs[3])->isMinimized());
            // Each brought forward, the first by a click on the part of its title that shows,
            // where any does (the others cover it wholly in the smallest frame).
            const QRect shows = ShownTitle(FrameOf(docs[0]));
            EXPECT_EQ(!shows.isEmpty(), firstShows);
            auto pick = [&](int entry) {
                main->RefreshWindowList();
                main->findChild<QAction *>(QStringLiteral("mnuWindowList%1").arg(entry))->trigger();
            };
            const struct {
                const char *how;
                int doc;
                std::function<void()> bring;
            } ways[] = {
                {"a click where it shows, or the Window menu", 0,
                 [&] {
                     if (!shows.isEmpty())
                         ClickWindowAt(FrameOf(docs[0]), shows.center());
                     else
                         pick(1);
                 }},
                {"Ctrl+F6", 1, [&] { press(Qt::CTRL | Qt::Key_F6); }},
                {"the Window menu", 2, [&] { pick(3); }},
                {"Ctrl+F6 to the minimised one", 3, [&] { press(Qt::CTRL | Qt::Key_F6); }},
            };
            for (const auto &way : ways) {
                SCOPED_TRACE(way.how);
                way.bring();
                WaitForInput();
                EXPECT_EQ(InFront(), TitleOf(docs[way.doc]));
                EXPECT_FALSE(FrameOf(docs[way.doc])->isMinimized() || FrameOf(docs[way.doc])->isMaximized());
                expectWithin(docs[way.doc], "brought forward");
                expectNoScrollBar(way.how);
            }
        }
    }
    main->resize(1280, 1000);
}

// Tile Horizontal and Tile Vertical arrange the windows that are not minimised in the area
// above the rows of minimised bars, filling it, so that every bar stays in sight and a click
// on its Restore button brings it back. The bars take their rows along the bottom, more
// than one where they need it, one found elsewhere (where the frame's old size had it) back
// among them, and no scroll bar shows.
TEST_F(RecipeWindowPlacesTest, TileLeavesTheRowsOfMinimisedWindowsInSight)
{
    const QAction *tile[] = {main->mnuWindowTileHorizontal, main->mnuWindowTileVertical};
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        for (const QAction *command : tile) {
            SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
            SCOPED_TRACE(command->objectName().toStdString());
            main->mnuFileCloseAll->trigger();
            // Three bars in a row.
            main->resize(640, 800);
            WaitForInput();
            main->SetChildState(state);
            for (int i = 0; i < 6; ++i)
                main->mnuFileNew->trigger();
            const QList<frmDocument *> docs = main->Documents();
            const QList<frmDocument *> minimised = {docs[0], docs[2], docs[3], docs[5]};
            for (frmDocument *doc : minimised) {
                doc->BringForward();
                Minimise(doc);
            }
            FrameOf(docs[3])->move(200, 100);
            const_cast<QAction *>(command)->trigger();
            WaitForInput();

            const QRect area = main->mdiArea->viewport()->rect();
            EXPECT_FALSE(main->mdiArea->horizontalScrollBar()->isVisible());
            EXPECT_FALSE(main->mdiArea->verticalScrollBar()->isVisible());
            QRect bars;
            std::set<int> rows;
            for (frmDocument *doc : minimised) {
                const QRect g = FrameOf(doc)->geometry();
                EXPECT_TRUE(FrameOf(doc)->isMinimized());
                EXPECT_TRUE(area.contains(g)) << TitleOf(doc);
                bars |= g;
                rows.insert(g.y());
                ExpectBarInSight(doc);
            }
            EXPECT_EQ(rows.size(), 2u) << "the rows of the bars";
            EXPECT_EQ(bars.bottom(), area.bottom()) << "the bars lie along the bottom";
            const QRect above(area.topLeft(), QSize(area.width(), bars.top() - area.top()));
            QRect tiles;
            for (frmDocument *doc : {docs[1], docs[4]}) {
                EXPECT_FALSE(FrameOf(doc)->isMinimized() || FrameOf(doc)->isMaximized());
                EXPECT_TRUE(above.contains(FrameOf(doc)->geometry())) << TitleOf(doc);
                tiles |= FrameOf(doc)->geometry();
            }
            EXPECT_EQ(tiles, above) << "the tiles fill the area above the bars";
            // A bar brought back by a click, in the state the Tile commands leave.
            ClickTitleBar(FrameOf(docs[3]), QStyle::SC_TitleBarNormalButton);
            EXPECT_FALSE(FrameOf(docs[3])->isMinimized() || FrameOf(docs[3])->isMaximized());
            EXPECT_EQ(InFront(), TitleOf(docs[3]));
            EXPECT_EQ(main->ChildState(), ChildWindowState::Normal);
        }
    }
    main->resize(1280, 1000);
}

// A window restored from minimised by its bar's Restore button, after Tile in a frame made
// smaller since it was minimised, comes back within the frame above the other minimised
// bars, which stay in sight: a click on one brings that window back too. With normal
// windows as with maximised ones.
TEST_F(RecipeWindowPlacesTest, AWindowBackFromMinimisedLeavesTheOtherBarsInSight)
{
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
        main->mnuFileCloseAll->trigger();
        main->resize(1280, 1000);
        WaitForInput();
        main->SetChildState(state);
        for (int i = 0; i < 5; ++i)
            main->mnuFileNew->trigger();
        const QList<frmDocument *> docs = main->Documents();
        for (int i : {0, 2}) {
            docs[i]->BringForward();
            Minimise(docs[i]);
        }
        main->resize(700, 500);
        WaitForInput();
        main->mnuWindowTileVertical->trigger();
        WaitForInput();
        ExpectBarInSight(docs[0]);
        ExpectBarInSight(docs[2]);
        ClickTitleBar(FrameOf(docs[0]), QStyle::SC_TitleBarNormalButton);
        WaitForInput();
        ASSERT_FALSE(FrameOf(docs[0])->isMinimized() || FrameOf(docs[0])->isMaximized());
        EXPECT_EQ(InFront(), TitleOf(docs[0]));
        const QRect area = main->mdiArea->viewport()->rect();
        EXPECT_TRUE(area.contains(FrameOf(docs[0])->geometry()));
        EXPECT_FALSE(FrameOf(docs[0])->geometry().intersects(FrameOf(docs[2])->geometry()));
        ExpectBarInSight(docs[2]);
        ClickTitleBar(FrameOf(docs[2]), QStyle::SC_TitleBarNormalButton);
        EXPECT_FALSE(FrameOf(docs[2])->isMinimized());
        EXPECT_EQ(InFront(), TitleOf(docs[2]));
    }
    main->resize(1280, 1000);
}

// A window the brewer placed partly outside the frame stays there as another window goes
// from maximised back to normal, and as it is itself made normal again, while the frame
// keeps its size; a frame made smaller brings it inside. With windows that opened normal and
// maximised.
TEST_F(RecipeWindowPlacesTest, AWindowPlacedPartlyOutsideStaysWhereTheBrewerPutIt)
{
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "opened maximised" : "opened normal");
        const QList<frmDocument *> docs = TwoNormalWindows(state);
        const QRect area = main->mdiArea->viewport()->rect();
        const QRect placed(area.width() - 300, 40, 500, 400);
        FrameOf(docs[0])->setGeometry(placed);
        MaximisedAndBack(docs[1], QStyle::SC_TitleBarMaxButton);
        EXPECT_EQ(FrameOf(docs[0])->geometry(), placed) << "another made normal";
        MaximisedAndBack(docs[0], QStyle::SC_TitleBarLabel);
        EXPECT_EQ(FrameOf(docs[0])->geometry(), placed) << "itself made normal";
        // The frame made smaller while the other is maximised: now it comes inside.
        const QRect smaller = MaximisedAndBackInASmallerFrame(docs[1], {1000, 1000});
        EXPECT_TRUE(smaller.contains(FrameOf(docs[0])->geometry()));
        EXPECT_EQ(FrameOf(docs[0])->size(), placed.size());
    }
    main->resize(1280, 1000);
}

// A window put back smaller in a frame made smaller gets its larger place back once the
// frame grows back: uncovered again as another goes from maximised back to normal, or
// restored from minimised.
TEST_F(RecipeWindowPlacesTest, AWindowGetsItsLargerPlaceBackOnceTheFrameGrowsBack)
{
    for (bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "restored from minimised" : "uncovered");
        const QList<frmDocument *> docs = TwoNormalWindows(ChildWindowState::Normal);
        const QRect place(500, 300, 600, 500);
        FrameOf(docs[0])->setGeometry(place);
        const QRect smaller = MaximisedAndBackInASmallerFrame(docs[1], {760, 540});
        ASSERT_TRUE(smaller.contains(FrameOf(docs[0])->geometry())) << "put back smaller";
        ASSERT_NE(FrameOf(docs[0])->geometry(), place);
        if (minimised) {
            docs[0]->BringForward();
            Minimise(docs[0]);
        }
        main->resize(1280, 1000);
        WaitForInput();
        if (minimised)
            ClickTitleBar(FrameOf(docs[0]), QStyle::SC_TitleBarNormalButton);
        else
            MaximisedAndBack(docs[1], QStyle::SC_TitleBarMaxButton);
        EXPECT_EQ(FrameOf(docs[0])->geometry(), place);
    }
}

// A window brought forward (Ctrl+F6, Ctrl+Shift+F6, the Window menu, a click on the part of
// its title that shows or into its Beer Name) that no longer fits a frame made smaller since
// it was placed shows whole, beside the scroll bars the others call for, so a letter typed
// next lands in a box the brewer sees: three tiles side by side in a frame made narrower and
// lower, the third wholly past its right edge; a window dragged partly past the right or the
// bottom edge, then the frame made smaller. While the frame keeps its size, the window
// dragged partly outside comes forward where it was put. With windows that opened normal and
// maximised.
TEST_F(RecipeWindowPlacesTest, AWindowBroughtForwardInASmallerFrameShowsWhole)
{
    QWidget *viewport = main->mdiArea->viewport();
    auto pick = [this](int entry) {
        main->RefreshWindowList();
        main->findChild<QAction *>(QStringLiteral("mnuWindowList%1").arg(entry))->trigger();
    };
    // The window comes forward whole, with a letter typed next in its Beer Name, in sight.
    auto expectWhole = [&](frmDocument *doc) {
        WaitForInput();
        ASSERT_EQ(InFront(), TitleOf(doc));
        ASSERT_FALSE(FrameOf(doc)->isMinimized() || FrameOf(doc)->isMaximized());
        const QRect area = viewport->rect(), g = FrameOf(doc)->geometry();
        EXPECT_TRUE(area.contains(g)) << TitleOf(doc) << " lies at " << testing::PrintToString(g) << " in "
                                      << area.width() << "x" << area.height();
        press(Qt::Key_Z);
        EXPECT_EQ(Inside(doc)->txtName->text(), QStringLiteral("z"));
        Inside(doc)->Changed = false;
        // (A tile narrower than the page cuts the box short: its start shows.)
        const QWidget *box = Inside(doc)->txtName;
        EXPECT_TRUE(area.contains(box->mapTo(viewport, QPoint(0, 0))) && !box->visibleRegion().isEmpty())
            << "Beer Name out of sight";
    };
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "opened maximised" : "opened normal");
        // Three tiles in a large frame, the first in front; the frame made smaller.
        auto tiles = [&] {
            const QList<frmDocument *> docs = NewWindows(3, state, {1000, 800});
            main->mnuWindowTileVertical->trigger();
            docs[0]->BringForward();
            WaitForInput();
            main->resize(640, 480);
            WaitForInput();
            return docs;
        };
        const struct {
            const char *how;
            int doc;
            std::function<void(const QList<frmDocument *> &)> bring;
        } ways[] = {
            {"Ctrl+F6", 1, [this](const QList<frmDocument *> &) { press(Qt::CTRL | Qt::Key_F6); }},
            {"Ctrl+Shift+F6", 2, [this](const QList<frmDocument *> &) { press(Qt::CTRL | Qt::SHIFT | Qt::Key_F6); }},
            {"the Window menu", 2, [&](const QList<frmDocument *> &) { pick(3); }},
            {"a click on its title", 1,
             [this](const QList<frmDocument *> &docs) {
                 ClickWindowAt(FrameOf(docs[1]), ShownTitle(FrameOf(docs[1])).center());
             }},
            {"a click into its Beer Name", 1,
             [](const QList<frmDocument *> &docs) { ClickWindowAt(Inside(docs[1])->txtName, QPoint(4, 4)); }},
        };
        for (const auto &way : ways) {
            SCOPED_TRACE(way.how);
            const QList<frmDocument *> docs = tiles();
            ASSERT_GE(FrameOf(docs[2])->x(), viewport->width()) << "the third tile lies past the right edge";
            way.bring(docs);
            expectWhole(docs[way.doc]);
        }
        // A click that opens the Style box's list: the window stays under the list while it
        // shows, and comes whole once it has closed.
        {
            SCOPED_TRACE("a click that opens a list");
            const QList<frmDocument *> docs = tiles();
            QComboBox *style = Inside(docs[1])->cmbStyle;
            const QRegion shows = style->visibleRegion();
            ASSERT_FALSE(shows.isEmpty());
            const QRect tile = FrameOf(docs[1])->geometry();
            ClickWindowAt(style, shows.begin()->center());
            WaitForInput();
            QWidget *list = QApplication::activePopupWidget();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(FrameOf(docs[1])->geometry(), tile);
            QTest::keyClick(list, Qt::Key_Escape);
            WaitForInput();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(InFront(), TitleOf(docs[1]));
            EXPECT_TRUE(viewport->rect().contains(FrameOf(docs[1])->geometry()));
        }
        // Dragged partly past the right or the bottom edge; then the frame made smaller, or not.
        for (bool smaller : {false, true}) {
            for (bool right : {true, false}) {
                SCOPED_TRACE(smaller ? "the frame made smaller" : "the frame's size kept");
                SCOPED_TRACE(right ? "past the right edge" : "past the bottom edge");
                const QList<frmDocument *> docs = TwoNormalWindows(state);
                const QRect area = viewport->rect();
                const QRect placed =
                    right ? QRect(area.width() - 300, 40, 500, 400) : QRect(40, area.height() - 150, 500, 400);
                FrameOf(docs[0])->setGeometry(placed);
                if (smaller) {
                    main->resize(right ? 900 : 1280, right ? 1000 : 700);
                    WaitForInput();
                    pick(1);
                    expectWhole(docs[0]);
                    EXPECT_EQ(FrameOf(docs[0])->size(), placed.size());
                    continue;
                }
                pick(1);
                WaitForInput();
                EXPECT_EQ(FrameOf(docs[0])->geometry(), placed) << "the Window menu";
                press(Qt::CTRL | Qt::Key_F6);
                press(Qt::CTRL | Qt::Key_F6);
                WaitForInput();
                ASSERT_EQ(InFront(), TitleOf(docs[0]));
                EXPECT_EQ(FrameOf(docs[0])->geometry(), placed) << "Ctrl+F6";
            }
        }
    }
    main->resize(1280, 1000);
}

// A window behind that no longer fits a frame made smaller, its title bar in sight: a click
// on its minimise or close button minimises or closes it, and the window in front stays
// there; a click on its title brings it forward whole, once the click is over; dragged by its
// title it goes where the drag put it, partly outside, since the frame has kept its size
// since then. With windows that opened normal and maximised.
TEST_F(RecipeWindowPlacesTest, AClickOnAWindowThatDoesNotFitASmallerFrameActsAsItWould)
{
    enum class Then { Minimised, Closed, Whole, Dragged };
    const struct {
        const char *how;
        QStyle::SubControl part;
        Then then;
    } clicks[] = {
        {"its minimise button", QStyle::SC_TitleBarMinButton, Then::Minimised},
        {"its close button", QStyle::SC_TitleBarCloseButton, Then::Closed},
        {"its title", QStyle::SC_TitleBarLabel, Then::Whole},
        {"a drag of its title", QStyle::SC_TitleBarLabel, Then::Dragged},
    };
    const QPoint drag(100, -40);
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "opened maximised" : "opened normal");
        for (const auto &click : clicks) {
            SCOPED_TRACE(click.how);
            const QList<frmDocument *> docs = TwoNormalWindows(state);
            QMdiSubWindow *behind = FrameOf(docs[0]);
            const QRect placed(40, 300, 500, 400);
            behind->setGeometry(placed);
            FrameOf(docs[1])->setGeometry(700, 0, 500, 300);
            main->resize(1280, 600);
            WaitForInput();
            const QRect area = main->mdiArea->viewport()->rect();
            ASSERT_FALSE(area.contains(behind->geometry())) << testing::PrintToString(behind->geometry());
            ASSERT_FALSE(behind->geometry().intersects(FrameOf(docs[1])->geometry()));
            // A slow click (or drag): the program handles its press before its release comes.
            QEvent layout(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(behind, &layout);
            QWindow *window = main->windowHandle();
            const QPoint at = behind->mapTo(main.get(), TitleBarPart(behind, click.part).center());
            QTest::mouseMove(window, at - QPoint(1, 1));
            QTest::mouseMove(window, at);
            QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval();
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            WaitForInput();
            const QPoint to = click.then == Then::Dragged ? at + drag : at;
            for (int step = 1; step <= 4 && to != at; ++step) {
                QTest::mouseMove(window, at + (to - at) * step / 4);
                WaitForInput();
            }
            QTest::mouseRelease(window, Qt::LeftButton, {}, to);
            WaitForInput();
            switch (click.then) {
            case Then::Minimised:
                EXPECT_TRUE(behind->isMinimized());
                EXPECT_EQ(InFront(), TitleOf(docs[1]));
                break;
            case Then::Closed:
                EXPECT_EQ(main->Documents(), QList<frmDocument *>{docs[1]});
                EXPECT_EQ(InFront(), TitleOf(docs[1]));
                break;
            case Then::Whole:
                EXPECT_EQ(InFront(), TitleOf(docs[0]));
                EXPECT_TRUE(area.contains(behind->geometry())) << testing::PrintToString(behind->geometry());
                break;
            case Then::Dragged:
                EXPECT_EQ(InFront(), TitleOf(docs[0]));
                EXPECT_EQ(behind->geometry(), placed.translated(drag));
                break;
            }
        }
    }
    main->resize(1280, 1000);
}

// A tile narrower or lower than a recipe window's least size, dragged by its title, moves with
// the pointer and keeps its size from the first move on; dragged by an edge, that edge follows
// the pointer outwards and stays where it was inwards. The toolkit made it as large as its
// least size at once, under the pointer. A window larger than its least size sized by an edge
// still stops there. Tiled from normal and from maximised windows.
TEST_F(RecipeWindowPlacesTest, ATileDraggedByItsTitleOrAnEdgeFollowsThePointer)
{
    enum Grab { Title, LeftEdge, RightEdge, BottomEdge };
    const struct {
        const char *how;
        Qt::Orientation tiles;
        Grab grab;
        QPoint by;                     // where the pointer goes, from the press
        bool left, top, right, bottom; // the sides that follow it
    } cases[] = {
        {"vertical tile by its title", Qt::Vertical, Title, {60, 40}, true, true, true, true},
        {"horizontal tile by its title", Qt::Horizontal, Title, {60, 40}, true, true, true, true},
        {"vertical tile by its right edge, out", Qt::Vertical, RightEdge, {60, 0}, false, false, true, false},
        {"vertical tile by its right edge, in", Qt::Vertical, RightEdge, {-60, 0}, false, false, false, false},
        {"vertical tile by its left edge, out", Qt::Vertical, LeftEdge, {-60, 0}, true, false, false, false},
        {"horizontal tile by its bottom edge, out", Qt::Horizontal, BottomEdge, {0, 60}, false, false, false, true},
    };
    QWindow *window = main->windowHandle();
    // The frame pressed at `grab` (in its terms) and dragged in three steps; after each, the
    // frame lies as `expected` of how far the pointer has gone.
    auto drag = [&](QMdiSubWindow *frame, QPoint grab, QPoint by, const std::function<QRect(QPoint)> &expected) {
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(frame, &layout);
        const QPoint at = frame->mapTo(main.get(), grab);
        QTest::mouseMove(window, at - QPoint(1, 1));
        QTest::mouseMove(window, at);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        for (int step = 1; step <= 3; ++step) {
            QTest::mouseMove(window, at + by * step / 3);
            EXPECT_EQ(frame->geometry(), expected(by * step / 3)) << "step " << step;
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + by);
        EXPECT_EQ(frame->geometry(), expected(by));
    };
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
        for (const auto &c : cases) {
            SCOPED_TRACE(c.how);
            main->mnuFileCloseAll->trigger();
            main->SetChildState(state);
            for (int i = 0; i < 4; ++i)
                main->mnuFileNew->trigger();
            (c.tiles == Qt::Vertical ? main->mnuWindowTileVertical : main->mnuWindowTileHorizontal)->trigger();
            WaitForInput();
            QMdiSubWindow *frame = FrameOf(main->Documents().at(1));
            const QRect tile = frame->geometry();
            // Smaller than its least size even where the pointer takes it.
            const QSize least = frame->minimumSizeHint();
            if (c.tiles == Qt::Vertical)
                ASSERT_LT(tile.width() + std::abs(c.by.x()), least.width());
            else
                ASSERT_LT(tile.height() + std::abs(c.by.y()), least.height());
            const QPoint grab = c.grab == Title       ? TitleBarPart(frame, QStyle::SC_TitleBarLabel).center()
                                : c.grab == LeftEdge  ? QPoint(1, tile.height() / 2)
                                : c.grab == RightEdge ? QPoint(tile.width() - 2, tile.height() / 2)
                                                      : QPoint(tile.width() / 2, tile.height() - 2);
            drag(frame, grab, c.by, [&](QPoint by) {
                return tile.adjusted(c.left ? by.x() : 0, c.top ? by.y() : 0, c.right ? by.x() : 0,
                                     c.bottom ? by.y() : 0);
            });
        }
    }
    // Larger than its least size: its right edge pulled in far stops there.
    main->mnuFileCloseAll->trigger();
    main->SetChildState(ChildWindowState::Normal);
    main->mnuFileNew->trigger();
    QMdiSubWindow *frame = FrameOf(main->ActiveChild());
    const QSize least = frame->minimumSizeHint();
    const QRect placed(20, 20, least.width() + 100, least.height() + 50);
    frame->setGeometry(placed);
    WaitForInput();
    drag(frame, QPoint(placed.width() - 2, placed.height() / 2), {-300, 0},
         [&](QPoint by) { return placed.adjusted(0, 0, std::max(by.x(), -100), 0); });
}

// Every change of a window's width or state lays its page out again at the new size: the
// columns of every grid of the page spread over the grid's width, as the window is
// maximised and as it is made normal again, on every page with a grid.
TEST_F(RecipeWindowPlacesTest, AWindowMaximisedOrMadeNormalSpreadsTheColumnsOfItsGrids)
{
    main->SetChildState(ChildWindowState::Normal);
    main->mnuFileNew->trigger();
    frmDocument *doc = main->ActiveChild();
    QMdiSubWindow *frame = FrameOf(doc);
    const struct {
        int page;
        std::vector<FlexGrid *> grids;
    } pages[] = {
        {1, {Inside(doc)->gridGrain}},   {2, {Inside(doc)->gridExtract}},
        {3, {Inside(doc)->gridHops}},    {4, {Inside(doc)->gridWater, Inside(doc)->gridTreatment}},
        {5, {Inside(doc)->gridPriming}}, {6, {Inside(doc)->gridAdjuncts}},
        {7, {Inside(doc)->gridLog}},
    };
    // The columns reach the grid's right edge: at most a pixel or two a column is left of
    // its width (the gap between columns) and nothing reaches past it.
    auto expectSpread = [](FlexGrid *grid, const char *when) {
        const int spare = grid->viewport()->width() - grid->horizontalHeader()->length();
        EXPECT_LE(spare, 2 * grid->Cols()) << grid->objectName().toStdString() << " " << when;
        EXPECT_GE(spare, 0) << grid->objectName().toStdString() << " " << when;
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.page);
        ClickInto(doc, page.page, page.grids.front());
        for (FlexGrid *grid : page.grids)
            expectSpread(grid, "as it opened");
        ClickTitleBar(frame, QStyle::SC_TitleBarMaxButton);
        ASSERT_TRUE(frame->isMaximized());
        WaitForInput();
        for (FlexGrid *grid : page.grids)
            expectSpread(grid, "maximised");
        ClickMenuBarButton(QStyle::SC_MdiNormalButton);
        ASSERT_FALSE(frame->isMaximized());
        WaitForInput();
        for (FlexGrid *grid : page.grids)
            expectSpread(grid, "made normal again");
    }

    // A window behind a maximised one (it spreads its columns only once it shows again):
    // revealed as the one in front is made normal, and brought forward maximised.
    main->mnuFileCloseAll->trigger();
    main->SetChildState(ChildWindowState::Maximised);
    for (int i = 0; i < 2; ++i) {
        main->mnuFileNew->trigger();
        Inside(main->ActiveChild())->SSTab1->setCurrentIndex(1);
    }
    WaitForInput();
    const QList<frmDocument *> docs = main->Documents();
    ClickMenuBarButton(QStyle::SC_MdiNormalButton);
    WaitForInput();
    ASSERT_FALSE(FrameOf(docs[0])->isMaximized());
    expectSpread(Inside(docs[0])->gridGrain, "shown again behind a window made normal");
    ClickTitleBar(FrameOf(docs[1]), QStyle::SC_TitleBarMaxButton);
    press(Qt::CTRL | Qt::Key_F6);
    WaitForInput();
    ASSERT_TRUE(FrameOf(docs[0])->isMaximized());
    expectSpread(Inside(docs[0])->gridGrain, "brought forward maximised");
    ClickMenuBarButton(QStyle::SC_MdiNormalButton);
    WaitForInput();
    expectSpread(Inside(docs[1])->gridGrain, "left behind, shown again");
}

// The columns spread over a grid's width, so only a change of width spreads them again: a
// window made narrower or wider spreads the columns of the page shown; one made shorter or
// taller, or a grid whose scroll bar below shows or hides, resizes none (a fit sizes the
// columns to their contents and spreads them again, so it resizes columns of the header).
TEST_F(RecipeWindowPlacesTest, OnlyAChangeOfWidthSpreadsTheColumnsAgain)
{
    main->SetChildState(ChildWindowState::Normal);
    main->mnuFileNew->trigger();
    frmDocument *doc = main->ActiveChild();
    QMdiSubWindow *frame = FrameOf(doc);
    FlexGrid *grid = Inside(doc)->gridHops;
    ClickInto(doc, 3, grid);
    WaitForInput();
    int resized = 0;
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, grid, [&resized] { ++resized; });
    auto resize = [frame](int width, int height) {
        return [frame, width, height] { frame->resize(frame->width() + width, frame->height() + height); };
    };
    auto scrollBar = [grid](Qt::ScrollBarPolicy policy) {
        return [grid, policy] { grid->setHorizontalScrollBarPolicy(policy); };
    };
    const struct {
        const char *how;
        std::function<void()> change;
        bool spreads;
    } changes[] = {
        {"the window made shorter", resize(0, -60), false},
        {"the window made taller", resize(0, 60), false},
        {"a scroll bar shown below the grid", scrollBar(Qt::ScrollBarAlwaysOn), false},
        {"the scroll bar hidden again", scrollBar(Qt::ScrollBarAsNeeded), false},
        {"the window made narrower", resize(-80, 0), true},
        {"the window made wider", resize(80, 0), true},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.how);
        resized = 0;
        const int width = grid->viewport()->width(), height = grid->viewport()->height();
        c.change();
        WaitForInput();
        ASSERT_NE(grid->viewport()->size(), QSize(width, height)) << "the grid kept its size";
        if (!c.spreads) {
            EXPECT_EQ(resized, 0) << "columns resized";
            continue;
        }
        const int spare = grid->viewport()->width() - grid->horizontalHeader()->length();
        EXPECT_GT(resized, 0);
        EXPECT_LE(spare, 2 * grid->Cols());
        EXPECT_GE(spare, 0);
    }
}

// A switch among maximised windows lays out no window nobody sees: the one left behind
// (made normal by the toolkit as the next comes forward maximised) and the others behind
// fit no grid's columns during the switch, whichever way it goes. A fit sizes the columns
// to their contents and then spreads them again, so any fit of a grid whose columns are
// spread resizes columns of its header: the count of those is the count of fits. (Whether
// they spread once they show again is the test above.)
TEST_F(RecipeWindowPlacesTest, ASwitchAmongMaximisedWindowsLaysOutNoWindowBehind)
{
    main->SetChildState(ChildWindowState::Maximised);
    // Each on a grid page: Malts & Grains, Hops, Water (two grids).
    for (int page : {1, 3, 4}) {
        main->mnuFileNew->trigger();
        Inside(main->ActiveChild())->SSTab1->setCurrentIndex(page);
    }
    WaitForInput();
    const QList<frmDocument *> docs = main->Documents();
    QHash<const frmDocument *, int> resized;
    for (frmDocument *doc : docs) {
        for (FlexGrid *grid : doc->findChildren<FlexGrid *>())
            QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, grid,
                             [&resized, doc] { ++resized[doc]; });
    }
    auto windowList = [this](int number) {
        main->RefreshWindowList();
        main->findChild<QAction *>(QStringLiteral("mnuWindowList%1").arg(number))->trigger();
    };
    const struct {
        const char *how;
        std::function<void()> run;
    } switches[] = {
        {"Ctrl+F6", [this] { press(Qt::CTRL | Qt::Key_F6); }},
        {"Ctrl+F6", [this] { press(Qt::CTRL | Qt::Key_F6); }},
        {"Ctrl+F6", [this] { press(Qt::CTRL | Qt::Key_F6); }},
        {"Ctrl+Shift+F6", [this] { press(Qt::CTRL | Qt::SHIFT | Qt::Key_F6); }},
        {"Ctrl+Shift+F6", [this] { press(Qt::CTRL | Qt::SHIFT | Qt::Key_F6); }},
        {"the Window menu", [&] { windowList(2); }},
        {"File > New", [this] { main->mnuFileNew->trigger(); }},
    };
    for (const auto &step : switches) {
        const frmDocument *left = main->ActiveChild();
        resized.clear();
        step.run();
        WaitForInput();
        frmDocument *front = main->ActiveChild();
        SCOPED_TRACE(std::string(step.how) + " from " + TitleOf(left) + " to " + TitleOf(front));
        ASSERT_NE(front, left);
        ASSERT_TRUE(FrameOf(front)->isMaximized());
        for (const frmDocument *doc : docs) {
            if (doc != front)
                EXPECT_EQ(resized.value(doc), 0) << "columns resized in " << TitleOf(doc) << ", behind";
        }
    }
    // The count sees a fit: the windows behind spread theirs as the one in front is made
    // normal and they show.
    resized.clear();
    ClickMenuBarButton(QStyle::SC_MdiNormalButton);
    WaitForInput();
    for (const frmDocument *doc : docs)
        EXPECT_GT(resized.value(doc), 0) << TitleOf(doc) << " shown again";
}

// The shows and the new sizes of widgets as they come, by where the widget lies then: within
// the frame of the window leaving, the frame of the window coming forward or its recipe, or
// the menu bar (where a maximised frame puts its buttons).
class ShowsAndSizes : public QObject
{
public:
    ShowsAndSizes(QMdiSubWindow *leaving, QMdiSubWindow *coming, QMenuBar *bar)
        : m_leaving(leaving), m_coming(coming), m_bar(bar)
    {
        qApp->installEventFilter(this);
    }
    ~ShowsAndSizes() override { qApp->removeEventFilter(this); }
    int leavingShown = 0, leavingResized = 0, comingShown = 0, comingResized = 0, shownInMenuBar = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        const bool shown = event->type() == QEvent::Show, resized = event->type() == QEvent::Resize;
        if (!widget || !(shown || resized))
            return false;
        if (m_leaving && (widget == m_leaving || m_leaving->isAncestorOf(widget)))
            ++(shown ? leavingShown : leavingResized);
        else if (shown && widget == m_coming)
            ++comingShown;
        else if (resized && m_coming && widget == m_coming->widget())
            ++comingResized;
        else if (shown && m_bar->isAncestorOf(widget))
            ++shownInMenuBar;
        return false;
    }

private:
    QPointer<QMdiSubWindow> m_leaving, m_coming;
    QMenuBar *m_bar;
};

// The window in front leaving (closed by Ctrl+F4, also after the question, or its close
// button; minimised by its own button) brings the next one forward laid out and shown once:
// with maximised windows its frame shows once, at its new size, and puts its buttons into the
// menu bar once; with normal ones it shows as it was. A closing window goes as it is, not made
// normal, laid out or shown again on its way out.
TEST_F(RecipeWindowPlacesTest, TheWindowComingForwardAsTheOneInFrontLeavesIsLaidOutOnce)
{
    const struct {
        const char *how;
        bool closes, changed;
        QStyle::SubControl onTitleBar, onMenuBar;
    } ways[] = {
        {"Ctrl+F4", true, false, {}, {}},
        {"Ctrl+F4, changed and answered No", true, true, {}, {}},
        {"its close button", true, false, QStyle::SC_TitleBarCloseButton, QStyle::SC_MdiCloseButton},
        {"its minimise button", false, false, QStyle::SC_TitleBarMinButton, QStyle::SC_MdiMinButton},
    };
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        const bool maximised = state == ChildWindowState::Maximised;
        SCOPED_TRACE(maximised ? "maximised windows" : "normal windows");
        for (const auto &way : ways) {
            SCOPED_TRACE(way.how);
            const QList<frmDocument *> docs = ThreeWindows(state);
            WaitForInput();
            ASSERT_EQ(InFront(), TitleOf(docs[1]));
            Inside(docs[1])->Changed = way.changed;
            ShowsAndSizes seen(FrameOf(docs[1]), FrameOf(docs[2]), main->menuBar());
            {
                ScriptedMessages asked;
                if (way.changed)
                    asked.expectContaining(QStringLiteral("has changed"), vbNo, QStringLiteral("Unsaved Changes"));
                if (way.onTitleBar)
                    ClickFrameButton(FrameOf(docs[1]), way.onTitleBar, way.onMenuBar);
                else
                    press(Qt::CTRL | Qt::Key_F4);
                WaitForInput();
                EXPECT_EQ(asked.shown().size(), way.changed ? 1 : 0);
            }
            ASSERT_EQ(InFront(), TitleOf(docs[2]));
            ASSERT_EQ(FrameOf(docs[2])->isMaximized(), maximised);
            EXPECT_EQ(FocusName(), "gridGrain");
            if (way.closes) {
                EXPECT_EQ(seen.leavingShown, 0) << "widgets of the closing window shown again";
                EXPECT_EQ(seen.leavingResized, 0) << "widgets of the closing window laid out again";
            }
            EXPECT_EQ(seen.comingShown, maximised ? 1 : 0) << "the frame coming forward shown";
            EXPECT_EQ(seen.comingResized, maximised ? 1 : 0) << "the recipe coming forward sized";
            int buttons = 0;
            for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
                const QWidget *widget = main->menuBar()->cornerWidget(corner);
                buttons += widget && widget->isVisible() ? 1 : 0;
            }
            EXPECT_EQ(buttons, maximised ? 2 : 0) << "the frame's icon and buttons in the menu bar";
            EXPECT_EQ(seen.shownInMenuBar, buttons) << "shown in the menu bar";
        }
    }
}

// Every window minimised: a bar closed by its own button, while another bar is in front,
// brings no window back. A minimised window is not the window in front that a click on
// another window's button leaves in front; the others stay minimised and no control of
// theirs, out of sight, gets the letters typed next.
TEST_F(RecipeWindowPlacesTest, ABarClosedWhileEveryWindowIsMinimisedBringsNoneBack)
{
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
        const QList<frmDocument *> docs = ThreeWindows(state);
        // Each from the front: the next comes forward, until the last stays there.
        for (int i : {1, 2, 0})
            Minimise(docs[i]);
        ASSERT_EQ(InFront(), TitleOf(docs[0]));
        ClickTitleBar(FrameOf(docs[2]), QStyle::SC_TitleBarCloseButton);
        ASSERT_EQ(main->Documents(), (QList<frmDocument *>{docs[0], docs[1]}));
        QWidget *focus = QApplication::focusWidget();
        for (frmDocument *doc : {docs[0], docs[1]}) {
            EXPECT_TRUE(FrameOf(doc)->isMinimized()) << TitleOf(doc);
            EXPECT_FALSE(focus && doc->isAncestorOf(focus))
                << "the keys are in " << FocusName() << " of " << TitleOf(doc) << ", minimised";
        }
        QTest::keyClicks(focus ? focus : main.get(), QStringLiteral("zz"));
        for (frmDocument *doc : {docs[0], docs[1]})
            EXPECT_FALSE(Inside(doc)->Changed) << TitleOf(doc);
        EXPECT_EQ(Inside(docs[0])->txtNotes->toPlainText(), QString());
        for (frmDocument *doc : {docs[0], docs[1]})
            Inside(doc)->Changed = false;
    }
}

// The window in front closes, after the question, while every other one is minimised. With
// normal windows one of those is in front, minimised and showing no control, so letters
// typed land in no box out of sight, and Ctrl+F6 brings a window back with its control; with
// maximised windows the next comes forward maximised, as the window in front always is.
TEST_F(RecipeWindowPlacesTest, WithTheOthersMinimisedNoLetterLandsInABoxOutOfSight)
{
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        const bool maximised = state == ChildWindowState::Maximised;
        SCOPED_TRACE(maximised ? "maximised windows" : "normal windows");
        const QList<frmDocument *> docs = ThreeWindows(state);
        for (int i : {0, 2}) {
            docs[i]->BringForward();
            Minimise(docs[i]);
        }
        ASSERT_EQ(InFront(), TitleOf(docs[1]));
        Inside(docs[1])->Changed = true;
        {
            ScriptedMessages asked;
            asked.expectContaining(QStringLiteral("has changed"), vbNo, QStringLiteral("Unsaved Changes"))
                .keyboardAwayWhileAnswered();
            press(Qt::CTRL | Qt::Key_F4);
            ASSERT_EQ(asked.shown().size(), 1);
        }
        ASSERT_EQ(main->Documents().size(), 2);
        if (maximised) {
            EXPECT_EQ(InFront(), TitleOf(docs[2]));
            EXPECT_TRUE(FrameOf(docs[2])->isMaximized());
            EXPECT_EQ(FocusName(), "gridGrain");
            continue;
        }
        QWidget *focus = QApplication::focusWidget();
        for (frmDocument *doc : {docs[0], docs[2]}) {
            EXPECT_TRUE(FrameOf(doc)->isMinimized());
            EXPECT_FALSE(focus && doc->isAncestorOf(focus))
                << "the keys are in " << FocusName() << " of " << TitleOf(doc) << ", minimised";
        }
        QTest::keyClicks(focus ? focus : main.get(), QStringLiteral("zz"));
        EXPECT_EQ(Inside(docs[0])->txtNotes->toPlainText(), QString());
        EXPECT_EQ(Inside(docs[2])->txtName->text(), QString());
        press(Qt::CTRL | Qt::Key_F6);
        frmDocument *back = main->ActiveChild();
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(FrameOf(back)->isMinimized());
        EXPECT_EQ(FocusName(), controls.value(back)->objectName().toStdString());
    }
}

} // namespace
