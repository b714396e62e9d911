#pragma once
// The unit converter: choose a quantity type, type a number into any unit's box, and
// every other box shows it in its own unit at once. Stores nothing.
#include <QDialog>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmConvertUnits : public QDialog
{
    Q_OBJECT
public:
    explicit frmConvertUnits(QWidget *parent = nullptr);

    QLabel *labelType = nullptr;
    QComboBox *cmbType = nullptr; // the items' indexes are the UnitType codes
    QGroupBox *Frame1 = nullptr;
    std::array<QLineEdit *, 9> Text{}; // Text1 ... Text9
    std::array<QLabel *, 9> Label{};   // Label1 ... Label9
    QPushButton *cmdCancel = nullptr;  // out of sight: Enter and Esc close the window

    // Relabels the boxes for the chosen type and empties the ones it shows.
    void cmbType_Click();
    // Converts the number in box (1 to 9) into every other box the type shows; on a text
    // that is no plain number it says so when showMessages is set, and converts nothing.
    void ConvertFromBox(int box, bool showMessages);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int BoxOf(const QObject *object) const;

    bool m_converting = false;
    QString m_lastText;
};
