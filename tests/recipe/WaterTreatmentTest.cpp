// The water-treatment programs and the choice of answer, with the reference salts.
#include "recipe/WaterTreatment.h"
#include "platform/Database.h"
#include "recipe/LPsimplex.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// These are the positions of each ion in an IonValues. They follow the order of Ions' arguments
// and of the SALTS table's yield columns.
constexpr int Ca = 0, CO3 = 1, Cl = 2, Mg = 3, Na = 4, SO4 = 5;

IonValues Ions(double ca, double co3, double cl, double mg, double na, double so4)
{
    return {ca, co3, cl, mg, na, so4};
}

// Names and Yields are filled in the same order, so index s names a salt and gives its yields.
SaltTable Salts(std::initializer_list<std::pair<const char *, IonValues>> list)
{
    SaltTable t;
    for (const auto &[name, yields] : list) {
        t.Names << QString::fromUtf8(name);
        t.Yields.push_back(yields);
    }
    return t;
}

// A copy of the built program database, so tests may change it.
class ReferenceDb
{
public:
    // If the copy fails, db stays unopened. Tests assert isOpen first, so a missing built database
    // fails there instead of being read.
    ReferenceDb()
    {
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db");
        const QString copy = dir.filePath(QStringLiteral("Maltwright.db"));
        if (QFile::copy(built, copy))
            db = Database::openExisting(copy);
    }
    // Members are destroyed in reverse order, so db closes before dir deletes the folder that
    // holds the copied file.
    QTemporaryDir dir;
    Database db;
};

// This returns the ions a dose delivers: for each ion k, the sum over salts of g[s] times that
// salt's yield of k. With salt A giving 10 calcium and salt B giving 10 sulfate, g = {1, 0} gives
// calcium 10 and sulfate 0. g needs at least one entry per salt.
std::vector<double> Given(const SaltTable &salts, const std::vector<double> &g)
{
    std::vector<double> out(TreatmentIonCount, 0.0);
    for (int s = 0; s < salts.Count(); ++s)
        for (int k = 0; k < TreatmentIonCount; ++k)
            out[size_t(k)] += g[size_t(s)] * salts.Yields[size_t(s)][size_t(k)];
    return out;
}

} // namespace

// ---- The programs -------------------------------------------------------------------

TEST(TreatmentPrograms, ReferenceSaltsMeetCalciumAndSulfateWithoutOvershoot)
{
    ReferenceDb ref;
    ASSERT_TRUE(ref.db.isOpen()) << "the build must put Maltwright.db beside the test program";
    const SaltTable salts = ReadSaltTable(ref.db);
    ASSERT_GE(salts.Count(), 8);
    EXPECT_EQ(salts.Names.first(), QStringLiteral("Gypsum")); // table order

    // The need is 50 calcium and 100 sulfate. Both programs must stay at or under every need, and
    // both must reach the sulfate need exactly.
    const IonValues need = Ions(50, 0, 0, 0, 0, 100);
    std::vector<double> g1, g2;
    // The last argument is the iteration limit. 1000 is enough here, while a limit of 0 stops both
    // programs before they find an answer.
    EXPECT_EQ(SolveShortfallLP(salts.Count(), need, salts.Yields, g1, 1000), LPsimplex::Optimal);
    EXPECT_EQ(SolveMaxSaltLP(salts.Count(), need, salts.Yields, g2, 1000), LPsimplex::Optimal);
    for (const auto *g : {&g1, &g2}) {
        ASSERT_EQ(int(g->size()), salts.Count());
        const std::vector<double> given = Given(salts, *g);
        for (int k = 0; k < TreatmentIonCount; ++k)
            EXPECT_LE(given[size_t(k)], need[size_t(k)] + 1e-6) << "ion " << k;
        EXPECT_NEAR(given[SO4], 100.0, 1e-6); // sulfate is the limit of both
    }

    const TreatmentSolution sol = SolveTreatment(salts, need, 1000);
    ASSERT_NE(sol.Answer, TreatmentAnswer::None);
    // Anhydrous calcium sulfate carries a hair more calcium per sulfate than gypsum, so the
    // shortfall answer comes closer and wins.
    EXPECT_EQ(sol.Answer, TreatmentAnswer::Shortfall);
    // 5.0 scales each salt's grams per gallon into the grams of a row. Only one salt is left above
    // one milligram.
    const auto rows = PlanTreatmentRows(salts, sol.GramsPerGallon, 5.0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, QStringLiteral("Calcium Sulfate (Anhydrous)"));
    EXPECT_EQ(rows[0].AmountText, QStringLiteral("2.682 grams"));
    EXPECT_DOUBLE_EQ(rows[0].Grams, 2.682);
}

TEST(TreatmentPrograms, ShortfallNeverSeeksSulfateButFillMayUseIt)
{
    // Only sulfate is wanted; the one salt gives sulfate alone.
    const SaltTable salts = Salts({{"Sulfate only", Ions(0, 0, 0, 0, 0, 50)}});
    const IonValues need = Ions(0, 0, 0, 0, 0, 100);
    std::vector<double> g1, g2;
    ASSERT_EQ(SolveShortfallLP(1, need, salts.Yields, g1, 1000), LPsimplex::Optimal);
    ASSERT_EQ(SolveMaxSaltLP(1, need, salts.Yields, g2, 1000), LPsimplex::Optimal);
    // Fill meets the 100 sulfate exactly: 100 wanted / 50 per gram = 2 grams.
    EXPECT_NEAR(g2[0], 2.0, 1e-9);
    // The shortfall objective has no sulfate term: any amount up to the cap is optimal.
    EXPECT_LE(g1[0], 2.0 + 1e-9);
    // The shortfall grams of zero miss all 100 of sulfate, while g2 misses nothing, so Fill is
    // closer and wins.
    EXPECT_EQ(ChooseTreatmentAnswer(0, {0.0}, 0, g2, need, salts.Yields), TreatmentAnswer::Fill);
}

TEST(TreatmentPrograms, IterationLimitIsNoAnswer)
{
    const SaltTable salts =
        Salts({{"Gypsum", Ions(61.5, 0, 0, 0, 0, 147.4)}, {"Calcium Chloride", Ions(72, 0, 127.4, 0, 0, 0)}});
    const IonValues need = Ions(50, 0, 20, 0, 0, 100);
    // A limit of 0 stops both programs. With neither one optimal there is no answer, and no grams
    // are kept.
    const TreatmentSolution sol = SolveTreatment(salts, need, 0);
    EXPECT_EQ(sol.ShortfallStatus, LPsimplex::IterationLimit);
    EXPECT_EQ(sol.FillStatus, LPsimplex::IterationLimit);
    EXPECT_EQ(sol.Answer, TreatmentAnswer::None);
    EXPECT_TRUE(sol.GramsPerGallon.empty());

    // One program stopped early, the other optimal: the optimal one is used.
    const std::vector<double> g = {0.1, 0.1};
    EXPECT_EQ(ChooseTreatmentAnswer(2, g, 0, g, need, salts.Yields), TreatmentAnswer::Fill);
    EXPECT_EQ(ChooseTreatmentAnswer(0, g, 2, g, need, salts.Yields), TreatmentAnswer::Shortfall);
    // When neither status allows an answer, the grams offered for either program are ignored.
    EXPECT_EQ(ChooseTreatmentAnswer(1, g, 1, g, need, salts.Yields), TreatmentAnswer::None);
}

TEST(TreatmentPrograms, ChoiceTakesTheSmallerDeviationAndKeepsShortfallOnATie)
{
    const SaltTable salts = Salts({{"A", Ions(10, 0, 0, 0, 0, 0)}, {"B", Ions(0, 0, 0, 0, 0, 10)}});
    const IonValues need = Ions(10, 0, 0, 0, 0, 10);
    // Deviations: {1,0} -> 10, {0,1} -> 10 (tie), {1,1} -> 0.
    EXPECT_DOUBLE_EQ(TreatmentDeviation(need, salts.Yields, {1, 0}), 10.0);
    // Both doses deviate by 10. On a tie the shortfall grams are kept, so Fill wins only when it
    // is strictly closer, as {1,1} is at 0.
    EXPECT_EQ(ChooseTreatmentAnswer(0, {1, 0}, 0, {0, 1}, need, salts.Yields), TreatmentAnswer::Shortfall);
    EXPECT_EQ(ChooseTreatmentAnswer(0, {1, 0}, 0, {1, 1}, need, salts.Yields), TreatmentAnswer::Fill);
    EXPECT_EQ(ChooseTreatmentAnswer(0, {1, 1}, 0, {1, 0}, need, salts.Yields), TreatmentAnswer::Shortfall);
}

TEST(TreatmentPrograms, SaltWithoutYieldsMakesFillUnboundedAndShortfallIsUsed)
{
    // A salt with zero yields meets no bound however much is added, so the fill program fails. The
    // answer then comes from shortfall alone.
    const SaltTable salts = Salts({{"Nothing", Ions(0, 0, 0, 0, 0, 0)}, {"Gypsum", Ions(61.5, 0, 0, 0, 0, 147.4)}});
    const TreatmentSolution sol = SolveTreatment(salts, Ions(50, 0, 0, 0, 0, 100), 1000);
    EXPECT_EQ(sol.FillStatus, LPsimplex::Failed);
    EXPECT_EQ(sol.ShortfallStatus, LPsimplex::Optimal);
    EXPECT_EQ(sol.Answer, TreatmentAnswer::Shortfall);
}

TEST(TreatmentPrograms, NegativeNeedsCountAsZero)
{
    ReferenceDb ref;
    ASSERT_TRUE(ref.db.isOpen());
    const SaltTable salts = ReadSaltTable(ref.db);
    // Target below source everywhere, and sulfate wanted only together with calcium.
    const TreatmentSolution none = SolveTreatment(salts, Ions(-5, -10, -1, -2, -3, -4), 1000);
    ASSERT_NE(none.Answer, TreatmentAnswer::None);
    EXPECT_TRUE(PlanTreatmentRows(salts, none.GramsPerGallon, 5.0).empty());
    // Only sulfate is wanted and no calcium. The reference salts still give no row.
    const TreatmentSolution sulfate = SolveTreatment(salts, Ions(0, 0, 0, 0, 0, 80), 1000);
    ASSERT_NE(sulfate.Answer, TreatmentAnswer::None);
    EXPECT_TRUE(PlanTreatmentRows(salts, sulfate.GramsPerGallon, 5.0).empty());
}

TEST(TreatmentPrograms, RowsStartAtOneMilligram)
{
    const SaltTable salts = Salts({{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}});
    // At volume 1, 0.0004 grams is under one milligram and D has none. That leaves B at exactly
    // 0.001 grams, and C.
    const auto rows = PlanTreatmentRows(salts, {0.0004, 0.001, 0.25, 0.0}, 1.0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, QStringLiteral("B"));
    EXPECT_EQ(rows[0].AmountText, QStringLiteral("0.001 grams"));
    EXPECT_EQ(rows[1].AmountText, QStringLiteral("0.25 grams"));
    // The product with the volume decides, not g itself.
    EXPECT_EQ(PlanTreatmentRows(salts, {0.0002, 0, 0, 0}, 5.0).size(), 1u);
    EXPECT_TRUE(PlanTreatmentRows(salts, {0.5, 0.5, 0.5, 0.5}, 0.0).empty());
}

// The amount's data keeps three decimals with halves to even; its text rounds halves away
// from zero as every shown figure does.
TEST(TreatmentPrograms, AmountDataRoundsHalvesToEven)
{
    const SaltTable salts = Salts({{"A", {}}});
    // Example: 1.0625 shows as 1.063 (half away from zero) but is stored as 1.062 (half to the
    // even 2). 2.0005 shows as 2.001 and is stored as 2.0.
    const struct {
        double grams;
        const char *text;
        double data;
    } cases[] = {
        {1.0625, "1.063 grams", 1.062}, {1.0635, "1.064 grams", 1.064},  {0.0015, "0.002 grams", 0.002},
        {2.0005, "2.001 grams", 2.0},   {2.68249, "2.682 grams", 2.682}, {7, "7 grams", 7.0},
    };
    for (const auto &c : cases) {
        const auto rows = PlanTreatmentRows(salts, {c.grams}, 1.0);
        ASSERT_EQ(rows.size(), 1u) << c.grams;
        EXPECT_EQ(rows[0].AmountText, QString::fromLatin1(c.text)) << c.grams;
        EXPECT_DOUBLE_EQ(rows[0].Grams, c.data) << c.grams;
    }
}

TEST(TreatmentPrograms, SaltTableReadsNullYieldsAsZero)
{
    // The row has NULL in the description and in every other yield column. Each NULL yield reads
    // as 0, while CA, CL and NA keep 1, 3 and 5.
    Database db = Database::openMemory();
    db.exec(QStringLiteral("CREATE TABLE SALTS (NAME TEXT, DESCR TEXT, CA REAL, CO3 REAL, CL REAL, MG REAL, "
                           "NA REAL, SO4 REAL);"
                           "INSERT INTO SALTS VALUES ('Odd', NULL, 1, NULL, 3, NULL, 5, NULL);"));
    const SaltTable salts = ReadSaltTable(db);
    ASSERT_EQ(salts.Count(), 1);
    EXPECT_EQ(salts.Yields[0], Ions(1, 0, 3, 0, 5, 0));
}
