#pragma once
// The detail pop-ups of the document window's "More Info" buttons: read-only windows
// explaining the strength, the bitterness and the final volume of a recipe. The caller
// sets the inputs, then shows the window; the figures are computed as it opens. A figure
// without a value (a quotient by zero) shows as a dash.
#include "editor/DetailPopups.h"

#include <QDialog>

class FancyLabel;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;

// Shared frame: rows of captions and figures above a "Close" button (also Esc).
class DetailWindow : public QDialog
{
    Q_OBJECT
public:
    // Fills the figures from the inputs; showing the window does it too.
    virtual void Calculate() = 0;
    QPushButton *cmdClose = nullptr;

protected:
    DetailWindow(const char *windowName, const char *title, QWidget *parent);
    // A caption and its figure on the next row; `indent` moves the caption right.
    QLabel *AddRow(const char *caption, const char *name, bool indent = false);
    QGridLayout *Rows() const { return m_rows; }
    void showEvent(QShowEvent *event) override;

private:
    QGridLayout *m_rows = nullptr;
};

class frmStrengthDetails : public DetailWindow
{
    Q_OBJECT
public:
    explicit frmStrengthDetails(QWidget *parent = nullptr);
    double OG = 0.0; // specific gravity
    double FG = 0.0;

    QLabel *lblOE, *lblAE, *lblRE, *lblAA, *lblRA, *lblAW, *lblAV, *lblCC, *lblFP;
    void Calculate() override;
};

class frmHopDetails : public DetailWindow
{
    Q_OBJECT
public:
    explicit frmHopDetails(QWidget *parent = nullptr);
    double OG = 0.0; // specific gravity
    double bu = 0.0; // IBU

    QLabel *lblBU, *lblGU, *lblRatio;
    QSlider *sliderBalance; // an indicator only: 0 malty, 1000 bitter
    void Calculate() override;
};

class frmFinalVolDetails : public DetailWindow
{
    Q_OBJECT
public:
    explicit frmFinalVolDetails(QWidget *parent = nullptr);
    double TotalVolume = 0.0; // US gallons
    double Dilutions = 0.0;   // US gallons
    double FinalVolume = 0.0; // US gallons
    double OG = 0.0;          // specific gravity
    double FG = 0.0;

    QLabel *lblTotalVol, *lblXferLosses, *lblDilution, *lblFinalVolume;
    FancyLabel *FancyLabel1;
    QLabel *lblNumberBottles, *lblOG, *lblFG, *lblDG, *lblAlcohol, *lblCalories;
    void Calculate() override;
};

// The three pop-ups as the document window's "More Info" buttons show them; the shell
// registers this with SetDetailWindows at start-up.
DetailPopups &DetailDialogPopups();
