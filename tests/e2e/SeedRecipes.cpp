// For the end-to-end scripts: makes the user's database from the template (as a first
// start does) and stores three recipes in the top recipe folder, the first of them full:
// every page filled, five treatment salts, kegged, a brew log and a long note.
//
//   mw_e2e_seed <template Maltwright.db> <user Maltwright.db>
#include "platform/AppError.h"
#include "platform/Database.h"
#include "platform/UserDatabase.h"
#include "recipe/RecipeTables.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

namespace {

// The note for the full recipe: two paragraphs split by a blank line with CR LF line ends, so the
// notes field is seeded with text that runs over several lines.
const QString LongNote = QStringLiteral(
    "Mash the grains at 152 F for sixty minutes, then raise to 168 F for the mash out. Sparge slowly with "
    "water at 170 F and collect the full boil volume; a slow sparge gives a clearer wort and a better yield.\r\n"
    "\r\n"
    "Chill quickly to 65 F, aerate well and pitch a healthy starter. Ferment at 66 F for a week, let the "
    "temperature rise to 70 F for a diacetyl rest over two days, then crash cool before kegging. Dry hop "
    "in the keg with a hop sock so the hops can come out after five days.");

void Set(RecipeRecord &r, RecipesColumn text, RecipesColumn data, const QString &typed, double value)
{
    r[text] = typed;
    r[data] = value;
}

// Every recipe gets the same header fields and one grain row; only with `full` does it go on to
// extract, hops, salts, water profiles, priming sugar, keg pressure, adjuncts and the brew log.
RecipeRecord Recipe(const QString &name, qint64 style, bool full)
{
    RecipeRecord r;
    // One fixed moment for both created and modified, so each run seeds identical records.
    const QDateTime when(QDate(2024, 5, 4), QTime(10, 30));
    r[rcNAME] = name;
    r[rcSTYLE_ID] = style;
    // Folder id 0 for all three recipes, so they land in the same folder.
    r[rcFOLDER_ID] = qint64(0);
    r[rcCREATED_WHEN] = when;
    r[rcMODIFIED_WHEN] = when;
    Set(r, rcBV, rcBV_DATA, QStringLiteral("6.5 gal"), 6.5);
    Set(r, rcTV, rcTV_DATA, QStringLiteral("5.5 gal"), 5.5);
    Set(r, rcFV, rcFV_DATA, QStringLiteral("5 gal"), 5.0);
    Set(r, rcFG, rcFG_DATA, QStringLiteral("1.012"), 1.012);
    Set(r, rcGRAIN_EXTRACT, rcGRAIN_EXTRACT_DATA, QStringLiteral("75%"), 75.0);
    Set(r, rcHOP_EXTRACT, rcHOP_EXTRACT_DATA, QStringLiteral("1.0"), 1.0);
    Set(r, rcTEMPERATURE, rcTEMPERATURE_DATA, QStringLiteral("38 F"), 38.0);
    r[rcIBU_METHOD] = qint64(0);
    r[rcNUMBATCHES] = QStringLiteral("1");
    // The full recipe is marked not bottled (it gets a keg pressure further down); the two plain
    // ones are marked bottled.
    r[rcBOTTLED] = !full;
    Set(r, rcOG, rcOG_DATA, QStringLiteral("1.052"), 1.052);
    Set(r, rcBG, rcBG_DATA, QStringLiteral("1.044"), 1.044);
    r[rcABV] = QStringLiteral("5.2% abv");
    r[rcCOLOR] = QStringLiteral("7 SRM");
    r[rcIBU] = QStringLiteral("38");
    r[rcCO2_VOLS] = QStringLiteral("2.5 volumes");
    r[rcNOTES] = full ? LongNote : QStringLiteral("A plain brew for the report.");

    // Appends one grains row. `isGrain` false marks an extract row, which numbers its rows from 0
    // on its own, so the extract below also uses row 0. The amount goes in as text and as pounds,
    // e.g. "8 oz" beside 0.5.
    const auto grain = [&r](bool isGrain, qint64 row, const char *grainName, const char *amount, double lbs, double ppg,
                            double color) {
        RecipeRow &g = r.AddRow(ctGrains);
        g[gcGRAIN] = isGrain;
        g[gcROW_ID] = row;
        g[gcNAME] = QLatin1String(grainName);
        g[gcAMOUNT] = QLatin1String(amount);
        g[gcAMOUNT_DATA] = lbs;
        g[gcPPG] = QString::number(ppg);
        g[gcPPG_DATA] = ppg;
        g[gcCOLOR] = QString::number(color);
        g[gcCOLOR_DATA] = color;
    };
    grain(true, 0, "2-Row Pale Malt", "9 lbs", 9.0, 37, 2);
    // The plain recipes stop here with a single grain row and none of the other tables filled.
    if (!full)
        return r;
    grain(true, 1, "Crystal 40L", "1 lb", 1.0, 34, 40);
    grain(true, 2, "Munich Malt", "8 oz", 0.5, 35, 9);
    grain(false, 0, "Light Dry Malt Extract", "1 lb", 1.0, 44, 8);

    // Appends one hops row. The amount's data is the first space-separated word of its text, kept
    // as a string: "0.5 oz" gives "0.5". The duration's data is in minutes, so the dry hop's "5
    // days" is 5 × 24 × 60 = 7200.
    const auto hop = [&r](qint64 row, const char *variety, double aa, const char *amount, const char *time,
                          double minutes, bool socks, bool dry) {
        RecipeRow &h = r.AddRow(ctHops);
        h[hcROW_ID] = row;
        h[hcNAME] = QLatin1String(variety);
        h[hcHOP_FORM] = qint64(0);
        h[hcHOP_SOCK] = socks;
        h[hcAMOUNT] = QLatin1String(amount);
        h[hcAMOUNT_DATA] = QString::fromLatin1(amount).section(QLatin1Char(' '), 0, 0);
        h[hcAA] = QString::number(aa);
        h[hcAA_DATA] = aa;
        h[hcDURATION] = QLatin1String(time);
        h[hcDURATION_DATA] = minutes;
        h[hcDRY] = dry;
    };
    hop(0, "Magnum", 12.5, "0.5 oz", "60 min", 60, false, false);
    hop(1, "Cascade", 6.0, "1 oz", "15 min", 15, true, false);
    hop(2, "Centennial", 9.5, "1 oz", "5 days", 7200, true, true);

    // Five salts with amounts 1 g to 5 g: i = 0 gives "1 g" and 1.0, i = 4 gives "5 g" and 5.0.
    const char *const salts[] = {"Gypsum", "Calcium Chloride", "Epsom Salt", "Chalk", "Table Salt"};
    for (int i = 0; i < 5; ++i) {
        RecipeRow &s = r.AddRow(ctSalts);
        s[scROW_ID] = qint64(i);
        s[scNAME] = QLatin1String(salts[i]);
        s[scAMOUNT] = QStringLiteral("%1 g").arg(i + 1);
        s[scAMOUNT_DATA] = double(i + 1);
    }
    // Source and target water profile names are set only on the full recipe, next to its salts.
    r[rcSRC_PROFILE_NAME] = QStringLiteral("Burton on Trent");
    r[rcTRG_PROFILE_NAME] = QStringLiteral("Dortmund");

    RecipeRow &sugar = r.AddRow(ctSugars);
    sugar[ucROW_ID] = qint64(0);
    sugar[ucNAME] = QStringLiteral("Corn Sugar");
    sugar[ucFERMENT] = QStringLiteral("100%");
    sugar[ucFERMENT_DATA] = 100.0;
    sugar[ucAMOUNT] = QStringLiteral("4 oz");
    sugar[ucAMOUNT_DATA] = 4.0;
    Set(r, rcKEG_PSI, rcKEG_PSI_DATA, QStringLiteral("12 psi"), 12.0);

    const char *const adjuncts[][4] = {{"Irish Moss", "1 tsp", "15 min", "Boil"},
                                       {"Yeast Nutrient", "0.5 tsp", "", "Boil"}};
    for (int i = 0; i < 2; ++i) {
        RecipeRow &a = r.AddRow(ctAdjuncts);
        a[acROW_ID] = qint64(i);
        a[acNAME] = QLatin1String(adjuncts[i][0]);
        a[acAMOUNT] = QLatin1String(adjuncts[i][1]);
        a[acDURATION] = QLatin1String(adjuncts[i][2]);
        a[acWHEN] = QLatin1String(adjuncts[i][3]);
    }
    // Brew log rows are stored as text only, dates included, with no data columns.
    const char *const log[][3] = {{"05/04/2024", "Brewed", "OG on target"},
                                  {"05/04/2024", "Pitched Yeast", "Wyeast 1056 - American Ale"},
                                  {"05/18/2024", "Kegged", "12 psi at 38 F"}};
    for (int i = 0; i < 3; ++i) {
        RecipeRow &l = r.AddRow(ctLog);
        l[lcROW_ID] = qint64(i);
        l[lcLOGDATE] = QLatin1String(log[i][0]);
        l[lcACTION] = QLatin1String(log[i][1]);
        l[lcNOTES] = QLatin1String(log[i][2]);
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist before `arguments()` is read.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fputs("usage: mw_e2e_seed <template Maltwright.db> <user Maltwright.db>\n", stderr);
        return 2;
    }
    try {
        // Any AppError from opening, the style lookup or the inserts is caught below and ends the
        // run with status 1.
        Database db = OpenUserDatabase(args.at(1), args.at(2));
        // The style id is looked up through NAMEKEY on both sides of the comparison, and all three
        // recipes share it.
        const qint64 style = db.scalar(QStringLiteral("SELECT ID FROM STYLES WHERE NAME_KEY = NAMEKEY(?1)"),
                                       QStringLiteral("American Pale Ale"))
                                 .toLongLong();
        // All three inserts run inside one transaction; an insert that throws skips `commit()`.
        Transaction transaction(db);
        InsertRecipe(db, Recipe(QStringLiteral("E2E Cascade Pale Ale"), style, true));
        InsertRecipe(db, Recipe(QStringLiteral("E2E Amber"), style, false));
        InsertRecipe(db, Recipe(QStringLiteral("E2E Brown"), style, false));
        transaction.commit();
    } catch (const AppError &e) {
        std::fprintf(stderr, "mw_e2e_seed: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
