#include "core/FancyLabel.h"

FancyLabel::FancyLabel(QWidget *parent)
    : QLabel(parent)
{
}

void FancyLabel::SetCaption(const QString &caption)
{
    m_caption = caption;
    // Two blanks either side keep a gap between the rule and the caption.
    setText(caption.isEmpty() ? QString() : QStringLiteral("  ") + caption + QStringLiteral("  "));
}
