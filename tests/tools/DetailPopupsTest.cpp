// The detail pop-ups: every figure and format for set inputs, and inputs that leave a
// figure without a value.
#include "ToolWindowTest.h"

#include "tools/DetailWindows.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

// The en dash that the windows show for a figure with no value. The tests below compare label text
// against it.
const QString Dash = QStringLiteral("\u2013");

// Builds the expected text from a UTF-8 literal, so that a degree sign in it compares equal to the
// degree sign in the label text.
QString Degrees(const char *text)
{
    return QString::fromUtf8(text);
}

// No figure of any of the windows may read as a failed computation.
void ExpectNoBrokenFigure(const QWidget &window)
{
    // Checks every QLabel under the window in lower case, so NaN, nan, Inf and inf all count. A
    // failing label is reported by its object name and its text.
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        const QString text = label->text().toLower();
        EXPECT_FALSE(text.contains(QStringLiteral("nan")) || text.contains(QStringLiteral("inf")))
            << label->objectName().toStdString() << ": " << text.toStdString();
    }
}

TEST(DetailPopups, StrengthDetailsShowExtractsAlcoholCaloriesAndFreezingPoint)
{
    frmStrengthDetails window;
    window.OG = 1.048;
    window.FG = 1.012;
    // The inputs are set before showing and the labels are read straight afterwards, so the
    // figures must already be filled in once the window is shown.
    ShowActive(window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Strength Details"));
    EXPECT_EQ(window.lblOE->text(), Degrees("11.899° Plato (1.048)"));
    EXPECT_EQ(window.lblAE->text(), Degrees("3.068° Plato (1.012)"));
    EXPECT_EQ(window.lblRE->text(), Degrees("4.731° Plato (1.019)"));
    EXPECT_EQ(window.lblAA->text(), QStringLiteral("74.21%"));
    EXPECT_EQ(window.lblRA->text(), QStringLiteral("60.24%"));
    EXPECT_EQ(window.lblAW->text(), QStringLiteral("3.7%"));
    EXPECT_EQ(window.lblAV->text(), QStringLiteral("4.7%"));
    EXPECT_EQ(window.lblCC->text(), QStringLiteral("164 per 12 fl.oz."));
    EXPECT_EQ(window.lblFP->text(), Degrees("28.3° F (-2.0° C)"));
}

TEST(DetailPopups, BitternessDetailsPlaceTheBalance)
{
    // At 1.050 the gravity units are 50.0, so 25 gives a ratio of 25 / 50 = 0.500 and slider
    // position 500. A ratio of 0.100 puts the slider at 0 and a ratio of 1.300 puts it at 1000.
    const struct {
        double og, bu;
        const char *gu, *ratio;
        int position;
    } cases[] = {
        {1.050, 25, "50.0", "0.500", 500},
        {1.050, 50, "50.0", "1.000", 875},
        {1.050, 5, "50.0", "0.100", 0},
        {1.050, 65, "50.0", "1.300", 1000},
    };
    for (const auto &c : cases) {
        frmHopDetails window;
        window.OG = c.og;
        window.bu = c.bu;
        ShowActive(window);
        EXPECT_EQ(window.lblGU->text(), QString::fromLatin1(c.gu));
        EXPECT_EQ(window.lblRatio->text(), QString::fromLatin1(c.ratio));
        EXPECT_EQ(window.sliderBalance->value(), c.position) << c.bu;
        EXPECT_TRUE(window.sliderBalance->isEnabled());
    }
}

TEST(DetailPopups, FinalVolumeDetailsReadAsASum)
{
    // Losses are 5.5 + 1 - 6 = 0.50 gal. The bottle count is 6 gal. × 128 fl.oz. / 12 = 64.0. The
    // diluted gravity is 1 + 0.012 × 5 / 6 = 1.010, because 5 gal. of beer is spread over 6.
    frmFinalVolDetails window;
    window.TotalVolume = 5.5;
    window.Dilutions = 1;
    window.FinalVolume = 6;
    window.OG = 1.048;
    window.FG = 1.012;
    ShowActive(window);
    EXPECT_EQ(window.lblTotalVol->text(), QStringLiteral("5.50 gal."));
    EXPECT_EQ(window.lblXferLosses->text(), QStringLiteral("0.50 gal."));
    EXPECT_EQ(window.lblDilution->text(), QStringLiteral("1.00 gal."));
    EXPECT_EQ(window.lblFinalVolume->text(), QStringLiteral("6.00 gal."));
    EXPECT_EQ(window.lblNumberBottles->text(), QStringLiteral("64.0"));
    EXPECT_EQ(window.lblOG->text(), Degrees("11.899° Plato (1.048)"));
    EXPECT_EQ(window.lblFG->text(), Degrees("3.068° Plato (1.012)"));
    EXPECT_EQ(window.lblDG->text(), Degrees("2.562° Plato (1.010)"));
    EXPECT_EQ(window.lblAlcohol->text(), QStringLiteral("3.9% abv (3.1% abw)"));
    EXPECT_EQ(window.lblCalories->text(), QStringLiteral("136 per 12 fl.oz."));
}

TEST(DetailPopups, FinalVolumeWithoutDilutionIsTheUndilutedBeer)
{
    // With no dilution, losses are 0 and the bottle count is 640 / 12 = 53.3. The alcohol and
    // calories equal the undiluted figures from the strength window.
    frmFinalVolDetails window;
    window.TotalVolume = 5;
    window.FinalVolume = 5; // the document passes the total for a blank final volume
    window.OG = 1.048;
    window.FG = 1.012;
    ShowActive(window);
    EXPECT_EQ(window.lblXferLosses->text(), QStringLiteral("0.00 gal."));
    EXPECT_EQ(window.lblNumberBottles->text(), QStringLiteral("53.3"));
    EXPECT_EQ(window.lblDG->text(), window.lblFG->text());
    EXPECT_EQ(window.lblAlcohol->text(), QStringLiteral("4.7% abv (3.7% abw)"));
    EXPECT_EQ(window.lblCalories->text(), QStringLiteral("164 per 12 fl.oz."));

    // Final volume less dilution above the total: no losses, the final volume as given.
    window.Dilutions = 1;
    // Final volume less dilution is 7 - 1 = 6, which is above the total of 5. Losses stay at 0
    // instead of going negative.
    window.FinalVolume = 7;
    // The window is already shown, so Calculate is called directly to refresh the labels.
    window.Calculate();
    EXPECT_EQ(window.lblXferLosses->text(), QStringLiteral("0.00 gal."));
    EXPECT_EQ(window.lblFinalVolume->text(), QStringLiteral("7.00 gal."));
}

// Blank fields reach the windows as 0: they open, and a figure without a value is a dash.
TEST(DetailPopups, FiguresWithoutAValueShowADash)
{
    // A gravity of 1.0 has 0 gravity units, which leaves the ratio without a divisor. The ratio
    // label shows the dash, and the slider sits at 0 and is disabled.
    frmHopDetails hops;
    hops.OG = 1.0;
    hops.bu = 25;
    ShowActive(hops);
    EXPECT_EQ(hops.lblGU->text(), QStringLiteral("0.0"));
    EXPECT_EQ(hops.lblRatio->text(), Dash);
    EXPECT_EQ(hops.sliderBalance->value(), 0);
    EXPECT_FALSE(hops.sliderBalance->isEnabled());

    // At 1.0 both extracts are 0, so the attenuations have nothing to divide by and show the dash.
    frmStrengthDetails strength;
    strength.OG = 1.0;
    strength.FG = 1.0;
    ShowActive(strength);
    EXPECT_EQ(strength.lblAA->text(), Dash);
    EXPECT_EQ(strength.lblRA->text(), Dash);
    ExpectNoBrokenFigure(strength);

    // With every input at 0 there is no volume to share out, so the figures after dilution show
    // the dash.
    frmFinalVolDetails volume; // every input 0
    ShowActive(volume);
    EXPECT_EQ(volume.lblTotalVol->text(), QStringLiteral("0.00 gal."));
    EXPECT_EQ(volume.lblDG->text(), Dash);
    EXPECT_EQ(volume.lblAlcohol->text(), Dash);
    EXPECT_EQ(volume.lblCalories->text(), Dash);
    ExpectNoBrokenFigure(volume);

    frmStrengthDetails zero; // OG and FG 0
    ShowActive(zero);
    ExpectNoBrokenFigure(zero);
}

TEST(DetailPopups, CloseAndEscapeCloseTheWindow)
{
    frmHopDetails window;
    ShowActive(window);
    EXPECT_EQ(window.cmdClose->text(), QStringLiteral("Close"));
    window.cmdClose->click();
    EXPECT_FALSE(window.isVisible());
    // The same window is shown again after Close, so Escape is tried on a window that has been
    // closed once.
    ShowActive(window);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
