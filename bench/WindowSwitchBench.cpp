// Switching among three recipe windows with Ctrl+F6 (the main window's next-window key),
// maximised and normal: one switch, with every event it causes (the frames' state changes,
// the relayout of the window coming forward, painting) run until the program waits for
// input again. And the window in front made normal again from maximised (what its restore
// button does), with three windows open and with one: the restore alone, and maximise and
// restore as a pair. And the window in front closed by Ctrl+F4 among four, maximised and
// normal: the close, with every event it causes (the next window brought forward), run until
// the program waits for input again. And the pointer over the title of the window in front,
// and a narrow tile dragged by its title: twenty moves each. The shown main window holds three stored recipes of a
// brewer's size (the library seed's), one on the General page, one on Malts & Grains and one
// on Hops.
#include "BenchSupport.h"
#include "platform/Database.h"
#include "recipe/RecipeTables.h"
#include "seed/LibraryRecipes.h"
#include "shell/frmMain.h"
#include "tests/support/documents/DocumentAccess.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QStyle>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWindows = 3;
const int kPages[kWindows] = {0, 1, 3}; // General, Malts & Grains, Hops

// The program started, with three recipes stored.
struct Fixture : StartedProgram {
    Fixture()
    {
        main->resize(1000, 800); // as the end-to-end runs size it
        RunUntilIdle();
        if (db) {
            Transaction tx(*db);
            for (int n = 0; n < kWindows; ++n) {
                const RecipeRecord recipe = LibrarySeed::LibraryRecipe(n, 0, 0);
                names.append(recipe[rcNAME].toString());
                InsertRecipe(*db, recipe);
            }
            tx.commit();
        }
        nextWindow = main->findChild<QAction *>(QStringLiteral("actNextWindow"));
        closeWindow = main->findChild<QAction *>(QStringLiteral("actCloseWindow"));
    }

    // Registered for a benchmark's run, its main window active.
    bool Ready() const { return names.size() == kWindows && main->isActiveWindow(); }

    // The first recipes open afresh in the given state, each on its page, idle.
    bool Open(int count, ChildWindowState state)
    {
        main->mnuFileCloseAll->trigger();
        main->SetChildState(state);
        for (int i = 0; i < count; ++i) {
            main->LoadDoc(names.value(i));
            if (frmDocument *doc = main->ActiveChild())
                Inside(doc)->SSTab1->setCurrentIndex(kPages[i]);
        }
        RunUntilIdle();
        const QList<QMdiSubWindow *> frames = main->mdiArea->subWindowList();
        return frames.size() == count && frames.back()->isMaximized() == (state == ChildWindowState::Maximised);
    }

    QStringList names;
    QAction *nextWindow = nullptr;
    QAction *closeWindow = nullptr;
};

void SwitchAmongThree(benchmark::State &state, ChildWindowState windows)
{
    Fixture &f = SharedFixture<Fixture>();
    const Registered registered(f);
    if (!f.Ready() || !f.nextWindow || !f.Open(kWindows, windows)) {
        state.SkipWithError("could not show the main window with three recipe windows");
        return;
    }
    for (auto _ : state) {
        f.nextWindow->trigger();
        RunUntilIdle();
    }
    const QMdiSubWindow *front = f.main->mdiArea->activeSubWindow();
    if (!front || front->isMaximized() != (windows == ChildWindowState::Maximised))
        state.SkipWithError("the window in front left the windows' state");
}

void BM_SwitchRecipeWindows_Maximised(benchmark::State &state)
{
    SwitchAmongThree(state, ChildWindowState::Maximised);
}
void BM_SwitchRecipeWindows_Normal(benchmark::State &state)
{
    SwitchAmongThree(state, ChildWindowState::Normal);
}

// The window in front, maximised, made normal again and maximised again, each with every
// event it causes run; only the restore is timed where the maximise is not. The windows
// open maximised; the one in front comes back to the place the frame gave it as a new
// window, and the windows behind it show again.
void MaximiseAndRestore(benchmark::State &state, int windows, bool timeMaximise)
{
    Fixture &f = SharedFixture<Fixture>();
    const Registered registered(f);
    QMdiSubWindow *front = nullptr;
    if (f.Ready() && f.Open(windows, ChildWindowState::Maximised))
        front = f.main->mdiArea->activeSubWindow();
    if (!front) {
        state.SkipWithError("could not show the main window with its recipe windows maximised");
        return;
    }
    for (auto _ : state) {
        if (!timeMaximise)
            state.PauseTiming();
        front->showMaximized();
        RunUntilIdle();
        if (!timeMaximise)
            state.ResumeTiming();
        front->showNormal();
        RunUntilIdle();
    }
    if (f.main->mdiArea->activeSubWindow() != front || front->isMaximized() || front->isMinimized())
        state.SkipWithError("the window in front did not stay in front, normal");
}

void BM_RestoreRecipeWindow(benchmark::State &state, int windows)
{
    MaximiseAndRestore(state, windows, false);
}
void BM_MaximiseAndRestoreRecipeWindow(benchmark::State &state, int windows)
{
    MaximiseAndRestore(state, windows, true);
}

// One close of the window in front and all it causes, on its own so that an instruction count
// can take it alone (valgrind --tool=callgrind --toggle-collect='*CloseWindowInFront*').
[[gnu::noinline]] void CloseWindowInFront(Fixture &f)
{
    f.closeWindow->trigger();
    RunUntilIdle();
}

// A new window in front of the three recipes, closed by Ctrl+F4: the first recipe, next in the
// order they opened, comes forward in its state with its page. The new window is opened
// again, untimed, for the next close.
void CloseAmongFour(benchmark::State &state, ChildWindowState windows)
{
    Fixture &f = SharedFixture<Fixture>();
    const Registered registered(f);
    if (!f.Ready() || !f.closeWindow || !f.Open(kWindows, windows)) {
        state.SkipWithError("could not show the main window with three recipe windows");
        return;
    }
    const QMdiSubWindow *first = f.main->mdiArea->subWindowList().front();
    for (auto _ : state) {
        state.PauseTiming();
        f.main->mnuFileNew->trigger();
        RunUntilIdle();
        state.ResumeTiming();
        CloseWindowInFront(f);
    }
    if (f.main->mdiArea->subWindowList().size() != kWindows || f.main->mdiArea->activeSubWindow() != first
        || first->isMaximized() != (windows == ChildWindowState::Maximised))
        state.SkipWithError("the first recipe did not come forward in the windows' state");
}

void BM_CloseRecipeWindow_Maximised(benchmark::State &state)
{
    CloseAmongFour(state, ChildWindowState::Maximised);
}
void BM_CloseRecipeWindow_Normal(benchmark::State &state)
{
    CloseAmongFour(state, ChildWindowState::Normal);
}

// The pointer over the title of the frame, or dragging it by its title while the button is
// held, by twenty moves of four pixels to the right from the press, each with all it causes
// run, as the window system sends them (on their own for an instruction count:
// valgrind --tool=callgrind --toggle-collect='*TwentyMoves*').
[[gnu::noinline]] void TwentyMoves(QMdiSubWindow *frame, QPoint from, Qt::MouseButtons held)
{
    for (int move = 1; move <= 20; ++move) {
        const QPoint global = from + QPoint(4 * move, 0);
        QMouseEvent event(QEvent::MouseMove, frame->mapFromGlobal(global), global, Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(frame, &event);
        RunUntilIdle();
    }
}

// A point on the middle of the title of frame, on the screen.
QPoint OnTitle(const QMdiSubWindow *frame)
{
    const int title = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    return frame->mapToGlobal(QPoint(frame->width() / 3, title / 2));
}

// The pointer passing over the title of the window in front, normal, among three: no button held.
void BM_PointerOverTitle(benchmark::State &state)
{
    Fixture &f = SharedFixture<Fixture>();
    const Registered registered(f);
    QMdiSubWindow *front = nullptr;
    if (f.Ready() && f.Open(kWindows, ChildWindowState::Normal))
        front = f.main->mdiArea->activeSubWindow();
    if (!front) {
        state.SkipWithError("could not show the main window with three recipe windows");
        return;
    }
    const QRect place = front->geometry();
    for (auto _ : state)
        TwentyMoves(front, OnTitle(front), Qt::NoButton);
    if (front->geometry() != place)
        state.SkipWithError("the pointer moved the window");
}

// The window in front after Tile Vertical, narrower than its document's least size, dragged by
// its title: pressed, twenty moves, let go. It keeps its size; it is put back, untimed, for the
// next drag.
void BM_DragNarrowTile(benchmark::State &state)
{
    Fixture &f = SharedFixture<Fixture>();
    const Registered registered(f);
    QMdiSubWindow *tile = nullptr;
    if (f.Ready() && f.Open(kWindows, ChildWindowState::Normal)) {
        f.main->mnuWindowTileVertical->trigger();
        RunUntilIdle();
        tile = f.main->mdiArea->activeSubWindow();
    }
    if (!tile || tile->width() >= tile->minimumSizeHint().width()) {
        state.SkipWithError("could not tile three recipe windows narrower than their least size");
        return;
    }
    const QRect place = tile->geometry();
    bool kept = true;
    for (auto _ : state) {
        const QPoint from = OnTitle(tile);
        QMouseEvent press(QEvent::MouseButtonPress, tile->mapFromGlobal(from), from, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(tile, &press);
        TwentyMoves(tile, from, Qt::LeftButton);
        const QPoint to = from + QPoint(80, 0);
        QMouseEvent release(QEvent::MouseButtonRelease, tile->mapFromGlobal(to), to, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(tile, &release);
        RunUntilIdle();
        state.PauseTiming();
        kept = kept && tile->size() == place.size() && tile->pos() == place.topLeft() + QPoint(80, 0);
        tile->setGeometry(place);
        RunUntilIdle();
        state.ResumeTiming();
    }
    if (!kept)
        state.SkipWithError("the tile did not follow the pointer at its size");
}

} // namespace

BENCHMARK(BM_SwitchRecipeWindows_Maximised)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchRecipeWindows_Normal)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RestoreRecipeWindow, OfThree, kWindows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RestoreRecipeWindow, One, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MaximiseAndRestoreRecipeWindow, OfThree, kWindows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MaximiseAndRestoreRecipeWindow, One, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseRecipeWindow_Maximised)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseRecipeWindow_Normal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointerOverTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragNarrowTile)->Unit(benchmark::kMillisecond);
