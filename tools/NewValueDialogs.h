#pragma once
// The dialogs that ask for a recipe-wide adjustment's new target: batch size, original
// gravity, bitterness and carbonation. Each shows the current value as given, takes the
// new one as text with optional units, validates it when the box is left and on OK, and
// changes nothing itself: the caller reads the members back after it closes.
#include <QDialog>
#include <functional>

class FancyLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class NewValueDialog : public QDialog
{
    Q_OBJECT
public:
    // True from the start until OK succeeds.
    bool Cancelled() const { return m_cancelled; }

    QLabel *lblCurCaption = nullptr;
    QLabel *lblCurValue = nullptr; // lblCurSize, lblCurOG, lblCurIBU or lblCurCO2
    QLabel *lblNewCaption = nullptr;
    QLineEdit *txtNewValue = nullptr;  // txtNewSize, txtNewOG, txtNewIBU or txtNewCO2
    FancyLabel *FancyLabel1 = nullptr; // separator above the check boxes, when there are any
    QCheckBox *chkScaleBV = nullptr;
    QCheckBox *chkPreserveIBU = nullptr;
    QPushButton *OKButton = nullptr;
    QPushButton *CancelButton = nullptr;

    // Checks the new-value box as leaving it does: a refused text shows its message and
    // gives way to the last accepted text. False when refused.
    bool ValidateNewValue();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    struct Kind {
        const char *windowName;
        const char *title;
        const char *curCaption;
        const char *curLabel;
        const char *newCaption;
        const char *newBox;
        // Reads the text into the value; shows its own message when refusing.
        std::function<bool(const QString &, double &)> parse;
        double minimum;           // further rule: the value must be at least this
        const char *belowMinimum; // its message; nullptr when there is no further rule
        bool scaleBoilVolumeBox;
        bool preserveIbuBox;
    };
    NewValueDialog(const Kind &kind, QWidget *parent);

    void SetCurrentValue(const QString &text);
    double NewValue() const { return m_newValue; }
    QString AcceptedText() const { return m_acceptedText; }
    bool ScaleBoilVolumeFlag() const { return m_scaleBoilVolume; }
    bool PreserveIbuFlag() const { return m_preserveIbu; }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Refuse(bool fromFocusOut);

    Kind m_kind;
    double m_newValue = 0.0;
    QString m_acceptedText;
    bool m_cancelled = true;
    bool m_scaleBoilVolume = false;
    bool m_preserveIbu = false;
};

class frmResizeRecipe : public NewValueDialog
{
    Q_OBJECT
public:
    explicit frmResizeRecipe(QWidget *parent = nullptr);
    void SetCurSize(const QString &text) { SetCurrentValue(text); }
    double NewSize() const { return NewValue(); }         // US gallons
    QString NewSizeStr() const { return AcceptedText(); } // as typed, not trimmed
    bool ScaleBoilVol() const { return ScaleBoilVolumeFlag(); }
    bool PreserveIBU() const { return PreserveIbuFlag(); }
};

class frmChangeOG : public NewValueDialog
{
    Q_OBJECT
public:
    explicit frmChangeOG(QWidget *parent = nullptr);
    void SetCurOG(const QString &text) { SetCurrentValue(text); }
    double NewOG() const { return NewValue(); } // specific gravity
    bool PreserveIBU() const { return PreserveIbuFlag(); }
};

class frmChangeIBU : public NewValueDialog
{
    Q_OBJECT
public:
    explicit frmChangeIBU(QWidget *parent = nullptr);
    void SetCurIBU(const QString &text) { SetCurrentValue(text); }
    double NewIBU() const { return NewValue(); }
};

class frmChangeCO2 : public NewValueDialog
{
    Q_OBJECT
public:
    explicit frmChangeCO2(QWidget *parent = nullptr);
    void SetCurCO2(const QString &text) { SetCurrentValue(text); }
    double NewCO2() const { return NewValue(); } // volumes of CO2
};

// A carbonation as the dialog takes it: what IsCO2Volumes reads, and also the document's
// own display form with the word "volumes" ("2.45 volumes").
bool IsCarbonationText(const QString &text, double &value);
