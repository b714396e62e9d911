/*
 * Read-only windows that lay out captioned figures for strength, bitterness and final volume.
 * DetailWindow builds a two-column grid, a Close button and the AddRow helper. Each subclass adds
 * its rows in its constructor and fills them in Calculate from its public inputs, through the
 * formulas of ToolFormulas. showEvent runs Calculate whenever the program shows the window, so
 * callers set the inputs first and then show it. Any figure that is not finite is shown as a
 * single en dash.
 */
#include "tools/DetailWindows.h"

#include "core/FancyLabel.h"
#include "core/Scales.h"
#include "platform/NumberText.h"
#include "platform/SystemServices.h"
#include "tools/ToolFormulas.h"
#include "tools/ToolWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>
#include <initializer_list>

namespace {

// The text for any figure without a finite value.
const QString Dash = QStringLiteral("\u2013");

// Stops at the first NaN or infinity; an empty list counts as finite.
bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Only a finite value reaches NumberText, so an infinite or NaN value never becomes number text.
QString Figure(double value, QStringView pattern)
{
    return std::isfinite(value) ? NumberText::Format(value, pattern) : Dash;
}

// "11.899° Plato (1.048)"
QString GravityText(double plato, double sg)
{
    // If either figure is not finite, the whole pair becomes one dash rather than half a figure.
    if (!AllFinite({plato, sg}))
        return Dash;
    return NumberText::Format(plato, u"0.##0") + QStringLiteral("\u00B0 Plato (") + NumberText::Format(sg, u"0.##0")
           + QLatin1Char(')');
}

QString Calories(double calories)
{
    // The words after the digits are part of the pattern itself.
    return Figure(calories, u"0 per 12 fl.oz.");
}

} // namespace

// The fixed size constraint makes the window take exactly the size its rows need, and it cannot be
// resized.
DetailWindow::DetailWindow(const char *windowName, const char *title, QWidget *parent) : QDialog(parent)
{
    InitToolWindow(*this, windowName, title);
    m_rows = new QGridLayout;
    m_rows->setHorizontalSpacing(12);
    // A minimum width for the figure column, so captions stay put whatever the figures' lengths.
    m_rows->setColumnMinimumWidth(1, 160);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Not an auto-default, so Return does not press Close.
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_rows);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Each call takes the grid's current row count as the new row, so rows appear in call order. Only
// the figure label is named and returned; the caption is anonymous.
QLabel *DetailWindow::AddRow(const char *caption, const char *name, bool indent)
{
    const int row = m_rows->rowCount();
    auto *label = new QLabel(QString::fromUtf8(caption), this);
    // An indent of 24 pixels sets a caption under the one above.
    label->setIndent(indent ? 24 : 0);
    auto *figure = new QLabel(this);
    figure->setObjectName(QString::fromLatin1(name));
    figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_rows->addWidget(label, row, 0);
    m_rows->addWidget(figure, row, 1);
    return figure;
}

void DetailWindow::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Only a show from the program recalculates.
    if (!event->spontaneous())
        Calculate();
    QDialog::showEvent(event);
}

frmStrengthDetails::frmStrengthDetails(QWidget *parent) : DetailWindow("frmStrengthDetails", "Strength Details", parent)
{
    lblOE = AddRow("Original Extract:", "lblOE");
    lblAE = AddRow("Apparent Extract:", "lblAE");
    lblRE = AddRow("Real Extract:", "lblRE");
    lblAA = AddRow("Apparent Attenuation:", "lblAA");
    lblRA = AddRow("Real Attenuation:", "lblRA");
    lblAW = AddRow("Alcohol Content by Weight:", "lblAW");
    lblAV = AddRow("Alcohol Content by Volume:", "lblAV");
    lblCC = AddRow("Calorie Content:", "lblCC");
    lblFP = AddRow("Freezing Point:", "lblFP");
}

// Real extract has no gravity of its own among the inputs, so its gravity is derived from the
// Plato figure through PlatoToSG.
void frmStrengthDetails::Calculate()
{
    const StrengthFigures s = CalcStrength(OG, FG);
    lblOE->setText(GravityText(s.originalExtract, OG));
    lblAE->setText(GravityText(s.apparentExtract, FG));
    lblRE->setText(GravityText(s.realExtract, PlatoToSG(s.realExtract)));
    lblAA->setText(Figure(s.apparentAttenuation, u"0.#0%"));
    lblRA->setText(Figure(s.realAttenuation, u"0.#0%"));
    lblAW->setText(Figure(s.abw, u"0.0%"));
    lblAV->setText(Figure(s.abv, u"0.0%"));
    lblCC->setText(Calories(s.calories));
    // Both freezing points must be finite, or the row shows a dash.
    lblFP->setText(AllFinite({s.freezingPointF, s.freezingPointC})
                       ? NumberText::Format(s.freezingPointF, u"0.0\u00B0 F") + QStringLiteral(" (")
                             + NumberText::Format(s.freezingPointC, u"0.0\u00B0 C") + QLatin1Char(')')
                       : Dash);
}

frmHopDetails::frmHopDetails(QWidget *parent) : DetailWindow("frmHopDetails", "Bitterness Details", parent)
{
    lblBU = AddRow("Bitterness Units:", "lblBU");
    lblGU = AddRow("Gravity Units:", "lblGU");
    lblRatio = AddRow("BU/GU:", "lblRatio");

    sliderBalance = new QSlider(Qt::Horizontal, this);
    sliderBalance->setObjectName(QStringLiteral("sliderBalance"));
    // Ticks every 125 on a 0 to 1000 range divide the bar into eight steps.
    sliderBalance->setRange(0, 1000);
    sliderBalance->setTickPosition(QSlider::TicksBelow);
    sliderBalance->setTickInterval(125);
    sliderBalance->setFocusPolicy(Qt::NoFocus);
    // It shows a position; the user cannot move it.
    sliderBalance->setAttribute(Qt::WA_TransparentForMouseEvents);
    sliderBalance->setMinimumWidth(200);
    auto *balance = new QHBoxLayout;
    balance->addWidget(new QLabel(QStringLiteral("Malty"), this));
    balance->addWidget(sliderBalance, 1);
    balance->addWidget(new QLabel(QStringLiteral("Bitter"), this));
    // The balance row goes straight into the grid after the three figure rows, because it holds a
    // layout, not a single figure label.
    const int row = Rows()->rowCount();
    Rows()->addWidget(new QLabel(QStringLiteral("Balance:"), this), row, 0);
    Rows()->addLayout(balance, row, 1);
}

void frmHopDetails::Calculate()
{
    // The ratio comes from Quotient; when the gravity units give no finite quotient, the ratio
    // shows as a dash.
    const double gu = GravityUnits(OG);
    const double ratio = Quotient(bu, gu);
    lblBU->setText(Figure(bu, u"0.0"));
    lblGU->setText(Figure(gu, u"0.0"));
    lblRatio->setText(Figure(ratio, u"0.##0"));
    // Without gravity units there is no balance to show.
    const bool known = std::isfinite(ratio);
    // Without a finite ratio, the slider rests at 0 and is greyed out so it points to no balance.
    sliderBalance->setValue(known ? BalancePosition(ratio) : 0);
    sliderBalance->setEnabled(known);
}

frmFinalVolDetails::frmFinalVolDetails(QWidget *parent)
    : DetailWindow("frmFinalVolDetails", "Final Volume Details", parent)
{
    lblTotalVol = AddRow("Total Volume", "lblTotalVol");
    lblXferLosses = AddRow("Total Losses", "lblXferLosses", true);
    lblDilution = AddRow("Dilution Additions", "lblDilution", true);
    lblFinalVolume = AddRow("Final Volume", "lblFinalVolume");
    // A separator spanning both columns, between the volumes and the gravities, at least 12 pixels
    // high.
    FancyLabel1 = new FancyLabel(this);
    FancyLabel1->setObjectName(QStringLiteral("FancyLabel1"));
    FancyLabel1->setMinimumHeight(12);
    Rows()->addWidget(FancyLabel1, Rows()->rowCount(), 0, 1, 2);
    lblNumberBottles = AddRow("Number of 12 ounce servings:", "lblNumberBottles");
    lblOG = AddRow("Original Gravity:", "lblOG");
    lblFG = AddRow("Final Gravity:", "lblFG");
    lblDG = AddRow("Diluted Gravity:", "lblDG");
    lblAlcohol = AddRow("Alcohol Content after Dilution:", "lblAlcohol");
    lblCalories = AddRow("Calorie Content after Dilution:", "lblCalories");
}

void frmFinalVolDetails::Calculate()
{
    // Losses, servings and the diluted figures all come from CalcFinalVolume. The three volumes
    // and both gravities are shown as given.
    const FinalVolumeFigures f = CalcFinalVolume(TotalVolume, Dilutions, FinalVolume, OG, FG);
    lblTotalVol->setText(Figure(TotalVolume, u"0.#0 gal."));
    lblXferLosses->setText(Figure(f.losses, u"0.#0 gal."));
    lblDilution->setText(Figure(Dilutions, u"0.#0 gal."));
    lblFinalVolume->setText(Figure(FinalVolume, u"0.#0 gal."));
    lblNumberBottles->setText(Figure(f.servings, u"0.0"));
    // The original and final gravity rows take their Plato figures from the strength part of the
    // same result.
    lblOG->setText(GravityText(f.strength.originalExtract, OG));
    lblFG->setText(GravityText(f.strength.apparentExtract, FG));
    lblDG->setText(GravityText(f.dilutedExtract, f.dilutedGravity));
    // Both alcohol figures must be finite, or the row shows a dash.
    lblAlcohol->setText(AllFinite({f.abvDiluted, f.abwDiluted})
                            ? NumberText::Format(f.abvDiluted, u"0.0") + QStringLiteral("% abv (")
                                  + NumberText::Format(f.abwDiluted, u"0.0") + QStringLiteral("% abw)")
                            : Dash);
    lblCalories->setText(Calories(f.caloriesDiluted));
}

namespace {

// Each call builds a new window on the stack and sets every input before RunModal. Showing is what
// runs Calculate.
class DetailDialogWindows final : public DetailPopups
{
public:
    void ShowFinalVolDetails(QWidget *parent, double TotalVolume, double Dilutions, double FinalVolume, double OG,
                             double FG) override
    {
        frmFinalVolDetails dialog(parent);
        dialog.TotalVolume = TotalVolume;
        dialog.Dilutions = Dilutions;
        dialog.FinalVolume = FinalVolume;
        dialog.OG = OG;
        dialog.FG = FG;
        RunModal(dialog);
    }

    void ShowHopDetails(QWidget *parent, double OG, double bu) override
    {
        frmHopDetails dialog(parent);
        dialog.OG = OG;
        dialog.bu = bu;
        RunModal(dialog);
    }

    void ShowStrengthDetails(QWidget *parent, double OG, double FG) override
    {
        frmStrengthDetails dialog(parent);
        dialog.OG = OG;
        dialog.FG = FG;
        RunModal(dialog);
    }
};

} // namespace

// A function-local static, created on first call; every caller gets the same object.
DetailPopups &DetailDialogPopups()
{
    static DetailDialogWindows windows;
    return windows;
}
