/*
 * Builds the Assistant dialog: a banner, a heading, five picture-and-caption choices, a note, two
 * rules, a startup check box and Close. Its labels let mouse events pass through, so the dialog
 * itself follows the pointer. Form_MouseMove underlines the choice under the pointer and shows a
 * pointing hand. A press and a release over the same choice record that choice and accept. Run
 * shows the dialog modally and hands back the choice and the check box state, which done stores
 * however the dialog closes.
 */
#include "shell/frmAssistant.h"

#include "core/FancyLabel.h"
#include "core/ImageSets.h"
#include "platform/SystemServices.h"
#include "shell/ContextHelp.h"
#include "shell/TwipsPlacement.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>

namespace {

// Design positions in twips.
struct ChoiceDesign {
    // The object names of a choice's picture and caption, the caption text, the drawing handed to
    // DrawnImage, and both design places in twips.
    const char *image;
    const char *label;
    const char *caption;
    const char *drawing;
    TwipsPlace picture;
    TwipsPlace text;
};

// clang-format off
const ChoiceDesign kChoices[frmAssistant::ChoiceCount] = {
    {"imgNew", "lblNew", "Create a New Recipe", "page+star", {588, 1705, 480, 480}, {1353, 1848, 1530, 195}},
    {"imgOpen", "lblOpen", "Open an Existing Recipe", "folder-open", {648, 2340, 480, 480}, {1353, 2483, 1755, 195}},
    {"imgExplore", "lblExplore", "Explore Recipes and Styles", "folder-closed+magnifier", {648, 2975, 480, 480}, {1353, 3118, 1935, 195}},
    {"imgDatabase", "lblDatabase", "Manage Database of Ingredients and Styles", "database+gear", {633, 3610, 480, 480}, {1353, 3753, 3105, 195}},
    {"imgHelp", "lblHelp", "View Online Documentation", "help", {648, 4245, 480, 480}, {1353, 4388, 1965, 195}},
};
// clang-format on
const AssistantChoice kChoiceMade[frmAssistant::ChoiceCount] = {AssistantChoice::New, AssistantChoice::Open,
                                                                AssistantChoice::Explore, AssistantChoice::Database,
                                                                AssistantChoice::Help};

// The banner box is designed 5000 twips wide, wider than the 4995-twip client area.
constexpr TwipsPlace kBanner{0, 30, 5000, 1000};
constexpr TwipsPlace kLabel1{105, 1120, 3000, 300};
// Both rules are FancyLabels 75 twips high, widened by the banner's growth.
constexpr TwipsPlace kRuleTop{105, 1495, 4790, 75};
constexpr TwipsPlace kLabel6{120, 5010, 5190, 195};
constexpr TwipsPlace kRuleBottom{105, 5250, 4785, 75};
constexpr TwipsPlace kCheck{105, 5505, 4770, 315};
constexpr TwipsPlace kClose{3675, 5460, 1215, 405};
// The designed client size, whose margins around the banner are kept as it grows.
constexpr int kAssistantWidth = 4995;
constexpr int kAssistantHeight = 5985;

// Mouse-transparent, so the dialog and not the label receives moves, presses and releases over it;
// the hover and click logic depends on this.
QLabel *NewAssistantLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

frmAssistant::frmAssistant(bool showAtStartup, QWidget *parent) : QDialog(parent), m_showAtStartup(showAtStartup)
{
    setObjectName(QStringLiteral("frmAssistant"));
    setWindowTitle(QStringLiteral("Maltwright Assistant"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowIcon(QIcon(DrawnImage(QStringLiteral("help"), QSize(32, 32), 2)));
    setModal(true);
    // Tracking delivers moves with no button held, which the hover highlighting needs.
    setMouseTracking(true);

    Picture1 = NewAssistantLabel(QStringLiteral("Picture1"), QString(), this);
    Picture1->setAutoFillBackground(true);
    Picture1->setStyleSheet(QStringLiteral("background: white"));
    Label1 = NewAssistantLabel(QStringLiteral("Label1"), QStringLiteral("What do you want to do?"), this);
    QFont heading = Label1->font();
    heading.setBold(true);
    heading.setPointSizeF(12);
    Label1->setFont(heading);
    FancyLabel2 = new FancyLabel(this);
    FancyLabel2->setObjectName(QStringLiteral("FancyLabel2"));
    FancyLabel2->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int i = 0; i < ChoiceCount; ++i) {
        img[i] = NewAssistantLabel(QLatin1String(kChoices[i].image), QString(), this);
        img[i]->setPixmap(DrawnImage(QLatin1String(kChoices[i].drawing), QSize(32, 32), 3));
        img[i]->setAlignment(Qt::AlignCenter);
        lbl[i] = NewAssistantLabel(QLatin1String(kChoices[i].label), QLatin1String(kChoices[i].caption), this);
    }
    Label6 = NewAssistantLabel(QStringLiteral("Label6"),
                               QStringLiteral("After selecting, press F3 to return to the Maltwright Assistant"), this);
    QFont note = Label6->font();
    note.setBold(true);
    Label6->setFont(note);
    FancyLabel1 = new FancyLabel(this);
    FancyLabel1->setObjectName(QStringLiteral("FancyLabel1"));
    FancyLabel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    chkShowAtStartup = new QCheckBox(QStringLiteral("Show Maltwright Assistant at startup"), this);
    chkShowAtStartup->setObjectName(QStringLiteral("chkShowAtStartup"));
    // The check box starts from the caller's setting; done reads it back.
    chkShowAtStartup->setChecked(showAtStartup);
    cmdOK = new QPushButton(QStringLiteral("&Close"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Close does not become the default button when it has focus.
    cmdOK->setAutoDefault(false);
    // Close rejects, but done still stores the check box.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::reject);

    // SetBanner places every control, so it runs after all are created.
    SetBanner(DrawnImage(QStringLiteral("banner"), QSize(480, 100), 2));
}

AssistantChoice frmAssistant::Run(bool &showAtStartup, QWidget *parent)
{
    // showAtStartup is read on entry and overwritten with the check box state when the dialog
    // closes.
    frmAssistant window(showAtStartup, parent);
    RunModal(window);
    showAtStartup = window.ShowAtStartup();
    return window.Choice();
}

void frmAssistant::SetBanner(const QPixmap &picture)
{
    Picture1->setPixmap(picture);
    // The window keeps its designed margins around the banner.
    const PictureGrowth g = GrowAroundPicture(kBanner, kAssistantWidth, kAssistantHeight, picture);
    const int dx = g.dx, dy = g.dy;
    // Half the added width, halves to the even number, keeps the choices centred.
    const int half = int(std::nearbyint(dx / 2.0));

    Picture1->setGeometry(g.box);
    PlaceControl(Label1, kLabel1, 0, dy);
    // The rules widen by dx and Close moves right by dx; the other controls only move down.
    PlaceControl(FancyLabel2, kRuleTop, 0, dy, dx);
    for (int i = 0; i < ChoiceCount; ++i) {
        PlaceControl(img[i], kChoices[i].picture, half, dy);
        PlaceControl(lbl[i], kChoices[i].text, half, dy);
    }
    PlaceControl(Label6, kLabel6, 0, dy);
    PlaceControl(FancyLabel1, kRuleBottom, 0, dy, dx);
    PlaceControl(chkShowAtStartup, kCheck, 0, dy);
    PlaceControl(cmdOK, kClose, dx, dy);
    setFixedSize(g.client);
}

int frmAssistant::HoverMask() const
{
    // Each choice has its own bit: choice 0 gives 16 and choice 4 gives 1, none gives 0, so
    // comparing masks compares which choice is hovered.
    return m_hover < 0 ? 0 : 16 >> m_hover;
}

bool frmAssistant::IsOverChoice(const QPoint &point, int choice) const
{
    // The hit area is the bounding rect of picture and caption, so the gap between them counts as
    // over the choice.
    return img[choice]->geometry().united(lbl[choice]->geometry()).contains(point);
}

void frmAssistant::SetHover(int choice, bool on)
{
    QFont font = lbl[choice]->font();
    font.setUnderline(on);
    lbl[choice]->setFont(font);
    // Turning a choice off clears the hover to -1 whichever choice it was.
    m_hover = on ? choice : -1;
}

void frmAssistant::Form_MouseMove(const QPoint &point)
{
    const int before = HoverMask();
    if (m_hover >= 0) {
        // Leaving a choice only clears it; the next move may hover another.
        if (!IsOverChoice(point, m_hover))
            SetHover(m_hover, false);
    } else {
        // The first choice containing the point wins.
        for (int i = 0; i < ChoiceCount; ++i) {
            if (IsOverChoice(point, i)) {
                SetHover(i, true);
                break;
            }
        }
    }
    // The cursor changes only when the hovered choice changed, so a still hover does not reset it
    // on every move.
    if (HoverMask() != before) {
        if (m_hover >= 0)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
}

void frmAssistant::Form_MouseDown()
{
    // Records the choice under the pointer at the press, or 0 when there is none.
    m_pressMask = HoverMask();
}

void frmAssistant::Form_MouseUp()
{
    // Only a release on the choice that was pressed counts.
    if (m_hover < 0 || HoverMask() != m_pressMask)
        return;
    // A press over nothing records mask 0, so a later release over a choice gives a different mask
    // and is ignored.
    m_choice = kChoiceMade[m_hover];
    accept();
}

void frmAssistant::mouseMoveEvent(QMouseEvent *event)
{
    // The position is in dialog coordinates, the same ones as the control geometries IsOverChoice
    // compares.
    Form_MouseMove(event->position().toPoint());
}

void frmAssistant::mousePressEvent(QMouseEvent *)
{
    Form_MouseDown();
}

void frmAssistant::mouseReleaseEvent(QMouseEvent *)
{
    Form_MouseUp();
}

void frmAssistant::leaveEvent(QEvent *event)
{
    // The pointer left the window without a button held: it is over no choice.
    Form_MouseMove(QPoint(-1, -1));
    // Moving to (-1, -1) first clears any hover and restores the cursor before the base handler
    // runs.
    QDialog::leaveEvent(event);
}

void frmAssistant::keyPressEvent(QKeyEvent *event)
{
    // The context-help key opens help for "frmAssistant" with topic "?" and is not passed on.
    if (IsContextHelpKey(event)) {
        ShowContextHelp(objectName(), QStringLiteral("?"));
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAssistant::done(int result)
{
    // Every way of closing stores the check box.
    m_showAtStartup = chkShowAtStartup->isChecked();
    // Clears the pointing-hand cursor that hovering may have set.
    unsetCursor();
    QDialog::done(result);
}
