/*
 * Draws the hop utilisation chart in three steps. PlaceAxes fixes the two axis lines from the
 * widget size. SetGravity samples the three formulas at 31 boil times and stores them as 90
 * segments in chart pixels. paintEvent draws the grid, labels, axes and segments from those stored
 * lines. Because the segments hold pixel positions, every resize must recompute them, which
 * PlaceAxes does by calling SetGravity again with the stored gravity.
 */
#include "tools/HopUtilChart.h"

#include "tools/ToolFormulas.h"

#include <QPainter>
#include <cmath>

const std::array<QColor, 3> HopCurveColors = {QColor(192, 0, 0), QColor(0, 128, 0), QColor(0, 0, 192)};

namespace {

// Full scale of each axis: TimeX maps MaxMinutes to the right end, and UtilizationY maps
// MaxPercent to the top end.
constexpr double MaxMinutes = 90.0;
constexpr double MaxPercent = 40.0;

// Room for the axis titles and labels around the plot, in pixels.
constexpr int LeftMargin = 56;
constexpr int RightMargin = 14;
constexpr int TopMargin = 12;
constexpr int BottomMargin = 46;

int Whole(double v)
{
    return int(std::nearbyint(v)); // halves to the even number
}

} // namespace

HopUtilChart::HopUtilChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fraGraph"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Sizing to the 460 by 330 hint before PlaceAxes gives the axes and curves real positions even
    // before the first resize event arrives.
    resize(sizeHint());
    PlaceAxes();
}

QSize HopUtilChart::sizeHint() const
{
    return {460, 330};
}

void HopUtilChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    PlaceAxes();
}

void HopUtilChart::PlaceAxes()
{
    const int left = LeftMargin;
    const int right = width() - RightMargin;
    const int top = TopMargin;
    const int bottom = height() - BottomMargin;
    Line1 = QLine(left, bottom, left, top);
    Line2 = QLine(left, bottom, right, bottom);
    SetGravity(m_gravity);
}

int HopUtilChart::TimeX(double minutes) const
{
    if (minutes <= 0)
        return Line2.x1();
    if (minutes >= MaxMinutes)
        return Line2.x2();
    // Linear between the axis ends. Example at the hinted size: left 56, right 446, so 45 minutes
    // gives 56 + 390 × 45 / 90 = 251.
    return Whole(Line2.x1() + (Line2.x2() - Line2.x1()) * minutes / MaxMinutes);
}

int HopUtilChart::UtilizationY(double percent) const
{
    if (percent <= 0)
        return Line1.y1();
    // Line1 runs upward, so y shrinks as the percent grows. Example at the hinted size: bottom
    // 284, top 12, so 20 % gives 284 + (12 − 284) × 20 / 40 = 148.
    return Whole(Line1.y1() + (Line1.y2() - Line1.y1()) * percent / MaxPercent);
}

void HopUtilChart::SetGravity(double boilGravity)
{
    m_gravity = boilGravity;
    // i runs from 0 to 30, so t takes the values 0, 3, …, 90. Each point ends segment i − 1 and
    // starts segment i of the same curve, so neighbouring segments share an endpoint and each
    // curve is drawn unbroken.
    for (int i = 0; i <= 30; ++i) {
        const double t = 3.0 * i;
        const HopUtilizations u = CalcUtilizations(boilGravity, t);
        const int x = TimeX(t);
        const double values[] = {u.tinseth, u.rager, u.garetz};
        for (int curve = 0; curve < 3; ++curve) {
            const QPoint p(x, UtilizationY(values[curve]));
            if (i > 0)
                lineGraph[size_t(curve * 30 + i - 1)].setP2(p);
            if (i < 30)
                lineGraph[size_t(curve * 30 + i)].setP1(p);
        }
    }
    // Schedules a repaint so that the moved segments show.
    update();
}

void HopUtilChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm = fontMetrics();

    // Dotted grid every 5 % and every 10 minutes, with the axis labels.
    p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    for (int percent = 5; percent <= 40; percent += 5) {
        const int y = UtilizationY(percent);
        p.drawLine(Line2.x1(), y, Line2.x2(), y);
    }
    for (int minutes = 10; minutes <= 90; minutes += 10) {
        const int x = TimeX(minutes);
        p.drawLine(x, Line1.y1(), x, Line1.y2());
    }
    p.setPen(palette().color(QPalette::WindowText));
    for (int percent = 0; percent <= 40; percent += 5) {
        const QString text = QString::number(percent);
        const int y = UtilizationY(percent);
        p.drawText(QRect(Line1.x1() - 30, y - fm.height() / 2, 24, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   text);
    }
    for (int minutes = 10; minutes <= 90; minutes += 10) {
        const int x = TimeX(minutes);
        p.drawText(QRect(x - 20, Line2.y1() + 4, 40, fm.height()), Qt::AlignCenter, QString::number(minutes));
    }
    p.drawText(QRect(Line2.x1(), Line2.y1() + 6 + fm.height(), Line2.x2() - Line2.x1(), fm.height()), Qt::AlignCenter,
               QStringLiteral("Boil Time (minutes)"));
    p.save();
    const int plotMiddleY = (Line1.y1() + Line1.y2()) / 2;
    // Translating to the left margin and then rotating by −90 degrees makes the title read from
    // bottom to top, centred on the plot's middle height.
    p.translate(fm.height() / 2 + 4, plotMiddleY);
    p.rotate(-90);
    p.drawText(QRect(-100, -fm.height() / 2, 200, fm.height()), Qt::AlignCenter, QStringLiteral("Utilization (%)"));
    p.restore();

    // The axes, then the curves over them.
    p.setPen(QPen(palette().color(QPalette::WindowText), 2));
    p.drawLine(Line1);
    p.drawLine(Line2);
    for (int curve = 0; curve < 3; ++curve) {
        p.setPen(QPen(HopCurveColors[size_t(curve)], 2));
        for (int k = 0; k < 30; ++k)
            p.drawLine(lineGraph[size_t(curve * 30 + k)]);
    }
}
