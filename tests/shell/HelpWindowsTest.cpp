// The help contents window, the start-up assistant and the about box, driven through
// their real events; the contents open wide enough for their titles.
#include "FakeLauncher.h"
#include "HelpTestFolder.h"
#include "ItemViewFit.h"
#include "ScriptedMessages.h"

#include "platform/Twips.h"
#include "shell/frmAbout.h"
#include "shell/frmAssistant.h"
#include "shell/frmHelpContents.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Gathers the column-0 text of each direct child of parent, in child order, without descending
// further; a parent with no children gives an empty list.
QStringList Titles(const QTreeWidgetItem *parent)
{
    QStringList titles;
    for (int i = 0; i < parent->childCount(); ++i)
        titles << parent->child(i)->text(0);
    return titles;
}

// ---- Help contents ------------------------------------------------------------------------

TEST(HelpContentsTest, TopicsAreListedByNumberWhateverTheStoredOrder)
{
    HelpTestFolder help;
    // Topics are added in an order unlike their numbers (30 before 10, 12 before 11), so the
    // checks below pass only if the window orders them by number.
    help.AddTopic(30, -1, QStringLiteral("Tools"), QStringLiteral("tools.html"));
    help.AddTopic(12, 10, QStringLiteral("Hops & Bitterness"), QStringLiteral("hops.html"));
    help.AddTopic(10, -1, QStringLiteral("Recipes"), QStringLiteral("recipes.html"));
    // Malts is given no page; it is still listed like the others.
    help.AddTopic(11, 10, QStringLiteral("Malts"));
    // Parent 77 is never added, so this topic has nowhere to hang and must not appear anywhere in
    // the tree.
    help.AddTopic(99, 77, QStringLiteral("Orphan"), QStringLiteral("orphan.html"));
    // Units has a smaller number than its parent 30 and is added after it, yet it must still land
    // under Tools.
    help.AddTopic(5, 30, QStringLiteral("Units"), QStringLiteral("units.html"));

    frmHelpContents window;
    // Stops the test here if loading failed, rather than reading items that do not exist.
    ASSERT_TRUE(window.Loaded());
    QTreeWidget *tree = window.TreeView1;
    // Only topics with parent -1 are top level: Recipes (10) and Tools (30), and Orphan is not
    // among them.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Recipes"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Tools"));
    // Malts (11) comes before Hops & Bitterness (12) even though 12 was added first.
    EXPECT_EQ(Titles(tree->topLevelItem(0)), QStringList({"Malts", "Hops & Bitterness"}));
    EXPECT_EQ(Titles(tree->topLevelItem(1)), QStringList({"Units"}));
    EXPECT_TRUE(tree->findItems(QStringLiteral("Orphan"), Qt::MatchRecursive).isEmpty());
    // The first topic is open and selected at once.
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_EQ(window.lblSel->text(), QStringLiteral("Recipes"));

    // child(1) of Recipes is Hops & Bitterness, and moving the current item must carry the label
    // along with it.
    tree->setCurrentItem(tree->topLevelItem(0)->child(1));
    EXPECT_EQ(window.lblSel->text(), QStringLiteral("Hops & Bitterness"));
}

TEST(HelpContentsTest, DoubleClickAndEnterOpenTheSelectedTopicAfterClosing)
{
    HelpTestFolder help;
    help.AddTopic(1, -1, QStringLiteral("Welcome"), QStringLiteral("welcome.html"));
    help.AddTopic(2, -1, QStringLiteral("No page")); // NULL page: the start page
    {
        // Scoped so that this window is destroyed before the second one is built and help.opened
        // is cleared.
        frmHelpContents window;
        window.show();
        // A double-click anywhere in the tree acts on the topic last selected.
        QTest::mouseDClick(window.TreeView1->viewport(), Qt::LeftButton, {}, QPoint(200, 250));
        EXPECT_FALSE(window.isVisible());
        // What is opened is the single generated page, not welcome.html itself; the next check
        // compares its contents with the page for welcome.html.
        EXPECT_EQ(help.opened, QStringList{help.GeneratedPage()});
        EXPECT_EQ(help.Generated(), help.PageFor("welcome.html"));
    }
    // Cleared so the second window's open is judged on its own.
    help.opened.clear();
    frmHelpContents window;
    window.show();
    window.TreeView1->setCurrentItem(window.TreeView1->topLevelItem(1));
    // Shift held with Return still opens the topic.
    QTest::keyClick(window.TreeView1, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_FALSE(window.isVisible());
    // A topic stored with no page opens the start page.
    EXPECT_EQ(help.opened, QStringList{help.StartPage()});
}

// A machine without a browser: the desktop's launcher starts, looks, finds no program for
// the page and says so by its exit code, at once, after the contents have closed (or beside
// them, for their own page on F1). The brewer is told which page could not be opened and
// why, as when no launcher starts at all: an end whose code has no words of its own, or a
// launcher stopped by a signal, in words of what went wrong where they are known and with
// the code or signal. A browser that showed the page and ends with an error a while later
// raises no box, whatever the launcher passes on.
TEST(HelpContentsTest, APageNoProgramCanOpenIsReportedAfterTheWindowHasClosed)
{
    HelpTestFolder help;
    help.AddTopic(1, -1, QStringLiteral("Welcome"), QStringLiteral("welcome.html"));
    // Registers a page for the contents window itself, so the F1 cases have something to generate.
    help.AddContext(QStringLiteral("frmHelpContents"), QStringLiteral("?"), QStringLiteral("help-contents.html"));
    FakeLauncher launcher(3); // the real way of opening a URL, with a launcher of the test's
    // Six times kLauncherVerdictMs, so the foreground browser ends well after that span has
    // passed.
    const qint64 aWhile = 6 * kLauncherVerdictMs;
    // Each case gives a description, how the launcher ends, whether the page is opened by F1 or by
    // a double-click, and the expected reason, where an empty optional means no box.
    const struct {
        const char *what;
        std::function<void()> launch;
        bool byF1;
        std::optional<QString> reason; // none: no box
    } cases[] = {
        {"no program for the page", [&] { launcher.EndWith(3); }, false,
         QStringLiteral("No Program is Associated with this File Extension")},
        {"the page cannot be read", [&] { launcher.EndWith(5); }, true, QStringLiteral("Access Denied")},
        {"the page is gone", [&] { launcher.EndWith(2); }, true, QStringLiteral("File or Path Not Found")},
        {"the desktop's opener found no program", [&] { launcher.EndWith(4); }, false,
         QStringLiteral("The program the desktop chose for the page could not open it (the desktop's opener ended "
                        "with code 4).")},
        {"the opener took no such address", [&] { launcher.EndWith(1); }, true,
         QStringLiteral("The desktop's opener could not make sense of the page's address (it ended with code 1).")},
        {"a program the opener needs is missing", [&] { launcher.EndWith(127); }, false,
         QStringLiteral("The desktop's opener could not find a program it needs (it ended with code 127).")},
        {"the opener ends with a code of its own", [&] { launcher.EndWith(6); }, true,
         QStringLiteral("The desktop's opener could not open the page (it ended with code 6).")},
        {"the opener is killed", [&] { launcher.KilledAtOnce(); }, false,
         QStringLiteral("The desktop's opener was stopped before it opened the page (by signal 9).")},
        {"a program took the page over", [&] { launcher.EndWith(0); }, true, std::nullopt},
        {"a browser run in the foreground ends with an error", [&] { launcher.BrowseInTheForeground(1, 4, aWhile); },
         false, std::nullopt},
        {"a browser run in the foreground ends with an error passed on as 3",
         [&] { launcher.BrowseInTheForeground(1, 3, aWhile); }, true, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The launcher is set up before the window exists, so it behaves as scripted when the page
        // is handed to it.
        c.launch();
        ScriptedMessages boxes;
        // The box text is the prefix, the generated page's path with native separators, CRLF and
        // then the reason; it is answered with OK under the caption "Error Showing Help".
        if (c.reason)
            boxes.expect(QStringLiteral("An error occurred opening the help document ")
                             + QDir::toNativeSeparators(help.GeneratedPage()) + QStringLiteral("\r\n") + *c.reason,
                         vbOK, QStringLiteral("Error Showing Help"));
        frmHelpContents window;
        window.show();
        // F1 keeps the window open and generates its own page, while the double-click at the top
        // of the tree closes the window and generates the welcome topic.
        if (c.byF1) {
            QTest::keyClick(window.TreeView1, Qt::Key_F1);
            EXPECT_EQ(help.Generated(), help.PageFor("help-contents.html"));
        } else {
            QTest::mouseDClick(window.TreeView1->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(help.Generated(), help.PageFor("welcome.html"));
        }
        // Waits up to 60 s for every launcher outcome to be heard, so that a box raised after the
        // window closed is still counted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return FakeLauncher::AllHeard(); }, 60000));
        // Exactly one box when a reason is expected, and none otherwise.
        EXPECT_EQ(boxes.shown().size(), c.reason ? 1 : 0);
        // In every case the launcher receives the encoded file URL of the generated page.
        EXPECT_EQ(launcher.Given(), QUrl::fromLocalFile(help.GeneratedPage()).toEncoded());
    }
}

// Titles deep in the tree, and the chosen one above it, show whole at the first size;
// the tree grows with the window.
TEST(HelpContentsTest, OpensWideEnoughForEveryTopicTitle)
{
    HelpTestFolder help;
    // A four-level chain with ever longer titles, so the deepest one is both the widest and the
    // most indented.
    help.AddTopic(1, -1, QStringLiteral("Using Maltwright"));
    help.AddTopic(2, 1, QStringLiteral("Working with recipe windows"));
    help.AddTopic(3, 2, QStringLiteral("Entering quantities with units"));
    help.AddTopic(4, 3, QStringLiteral("Opening, saving and deleting recipes"));
    help.AddTopic(5, -1, QStringLiteral("Tools"));
    frmHelpContents window;
    window.show();
    // Waits until the window is exposed, so the geometry checked below is the one first shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(CutTexts(*window.TreeView1), "");
    // However long the titles are, the window is no wider than the screen's available area.
    EXPECT_LE(window.width(), window.screen()->availableGeometry().width());
    QTreeWidgetItem *deepest = window.TreeView1->topLevelItem(0)->child(0)->child(0)->child(0);
    window.TreeView1->setCurrentItem(deepest);
    // With the deepest topic current, the label holds the longest title and must be at least as
    // wide as its size hint.
    EXPECT_GE(window.lblSel->width(), window.lblSel->sizeHint().width());
    const int tree = window.TreeView1->width();
    // The window is widened by 200 px and events are processed so the layout runs; the tree must
    // take up all of the extra width.
    window.resize(window.width() + 200, window.height());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.TreeView1->width(), tree + 200);
}

TEST(HelpContentsTest, LoadingFailuresAreReportedAndTheWindowIsNotShown)
{
    const struct {
        const char *what;
        int depth; // topics nested in a chain; 0 leaves the table empty
        bool dropTable;
    } cases[] = {
        {"six levels load", 6, false}, {"seven levels fail", 7, false}, {"empty", 0, false}, {"no table", 0, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        HelpTestFolder help;
        // Builds a chain in which topic level+1 hangs under topic level, the first at top level;
        // depth 6 gives topics 1 to 6.
        for (int level = 0; level < c.depth; ++level)
            help.AddTopic(level + 1, level == 0 ? -1 : level, QStringLiteral("Level %1").arg(level));
        // The table is dropped from the folder's help.db after the folder has been made, so
        // loading finds no HELP_CONTENTS table.
        if (c.dropTable) {
            Database db = Database::openExisting(help.Path(QStringLiteral("help.db")));
            db.exec(QStringLiteral("DROP TABLE HELP_CONTENTS"));
        }
        // Only the six-level chain is expected to load.
        const bool loads = c.depth == 6;
        ScriptedMessages boxes;
        // Any OK box whose text contains "Error: " under this caption is accepted.
        if (!loads)
            boxes.expectContaining(QStringLiteral("Error: "), vbOK, QStringLiteral("Error Loading Help Topics"));
        int shown = 0;
        // Counts each modal show and rejects it at once so Run returns; the previous handler is
        // put back afterwards.
        auto previous = SetModalHandler([&](QDialog &) {
            ++shown;
            return int(QDialog::Rejected);
        });
        frmHelpContents::Run();
        SetModalHandler(previous);
        // The window is shown once when loading succeeds, and never when it fails.
        EXPECT_EQ(shown, loads ? 1 : 0);
    }
}

TEST(HelpContentsTest, F1WithoutModifierShowsItsOwnPage)
{
    HelpTestFolder help;
    help.AddTopic(1, -1, QStringLiteral("Welcome"), QStringLiteral("welcome.html"));
    help.AddContext(QStringLiteral("frmHelpContents"), QStringLiteral("?"), QStringLiteral("help-contents.html"));
    frmHelpContents window;
    window.show();
    // Alt+F1 must open nothing.
    QTest::keyClick(window.TreeView1, Qt::Key_F1, Qt::AltModifier);
    EXPECT_TRUE(help.opened.isEmpty());
    // Plain F1 generates the contents window's own page.
    QTest::keyClick(window.TreeView1, Qt::Key_F1);
    EXPECT_EQ(help.Generated(), help.PageFor("help-contents.html"));
}

// ---- Start-up assistant ---------------------------------------------------------------------

class AssistantTest : public ::testing::Test
{
protected:
    // The window is shown before each test so that hover, visibility and closing can be checked.
    void SetUp() override { window.show(); }

    // The centre of choice's label in its parent's coordinates, which Move, Press and Release use
    // as window positions.
    QPoint Centre(int choice) const { return window.lbl[choice]->geometry().center(); }
    void Move(const QPoint &p)
    {
        // A move with no button held, carrying both local and global positions, sent straight to
        // the window.
        QMouseEvent move(QEvent::MouseMove, p, window.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
    }
    void Press(const QPoint &p) { QTest::mousePress(&window, Qt::LeftButton, {}, p); }
    void Release(const QPoint &p) { QTest::mouseRelease(&window, Qt::LeftButton, {}, p); }

    frmAssistant window{true};
};

TEST_F(AssistantTest, PressAndReleaseOnTheSameChoiceChoosesIt)
{
    Move(Centre(1));
    // The hover value reported while choice 1 is under the pointer; it reads 0 once the pointer
    // leaves a choice.
    EXPECT_EQ(window.HoverMask(), 8);
    EXPECT_TRUE(window.lbl[1]->font().underline());
    EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
    // Press and release at the same point on the same choice.
    Press(Centre(1));
    Release(Centre(1));
    EXPECT_EQ(window.Choice(), AssistantChoice::Open);
    EXPECT_FALSE(window.isVisible());
    // The checkbox was left as it was, so ShowAtStartup is still true after the choice.
    EXPECT_TRUE(window.ShowAtStartup());
}

TEST_F(AssistantTest, PressOnOneChoiceAndReleaseElsewhereDoesNothing)
{
    Move(Centre(0));
    Press(Centre(0));
    // From one choice to the next takes two moves: leave, then hover.
    Move(Centre(1));
    // The first move onto another choice only leaves the old one: nothing is hovered and the hand
    // cursor is gone.
    EXPECT_EQ(window.HoverMask(), 0);
    EXPECT_NE(window.cursor().shape(), Qt::PointingHandCursor);
    Move(Centre(1));
    EXPECT_EQ(window.HoverMask(), 8);
    // Released on choice 1 after pressing on choice 0, so nothing is chosen and the window stays
    // open.
    Release(Centre(1));
    EXPECT_EQ(window.Choice(), AssistantChoice::None);
    EXPECT_TRUE(window.isVisible());

    // Away from every choice, and on a choice then off it.
    const QPoint away(5, window.height() / 2);
    Move(away);
    Press(away);
    Release(away);
    Move(Centre(4));
    Move(Centre(4));
    Press(Centre(4));
    // Pressed on choice 4, then moved off it before release, which cancels the choice.
    Move(away);
    Release(away);
    EXPECT_EQ(window.Choice(), AssistantChoice::None);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(AssistantTest, ChoiceAreaSpansPictureLabelAndTheGapButNotItsFarEdges)
{
    const QRect picture = window.img[2]->geometry();
    const QRect label = window.lbl[2]->geometry();
    const QRect area = picture.united(label);
    // Just right of the picture at the label's top, in the gap between them, which still counts as
    // the choice.
    EXPECT_TRUE(window.IsOverChoice(QPoint(picture.right() + 1, label.top()), 2)); // the gap
    EXPECT_TRUE(window.IsOverChoice(area.topLeft(), 2));
    // QRect's right() is left + width - 1, so left + width is one pixel past the area and must not
    // count.
    EXPECT_FALSE(window.IsOverChoice(QPoint(area.left() + area.width(), area.top()), 2));
    // Likewise top + height is one row below the area.
    EXPECT_FALSE(window.IsOverChoice(QPoint(area.left(), area.top() + area.height()), 2));
}

TEST_F(AssistantTest, EveryWayOfClosingStoresTheCheckBox)
{
    // The box is unchecked before Escape, so the stored value must come from the box and not from
    // a default.
    window.chkShowAtStartup->setChecked(false);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.ShowAtStartup());
    EXPECT_EQ(window.Choice(), AssistantChoice::None);

    // Starts false; Run writes the checkbox's value back through this reference.
    bool show = false;
    int runs = 0;
    // Inside the modal, the box is checked and OK clicked; the handler still returns Rejected, yet
    // Run reports no choice and show comes back true.
    auto previous = SetModalHandler([&](QDialog &d) {
        ++runs;
        auto &assistant = static_cast<frmAssistant &>(d);
        assistant.chkShowAtStartup->setChecked(true);
        assistant.cmdOK->click();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(frmAssistant::Run(show), AssistantChoice::None);
    SetModalHandler(previous);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(show);
}

TEST_F(AssistantTest, BannerSizeMovesTheControlsBelowIt)
{
    // The banner's design size of 5000 by 1000 twips, in pixels.
    const int designWidth = TwipsToPixelsX(5000), designHeight = TwipsToPixelsY(1000);
    window.SetBanner(QPixmap(designWidth, designHeight));
    // At design size the controls sit at their twip positions.
    EXPECT_EQ(window.img[0]->pos(), QPoint(TwipsToPixelsX(588), TwipsToPixelsY(1705)));
    EXPECT_EQ(window.cmdOK->pos(), QPoint(TwipsToPixelsX(3675), TwipsToPixelsY(5460)));
    const QPoint choice = window.img[0]->pos(), close = window.cmdOK->pos();
    const QSize size = window.size();

    // At 15 twips per pixel, 2200 twips is about 147 px, so the choices shift about 73 px (they
    // stay centred) and OK shifts the full amount.
    const int wider = TwipsToPixelsX(2200);
    window.SetBanner(QPixmap(designWidth + wider, designHeight));
    EXPECT_NEAR(window.img[0]->x() - choice.x(), wider / 2, 1);
    EXPECT_EQ(window.img[0]->y(), choice.y());
    EXPECT_NEAR(window.cmdOK->x() - close.x(), wider, 1);
    EXPECT_NEAR(window.width() - size.width(), wider, 1);
    // The banner's height is unchanged, so the window's height is too.
    EXPECT_EQ(window.height(), size.height());
}

TEST_F(AssistantTest, F1ShowsTheAssistantsPage)
{
    HelpTestFolder help;
    help.AddContext(QStringLiteral("frmAssistant"), QStringLiteral("?"), QStringLiteral("assistant.html"));
    // Shift+F1 must open nothing.
    QTest::keyClick(&window, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(help.opened.isEmpty());
    // F1 pressed on the checkbox, a child of the window, still shows the assistant's page.
    QTest::keyClick(window.chkShowAtStartup, Qt::Key_F1);
    EXPECT_EQ(help.Generated(), help.PageFor("assistant.html"));
}

// ---- About box ----------------------------------------------------------------------------------

TEST(AboutTest, ShowsTheVersionAndClosesWithEnterOrEsc)
{
    // A fresh box for each key, so each key is judged on a box that is open.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmAbout box;
        box.show();
        EXPECT_EQ(box.lblVersion->text(), QStringLiteral("Version 1.0.6"));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About Maltwright"));
        // The loop variable is an int, so it is cast back to Qt::Key for the click.
        QTest::keyClick(&box, Qt::Key(key));
        EXPECT_FALSE(box.isVisible()) << key;
    }
}

TEST(AboutTest, LargerPictureGrowsTheBoxAndKeepsTheRightMargin)
{
    frmAbout box;
    // A picture at the design size gives the baseline size and margin.
    box.SetPicture(QPixmap(TwipsToPixelsX(4080), TwipsToPixelsY(1380)));
    const QSize size = box.size();
    // The gap between OK's right edge and the box's right edge.
    const int margin = box.width() - box.cmdOK->geometry().right();
    const QPoint title = box.lblTitle->pos();
    // A picture 100 px wider and 40 px taller.
    box.SetPicture(QPixmap(TwipsToPixelsX(4080) + 100, TwipsToPixelsY(1380) + 40));
    EXPECT_NEAR(box.width() - size.width(), 100, 1);
    EXPECT_NEAR(box.height() - size.height(), 40, 1);
    EXPECT_EQ(box.lblTitle->x(), title.x());
    // The title keeps its x and moves down by the extra height.
    EXPECT_NEAR(box.lblTitle->y() - title.y(), 40, 1);
    EXPECT_NEAR(box.width() - box.cmdOK->geometry().right(), margin, 1);
    // The label is allowed 2 px of rounding, and OK 1 px.
    EXPECT_NEAR(box.width() - box.lblReserved->geometry().right(), margin, 2);
    // Both offsets are converted separately, so the two lines stay exactly as far apart as their
    // converted twip positions.
    EXPECT_EQ(box.Line1[1]->y() - box.Line1[0]->y(), TwipsToPixelsY(2315) - TwipsToPixelsY(2300));
}

TEST(AboutTest, OnlyPlainF1ShowsItsPage)
{
    HelpTestFolder help;
    help.AddContext(QStringLiteral("frmAbout"), QStringLiteral("?"), QStringLiteral("about.html"));
    frmAbout box;
    box.show();
    // Shift, Ctrl and Alt with F1 each open nothing.
    for (auto modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        QTest::keyClick(&box, Qt::Key_F1, modifier);
    EXPECT_TRUE(help.opened.isEmpty());
    // F1 on the OK button opens the generated page exactly once.
    QTest::keyClick(box.cmdOK, Qt::Key_F1);
    EXPECT_EQ(help.opened, QStringList{help.GeneratedPage()});
}

} // namespace
