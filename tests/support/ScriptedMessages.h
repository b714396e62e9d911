#pragma once
// Answers message boxes in a test. Each expected box names its text (exact, or a
// part of it), optionally its title, and the answer to give. A box that nobody
// expected fails the test; so do expected boxes never shown by the end of scope.
#include "platform/MessageBox.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QWidget;

class ScriptedMessages
{
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages &) = delete;
    ScriptedMessages &operator=(const ScriptedMessages &) = delete;

    // Expects a box whose text equals `text`; an empty title matches any title.
    ScriptedMessages &expect(const QString &text, int answer = vbOK, const QString &title = QString());
    // Expects a box whose text contains `part`.
    ScriptedMessages &expectContaining(const QString &part, int answer = vbOK, const QString &title = QString());

    // Each box takes the keyboard as a real one does, and the window that had it gets it
    // back only at the end of scope: as under a window manager, which hands it back a
    // moment after the box has gone, while the program goes on with the answer.
    ScriptedMessages &keyboardAwayWhileAnswered();

    const QList<MessageRequest> &shown() const { return m_shown; }
    int pending() const { return int(m_expected.size()); }

private:
    struct Expected {
        QString text;
        bool partial;
        QString title;
        int answer;
    };
    int respond(const MessageRequest &req);

    QList<Expected> m_expected;
    QList<MessageRequest> m_shown;
    MessageResponder m_previous;
    bool m_keyboardAway = false;
    std::unique_ptr<QWidget> m_box;   // stands for the box while it has the keyboard
    QPointer<QWidget> m_keysReturnTo; // the window that had the keyboard before
};

// Installed by the test main for the whole run: any message box fails the test.
void InstallFailingResponders();
