#pragma once
// "Print Report": writes a report of stored recipes into a text, HTML or rich-text file
// in three steps, the units of the values, the recipes (in report order) and the file
// with its type. Back and Next move between the steps; Finish writes the report and
// closes the wizard, or keeps it open on the file step when the file cannot be written.
// The recipe of the active document stands in the chosen list from the start. The look
// of each file type comes from its saved format options (Configure).
#include "printing/ReportText.h"

#include <QDialog>
#include <QString>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class RecipeChooser;
class frmPrintFmtOptions;

class frmPrintWizard : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrintWizard(QWidget *parent = nullptr);

    enum Page : int { pgUnits = 0, pgRecipes = 1, pgOutput = 2 };

    // The pages; only the one shown takes the focus.
    QStackedWidget *SSTab1 = nullptr;
    std::array<QGroupBox *, 3> FrameTab{};
    QLabel *lblPage = nullptr; // the caption of the page shown

    QRadioButton *optVolAsIs = nullptr;
    QRadioButton *optVolGallons = nullptr;
    QRadioButton *optVolLiters = nullptr;
    QRadioButton *optGrAsIs = nullptr;
    QRadioButton *optGrPounds = nullptr;
    QRadioButton *optGrKGs = nullptr;
    QRadioButton *optHopAsIs = nullptr;
    QRadioButton *optHopOunces = nullptr;
    QRadioButton *optHopGrams = nullptr;
    QRadioButton *optSGSG = nullptr;
    QRadioButton *optSGPlato = nullptr;
    QRadioButton *optAlcBV = nullptr;
    QRadioButton *optAlcBW = nullptr;

    RecipeChooser *Chooser = nullptr; // "Recipes to Print:"

    QComboBox *cmbFileType = nullptr; // "Text", "HTML", "RichText": the report type
    QPushButton *cmdConfigure = nullptr;
    QLineEdit *txtFileName = nullptr;
    QPushButton *cmdBrowse = nullptr;

    QPushButton *cmdBack = nullptr;
    QPushButton *cmdNext = nullptr; // "Finish" on the last page
    QPushButton *cmdCancel = nullptr;

    int CurrentPage() const;
    // The units chosen on the first page.
    ReportUnits Units() const;
    // The format options of the report types; shown by Configure, kept while the wizard is.
    frmPrintFmtOptions &FormatOptions() { return *m_options; }

    void cmdNext_Click();
    void cmdBack_Click();
    // The type chosen: a typed file name takes the type's extension.
    void cmbFileType_Click();
    void cmdBrowse_Click();
    void cmdConfigure_Click();

    // The extension of a report type ("TXT", "HTM", "RTF").
    static QString TypeExtension(int type);
    // name with its extension made ext: the part after the last full stop of the file's
    // own name is replaced, a name without one gets "." + ext. Folder names are left alone.
    static QString WithExtension(const QString &name, const QString &ext);

private:
    void ShowPage(int page);
    void EnableNextForPage();
    void Finish();
    // The file named in the box: a leading "~/" and a relative name start in the home folder.
    QString ReportPath() const;
    // True when the file may be written: it does not exist, the report is appended to it,
    // its replacement was confirmed in the browse dialog, or the user agrees now; and where
    // the report refuses it (a folder, a read-only file), which it then says, unasked.
    bool MayReplace(const QString &path, int type);

    frmPrintFmtOptions *m_options = nullptr;
    // The file the browse dialog already asked about.
    QString m_confirmedPath;
};
