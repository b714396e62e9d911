// The reference data shipped in Maltwright.db: every row must be usable by the
// program's readers (lists, midpoints, style look-ups, water treatment) and physically
// sensible, so a typo in the data files fails here rather than in a brewer's recipe.
#include "platform/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

class ReferenceData : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        const QString built = QCoreApplication::applicationDirPath() + "/Maltwright.db";
        if (!QFileInfo::exists(built))
            return;
        const QString copy = s_dir->filePath("Maltwright.db");
        if (QFile::copy(built, copy))
            s_db = std::make_unique<Database>(Database::openExisting(copy));
    }
    static void TearDownTestSuite()
    {
        s_db.reset();
        s_dir.reset();
    }
    void SetUp() override { ASSERT_TRUE(s_db) << "the build must put Maltwright.db beside the test program"; }

    static Database &db() { return *s_db; }
    static qint64 count(const QString &sql) { return db().scalar(sql).toLongLong(); }
    static QStringList names(const QString &sql)
    {
        QStringList out;
        Statement s = db().query(sql);
        while (s.next())
            out << s.text(0);
        return out;
    }
    // The rows a query finds, as readable text; empty when there are none.
    static std::string offenders(const QString &sql) { return names(sql).join(", ").toStdString(); }

    static std::unique_ptr<QTemporaryDir> s_dir;
    static std::unique_ptr<Database> s_db;
};

std::unique_ptr<QTemporaryDir> ReferenceData::s_dir;
std::unique_ptr<Database> ReferenceData::s_db;

} // namespace

TEST_F(ReferenceData, StarterSetIsComplete)
{
    EXPECT_GE(count("SELECT count(*) FROM STYLES"), 80);
    EXPECT_GE(count("SELECT count(*) FROM GRAINS"), 60);
    EXPECT_GT(count("SELECT count(*) FROM GRAINS WHERE GRAIN"), 0);
    EXPECT_GT(count("SELECT count(*) FROM GRAINS WHERE NOT GRAIN"), 0);
    EXPECT_GE(count("SELECT count(*) FROM HOPS"), 50);
    EXPECT_GE(count("SELECT count(*) FROM YEAST"), 30);
    EXPECT_GE(count("SELECT count(*) FROM WATER_PROFILES"), 10);
    EXPECT_GE(count("SELECT count(*) FROM SUGARS"), 8);
    EXPECT_GE(count("SELECT count(*) FROM SALTS"), 6);
    // The common treatment salts, found as a brewer types them (any letter case).
    for (const char *salt : {"gypsum", "CALCIUM CHLORIDE", "Epsom Salt", "table salt", "Chalk", "baking soda"})
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM SALTS WHERE NAME = ?1"), QString::fromLatin1(salt))
                      .toLongLong(),
                  1)
            << salt;
}

TEST_F(ReferenceData, StylesSitInStyleFoldersAndNameRealWaterProfiles)
{
    EXPECT_EQ(offenders("SELECT NAME FROM STYLES WHERE FOLDER_ID <> 0 AND FOLDER_ID NOT IN "
                        "(SELECT ID FROM FOLDERS WHERE STYLE)"),
              "");
    EXPECT_EQ(offenders("SELECT NAME FROM FOLDERS WHERE STYLE AND PARENT_ID <> 0 AND PARENT_ID NOT IN "
                        "(SELECT ID FROM FOLDERS WHERE STYLE)"),
              "");
    // The recipe window takes the style's water profile as its target water by name.
    EXPECT_EQ(offenders("SELECT NAME FROM STYLES WHERE WATER_PROFILE IS NOT NULL AND NOT EXISTS "
                        "(SELECT 1 FROM WATER_PROFILES W WHERE W.NAME = STYLES.WATER_PROFILE)"),
              "");
    for (const char *stamp : {"SELECT CREATED_WHEN FROM STYLES", "SELECT MODIFIED_WHEN FROM STYLES",
                              "SELECT CREATED_WHEN FROM FOLDERS", "SELECT MODIFIED_WHEN FROM FOLDERS"}) {
        for (const QString &text : names(stamp))
            EXPECT_TRUE(ParseDbTimeStamp(text).isValid()) << stamp << ": " << text.toStdString();
    }
}

TEST_F(ReferenceData, StyleRangesAreCompleteOrderedAndConsistent)
{
    EXPECT_EQ(offenders("SELECT NAME FROM STYLES WHERE TYPE IS NULL OR TYPE NOT BETWEEN 0 AND 4"), "");
    EXPECT_EQ(offenders("SELECT NAME FROM STYLES WHERE OG_LO IS NULL OR OG_HI IS NULL OR FG_LO IS NULL OR "
                        "FG_HI IS NULL OR ABV_LO IS NULL OR ABV_HI IS NULL OR COLOR_LO IS NULL OR COLOR_HI IS NULL "
                        "OR IBU_LO IS NULL OR IBU_HI IS NULL OR CO2_LO IS NULL OR CO2_HI IS NULL"),
              "");
    EXPECT_EQ(offenders("SELECT NAME FROM STYLES WHERE OG_LO > OG_HI OR FG_LO > FG_HI OR ABV_LO > ABV_HI OR "
                        "COLOR_LO > COLOR_HI OR IBU_LO > IBU_HI OR CO2_LO > CO2_HI"),
              "");
    // Specific gravities, not points or Plato; finished below original.
    EXPECT_EQ(offenders("SELECT NAME FROM STYLES WHERE OG_LO < 1.02 OR OG_HI > 1.2 OR FG_LO < 0.98 OR "
                        "FG_HI > 1.06 OR FG_LO >= OG_LO OR FG_HI >= OG_HI"),
              "");
    EXPECT_EQ(offenders("SELECT NAME FROM STYLES WHERE ABV_LO < 0 OR ABV_HI > 20 OR COLOR_LO < 0 OR "
                        "IBU_LO < 0 OR CO2_LO < 0 OR CO2_HI > 5"),
              "");
    // The alcohol range must be reachable from the gravity ranges (ABV ~ 131.25 x drop).
    EXPECT_EQ(offenders("SELECT NAME FROM STYLES WHERE ABV_LO > (OG_HI - FG_LO) * 131.25 * 1.05 OR "
                        "ABV_HI < (OG_LO - FG_HI) * 131.25 * 0.95"),
              "");
}

TEST_F(ReferenceData, IngredientRangesGiveUsableMidpoints)
{
    // The ingredient list shows a grain or extract only under an existing type of its kind.
    EXPECT_EQ(offenders("SELECT NAME FROM GRAINS G WHERE NOT EXISTS "
                        "(SELECT 1 FROM GRAIN_TYPES T WHERE T.ID = G.GRAIN_TYPE AND T.GRAIN = G.GRAIN)"),
              "");
    // Recipes take (LO+HI)/2, so no bound may be missing; nothing yields more than sucrose.
    EXPECT_EQ(offenders("SELECT NAME FROM GRAINS WHERE PPG_LO IS NULL OR PPG_HI IS NULL OR COLOR_LO IS NULL OR "
                        "COLOR_HI IS NULL OR PPG_LO > PPG_HI OR COLOR_LO > COLOR_HI OR PPG_LO < 0 OR PPG_HI > 46.5 "
                        "OR COLOR_LO < 0 OR COLOR_HI > 700"),
              "");
    EXPECT_EQ(offenders("SELECT NAME FROM HOPS WHERE AA_LO IS NULL OR AA_HI IS NULL OR AA_LO > AA_HI OR "
                        "AA_LO <= 0 OR AA_HI > 25 OR USAGE IS NULL OR TRIM(USAGE) = ''"),
              "");
    EXPECT_EQ(offenders("SELECT NAME FROM YEAST WHERE AA_LO IS NULL OR AA_HI IS NULL OR TEMP_LO IS NULL OR "
                        "TEMP_HI IS NULL OR AA_LO > AA_HI OR TEMP_LO > TEMP_HI OR AA_LO <= 0 OR AA_HI > 100 OR "
                        "TEMP_LO < 33 OR TEMP_HI > 105 OR TYPE IS NULL OR TYPE NOT BETWEEN 0 AND 4"),
              "");
    EXPECT_EQ(offenders("SELECT NAME FROM SUGARS WHERE FERMENT_LO IS NULL OR FERMENT_HI IS NULL OR "
                        "FERMENT_LO > FERMENT_HI OR FERMENT_LO < 0 OR FERMENT_HI > 100"),
              "");
    // The brew log lists yeasts of the style's type: every type in use must offer some.
    EXPECT_EQ(offenders("SELECT DISTINCT CAST(TYPE AS TEXT) FROM STYLES WHERE TYPE NOT IN "
                        "(SELECT TYPE FROM YEAST WHERE TYPE IS NOT NULL)"),
              "");
}

TEST_F(ReferenceData, WaterProfilesAreChargeBalanced)
{
    // Carbonate is counted by moles as CO3, one charge each, like bicarbonate alkalinity.
    Statement s = db().query("SELECT NAME, CA, CO3, CL, MG, NA, SO4 FROM WATER_PROFILES");
    int rows = 0;
    while (s.next()) {
        ++rows;
        for (int c = 1; c <= 6; ++c) {
            EXPECT_FALSE(s.isNull(c)) << s.text(0).toStdString();
            EXPECT_GE(s.real(c), 0.0) << s.text(0).toStdString();
        }
        const double cations = s.real("CA") / 20.039 + s.real("MG") / 12.153 + s.real("NA") / 22.990;
        const double anions = s.real("CO3") / 60.008 + s.real("CL") / 35.453 + s.real("SO4") / 48.028;
        EXPECT_NEAR(cations, anions, 0.05 * std::max(cations, anions) + 0.05) << s.text(0).toStdString();
    }
    EXPECT_GT(rows, 0);
}

TEST_F(ReferenceData, SaltsYieldTheirChemistryAndCoverEveryIon)
{
    // One gram in one US gallon is 264.17 mg/L; gypsum CaSO4.2H2O is 23.28% calcium.
    Statement g = db().query("SELECT CA FROM SALTS WHERE NAME = 'Gypsum'");
    ASSERT_TRUE(g.next());
    EXPECT_NEAR(g.real(0), 61.5, 0.05);

    Statement s = db().query("SELECT NAME, CA, CO3, CL, MG, NA, SO4 FROM SALTS");
    while (s.next()) {
        double total = 0;
        for (int c = 1; c <= 6; ++c) {
            EXPECT_FALSE(s.isNull(c)) << s.text(0).toStdString();
            EXPECT_GE(s.real(c), 0.0) << s.text(0).toStdString();
            total += s.real(c);
        }
        // The ions of one gram cannot weigh more than the gram itself (figures to 0.1).
        EXPECT_GT(total, 0.0) << s.text(0).toStdString();
        EXPECT_LE(total, 264.17 + 0.2) << s.text(0).toStdString();
    }
    // The treatment calculation can only add an ion that some salt provides.
    for (const char *ion : {"CA", "CO3", "CL", "MG", "NA", "SO4"})
        EXPECT_GT(count(QString("SELECT count(*) FROM SALTS WHERE %1 > 0").arg(ion)), 0) << ion;
}
