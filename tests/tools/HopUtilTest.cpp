// The hop utilisation chart: where the slider starts, the caption, and the curves.
#include "ToolWindowTest.h"

#include "tools/HopUtilChart.h"
#include "tools/ToolFormulas.h"
#include "tools/frmHopUtil.h"

#include <QLabel>
#include <QSlider>

namespace {

TEST(HopUtil, StartsAtTheDocumentsBoilGravity)
{
    const struct {
        const char *text; // nullptr: no document window
        int position;
    } cases[] = {{nullptr, 150}, {"", 150},   {"n/a", 150}, {"1.3", 0},      {"0.99", 250},
                 {"1.052", 198}, {"1.25", 0}, {"1.0", 250}, {"1.0625", 188}, {"1.1875", 62}};
    for (const auto &c : cases) {
        frmHopUtil window;
        if (c.text)
            window.SetBoilGravityText(QString::fromLatin1(c.text));
        EXPECT_EQ(window.Slider1->value(), c.position) << (c.text ? c.text : "no document");
    }
}

TEST(HopUtil, CaptionNamesTheSlidersGravity)
{
    frmHopUtil window;
    ShowActive(window);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Hop Utilization Graphs"));
    EXPECT_EQ(window.lblGraph->text(), QStringLiteral("Hop Utilization for SG = 1.100 "));
    window.Slider1->setValue(198);
    EXPECT_EQ(window.lblGraph->text(), QStringLiteral("Hop Utilization for SG = 1.052 "));
    QTest::keyClick(window.Slider1, Qt::Key_PageDown); // ten steps towards the bottom
    EXPECT_EQ(window.Slider1->value(), 208);
    EXPECT_EQ(window.lblGraph->text(), QStringLiteral("Hop Utilization for SG = 1.042 "));
}

TEST(HopUtil, CurvesJoinTheUtilizationsEveryThreeMinutes)
{
    frmHopUtil window;
    window.SetBoilGravityText(QStringLiteral("1.050"));
    ShowActive(window);
    const HopUtilChart &chart = *window.fraGraph;
    for (int curve = 0; curve < 3; ++curve) {
        const int first = curve * 30;
        // From the time axis at 0 minutes to 90 minutes at the right end, without gaps.
        EXPECT_EQ(chart.lineGraph[size_t(first)].p1(), chart.Line2.p1()) << curve;
        EXPECT_EQ(chart.lineGraph[size_t(first + 29)].p2().x(), chart.Line2.x2()) << curve;
        for (int k = 0; k < 29; ++k)
            EXPECT_EQ(chart.lineGraph[size_t(first + k)].p2(), chart.lineGraph[size_t(first + k + 1)].p1());
    }
    // The point at 60 minutes is segment 20's start.
    const HopUtilizations at60 = CalcUtilizations(1.050, 60);
    EXPECT_EQ(chart.lineGraph[20].p1(), QPoint(chart.TimeX(60), chart.UtilizationY(at60.tinseth)));
    EXPECT_EQ(chart.lineGraph[50].p1().y(), chart.UtilizationY(at60.rager));
    EXPECT_EQ(chart.lineGraph[80].p1().y(), chart.UtilizationY(at60.garetz));
    // Garetz stays on the time axis up to 5 minutes.
    EXPECT_EQ(chart.lineGraph[61].p1().y(), chart.Line2.y1());
    EXPECT_LT(chart.lineGraph[62].p1().y(), chart.Line2.y1());

    // 0 % is the time axis, 40 % the top of the utilisation axis, linear between.
    EXPECT_EQ(chart.UtilizationY(0), chart.Line1.y1());
    EXPECT_EQ(chart.UtilizationY(-5), chart.Line1.y1());
    EXPECT_EQ(chart.UtilizationY(40), chart.Line1.y2());
    EXPECT_EQ(chart.TimeX(45), (chart.Line2.x1() + chart.Line2.x2() + 1) / 2);

    // Moving the slider moves the curves.
    const QLine before = chart.lineGraph[20];
    window.Slider1->setValue(0);
    EXPECT_GT(chart.lineGraph[20].p1().y(), before.p1().y()); // lower utilisation at 1.250
}

TEST(HopUtil, EscapeCloses)
{
    frmHopUtil window;
    ShowActive(window);
    QTest::keyClick(window.Slider1, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
