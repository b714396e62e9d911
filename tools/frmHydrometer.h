#pragma once
// Hydrometer correction: a reading taken at one temperature, corrected to what the
// instrument reads at its calibration temperature. Reads and writes no recipe.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class frmHydrometer : public QDialog
{
    Q_OBJECT
public:
    explicit frmHydrometer(QWidget *parent = nullptr);

    QGroupBox *fraActual = nullptr;
    QLineEdit *txtActRead = nullptr; // gravity, SG or Plato
    QLineEdit *txtActTemp = nullptr; // no unit: degrees Fahrenheit
    QGroupBox *fraCorrected = nullptr;
    QComboBox *cmbCalTemp = nullptr;  // list items, or a typed temperature
    QLineEdit *txtCalRead = nullptr;  // the result, read-only
    QPushButton *cmdEscape = nullptr; // out of sight: Esc closes the window

    // Reads the three inputs and shows the corrected reading; an empty or refused input
    // stops it, a refused one with its message and the focus back in that box.
    void RecalculateReading();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_busy = false;
};
