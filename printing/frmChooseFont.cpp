/*
 * Builds the font dialog: name and size boxes, four style checkboxes, a sample panel and two
 * colour swatches. m_font, m_color and m_bColor hold the choice. The name and size boxes always
 * settle on a list entry, and their Click handlers copy that entry into m_font. Style clicks and
 * colour choices update m_font and the colours directly. Every change ends in RefreshSample, which
 * sizes the sample's edit to its text and centres it on the page-coloured panel. SetFontFace
 * drives the same handlers as the user does, so the font it stores uses the list's own spelling
 * and sizes.
 */
#include "printing/frmChooseFont.h"

#include "platform/NumberText.h"
#include "platform/Twips.h"
#include "printing/ColorChoice.h"
#include "printing/FaceStandIns.h"
#include "printing/SimpleComboBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace {

// Font names sort and compare by their upper-cased character codes.
QString SortKey(const QString &name)
{
    // Used both for de-duplicating the name list and for matching and ordering typed names against
    // it, so all three agree on case.
    return name.toUpper();
}

QGroupBox *Frame(const char *name, const QString &caption, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QFrame *Swatch(const char *name, QWidget *parent)
{
    auto *swatch = new QFrame(parent);
    swatch->setObjectName(QLatin1String(name));
    swatch->setFrameShape(QFrame::Box);
    swatch->setFixedSize(TwipsToPixelsX(600), TwipsToPixelsY(360));
    swatch->setToolTip(QStringLiteral("Click to Select Color"));
    swatch->setCursor(Qt::PointingHandCursor);
    return swatch;
}

} // namespace

const QList<int> &frmChooseFont::FontSizes()
{
    // Kept ascending: cmbFontSize_LostFocus picks the last entry not above the typed size.
    static const QList<int> sizes{6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 48, 72};
    return sizes;
}

frmChooseFont::frmChooseFont(QWidget *parent) : QDialog(parent)
{
    InstallFaceStandIns();
    setObjectName(QStringLiteral("frmChooseFont"));
    setWindowTitle(QStringLiteral("Font"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Frame1 = Frame("Frame1", QStringLiteral("Font Name"), this);
    cmbFontName = new SimpleComboBox(Frame1);
    cmbFontName->setObjectName(QStringLiteral("cmbFontName"));
    (new QVBoxLayout(Frame1))->addWidget(cmbFontName);

    Frame2 = Frame("Frame2", QStringLiteral("Size"), this);
    cmbFontSize = new SimpleComboBox(Frame2);
    cmbFontSize->setObjectName(QStringLiteral("cmbFontSize"));
    // Digits only, so the size box never holds a sign or a decimal point; it may be empty.
    cmbFontSize->Edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cmbFontSize->Edit));
    for (int size : FontSizes())
        cmbFontSize->AddItem(QString::number(size));
    cmbFontSize->setFixedWidth(TwipsToPixelsX(900));
    (new QVBoxLayout(Frame2))->addWidget(cmbFontSize);

    Frame3 = Frame("Frame3", QStringLiteral("Styles"), this);
    auto *styles = new QVBoxLayout(Frame3);
    const auto check = [&](QCheckBox *&box, const char *name, const QString &caption) {
        box = new QCheckBox(caption, Frame3);
        box->setObjectName(QLatin1String(name));
        styles->addWidget(box);
        // clicked fires only on user toggles, not on setChecked, so SetFontFace stores the styles
        // in m_font itself.
        connect(box, &QCheckBox::clicked, this, [this, box] { StyleBox_Click(box); });
    };
    check(chkBold, "chkBold", QStringLiteral("Bold"));
    check(chkItalic, "chkItalic", QStringLiteral("Italic"));
    check(chkUnderline, "chkUnderline", QStringLiteral("Underline"));
    check(chkStrikethru, "chkStrikethru", QStringLiteral("Strikethrough"));
    styles->addStretch();

    Frame4 = Frame("Frame4", QStringLiteral("Sample"), this);
    pbSample = new QFrame(Frame4);
    pbSample->setObjectName(QStringLiteral("pbSample"));
    pbSample->setFrameShape(QFrame::StyledPanel);
    pbSample->setFixedSize(TwipsToPixelsX(4200), TwipsToPixelsY(1200));
    txtSample = new QLineEdit(QStringLiteral("AaBbCcDdWwXxYyZz"), pbSample);
    txtSample->setObjectName(QStringLiteral("txtSample"));
    txtSample->setAlignment(Qt::AlignCenter);
    lblSample = new QLabel(pbSample);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->hide();
    (new QVBoxLayout(Frame4))->addWidget(pbSample);

    Frame5 = Frame("Frame5", QStringLiteral("Color"), this);
    auto *colors = new QGridLayout(Frame5);
    Label1 = new QLabel(QStringLiteral("Text"), Frame5);
    Label1->setObjectName(QStringLiteral("Label1"));
    Picture1 = Swatch("Picture1", Frame5);
    Label2 = new QLabel(QStringLiteral("Background"), Frame5);
    Label2->setObjectName(QStringLiteral("Label2"));
    Picture2 = Swatch("Picture2", Frame5);
    colors->addWidget(Label1, 0, 0);
    colors->addWidget(Picture1, 1, 0);
    colors->addWidget(Label2, 0, 1);
    colors->addWidget(Picture2, 1, 1);
    // The swatches are plain frames; the filter turns mouse releases on them into colour choices.
    Picture1->installEventFilter(this);
    Picture2->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *top = new QHBoxLayout;
    top->addWidget(Frame1, 1);
    top->addWidget(Frame2);
    top->addWidget(Frame3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Frame4);
    bottom->addWidget(Frame5);
    bottom->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    FillFontNames();
    // Measured while both swatches are still shown, so SetShowFontBColor can halve it and later
    // restore it.
    m_colorFrameWidth = Frame5->sizeHint().width();
    Frame5->setFixedWidth(m_colorFrameWidth);
    SetFontColor(m_color);
    SetFontBColor(m_bColor);
    SetBGColor(ReportWhite);

    connect(cmbFontName, &SimpleComboBox::Change, this, &frmChooseFont::cmbFontName_Change);
    connect(cmbFontName, &SimpleComboBox::Click, this, &frmChooseFont::cmbFontName_Click);
    connect(cmbFontName, &SimpleComboBox::LostFocus, this, &frmChooseFont::cmbFontName_LostFocus);
    connect(cmbFontSize, &SimpleComboBox::Click, this, &frmChooseFont::cmbFontSize_Click);
    connect(cmbFontSize, &SimpleComboBox::LostFocus, this, &frmChooseFont::cmbFontSize_LostFocus);
    connect(txtSample, &QLineEdit::textEdited, this, &frmChooseFont::RefreshSample);
    connect(cmdOK, &QPushButton::clicked, this, &frmChooseFont::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmChooseFont::FillFontNames()
{
    // The faces the reports name by default draw through their stand-ins, so they are offered too.
    std::map<QString, QString> names;
    // try_emplace keeps the first spelling for each upper-cased key, so "Arial" and "arial" give
    // one entry, and the database's spelling wins. The map lists the names in key order.
    for (const QString &name : QFontDatabase::families() + FacesWithStandIns())
        names.try_emplace(SortKey(name), name);
    for (const auto &entry : names)
        cmbFontName->AddItem(entry.second);
}

void frmChooseFont::SetFontFace(const QFont &font)
{
    m_font.setFamily(font.family());
    // SetText raises Change, which selects an exact case-blind match. LostFocus then settles on
    // the nearest entry, and that entry's Click sets m_font's family to the list's spelling.
    cmbFontName->SetText(font.family());
    cmbFontName_LostFocus();
    // A font sized in pixels has no point size here (zero or negative), so 10 points is used
    // instead.
    m_font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 10.0);
    // The size box has no Change handler. LostFocus picks the entry at or below the rounded size,
    // and its Click stores that whole size: 13 becomes 12.
    cmbFontSize->SetText(NumberText::Shortest(m_font.pointSizeF()));
    cmbFontSize_LostFocus();
    m_font.setBold(font.bold());
    m_font.setItalic(font.italic());
    m_font.setUnderline(font.underline());
    m_font.setStrikeOut(font.strikeOut());
    chkBold->setChecked(font.bold());
    chkItalic->setChecked(font.italic());
    chkUnderline->setChecked(font.underline());
    chkStrikethru->setChecked(font.strikeOut());
    // Pushes the colours into the sample's palette as well as refreshing it.
    ApplySample();
}

void frmChooseFont::SetFontColor(ColorNumber color)
{
    m_color = color;
    SetBackColor(Picture1, color);
    ApplySample();
}

void frmChooseFont::SetFontBColor(ColorNumber color)
{
    m_bColor = color;
    SetBackColor(Picture2, color);
    ApplySample();
}

void frmChooseFont::SetBGColor(ColorNumber color)
{
    SetBackColor(pbSample, color);
}

void frmChooseFont::SetShowFontBColor(bool show)
{
    // Hiding the background column halves the frame so that no empty space is left.
    Frame5->setFixedWidth(show ? m_colorFrameWidth : m_colorFrameWidth / 2);
    Label2->setVisible(show);
    Picture2->setVisible(show);
}

void frmChooseFont::cmbFontName_Change()
{
    const QString key = SortKey(cmbFontName->Text());
    // Only a full, case-blind match selects an entry. Partial typing leaves the list as it is.
    for (int i = 0; i < cmbFontName->ListCount(); ++i) {
        if (SortKey(cmbFontName->List(i)) == key) {
            cmbFontName->SetListIndex(i);
            // Keeps typing going on after the text that the selection wrote.
            cmbFontName->CaretToEnd();
            return;
        }
    }
}

void frmChooseFont::cmbFontName_Click()
{
    m_font.setFamily(cmbFontName->Text());
    RefreshSample();
}

void frmChooseFont::cmbFontName_LostFocus()
{
    const int count = cmbFontName->ListCount();
    if (count == 0)
        return; // without installed faces the typed one stays
    const QString typed = SortKey(cmbFontName->Text());
    // Finds the first entry sorting after the typed key and takes the one before it. With ARIAL,
    // COURIER and TIMES, "Bz" stops at 1 and picks Arial, and "A" stops at 0 and picks the first
    // entry too.
    int later = 0;
    while (later < count && !(SortKey(cmbFontName->List(later)) > typed))
        ++later;
    cmbFontName->SetListIndex(later == 0 ? 0 : later - 1);
}

void frmChooseFont::cmbFontSize_Click()
{
    // The text is always a list entry here, so toInt gets a whole size.
    m_font.setPointSize(cmbFontSize->Text().toInt());
    RefreshSample();
}

void frmChooseFont::cmbFontSize_LostFocus()
{
    double typed = 0;
    // An emptied box keeps the size the sample has.
    if (!NumberText::TryParse(cmbFontSize->Text(), typed))
        typed = m_font.pointSizeF();
    // Below 6 the first entry is kept (pick stays 0), and above 72 the last one is taken.
    const double size = std::nearbyint(typed);
    int pick = 0;
    for (int i = 0; i < FontSizes().size(); ++i)
        if (FontSizes()[i] <= size)
            pick = i;
    cmbFontSize->SetListIndex(pick);
}

void frmChooseFont::StyleBox_Click(QCheckBox *box)
{
    const bool on = box->isChecked();
    if (box == chkBold)
        m_font.setBold(on);
    else if (box == chkItalic)
        m_font.setItalic(on);
    else if (box == chkUnderline)
        m_font.setUnderline(on);
    else if (box == chkStrikethru)
        m_font.setStrikeOut(on);
    RefreshSample();
}

void frmChooseFont::Picture1_Click()
{
    // ChooseColor edits a copy; the colour changes only when it returns true.
    ColorNumber color = m_color;
    if (ChooseColor(this, color))
        SetFontColor(color);
}

void frmChooseFont::Picture2_Click()
{
    ColorNumber color = m_bColor;
    if (ChooseColor(this, color))
        SetFontBColor(color);
}

void frmChooseFont::cmdOK_Click()
{
    accept();
}

void frmChooseFont::done(int result)
{
    // Accept, reject and the close box all end here, and only accept leaves Accepted.
    m_cancelled = result != QDialog::Accepted;
    QDialog::done(result);
}

void frmChooseFont::ApplySample()
{
    txtSample->setFont(m_font);
    QPalette palette = txtSample->palette();
    // Text and Base are the roles the line edit draws its characters and field with.
    palette.setColor(QPalette::Text, ColorFromNumber(m_color));
    palette.setColor(QPalette::Base, ColorFromNumber(m_bColor));
    txtSample->setPalette(palette);
    RefreshSample();
}

void frmChooseFont::RefreshSample()
{
    txtSample->setFont(m_font);
    lblSample->setFont(m_font);
    // The hidden label measures the text in the new font. The edit gets that size plus 150 by 20
    // twips of padding and is centred in the panel. The offsets go negative when the text is wider
    // than the panel.
    lblSample->setText(txtSample->text());
    lblSample->adjustSize();
    const int width = lblSample->width() + TwipsToPixelsX(150);
    const int height = lblSample->height() + TwipsToPixelsY(20);
    txtSample->setGeometry((pbSample->width() - width) / 2, (pbSample->height() - height) / 2, width, height);
}

void frmChooseFont::showEvent(QShowEvent *event)
{
    // Each showing starts out cancelled, so closing it without OK reads back as cancelled.
    m_cancelled = true;
    RefreshSample();
    QDialog::showEvent(event);
}

bool frmChooseFont::eventFilter(QObject *watched, QEvent *event)
{
    // A release, not a press, opens the colour chooser.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Picture1)
            Picture1_Click();
        else if (watched == Picture2)
            Picture2_Click();
    }
    return QDialog::eventFilter(watched, event);
}
