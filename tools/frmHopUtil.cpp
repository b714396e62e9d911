/*
 * Builds the hop utilisation window: a vertical gravity slider with a printed scale, a
 * HopUtilChart with a caption, and a colour legend for the three curves. GravityAt maps the slider
 * position to a specific gravity. Every valueChanged runs Redraw, which hands that gravity to the
 * chart and rewrites the caption. SetBoilGravityText places the slider through StartPosition from
 * a document's text before the window shows.
 */
#include "tools/frmHopUtil.h"

#include "platform/NumberText.h"
#include "tools/HopUtilChart.h"
#include "tools/ToolWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

namespace {

// One position per 0.001 of gravity, which gives 250 steps from 1.000 to 1.250.
constexpr int SliderMax = 250;
// Position 150 gives GravityAt = 1 + (250 − 150)/1000 = 1.100.
constexpr int NoDocumentPosition = 150;

double GravityAt(int position)
{
    // Position 0 gives 1.250 and position 250 gives 1.000, so the gravity falls as the position
    // grows.
    return 1.0 + (SliderMax - position) / 1000.0;
}

QWidget *LegendEntry(const QColor &color, const char *caption, QWidget *parent)
{
    auto *entry = new QWidget(parent);
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    auto *swatch = new QLabel(entry);
    swatch->setFixedSize(12, 12);
    swatch->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;").arg(color.name()));
    row->addWidget(swatch);
    row->addWidget(new QLabel(QString::fromLatin1(caption), entry));
    return entry;
}

} // namespace

frmHopUtil::frmHopUtil(QWidget *parent) : QDialog(parent)
{
    InitToolWindow(*this, "frmHopUtil", "Hop Utilization Graphs");

    fraSlider = new QGroupBox(this);
    fraSlider->setObjectName(QStringLiteral("fraSlider"));
    auto *sliderTitle = new QLabel(QStringLiteral("Specific Gravity of Boiling Wort"), fraSlider);
    sliderTitle->setWordWrap(true);
    sliderTitle->setFixedWidth(120);
    sliderTitle->setFont(BoldFont(font()));
    sliderTitle->setAlignment(Qt::AlignCenter);
    Slider1 = new QSlider(Qt::Vertical, fraSlider);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(0, SliderMax);
    Slider1->setInvertedAppearance(true); // 0 at the top
    Slider1->setInvertedControls(true);   // so that the up key moves it up
    Slider1->setSingleStep(1);
    // A page step of 10 moves 0.010 of gravity, the same distance as one tick.
    Slider1->setPageStep(10);
    Slider1->setTickInterval(10);
    Slider1->setTickPosition(QSlider::TicksRight);
    Slider1->setMinimumHeight(260);
    auto *scale = new QVBoxLayout;
    // Stretches between the six marks spread them evenly along the slider, one mark for every
    // 0.050, which is 50 positions.
    const char *const marks[] = {"1.250", "1.200", "1.150", "1.100", "1.050", "1.000"};
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            scale->addStretch();
        scale->addWidget(new QLabel(QString::fromLatin1(marks[i]), fraSlider));
    }
    auto *sliderRow = new QHBoxLayout;
    sliderRow->addWidget(Slider1);
    sliderRow->addLayout(scale);
    auto *sliderBox = new QVBoxLayout(fraSlider);
    sliderBox->addWidget(sliderTitle);
    sliderBox->addLayout(sliderRow, 1);

    fraGraph = new HopUtilChart(this);
    lblGraph = new QLabel(this);
    lblGraph->setObjectName(QStringLiteral("lblGraph"));
    lblGraph->setFont(BoldFont(font()));
    lblGraph->setAlignment(Qt::AlignCenter);
    auto *legend = new QHBoxLayout;
    legend->addStretch();
    const char *const curves[] = {"Tinseth", "Rager", "Garetz"};
    for (int i = 0; i < 3; ++i)
        legend->addWidget(LegendEntry(HopCurveColors[size_t(i)], curves[i], this));
    legend->addStretch();
    auto *chart = new QVBoxLayout;
    chart->addWidget(lblGraph);
    chart->addWidget(fraGraph, 1);
    chart->addLayout(legend);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(fraSlider);
    layout->addLayout(chart, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Slider1, &QSlider::valueChanged, this, [this] { Redraw(); });
    Slider1->setValue(NoDocumentPosition);
    // Redraw is also called directly, so the chart and caption are set even if setValue emitted no
    // change.
    Redraw();
}

// Text that is no number starts at 150 (1.100). A gravity above 1.25 goes to the top and one below
// 1.0 to the bottom. Otherwise, 1.048 gives 250 − 48 = 202, and GravityAt(202) is 1.048 again;
// nearbyint absorbs the floating error in (bg − 1.0) × 1000.
int frmHopUtil::StartPosition(const QString &boilGravityText)
{
    double bg = 0;
    if (!NumberText::TryParse(boilGravityText, bg))
        return NoDocumentPosition;
    if (bg > 1.25)
        return 0;
    if (bg < 1.0)
        return SliderMax;
    return int(std::nearbyint(SliderMax - (bg - 1.0) * 1000.0)); // halves to the even number
}

void frmHopUtil::SetBoilGravityText(const QString &text)
{
    Slider1->setValue(StartPosition(text));
    // setValue emits nothing when the position is already there, so Redraw is called explicitly.
    Redraw();
}

void frmHopUtil::Redraw()
{
    const double sg = GravityAt(Slider1->value());
    fraGraph->SetGravity(sg);
    // The gravity is shown with three decimals, matching the slider's 0.001 steps.
    lblGraph->setText(QStringLiteral("Hop Utilization for SG = ") + NumberText::Format(sg, u"0.000")
                      + QLatin1Char(' '));
}
