// Input held while the program is busy, kept off the event loop of a box shown before the work
// is over, and handed on once it is: in order, once each, to the window it was made in, and
// each click as the one click it was.
#include "platform/KeptInput.h"
#include "QStringPrinter.h"
#include "QueuedInput.h"
#include "platform/BusyWait.h"
#include "platform/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// A window with two text boxes and Ctrl+N, which works only while the window is the active one.
class KeptInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        new QVBoxLayout(&window);
        NewBoxes();
        auto *newOne = new QAction(&window);
        newOne->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        window.addAction(newOne);
        QObject::connect(newOne, &QAction::triggered, [this] { ++news; });
        window.resize(400, 120);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        name->setFocus();
    }

    // Two new text boxes in place of the last: a box takes a press near a double-click it took
    // for a third click for a while, by the clock.
    void NewBoxes()
    {
        delete name;
        delete other;
        name = new QLineEdit(&window);
        other = new QLineEdit(&window);
        for (QLineEdit *box : {name, other}) {
            window.layout()->addWidget(box);
            box->show();
        }
        window.layout()->activate();
    }
    // The program busy a moment, its input held.
    static void Busy() { BusyWait(1); }
    // A real box while the work goes on, answered from the keyboard (Enter, typed once it
    // shows); then the box gone and the keys not given back yet, as a window manager hands them
    // back a moment later.
    static void Question()
    {
        const MessageResponder scripted = SetMessageResponder({});
        QTimer answer;
        answer.setInterval(0);
        QObject::connect(&answer, &QTimer::timeout, [&answer] {
            QWidget *box = QApplication::activeModalWidget();
            if (qobject_cast<QMessageBox *>(box) != nullptr && box->isVisible() && box->windowHandle()->isActive()) {
                answer.stop();
                QueueKeyClick(box->windowHandle(), Qt::Key_Return, QStringLiteral("\r"));
            }
        });
        answer.start();
        MsgBox(QStringLiteral("Replace it?"), vbYesNo, QStringLiteral("Recipe Name Conflict"));
        SetMessageResponder(scripted);
        ReportKeysWindowNow(nullptr);
    }
    // Input made: onto the toolkit's queue at once, or through the stand-in connection.
    void Send(std::function<void()> queue)
    {
        if (connection != nullptr)
            connection->Send(std::move(queue));
        else
            queue();
    }
    void Type(const char *letters)
    {
        for (const char *c = letters; *c != '\0'; ++c)
            Send([this, c = *c] {
                QueueKeyClick(window.windowHandle(), Qt::Key(Qt::Key_A + (c - 'a')), QString(QChar(c)));
            });
    }
    // A click in the middle of a text box, its press stamped so many double-click intervals after
    // the last one: by default well past it; kQuick, right after it.
    static constexpr double kQuick = 0;
    void Click(const QLineEdit *box, double intervals = 2)
    {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QTest::lastMouseTimestamp += std::max(2UL, ulong(interval * intervals));
        Send([this, at = box->mapTo(&window, box->rect().center()), time = QTest::lastMouseTimestamp] {
            QueueClick(window.windowHandle(), at, time);
        });
        QTest::lastMouseTimestamp += 1;
    }

    QWidget window;
    QLineEdit *name = nullptr, *other = nullptr;
    int news = 0;
    WindowSystemConnection *connection = nullptr; // where input goes through, if not straight onto the queue
};

// Keys and clicks made while the program waits, with a question asked before the work is over
// or none, and more input made after it, whether the window system puts it on the toolkit's
// queue at once or holds it in its connection: once the work is over, all of it is handed on
// at once, the input kept through the question first, each in the window it was made in, made
// the active one again where the question left none so that its shortcuts apply, and a click
// is the one click it was (one made in the middle of a word puts the cursor there and selects
// nothing; the toolkit, having seen the press as it was kept, paired it with itself as a
// double-click and the letter typed next replaced the word), while two quick clicks stay a
// double-click and three a triple click. A click made well after a double-click, at the same
// place, stays a click: it is handed on once the box has stopped taking a press there for a
// third click, which it does for the double-click interval by the clock, and input made
// meanwhile goes behind it.
TEST_F(KeptInputTest, InputMadeWhileTheProgramWaitsIsHandedOnOnceEachInOrderThroughAQuestion)
{
    const auto ctrlN = [this] {
        Send([this] { QueueKeyClick(window.windowHandle(), Qt::Key_N, QString(QChar(0x0e)), Qt::ControlModifier); });
    };
    const struct {
        const char *what;
        std::function<void()> before; // the input before the question
        bool question;
        std::function<void()> since;        // the input after it
        const char *name, *other;           // what the boxes read then
        int news, presses, doubleClicks;    // by Ctrl+N; in the boxes, by the clicks
        bool selected;                      // a word of the box clicked is selected
        const char *whileWaiting = nullptr; // typed while the hand-on waits, where it waits
    } cases[] = {
        {"letters and Ctrl+N, then letters", [&] { Type("ab"), ctrlN(); }, true, [this] { Type("cd"); }, "abcd", "", 1,
         0, 0, false},
        {"letters and Ctrl+N, no question, then letters", [&] { Type("ab"), ctrlN(); }, false, [this] { Type("cd"); },
         "abcd", "", 1, 0, 0, false},
        {"letters and a click on the word, then a letter", [this] { Type("hij"), Click(name); }, true,
         [this] { Type("k"); }, "hijk", "", 0, 1, 0, false},
        {"a click in the other box, then a letter", [this] { Click(other); }, true, [this] { Type("k"); }, "", "k", 0,
         1, 0, false},
        {"letters and a double-click on the word", [this] { Type("hij"), Click(name), Click(name, kQuick); }, true,
         [] {}, "hij", "", 0, 1, 1, true},
        // A text box takes a press near a double-click it took for a third click for the
        // double-click interval, by the clock: a click made after it is handed on once that
        // has passed, and what is made meanwhile goes behind.
        {"a double-click on the last word, a click well after it, then a letter",
         [this] { name->setText(QStringLiteral("ab hij")), Click(name), Click(name, kQuick), Click(name); }, true,
         [this] { Type("k"); }, "ab hijkm", "", 0, 2, 1, false, "m"},
        {"a double-click, a click well after it and a letter, no question",
         [this] { name->setText(QStringLiteral("ab hij")), Click(name), Click(name, kQuick), Click(name), Type("k"); },
         false, [] {}, "ab hijkm", "", 0, 2, 1, false, "m"},
        {"a triple click, then a letter",
         [this] { name->setText(QStringLiteral("ab hij")), Click(name), Click(name, kQuick), Click(name, kQuick); },
         true, [this] { Type("k"); }, "k", "", 0, 2, 1, false},
        // The third click, within the interval of the double-click, makes a triple click; the
        // fourth, the interval or more after the double-click, a double-click with the third.
        {"a triple click, a double-click with its third click, then a letter",
         [this] {
             name->setText(QStringLiteral("ab hij")), Click(name), Click(name, kQuick), Click(name, 0.5);
             Click(name, 0.75);
         },
         true, [this] { Type("k"); }, "ab km", "", 0, 2, 2, false, "m"},
    };
    // Offscreen, the window system puts input straight onto the toolkit's queue; X's holds it in
    // its connection until a turn that takes input reads it, and the windows get it a turn later.
    WindowSystemConnection x;
    const struct {
        const char *what;
        WindowSystemConnection *connection;
    } paths[] = {{"straight onto the toolkit's queue", nullptr}, {"held in the window system's connection", &x}};
    for (const auto &path : paths)
        for (const auto &c : cases) {
            SCOPED_TRACE(path.what);
            SCOPED_TRACE(c.what);
            connection = path.connection;
            NewBoxes();
            news = 0;
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            name->setFocus();
            int presses = 0, doubleClicks = 0;
            auto clicks = [&](QObject *, QEvent *event) {
                presses += event->type() == QEvent::MouseButtonPress;
                doubleClicks += event->type() == QEvent::MouseButtonDblClick;
            };
            struct Watch : QObject {
                std::function<void(QObject *, QEvent *)> seen;
                bool eventFilter(QObject *o, QEvent *e) override
                {
                    seen(o, e);
                    return false;
                }
            } watch;
            watch.seen = clicks;
            name->installEventFilter(&watch);
            other->installEventFilter(&watch);

            c.before();
            const QString held = name->text();
            Busy();
            if (c.question)
                Question();
            c.since();
            Busy();
            EXPECT_EQ(name->text(), held) << "input was handled while the work was under way";
            // The work's end leaves the windows more to do, as a transfer's progress window going does.
            window.update();
            (new QObject)->deleteLater();
            QTimer::singleShot(0, &window, [] {});
            // Timers run while the hand-on waits with input left kept.
            bool waited = false;
            QTimer whileWaiting;
            whileWaiting.setInterval(0);
            QObject::connect(&whileWaiting, &QTimer::timeout, [&] {
                if (BusyWaiting() && KeptInputDueIn() > 0 && !std::exchange(waited, true) && c.whileWaiting != nullptr)
                    Type(c.whileWaiting);
            });
            whileWaiting.start();
            HandOnHeldInput();
            whileWaiting.stop();
            EXPECT_EQ(waited, c.whileWaiting != nullptr);
            // At once, as the work ends.
            EXPECT_EQ(name->text(), QString::fromLatin1(c.name));
            EXPECT_EQ(other->text(), QString::fromLatin1(c.other));
            EXPECT_EQ(news, c.news);
            EXPECT_EQ(presses, c.presses);
            EXPECT_EQ(doubleClicks, c.doubleClicks);
            EXPECT_EQ(name->hasSelectedText() || other->hasSelectedText(), c.selected);
            EXPECT_EQ(QApplication::activeWindow(), &window);
            name->removeEventFilter(&watch);
            other->removeEventFilter(&watch);
        }
    connection = nullptr;
}

} // namespace
