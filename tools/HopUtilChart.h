#pragma once
// The plot of the hop utilisation window: utilisation (0 to 40 %) against boil time
// (0 to 90 minutes) by Tinseth, Rager and Garetz for one boil gravity. Each curve is 30
// straight segments joining its values every 3 minutes.
#include <QLine>
#include <QWidget>
#include <array>

class HopUtilChart : public QWidget
{
    Q_OBJECT
public:
    explicit HopUtilChart(QWidget *parent = nullptr);

    // Moves the 90 segments to the curves of this boil gravity.
    void SetGravity(double boilGravity);

    // Axis lines: Line1 the utilisation axis at time 0, bottom to top; Line2 the time
    // axis at 0 %, left to right. Positions in the chart's own pixels.
    QLine Line1, Line2;
    // Segments 0-29 Tinseth, 30-59 Rager, 60-89 Garetz; segment k of a curve joins its
    // points at 3k and 3k + 3 minutes.
    std::array<QLine, 90> lineGraph{};

    // Horizontal position of a boil time and vertical position of a utilisation.
    int TimeX(double minutes) const;
    int UtilizationY(double percent) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlaceAxes();
    double m_gravity = 1.1;
};

// The colours of the three curves, in curve order.
extern const std::array<QColor, 3> HopCurveColors;
