/*
 * Builds the options window for one report file type and keeps the edits to its three text styles
 * and page colour. The constructor makes every control once, and SetMode then lays them out for
 * text, HTML or rich text. SetMode puts the frame and buttons back at their designed twip
 * positions, widens them when the labels need room, and shows only that mode's label set. It then
 * moves the mode's controls onto the label rows, loads the mode's saved options and shrinks the
 * window for unused rows. m_styles and m_bgColor hold the edits until OK saves Format() for
 * m_mode.
 */
#include "printing/frmPrintFmtOptions.h"

#include "core/NamedWidget.h"
#include "platform/SystemServices.h"
#include "platform/Twips.h"
#include "printing/ColorChoice.h"
#include "printing/FaceStandIns.h"
#include "printing/frmChooseFont.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace {

// The designed layout, in twips.
constexpr int RowTops[] = {360, 900, 1440, 1980, 2532};
// Designed sizes in twips; X and Y turn them into pixels at each use, so RowTops, the label column
// and the window share one scale.
constexpr int LabelHeight = 192;
constexpr int LabelRight = 1596;
constexpr int LabelWidth = 1500;
constexpr int FrameLeft = 72, FrameTop = 24, FrameWidth = 3828, FrameHeight = 2940;
constexpr int ButtonTop = 3132, ButtonWidth = 960, ButtonHeight = 372;
constexpr int WindowWidth = 3972, WindowHeight = 3624;

int X(int twips)
{
    return TwipsToPixelsX(twips);
}

int Y(int twips)
{
    return TwipsToPixelsY(twips);
}

// All four values are converted: left and width through X, top and height through Y.
void Place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(X(left), Y(top), X(width), Y(height));
}

// Right-aligned so every caption ends at the label column's right edge, next to its control.
QLabel *RowLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

frmPrintFmtOptions::frmPrintFmtOptions(QWidget *parent) : QDialog(parent)
{
    InstallFaceStandIns();
    setObjectName(QStringLiteral("frmPrintFmtOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Frame1 = Named(new QGroupBox(QStringLiteral("Configuration"), this), "Frame1");
    const char *const textRows[] = {"Number of Columns:", "Page Breaks:", "Append:"};
    const char *const htmlRows[] = {"Background Color:", "Titles:", "Labels:", "Text:", "Horizontal Rulers:"};
    const char *const rtfRows[] = {"Titles:", "Labels:", "Text:", "Page Breaks:"};
    // The loops run to the sizes of the member arrays (3, 5 and 4), so each caption list needs at
    // least that many entries.
    for (int i = 0; i < int(lblTxt.size()); ++i)
        lblTxt[size_t(i)] = Named(RowLabel(QLatin1String(textRows[i]), Frame1), "lblTxt");
    for (int i = 0; i < int(lblHTML.size()); ++i)
        lblHTML[size_t(i)] = Named(RowLabel(QLatin1String(htmlRows[i]), Frame1), "lblHTML");
    for (int i = 0; i < int(lblRTF.size()); ++i)
        lblRTF[size_t(i)] = Named(RowLabel(QLatin1String(rtfRows[i]), Frame1), "lblRTF");
    // The designed label column fits the captions in a small 8-point face; where this
    // platform's font is wider, everything right of the labels moves over.
    int widest = 0;
    const auto measure = [&widest](const auto &labels) {
        for (const QLabel *label : labels)
            widest = std::max(widest, label->sizeHint().width());
    };
    measure(lblTxt);
    measure(lblHTML);
    measure(lblRTF);
    // Extra pixels are the widest caption's size hint minus the designed column, never negative.
    // For example, if the widest is 130 px and X(1500) gives 100 px, everything right of the
    // labels moves 30 px and the window grows 30 px.
    m_extraWidth = std::max(0, widest - X(LabelWidth));
    const auto placeLabels = [this](const auto &labels) {
        for (size_t row = 0; row < labels.size(); ++row)
            labels[row]->setGeometry(X(LabelRight - LabelWidth), Y(RowTops[row]), X(LabelWidth) + m_extraWidth,
                                     Y(LabelHeight));
    };
    placeLabels(lblTxt);
    placeLabels(lblHTML);
    placeLabels(lblRTF);

    txtCols = Named(new QLineEdit(Frame1), "txtCols");
    // Only sizes are set here; SetMode gives the positions.
    txtCols->resize(X(984), Y(288));
    chkOne = Named(new QCheckBox(Frame1), "chkOne");
    chkOne->resize(X(324), Y(324));
    chkTwo = Named(new QCheckBox(Frame1), "chkTwo");
    chkTwo->resize(X(324), Y(324));
    const auto sampleBox = [this](const char *name) {
        auto *box = Named(new QFrame(Frame1), name);
        box->setFrameShape(QFrame::Box);
        box->resize(X(1536), Y(468));
        return box;
    };
    const auto styleButton = [this](const char *name) {
        auto *button = Named(new QPushButton(QStringLiteral("..."), Frame1), name);
        button->resize(X(264), Y(360));
        return button;
    };
    pbBGColor = sampleBox("pbBGColor");
    cmdBGColor = styleButton("cmdBGColor");
    pbTitles = sampleBox("pbTitles");
    pbLabels = sampleBox("pbLabels");
    pbText = sampleBox("pbText");
    cmdTitles = styleButton("cmdTitles");
    cmdLabels = styleButton("cmdLabels");
    cmdText = styleButton("cmdText");
    // Each sample is a child of its box, so ShowStyle centres it in the box's own coordinates.
    lblTitles = Named(new QLabel(QStringLiteral("AaBbYyZz"), pbTitles), "lblTitles");
    lblLabels = Named(new QLabel(QStringLiteral("AaBbYyZz"), pbLabels), "lblLabels");
    lblText = Named(new QLabel(QStringLiteral("AaBbYyZz"), pbText), "lblText");

    cmdOK = Named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel");

    for (int i = 0; i < ReportStyleCount; ++i) {
        m_styles[size_t(i)] = DefaultReportStyle(i);
        // Controls(i) picks the button of style i, and the captured i tells StyleButton_Click
        // which m_styles entry to edit.
        connect(Controls(i).Button, &QPushButton::clicked, this, [this, i] { StyleButton_Click(i); });
    }
    connect(cmdBGColor, &QPushButton::clicked, this, &frmPrintFmtOptions::cmdBGColor_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPrintFmtOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrintFmtOptions::reject);
    chkTwo->setChecked(false);
    // Mode -1 gives the designed geometry (widened by m_extraWidth) with every label set hidden,
    // and loads nothing.
    SetMode(-1);
}

frmPrintFmtOptions::StyleControls frmPrintFmtOptions::Controls(int style) const
{
    switch (style) {
    case rsTitle:
        return {pbTitles, lblTitles, cmdTitles};
    case rsLabel:
        return {pbLabels, lblLabels, cmdLabels};
    // Text and any index other than title or label map to the text controls.
    default:
        return {pbText, lblText, cmdText};
    }
}

void frmPrintFmtOptions::SetMode(int m)
{
    // The frame, buttons and window are placed afresh on each call, because the shrink at the end
    // is taken from the current sizes and would otherwise pile up over repeated calls.
    Place(Frame1, FrameLeft, FrameTop, FrameWidth, FrameHeight);
    Place(cmdOK, 1002, ButtonTop, ButtonWidth, ButtonHeight);
    Place(cmdCancel, 2010, ButtonTop, ButtonWidth, ButtonHeight);
    Frame1->resize(Frame1->width() + m_extraWidth, Frame1->height());
    // The buttons move by half the extra width so they stay centred under the widened frame.
    cmdOK->move(cmdOK->x() + m_extraWidth / 2, cmdOK->y());
    cmdCancel->move(cmdCancel->x() + m_extraWidth / 2, cmdCancel->y());
    setFixedSize(X(WindowWidth) + m_extraWidth, Y(WindowHeight));
    // The mode is stored before the unknown-mode return, so Mode() reports even a mode that showed
    // nothing.
    m_mode = m;
    for (QLabel *label : lblTxt)
        label->setVisible(m == rtText);
    for (QLabel *label : lblHTML)
        label->setVisible(m == rtHTML);
    for (QLabel *label : lblRTF)
        label->setVisible(m == rtRTF);

    // The controls of each row with their designed left edges.
    struct Cell {
        QWidget *Control;
        int Left;
    };
    constexpr int FieldLeft = 2004, BoxLeft = 1812, ButtonLeft = 3384;
    // chkOne is page breaks for text and rich text and horizontal rulers for HTML; chkTwo (append)
    // is shown only for text.
    const Cell field{txtCols, FieldLeft}, first{chkOne, FieldLeft}, second{chkTwo, FieldLeft};
    const Cell swatch[] = {{pbBGColor, BoxLeft}, {cmdBGColor, ButtonLeft}};
    const Cell titles[] = {{pbTitles, BoxLeft}, {cmdTitles, ButtonLeft}};
    const Cell labels[] = {{pbLabels, BoxLeft}, {cmdLabels, ButtonLeft}};
    const Cell text[] = {{pbText, BoxLeft}, {cmdText, ButtonLeft}};
    // Entry i of rows lines up with label row i and RowTops[i].
    std::vector<std::vector<Cell>> rows;
    switch (m) {
    case rtText:
        setWindowTitle(QStringLiteral("Text File Options"));
        rows = {{field}, {first}, {second}};
        break;
    case rtHTML:
        setWindowTitle(QStringLiteral("HTML File Options"));
        rows = {{std::begin(swatch), std::end(swatch)},
                {std::begin(titles), std::end(titles)},
                {std::begin(labels), std::end(labels)},
                {std::begin(text), std::end(text)},
                {first}};
        break;
    case rtRTF:
        setWindowTitle(QStringLiteral("Rich-Text File Options"));
        rows = {{std::begin(titles), std::end(titles)},
                {std::begin(labels), std::end(labels)},
                {std::begin(text), std::end(text)},
                {first}};
        break;
    default:
        return;
    }
    // Options are loaded before the controls move, so each sample is sized and centred in its box
    // first.
    LoadOptions(m);
    const QList<QWidget *> controls{txtCols,   chkOne,   chkTwo,    pbBGColor, cmdBGColor, pbTitles,
                                    cmdTitles, pbLabels, cmdLabels, pbText,    cmdText};
    // Every shared control is hidden first, so controls left from a previous mode disappear.
    for (QWidget *w : controls)
        w->hide();
    for (size_t row = 0; row < rows.size(); ++row) {
        // Each control is centred on its row label.
        const int labelMiddle = Y(RowTops[row]) + Y(LabelHeight) / 2;
        for (const Cell &cell : rows[row]) {
            // The control's vertical middle meets the label's middle, and its left edge moves by
            // the label column's extra width.
            cell.Control->move(X(cell.Left) + m_extraWidth, labelMiddle - cell.Control->height() / 2);
            cell.Control->show();
        }
    }
    // Text and rich text use fewer rows than HTML: the frame, the buttons and the window
    // shrink by the rows they leave out.
    const int shrink = Y(RowTops[4]) - Y(RowTops[rows.size() - 1]);
    Frame1->resize(Frame1->width(), Frame1->height() - shrink);
    cmdOK->move(cmdOK->x(), cmdOK->y() - shrink);
    cmdCancel->move(cmdCancel->x(), cmdCancel->y() - shrink);
    setFixedSize(width(), height() - shrink);
}

void frmPrintFmtOptions::LoadOptions(int m)
{
    // Text returns early without touching m_styles, so the styles keep their last values.
    const ReportFormat f = LoadReportFormat(m);
    switch (m) {
    case rtText:
        txtCols->setText(f.NumColumnsText);
        chkOne->setChecked(f.PageBreak);
        chkTwo->setChecked(f.Append);
        return;
    case rtHTML:
        // The saved page colour goes to the colour swatch and to all three sample boxes.
        m_bgColor = f.BGColor;
        SetBackColor(pbBGColor, m_bgColor);
        SetSampleBackgrounds(m_bgColor);
        chkOne->setChecked(f.HorizontalRulers);
        break;
    case rtRTF:
        // Rich text shows the samples on white, and m_bgColor keeps its previous value.
        SetSampleBackgrounds(ReportWhite);
        chkOne->setChecked(f.PageBreak);
        break;
    default:
        return;
    }
    m_styles = f.Styles;
    for (int i = 0; i < ReportStyleCount; ++i)
        ShowStyle(i);
}

void frmPrintFmtOptions::SetSampleBackgrounds(ColorNumber boxColor)
{
    // Paints the box behind each of the three samples.
    for (int i = 0; i < ReportStyleCount; ++i)
        SetBackColor(Controls(i).Box, boxColor);
}

void frmPrintFmtOptions::ShowStyle(int style)
{
    const ReportTextStyle &s = m_styles[size_t(style)];
    const StyleControls c = Controls(style);
    // The style's own background is set on the sample label, while its text colour goes in through
    // the palette's WindowText role.
    c.Sample->setFont(s.Font);
    SetBackColor(c.Sample, s.BColor);
    QPalette palette = c.Sample->palette();
    palette.setColor(QPalette::WindowText, ColorFromNumber(s.Color));
    c.Sample->setPalette(palette);
    // The label is fitted to its text before centring. For example, a 100 px box and a 60 px
    // sample give (100 - 60) / 2 = 20, then less X(15); the vertical offset works the same way
    // with Y(25).
    c.Sample->adjustSize();
    c.Sample->move((c.Box->width() - c.Sample->width()) / 2 - X(15),
                   (c.Box->height() - c.Sample->height()) / 2 - Y(25));
}

bool frmPrintFmtOptions::PageBreak() const
{
    // A partly checked box counts as on.
    return chkOne->checkState() != Qt::Unchecked;
}

bool frmPrintFmtOptions::HorizontalRulers() const
{
    // Rulers and page breaks share chkOne; the mode decides which one it stands for.
    return PageBreak();
}

bool frmPrintFmtOptions::Append() const
{
    return chkTwo->checkState() != Qt::Unchecked;
}

int frmPrintFmtOptions::NumCols() const
{
    // The column count comes from ReportFormat reading the text of txtCols.
    return Format().NumCols();
}

ReportFormat frmPrintFmtOptions::Format() const
{
    // All fields are filled whatever the mode, so fields of other modes carry whatever the
    // controls last held.
    ReportFormat f;
    f.Styles = m_styles;
    f.BGColor = m_bgColor;
    f.NumColumnsText = txtCols->text();
    f.PageBreak = f.HorizontalRulers = PageBreak();
    f.Append = Append();
    return f;
}

void frmPrintFmtOptions::cmdOK_Click()
{
    // The window is accepted first, and the options are then saved under m_mode.
    accept();
    SaveReportFormat(m_mode, Format());
}

void frmPrintFmtOptions::reject()
{
    // Only the append box is restored on Cancel; other edits stay in the controls and in m_styles.
    chkTwo->setChecked(m_appendShown);
    QDialog::reject();
}

void frmPrintFmtOptions::showEvent(QShowEvent *event)
{
    // The append state is recorded at each showing, for reject to restore.
    m_appendShown = chkTwo->isChecked();
    QDialog::showEvent(event);
}

void frmPrintFmtOptions::cmdBGColor_Click()
{
    ColorNumber color = m_bgColor;
    // If no colour is chosen, nothing changes.
    if (!ChooseColor(this, color))
        return;
    m_bgColor = color;
    SetBackColor(pbBGColor, color);
    SetSampleBackgrounds(color);
    for (int i = 0; i < ReportStyleCount; ++i) {
        // A new page colour also becomes every style's background.
        m_styles[size_t(i)].BColor = color;
        ShowStyle(i);
    }
}

frmChooseFont &frmPrintFmtOptions::FontChooser()
{
    // Made on first use as a child of this window and reused afterwards, so it keeps its own state
    // between styles.
    if (!m_fontChooser)
        m_fontChooser = new frmChooseFont(this);
    return *m_fontChooser;
}

void frmPrintFmtOptions::StyleButton_Click(int style)
{
    ReportTextStyle &s = m_styles[size_t(style)];
    const bool richText = m_mode == rtRTF;
    frmChooseFont &chooser = FontChooser();
    chooser.SetFontFace(s.Font);
    chooser.SetFontColor(s.Color);
    chooser.SetFontBColor(s.BColor);
    // Rich text shows the chooser on white and offers a background for each style; HTML shows the
    // page colour instead.
    chooser.SetBGColor(richText ? ReportWhite : m_bgColor);
    chooser.SetShowFontBColor(richText);
    RunModal(chooser);
    // A cancelled chooser leaves the style as it was.
    if (chooser.Cancelled())
        return;
    s.Font = chooser.FontFace();
    s.Color = chooser.FontColor();
    s.BColor = chooser.FontBColor();
    ShowStyle(style);
}
