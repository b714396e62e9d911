/*
 * Lays out a caption label over an etched two-line rule and paints the rule around it. Each change
 * of caption, offset or font, and each resize, goes through LayoutControl, which sizes the label
 * to its text and places it at the twips offset converted to pixels. With auto size on, the
 * control is given the label's height; otherwise the label is centred vertically. m_inLayout keeps
 * the resize that LayoutControl makes from entering it again. paintEvent draws the highlight line
 * at mid-height and the shadow line above it, each split into runs that skip the caption's
 * rectangle and clipped to the repainted area.
 */
#include "core/FancyLabel.h"

#include "platform/Twips.h"

#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <utility>

FancyLabel::FancyLabel(QWidget *parent) : QWidget(parent)
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The label stays hidden until a caption that is not empty is set.
    Label1->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    LayoutControl();
}

void FancyLabel::SetCaption(const QString &caption)
{
    m_caption = caption;
    // Two blanks either side keep a gap between the rule and the caption.
    Label1->setText(QStringLiteral("  ") + caption + QStringLiteral("  "));
    Label1->adjustSize();
    // Keeps a caption that has just appeared from being laid out a second time when auto size is
    // on.
    bool laidOut = false;
    if (!caption.isEmpty()) {
        if (Label1->isHidden()) {
            Label1->show();
            LayoutControl();
            laidOut = true;
        }
    } else {
        Label1->hide();
    }
    if (m_autoSize && !laidOut)
        LayoutControl();
    updateGeometry();
    update();
}

void FancyLabel::SetCaptionOffset(int twips)
{
    m_captionOffset = twips;
    // The new offset moves the caption at once, even without auto size; its y is kept.
    Label1->move(OffsetPixels(), Label1->y());
    if (m_autoSize)
        LayoutControl();
    updateGeometry();
}

QColor FancyLabel::ForeColor() const
{
    return Label1->palette().color(QPalette::WindowText);
}

void FancyLabel::SetForeColor(const QColor &color)
{
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, color);
    Label1->setPalette(pal);
}

QColor FancyLabel::BackColor() const
{
    return Label1->palette().color(QPalette::Window);
}

void FancyLabel::SetBackColor(const QColor &color)
{
    // The control and the caption share it, so the caption stands cut out of the rule.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(Label1)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, color);
        w->setPalette(pal);
    }
    // Without filling, the Window colour set above would not be painted and the background would
    // stay transparent.
    setAutoFillBackground(true);
    Label1->setAutoFillBackground(true);
}

QColor FancyLabel::LineColor() const
{
    // An invalid colour means none was set, so the palette's Dark colour is used.
    return m_lineColor.isValid() ? m_lineColor : palette().color(QPalette::Dark);
}

void FancyLabel::SetLineColor(const QColor &color)
{
    m_lineColor = color;
    update();
}

QColor FancyLabel::HiLiteColor() const
{
    return m_hiliteColor.isValid() ? m_hiliteColor : palette().color(QPalette::Light);
}

void FancyLabel::SetHiLiteColor(const QColor &color)
{
    m_hiliteColor = color;
    update();
}

QFont FancyLabel::Font() const
{
    return Label1->font();
}

void FancyLabel::SetFont(const QFont &font)
{
    Label1->setFont(font);
    Label1->adjustSize();
    if (m_autoSize)
        LayoutControl();
    updateGeometry();
}

void FancyLabel::SetAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        LayoutControl();
}

int FancyLabel::OffsetPixels() const
{
    return TwipsToPixelsX(m_captionOffset);
}

void FancyLabel::LayoutControl()
{
    // resize below sends a resize event, which calls this again; the guard returns at once.
    if (m_inLayout)
        return;
    m_inLayout = true;
    Label1->adjustSize();
    Label1->move(OffsetPixels(), Label1->y());
    if (m_autoSize) {
        Label1->move(Label1->x(), 0);
        const int right = Label1->x() + Label1->width();
        // The width only grows: at width 300 with the caption ending at 250 it stays 300.
        resize(qMax(width(), right), Label1->height());
    } else {
        // A control 20 pixels high with a 14-pixel label puts the label at y 3.
        Label1->move(Label1->x(), (height() - Label1->height()) / 2);
    }
    m_inLayout = false;
    update();
}

int FancyLabel::HiLiteY() const
{
    // Integer division: a height of 21 gives 10.
    return height() / 2;
}

int FancyLabel::ShadowY() const
{
    // At least one pixel stands for the 12 twips between the lines.
    return HiLiteY() - qMax(1, TwipsToPixelsY(12));
}

QSize FancyLabel::sizeHint() const
{
    const QSize label = Label1->sizeHint();
    // The label's hint already includes the two blanks SetCaption adds either side.
    return {OffsetPixels() + label.width(), label.height()};
}

QSize FancyLabel::minimumSizeHint() const
{
    // With no caption the control can be squeezed to zero width but keeps the label's height.
    return Label1->isHidden() ? QSize(0, Label1->sizeHint().height()) : sizeHint();
}

void FancyLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutControl();
}

void FancyLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The default colours come from the palette, so a palette or style change needs a repaint.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        update();
}

void FancyLabel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // The caption stands cut out of the rule, on whatever the background is. A rule is drawn
    // only where it is repainted (a window behind others shows a strip of it): the painter
    // takes the time of a line's whole length, however much of it is clipped off.
    const QRect caption = Label1->isVisible() ? Label1->geometry() : QRect();
    const QRect repaint = event->rect();
    auto rule = [&](const QColor &color, int from, int y) {
        if (y < repaint.top() || y > repaint.bottom())
            return;
        // The rule is cut only when its y falls within the visible caption's rows.
        const bool cut = !caption.isEmpty() && y >= caption.top() && y <= caption.bottom();
        // With width 100 and the caption spanning x 20 to 60, the runs are [from, 19] and [61,
        // 99]; uncut, the second run is [100, 99], which is empty and never drawn.
        const std::pair<int, int> runs[] = {{from, cut ? caption.left() - 1 : width() - 1},
                                            {cut ? caption.right() + 1 : width(), width() - 1}};
        p.setPen(color);
        for (auto [left, right] : runs) {
            left = std::max(left, repaint.left());
            right = std::min(right, repaint.right());
            if (left <= right)
                p.drawLine(left, y, right, y);
        }
    };
    rule(HiLiteColor(), 0, HiLiteY());
    // The shadow line starts one pixel in from the left, where the highlight starts at 0.
    rule(LineColor(), 1, ShadowY());
}
