/*
 * Builds the shared new-value dialog from a Kind description and defines the four concrete dialogs
 * as Kind literals. ValidateNewValue checks the typed text in two places: when the box loses focus
 * to anything but OK or Cancel, through the event filter, and again on OK. A refused text is
 * replaced by m_acceptedText, and the box regains focus with its text selected. OK stores the
 * value and the check-box states and clears the cancelled flag before accept. The subclasses only
 * expose these results under their own names.
 */
#include "tools/NewValueDialogs.h"

#include "core/FancyLabel.h"
#include "core/SharedRoutines.h"
#include "core/UnitWords.h"
#include "editor/QuantityEntry.h"
#include "platform/MessageBox.h"
#include "tools/FieldFocus.h"
#include "tools/ToolWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <limits>

namespace {

constexpr double NoMinimum = -std::numeric_limits<double>::infinity();

void Tell(QWidget *parent, const char *message)
{
    MsgBox(QString::fromLatin1(message), vbOKOnly, QStringLiteral("Invalid Entry"), parent);
}

// A parser without messages of its own, with the message the dialog shows for it.
std::function<bool(const QString &, double &)> Silent(bool (*recognise)(QString, double &), const char *message)
{
    // Adapts a parser that only reports success to the Kind::parse rule that a refusing parser
    // shows its own message.
    return [recognise, message](const QString &text, double &value) {
        if (recognise(text, value))
            return true;
        Tell(nullptr, message);
        return false;
    };
}

bool CarbonationText(QString text, double &value)
{
    return IsCarbonationText(text, value);
}

QCheckBox *MakeCheckBox(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

bool IsCarbonationText(const QString &text, double &value)
{
    if (IsCO2Volumes(text, value))
        return true;
    // "2.45 volumes", as the document shows a carbonation, reads as "2.45 vols".
    static const QRegularExpression volumes(QStringLiteral("\\bVOLUMES?\\b"));
    // Upper-cases the text and turns a whole word VOLUME or VOLUMES into VOLS. This second try
    // runs only after the text as typed was refused.
    return IsCO2Volumes(text.toUpper().replace(volumes, QStringLiteral("VOLS")), value);
}

NewValueDialog::NewValueDialog(const Kind &kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    InitToolWindow(*this, kind.windowName, kind.title);

    lblCurCaption = new QLabel(QString::fromLatin1(kind.curCaption), this);
    lblCurCaption->setObjectName(QStringLiteral("lblCurCaption"));
    lblCurValue = new QLabel(this);
    lblCurValue->setObjectName(QString::fromLatin1(kind.curLabel));
    lblNewCaption = new QLabel(QString::fromLatin1(kind.newCaption), this);
    lblNewCaption->setObjectName(QStringLiteral("lblNewCaption"));
    txtNewValue = new QLineEdit(this);
    txtNewValue->setObjectName(QString::fromLatin1(kind.newBox));
    lblNewCaption->setBuddy(txtNewValue);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto *fields = new QGridLayout;
    fields->addWidget(lblCurCaption, 0, 0);
    fields->addWidget(lblCurValue, 0, 1);
    fields->addWidget(lblNewCaption, 1, 0);
    fields->addWidget(txtNewValue, 1, 1);
    fields->setColumnMinimumWidth(1, 150);
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    // The separator and check boxes exist only for kinds that ask for a box. Otherwise
    // FancyLabel1, chkScaleBV and chkPreserveIBU stay null, which the tab-order loop and
    // OKButton_Click both allow for.
    if (kind.scaleBoilVolumeBox || kind.preserveIbuBox) {
        FancyLabel1 = new FancyLabel(this);
        FancyLabel1->setObjectName(QStringLiteral("FancyLabel1"));
        left->addSpacing(4);
        left->addWidget(FancyLabel1);
        if (kind.scaleBoilVolumeBox)
            left->addWidget(chkScaleBV = MakeCheckBox(this, "chkScaleBV", "Scale Boil Volume"));
        if (kind.preserveIbuBox)
            left->addWidget(chkPreserveIBU = MakeCheckBox(this, "chkPreserveIBU", "Preserve IBUs"));
    }
    left->addStretch();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    txtNewValue->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    // The box has no text yet, so a refusal before any accepted value empties it.
    m_acceptedText = txtNewValue->text();
    QWidget *previous = txtNewValue;
    // Chains the tab order from the box through whichever check boxes exist to OK and then Cancel,
    // skipping null pointers.
    for (QWidget *next : {static_cast<QWidget *>(chkScaleBV), static_cast<QWidget *>(chkPreserveIBU),
                          static_cast<QWidget *>(OKButton), static_cast<QWidget *>(CancelButton)}) {
        if (next) {
            setTabOrder(previous, next);
            previous = next;
        }
    }
}

void NewValueDialog::SetCurrentValue(const QString &text)
{
    lblCurValue->setText(text);
}

bool NewValueDialog::ValidateNewValue()
{
    const QString text = txtNewValue->text();
    // A blank box passes without touching m_newValue or m_acceptedText; OKButton_Click deals with
    // blank text itself.
    if (TrimBlanks(text).isEmpty())
        return true;
    double value = 0.0;
    // Any message for this refusal has already been shown by parse.
    if (!m_kind.parse(text, value))
        return false;
    // The minimum rule applies only when a message is set. frmResizeRecipe sets none, so any
    // parsed size passes. In frmChangeOG, 0.998 falls below 1.0 and shows the gravity message.
    if (m_kind.belowMinimum && value < m_kind.minimum) {
        Tell(this, m_kind.belowMinimum);
        return false;
    }
    m_newValue = value;
    m_acceptedText = text;
    return true;
}

void NewValueDialog::Refuse(bool fromFocusOut)
{
    txtNewValue->setText(m_acceptedText);
    // During FocusOut the focus move is still under way, so setting the focus at once would be
    // overridden; GiveFocusBack defers it. From OK, the focus can be taken back at once.
    if (fromFocusOut) {
        GiveFocusBack(txtNewValue);
    } else {
        txtNewValue->setFocus(Qt::OtherFocusReason);
        txtNewValue->selectAll();
    }
}

void NewValueDialog::OKButton_Click()
{
    // Blank text on OK shows no message and keeps the dialog open, with the focus back in the box.
    if (TrimBlanks(txtNewValue->text()).isEmpty()) {
        txtNewValue->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!ValidateNewValue()) {
        Refuse(false);
        return;
    }
    m_cancelled = false;
    // A missing box gives false. Any state other than Unchecked counts as set.
    m_scaleBoilVolume = chkScaleBV && chkScaleBV->checkState() != Qt::Unchecked;
    m_preserveIbu = chkPreserveIBU && chkPreserveIBU->checkState() != Qt::Unchecked;
    accept();
}

void NewValueDialog::CancelButton_Click()
{
    m_cancelled = true;
    reject();
}

bool NewValueDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtNewValue && event->type() == QEvent::FocusOut && LeavesBox(txtNewValue, event)) {
        // Moving to OK or Cancel leaves the check to the button: OK validates anyway,
        // and Cancel must not be held up by a message about a value being given up.
        QWidget *next = focusWidget();
        if (next != OKButton && next != CancelButton && !ValidateNewValue())
            Refuse(true);
    }
    // Always forwards the event, so the FocusOut still reaches the line edit.
    return QDialog::eventFilter(watched, event);
}

// Volume text goes through ParseVolume and TakeQuantity. NoMinimum with a null message turns the
// minimum rule off, and both check boxes are shown.
frmResizeRecipe::frmResizeRecipe(QWidget *parent)
    : NewValueDialog({"frmResizeRecipe", "Resize Recipe", "Current Size:", "lblCurSize", "New Size:", "txtNewSize",
                      [](const QString &text, double &value) { return TakeQuantity(ParseVolume(text), value); },
                      NoMinimum, nullptr, true, true},
                     parent)
{}

// Gravity must be at least 1.0, and only the Preserve IBUs box is shown.
frmChangeOG::frmChangeOG(QWidget *parent)
    : NewValueDialog({"frmChangeOG", "Change Strength", "Current Original Gravity:", "lblCurOG",
                      "New Original Gravity:", "txtNewOG",
                      [](const QString &text, double &value) { return TakeQuantity(ParseGravity(text), value); }, 1.0,
                      "Gravity cannot be less than 1.0 (0 deg. Plato)", false, true},
                     parent)
{}

// Silent supplies the invalid-entry message for IsIBU. A parsed value below 0 gets the
// positive-value message instead.
frmChangeIBU::frmChangeIBU(QWidget *parent)
    : NewValueDialog({"frmChangeIBU", "Change Bitterness", "Current IBUs:", "lblCurIBU", "New IBUs:", "txtNewIBU",
                      Silent(IsIBU, "Please enter a valid IBU value"), 0.0, "Please enter a positive IBU value", false,
                      false},
                     parent)
{}

frmChangeCO2::frmChangeCO2(QWidget *parent)
    : NewValueDialog({"frmChangeCO2", "Change Carbonation", "Current CO2 Amount:", "lblCurCO2",
                      "New CO2 Amount:", "txtNewCO2", Silent(CarbonationText, "Please enter a valid carbonation value"),
                      0.0, "Please enter a positive carbonation value", false, false},
                     parent)
{}
