#pragma once
// How reports of one file type look: text reports (line width, page breaks, appending),
// HTML reports (page colour, the title, label and text styles, rules) and rich-text
// reports (the three styles, page breaks). Setting Mode lays the window out for that type
// and loads the type's saved options; only OK saves them. OK, Cancel and the close box
// hide the window; its properties stay readable.
#include "printing/ReportFormat.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmChooseFont;

class frmPrintFmtOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrintFmtOptions(QWidget *parent = nullptr);

    // 0 text, 1 HTML, 2 rich text; any other mode shows no options and saves nothing.
    void SetMode(int m);
    int Mode() const { return m_mode; }

    // The options as the controls hold them; they mean something for the mode set last.
    bool PageBreak() const;
    bool HorizontalRulers() const;
    bool Append() const;
    int NumCols() const;
    ColorNumber BGColor() const { return m_bgColor; }
    // Fonts and colours of the styles, each a copy.
    QFont TitleFont() const { return m_styles[rsTitle].Font; }
    ColorNumber TitleColor() const { return m_styles[rsTitle].Color; }
    ColorNumber TitleBColor() const { return m_styles[rsTitle].BColor; }
    QFont LabelFont() const { return m_styles[rsLabel].Font; }
    ColorNumber LabelColor() const { return m_styles[rsLabel].Color; }
    ColorNumber LabelBColor() const { return m_styles[rsLabel].BColor; }
    QFont TextFont() const { return m_styles[rsText].Font; }
    ColorNumber TextColor() const { return m_styles[rsText].Color; }
    ColorNumber TextBColor() const { return m_styles[rsText].BColor; }
    // All of them together, as the report writers take them.
    ReportFormat Format() const;

    QGroupBox *Frame1 = nullptr; // "Configuration"
    std::array<QLabel *, 3> lblTxt{};
    std::array<QLabel *, 5> lblHTML{};
    std::array<QLabel *, 4> lblRTF{};
    QLineEdit *txtCols = nullptr;
    QCheckBox *chkOne = nullptr;
    QCheckBox *chkTwo = nullptr;
    QFrame *pbBGColor = nullptr;
    QPushButton *cmdBGColor = nullptr;
    QFrame *pbTitles = nullptr;
    QFrame *pbLabels = nullptr;
    QFrame *pbText = nullptr;
    QLabel *lblTitles = nullptr;
    QLabel *lblLabels = nullptr;
    QLabel *lblText = nullptr;
    QPushButton *cmdTitles = nullptr;
    QPushButton *cmdLabels = nullptr;
    QPushButton *cmdText = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdBGColor_Click();
    // cmdTitles, cmdLabels, cmdText: the font chooser for that style.
    void StyleButton_Click(int style);
    // The font chooser of the style buttons, made on first use and kept.
    frmChooseFont &FontChooser();

protected:
    void showEvent(QShowEvent *event) override;
    // Cancel and the close box: the append box gets back its state of the last showing.
    void reject() override;

private:
    struct StyleControls {
        QFrame *Box;
        QLabel *Sample;
        QPushButton *Button;
    };
    StyleControls Controls(int style) const;
    void LoadOptions(int m);
    void ShowStyle(int style);
    void SetSampleBackgrounds(ColorNumber boxColor);

    int m_mode = -1;
    int m_extraWidth = 0; // pixels added to the label column
    std::array<ReportTextStyle, ReportStyleCount> m_styles;
    ColorNumber m_bgColor = ReportWhite;
    bool m_appendShown = false;
    frmChooseFont *m_fontChooser = nullptr;
};
