// The keys in recipe windows: a new or opened window starts with them in Beer Name, and a
// window brought forward, by whatever way, gets back the control it last had, with
// maximised windows as with normal ones.
#include "RecipeWindowFixture.h"
#include "ScriptedMessages.h"

#include "editor/frmDocument.h"
#include "platform/FlexGrid.h"
#include "shell/FrameButtons.h"
#include "shell/frmAssistant.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

using RecipeWindowKeysTest = RecipeWindowFixture;

// A new or opened recipe window starts with the keys in Beer Name: letters typed at once
// land there and the window's own keys work at once, from the assistant, File > New and
// File > Open alike.
TEST_F(RecipeWindowKeysTest, ANewOrOpenedRecipeWindowStartsWithTheKeysInBeerName)
{
    Start();
    AddRecipe(QStringLiteral("Stored Stout"));
    main->CheckEnableDelete();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    const struct {
        const char *how;
        std::function<void()> open;
    } ways[] = {
        {"File > New",
         [&] {
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), Qt::Key_N,
                             Qt::ControlModifier);
         }},
        {"the assistant's Create a New Recipe",
         [&] {
             assistant = [](frmAssistant &window) {
                 window.Form_MouseMove(window.lbl[0]->geometry().center());
                 window.Form_MouseDown();
                 window.Form_MouseUp();
                 return window.result();
             };
             main->mnuToolsAssistant->trigger();
         }},
        {"File > Open",
         [&] {
             openSave = [](frmOpenSave &d) {
                 d.setWindowModality(Qt::ApplicationModal);
                 d.show();
                 EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                 d.SetBeerName(QStringLiteral("Stored Stout"));
                 d.cmdOK->click();
                 return d.result();
             };
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), Qt::Key_O,
                             Qt::ControlModifier);
         }},
    };
    const int assistantsBefore = assistantShown;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        const qsizetype before = main->Documents().size();
        way.open();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_EQ(main->Documents().size(), before + 1);
        frmDocument *doc = main->ActiveChild();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(main->mdiArea->activeSubWindow(), FrameOf(doc));
        ASSERT_EQ(QApplication::focusWidget(), Inside(doc)->txtName);
        const QString name = Inside(doc)->txtName->text();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Ale"));
        EXPECT_EQ(Inside(doc)->txtName->text(), name + QStringLiteral(" Ale"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(doc->CurrentPage(), 1);
        EXPECT_EQ(QApplication::focusWidget(), Inside(doc)->gridGrain);
    }
    EXPECT_EQ(assistantShown, assistantsBefore + 1);
    EXPECT_EQ(openSaveShown, 1);
}

// Window keys pressed one after another over three windows, each last brought forward in
// the order 0, 2, 1, and the window each goes to.
const struct WindowKeyStep {
    QKeyCombination key;
    int goesTo;
} kWindowKeySteps[] = {
    {Qt::CTRL | Qt::Key_F6, 2},
    {Qt::CTRL | Qt::Key_F6, 0},
    {Qt::CTRL | Qt::Key_Tab, 1},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_F6, 0},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_F6, 2},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, 1},
    {Qt::CTRL | Qt::Key_Tab, 2},
    {Qt::CTRL | Qt::Key_Tab, 0},
};

// The window keys are the same on every desktop and work from any control of a recipe
// window: Ctrl+F6 and Ctrl+Tab go to the next window, Ctrl+Shift+F6 and Ctrl+Shift+Tab to
// the previous one, each window getting back the control it last had (as one brought
// forward by the Window menu or a second open of its recipe does); Ctrl+F4 and Ctrl+W close
// the active one, asking about unsaved changes.
TEST_F(RecipeWindowKeysTest, WindowKeysGoToTheNextOrPreviousWindowAndCloseTheActiveOne)
{
    Start();
    AddRecipe(QStringLiteral("Stored Stout"));
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    main->mnuFileNew->trigger();
    main->mnuFileNew->trigger();
    main->LoadDoc(QStringLiteral("Stored Stout"));
    const QList<frmDocument *> docs = main->Documents();
    ASSERT_EQ(docs.size(), 3);
    // Each window's keys in a control of its own.
    QWidget *const controls[] = {Inside(docs[0])->txtNotes, Inside(docs[1])->cmbStyle, Inside(docs[2])->gridGrain};
    auto clickInto = [&](int i) {
        main->mdiArea->setActiveSubWindow(FrameOf(docs[i]));
        controls[i]->setFocus(Qt::MouseFocusReason);
    };
    Inside(docs[0])->SSTab1->setCurrentIndex(8);
    Inside(docs[2])->SSTab1->setCurrentIndex(1);
    for (int i : {0, 2, 1})
        clickInto(i);
    auto press = [](QKeyCombination key) {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    };
    for (const WindowKeyStep &step : kWindowKeySteps) {
        SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
        press(step.key);
        EXPECT_EQ(main->ActiveChild(), docs[step.goesTo]);
        EXPECT_EQ(main->mdiArea->activeSubWindow(), FrameOf(docs[step.goesTo]));
        EXPECT_EQ(QApplication::focusWidget(), controls[step.goesTo]);
    }
    // The Window menu and a second open of a recipe bring a window back the same way.
    main->RefreshWindowList();
    main->findChild<QAction *>(QStringLiteral("mnuWindowList1"))->trigger();
    EXPECT_EQ(QApplication::focusWidget(), controls[0]);
    main->LoadDoc(QStringLiteral("Stored Stout"));
    EXPECT_EQ(main->Documents().size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), controls[2]);

    // Closing: from the Style box with Ctrl+F4, an unchanged window closes at once; a
    // changed one asks, and Cancel keeps it with its keys.
    Inside(docs[1])->Changed = false;
    clickInto(1);
    ASSERT_EQ(QApplication::focusWidget(), controls[1]);
    press(Qt::CTRL | Qt::Key_F4);
    ASSERT_EQ(main->Documents().size(), 2);
    EXPECT_FALSE(main->Documents().contains(docs[1]));
    Inside(docs[0])->txtNotes->setPlainText(QStringLiteral("dry hop"));
    Inside(docs[0])->Changed = true;
    clickInto(0);
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("has changed"), vbCancel, QStringLiteral("Unsaved Changes"));
        press(Qt::CTRL | Qt::Key_W);
        EXPECT_EQ(boxes.shown().size(), 1);
    }
    EXPECT_EQ(main->Documents().size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), controls[0]);
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("has changed"), vbNo, QStringLiteral("Unsaved Changes"));
        press(Qt::CTRL | Qt::Key_F4);
    }
    EXPECT_EQ(main->Documents(), QList<frmDocument *>{docs[2]});
    press(Qt::CTRL | Qt::Key_W);
    EXPECT_TRUE(main->Documents().isEmpty());
    // With no window the keys do nothing.
    for (QKeyCombination key : {Qt::CTRL | Qt::Key_F6, Qt::CTRL | Qt::Key_F4})
        QTest::keyClick(main.get(), key.key(), key.keyboardModifiers());
}

// A recipe window comes back with the control it last had however it comes forward, with
// maximised windows (the toolkit hides a frame while it changes state, passing the keys on
// to the next control) as with normal ones: the window keys, the Window menu, a second
// open of its recipe, the window in front closing, Cascade and the Tile commands. A
// minimised window comes back in the stored state of recipe windows whichever way it is
// brought back. A box the keys left shows no selection.
TEST_F(RecipeWindowKeysTest, ARecipeWindowComesBackWithTheControlItLastHadMaximisedOrNot)
{
    Start();
    AddRecipe(QStringLiteral("Stored Stout"));
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    auto press = [](QKeyCombination key) {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
    };
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        const bool maximised = state == ChildWindowState::Maximised;
        SCOPED_TRACE(maximised ? "maximised windows" : "normal windows");
        main->mnuFileCloseAll->trigger();
        ASSERT_TRUE(main->Documents().isEmpty());
        main->SetChildState(state);
        main->mnuFileNew->trigger();
        main->mnuFileNew->trigger();
        main->LoadDoc(QStringLiteral("Stored Stout"));
        const QList<frmDocument *> docs = main->Documents();
        ASSERT_EQ(docs.size(), 3);
        // Each window's keys in a control of its own; the grain grid's next control is the
        // Extraction Rate box, the Style box's the "..." button.
        QHash<frmDocument *, QWidget *> control{{docs[0], Inside(docs[0])->txtNotes},
                                                {docs[1], Inside(docs[1])->cmbStyle},
                                                {docs[2], Inside(docs[2])->gridGrain}};
        Inside(docs[0])->SSTab1->setCurrentIndex(8);
        Inside(docs[2])->SSTab1->setCurrentIndex(1);
        for (int i : {0, 2, 1}) {
            docs[i]->BringForward();
            control[docs[i]]->setFocus(Qt::MouseFocusReason);
        }
        QLineEdit *extraction = Inside(docs[2])->txtExtract;
        // The active window has the keys in its control and is in the stored state; no
        // box but the one with the keys shows a selection.
        auto expectBack = [&](frmDocument *doc, const char *how) {
            SCOPED_TRACE(how);
            EXPECT_EQ(main->ActiveChild(), doc);
            EXPECT_EQ(main->mdiArea->activeSubWindow(), FrameOf(doc));
            EXPECT_EQ(FrameOf(doc)->isMaximized(), maximised);
            EXPECT_EQ(QApplication::focusWidget(), control.value(doc))
                << "the keys are in "
                << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
            EXPECT_FALSE(extraction->hasSelectedText() && !extraction->hasFocus())
                << "Extraction Rate shows \"" << qPrintable(extraction->selectedText()) << "\" selected";
        };

        for (const WindowKeyStep &step : kWindowKeySteps) {
            press(step.key);
            expectBack(docs[step.goesTo], qPrintable(QKeySequence(step.key).toString()));
        }
        main->RefreshWindowList();
        main->findChild<QAction *>(QStringLiteral("mnuWindowList2"))->trigger();
        expectBack(docs[1], "the Window menu");
        main->LoadDoc(QStringLiteral("Stored Stout"));
        expectBack(docs[2], "a second open");

        // A minimised window comes back in the stored state, with its control, whichever
        // way it is brought back.
        const struct {
            const char *how;
            int minimised;
            std::function<void()> bringBack;
        } restores[] = {
            {"the window keys", 0,
             [&] {
                 docs[1]->BringForward();
                 press(Qt::CTRL | Qt::SHIFT | Qt::Key_F6);
             }},
            {"the Window menu", 1,
             [&] {
                 main->RefreshWindowList();
                 main->findChild<QAction *>(QStringLiteral("mnuWindowList2"))->trigger();
             }},
            {"a second open", 2, [&] { main->LoadDoc(QStringLiteral("Stored Stout")); }},
            {"the Unsaved Changes question", 0,
             [&] {
                 Inside(docs[0])->Changed = true;
                 ScriptedMessages boxes;
                 boxes.expectContaining(QStringLiteral("has changed"), vbCancel, QStringLiteral("Unsaved Changes"));
                 main->mnuFileCloseAll->trigger();
                 EXPECT_EQ(boxes.shown().size(), 1);
                 Inside(docs[0])->Changed = false;
             }},
        };
        for (const auto &restore : restores) {
            frmDocument *doc = docs[restore.minimised];
            doc->BringForward();
            FrameOf(doc)->showMinimized();
            ASSERT_TRUE(FrameOf(doc)->isMinimized());
            docs[(restore.minimised + 1) % 3]->BringForward();
            restore.bringBack();
            EXPECT_FALSE(FrameOf(doc)->isMinimized());
            expectBack(doc, restore.how);
        }

        // The window in front closes: the one that comes forward gets its control back.
        docs[2]->BringForward();
        docs[0]->BringForward();
        press(Qt::CTRL | Qt::Key_W);
        ASSERT_EQ(main->Documents().size(), 2);
        expectBack(main->ActiveChild(), "the window in front closed");
        Inside(main->ActiveChild())->Changed = true;
        {
            ScriptedMessages boxes;
            boxes.expectContaining(QStringLiteral("has changed"), vbNo, QStringLiteral("Unsaved Changes"));
            press(Qt::CTRL | Qt::Key_F4);
        }
        ASSERT_EQ(main->Documents().size(), 1);
        expectBack(main->ActiveChild(), "the window in front closed after the question");

        // Cascade and the Tile commands leave the keys where they were (and make the
        // windows normal).
        main->mnuFileNew->trigger();
        frmDocument *other = main->Documents().last();
        control.insert(other, Inside(other)->txtName);
        frmDocument *kept = main->Documents().first();
        kept->BringForward();
        for (QAction *arrange : {main->mnuWindowCascade, main->mnuWindowTileHorizontal, main->mnuWindowTileVertical}) {
            arrange->trigger();
            EXPECT_EQ(main->ActiveChild(), kept);
            EXPECT_EQ(QApplication::focusWidget(), control.value(kept))
                << qPrintable(arrange->objectName()) << ": the keys are in "
                << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
            FrameOf(kept)->setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
        }
    }
}

// The window in front closes after the "Unsaved Changes" question, answered Yes or No, while
// the keyboard is still with the question (a window manager hands it back to the main
// window a moment after the box has gone): the window that comes forward has the control it
// last had, a box of any page, however the other closed and whatever its windows' state.
// (The frame took its last keys by Tab when the page it showed went, and passed them one
// control on: from the Extraction Constant to the Tinseth option, whose Right arrow then
// switched the bitterness method.)
TEST_F(RecipeWindowKeysTest, TheWindowThatComesForwardAfterTheQuestionHasItsControlOnEveryPage)
{
    Start();
    AddRecipe(QStringLiteral("Stored Stout"));
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    const struct {
        int page;
        QLineEdit *DocumentControls::*box;
    } boxes[] = {
        {0, &DocumentControls::txtBoilVol},       {1, &DocumentControls::txtExtract},
        {3, &DocumentControls::txtHopExtraction}, {5, &DocumentControls::txtTemp},
        {5, &DocumentControls::txtDilutions},     {5, &DocumentControls::txtFinalVol},
    };
    const struct {
        const char *how;
        std::function<void(frmDocument *)> close;
    } closes[] = {
        {"Ctrl+W", [this](frmDocument *) { press(Qt::CTRL | Qt::Key_W); }},
        {"Ctrl+F4", [this](frmDocument *) { press(Qt::CTRL | Qt::Key_F4); }},
        {"File > Close", [this](frmDocument *) { main->mnuFileClose->trigger(); }},
        {"its frame's close button", [this](frmDocument *doc) { FrameOf(doc)->close(); }},
    };
    int round = 0;
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        SCOPED_TRACE(state == ChildWindowState::Maximised ? "maximised windows" : "normal windows");
        main->SetChildState(state);
        for (int answer : {vbNo, vbYes}) {
            SCOPED_TRACE(answer == vbYes ? "answered Yes" : "answered No");
            // Each box in turn, and the notes, on the Misc. Notes page.
            for (size_t i = 0; i <= std::size(boxes); ++i, ++round) {
                main->mnuFileNew->trigger();
                frmDocument *back = main->ActiveChild();
                const int page = i < std::size(boxes) ? boxes[i].page : 8;
                QWidget *control =
                    i < std::size(boxes) ? static_cast<QWidget *>(Inside(back)->*boxes[i].box) : Inside(back)->txtNotes;
                SCOPED_TRACE(control->objectName().toStdString());
                // The page shown first goes: the frame takes the keys by Tab meanwhile.
                ClickInto(back, page == 0 ? 1 : 0,
                          page == 0 ? static_cast<QWidget *>(Inside(back)->gridGrain) : Inside(back)->txtName);
                ClickInto(back, page, control);
                ASSERT_EQ(QApplication::focusWidget(), control);

                // The window in front: a stored recipe for Yes (it saves under its name).
                if (answer == vbYes)
                    main->LoadDoc(QStringLiteral("Stored Stout"));
                else
                    main->mnuFileNew->trigger();
                frmDocument *front = main->ActiveChild();
                ASSERT_NE(front, back);
                Inside(front)->Changed = true;
                const auto &close = closes[size_t(round) % std::size(closes)];
                SCOPED_TRACE(close.how);
                {
                    ScriptedMessages asked;
                    asked.expectContaining(QStringLiteral("has changed"), answer, QStringLiteral("Unsaved Changes"))
                        .keyboardAwayWhileAnswered();
                    close.close(front);
                    ASSERT_EQ(asked.shown().size(), 1);
                }
                ASSERT_EQ(main->Documents(), QList<frmDocument *>{back});
                EXPECT_EQ(main->mdiArea->activeSubWindow(), FrameOf(back));
                EXPECT_EQ(FrameOf(back)->isMaximized(), state == ChildWindowState::Maximised);
                EXPECT_EQ(back->CurrentPage(), page);
                EXPECT_EQ(QApplication::focusWidget(), control) << "the keys are in " << FocusName();
                // The brewer's next key works in that control and changes no recipe.
                press(Qt::Key_Right);
                EXPECT_FALSE(back->IsChanged()) << "a Right arrow in " << FocusName() << " changed the recipe";
                EXPECT_TRUE(Inside(back)->optTinseth->isChecked());
                Inside(back)->Changed = false;
                main->mnuFileCloseAll->trigger();
            }
        }
    }
}

// A minimised window brought back by its own Restore button or a double-click on its title
// comes back in the stored state of recipe windows, with its control, as every other way
// brings it back; the stored state stays, so the next new window opens in it too. Only the
// brewer making a window normal or maximised changes it.
TEST_F(RecipeWindowKeysTest, AMinimisedWindowRestoredByItsOwnButtonsComesBackInTheStoredState)
{
    Start();
    // Room for the windows: no scroll bar covers the minimised ones at the bottom.
    main->resize(1280, 1000);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    const struct {
        const char *how;
        QStyle::SubControl gesture;
    } restores[] = {
        {"its Restore button", QStyle::SC_TitleBarNormalButton},
        {"a double-click on its title", QStyle::SC_TitleBarLabel},
    };
    for (ChildWindowState state : {ChildWindowState::Normal, ChildWindowState::Maximised}) {
        const bool maximised = state == ChildWindowState::Maximised;
        SCOPED_TRACE(maximised ? "maximised windows" : "normal windows");
        main->mnuFileCloseAll->trigger();
        main->SetChildState(state);
        main->mnuFileNew->trigger();
        main->mnuFileNew->trigger();
        frmDocument *doc = main->Documents().first();
        for (const auto &restore : restores) {
            SCOPED_TRACE(restore.how);
            doc->BringForward();
            ClickInto(doc, 1, Inside(doc)->txtExtract);
            // Both minimised: a window in front, maximised, would cover it.
            FrameOf(doc)->showMinimized();
            FrameOf(main->Documents().last())->showMinimized();
            ASSERT_TRUE(FrameOf(doc)->isMinimized());
            ClickTitleBar(FrameOf(doc), restore.gesture);
            ASSERT_FALSE(FrameOf(doc)->isMinimized());
            EXPECT_EQ(FrameOf(doc)->isMaximized(), maximised);
            EXPECT_EQ(main->ChildState(), state);
            EXPECT_EQ(main->mdiArea->activeSubWindow(), FrameOf(doc));
            EXPECT_EQ(QApplication::focusWidget(), Inside(doc)->txtExtract) << "the keys are in " << FocusName();
        }
        main->mnuFileNew->trigger();
        EXPECT_EQ(FrameOf(main->Documents().last())->isMaximized(), maximised) << "a new window";
    }
    // The brewer's own choice is stored: the Restore button of a maximised window, the
    // Maximize button of a normal one.
    FrameOf(main->ActiveChild())->showNormal();
    EXPECT_EQ(main->ChildState(), ChildWindowState::Normal);
    ClickTitleBar(FrameOf(main->ActiveChild()), QStyle::SC_TitleBarMaxButton);
    EXPECT_TRUE(FrameOf(main->ActiveChild())->isMaximized());
    EXPECT_EQ(main->ChildState(), ChildWindowState::Maximised);
}

// After Tile Horizontal, a window minimised and restored comes back to the place and size
// it had, not to its document's own height, which reached past the frame and put scroll
// bars over the close buttons of every tile.
TEST_F(RecipeWindowKeysTest, ATiledWindowRestoredComesBackToItsTile)
{
    Start();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    for (int i = 0; i < 3; ++i)
        main->mnuFileNew->trigger();
    // Tiles lower than a recipe window's own least height. The bottom one: the window that
    // comes forward as it is minimised leaves its icon uncovered.
    QMdiSubWindow *bottom = FrameOf(main->Documents().at(2));
    const int tile = bottom->minimumSizeHint().height() - 40;
    main->resize(main->width(), main->height() - main->mdiArea->viewport()->height() + 3 * tile);
    QCoreApplication::processEvents();
    main->mnuWindowTileHorizontal->trigger();
    const QRect placed = bottom->geometry();
    ASSERT_LT(placed.height(), bottom->minimumSizeHint().height());
    const QRect area = main->mdiArea->viewport()->rect();
    const struct {
        const char *how;
        std::function<void()> restore;
    } restores[] = {
        {"its Restore button", [&] { ClickTitleBar(bottom, QStyle::SC_TitleBarNormalButton); }},
        {"a double-click on its title", [&] { ClickTitleBar(bottom, QStyle::SC_TitleBarLabel); }},
        {"the Window menu",
         [&] {
             main->RefreshWindowList();
             main->findChild<QAction *>(QStringLiteral("mnuWindowList3"))->trigger();
         }},
    };
    for (const auto &restore : restores) {
        SCOPED_TRACE(restore.how);
        bottom->showMinimized();
        restore.restore();
        ASSERT_FALSE(bottom->isMinimized());
        EXPECT_FALSE(bottom->isMaximized());
        EXPECT_EQ(bottom->geometry(), placed);
        EXPECT_TRUE(area.contains(bottom->geometry())) << "it reaches past the frame";
        EXPECT_FALSE(main->mdiArea->verticalScrollBar()->isVisible());
        EXPECT_FALSE(main->mdiArea->horizontalScrollBar()->isVisible());
    }
}

} // namespace
