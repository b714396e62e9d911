#pragma once
// Hop utilisation graphs: utilisation against boil time by Tinseth, Rager and Garetz for
// one boil gravity, which a slider moves between 1.000 and 1.250. Changes nothing.
#include <QDialog>

class HopUtilChart;
class QGroupBox;
class QLabel;
class QSlider;

class frmHopUtil : public QDialog
{
    Q_OBJECT
public:
    explicit frmHopUtil(QWidget *parent = nullptr);

    // The active document's boil gravity text, set before showing; the slider starts
    // there. Without a document, or with a text that is no number, it starts at 1.100.
    void SetBoilGravityText(const QString &text);

    QGroupBox *fraSlider = nullptr;
    QSlider *Slider1 = nullptr; // 0 (1.250) at the top to 250 (1.000) at the bottom
    HopUtilChart *fraGraph = nullptr;
    QLabel *lblGraph = nullptr;

    // The slider position a boil gravity starts at.
    static int StartPosition(const QString &boilGravityText);
    // Moves the curves to the slider's gravity and captions the chart.
    void Redraw();
};
