// The recipe library: loading the recipe tree from a database file of 5,000 recipes in
// 200 folders, filling the library list of a folder of 1,000 recipes (alone, and as the
// open/save dialog shows a folder: filled, sized and arranged), and a new recipe explorer
// listing every recipe.
#include "BenchSupport.h"
#include "library/LibraryList.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/frmExplorer.h"
#include "platform/Database.h"
#include "platform/Schema.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int Recipes = 5000;
constexpr int Folders = 200; // 20 at the top, each with 9 sub-folders
constexpr int Styles = 100;
constexpr int BigFolder = 1000;

// dir is declared before db, so the database is destroyed before the temporary folder holding its
// file is removed.
struct Fixture {
    QTemporaryDir dir;
    Database db;
    int bigFolder = 0;

    Fixture()
    {
        db = CreateDatabaseFromSchema(dir.filePath(QStringLiteral("Library.db")));
        // Every insert below runs in this one transaction, which is committed at the end.
        Transaction tx(db);
        for (int s = 0; s < Styles; ++s) {
            // All 100 styles share folder 0 and the same ranges; only their names differ.
            db.run(QStringLiteral("INSERT INTO STYLES (NAME, FOLDER_ID, OG_LO, OG_HI, COLOR_LO, COLOR_HI) "
                                  "VALUES (?1, 0, 1.04, 1.06, 3, 7.5)"),
                   QStringLiteral("Style %1").arg(s));
        }
        QList<int> folders;
        for (int f = 0; f < Folders; ++f) {
            // For f = 13 the parent is folders[10], the id of the eleventh folder inserted; for f
            // = 20 the parent is 0, so folder 20 is a top-level folder.
            const int parent = f % 10 == 0 ? 0 : folders.at(f - f % 10);
            db.run(QStringLiteral("INSERT INTO FOLDERS (PARENT_ID, NAME, STYLE, CREATED_WHEN, MODIFIED_WHEN) "
                                  "VALUES (?1, ?2, 0, '2024-01-01 10:00:00', '2024-02-01 10:00:00')"),
                   parent, QStringLiteral("Folder %1").arg(f));
            // The real row ids are kept because the parents of the sub-folders refer to them.
            folders.append(int(db.lastInsertId()));
        }
        // folders[1] is the first sub-folder of the first top-level folder.
        bigFolder = folders.at(1);
        for (int r = 0; r < Recipes; ++r) {
            // Recipes 0 to 999 go to bigFolder and the rest cycle through the folders by r % 200.
            // Because folders.at(1) is bigFolder, the recipes 1001, 1201, …, 4801 also land there,
            // so it holds 1,020 recipes.
            const int folder = r < BigFolder ? bigFolder : folders.at(r % Folders);
            db.run(QStringLiteral("INSERT INTO RECIPES (NAME, STYLE_ID, FOLDER_ID, CREATED_WHEN, MODIFIED_WHEN, "
                                  "NUMBATCHES, FV, FV_DATA, OG, OG_DATA, FG, FG_DATA, ABV, COLOR, IBU, CO2_VOLS, "
                                  "TRG_PROFILE_NAME) VALUES (?1, ?2, ?3, '2024-03-04 05:06:07', '2024-03-04 05:06:07', "
                                  "'1', '5 gal', 5, '1.050', 1.05, '1.012', 1.012, '5.0% abv', '8 SRM (12 HCU)', "
                                  "'35', '2.4 volumes', 'Burton')"),
                   QStringLiteral("Recipe %1").arg(r), 1 + r % Styles, folder);
        }
        tx.commit();
    }
};

// Every benchmark in this file goes through this, so they all read the same database.
Fixture &Shared()
{
    return SharedFixture<Fixture>();
}

void BM_LoadRecipeTree(benchmark::State &state)
{
    const Registered registered(nullptr, &Shared().db, true);
    for (auto _ : state) {
        // A fresh tree each iteration, so both building it and destroying it are timed.
        MWTree tree;
        tree.InitFromDatabase();
        benchmark::DoNotOptimize(tree.NodeCount());
    }
}
BENCHMARK(BM_LoadRecipeTree)->Unit(benchmark::kMillisecond);

void BM_FillFolderOf1000Recipes(benchmark::State &state)
{
    Fixture &f = Shared();
    const Registered registered(nullptr, &f.db, true);
    // The list and its columns are made once, outside the timing; each iteration refills the same
    // list.
    LibraryListView list;
    SetupRecipeColumns(list);
    for (auto _ : state) {
        // Lists the sub-folders, styles and recipes of the big folder.
        FillFolderView(list, FolderKey(false, f.bigFolder), ListFolders | ListStyles | ListRecipes);
        benchmark::DoNotOptimize(list.RowCount());
    }
}
BENCHMARK(BM_FillFolderOf1000Recipes)->Unit(benchmark::kMillisecond);

void BM_ShowFolderOf1000RecipesSizedAndArranged(benchmark::State &state)
{
    Fixture &f = Shared();
    const Registered registered(nullptr, &f.db, true);
    QWidget window;
    // The list is given a parent window, which AutoSizeColumns is passed alongside the list.
    LibraryListView list(&window);
    SetupRecipeColumns(list);
    for (auto _ : state) {
        FillFolderView(list, FolderKey(false, f.bigFolder), ListFolders | ListStyles | ListRecipes);
        AutoSizeColumns(list, window);
        // Runs after the fill and the column sizing, so the timing covers all three steps.
        ArrangeListView(list, 0, 0, {}, true);
    }
}
BENCHMARK(BM_ShowFolderOf1000RecipesSizedAndArranged)->Unit(benchmark::kMillisecond);

// A new recipe explorer: both trees built, both lists filled (all 5,000 recipes listed).
void BM_OpenExplorerOnAllRecipes(benchmark::State &state)
{
    const Registered registered(nullptr, &Shared().db, true);
    for (auto _ : state) {
        // The explorer is built inside the loop, so its construction counts toward the time of
        // showing all recipes.
        frmExplorer explorer;
        explorer.treeFolders[0]->setCurrentItem(FindTreeItem(explorer.treeFolders[0], Keys::AllRecipes));
        benchmark::DoNotOptimize(explorer.lvNames[0]->RowCount());
    }
}
BENCHMARK(BM_OpenExplorerOnAllRecipes)->Unit(benchmark::kMillisecond);

} // namespace
