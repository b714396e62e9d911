#pragma once
// Section heading of a window: a caption standing on an etched horizontal rule that
// runs across the control's whole width. The rule is a shadow line one step above a
// highlight line through the vertical middle, left out where the caption stands (the
// caption is transparent unless given a back colour). An empty caption hides the label.
//
// Colours left unset follow the palette: text colour, button face, the shadow (dark)
// and light colours. CaptionOffset is in twips, as the window layouts are.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QLabel;

class FancyLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int CaptionOffset READ CaptionOffset WRITE SetCaptionOffset)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
public:
    explicit FancyLabel(QWidget *parent = nullptr);

    // The caption as set, without the blanks added around it on screen.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    // Left edge of the caption, in twips (default 200).
    int CaptionOffset() const { return m_captionOffset; }
    void SetCaptionOffset(int twips);
    QColor ForeColor() const;
    void SetForeColor(const QColor &color);
    QColor BackColor() const;
    void SetBackColor(const QColor &color);
    QColor LineColor() const;
    void SetLineColor(const QColor &color);
    QColor HiLiteColor() const;
    void SetHiLiteColor(const QColor &color);
    QFont Font() const;
    void SetFont(const QFont &font);
    // On: the control is as tall as its caption and widens (never narrows) to show it.
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);

    // The caption label and the y of the two lines of the rule (pixels), for tests.
    QLabel *Label1 = nullptr;
    int HiLiteY() const;
    int ShadowY() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void LayoutControl();
    int OffsetPixels() const;

    QString m_caption;
    int m_captionOffset = 200;
    bool m_autoSize = false;
    bool m_inLayout = false;
    QColor m_lineColor;
    QColor m_hiliteColor;
};
