// The water-treatment programs, the choice of answer, and the "Calculate Treatment"
// command on a document window with the reference salts.
#include "ScriptedMessages.h"

#include "editor/UndoStack.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "recipe/LPsimplex.h"
#include "recipe/WaterTreatment.h"
#include "recipe/frmDocument.h"
#include "shell/frmMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int Ca = 0, CO3 = 1, Cl = 2, Mg = 3, Na = 4, SO4 = 5;

IonValues Ions(double ca, double co3, double cl, double mg, double na, double so4)
{
    return {ca, co3, cl, mg, na, so4};
}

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
    ReferenceDb()
    {
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/Maltwright.db");
        const QString copy = dir.filePath(QStringLiteral("Maltwright.db"));
        if (QFile::copy(built, copy))
            db = Database::openExisting(copy);
    }
    QTemporaryDir dir;
    Database db;
};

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

    const IonValues need = Ions(50, 0, 0, 0, 0, 100);
    std::vector<double> g1, g2;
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
    EXPECT_NEAR(g2[0], 2.0, 1e-9);
    // The shortfall objective has no sulfate term: any amount up to the cap is optimal.
    EXPECT_LE(g1[0], 2.0 + 1e-9);
    EXPECT_EQ(ChooseTreatmentAnswer(0, {0.0}, 0, g2, need, salts.Yields), TreatmentAnswer::Fill);
}

TEST(TreatmentPrograms, IterationLimitIsNoAnswer)
{
    const SaltTable salts = Salts({{"Gypsum", Ions(61.5, 0, 0, 0, 0, 147.4)},
                                   {"Calcium Chloride", Ions(72, 0, 127.4, 0, 0, 0)}});
    const IonValues need = Ions(50, 0, 20, 0, 0, 100);
    const TreatmentSolution sol = SolveTreatment(salts, need, 0);
    EXPECT_EQ(sol.ShortfallStatus, LPsimplex::IterationLimit);
    EXPECT_EQ(sol.FillStatus, LPsimplex::IterationLimit);
    EXPECT_EQ(sol.Answer, TreatmentAnswer::None);
    EXPECT_TRUE(sol.GramsPerGallon.empty());

    // One program stopped early, the other optimal: the optimal one is used.
    const std::vector<double> g = {0.1, 0.1};
    EXPECT_EQ(ChooseTreatmentAnswer(2, g, 0, g, need, salts.Yields), TreatmentAnswer::Fill);
    EXPECT_EQ(ChooseTreatmentAnswer(0, g, 2, g, need, salts.Yields), TreatmentAnswer::Shortfall);
    EXPECT_EQ(ChooseTreatmentAnswer(1, g, 1, g, need, salts.Yields), TreatmentAnswer::None);
}

TEST(TreatmentPrograms, ChoiceTakesTheSmallerDeviationAndKeepsShortfallOnATie)
{
    const SaltTable salts = Salts({{"A", Ions(10, 0, 0, 0, 0, 0)}, {"B", Ions(0, 0, 0, 0, 0, 10)}});
    const IonValues need = Ions(10, 0, 0, 0, 0, 10);
    // Deviations: {1,0} -> 10, {0,1} -> 10 (tie), {1,1} -> 0.
    EXPECT_DOUBLE_EQ(TreatmentDeviation(need, salts.Yields, {1, 0}), 10.0);
    EXPECT_EQ(ChooseTreatmentAnswer(0, {1, 0}, 0, {0, 1}, need, salts.Yields), TreatmentAnswer::Shortfall);
    EXPECT_EQ(ChooseTreatmentAnswer(0, {1, 0}, 0, {1, 1}, need, salts.Yields), TreatmentAnswer::Fill);
    EXPECT_EQ(ChooseTreatmentAnswer(0, {1, 1}, 0, {1, 0}, need, salts.Yields), TreatmentAnswer::Shortfall);
}

TEST(TreatmentPrograms, SaltWithoutYieldsMakesFillUnboundedAndShortfallIsUsed)
{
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
    const TreatmentSolution sulfate = SolveTreatment(salts, Ions(0, 0, 0, 0, 0, 80), 1000);
    ASSERT_NE(sulfate.Answer, TreatmentAnswer::None);
    EXPECT_TRUE(PlanTreatmentRows(salts, sulfate.GramsPerGallon, 5.0).empty());
}

TEST(TreatmentPrograms, RowsStartAtOneMilligram)
{
    const SaltTable salts = Salts({{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}});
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
    const struct {
        double grams;
        const char *text;
        double data;
    } cases[] = {
        {1.0625, "1.063 grams", 1.062}, {1.0635, "1.064 grams", 1.064}, {0.0015, "0.002 grams", 0.002},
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
    Database db = Database::openMemory();
    db.exec(QStringLiteral("CREATE TABLE SALTS (NAME TEXT, DESCR TEXT, CA REAL, CO3 REAL, CL REAL, MG REAL, "
                           "NA REAL, SO4 REAL);"
                           "INSERT INTO SALTS VALUES ('Odd', NULL, 1, NULL, 3, NULL, 5, NULL);"));
    const SaltTable salts = ReadSaltTable(db);
    ASSERT_EQ(salts.Count(), 1);
    EXPECT_EQ(salts.Yields[0], Ions(1, 0, 3, 0, 5, 0));
}

// ---- The command ---------------------------------------------------------------------

class CalcTreatmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ref.db.isOpen()) << "the build must put Maltwright.db beside the test program";
        main = std::make_unique<frmMain>();
        SetMainForm(main.get());
        main->DB = &ref.db;
        doc = std::make_unique<frmDocument>();
        SetTotalVol(QStringLiteral("5 gal"));
        // Target water: 50 ppm calcium and 100 ppm sulfate above the (empty) source.
        SetWater(2, 2, QStringLiteral("50"));
        SetWater(2, 7, QStringLiteral("100"));
    }
    void TearDown() override
    {
        doc.reset();
        SetMainForm(nullptr);
        main.reset();
    }

    void SetTotalVol(const QString &text)
    {
        doc->txtTotalVol->setText(text);
        doc->txtTotalVol_LostFocus();
    }
    void SetWater(int row, int col, const QString &text)
    {
        doc->EditStartText = doc->gridWater->TextMatrix(row, col);
        doc->gridWater->SetTextMatrix(row, col, text);
        doc->gridWater_AfterEdit(row, col);
    }
    // A treatment row as the user makes it: insert, choose the salt, type the amount.
    void AddSaltRow(const QString &salt, const QString &amountText, double grams)
    {
        FlexGrid *g = doc->gridTreatment;
        doc->InsertRowForGrid(g);
        const int r = g->Rows() - 1;
        g->SetRow(r);
        doc->EditStartText = g->TextMatrix(r, 0);
        doc->ChangeSalt(salt);
        doc->EditStartText = g->TextMatrix(r, 1);
        g->SetTextMatrix(r, 1, amountText);
        g->SetCellData(r, 1, grams);
        doc->gridTreatment_AfterEdit(r, 1);
    }
    QStringList TreatmentRows() const
    {
        QStringList out;
        const FlexGrid *g = doc->gridTreatment;
        for (int r = g->FixedRows(); r < g->Rows(); ++r)
            out << g->TextMatrix(r, 0) + QLatin1Char('|') + g->TextMatrix(r, 1);
        return out;
    }
    bool TotalBold(int col) const { return doc->gridWater->Data().CellFontBold(5, col); }

    ReferenceDb ref;
    std::unique_ptr<frmMain> main;
    std::unique_ptr<frmDocument> doc;
};

TEST_F(CalcTreatmentTest, ReplacesRowsWithTheProposalAsOneUndoStep)
{
    AddSaltRow(QStringLiteral("Chalk"), QStringLiteral("2 grams"), 2.0);
    const QStringList before = TreatmentRows();
    ASSERT_EQ(before, QStringList{QStringLiteral("Chalk|2 grams")});
    const int steps = doc->EditStack->Position();

    doc->cmdCalcTreatment_Click();

    EXPECT_EQ(TreatmentRows(), QStringList{QStringLiteral("Calcium Sulfate (Anhydrous)|2.682 grams")});
    FlexGrid *g = doc->gridTreatment;
    EXPECT_DOUBLE_EQ(g->CellData(1, 1).toDouble(), 2.682);
    EXPECT_DOUBLE_EQ(g->CellData(1, 2).toDouble(), 77.8); // yields looked up with the name
    // Totals: sulfate 99.98 meets 100, calcium 41.73 falls short of 50, the rest 0 = 0.
    EXPECT_EQ(doc->gridWater->TextMatrix(5, 7), QStringLiteral("99.98"));
    EXPECT_EQ(doc->gridWater->TextMatrix(5, 2), QStringLiteral("41.73"));
    EXPECT_TRUE(TotalBold(7));
    EXPECT_FALSE(TotalBold(2));
    for (int c = 3; c <= 6; ++c)
        EXPECT_TRUE(TotalBold(c)) << c;
    EXPECT_TRUE(doc->Changed);
    EXPECT_TRUE(main->mnuEditDelete->isEnabled());

    ASSERT_EQ(doc->EditStack->Position(), steps + 1) << "the rewrite is one step";
    EXPECT_EQ(doc->EditStack->UndoType(), QStringLiteral("Calculation"));
    doc->Undo();
    EXPECT_EQ(TreatmentRows(), before);
}

TEST_F(CalcTreatmentTest, UndoBringsBackTheTotalsOfTheFormerRows)
{
    AddSaltRow(QStringLiteral("Chalk"), QStringLiteral("2 grams"), 2.0);
    ASSERT_EQ(doc->gridWater->TextMatrix(5, 2), QStringLiteral("42.32")); // 2 g chalk in 5 gal
    doc->cmdCalcTreatment_Click();
    doc->Undo();
    ASSERT_EQ(TreatmentRows(), QStringList{QStringLiteral("Chalk|2 grams")});
    EXPECT_DOUBLE_EQ(doc->gridTreatment->CellData(1, 1).toDouble(), 2.0)
        << "undo must give a restored treatment amount its data (ApplyCellValue for gridTreatment column 1)";
    EXPECT_EQ(doc->gridWater->TextMatrix(5, 2), QStringLiteral("42.32"))
        << "the restored rows must count in the totals again";
}

TEST_F(CalcTreatmentTest, NothingNeededEmptiesTheGrid)
{
    AddSaltRow(QStringLiteral("Gypsum"), QStringLiteral("1 grams"), 1.0);
    SetWater(2, 2, QString());
    SetWater(2, 7, QString());
    doc->cmdCalcTreatment_Click();
    EXPECT_TRUE(TreatmentRows().isEmpty());
    EXPECT_FALSE(main->mnuEditDelete->isEnabled());
}

TEST_F(CalcTreatmentTest, IterationLimitLeavesTheDocumentAlone)
{
    AddSaltRow(QStringLiteral("Chalk"), QStringLiteral("2 grams"), 2.0);
    const QStringList before = TreatmentRows();
    const int steps = doc->EditStack->Position();
    doc->Changed = false;
    main->LPMaxIter = 1;
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("Water Treatment Calculation failed"), vbOK,
                     QStringLiteral("Could not solve Linear Program"));
        doc->cmdCalcTreatment_Click();
    }
    EXPECT_EQ(TreatmentRows(), before);
    EXPECT_EQ(doc->EditStack->Position(), steps);
    EXPECT_FALSE(doc->Changed);
}

TEST_F(CalcTreatmentTest, WithoutTotalVolumeItAsksForOneAndChangesNothing)
{
    AddSaltRow(QStringLiteral("Chalk"), QStringLiteral("2 grams"), 2.0);
    SetTotalVol(QString());
    const QStringList before = TreatmentRows();
    const int steps = doc->EditStack->Position();
    doc->Changed = false;
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("total volume is needed"), vbOK,
                               QStringLiteral("Could not setup Linear Program"));
        doc->cmdCalcTreatment_Click();
    }
    EXPECT_EQ(TreatmentRows(), before);
    EXPECT_EQ(doc->EditStack->Position(), steps);
    EXPECT_FALSE(doc->Changed);
}

TEST_F(CalcTreatmentTest, NoSaltsInTheDatabase)
{
    ref.db.run(QStringLiteral("DELETE FROM SALTS"));
    doc->Changed = false;
    ScriptedMessages boxes;
    boxes.expect(QStringLiteral("Not enough data to calculate water treatment.\r\nCheck Salts tab of Database Setup"),
                 vbOK, QStringLiteral("Could not setup Linear Program"));
    doc->cmdCalcTreatment_Click();
    EXPECT_FALSE(doc->Changed);
}

TEST_F(CalcTreatmentTest, UnreadableSaltsTableIsReportedAndChangesNothing)
{
    ref.db.run(QStringLiteral("DROP TABLE SALTS"));
    doc->Changed = false;
    ScriptedMessages boxes;
    boxes.expectContaining(QStringLiteral("Could not read the treatment salts"), vbOK,
                           QStringLiteral("Could not setup Linear Program"));
    doc->cmdCalcTreatment_Click();
    EXPECT_FALSE(doc->Changed);
}

TEST_F(CalcTreatmentTest, FailedSaltLookUpIsReportedAndClearsTheYields)
{
    AddSaltRow(QStringLiteral("Gypsum"), QStringLiteral("1 grams"), 1.0);
    FlexGrid *g = doc->gridTreatment;
    ASSERT_GT(g->CellData(1, 2).toDouble(), 0.0);
    ref.db.run(QStringLiteral("ALTER TABLE SALTS RENAME TO SALTS_GONE"));
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Could not look up the reference data"), vbOK,
                               QStringLiteral("Database Error"));
        doc->EditStartText = g->TextMatrix(1, 0);
        g->SetTextMatrix(1, 0, QStringLiteral("Epsom Salt"));
        EXPECT_NO_THROW(doc->gridTreatment_AfterEdit(1, 0));
    }
    for (int c = 2; c <= 7; ++c)
        EXPECT_FALSE(g->CellData(1, c).isValid()) << c;
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("Epsom Salt"));
}

// The salts read, the rewrite's first salt look-up fails: the whole rewrite is taken
// back and the grid keeps its rows.
TEST_F(CalcTreatmentTest, DatabaseFailingDuringTheRewriteLeavesTheGridAsItWas)
{
    AddSaltRow(QStringLiteral("Chalk"), QStringLiteral("2 grams"), 2.0);
    const QStringList before = TreatmentRows();
    const QVariant chalkCalcium = doc->gridTreatment->CellData(1, 2);
    ASSERT_GT(chalkCalcium.toDouble(), 0.0);
    const int steps = doc->EditStack->Position();
    doc->Changed = false;

    int selects = 0;
    auto gate = [](void *counter, int action, const char *, const char *, const char *, const char *) {
        if (action != SQLITE_SELECT)
            return SQLITE_OK;
        return ++*static_cast<int *>(counter) == 2 ? SQLITE_DENY : SQLITE_OK; // the rewrite's first look-up
    };
    sqlite3_set_authorizer(ref.db.handle(), gate, &selects);
    {
        ScriptedMessages boxes;
        boxes.expectContaining(QStringLiteral("Water Treatment Calculation failed\r\n"), vbOK,
                               QStringLiteral("Could not solve Linear Program"));
        doc->cmdCalcTreatment_Click();
        ASSERT_EQ(boxes.shown().size(), 1);
    }
    sqlite3_set_authorizer(ref.db.handle(), nullptr, nullptr);
    EXPECT_GT(selects, 1) << "the rewrite looked the salt up";
    EXPECT_EQ(TreatmentRows(), before);
    EXPECT_EQ(doc->gridTreatment->CellData(1, 2), chalkCalcium);
    EXPECT_EQ(doc->EditStack->Position(), steps);
    EXPECT_FALSE(doc->EditStack->CanRedo()) << "the half-done rewrite must not come back by Redo";
    EXPECT_FALSE(doc->Changed);
}
