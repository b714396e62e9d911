#pragma once
// Section heading of a window: a caption standing on a horizontal rule. For now a
// plain label that keeps the caption as set; the etched rule comes with its painting.
#include <QLabel>
#include <QString>

class FancyLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit FancyLabel(QWidget *parent = nullptr);

    // The caption as set, without the blanks added around it on screen.
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);

private:
    QString m_caption;
};
