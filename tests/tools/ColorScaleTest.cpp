// The colour scales: the gradient pictures pass through the scale's colours under its
// labels, and the window lays out each scale's labels over its picture.
#include "ToolWindowTest.h"

#include "platform/Twips.h"
#include "tools/ColorScalePictures.h"
#include "tools/frmColor.h"

#include <QLabel>
#include <QRadioButton>

namespace {

// One expected colour: which scale, where across the picture as a fraction of its width, and the
// RGB expected in that column.
struct Sample {
    int scale;
    double fraction;
    QRgb rgb;
};

TEST(ColorScalePictures, PassThroughTheScaleColoursUnderTheirLabels)
{
    const Sample samples[] = {
        {ScaleSRM, 0.0, qRgb(255, 255, 255)},   {ScaleSRM, 0.1, qRgb(255, 202, 87)},
        {ScaleSRM, 0.2, qRgb(208, 83, 0)},      {ScaleSRM, 0.5, qRgb(73, 4, 0)},
        {ScaleSRM, 1.0, qRgb(42, 0, 0)},        {ScaleHCU, 0.1, qRgb(116, 24, 0)},
        {ScaleHCU, 0.6, qRgb(37, 0, 0)},        {ScaleHCU, 1.0, qRgb(0, 0, 0)},
        {ScaleBoth, 0.09, qRgb(255, 234, 149)}, {ScaleBoth, 0.36, qRgb(172, 53, 0)},
        {ScaleBoth, 0.72, qRgb(67, 1, 0)},      {ScaleBoth, 1.0, qRgb(1, 0, 0)},
    };
    for (const Sample &s : samples) {
        const QImage picture = ColorScalePicture(s.scale);
        const int column = ScalePictureColumn(s.fraction, picture.width());
        // The pixel is read at row 40, inside the 75-row height. Both sides go through QColor,
        // which treats a QRgb as opaque, so only red, green and blue are compared.
        EXPECT_EQ(QColor(picture.pixel(column, 40)), QColor(s.rgb)) << "scale " << s.scale << " at " << s.fraction;
    }
}

TEST(ColorScalePictures, AreColumnsOfOneColourFromWhiteToTheirDarkEdge)
{
    const struct {
        int scale, width;
        QRgb rightEdge;
    } pictures[] = {{ScaleSRM, 300, qRgb(41, 0, 0)}, {ScaleHCU, 300, qRgb(0, 0, 0)}, {ScaleBoth, 235, qRgb(0, 0, 0)}};
    for (const auto &p : pictures) {
        const QImage picture = ColorScalePicture(p.scale);
        EXPECT_EQ(picture.size(), QSize(p.width, 75));
        EXPECT_EQ(QColor(picture.pixel(0, 0)), QColor(Qt::white));
        EXPECT_EQ(QColor(picture.pixel(p.width - 1, 74)), QColor(p.rightEdge));
        // The value starts at 256, above any 8-bit red, so the first column always passes. After
        // that, red may stay level but never rise from left to right.
        int previousRed = 256;
        for (int x = 0; x < picture.width(); ++x) {
            // Compares raw QRgb values, so each column must be exactly one colour from top to
            // bottom.
            EXPECT_EQ(picture.pixel(x, 0), picture.pixel(x, 74)) << x;
            EXPECT_LE(qRed(picture.pixel(x, 0)), previousRed) << "darkens steadily at " << x;
            previousRed = qRed(picture.pixel(x, 0));
        }
    }
}

class ColorWindow : public ::testing::Test
{
protected:
    void SetUp() override { ShowActive(window); }

    // Returns the texts of count labels in lblVal starting at first. The top row comes first, then
    // the bottom row: for SRM, Row(0, 11) is the top and Row(11, 11) the bottom.
    QStringList Row(int first, int count) const
    {
        QStringList texts;
        for (int i = first; i < first + count; ++i)
            texts << window.lblVal[size_t(i)]->text();
        return texts;
    }

    frmColor window;
};

TEST_F(ColorWindow, OpensOnTheSRMScale)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Color Scale"));
    EXPECT_TRUE(window.optScale[0]->isChecked());
    EXPECT_EQ(window.Label1[0]->text(), QStringLiteral("SRM"));
    EXPECT_EQ(window.Label1[1]->text(), QStringLiteral("SRM"));
    const QStringList srm{"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"};
    EXPECT_EQ(Row(0, 11), srm);
    EXPECT_EQ(Row(11, 11), srm);
    EXPECT_TRUE(window.Image1[0]->isVisible());
    EXPECT_FALSE(window.Image1[1]->isVisible());
    EXPECT_FALSE(window.Image1[2]->isVisible());
}

TEST_F(ColorWindow, EveryScalePlacesAllItsLabelsAfresh)
{
    // Through all three and back, so that no label keeps a place from an earlier scale.
    for (int scale : {ScaleBoth, ScaleHCU, ScaleSRM, ScaleBoth}) {
        // Scale constants index optScale, Image1 and lblVal-based layouts alike, so clicking
        // optScale[scale] shows Image1[scale].
        window.optScale[size_t(scale)]->click();
        const ScaleLabels labels = ColorScaleLabels(scale);
        const QRect picture = window.Image1[size_t(scale)]->geometry();
        EXPECT_TRUE(window.Image1[size_t(scale)]->isVisible());
        // The picture's place is the twip constants converted to pixels, the same for every scale.
        EXPECT_EQ(picture, QRect(TwipsToPixelsX(ScalePictureLeft), TwipsToPixelsY(ScalePictureTop),
                                 TwipsToPixelsX(ScalePictureWidth), TwipsToPixelsY(ScalePictureHeight)));
        // The split changes by scale (11 and 11 for SRM, 12 and 10 for Both), but the total is
        // always 22. ASSERT stops before lblVal is read past that count.
        ASSERT_EQ(labels.top.size() + labels.bottom.size(), 22);
        size_t i = 0;
        for (const QList<ScaleLabel> *row : {&labels.top, &labels.bottom}) {
            for (const ScaleLabel &l : *row) {
                const QLabel *label = window.lblVal[i++];
                EXPECT_EQ(label->text(), QString::number(l.value));
                // Within one pixel of the converted centre, to allow for twip-to-pixel rounding.
                const int centre = TwipsToPixelsX(ScaleLabelCentreTwips(l.fraction));
                EXPECT_NEAR(label->geometry().center().x(), centre, 1) << "label " << i - 1;
                // Top labels must end at or above the picture's top edge; bottom labels must start
                // at or below its bottom edge.
                if (row == &labels.top)
                    EXPECT_LE(label->geometry().bottom(), picture.top()) << "label " << i - 1;
                else
                    EXPECT_GE(label->geometry().top(), picture.bottom()) << "label " << i - 1;
            }
        }
    }
}

TEST_F(ColorWindow, EscapeDoesNotCloseAndReopeningStartsOnSRM)
{
    window.optScale[ScaleHCU]->click();
    // Escape is sent to the radio button that has focus, and the window must stay open.
    QTest::keyClick(window.optScale[ScaleHCU], Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    window.close();
    ShowActive(window);
    // Reopened after choosing HCU, the window is back on SRM.
    EXPECT_TRUE(window.optScale[ScaleSRM]->isChecked());
    EXPECT_EQ(window.Label1[0]->text(), QStringLiteral("SRM"));
    EXPECT_TRUE(window.Image1[ScaleSRM]->isVisible());
}

TEST_F(ColorWindow, BothScalesPutHCUAboveAndSRMBelow)
{
    window.optScale[ScaleBoth]->click();
    EXPECT_EQ(window.Label1[0]->text(), QStringLiteral("HCU"));
    EXPECT_EQ(window.Label1[1]->text(), QStringLiteral("SRM"));
    EXPECT_EQ(Row(0, 12), QStringList({"0", "3", "8", "14", "21", "28", "36", "47", "90", "161", "230", "300"}));
    EXPECT_EQ(Row(12, 10), QStringList({"0", "3", "6", "9", "12", "15", "17", "21", "34", "50"}));
    // SRM 6 stands under HCU 8, and the SRM row ends under HCU 161, each within 0.01 of the span.
    const int near = TwipsToPixelsX(0.01 * (ScalePictureWidth - 60)) + 1;
    // lblVal[14] is bottom label 14 - 12 = 2, "6", and lblVal[2] is top label "8"; likewise
    // lblVal[21] is the last bottom label, "50", and lblVal[9] is top "161".
    EXPECT_NEAR(window.lblVal[14]->geometry().center().x(), window.lblVal[2]->geometry().center().x(), near);
    EXPECT_NEAR(window.lblVal[21]->geometry().center().x(), window.lblVal[9]->geometry().center().x(), near);
}

} // namespace
