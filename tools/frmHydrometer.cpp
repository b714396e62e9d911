/*
 * Builds the hydrometer correction window: an actual reading and temperature on the left, and on
 * the right an editable calibration temperature list and a read-only result. RecalculateReading
 * runs when focus leaves any of the three inputs (eventFilter) or when the user picks a list item
 * (activated). Each show made by the program empties the inputs and the result and restores the
 * first calibration item. m_busy stops recalculation while the dialog clears the boxes and while
 * focus goes back to a refused box.
 */
#include "tools/frmHydrometer.h"

#include "core/Scales.h"
#include "editor/QuantityEntry.h"
#include "platform/NumberText.h"
#include "tools/FieldFocus.h"
#include "tools/ToolFormulas.h"
#include "tools/ToolWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

frmHydrometer::frmHydrometer(QWidget *parent) : QDialog(parent)
{
    InitToolWindow(*this, "frmHydrometer", "Hydrometer Correction");

    fraActual = new QGroupBox(QStringLiteral("Actual Reading"), this);
    fraActual->setObjectName(QStringLiteral("fraActual"));
    txtActRead = new QLineEdit(fraActual);
    txtActRead->setObjectName(QStringLiteral("txtActRead"));
    txtActTemp = new QLineEdit(fraActual);
    txtActTemp->setObjectName(QStringLiteral("txtActTemp"));
    auto *actual = new QFormLayout(fraActual);
    actual->addRow(QStringLiteral("Actual Reading"), txtActRead);
    actual->addRow(QStringLiteral("Actual Temperature"), txtActTemp);

    fraCorrected = new QGroupBox(QStringLiteral("Corrected Reading"), this);
    fraCorrected->setObjectName(QStringLiteral("fraCorrected"));
    cmbCalTemp = new QComboBox(fraCorrected);
    cmbCalTemp->setObjectName(QStringLiteral("cmbCalTemp"));
    cmbCalTemp->setEditable(true);
    cmbCalTemp->setInsertPolicy(QComboBox::NoInsert);
    // The chosen or typed text itself is what RecalculateReading parses with ParseTemperature, so
    // a typed temperature works the same as a list item.
    cmbCalTemp->addItems({QStringLiteral("60.0 F (15.6 C)"), QStringLiteral("20.0 C (68.0 F)")});
    txtCalRead = new QLineEdit(fraCorrected);
    txtCalRead->setObjectName(QStringLiteral("txtCalRead"));
    txtCalRead->setReadOnly(true);
    // Without focus the result is skipped by Tab and never sends the focus-out that triggers a
    // recalculation.
    txtCalRead->setFocusPolicy(Qt::NoFocus);
    // The result sits on the dialog's background: it is no input.
    QPalette result = txtCalRead->palette();
    result.setColor(QPalette::Base, palette().color(QPalette::Window));
    txtCalRead->setPalette(result);
    auto *corrected = new QFormLayout(fraCorrected);
    corrected->addRow(QStringLiteral("Calibration Temperature"), cmbCalTemp);
    corrected->addRow(QStringLiteral("Corrected Reading"), txtCalRead);
    for (QFormLayout *form : {actual, corrected})
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Sized to fit a sample of the widest result text, plus 24 px for the frame and margins.
    txtCalRead->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("1.000 (00.000\u00B0 Plato)")) + 24);

    cmdEscape = AddOutOfSightCloseButton(*this, "cmdEscape", "Close", false);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(fraActual);
    layout->addWidget(fraCorrected);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The tab chain covers only the three inputs, in the order reading, temperature, calibration.
    setTabOrder(txtActRead, txtActTemp);
    setTabOrder(txtActTemp, cmbCalTemp);

    for (QWidget *box :
         {static_cast<QWidget *>(txtActRead), static_cast<QWidget *>(txtActTemp), static_cast<QWidget *>(cmbCalTemp)})
        box->installEventFilter(this);
    connect(cmbCalTemp, &QComboBox::activated, this, [this] { RecalculateReading(); });
}

void frmHydrometer::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        m_busy = true; // choosing the first item recalculates nothing on the emptied inputs
        txtActTemp->clear();
        txtActRead->clear();
        cmbCalTemp->setCurrentIndex(0);
        // Puts the first item's text back into the edit field, replacing any temperature typed
        // during the last opening.
        cmbCalTemp->setEditText(cmbCalTemp->itemText(0));
        txtCalRead->clear();
        m_busy = false;
        // Each opening starts with the cursor in the actual reading.
        txtActRead->setFocus();
    }
    QDialog::showEvent(event);
}

bool frmHydrometer::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QWidget *>(watched);
    // LeavesBox decides whether the focus really leaves the box. Only then are the inputs read.
    if (box && event->type() == QEvent::FocusOut && LeavesBox(box, event))
        RecalculateReading();
    return QDialog::eventFilter(watched, event);
}

void frmHydrometer::RecalculateReading()
{
    if (m_busy)
        return;
    m_busy = true;
    // Each input in turn: a refused one keeps its text, gets the focus back and ends the
    // recalculation; the guard stays on until that focus move is over.
    const auto read = [this](QWidget *box, const QString &text, auto parse, double &value) {
        if (!TakeQuantity(parse(text), value)) {
            GiveFocusBack(box, [this] { m_busy = false; });
            return false;
        }
        if (text.trimmed().isEmpty()) {
            m_busy = false;
            return false;
        }
        return true;
    };
    double actualF = 0, reading = 0, calibrationF = 0;
    // The inputs are read in the order temperature, reading, calibration, and the first one that
    // stops the read leaves the later ones unread.
    if (!read(txtActTemp, txtActTemp->text(), ParseTemperature, actualF)
        || !read(txtActRead, txtActRead->text(), ParseGravity, reading)
        || !read(cmbCalTemp, cmbCalTemp->currentText(), ParseTemperature, calibrationF))
        return;
    // Both temperatures come in as Fahrenheit values, as their names show, and CorrectedReading
    // works from the reading and those two.
    const double corrected = CorrectedReading(reading, actualF, calibrationF);
    // Shows the corrected gravity and its Plato equivalent from SGToPlato, each in the "0.##0"
    // format.
    txtCalRead->setText(NumberText::Format(corrected, u"0.##0") + QStringLiteral(" (")
                        + NumberText::Format(SGToPlato(corrected), u"0.##0\u00B0 Plato)"));
    m_busy = false;
}
