// The library list: its rows, cells, order, widths, and the queries a fill costs.
#include "LibraryFixture.h"

#include "library/LibraryList.h"
#include "library/NodeKey.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QTime>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

// Each test gets a LibraryListView with the recipe columns already set up, on the fixture's
// in-memory database. Helpers read one column as shown and change a recipe with raw SQL.
class LibraryListTest : public LibraryFixture
{
protected:
    // The columns are set up in the constructor, before any fill, so every FillFolderView and
    // ArrangeListView below works on the same set of columns.
    LibraryListTest() { SetupRecipeColumns(list); }

    // Reads the texts row by row in the list's current order, so after ArrangeListView it returns
    // the sorted sequence.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list.RowCount(); ++row)
            texts << list.Text(row, column);
        return texts;
    }
    // The assignments are pasted into the statement as SQL text, not bound, so a case can store a
    // value in any form: quoted text, a bare number, NULL or a blob literal.
    void SetRecipe(int id, const QString &assignments)
    {
        db.exec(QStringLiteral("UPDATE RECIPES SET %1 WHERE ID = %2").arg(assignments).arg(id));
    }

    LibraryListView list;
};

// Matches the sqlite3_trace_v2 callback signature. The context pointer is the test's int counter,
// bumped once per traced statement; the 0 return is what the signature requires.
int CountStatement(unsigned, void *counter, void *, void *)
{
    ++*static_cast<int *>(counter);
    return 0;
}

} // namespace

// Recipe A sits in folder Sub, and B sits at the top level. So All Recipes counts two recipes, and
// My Recipe Folders counts its two children (Sub and B). System rows carry only three cells, so no
// date columns appear.
TEST_F(LibraryListTest, SystemFoldersShowTheirCountsAndNoDates)
{
    Recipe("A", Folder("Sub"));
    Recipe("B");
    LoadTree();
    FillFolderView(list, "X:DB", ListFolders | ListStyles | ListRecipes);
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Row(0).cells, (QStringList{"All Recipes", "2", "System Folder"}));
    EXPECT_EQ(list.Row(1).cells, (QStringList{"By Style", " ", "System Folder"}));
    EXPECT_EQ(list.Row(2).cells, (QStringList{"My Recipe Folders", "2", "System Folder"}));
    EXPECT_EQ(list.Key(2), QStringLiteral("F:0"));
    EXPECT_EQ(list.Row(2).iconKey, QStringLiteral("sysfolder closed"));

    // Only styles are counted when recipes are not listed.
    Style("Mild");
    // The tree is built from the database when loaded, so the style inserted directly above is
    // seen only after a reload.
    LoadTree();
    FillFolderView(list, "X:STYLE", ListFolders);
    EXPECT_EQ(Column(1), (QStringList{"2", "2"}));
    FillFolderView(list, "X:STYLE", ListFolders | ListRecipes);
    EXPECT_EQ(Column(1), (QStringList{"2", "2"}));
    // A key of unknown kind fills nothing, and the rows of the previous fill are not kept.
    FillFolderView(list, "Q:9", ListFolders);
    EXPECT_EQ(list.RowCount(), 0);
}

// Stamps show as month/day/year, two spaces, then a 12-hour time: 15:04 becomes "03:04 PM". Style
// ranges show the low and high ends joined by a dash.
TEST_F(LibraryListTest, StyleAndFolderRowsShowDatesAndRanges)
{
    const int styles = Folder("Styles", 0, true);
    db.run(QStringLiteral("UPDATE FOLDERS SET CREATED_WHEN = '2021-11-30 15:04:00' WHERE ID = ?1"), styles);
    const int ranged = Style("Amber", styles);
    const int high = Style("Bock", styles);
    const int bare = Style("Cream", styles);
    db.run(QStringLiteral(
               "UPDATE STYLES SET OG_LO = 1.04, OG_HI = 1.06, FG_LO = 1.01, FG_HI = 1.015, ABV_LO = 4, "
               "ABV_HI = 5.55, COLOR_LO = 3, COLOR_HI = 7.5, IBU_LO = 20.4, IBU_HI = 30, CO2_LO = 2, CO2_HI = 2.5, "
               "WATER_PROFILE = 'Burton', MODIFIED_WHEN = '2023-02-03 14:05:06' WHERE ID = ?1"),
           ranged);
    db.run(QStringLiteral("UPDATE STYLES SET OG_HI = 1.07 WHERE ID = ?1"), high);
    Recipe("Red", 0, ranged);
    LoadTree();

    // The root of the style-folder view lists the style folder, then a "(None)" row with a count
    // of 0.
    FillFolderView(list, "G:0", ListFolders | ListStyles | ListRecipes);
    ASSERT_EQ(list.RowCount(), 2);
    // The folder has no modified stamp, so its fourth cell is a single space and its created stamp
    // follows.
    EXPECT_EQ(list.Row(0).cells, (QStringList{"Styles", "1", "Style Folder", " ", "11/30/2021  03:04 PM"}));
    EXPECT_EQ(list.Row(1).cells, (QStringList{"(None)", "0", "Style"}));

    // Each figure is rounded to its own precision. OG 1.04 gives "1.040", ABV 5.55 gives "5.6",
    // colour 7.5 stays "7.5" while 3 stays "3", IBU 20.4 gives "20", and CO2 2 gives "2.0".
    FillFolderView(list, FolderKey(true, styles), ListStyles);
    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Row(0).cells,
              (QStringList{"Amber", "1", "Style", "02/03/2023  02:05 PM", " ", " ", " ", "1.040-1.060", "1.010-1.015",
                           "4.0-5.6", "3-7.5", "20-30", "2.0-2.5", "Burton"}));
    // Bock has only OG_HI, so its range is that one value. A figure with neither end shows two
    // spaces, unlike the single space of a missing date.
    EXPECT_EQ(list.Row(1).Cell(7), QStringLiteral("1.070"));
    EXPECT_EQ(list.Row(1).Cell(8), QStringLiteral("  "));
    EXPECT_EQ(list.Row(2).cells.mid(7), (QStringList{"  ", "  ", "  ", "  ", "  ", "  ", "  "}));
    EXPECT_EQ(list.Key(2), StyleKey(bare, StyleView::StyleFolders));
}

// Alpha has an empty FV, so its size comes from TV: "5 gal" shows as "5 gals". The empty FG text
// gives "  " even though FG_DATA holds a value. Colour is cut before its parenthesis, and IBU
// gains " IBUs".
TEST_F(LibraryListTest, RecipeRowsShowTheirFiguresAndDeletedOnesNone)
{
    const int a = Recipe("Alpha");
    const int b = Recipe("Beta");
    const int gone = Recipe("Gone");
    SetRecipe(a,
              "FV = '', FV_DATA = 0, TV = '5 gal', TV_DATA = 5, OG = '1.05', OG_DATA = 1.05, FG = '', FG_DATA = 1.01, "
              "ABV = '5.2% abv', COLOR = '12 SRM (30 HCU)', IBU = '35', CO2_VOLS = '2.4 volumes', "
              "TRG_PROFILE_NAME = 'Dublin', NUMBATCHES = '3', CREATED_WHEN = '2024-01-02 00:30:00'");
    SetRecipe(b, "FV = '4.333 gal', FV_DATA = 4.3333, COLOR = '(5 HCU)', IBU = ''");
    LoadTree();
    // Deleted after the tree was loaded, so the tree still holds Gone. The fill leaves it out
    // because its row data come from the database, hence two rows.
    db.run(QStringLiteral("DELETE FROM RECIPES WHERE ID = ?1"), gone);

    FillFolderView(list, "F:0", ListFolders | ListStyles | ListRecipes);
    ASSERT_EQ(list.RowCount(), 2);
    EXPECT_EQ(list.Row(0).cells,
              (QStringList{"Alpha", " ", "Recipe", " ", "01/02/2024  12:30 AM", "3", "5 gals", "1.050", "  ",
                           "5.2% abv", "12 SRM ", "35 IBUs", "2.4 volumes", "Dublin"}));
    // 4.3333 shows as "4.33 gals". The colour text "(5 HCU)" is cut to an empty cell, which
    // differs from the "  " of a figure that is missing.
    EXPECT_EQ(list.Row(1).cells.mid(5), (QStringList{"  ", "4.33 gals", "  ", "  ", "  ", "", "  ", "  ", "  "}));
}

// Sorting by value, not by text, puts 9 before 10, although "10" < "9" as strings. Old has no
// batch size, so it comes before both. The folders Big (10 recipes) and Small (9) come first under
// batch size and order by their counts under Size.
TEST_F(LibraryListTest, ArrangingSortsFiguresAndDatesByValueAndKeepsFoldersFirst)
{
    const int nine = Recipe("Nine");
    const int ten = Recipe("Ten");
    const int old = Recipe("Old");
    SetRecipe(nine, "FV = '9 gal', FV_DATA = 9, MODIFIED_WHEN = '2024-01-05 10:00:00'");
    SetRecipe(ten, "FV = '10 gal', FV_DATA = 10, MODIFIED_WHEN = '2023-12-31 23:00:00'");
    SetRecipe(old, "MODIFIED_WHEN = '2019-06-01 10:00:00'");
    const int big = Folder("Big");
    const int small = Folder("Small");
    for (int i = 0; i < 10; ++i)
        Recipe(QStringLiteral("In big %1").arg(i), big);
    for (int i = 0; i < 9; ++i)
        Recipe(QStringLiteral("In small %1").arg(i), small);
    LoadTree();
    FillFolderView(list, "F:0", ListFolders | ListStyles | ListRecipes);
    QList<QAction *> menu;
    // One checkable action per column. ArrangeListView checks the action of the sorted column, but
    // only for an ascending sort, and clears the others.
    for (int i = 0; i < 14; ++i) {
        menu << new QAction(&list);
        menu.last()->setCheckable(true);
    }

    ASSERT_TRUE(ArrangeListView(list, 6, 0, menu, true)); // Batch Size
    EXPECT_EQ(Column(0), (QStringList{"Big", "Small", "Old", "Nine", "Ten"}));
    EXPECT_TRUE(menu.at(6)->isChecked());
    ASSERT_TRUE(ArrangeListView(list, 1, 0, menu, true)); // Size
    EXPECT_EQ(Column(0).mid(0, 2), (QStringList{"Small", "Big"}));
    EXPECT_FALSE(menu.at(6)->isChecked());
    ASSERT_TRUE(ArrangeListView(list, 3, 1, menu, false)); // Modified When, newest first, no second sort
    EXPECT_EQ(Column(0).mid(0, 3), (QStringList{"Nine", "Ten", "Old"}));
    EXPECT_FALSE(menu.at(3)->isChecked()); // descending: no check mark
    // A column past the last one, or an order other than 0 or 1, is refused, and the rows keep the
    // order set just above.
    EXPECT_FALSE(ArrangeListView(list, 14, 0, menu, true));
    EXPECT_FALSE(ArrangeListView(list, 0, 2, menu, true));
    EXPECT_EQ(Column(0).mid(0, 3), (QStringList{"Nine", "Ten", "Old"}));
}

// The folder holds Sub and 50 recipes, so 51 rows. At most two statements means the rows are read
// in bulk per kind, not one query per recipe.
TEST_F(LibraryListTest, AFillCostsOneQueryPerKindOfRowNotOnePerRow)
{
    const int folder = Folder("Many");
    Folder("Sub", folder);
    for (int i = 0; i < 50; ++i)
        Recipe(QStringLiteral("Recipe %1").arg(i), folder);
    LoadTree();
    int statements = 0;
    // The trace is installed only around the fill, so the statements of LoadTree and of the
    // inserts are not counted.
    sqlite3_trace_v2(db.handle(), SQLITE_TRACE_STMT, CountStatement, &statements);
    FillFolderView(list, FolderKey(false, folder), ListFolders | ListStyles | ListRecipes);
    sqlite3_trace_v2(db.handle(), 0, nullptr, nullptr);
    EXPECT_EQ(list.RowCount(), 51);
    EXPECT_LE(statements, 2);
}

// Every column must fit its caption plus 12 pixels in the window's doubled font, even with no
// rows. AutoSizeColumns also shows the list that was hidden.
TEST_F(LibraryListTest, AutoSizeFitsCaptionsAndCellsAndShowsTheList)
{
    QWidget window;
    QFont big = window.font();
    big.setPointSize(big.pointSize() * 2);
    window.setFont(big); // the window measures, not the list
    list.hide();
    AutoSizeColumns(list, window);
    EXPECT_FALSE(list.isHidden());
    const QFontMetrics metrics(big);
    for (int c = 0; c < list.ColumnCount(); ++c)
        EXPECT_GE(list.ColumnWidth(c), metrics.horizontalAdvance(list.ColumnCaption(c)) + 12) << c;
    // The width of the empty name column is kept so the long name can be shown to widen it.
    const int emptyName = list.ColumnWidth(0);

    const QString name = QStringLiteral("A recipe with a rather long name for its column");
    Recipe(name);
    LoadTree();
    FillFolderView(list, "F:0", ListRecipes);
    AutoSizeColumns(list, window);
    // The name beside its icon, with a margin on either side.
    EXPECT_EQ(list.ColumnWidth(0), metrics.horizontalAdvance(name) + 24 + 16);
    EXPECT_GT(list.ColumnWidth(0), emptyName);
}

// Rows can be dragged and dropped on in every view (a static icon list refuses both
// unless told otherwise).
TEST_F(LibraryListTest, EveryViewStartsDragsAndTakesDrops)
{
    // ListView appears twice, so a view is checked again after switching back to it from Details.
    for (int view : {LibraryListView::LargeIcons, LibraryListView::SmallIcons, LibraryListView::ListView,
                     LibraryListView::Details, LibraryListView::ListView}) {
        list.SetView(view);
        EXPECT_TRUE(list.ActiveView()->dragEnabled()) << view;
        EXPECT_TRUE(list.ActiveView()->viewport()->acceptDrops()) << view;
    }
}

namespace {

// The order rows take by a column, as the list sorts them: cells with a value by it and
// after the cells without one, the others by their text without regard to case; stable.
int ReferenceCompare(const LibraryRow &a, const LibraryRow &b, int column)
{
    // A row with no sort value for the column gives an invalid QVariant, which marks the cell as
    // having no value.
    const QVariant va = a.sortValues.value(column), vb = b.sortValues.value(column);
    if (va.isValid() && vb.isValid())
        return va.toDouble() < vb.toDouble() ? -1 : (va.toDouble() > vb.toDouble() ? 1 : 0);
    // Ascending, a row without a value comes before a row with one. Descending reverses that.
    if (va.isValid() != vb.isValid())
        return va.isValid() ? 1 : -1;
    // With no values on either side, the texts decide regardless of case: "ale 3" comes before
    // "Beer 1".
    return QString::compare(a.Cell(column), b.Cell(column), Qt::CaseInsensitive);
}

// Builds the expected stamp in the C locale. Date {2024, 1, 31} at {14, 5} gives "01/31/2024
// 02:05 PM".
QString ReferenceDate(QDate date, QTime time)
{
    const QLocale c = QLocale::c();
    return c.toString(date, QStringLiteral("MM/dd/yyyy")) + QStringLiteral("  ")
           + c.toString(time, QStringLiteral("hh:mm AP"));
}

} // namespace

// Stored values of every kind and form show as the list shows them: stamps in the forms
// the program writes and in others, figures stored as text or as numbers.
TEST_F(LibraryListTest, StoredValuesOfEveryFormShowTheirTexts)
{
    // Each case names its recipe with its own assignment text, so the row can be found again by
    // name after the fill.
    const struct {
        const char *assignment;
        int column;
        QString text;
    } cases[] = {
        {"MODIFIED_WHEN = '2024-01-31 14:05:00'", 3, ReferenceDate({2024, 1, 31}, {14, 5})},
        {"MODIFIED_WHEN = '2024-01-31T00:05'", 3, ReferenceDate({2024, 1, 31}, {0, 5})},
        {"MODIFIED_WHEN = '2024-01-31'", 3, ReferenceDate({2024, 1, 31}, {0, 0})},
        {"MODIFIED_WHEN = ' 2024-12-01 12:30:59 '", 3, ReferenceDate({2024, 12, 1}, {12, 30})},
        {"MODIFIED_WHEN = '0999-12-31 23:59:00'", 3, ReferenceDate({999, 12, 31}, {23, 59})},
        {"MODIFIED_WHEN = '2024-02-30 10:00:00'", 3, " "},
        {"MODIFIED_WHEN = '2024-01-31 24:00'", 3, " "},
        {"MODIFIED_WHEN = '2024-01-31 14:05:00.250'", 3, " "},
        {"MODIFIED_WHEN = '31.01.2024'", 3, " "},
        {"MODIFIED_WHEN = 20240131", 3, " "},
        {"CREATED_WHEN = NULL", 4, " "},
        {"NUMBATCHES = 2", 5, "2"},
        {"NUMBATCHES = ''", 5, "  "},
        {"FV = '5.5 gal', FV_DATA = '5.5'", 6, "5.5 gals"},
        {"FV = '5 gal', FV_DATA = 5.004", 6, "5 gals"},
        {"FV = '', FV_DATA = 5, TV = '6 gal', TV_DATA = 6", 6, "6 gals"},
        {"OG = '1.05', OG_DATA = 1.05", 7, "1.050"},
        {"OG = 1.05, OG_DATA = NULL", 7, "  "},
        {"ABV = 5.25", 9, "5.25"},
        {"COLOR = '12 SRM (30 HCU)'", 10, "12 SRM "},
        {"IBU = 35", 11, "35 IBUs"},
        {"CO2_VOLS = x'322e35'", 12, "2.5"},
        {"TRG_PROFILE_NAME = 'Pilsen'", 13, "Pilsen"},
    };
    for (const auto &c : cases) {
        // The recipe's name is the assignment, and the same assignment is then applied to it. That
        // one string is both the lookup name and the stored data.
        SetRecipe(Recipe(QString::fromLatin1(c.assignment)), QString::fromLatin1(c.assignment));
    }
    LoadTree();
    FillFolderView(list, "F:0", ListRecipes);
    ASSERT_EQ(list.RowCount(), int(std::size(cases)));
    for (const auto &c : cases) {
        // Scans from the bottom for the row whose text is the assignment. RowOfKey must lead back
        // to the same row as Key.
        int row = list.RowCount() - 1;
        while (row >= 0 && list.Text(row) != QString::fromLatin1(c.assignment))
            --row;
        ASSERT_GE(row, 0) << c.assignment;
        EXPECT_EQ(list.RowOfKey(list.Key(row)), row) << c.assignment;
        EXPECT_EQ(list.Text(row, c.column), c.text) << c.assignment;
        // The text the view shows and the cell kept in the row must agree.
        EXPECT_EQ(list.Row(row).Cell(c.column), c.text) << c.assignment;
    }
}

// A list of every recipe of a big library (laid out from estimated widths) sorts by every
// column as the rows' values and texts say, keeps the order of equal rows, sizes each
// column to its widest text, and shows every name whole in the list view.
TEST_F(LibraryListTest, ALongListSortsSizesAndShowsAsItsRowsSay)
{
    // Every seventh recipe is named in lower case as "ale N", with N falling as i rises. This
    // tests the case-insensitive text order against numbers inside the names. Every fifth recipe
    // keeps only its name.
    constexpr int count = 1100;
    for (int i = 0; i < count; ++i) {
        const int id = Recipe(i % 7 == 0 ? QStringLiteral("ale %1").arg(count - i) : QStringLiteral("Beer %1").arg(i));
        if (i % 5 == 0)
            continue; // nothing but a name: figures and dates missing
        // For i = 1 this stores modified '2011-02-11 01:31:00', created '2023-05-05', batches '1',
        // FV '1.7 gal', OG_DATA 1.01, ABV '0.5% abv', IBU '1' and profile 'Burton'. When i is a
        // multiple of 3, created is NULL and IBU is 'low'.
        SetRecipe(id, QStringLiteral("MODIFIED_WHEN = '20%1-0%2-1%3 %4:3%5:00', CREATED_WHEN = %6, NUMBATCHES = '%7', "
                                     "FV = '%8 gal', FV_DATA = %8, OG = 'x', OG_DATA = 1.0%9, ABV = '%10% abv', "
                                     "COLOR = '%11 SRM (1 HCU)', IBU = '%12', CO2_VOLS = 'about %13', "
                                     "TRG_PROFILE_NAME = '%14'")
                          .arg(10 + i % 13)
                          .arg(1 + i % 9)
                          .arg(i % 10)
                          .arg(i % 24, 2, 10, QLatin1Char('0'))
                          .arg(i % 10)
                          .arg(i % 3 ? QStringLiteral("'2023-05-05'") : QStringLiteral("NULL"))
                          .arg(i % 4)
                          .arg(QString::number(1 + (i % 17) * 0.7))
                          .arg(i % 60)
                          .arg(i % 11 * 0.5)
                          .arg(i % 30)
                          .arg(i % 3 ? QString::number(i % 90) : QStringLiteral("low"))
                          .arg(i % 4)
                          .arg(i % 2 ? QStringLiteral("Burton") : QStringLiteral("dublin")));
    }
    LoadTree();
    QWidget window;
    window.resize(600, 400);
    LibraryListView *shown = new LibraryListView(&window);
    shown->resize(600, 400);
    SetupRecipeColumns(*shown);
    FillFolderView(*shown, "F:-1", ListRecipes);
    ASSERT_EQ(shown->RowCount(), count);
    // The expected order is a stable sort of the rows as they stand now. So ties must keep the
    // order left by the previous arrangement, not the insertion order.
    for (int column = 0; column < 14; ++column) {
        for (int order : {0, 1}) {
            std::vector<LibraryRow> expected;
            for (int r = 0; r < count; ++r)
                expected.push_back(shown->Row(r));
            std::stable_sort(expected.begin(), expected.end(), [&](const LibraryRow &a, const LibraryRow &b) {
                const int c = ReferenceCompare(a, b, column);
                return order == 0 ? c < 0 : c > 0;
            });
            // No menu is passed, so there is no check mark to update.
            ASSERT_TRUE(ArrangeListView(*shown, column, order, {}, false));
            for (int r = 0; r < count; ++r)
                ASSERT_EQ(shown->Key(r), expected[size_t(r)].key) << "column " << column << " order " << order;
        }
    }

    AutoSizeColumns(*shown, window);
    const QFontMetrics metrics(window.font());
    for (int column = 0; column < 14; ++column) {
        int widest = 0;
        for (int r = 0; r < count; ++r)
            widest = std::max(widest, metrics.horizontalAdvance(shown->Text(r, column)));
        // Room is the width less the margins: icon and sides in the name column, 12 elsewhere. It
        // must hold the widest text, but not exceed the wider of text and caption by more than two
        // line heights.
        const int room = shown->ColumnWidth(column) - (column == 0 ? 24 + 16 : 12);
        EXPECT_GE(room, widest) << column;
        const int caption = metrics.horizontalAdvance(shown->ColumnCaption(column));
        EXPECT_LE(room, std::max(widest, caption) + 2 * metrics.height()) << column;
    }

    // The window is shown and processed so the list view lays out its items. Each name's cell must
    // then hold the whole name plus 16 pixels.
    window.show();
    shown->SetView(LibraryListView::ListView);
    QCoreApplication::processEvents();
    QAbstractItemView *view = shown->ActiveView();
    const QFontMetrics listMetrics(view->font());
    for (int r = 0; r < count; ++r) {
        const QModelIndex index = view->model()->index(r, 0);
        ASSERT_GE(view->visualRect(index).width(), listMetrics.horizontalAdvance(shown->Text(r)) + 16) << r;
    }
}
