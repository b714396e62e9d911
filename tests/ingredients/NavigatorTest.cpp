// The record navigator over a list, alone and through its four buttons.
#include "core/AppSettings.h"
#include "core/ImageSets.h"
#include "ingredients/IngredientList.h"
#include "ingredients/ObjectNavigator.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A non-empty key makes the row a bold header row.
struct ListRow {
    const char *text;
    const char *key;
};

// Replaces the list with one Name column, 2000 wide, and the given rows, then finishes the fill so
// the list can be navigated.
void Fill(IngredientList &list, std::initializer_list<ListRow> rows)
{
    list.BeginFill({{QStringLiteral("Name"), 2000}}, false);
    // *r.key != 0 looks at the first character only, so a key of "" gives a plain row.
    for (const ListRow &r : rows)
        list.AddRow({QString::fromLatin1(r.text)}, QString::fromLatin1(r.key), *r.key != 0);
    list.FinishFill();
}

// Holds the enabled state of the four buttons; the defaulted == lets EXPECT_EQ compare them as a
// whole.
struct Buttons {
    bool first, previous, next, last;
    bool operator==(const Buttons &) const = default;
};

Buttons States(ObjectNavigatorView &view)
{
    return {view.cmdFirst->isEnabled(), view.cmdPrev->isEnabled(), view.cmdNext->isEnabled(),
            view.cmdLast->isEnabled()};
}

class NavigatorTest : public ::testing::Test
{
protected:
    // Points the navigator at the list and appends every name the view announces through
    // NavigateTo to reached, in order.
    NavigatorTest()
    {
        navigator.SetListView(&list);
        QObject::connect(&view, &ObjectNavigatorView::NavigateTo, [this](const QString &name) { reached << name; });
    }

    // The order matters: the view is destroyed first and so never outlives the navigator it points
    // to, nor the navigator the list.
    IngredientList list;
    ObjectNavigator navigator;
    ObjectNavigatorView view;
    QStringList reached;
};

TEST_F(NavigatorTest, ButtonsStepThroughTheListFromTheSelectedRow)
{
    Fill(list, {{"Amarillo", ""}, {"Bramling", ""}, {"Cascade", ""}, {"Saaz", ""}, {"Tettnang", ""}});
    // The row is selected before the view is attached, so the buttons start from row 2 of 5 with
    // all four enabled.
    list.SelectRow(2);
    view.SetNavigator(&navigator);
    EXPECT_EQ(States(view), (Buttons{true, true, true, true}));
    EXPECT_EQ(view.cmdFirst->toolTip(), QStringLiteral("Back to First Item"));
    EXPECT_EQ(view.cmdPrev->toolTip(), QStringLiteral("Back to Previous Item"));
    EXPECT_EQ(view.cmdNext->toolTip(), QStringLiteral("Go to Next Item"));
    EXPECT_EQ(view.cmdLast->toolTip(), QStringLiteral("Go to Last Item"));

    view.cmdNext->click();
    // Next from row 2 reaches row 3, Saaz.
    EXPECT_EQ(reached, QStringList{"Saaz"});
    EXPECT_EQ(list.SelectedRow(), 3);
    view.cmdFirst->click();
    EXPECT_EQ(list.SelectedRow(), 0);
    // On the first row there is nothing before, so First and Previous are disabled.
    EXPECT_EQ(States(view), (Buttons{false, false, true, true}));
    view.cmdLast->click();
    EXPECT_EQ(States(view), (Buttons{true, true, false, false}));
    view.cmdPrev->click();
    // Each click adds one name: Saaz by Next, Amarillo by First, Tettnang by Last, and Saaz again
    // by Previous from row 4.
    EXPECT_EQ(reached, QStringList({"Saaz", "Amarillo", "Tettnang", "Saaz"}));
}

TEST_F(NavigatorTest, GrainViewPassesOverHeaderRows)
{
    // Rows with a key are group headers, which the grain view passes over.
    Fill(list, {{"Base", "Base"}, {"Pale", ""}, {"Pils", ""}, {"Crystal", "Crystal"}, {"C40", ""}, {"Empty", "Empty"}});
    navigator.SetIsGrainView(true);
    list.SelectRow(2);
    // From Pils the next row is the Crystal header, so Next lands on C40 at row 4.
    EXPECT_EQ(navigator.GetNext(), QStringLiteral("C40"));
    EXPECT_EQ(list.SelectedRow(), 4);
    EXPECT_FALSE(navigator.EnableNext()) << "only a header row follows";
    EXPECT_FALSE(navigator.EnableLast());
    // First skips the Base header and lands on Pale at row 1.
    EXPECT_EQ(navigator.GetFirst(), QStringLiteral("Pale"));
    EXPECT_FALSE(navigator.EnablePrevious());
    // Before Pale there is only a header, so Previous returns an empty name and leaves row 1
    // selected.
    EXPECT_EQ(navigator.GetPrevious(), QString()) << "nothing moves";
    EXPECT_EQ(list.SelectedRow(), 1);
}

TEST_F(NavigatorTest, WithNoRowSelectedNextGoesToTheFirstRow)
{
    Fill(list, {{"Amarillo", ""}, {"Bramling", ""}, {"Cascade", ""}});
    // With no row selected, only Next and Last are enabled.
    list.clearSelection();
    ASSERT_EQ(list.SelectedRow(), -1);
    view.SetNavigator(&navigator);
    EXPECT_EQ(States(view), (Buttons{false, false, true, true}));
    view.cmdNext->click();
    EXPECT_EQ(reached, QStringList{"Amarillo"});
    EXPECT_EQ(list.SelectedRow(), 0);
}

TEST_F(NavigatorTest, NothingToStepToDisablesEveryButton)
{
    Fill(list, {{"Only", ""}});
    view.SetNavigator(&navigator);
    EXPECT_EQ(States(view), (Buttons{false, false, false, false}));
    // The list gets two rows before the view is detached, so the disabled buttons come from the
    // missing navigator, not from a short list.
    Fill(list, {{"A", ""}, {"B", ""}});
    view.SetNavigator(nullptr);
    EXPECT_EQ(States(view), (Buttons{false, false, false, false}));
}

} // namespace

namespace {

// The buttons show the navigator's pictures of the image set that IconStyle chooses.
TEST(NavigatorPictures, ComeFromTheImageSetOfTheIconStyle)
{
    // Styles 0 and 2 each choose an image set; the settings are installed before the view is built
    // so that its buttons read them.
    for (int style : {0, 2}) {
        AppSettings settings;
        settings.IconStyle = style;
        SetSettings(&settings);
        ObjectNavigatorView view;
        // The icons are compared at the size the chosen set draws its pictures.
        const int side = PictureSize(IconSetForStyle(style));
        const QToolButton *buttons[] = {view.cmdFirst, view.cmdPrev, view.cmdNext, view.cmdLast};
        // The buttons are listed First, Previous, Next, Last, matching PicFirst and the three
        // pictures after it.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(buttons[i]->icon().pixmap(side).toImage(), PictureImage(style, PicFirst + i).toImage())
                << style << " " << i;
        // Unset before the local settings go out of scope, so no pointer to them stays installed.
        SetSettings(nullptr);
    }
}

} // namespace
