#pragma once
// Picks one text style of a report: face, size, bold, italic, underline, strikethrough,
// text colour and (for rich text) background colour, shown live on a sample laid on
// the report's page colour. The caller writes the properties, shows the dialog modally,
// and reads them back unless Cancelled. OK, Cancel and the close box only hide it, so
// one window serves every use and builds its font list once.
#include "printing/ReportFormat.h"

#include <QDialog>
#include <QFont>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SimpleComboBox;

class frmChooseFont : public QDialog
{
    Q_OBJECT
public:
    explicit frmChooseFont(QWidget *parent = nullptr);

    // The font sizes offered, in list order.
    static const QList<int> &FontSizes();

    // True unless the dialog was closed with OK since it was last shown.
    bool Cancelled() const { return m_cancelled; }
    // The sample's font: face, size, bold, italic, underline, strikeout (a copy).
    QFont FontFace() const { return m_font; }
    void SetFontFace(const QFont &font);
    ColorNumber FontColor() const { return m_color; }
    void SetFontColor(ColorNumber color);
    ColorNumber FontBColor() const { return m_bColor; }
    void SetFontBColor(ColorNumber color);
    // The report's page colour behind the sample.
    void SetBGColor(ColorNumber color);
    // Shows or hides the choice of a background colour.
    void SetShowFontBColor(bool show);

    QGroupBox *Frame1 = nullptr; // "Font Name"
    SimpleComboBox *cmbFontName = nullptr;
    QGroupBox *Frame2 = nullptr; // "Size"
    SimpleComboBox *cmbFontSize = nullptr;
    QGroupBox *Frame3 = nullptr; // "Styles"
    QCheckBox *chkBold = nullptr;
    QCheckBox *chkItalic = nullptr;
    QCheckBox *chkUnderline = nullptr;
    QCheckBox *chkStrikethru = nullptr;
    QGroupBox *Frame4 = nullptr; // "Sample"
    QFrame *pbSample = nullptr;
    QLineEdit *txtSample = nullptr;
    QLabel *lblSample = nullptr; // hidden; measures the sample text
    QGroupBox *Frame5 = nullptr; // "Color"
    QFrame *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *Picture2 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmbFontName_Change();
    void cmbFontName_Click();
    void cmbFontName_LostFocus();
    void cmbFontSize_Click();
    void cmbFontSize_LostFocus();
    void StyleBox_Click(QCheckBox *box);
    void Picture1_Click();
    void Picture2_Click();
    void cmdOK_Click();
    void RefreshSample();

protected:
    void showEvent(QShowEvent *event) override;
    // Only OK leaves the dialog not cancelled; Cancel and the close box hide it as cancelled.
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillFontNames();
    void ApplySample();

    bool m_cancelled = true;
    QFont m_font;
    ColorNumber m_color = 0;
    ColorNumber m_bColor = ReportWhite;
    int m_colorFrameWidth = 0;
};
