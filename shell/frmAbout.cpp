/*
 * Builds the About dialog in code: a picture label, title, version and notice labels, a two-frame
 * etched rule and a default OK button. SetPicture then sizes the picture label to the product
 * picture, moves every other control from its twips design place by as much as the picture grew,
 * and fixes the dialog at the grown size. Run creates the box on the stack and shows it through
 * RunModal. keyPressEvent answers the context-help key itself and passes every other key on to
 * QDialog.
 */
#include "shell/frmAbout.h"

#include "core/ImageSets.h"
#include "platform/SystemServices.h"
#include "shell/ContextHelp.h"
#include "shell/TwipsPlacement.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Design positions in twips.
constexpr TwipsPlace kPicture{48, 60, 4080, 1380};
constexpr TwipsPlace kTitle{48, 1500, 2200, 400};
constexpr TwipsPlace kVersion{48, 1920, 2200, 320};
constexpr TwipsPlace kMaker{1900, 1500, 2228, 260};
constexpr TwipsPlace kCopyright{1900, 1770, 2228, 230};
constexpr TwipsPlace kReserved{1900, 2000, 2228, 230};
// The rule is 15 twips high, and SetPicture puts its second frame 15 twips under the first.
constexpr TwipsPlace kRule{60, 2300, 4045, 15};
constexpr TwipsPlace kOK{2828, 2430, 1300, 380};
// The designed client size; GrowAroundPicture keeps its margins right of and below the picture
// box.
constexpr int kAboutWidth = 4215;
constexpr int kAboutHeight = 2920;

// Vertical centring is always added to the alignment given.
QLabel *NewLabel(const char *name, const QString &text, QWidget *parent, Qt::Alignment align = Qt::AlignLeft)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

} // namespace

QString VersionText()
{
    // MALTWRIGHT_VERSION must expand to a string literal, since QStringLiteral takes only a
    // literal.
    return QStringLiteral("Version ") + QStringLiteral(MALTWRIGHT_VERSION);
}

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Maltwright"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    Picture1 = NewLabel("Picture1", QString(), this);
    lblTitle = NewLabel("lblTitle", QStringLiteral("Maltwright"), this);
    QFont title(QStringLiteral("Comic Sans MS"), 15, QFont::Bold);
    title.setStyleHint(QFont::Decorative);
    lblTitle->setFont(title);
    // This text is replaced by VersionText() at the end of the constructor.
    lblVersion = NewLabel("lblVersion", QStringLiteral("Version 1.0"), this);
    QFont version = lblVersion->font();
    version.setPointSize(12);
    lblVersion->setFont(version);
    // Right-aligned, so PlaceControl widens these labels to the left and their right edges stay
    // aligned with OK.
    lblQM = NewLabel("lblQM", QStringLiteral("Quellmoor"), this, Qt::AlignRight);
    QFont maker = lblQM->font();
    maker.setPointSizeF(9.75);
    lblQM->setFont(maker);
    lblCopyright = NewLabel("lblCopyright", QStringLiteral("Copyright \u00A9 Quellmoor"), this, Qt::AlignRight);
    lblReserved = NewLabel("lblReserved", QStringLiteral("All rights reserved."), this, Qt::AlignRight);
    // The first frame is drawn grey and the second white.
    const QColor rule[2] = {QColor(0x80, 0x80, 0x80), Qt::white};
    for (int i = 0; i < 2; ++i) {
        Line1[i] = new QFrame(this);
        Line1[i]->setObjectName(QStringLiteral("Line1_%1").arg(i));
        // Without autoFillBackground the palette's Window colour would not be painted and the
        // frame would not show its colour.
        Line1[i]->setAutoFillBackground(true);
        QPalette palette = Line1[i]->palette();
        palette.setColor(QPalette::Window, rule[i]);
        Line1[i]->setPalette(palette);
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true); // Enter; Esc closes the dialog as well
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // SetPicture positions every control created above, so it must run after all of them exist.
    SetPicture(DrawnImage(QStringLiteral("product"), QSize(412, 281), 2));
    lblVersion->setText(VersionText());
}

void frmAbout::Run(QWidget *owner)
{
    // The box lives on the stack and is destroyed when Run returns.
    frmAbout box(owner);
    RunModal(box);
}

void frmAbout::SetPicture(const QPixmap &picture)
{
    Picture1->setPixmap(picture);
    // dW and dH are in twips, the units PlaceControl adds to the design places.
    const PictureGrowth g = GrowAroundPicture(kPicture, kAboutWidth, kAboutHeight, picture);
    const int dW = g.dx, dH = g.dy;
    Picture1->setGeometry(g.box);
    PlaceControl(lblTitle, kTitle, 0, dH);
    PlaceControl(lblVersion, kVersion, 0, dH);
    PlaceControl(lblQM, kMaker, dW, dH);
    PlaceControl(lblCopyright, kCopyright, dW, dH);
    PlaceControl(lblReserved, kReserved, dW, dH);
    for (int i = 0; i < 2; ++i)
        PlaceControl(Line1[i], kRule, 0, dH + 15 * i, dW);
    PlaceControl(cmdOK, kOK, dW, dH);
    // Fixing the size keeps the layout, which uses absolute positions, from being stretched.
    setFixedSize(g.client);
}

void frmAbout::keyPressEvent(QKeyEvent *event)
{
    // The context-help key opens help for this dialog's object name with topic "?" and is not
    // passed on to QDialog.
    if (IsContextHelpKey(event)) {
        ShowContextHelp(objectName(), QStringLiteral("?"));
        return;
    }
    QDialog::keyPressEvent(event);
}
