/*
 * Modal, display-only pop-ups that show a text of figures above an OK button. DetailDialog builds
 * the frame. Each subclass formats its public values in DetailText, and showEvent calls Refresh,
 * so values set after construction but before showing appear. DetailDialogWindows answers the
 * DetailPopups calls: it builds the dialog on the stack, copies the arguments into its fields and
 * runs it through RunModal. DetailDialogPopups hands out one static instance.
 */
#include "tools/DetailDialogs.h"

#include "platform/NumberText.h"
#include "platform/SystemServices.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gravities use the "0.000" pattern in all three dialogs, for both OG and FG.
QString Gravity(double sg)
{
    return NumberText::Format(sg, u"0.000");
}

QString Gallons(double gal)
{
    return NumberText::Format(gal, u"0.00") + QStringLiteral(" gal");
}

} // namespace

// The label lets the user select its text with the mouse but not edit it. OK is wired to accept,
// the only way the dialog hands control back.
DetailDialog::DetailDialog(const QString &title, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setModal(true);
    auto *box = new QVBoxLayout(this);
    lblDetails = new QLabel(this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    lblDetails->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->addWidget(lblDetails);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    box->addWidget(buttons);
}

// The text is rebuilt in full from DetailText on each call, so values changed after showing need
// another Refresh.
void DetailDialog::Refresh()
{
    lblDetails->setText(DetailText());
}

// Refreshing before the base handler lets the dialog open with the current figures, not the ones
// from construction.
void DetailDialog::showEvent(QShowEvent *event)
{
    Refresh();
    QDialog::showEvent(event);
}

frmFinalVolDetails::frmFinalVolDetails(QWidget *parent)
    : DetailDialog(QStringLiteral("Final Volume Details"), parent)
{
    setObjectName(QStringLiteral("frmFinalVolDetails"));
}

QString frmFinalVolDetails::DetailText() const
{
    return QStringLiteral("Total Volume: ") + Gallons(TotalVolume) + QStringLiteral("\nDilutions: ")
        + Gallons(Dilutions) + QStringLiteral("\nFinal Volume: ") + Gallons(FinalVolume)
        + QStringLiteral("\nOriginal Gravity: ") + Gravity(OG) + QStringLiteral("\nFinished Gravity: ")
        + Gravity(FG);
}

frmHopDetails::frmHopDetails(QWidget *parent)
    : DetailDialog(QStringLiteral("Bitterness Details"), parent)
{
    setObjectName(QStringLiteral("frmHopDetails"));
}

QString frmHopDetails::DetailText() const
{
    return QStringLiteral("Original Gravity: ") + Gravity(OG) + QStringLiteral("\nBitterness: ")
        + NumberText::Format(bu, u"0.0") + QStringLiteral(" IBU");
}

frmStrengthDetails::frmStrengthDetails(QWidget *parent)
    : DetailDialog(QStringLiteral("Strength Details"), parent)
{
    setObjectName(QStringLiteral("frmStrengthDetails"));
}

QString frmStrengthDetails::DetailText() const
{
    return QStringLiteral("Original Gravity: ") + Gravity(OG) + QStringLiteral("\nFinished Gravity: ")
        + Gravity(FG);
}

namespace {

// Each call builds a new dialog. Its fields must all be set before RunModal, since showing is what
// fills the text.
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
