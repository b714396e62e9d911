/*
 * Builds a fixed-size colour scale window whose pictures and labels are placed by hand from twip
 * measurements, with no layout managing them. Choosing a scale runs optScale_Click. It takes that
 * scale's two captions and two rows of values from ColorScaleLabels, centres each caption across
 * the window, centres each value label on its point of the span, and shows only that scale's
 * picture. The constructor and every show that is not spontaneous select scale 0, so each opening
 * starts on the same scale.
 */
#include "tools/frmColor.h"

#include "platform/Twips.h"
#include "tools/ColorScalePictures.h"
#include "tools/ToolWindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QShowEvent>
#include <cmath>

namespace {

// Client area and rows, in twips.
constexpr int ClientWidth = 6015;
constexpr int ClientHeight = 4950;
constexpr int TopRowTop = 660;
constexpr int BottomRowTop = 4500;
constexpr int TopCaptionTop = 420;
constexpr int BottomCaptionTop = 4716;

// Converts horizontal twips to pixels through TwipsToPixelsX, and Y below does the same for
// vertical twips, because every position on the form is given in twips.
int X(double twips)
{
    return TwipsToPixelsX(twips);
}

int Y(double twips)
{
    return TwipsToPixelsY(twips);
}

} // namespace

frmColor::frmColor(QWidget *parent) : QDialog(parent)
{
    InitToolWindow(*this, "frmColor", "Color Scale");
    // The size is fixed because the pictures and labels are placed at absolute positions worked
    // out from these twip values.
    setFixedSize(X(ClientWidth), Y(ClientHeight));

    const char *const scaleNames[] = {"SRM Scale", "HCU Scale", "Both Scales"};
    auto *options = new QWidget(this);
    auto *row = new QHBoxLayout(options);
    row->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        optScale[size_t(i)] = new QRadioButton(QString::fromLatin1(scaleNames[i]), options);
        optScale[size_t(i)]->setObjectName(QStringLiteral("optScale%1").arg(i));
        row->addWidget(optScale[size_t(i)]);
        connect(optScale[size_t(i)], &QRadioButton::clicked, this, [this, i] { optScale_Click(i); });

        Image1[size_t(i)] = new QLabel(this);
        Image1[size_t(i)]->setObjectName(QStringLiteral("Image1_%1").arg(i));
        Image1[size_t(i)]->setPixmap(QPixmap::fromImage(ColorScalePicture(i)));
        Image1[size_t(i)]->setScaledContents(true);
        // All three pictures share this one rectangle and stretch to fill it, so only the
        // visibility set in optScale_Click decides which one shows.
        Image1[size_t(i)]->setGeometry(X(ScalePictureLeft), Y(ScalePictureTop), X(ScalePictureWidth),
                                       Y(ScalePictureHeight));
    }
    options->adjustSize();
    // adjustSize first gives the row its natural width, which is then centred: a 400 px window and
    // a 250 px row put the row's left edge at 75.
    options->move((width() - options->width()) / 2, Y(60));

    for (size_t i = 0; i < Label1.size(); ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setFont(BoldFont(font()));
    }
    for (size_t i = 0; i < lblVal.size(); ++i) {
        lblVal[i] = new QLabel(this);
        lblVal[i]->setObjectName(QStringLiteral("lblVal%1").arg(i));
        lblVal[i]->setAlignment(Qt::AlignCenter);
    }
    // setChecked does not emit clicked, so the slot is called directly to fill in the labels.
    optScale[0]->setChecked(true);
    optScale_Click(0);
}

void frmColor::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, so only a show made by the program resets the scale.
    if (!event->spontaneous()) {
        optScale[0]->setChecked(true);
        optScale_Click(0);
    }
    QDialog::showEvent(event);
}

void frmColor::keyPressEvent(QKeyEvent *event)
{
    // An unmodified Esc is accepted and dropped before QDialog sees it, because QDialog would
    // otherwise reject and close the dialog. Esc with a modifier still passes through.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmColor::optScale_Click(int index)
{
    const ScaleLabels scale = ColorScaleLabels(index);
    const int captionTops[] = {TopCaptionTop, BottomCaptionTop};
    const QString captions[] = {scale.topCaption, scale.bottomCaption};
    for (size_t i = 0; i < Label1.size(); ++i) {
        Label1[i]->setText(captions[i]);
        Label1[i]->adjustSize();
        // Each caption is re-centred after its text changes: a 120 px caption in a 400 px window
        // goes to x = 140.
        Label1[i]->move((width() - Label1[i]->width()) / 2, Y(captionTops[i]));
    }
    // Each label centred over its point of the labelled span, sized to its text.
    size_t next = 0;
    // Both rows draw on lblVal in turn through the shared counter, so the top row takes labels
    // from index 0 and the bottom row carries on from the next free one.
    const auto place = [&](const QList<ScaleLabel> &row, int top) {
        for (const ScaleLabel &l : row) {
            QLabel *label = lblVal[next++];
            label->setText(QString::number(l.value));
            label->adjustSize();
            // ScaleLabelCentreTwips turns the label's fraction of the span into a twip x.
            // Subtracting half the width then centres the text there: a centre at 200 px and a 30
            // px label give a left edge of 185.
            const int centre = X(ScaleLabelCentreTwips(l.fraction));
            label->move(centre - label->width() / 2, Y(top));
        }
    };
    place(scale.top, TopRowTop);
    place(scale.bottom, BottomRowTop);
    // Only the chosen scale's picture stays visible on the shared rectangle.
    for (int i = 0; i < 3; ++i)
        Image1[size_t(i)]->setVisible(i == index);
}
