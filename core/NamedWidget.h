#pragma once
// Gives a new widget its object name (the name tests and the state report find it by) in
// the expression that creates it.
#include <QString>

template <typename W> W *Named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
