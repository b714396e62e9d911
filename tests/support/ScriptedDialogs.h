#pragma once
// Answers the modal dialogs of a test while it lives: each dialog goes to onModal, whose
// result is the dialog's result. A dialog while onModal is unset fails the test.
#include <QDialog>

#include <functional>

class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    std::function<int(QDialog &)> onModal;

private:
    std::function<int(QDialog &)> m_previous;
};
