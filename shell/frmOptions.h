#pragma once
// Tools > Options: the brewhouse defaults of new recipes, behaviour switches, the
// auto-save interval, the grid colours and the toolbar look, on three tabs. Typed texts
// are checked when their box is left; OK stores everything at once into the settings it
// was given, Cancel stores nothing. The dialog reads and writes no settings file.
#include "core/AppSettings.h"
#include "platform/Colors.h"

#include <QDialog>
#include <QList>
#include <QString>

class Database;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

// Every value the dialog edits: the program's settings. The caller copies them in, and
// back after OK.
using OptionsSettings = AppSettings;

// What the caller must do after the dialog: nothing after Cancel; after OK apply
// DoAutoSave (which restarts the minute count when it went from off to on), repaint
// every document's grids in the new colours, and change the toolbar's pictures or
// button style when they changed.
struct OptionsOutcome {
    bool Accepted = false;
    bool IconStyleChanged = false;
    bool ButtonStyleChanged = false;
};

class frmOptions : public QDialog
{
    Q_OBJECT
public:
    // db: the main database, for the water profiles (none: only the empty entry).
    frmOptions(OptionsSettings &settings, Database *db, QWidget *parent = nullptr);

    // Shows the dialog modally on the settings and says what OK changed.
    static OptionsOutcome Run(OptionsSettings &settings, Database *db, QWidget *parent = nullptr);

    OptionsOutcome Outcome() const { return m_outcome; }

    QTabWidget *SSTab1 = nullptr;
    QWidget *ContainerBox[3] = {};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Brewhouse Defaults
    QGroupBox *fraHopUse = nullptr;
    QComboBox *cmbHopForm = nullptr;
    QCheckBox *chkHopSocks = nullptr;
    QComboBox *cmbIBUMethod = nullptr;
    QLineEdit *txtExtract = nullptr;
    QLineEdit *txtHopExtraction = nullptr;
    QComboBox *cmbWaterProfile = nullptr;
    QComboBox *cmbPackaging = nullptr;
    QLineEdit *txtBoilVol = nullptr;
    QLineEdit *txtTotalVol = nullptr;

    // Settings
    QCheckBox *chkQuickPrint = nullptr;
    QCheckBox *chkAskNonUndoableChange = nullptr;
    QCheckBox *chkAutoSave = nullptr;
    QLabel *LabelAutoSave1 = nullptr;
    QLineEdit *txtSaveInc = nullptr;
    QWidget *UpDown1 = nullptr;
    QToolButton *UpDown1Up = nullptr;
    QToolButton *UpDown1Down = nullptr;
    QLabel *LabelAutoSave2 = nullptr;
    QCheckBox *chkCopyHeaders = nullptr;
    QCheckBox *chkPasteBlockSize = nullptr;
    QComboBox *cmbReportType = nullptr;

    // Appearance
    QGroupBox *Frame7 = nullptr; // "Grid Colors"
    QFrame *picCalcForeground = nullptr;
    QFrame *picCalcBackground = nullptr;
    QFrame *picSumForeground = nullptr;
    QFrame *picSumBackground = nullptr;
    QLabel *lblCalc = nullptr;
    QLabel *lblSum = nullptr;
    QRadioButton *optIcons[3] = {};
    QRadioButton *optButtons[2] = {};
    QMenu *mnuPopup = nullptr;
    QAction *mnuResetColors = nullptr;

    // The colour a swatch shows (a colour number, never 0).
    ColorNumber SwatchColor(const QFrame *swatch) const;

    void PopulateWaterProfiles();
    void cmdOK_Click();
    void chkAutoSave_Click();
    void txtSaveInc_Change();
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    // Asks the colour dialog for a swatch's colour.
    void PickSwatchColor(QFrame *swatch);
    void mnuResetColors_Click();
    // Checks a text box as when it is left: on refusal its message, the last accepted
    // text back and the focus back in the box. True when the text is accepted.
    bool LeaveCheck(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A control and the key of the setting it shows: a text box shows a text or a
    // number, a check box a flag, a list an index, a swatch a colour.
    struct Binding {
        QWidget *control;
        const char *key;
    };
    QList<Binding> Bindings() const;
    void ShowSetting(const Binding &binding, const AppSettings &s);
    void StoreSetting(const Binding &binding, AppSettings &s) const;

    void BuildBrewhouseTab();
    void BuildSettingsTab();
    void BuildAppearanceTab();
    void Form_Load();
    void SetSwatchColor(QFrame *swatch, ColorNumber color);
    bool IsCheckedBox(const QObject *object) const;
    void ShowColorMenu(const QPoint &globalPos);

    OptionsSettings &m_settings;
    Database *m_db = nullptr;
    bool m_profilesRead = false; // the water profiles were listed
    OptionsOutcome m_outcome;
    // The text of the checked box that has the focus, as it was when it got it.
    QString m_lastAccepted;
};
