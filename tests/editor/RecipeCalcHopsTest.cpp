// Bitterness of hop rows by the three methods, given and alpha-acid amounts, dry hops,
// and the IBU total on a document window.
#include "RecipeCalcTestDoc.h"

#include <QAction>

#include <limits>

class RecipeCalcHops : public RecipeCalcDocTest
{
protected:
    // Index 0, 1 and 2 select the Tinseth, Rager and Garetz buttons, and the ASSERT checks that
    // the method constants match this order. A failing ASSERT returns from this helper only, and
    // the test goes on.
    void UseMethod(int method)
    {
        QRadioButton *options[] = {Inside(doc)->optTinseth, Inside(doc)->optRager, Inside(doc)->optGaretz};
        Inside(doc)->SetOption(options[method]);
        ASSERT_EQ(CurrentIBUMethod(Doc()), method);
    }
    // Column 7 holds each hop row's IBU and, in the closing row, the total.
    double IBUOf(int row) const { return Inside(doc)->gridHops->ValueMatrix(row, 7); }
    QString IBUText(int row) const { return Inside(doc)->gridHops->TextMatrix(row, 7); }
};

TEST_F(RecipeCalcHops, TheCommonRowByEachMethod)
{
    // 1 oz of 5 % hops, 60 minutes, 5 gal, boil gravity 1.050, extraction constant 1.0.
    struct Case {
        const char *what;
        int method;
        int form;
        bool sock;
        double bg;
        double ibu;
    };
    // Pellet (form 0) is the base. Leaf (form 2) and a sock each lower the figure, and Rager gives
    // less at the heavier 1.070 boil.
    const Case cases[] = {
        {"Tinseth pellet", IBUTinseth, 0, false, 1.050, 19.87},
        {"Tinseth leaf", IBUTinseth, 2, false, 1.050, 17.28},
        {"Tinseth pellet in sock", IBUTinseth, 0, true, 1.050, 17.88},
        {"Rager", IBURager, 0, false, 1.050, 19.06},
        {"Rager at 1.070", IBURager, 0, false, 1.070, 17.33},
        {"Garetz", IBUGaretz, 0, false, 1.050, 17.22},
    };
    for (const Case &c : cases) {
        // A new document per case, so the single hop row is also the whole total.
        doc = std::make_unique<frmDocument>();
        SetCommonBoil(c.bg);
        UseMethod(c.method);
        const int r = AddHop(5, c.form, c.sock, "1 oz", "1", 60);
        CalcHopRowIBU(Doc(), Inside(doc)->gridHops, r, false);
        EXPECT_NEAR(IBUOf(r), c.ibu, 0.005) << c.what;
        // The cell holds the full-precision text; the total is read back from it.
        EXPECT_GT(IBUText(r).size(), 6) << c.what;
        EXPECT_EQ(Total(Inside(doc)->gridHops, 7), IBUText(r)) << c.what;
    }
}

TEST_F(RecipeCalcHops, AmountKindsAndDryHops)
{
    SetCommonBoil();
    const int ounces = AddHop(5, 0, false, "1 oz", "1", 60);
    // "A5" is 5 AAUs, the same as 1 oz at 5 %, so it must match the ounce row exactly.
    const int aau = AddHop(-1, 0, false, "5 AAU", "A5", 60);    // AA% may be empty
    const int given = AddHop(-1, 2, true, "20 IBU", "I20", -1); // needs only the amount
    const int dry = AddHop(5, 0, false, "1 oz", "1", 60, true);
    const int noTime = AddHop(5, 0, false, "1 oz", "1", -1);
    const int noAA = AddHop(-1, 0, false, "1 oz", "1", 60);
    // Rows that are dry hopped, or lack a time or an alpha acid, stay empty. The total is the
    // ounce row, the AAU row and the given 20: 2 x 19.87 + 20.
    RecalcAllHops(Doc());
    EXPECT_NEAR(IBUOf(ounces), 19.87, 0.005);
    EXPECT_DOUBLE_EQ(IBUOf(aau), IBUOf(ounces));
    EXPECT_EQ(IBUText(given), "20");
    EXPECT_EQ(IBUText(dry), "");
    EXPECT_EQ(IBUText(noTime), "");
    EXPECT_EQ(IBUText(noAA), "");
    EXPECT_NEAR(Inside(doc)->IBUValue, 2 * IBUOf(ounces) + 20, 1e-9);

    // A given bitterness is still nothing when dry hopped or without a boil gravity.
    Inside(doc)->gridHops->SetCellChecked(given, 5, flexChecked);
    CalcHopRowIBU(Doc(), Inside(doc)->gridHops, given, false);
    EXPECT_EQ(IBUText(given), "");
    Inside(doc)->gridHops->SetCellChecked(given, 5, flexUnchecked);
    // An empty boil gravity text empties every row, given ones too, along with the total and the
    // field. It also disables the details button and leaves ChangeBitterness unset.
    Inside(doc)->txtBG->setText("");
    RecalcAllHops(Doc());
    EXPECT_EQ(IBUText(given), "");
    EXPECT_EQ(IBUText(ounces), "");
    EXPECT_EQ(Total(Inside(doc)->gridHops, 7), "");
    EXPECT_EQ(Inside(doc)->txtIBU->text(), "");
    EXPECT_FALSE(Inside(doc)->cmdIBUDetails->isEnabled());
    EXPECT_FALSE(host.ChangeBitterness);
}

TEST_F(RecipeCalcHops, TotalShowsWholeIBUAndKeepsTheFullValue)
{
    SetCommonBoil();
    AddHop(-1, 0, false, "19.86825 IBU", "I19.86825", -1);
    RecalcAllHops(Doc());
    // The field rounds 19.86825 to a whole 20 while IBUValue keeps the full value.
    EXPECT_EQ(Inside(doc)->txtIBU->text(), "20");
    EXPECT_DOUBLE_EQ(Inside(doc)->IBUValue, 19.86825);
    EXPECT_TRUE(Inside(doc)->cmdIBUDetails->isEnabled());
    // A non-empty total enables the details button and sets the host's ChangeBitterness flag.
    EXPECT_TRUE(host.ChangeBitterness);
}

TEST_F(RecipeCalcHops, AllRowsEmptyGiveAnEmptyTotal)
{
    SetCommonBoil();
    // Rows with neither alpha acid, amount nor time.
    AddHop(-1, 0, false, "", "", -1);
    AddHop(-1, 0, false, "", "", -1);
    RecalcAllHops(Doc());
    EXPECT_EQ(Total(Inside(doc)->gridHops, 7), "");
    EXPECT_EQ(Inside(doc)->txtIBU->text(), "");
    EXPECT_FALSE(Inside(doc)->cmdIBUDetails->isEnabled());
}

TEST_F(RecipeCalcHops, ExtractionConstantMultipliesTheComputedRowsOnly)
{
    SetCommonBoil();
    SetHopExtraction("2", 2.0);
    const int r = AddHop(5, 0, false, "1 oz", "1", 60);
    const int given = AddHop(-1, 0, false, "20 IBU", "I20", -1);
    RecalcAllHops(Doc());
    // The constant of 2 doubles the computed 19.87, but the given 20 IBU is not multiplied.
    EXPECT_NEAR(IBUOf(r), 2 * 19.87, 0.01);
    EXPECT_EQ(IBUText(given), "20");
}

TEST_F(RecipeCalcHops, HopFormCodeOutsideTheListCountsAsPellet)
{
    SetCommonBoil();
    const int pellet = AddHop(5, 0, false, "1 oz", "1", 60);
    const int high = AddHop(5, 7, false, "1 oz", "1", 60);
    const int negative = AddHop(5, -3, false, "1 oz", "1", 60);
    const int empty = AddHop(5, 0, false, "1 oz", "1", 60);
    // Clearing the form data leaves no code at all. This row, like the codes 7 and -3, must give
    // exactly the pellet row's text.
    Inside(doc)->gridHops->SetCellData(empty, 2, QVariant());
    RecalcAllHops(Doc());
    for (int r : {high, negative, empty})
        EXPECT_EQ(IBUText(r), IBUText(pellet)) << r;
}

TEST_F(RecipeCalcHops, UnusableTotalVolumeEmptiesTheComputedRows)
{
    // A fresh document for each of zero, infinity and NaN as the total volume. Both the ounce row
    // and the AAU row must end empty.
    for (double bad : {0.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        doc = std::make_unique<frmDocument>();
        SetCommonBoil();
        SetTotalVol("5 gal", bad);
        const int r = AddHop(5, 0, false, "1 oz", "1", 60);
        const int a = AddHop(-1, 0, false, "5 AAU", "A5", 60);
        RecalcAllHops(Doc());
        EXPECT_EQ(IBUText(r), "") << bad;
        EXPECT_EQ(IBUText(a), "") << bad;
        EXPECT_EQ(Inside(doc)->txtIBU->text(), "") << bad;
    }
}

TEST_F(RecipeCalcHops, OriginalGravityCascadeRecalculatesTheHops)
{
    SetTotalVol("5 gal", 5.0);
    SetBoilVol("5 gal", 5.0);
    const int grain = AddFermentable(Inside(doc)->gridExtract, 10, 25, 2); // 50 points
    const int hop = AddHop(5, 0, false, "1 oz", "1", 60);
    // Only the extract row's points are computed by hand; RecalcGravityAndColor has to carry on
    // into the hops. Worked: 10 x 25 / 5 = 50 points, and with equal boil and total volumes the
    // boil gravity is 1.050, so the hop gives the common 19.87.
    CalcRowPoints(Doc(), Inside(doc)->gridExtract, grain, false, false);
    RecalcGravityAndColor(Doc());
    ASSERT_EQ(Inside(doc)->txtBG->text(), "1.050");
    EXPECT_NEAR(IBUOf(hop), 19.87, 0.005);
    EXPECT_EQ(Inside(doc)->txtIBU->text(), "20");
}
