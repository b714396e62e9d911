#pragma once
// The recipes of a large library, for the start-up comparison, the tree benchmarks and
// trying the program with many recipes: each with 30 child rows and a note, about the
// size of a brewer's recipe, spread over the given folders (a tenth of them at the top,
// each with nine sub-folders) and styles (every tenth recipe without one).
#include "platform/Database.h"
#include "recipe/RecipeTables.h"

#include <QDateTime>

#include <vector>

namespace LibrarySeed {

inline RecipeRecord LibraryRecipe(int n, qint64 style, qint64 folder)
{
    RecipeRecord r;
    const QDateTime when(QDate(2024, 1, 1).addDays(n % 700), QTime(10, 30));
    r[rcNAME] = QStringLiteral("Recipe %1").arg(n, 6, 10, QLatin1Char('0'));
    r[rcSTYLE_ID] = style;
    r[rcFOLDER_ID] = folder;
    r[rcCREATED_WHEN] = when;
    r[rcMODIFIED_WHEN] = when;
    r[rcTV] = QStringLiteral("5.5 gal");
    r[rcTV_DATA] = 5.5;
    r[rcFV] = QStringLiteral("5 gal");
    r[rcFV_DATA] = 5.0;
    r[rcOG] = QStringLiteral("1.052");
    r[rcOG_DATA] = 1.052;
    r[rcFG] = QStringLiteral("1.012");
    r[rcFG_DATA] = 1.012;
    r[rcABV] = QStringLiteral("5.2% abv");
    r[rcCOLOR] = QStringLiteral("7 SRM (9 HCU)");
    r[rcIBU] = QStringLiteral("38");
    r[rcCO2_VOLS] = QStringLiteral("2.5 volumes");
    r[rcIBU_METHOD] = qint64(0);
    r[rcNUMBATCHES] = QStringLiteral("1");
    r[rcBOTTLED] = true;
    r[rcNOTES] = QStringLiteral("Mash at 152 F for an hour, sparge at 170 F, then a 90 minute boil. Ferment at 66 F.");
    for (int i = 0; i < 10; ++i) {
        RecipeRow &g = r.AddRow(ctGrains);
        g[gcGRAIN] = i < 7;
        g[gcROW_ID] = qint64(i < 7 ? i : i - 7);
        g[gcNAME] = QStringLiteral("Malt %1").arg(i);
        g[gcAMOUNT] = QStringLiteral("%1 lb").arg(i + 1);
        g[gcAMOUNT_DATA] = 1.0 + i;
    }
    for (int i = 0; i < 8; ++i) {
        RecipeRow &h = r.AddRow(ctHops);
        h[hcROW_ID] = qint64(i);
        h[hcNAME] = QStringLiteral("Hop %1").arg(i);
        h[hcHOP_FORM] = qint64(0);
        h[hcAMOUNT] = QStringLiteral("1 oz");
        h[hcAMOUNT_DATA] = QStringLiteral("1");
    }
    for (RecipeChildTable t : {ctSalts, ctSugars, ctAdjuncts, ctLog})
        for (int i = 0; i < 3; ++i) {
            RecipeRow &row = r.AddRow(t);
            row[0] = qint64(i);
            row[1] = QStringLiteral("Row %1").arg(i);
        }
    return r;
}

// Adds the folders and recipes to db (one transaction), the styles being those db holds.
inline void AddLibrary(Database &db, int recipes, int folders)
{
    std::vector<qint64> styles;
    {
        Statement s = db.query(QStringLiteral("SELECT ID FROM STYLES ORDER BY ID"));
        while (s.next())
            styles.push_back(s.integer(0));
    }
    Transaction transaction(db);
    std::vector<qint64> folderIds;
    for (int f = 0; f < folders; ++f) {
        const qint64 parent = f % 10 == 0 ? 0 : folderIds.at(size_t(f - f % 10));
        db.run(QStringLiteral("INSERT INTO FOLDERS (PARENT_ID, NAME, STYLE, CREATED_WHEN, MODIFIED_WHEN) "
                              "VALUES (?1, ?2, 0, '2024-01-01 10:00:00', '2024-01-01 10:00:00')"),
               parent, QStringLiteral("Folder %1").arg(f, 4, 10, QLatin1Char('0')));
        folderIds.push_back(db.lastInsertId());
    }
    for (int n = 0; n < recipes; ++n) {
        const qint64 style = styles.empty() || n % 10 == 0 ? 0 : styles.at(size_t(n) % styles.size());
        const qint64 folder = folderIds.empty() ? 0 : folderIds.at(size_t(n) % folderIds.size());
        InsertRecipe(db, LibraryRecipe(n, style, folder));
    }
    transaction.commit();
}

} // namespace LibrarySeed
