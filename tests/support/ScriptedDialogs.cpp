/*
 * Swaps in a modal handler while the object lives, and puts back the handler it replaced, so
 * instances must end in reverse order.
 */
#include "ScriptedDialogs.h"

#include "platform/SystemServices.h"

#include <gtest/gtest.h>

ScriptedDialogs::ScriptedDialogs()
{
    m_previous = SetModalHandler([this](QDialog &d) {
        if (onModal)
            return onModal(d);
        ADD_FAILURE() << "unexpected dialog " << d.objectName().toStdString();
        return int(QDialog::Rejected);
    });
}

ScriptedDialogs::~ScriptedDialogs()
{
    SetModalHandler(m_previous);
}
