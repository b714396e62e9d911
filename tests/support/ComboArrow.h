#pragma once
// A mouse click on a combo box's drop-down arrow, where the style draws it.
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

inline void ClickComboArrow(QComboBox &combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    const QRect arrow = combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &combo);
    QTest::mouseClick(&combo, Qt::LeftButton, {}, arrow.center());
}
