// The rules of which recipe window comes forward and where one goes, on their own: the
// cases a frame area rarely shows at once (wrapping round past minimised windows, a scroll
// bar whose room calls for the other one, sizes that do not divide evenly).
#include "QRectPrinter.h"

#include "shell/RecipeWindowPlaces.h"
#include "shell/RecipeWindowTurns.h"

#include <gtest/gtest.h>

namespace {

// The three flags read, going by the rows below, as shown, minimised and maximised; a maximised
// one is written out inline as {true, false, true}.
constexpr WindowSeen kShown{true, false, false}, kMinimised{true, true, false}, kHidden{false, false, false};

TEST(RecipeWindowRulesTest, TheWindowKeysGoRoundInTheOrderTheWindowsOpened)
{
    // Each row: the number of windows, the index now in front (-1 for none), the direction, and
    // the index expected next.
    const struct {
        qsizetype count, at;
        bool forward;
        qsizetype next;
    } cases[] = {
        {3, 0, true, 1}, {3, 2, true, 0},  {3, 0, false, 2}, {3, 1, false, 0},
        {1, 0, true, 0}, {1, 0, false, 0}, {3, -1, true, 0}, {3, -1, false, 0},
    };
    // Moving forward from the last wraps to the first (3 windows, from 2: 0), and back from the
    // first to the last. With no window in front, 0 comes next either way.
    for (const auto &c : cases)
        EXPECT_EQ(NextInTurn(c.count, c.at, c.forward), c.next)
            << c.count << " windows from " << c.at << (c.forward ? " on" : " back");
    // With no windows at all there is nothing to turn to, so the answer is -1.
    EXPECT_EQ(NextInTurn(0, -1, true), -1);
}

TEST(RecipeWindowRulesTest, AfterAMinimiseOrACloseTheFrontBeforeTheClickOrTheNextShownWindowComesForward)
{
    // Each row gives the windows in the order they opened, the one leaving, the active one, the
    // front window before the click (-1 for none), and the index that should come forward (-1 for
    // none).
    const struct {
        const char *how;
        QList<WindowSeen> opened;
        qsizetype minimised, active, frontBefore, next;
    } cases[] = {
        // A window closing is still among them as it asks.
        {"closing, the next minimised: the one after it", {kShown, kShown, kMinimised, kShown}, 1, 1, -1, 3},
        {"closing, the next ones minimised: wraps round", {kShown, kShown, kMinimised}, 1, 1, -1, 0},
        {"closing, every other minimised: none", {kMinimised, kShown, kMinimised}, 1, 1, -1, -1},
        {"closing behind: the front before the click", {kShown, kShown, kShown}, 0, 0, 2, 2},
        {"closing behind, the front before it minimised: the next", {kShown, kMinimised, kMinimised}, 0, 0, 2, -1},
        {"the active one: the next", {kMinimised, kShown, kShown}, 0, 0, -1, 1},
        {"the last: wraps round", {kShown, kShown, kMinimised}, 2, 2, -1, 0},
        {"passes minimised and hidden ones", {kMinimised, kMinimised, kHidden, kShown}, 1, 1, -1, 3},
        {"every other minimised: none", {kMinimised, kMinimised, kMinimised}, 1, 1, -1, -1},
        {"a window behind: the front before the click", {kMinimised, kShown, kShown}, 0, 0, 2, 2},
        {"the front before it since minimised: the next", {kMinimised, kShown, kMinimised}, 0, 0, 2, 1},
        {"the front before it is itself: the next", {kShown, kMinimised, kShown}, 1, 1, 1, 2},
        {"not the active one: none", {kMinimised, kShown, kShown}, 0, 1, -1, -1},
        {"not among the windows: none", {kShown, kShown}, -1, -1, 0, -1},
    };
    // For example, {kShown, kShown, kMinimised, kShown} with window 1 leaving skips the minimised
    // window 2 and gives 3. When the front before the click is the leaving window itself or is now
    // minimised, the search goes on from the leaving window instead.
    for (const auto &c : cases)
        EXPECT_EQ(ForwardAfterLeaving(c.opened, c.minimised, c.active, c.frontBefore), c.next) << c.how;
}

TEST(RecipeWindowRulesTest, AWindowLiesCoveredBehindAMaximisedOneOrTheOneComingForward)
{
    // Only a window that is shown counts as maximised: the hidden maximised one in the last check
    // does not.
    EXPECT_FALSE(AnyMaximised({}));
    EXPECT_FALSE(AnyMaximised({kShown, kMinimised}));
    EXPECT_TRUE(AnyMaximised({kShown, {true, false, true}}));
    EXPECT_FALSE(AnyMaximised({{false, false, true}})) << "a hidden one";
    // In these rows a maximised window is not covered. One that is not maximised is covered when
    // another window is coming forward, or when nothing is noted as coming and some other window
    // is maximised. It is not covered when it is itself the one coming.
    const struct {
        bool maximised;
        NotedComing coming;
        bool otherMaximised, covered;
    } cases[] = {
        {false, NotedComing::None, true, true},     {false, NotedComing::None, false, false},
        {false, NotedComing::Another, false, true}, {false, NotedComing::This, true, false},
        {true, NotedComing::Another, true, false},  {true, NotedComing::None, true, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CoveredBy(c.maximised, c.coming, c.otherMaximised), c.covered)
            << c.maximised << " " << int(c.coming) << " " << c.otherMaximised;
}

TEST(RecipeWindowRulesTest, CascadeStacksTheWindowInFrontLast)
{
    // The front window moves to the end and the rest keep their order: 4 windows with 1 in front
    // give 0, 2, 3, 1. A front that is already last, or none (-1), leaves the order as it was.
    EXPECT_EQ(CascadeOrder(4, 1), (QList<qsizetype>{0, 2, 3, 1}));
    EXPECT_EQ(CascadeOrder(3, 2), (QList<qsizetype>{0, 1, 2}));
    EXPECT_EQ(CascadeOrder(3, -1), (QList<qsizetype>{0, 1, 2}));
    EXPECT_TRUE(CascadeOrder(0, -1).isEmpty());
}

TEST(RecipeWindowRulesTest, AWindowPutBackLiesWithinTheRoomAndNoLargerThanIt)
{
    const QRect room(0, 0, 800, 600);
    const struct {
        // For example, 700,500 sized 300x200 reaches to 1000,700, so it is pulled back to 800-300
        // = 500 and 600-200 = 400. A window larger than the room is cut to the room's size on that
        // axis.
        QRect place, put;
    } cases[] = {
        {{10, 20, 300, 200}, {10, 20, 300, 200}},                                              // fits where it is
        {{700, 500, 300, 200}, {500, 400, 300, 200}},                                          // moved back inside
        {{-40, -10, 300, 200}, {0, 0, 300, 200}},     {{100, 50, 900, 700}, {0, 0, 800, 600}}, // made smaller
        {{100, 50, 900, 100}, {0, 50, 800, 100}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithinRoom(c.place, room), c.put);
    // Too wide to fit: it starts at the edge rather than past it.
    EXPECT_EQ(InsideArea(QRect(200, 100, 900, 100), room), QRect(0, 100, 900, 100));
}

TEST(RecipeWindowRulesTest, AWindowComesInsideOnlyOnTheAxesWhereTheAreaHasShrunk)
{
    const QRect room(0, 0, 800, 588); // an area 800x600, less a bar across
    const QRect pastRight(700, 40, 500, 400), pastBoth(700, 500, 500, 400);
    // KeptPlace holds the place together with the area size at the time it was kept. The second
    // argument is the area size now.
    const struct {
        const char *how;
        KeptPlace kept;
        QRect put;
    } cases[] = {
        {"the same area: where it was", {pastBoth, {800, 600}}, pastBoth},
        {"a larger area now: where it was", {pastRight, {640, 480}}, pastRight},
        {"narrower: inside across only", {pastBoth, {1000, 600}}, {300, 500, 500, 400}},
        {"lower: inside down only", {pastBoth, {800, 700}}, {700, 188, 500, 400}},
        {"smaller: inside, smaller where it must be", {{100, 50, 900, 700}, {1000, 800}}, {0, 0, 800, 588}},
        {"not known: within the room", {pastRight, {}}, {300, 40, 500, 400}},
    };
    // Narrower by 200 moves only x, to 800-500 = 300; y stays at 500 even though that reaches past
    // 588, because the height did not shrink. Lower moves only y, to 588-400 = 188. An empty kept
    // size falls back to fitting within the room on both axes.
    for (const auto &c : cases)
        EXPECT_EQ(PlaceBack(c.kept, {800, 600}, room), c.put) << c.how;
}

TEST(RecipeWindowRulesTest, TheOthersReachingPastTheAreaTakeTheRoomOfTheBarsTheyCallFor)
{
    // Others reaching past the right need the bar across, which takes 12 off the height. Others
    // reaching past the bottom need the bar down, which takes 15 off the width.
    const QSize free(800, 600), bars(15, 12); // the bar down 15 wide, the bar across 12 high
    const struct {
        const char *how;
        QRect others;
        QSize room;
    } cases[] = {
        {"no others", {}, {800, 600}},
        {"others inside", {0, 0, 800, 600}, {800, 600}},
        {"past the right edge", {0, 0, 801, 100}, {800, 588}},
        {"past the bottom", {0, 0, 100, 601}, {785, 600}},
        {"past both", {-1, -1, 10, 10}, {785, 588}},
        {"the bar across calls for the bar down", {0, 0, 801, 590}, {785, 588}},
        {"the bar down calls for the bar across", {0, 0, 790, 601}, {785, 588}},
    };
    // One bar can bring in the other. An 801x590 rect needs the bar across, which leaves a height
    // of 588. Since 590 is more than 588, the bar down is needed as well, giving 785x588.
    for (const auto &c : cases)
        EXPECT_EQ(RoomBeside(free, c.others, bars), c.room) << c.how;
}

TEST(RecipeWindowRulesTest, WindowsPlacedTogetherTakeTheRoomBesideTheOthersBarsOnly)
{
    // Three frames of an 800x600 area; the bar down 15 wide, the bar across 12 high.
    const FramePlace inside{{0, 0, 300, 200}}, pastRight{{700, 0, 300, 200}};
    // From these rows, the flags after the place read as shown, minimised, maximised and being a
    // recipe window. A default FramePlace is a shown, normal recipe window.
    const FramePlace minimisedPastBottom{{0, 590, 160, 30}, true, true};
    const FramePlace hiddenPastBottom{{0, 590, 160, 30}, false};
    const struct {
        const char *how;
        QList<FramePlace> frames;
        QList<qsizetype> placed;
        QSize room;
    } cases[] = {
        {"the one past the edge placed itself", {inside, pastRight}, {1}, {800, 600}},
        {"the one past the edge among the others", {inside, pastRight}, {0}, {800, 588}},
        {"placed together with it", {inside, pastRight}, {0, 1}, {800, 600}},
        {"minimised and hidden frames call for no bar",
         {inside, minimisedPastBottom, hiddenPastBottom},
         {0},
         {800, 600}},
    };
    // The frames listed in placed are left out of the others that decide the bars. So when the
    // frame past the right edge is itself being placed, the full 800x600 remains.
    for (const auto &c : cases)
        EXPECT_EQ(RoomBesides(AreaPlaces{{800, 600}, {15, 12}, c.frames}, c.placed), QRect(QPoint(0, 0), c.room))
            << c.how;
}

TEST(RecipeWindowRulesTest, AWindowUncoveringOthersTakesTheNormalRecipeWindowsWithIt)
{
    const FramePlace normal, minimised{{}, true, true}, maximised{{}, true, false, true}, hidden{{}, false};
    const FramePlace other{{}, true, false, false, false}; // not a recipe window
    const QList<FramePlace> frames{normal, minimised, normal, maximised, hidden, other, normal};
    // The window itself comes first, followed by the other shown, normal recipe windows in order.
    // Minimised, maximised and hidden frames are left behind, and so is the frame that is not a
    // recipe window. With false, only the window itself is made normal.
    EXPECT_EQ(MadeNormalTogether(frames, 2, true), (QList<qsizetype>{2, 0, 6}));
    EXPECT_EQ(MadeNormalTogether(frames, 2, false), (QList<qsizetype>{2}));
}

TEST(RecipeWindowRulesTest, AWindowBackFromMinimisedEndsAboveTheBarsItWouldCover)
{
    const QRect room(0, 0, 800, 600);
    // Bars 160x30: two rows on the left, one more on the bottom row whose window comes back.
    const FramePlace bottom{{0, 570, 160, 30}, true, true}, above{{0, 540, 160, 30}, true, true};
    const FramePlace own{{160, 570, 160, 30}, true, true}, hidden{{0, 570, 160, 30}, false, true};
    const FramePlace normal{{0, 500, 160, 100}}, atTop{{0, 0, 160, 30}, true, true};
    const struct {
        const char *how;
        QRect place;
        QList<FramePlace> frames;
        QRect put;
    } cases[] = {
        {"the whole room: above both rows", room, {bottom, own, above}, {0, 0, 800, 540}},
        {"clear of them: where it is", {300, 100, 300, 200}, {bottom, own, above}, {300, 100, 300, 200}},
        {"moved up past one row, then the next", {100, 450, 300, 140}, {bottom, own, above}, {100, 400, 300, 140}},
        {"its own bar, a hidden one and a normal window count for nothing", room, {hidden, own, normal}, room},
        {"no room above a bar at the top: where it is", room, {atTop, own}, room},
    };
    // The last argument is the index of the window coming back; its own bar, frames[1] in each
    // row, is ignored. For example, a window at 100,450 sized 300x140 overlaps the bottom bar, so
    // it moves up to end at 569 (top 430). It then overlaps the row above, so it moves to end at
    // 539 (top 400). The whole room cannot move up, so it is cut to a height of 540.
    for (const auto &c : cases)
        EXPECT_EQ(ClearOfBars(c.place, room, c.frames, 1), c.put) << c.how;
}

TEST(RecipeWindowRulesTest, TilesFillTheAreaWithoutGapsOrOverlaps)
{
    // A width of 1001 does not divide by 2 or 3, and a height of 700 does not divide by 3. Any
    // remainder must still be covered.
    const QRect area(0, 0, 1001, 700);
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        for (int count : {1, 2, 3, 7}) {
            SCOPED_TRACE(::testing::Message()
                         << count << (orientation == Qt::Horizontal ? " across" : " side by side"));
            const QList<QRect> tiles = TilePlaces(orientation, area, count);
            ASSERT_EQ(tiles.size(), count);
            int filled = 0;
            for (qsizetype i = 0; i < tiles.size(); ++i) {
                EXPECT_TRUE(area.contains(tiles[i])) << i;
                filled += tiles[i].width() * tiles[i].height();
                // Each tile starts one pixel past the end of the one before it, top to bottom for
                // Horizontal and left to right for Vertical. Together with the total area check
                // below, this rules out gaps and overlaps.
                if (i > 0)
                    EXPECT_EQ(orientation == Qt::Horizontal ? tiles[i].top() : tiles[i].left(),
                              orientation == Qt::Horizontal ? tiles[i - 1].bottom() + 1 : tiles[i - 1].right() + 1);
            }
            EXPECT_EQ(filled, area.width() * area.height());
        }
    }
}

TEST(RecipeWindowRulesTest, MinimisedBarsFillRowsFromTheBottomUp)
{
    const QRect area(0, 0, 500, 400);
    // 500/160 fits 3 bars in a row. Bars 0 to 2 sit at y = 400-30 = 370, and bars 3 and 4 start a
    // second row at 340. Two rows give a height of 60.
    const BarRows rows = MinimisedRows(5, QSize(160, 30), area);
    EXPECT_EQ(
        rows.places,
        (QList<QRect>{
            {0, 370, 160, 30}, {160, 370, 160, 30}, {320, 370, 160, 30}, {0, 340, 160, 30}, {160, 340, 160, 30}}));
    EXPECT_EQ(rows.height, 60);
    // Wider than the area: one a row.
    EXPECT_EQ(MinimisedRows(2, QSize(600, 30), area).height, 60);
    // With no minimised windows there are no rows, so the height is 0.
    EXPECT_EQ(MinimisedRows(0, QSize(160, 30), area).height, 0);
}

} // namespace
