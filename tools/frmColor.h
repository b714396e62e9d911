#pragma once
// The colour scale chart: beer colour from pale to black on the SRM scale, the HCU scale
// or both, with a row of value labels above the picture and one below.
#include <QDialog>
#include <array>

class QLabel;
class QRadioButton;

class frmColor : public QDialog
{
    Q_OBJECT
public:
    explicit frmColor(QWidget *parent = nullptr);

    std::array<QRadioButton *, 3> optScale{}; // "SRM Scale", "HCU Scale", "Both Scales"
    std::array<QLabel *, 3> Image1{};         // one picture per scale, all on one rectangle
    std::array<QLabel *, 2> Label1{};         // captions above and below the labels
    std::array<QLabel *, 22> lblVal{};        // value labels: the top row, then the bottom one

    // Shows the scale of that code (0 SRM, 1 HCU, 2 both), every label placed anew.
    void optScale_Click(int index);

protected:
    // Every opening starts on the SRM scale.
    void showEvent(QShowEvent *event) override;
    // Only the title-bar button closes the window: Esc does nothing.
    void keyPressEvent(QKeyEvent *event) override;
};
