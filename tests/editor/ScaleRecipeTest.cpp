// Scaling a whole recipe: a new batch size, strength, bitterness or carbonation, the
// question asked first, and what the document is left with afterwards.
#include "QStringPrinter.h"
#include "RecipeCalcTestDoc.h"
#include "SampleRecipe.h"
#include "ScriptedDialogs.h"

#include "editor/UndoStack.h"
#include "editor/frmCannotUndo.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

namespace {

// Calcium's column in the water and treatment grids.
constexpr int Ca = 2;

// Everything a scaling command may change: every cell's text and data, every field's
// text, the values the document calculates with.
QStringList ScalableState(const frmDocument &doc)
{
    QStringList state;
    // Each grid cell is recorded as its text and data joined by '|', and each line edit by its
    // object name and text, so any change to either shows in a comparison.
    for (const FlexGrid *grid : Inside(doc).Grids())
        for (int r = 0; r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                state << grid->TextMatrix(r, c) + QLatin1Char('|') + grid->CellData(r, c).toString();
    for (const QLineEdit *field : doc.findChildren<QLineEdit *>())
        state << field->objectName() + QLatin1Char('=') + field->text();
    // Seventeen significant digits print a double precisely enough that any change in these values
    // shows.
    for (const double value : {Inside(doc).TotalVolValue, Inside(doc).BoilVolValue, Inside(doc).FinalVolValue,
                               Inside(doc).OGValue, Inside(doc).IBUValue})
        state << QString::number(value, 'g', 17);
    state << Inside(doc).TotalVolText << Inside(doc).BoilVolText << Inside(doc).FinalVolText;
    return state;
}

} // namespace

class ScaleRecipeTest : public RecipeCalcDocTest
{
protected:
    void SetUp() override
    {
        RecipeCalcDocTest::SetUp();
        // Turning the question off lets each scaling command run unasked; the tests of the
        // question turn it back on.
        settings.AskNonUndoableChange = false;
        // Five gallons at 50 points: 12 + 18 from the grains (75 %), 20 from the extract.
        SetTotalVol("5 gal", 5.0);
        SetBoilVol("6 gal", 6.0);
        SetFinalVol("4.5 gal", 4.5);
        SetExtract("75%", 75.0);
        SetFG("1.012", 1.012);
        SetTemp("68 F", 68.0);
        // Worked points: 2 x 40 x 0.75 / 5 = 12 and 3 x 40 x 0.75 / 5 = 18 from the grains, plus
        // 2.5 x 40 / 5 = 20 from the extract.
        pale = AddFermentable(Inside(doc)->gridGrain, 2, 40, 3);
        crystal = AddFermentable(Inside(doc)->gridGrain, 3, 40, 10);
        dme = AddFermentable(Inside(doc)->gridExtract, 2.5, 40, 3);
        bittering = AddHop(5.5, 0, false, QStringLiteral("1.5 oz"), QStringLiteral("1.5"), 60);
        // The aroma hop has no alpha acid and gives its amount as 10 AAUs.
        aroma = AddHop(-1, 0, false, QStringLiteral("10 AAU"), QStringLiteral("A10"), 15);
        FlexGrid *salts = Inside(doc)->gridTreatment;
        // No closing rows in the treatment grid. Gypsum yields 61.5 of calcium per gram per gallon
        // and nothing else.
        gypsum = AddRow(salts, 0);
        SetCell(salts, gypsum, 0, QStringLiteral("Gypsum"), QVariant());
        SetCell(salts, gypsum, 1, QStringLiteral("2.5 grams"), 2.5);
        for (int c = 2; c <= 7; ++c)
            salts->SetCellData(gypsum, c, c == Ca ? 61.5 : 0.0);
        // Source calcium of 20 and target of 80.
        Inside(doc)->gridWater->SetTextMatrix(1, Ca, QStringLiteral("20"));
        Inside(doc)->gridWater->SetTextMatrix(2, Ca, QStringLiteral("80"));
        // The sugar row goes above the priming grid's residual and total rows.
        sugar = AddRow(Inside(doc)->gridPriming, 2);
        SetCell(Inside(doc)->gridPriming, sugar, 0, QStringLiteral("Corn Sugar"), QVariant());
        SetCell(Inside(doc)->gridPriming, sugar, 1, QStringLiteral("91%"), 91.0);
        SetCell(Inside(doc)->gridPriming, sugar, 2, QStringLiteral("3 oz"), 3.0);
        RecalcWholeRecipe(Doc());
        // Something to undo, which the scaling commands take away.
        Inside(doc)->SetOption(Inside(doc)->optRager);
        Inside(doc)->SetOption(Inside(doc)->optTinseth);
        // Changed and host.Save are cleared so the tests can see a scaling command set them again.
        Inside(doc)->Changed = false;
        host.Save = false;
        // The assertions check the setup: 50 points as traced above, a bitterness, a carbonation,
        // and at least one step to undo.
        ASSERT_EQ(Inside(doc)->txtOG->text(), QStringLiteral("1.050"));
        ASSERT_FALSE(Inside(doc)->txtIBU->text().isEmpty());
        ASSERT_FALSE(Inside(doc)->txtCO2->text().isEmpty());
        ASSERT_TRUE(Inside(doc)->EditStack->CanUndo());
    }

    QString Cell(FlexGrid *grid, int row, int col) const { return grid->TextMatrix(row, col); }
    // Row 5 of the water grid holds the calcium the salts add.
    QString Ions() const { return Inside(doc)->gridWater->TextMatrix(5, Ca); }
    // The priming total is in the last row, the residual in the one above it.
    double PrimingCO2Total() const
    {
        return Inside(doc)->gridPriming->ValueMatrix(Inside(doc)->gridPriming->Rows() - 1, 3);
    }
    double Residual() const { return Inside(doc)->gridPriming->ValueMatrix(Inside(doc)->gridPriming->Rows() - 2, 3); }

    // What is left after a command that cannot be undone.
    void ExpectUnundoableEnd()
    {
        // The document counts as changed and the host is asked to save, while the undo stack is
        // emptied and undo and redo are both off.
        EXPECT_TRUE(Inside(doc)->Changed);
        EXPECT_TRUE(host.Save);
        EXPECT_EQ(Inside(doc)->EditStack->Count(), 0);
        EXPECT_FALSE(host.Undo);
        EXPECT_FALSE(host.Redo);
    }

    // Switches to kegging, stores the pressure text and value in row 1, column 0, then solves its
    // volumes and shows them.
    void UseKeg(const QString &pressure, double psi)
    {
        Inside(doc)->SetOption(Inside(doc)->optKeg);
        SetCell(Inside(doc)->gridPressure, 1, 0, pressure, psi);
        CalcKegVolumes(Doc(), false, 0.0);
        ShowCarbonation(Doc());
    }

    // Row indexes of the setup's rows, filled in by SetUp.
    int pale = 0, crystal = 0, dme = 0, bittering = 0, aroma = 0, gypsum = 0, sugar = 0;
    // Answers modal dialogs through onModal, which the question tests set.
    ScriptedDialogs dialogs;
};

TEST_F(ScaleRecipeTest, ResizeDoublesEveryAmountAndKeepsTheFigures)
{
    const QString og = Inside(doc)->txtOG->text(), color = Inside(doc)->txtColor->text(),
                  ibu = Inside(doc)->txtIBU->text();
    const QString co2 = Inside(doc)->txtCO2->text(), abv = Inside(doc)->txtABV->text(), ions = Ions();
    // Arguments: the new total volume, its text, whether the boil volume scales too, and whether
    // hop amounts are changed to keep the bitterness.
    doc->ScaleRecipe(10.0, QStringLiteral("10 gal"), true, false);

    // Twice the volume doubles each amount: 2 to 4, 3 to 6 and 2.5 to 5 lbs, 1.5 to 3 oz, A10 to
    // A20, 2.5 to 5 grams. The rewritten texts end in a period.
    EXPECT_EQ(Cell(Inside(doc)->gridGrain, pale, 1), QStringLiteral("4 lbs."));
    EXPECT_EQ(Inside(doc)->gridGrain->CellData(pale, 1).toDouble(), 4.0);
    EXPECT_EQ(Cell(Inside(doc)->gridGrain, crystal, 1), QStringLiteral("6 lbs."));
    EXPECT_EQ(Cell(Inside(doc)->gridGrain, Inside(doc)->gridGrain->Rows() - 1, 1),
              QStringLiteral("10 lbs.")); // the total
    EXPECT_EQ(Cell(Inside(doc)->gridExtract, dme, 1), QStringLiteral("5 lbs."));
    EXPECT_EQ(Cell(Inside(doc)->gridHops, bittering, 4), QStringLiteral("3 oz."));
    EXPECT_EQ(Inside(doc)->gridHops->CellData(bittering, 4).toString(), QStringLiteral("3"));
    EXPECT_EQ(Cell(Inside(doc)->gridHops, aroma, 4), QStringLiteral("20 AAUs"));
    EXPECT_EQ(Inside(doc)->gridHops->CellData(aroma, 4).toString(), QStringLiteral("A20"));
    EXPECT_EQ(Cell(Inside(doc)->gridTreatment, gypsum, 1), QStringLiteral("5 grams"));
    // The carbonation stays: the sugar follows the final volume, 4.5 to 9.5 gallons.
    EXPECT_EQ(Cell(Inside(doc)->gridPriming, sugar, 2), QStringLiteral("6.33 oz."));

    // The volumes: the total as typed, the final volume keeps its losses.
    EXPECT_EQ(Inside(doc)->txtTotalVol->text(), QStringLiteral("10 gal"));
    EXPECT_EQ(Inside(doc)->TotalVolValue, 10.0);
    // The final volume keeps its 0.5 gal of losses, 10 - 0.5 = 9.5, while the boil volume doubles
    // from 6 to 12.
    EXPECT_EQ(Inside(doc)->txtFinalVol->text(), QStringLiteral("9.5 gal."));
    EXPECT_EQ(Inside(doc)->FinalVolValue, 9.5);
    EXPECT_EQ(Inside(doc)->txtBoilVol->text(), QStringLiteral("12 gal."));

    // Every figure stays the same because amounts and volumes grew alike.
    EXPECT_EQ(Inside(doc)->txtOG->text(), og);
    EXPECT_EQ(Inside(doc)->txtColor->text(), color);
    EXPECT_EQ(Inside(doc)->txtABV->text(), abv);
    EXPECT_EQ(Inside(doc)->txtCO2->text(), co2);
    EXPECT_EQ(Ions(), ions);
    EXPECT_EQ(Inside(doc)->txtIBU->text(), ibu);
    ExpectUnundoableEnd();
}

// A boil volume that stays makes a stronger boil at twice the size, which takes less
// bitterness from the hops; Preserve IBUs gives it back through the hop amounts.
TEST_F(ScaleRecipeTest, ResizeWithoutTheBoilVolumeMayKeepTheBitterness)
{
    for (const bool preserve : {false, true}) {
        // SetUp rebuilds the whole document for each pass.
        SetUp();
        const double ibu = Inside(doc)->IBUValue;
        doc->ScaleRecipe(10.0, QStringLiteral("10 gal"), false, preserve);
        // With false, the boil volume keeps both its field text and its stored text.
        EXPECT_EQ(Inside(doc)->txtBoilVol->text(), QStringLiteral("6 gal"));
        EXPECT_EQ(Inside(doc)->BoilVolText, QStringLiteral("6 gal"));
        if (preserve) {
            // Keeping the bitterness changes the hop amounts and lands within half a percent of
            // the old total.
            EXPECT_NEAR(Inside(doc)->IBUValue, ibu, ibu * 0.005); // amounts rounded to 0.01 oz
            EXPECT_NE(Cell(Inside(doc)->gridHops, bittering, 4), QStringLiteral("3 oz."));
        } else {
            EXPECT_LT(Inside(doc)->IBUValue, ibu);
            EXPECT_EQ(Cell(Inside(doc)->gridHops, bittering, 4), QStringLiteral("3 oz."));
        }
    }
    // A boil volume nobody gave stays blank rather than becoming "0 gal.".
    SetUp();
    SetBoilVol("", 0.0);
    doc->ScaleRecipe(10.0, QStringLiteral("10 gal"), true, false);
    EXPECT_EQ(Inside(doc)->txtBoilVol->text(), QString());
    EXPECT_EQ(Inside(doc)->BoilVolText, QString());
}

TEST_F(ScaleRecipeTest, ResizeKeepsTheCarbonationWhetherBottledOrKegged)
{
    const double bottled = PrimingCO2Total();
    // At 2.5 gal the 0.5 gal of losses leave 2 gal, so the sugar is 3 x 2 / 4.5 = 1.33 oz and the
    // total CO2 is unchanged.
    doc->ScaleRecipe(2.5, QStringLiteral("2.5 gal"), false, false);
    EXPECT_NEAR(PrimingCO2Total(), bottled, 1e-9);
    EXPECT_EQ(Cell(Inside(doc)->gridPriming, sugar, 2), QStringLiteral("1.33 oz.")); // 4.5 to 2 gallons
    EXPECT_EQ(Inside(doc)->txtFinalVol->text(), QStringLiteral("2 gal."));

    SetUp();
    // When kegged, the shown figure comes from the pressure, which stays 12 psi through a resize,
    // while the sugar is left as typed.
    UseKeg(QStringLiteral("12 psi"), 12.0);
    const QString kegged = Inside(doc)->txtCO2->text();
    ASSERT_FALSE(kegged.isEmpty());
    doc->ScaleRecipe(10.0, QStringLiteral("10 gal"), false, false);
    EXPECT_EQ(Inside(doc)->txtCO2->text(), kegged);
    EXPECT_EQ(Cell(Inside(doc)->gridPressure, 1, 0), QStringLiteral("12 psi"));
    EXPECT_EQ(Cell(Inside(doc)->gridPriming, sugar, 2), QStringLiteral("3 oz")); // not used while kegging
    ExpectUnundoableEnd();
}

// The question first: No changes nothing, for each of the four commands; a resize that
// keeps a carbonation asks twice, and No the second time still leaves the whole recipe.
TEST_F(ScaleRecipeTest, NoToTheQuestionLeavesTheWholeRecipeAsItWas)
{
    settings.AskNonUndoableChange = true;
    // ScaleOG takes the target gravity and whether to keep the bitterness; ScaleIBU and ScaleCO2
    // take their target.
    const std::function<void(frmDocument &)> commands[] = {
        [](frmDocument &d) { d.ScaleRecipe(10.0, QStringLiteral("10 gal"), true, true); },
        [](frmDocument &d) { d.ScaleOG(1.060, true); },
        [](frmDocument &d) { d.ScaleIBU(40.0); },
        [](frmDocument &d) { d.ScaleCO2(2.8); },
    };
    for (const auto &command : commands) {
        const QStringList before = ScalableState(*doc);
        const int steps = Inside(doc)->EditStack->Count();
        int asked = 0;
        // Every question is answered No and rejected. Each command must ask exactly once and leave
        // the state, the undo steps and Changed as they were.
        dialogs.onModal = [&](QDialog &d) {
            auto &question = dynamic_cast<frmCannotUndo &>(d);
            EXPECT_EQ(question.windowTitle(), QStringLiteral("Cannot Undo Change - Continue?"));
            ++asked;
            question.cmdNo_Click();
            return int(QDialog::Rejected);
        };
        command(*doc);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(ScalableState(*doc), before);
        EXPECT_EQ(Inside(doc)->EditStack->Count(), steps);
        EXPECT_FALSE(Inside(doc)->Changed);
    }

    // With false the two questions get Yes then No; with true they get Yes twice.
    for (const bool secondAnswer : {false, true}) {
        SetUp();
        settings.AskNonUndoableChange = true;
        const QStringList before = ScalableState(*doc);
        int asked = 0;
        dialogs.onModal = [&](QDialog &d) {
            auto &question = dynamic_cast<frmCannotUndo &>(d);
            if (++asked == 2 && !secondAnswer)
                question.cmdNo_Click();
            else
                question.cmdYes_Click();
            // result() returns what cmdYes_Click or cmdNo_Click set on the dialog.
            return question.result();
        };
        doc->ScaleRecipe(10.0, QStringLiteral("10 gal"), true, true);
        EXPECT_EQ(asked, 2);
        if (secondAnswer) {
            EXPECT_EQ(Cell(Inside(doc)->gridGrain, pale, 1), QStringLiteral("4 lbs."));
            EXPECT_EQ(Cell(Inside(doc)->gridPriming, sugar, 2), QStringLiteral("6.33 oz."));
        } else {
            EXPECT_EQ(ScalableState(*doc), before);
            // After the second No, the setup's undo step is still there.
            EXPECT_TRUE(Inside(doc)->EditStack->CanUndo());
        }
    }
}

TEST_F(ScaleRecipeTest, NotAskingAgainIsHonouredWithinTheSameResize)
{
    settings.AskNonUndoableChange = true;
    int asked = 0;
    dialogs.onModal = [&](QDialog &d) {
        auto &question = dynamic_cast<frmCannotUndo &>(d);
        ++asked;
        // Checking the box before Yes turns the setting off, so the same resize skips its
        // carbonation question.
        question.chkDontShow->setChecked(true);
        question.cmdYes_Click();
        return question.result();
    };
    doc->ScaleRecipe(10.0, QStringLiteral("10 gal"), false, false);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(settings.AskNonUndoableChange);
    // Even unasked, the sugar is still scaled to 6.33 oz.
    EXPECT_EQ(Cell(Inside(doc)->gridPriming, sugar, 2), QStringLiteral("6.33 oz."));
}

TEST_F(ScaleRecipeTest, StrengthMultipliesTheFermentablesAndMayKeepTheBitterness)
{
    const double ibu = Inside(doc)->IBUValue;
    doc->ScaleOG(1.060, false);
    // Going from 1.050 to 1.060 is 60 over 50 points, or 1.2 times: 2 to 2.4, 3 to 3.6 and 2.5 to
    // 3 lbs.
    EXPECT_EQ(Cell(Inside(doc)->gridGrain, pale, 1), QStringLiteral("2.4 lbs."));
    EXPECT_EQ(Cell(Inside(doc)->gridGrain, crystal, 1), QStringLiteral("3.6 lbs."));
    EXPECT_EQ(Cell(Inside(doc)->gridExtract, dme, 1), QStringLiteral("3 lbs."));
    EXPECT_EQ(Inside(doc)->txtOG->text(), QStringLiteral("1.060"));
    // Without keeping the bitterness, the hop text stays exactly as typed, without a period.
    EXPECT_EQ(Cell(Inside(doc)->gridHops, bittering, 4), QStringLiteral("1.5 oz"));
    EXPECT_LT(Inside(doc)->IBUValue, ibu); // a stronger boil takes less from the hops
    ExpectUnundoableEnd();

    SetUp();
    const double hopsBefore = Inside(doc)->IBUValue;
    // Keeping the bitterness rewrites the hop amounts instead.
    doc->ScaleOG(1.060, true);
    EXPECT_EQ(Inside(doc)->txtOG->text(), QStringLiteral("1.060"));
    EXPECT_NEAR(Inside(doc)->IBUValue, hopsBefore, hopsBefore * 0.005); // amounts rounded to 0.01 oz
    EXPECT_NE(Cell(Inside(doc)->gridHops, bittering, 4), QStringLiteral("1.5 oz"));
}

TEST_F(ScaleRecipeTest, AGravityBelowOneOrNoneToScaleChangesNothing)
{
    const QStringList before = ScalableState(*doc);
    {
        ScriptedMessages boxes;
        // A gravity under 1 is refused with this message before anything changes.
        boxes.expect(QStringLiteral("Gravity cannot be less than 1.0 (0 deg. Plato)"), vbOK,
                     QStringLiteral("Invalid Entry"));
        doc->ScaleOG(0.998, false);
    }
    EXPECT_EQ(ScalableState(*doc), before);

    // No bitterness to scale: nothing happens, without a message.
    for (int r = Inside(doc)->gridHops->Rows() - 2; r >= Inside(doc)->gridHops->FixedRows(); --r)
        Inside(doc)->gridHops->RemoveItem(r);
    RecalcAllHops(Doc());
    const QStringList noHops = ScalableState(*doc);
    // With no hops the total is empty, so ScaleIBU does nothing, shows no message and leaves the
    // undo step.
    doc->ScaleIBU(40.0);
    EXPECT_EQ(ScalableState(*doc), noHops);
    EXPECT_TRUE(Inside(doc)->EditStack->CanUndo());
}

TEST_F(ScaleRecipeTest, BitternessScalesEveryKindOfHopAmountAlike)
{
    // One and a half times: 1.5 to 2.25 oz, and A10 to A15.
    doc->ScaleIBU(Inside(doc)->IBUValue * 1.5);
    EXPECT_EQ(Cell(Inside(doc)->gridHops, bittering, 4), QStringLiteral("2.25 oz."));
    EXPECT_EQ(Cell(Inside(doc)->gridHops, aroma, 4), QStringLiteral("15 AAUs"));
    EXPECT_EQ(Inside(doc)->gridHops->CellData(aroma, 4).toString(), QStringLiteral("A15"));
    ExpectUnundoableEnd();
}

TEST_F(ScaleRecipeTest, CarbonationSpreadsOverTheSugarsOrFillsTheFirstOne)
{
    // Two sugars; half their CO2 halves both.
    FlexGrid *grid = Inside(doc)->gridPriming;
    // A second sugar above the closing rows, so the sugar CO2 is split over two rows.
    const int second = AddRow(grid, 2);
    SetCell(grid, second, 0, QStringLiteral("Corn Sugar"), QVariant());
    SetCell(grid, second, 1, QStringLiteral("91%"), 91.0);
    SetCell(grid, second, 2, QStringLiteral("1.5 oz"), 1.5);
    RecalcAllPriming(Doc());
    const double residual = Residual();
    // The target is the residual plus half the sugars' share, so each amount halves: 3 to 1.5 oz
    // and 1.5 to 0.75 oz.
    doc->ScaleCO2(residual + (PrimingCO2Total() - residual) / 2);
    EXPECT_EQ(Cell(grid, sugar, 2), QStringLiteral("1.5 oz."));
    EXPECT_EQ(Cell(grid, second, 2), QStringLiteral("0.75 oz."));
    ExpectUnundoableEnd();

    // No sugar yet: all of it in the first sugar that ferments.
    SetUp();
    // With the first sugar's amount cleared, ScaleCO2 must put the whole needed amount into it.
    SetCell(grid = Inside(doc)->gridPriming, sugar, 2, QString(), QVariant());
    RecalcAllPriming(Doc());
    doc->ScaleCO2(2.4);
    EXPECT_FALSE(Cell(grid, sugar, 2).isEmpty());
    EXPECT_NEAR(PrimingCO2Total(), 2.4, 0.01); // the amount is rounded
    EXPECT_EQ(Inside(doc)->txtCO2->text(), QStringLiteral("2.40 volumes"));
}

TEST_F(ScaleRecipeTest, ACarbonationOutOfReachChangesNothing)
{
    struct Case {
        const char *what;
        std::function<void()> prepare;
        double volumes;
        const char *message;
    };
    // The message shared by the cases the temperature makes impossible.
    const char *temperature = "Desired carbonation impossible with the given temperature.\r\n"
                              "Try again with a higher value.";
    // The cases: 0.1 volumes is below what the residual already gives; a sugar without a
    // fermentable share leaves nothing to scale; 0.5 volumes at 30 F would need a negative
    // pressure.
    const Case cases[] = {
        {"below the residual CO2", [] {}, 0.1, temperature},
        {"no fermentable sugar",
         [this] {
             SetCell(Inside(doc)->gridPriming, sugar, 1, QString(), QVariant());
             SetCell(Inside(doc)->gridPriming, sugar, 2, QString(), QVariant());
             RecalcAllPriming(Doc());
         },
         2.4, "Desired carbonation impossible. Please specify Fermentable% value\r\nfor at least one priming sugar."},
        {"a negative keg pressure",
         [this] {
             SetTemp("30 F", 30.0);
             UseKeg(QStringLiteral("5 psi"), 5.0);
         },
         0.5, temperature},
    };
    // Each case runs on a fresh setup. The error box must appear, and the state and the undo steps
    // must stay.
    for (const Case &c : cases) {
        SetUp();
        c.prepare();
        const QStringList before = ScalableState(*doc);
        const int steps = Inside(doc)->EditStack->Count();
        {
            ScriptedMessages boxes;
            boxes.expect(QString::fromLatin1(c.message), vbOK, QStringLiteral("Error"));
            doc->ScaleCO2(c.volumes);
        }
        EXPECT_EQ(ScalableState(*doc), before) << c.what;
        EXPECT_EQ(Inside(doc)->EditStack->Count(), steps) << c.what;
        // With true the same command runs without any message box, and it still changes nothing.
        doc->ScaleCO2(c.volumes, true); // quietly: no box at all
        EXPECT_EQ(ScalableState(*doc), before) << c.what;
    }
}

// A number that would grow past the largest a double holds is never written as a unit
// without its number (" lbs.", " psi"): the command changes nothing and says why.
TEST_F(ScaleRecipeTest, ACommandWhoseNumbersWouldOverflowChangesNothing)
{
    // A 301-digit text paired with 1e300 as its data.
    const QString huge = QStringLiteral("1") + QString(300, u'0'); // 1e300
    // Resizing 5 gal to 5e10 gal multiplies by 1e10, which pushes 1e300 past the double range.
    const auto resize = [this](bool boilVolume) {
        return [this, boilVolume] { doc->ScaleRecipe(5e10, QStringLiteral("50000000000 gal"), boilVolume, false); };
    };
    struct Case {
        const char *what;
        std::function<void()> prepare, scale;
    };
    // Each case plants one number whose scaled value passes the largest double: a grain, a salt or
    // the boil volume by resize; an extract without points by strength; a dry hop by bitterness;
    // the keg pressure at 1e160 F; or the sugar needed at a share of 1e-308 %.
    const Case cases[] = {
        {"a grain amount resized", [&] { SetCell(Inside(doc)->gridGrain, pale, 1, huge + " lbs", 1e300); },
         resize(false)},
        {"a salt amount resized", [&] { SetCell(Inside(doc)->gridTreatment, gypsum, 1, huge + " grams", 1e300); },
         resize(false)},
        {"the boil volume resized", [&] { SetBoilVol(huge + " gal", 1e300); }, resize(true)},
        {"an extract without points by strength",
         [&] {
             const int row = AddFermentable(Inside(doc)->gridExtract, 0, 0, 0);
             SetCell(Inside(doc)->gridExtract, row, 1, huge + " lbs", 1e300);
         },
         [this] { doc->ScaleOG(1e10, false); }},
        {"a dry hop by bitterness", [&] { AddHop(5.5, 0, false, huge + " oz", huge, -1, true); },
         [this] { doc->ScaleIBU(Inside(doc)->IBUValue * 1e10); }},
        {"the keg pressure",
         [&] {
             SetTemp(QStringLiteral("1") + QString(160, u'0') + " F", 1e160);
             UseKeg(QStringLiteral("10 psi"), 10.0);
         },
         [this] { doc->ScaleCO2(2.5); }},
        {"the priming sugar",
         [&] {
             SetCell(Inside(doc)->gridPriming, sugar, 1, QStringLiteral("0.") + QString(307, u'0') + "1%", 1e-308);
             SetCell(Inside(doc)->gridPriming, sugar, 2, QString(), QVariant());
         },
         [this] { doc->ScaleCO2(2.4); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.prepare();
        // Recalculating after prepare puts the prepared values into the state that is compared.
        RecalcWholeRecipe(Doc());
        const QStringList before = ScalableState(*doc);
        const int steps = Inside(doc)->EditStack->Count();
        {
            ScriptedMessages boxes;
            boxes.expect(QStringLiteral("The new amounts would be too large to hold. The recipe was left as it was."),
                         vbOK, QStringLiteral("Error"));
            // Every case must show this one message, while state and undo steps stay as they were.
            c.scale();
        }
        EXPECT_EQ(ScalableState(*doc), before);
        EXPECT_EQ(Inside(doc)->EditStack->Count(), steps);
    }
}

TEST_F(ScaleRecipeTest, KeggingWritesThePressureForTheLevel)
{
    UseKeg(QStringLiteral("10 psi"), 10.0);
    doc->ScaleCO2(2.8);
    // 2.8 volumes at the setup's 68 F need 32.35 psi.
    EXPECT_EQ(Cell(Inside(doc)->gridPressure, 1, 0), QStringLiteral("32.35 psi")); // at 68 F
    EXPECT_EQ(Inside(doc)->txtCO2->text(), QStringLiteral("2.80 volumes"));
    ExpectUnundoableEnd();
}

// The fields take the scaled texts as accepted: the old value typed again is a change,
// and Esc (or Undo after it) never brings back a text from before the scaling.
TEST_F(ScaleRecipeTest, AfterScalingTheFieldsAcceptTheirNewTexts)
{
    // A line edit only takes focus in an active window, so the test shows it and waits until it is
    // active.
    doc->show();
    doc->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(doc.get()));
    Inside(doc)->SSTab1->setCurrentIndex(0);
    Inside(doc)->txtTotalVol->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), Inside(doc)->txtTotalVol);

    doc->ScaleRecipe(10.0, QStringLiteral("10 gal"), true, false);
    // The stored texts: the total as typed, the derived volumes with a period.
    EXPECT_EQ(Inside(doc)->TotalVolText, QStringLiteral("10 gal"));
    EXPECT_EQ(Inside(doc)->FinalVolText, QStringLiteral("9.5 gal."));
    EXPECT_EQ(Inside(doc)->BoilVolText, QStringLiteral("12 gal."));

    // Esc keeps "10 gal", the text the scaling left, and leaves nothing to undo.
    QTest::keyClick(Inside(doc)->txtTotalVol, Qt::Key_Escape);
    EXPECT_EQ(Inside(doc)->txtTotalVol->text(), QStringLiteral("10 gal"));
    EXPECT_FALSE(Inside(doc)->EditStack->CanUndo());

    const QString og = Inside(doc)->txtOG->text();
    Inside(doc)->txtTotalVol->selectAll();
    QTest::keyClicks(Inside(doc)->txtTotalVol, QStringLiteral("5 gal"));
    QTest::keyClick(Inside(doc)->txtTotalVol, Qt::Key_Return);
    EXPECT_EQ(Inside(doc)->TotalVolValue, 5.0);
    // The same malt in half the volume raises the gravity.
    EXPECT_NE(Inside(doc)->txtOG->text(), og); // twice the malt in the old volume
    ASSERT_TRUE(Inside(doc)->EditStack->CanUndo());
    // Undo returns to the scaled 10 gal and its gravity, not to the setup's 5 gal.
    doc->Undo();
    EXPECT_EQ(Inside(doc)->txtTotalVol->text(), QStringLiteral("10 gal"));
    EXPECT_EQ(Inside(doc)->txtOG->text(), og);
}

TEST_F(ScaleRecipeTest, ShrinkingBelowTheLossesKeepsAPositiveFinalVolume)
{
    const QString co2 = Inside(doc)->txtCO2->text();
    // 0.4 gal is below the 0.5 gal of losses. The final volume instead keeps its ratio, 0.4 x 4.5
    // / 5 = 0.36, and pale becomes 2 x 0.4 / 5 = 0.16 lbs.
    doc->ScaleRecipe(0.4, QStringLiteral("0.4 gal"), false, false);
    EXPECT_EQ(Inside(doc)->txtFinalVol->text(), QStringLiteral("0.36 gal."));
    EXPECT_EQ(Inside(doc)->FinalVolValue, 0.36);
    EXPECT_EQ(Cell(Inside(doc)->gridGrain, pale, 1), QStringLiteral("0.16 lbs."));
    EXPECT_EQ(Inside(doc)->txtCO2->text(), co2);
}

// Amount cells from stored or imported rows may hold a text without its number: the text
// is read as the grid reads it, and one that is no amount at all is left with a message.
TEST_F(ScaleRecipeTest, AmountsWithoutAStoredNumberAreReadFromTheirTextOrLeftAlone)
{
    FlexGrid *hops = Inside(doc)->gridHops;
    // Data is cleared here: "1 oz" and "3 lbs" must be read from their texts, while "a pinch"
    // cannot be.
    SetCell(hops, bittering, 4, QStringLiteral("1 oz"), QVariant());
    SetCell(Inside(doc)->gridTreatment, gypsum, 1, QStringLiteral("a pinch"), QVariant());
    SetCell(Inside(doc)->gridGrain, crystal, 1, QStringLiteral("3 lbs"), QVariant());
    const int given = AddHop(5.5, 0, false, QStringLiteral("20 IBUs"), QStringLiteral("I20"), 60);
    RecalcWholeRecipe(Doc());
    {
        ScriptedMessages boxes;
        boxes.expect(QStringLiteral("These amounts are not numbers and were left as they are:\r\nGypsum: a pinch"),
                     vbOK, QStringLiteral("Amounts Not Scaled"));
        doc->ScaleRecipe(10.0, QStringLiteral("10 gal"), false, false);
    }
    // Doubled from the texts: 1 to 2 oz, with data "2", and 3 to 6 lbs.
    EXPECT_EQ(Cell(hops, bittering, 4), QStringLiteral("2 oz."));
    EXPECT_EQ(hops->CellData(bittering, 4).toString(), QStringLiteral("2"));
    EXPECT_EQ(Cell(Inside(doc)->gridGrain, crystal, 1), QStringLiteral("6 lbs."));
    EXPECT_EQ(Cell(Inside(doc)->gridTreatment, gypsum, 1), QStringLiteral("a pinch"));
    // A bitterness given in IBU stays what it is in a bigger batch.
    EXPECT_EQ(Cell(hops, given, 4), QStringLiteral("20 IBUs"));
    EXPECT_EQ(hops->CellData(given, 4).toString(), QStringLiteral("I20"));

    // The grid members on their own name the cells they leave, too.
    ScriptedMessages boxes;
    boxes.expectContaining(QStringLiteral("Gypsum: a pinch"), vbOK, QStringLiteral("Amounts Not Scaled"));
    // ScaleTreatmentGrid called alone must name the same cell in its message.
    Inside(doc)->ScaleTreatmentGrid(Inside(doc)->gridTreatment, 2.0);
}

// The sample recipe of the benchmark: a resize there and back gives every amount back.
TEST_F(ScaleRecipeTest, ResizingThereAndBackGivesTheSameRecipe)
{
    doc = std::make_unique<frmDocument>();
    FillSampleRecipe(*doc);
    RecalcWholeRecipe(*doc);
    const QString og = Inside(doc)->txtOG->text(), co2 = Inside(doc)->txtCO2->text();
    QStringList amounts;
    // Column 1 data of every grain, extract and treatment row from the first non-fixed row,
    // closing rows included.
    for (FlexGrid *grid : {Inside(doc)->gridGrain, Inside(doc)->gridExtract, Inside(doc)->gridTreatment})
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            amounts << grid->CellData(r, 1).toString();
    // Resizes to 10 gal and back to 5, with the boil volume and the bitterness both kept. The
    // amounts, the gravity and the carbonation must all come back the same.
    doc->ScaleRecipe(10.0, QStringLiteral("10 gal"), true, true);
    EXPECT_EQ(Inside(doc)->txtOG->text(), og);
    doc->ScaleRecipe(5.0, QStringLiteral("5 gal"), true, true);
    QStringList back;
    for (FlexGrid *grid : {Inside(doc)->gridGrain, Inside(doc)->gridExtract, Inside(doc)->gridTreatment})
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            back << grid->CellData(r, 1).toString();
    EXPECT_EQ(back, amounts);
    EXPECT_EQ(Inside(doc)->txtCO2->text(), co2);
}
