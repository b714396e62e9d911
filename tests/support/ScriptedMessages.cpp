#include "ScriptedMessages.h"

#include "platform/SystemServices.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

ScriptedMessages::ScriptedMessages()
{
    m_previous = SetMessageResponder([this](const MessageRequest &r) { return respond(r); });
}

ScriptedMessages::~ScriptedMessages()
{
    SetMessageResponder(m_previous);
    if (m_box) {
        m_box.reset();
        if (m_keysReturnTo) {
            m_keysReturnTo->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_keysReturnTo.data()))
                << "the keyboard did not come back to " << m_keysReturnTo->objectName().toStdString();
        }
    }
    // Each leftover expectation is its own failure, naming the text it waited for.
    for (const Expected &e : m_expected)
        ADD_FAILURE() << "expected message box not shown: \"" << e.text.toStdString() << "\"";
}

ScriptedMessages &ScriptedMessages::expect(const QString &text, int answer, const QString &title)
{
    m_expected.append({text, false, title, answer});
    return *this;
}

ScriptedMessages &ScriptedMessages::expectContaining(const QString &part, int answer, const QString &title)
{
    m_expected.append({part, true, title, answer});
    return *this;
}

ScriptedMessages &ScriptedMessages::keyboardAwayWhileAnswered()
{
    m_keyboardAway = true;
    return *this;
}

int ScriptedMessages::respond(const MessageRequest &req)
{
    m_shown.append(req);
    if (m_keyboardAway && !m_box) {
        m_keysReturnTo = QApplication::activeWindow();
        m_box = std::make_unique<QWidget>();
        m_box->setWindowTitle(req.title);
        m_box->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_box.get())) << "the box did not get the keyboard";
    }
    if (m_expected.isEmpty()) {
        ADD_FAILURE() << "unexpected message box: \"" << req.text.toStdString() << "\" titled \""
                      << req.title.toStdString() << "\"";
        // An unexpected box gets OK when OK is its only button, and Cancel otherwise.
        return req.buttons() == vbOKOnly ? vbOK : vbCancel;
    }
    const Expected e = m_expected.takeFirst();
    // A partial expectation of "saved" matches "Recipe saved."; an exact one does not.
    const bool textOk = e.partial ? req.text.contains(e.text) : req.text == e.text;
    EXPECT_TRUE(textOk) << "message box text \"" << req.text.toStdString() << "\", expected \"" << e.text.toStdString()
                        << "\"";
    // With an empty title, only the text is checked.
    if (!e.title.isEmpty()) {
        EXPECT_EQ(req.title.toStdString(), e.title.toStdString());
    }
    return e.answer;
}

void InstallFailingResponders()
{
    SetMessageResponder([](const MessageRequest &req) {
        ADD_FAILURE() << "unexpected message box: \"" << req.text.toStdString() << "\" titled \""
                      << req.title.toStdString() << "\"";
        return req.buttons() == vbOKOnly ? int(vbOK) : int(vbCancel);
    });
    SetModalHandler([](QDialog &d) {
        ADD_FAILURE() << "unexpected modal dialog: " << d.objectName().toStdString();
        return int(QDialog::Rejected);
    });
    SetFileDialogHandler([](const FileDialogRequest &r) {
        ADD_FAILURE() << "unexpected file dialog: " << r.caption.toStdString();
        return QString();
    });
    // Only records a failure; the run goes on.
    SetEndProcessHandler([](int code) { ADD_FAILURE() << "program asked to end with code " << code; });
    // Links count as opened, and beeps make no sound.
    SetOpenUrlHandler([](const QUrl &, const UrlFailed &) { return true; });
    SetBeepHandler([] {});
}
