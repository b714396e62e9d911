// The frame every modal window is shown with, and the keeper that undoes a minimise while
// one is up. The windows are shown for real (the toolkit's own modal loop), not scripted.
#include "platform/MessageBox.h"
#include "platform/ModalWindows.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr Qt::WindowFlags kFrameButtons = Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                          | Qt::WindowContextHelpButtonHint;

// Runs the real modal loop of RunModal (or MsgBox): inShown gets the modal window as the
// window system shows it, and closes it.
class RealModalLoop
{
public:
    RealModalLoop() : m_previous(SetModalHandler({})) {}
    ~RealModalLoop() { SetModalHandler(m_previous); }
    RealModalLoop(const RealModalLoop &) = delete;
    RealModalLoop &operator=(const RealModalLoop &) = delete;

    // Calls inShown once the modal window is up, from the modal loop itself.
    static void WhenShown(std::function<void(QWidget &)> inShown)
    {
        QTimer::singleShot(0, qApp, [inShown = std::move(inShown)] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !QTest::qWaitForWindowExposed(modal)) {
                ADD_FAILURE() << "no modal window came up";
                if (modal)
                    modal->close();
                return;
            }
            inShown(*modal);
        });
    }

private:
    std::function<int(QDialog &)> m_previous;
};

struct Shown {
    Qt::WindowFlags flags;    // the widget's
    Qt::WindowFlags platform; // what the window system was handed
    QSize size, minimum, maximum;
    int result = -1;
};

Shown ShowAndClose(QDialog &dialog)
{
    Shown shown;
    RealModalLoop::WhenShown([&shown](QWidget &modal) {
        shown.flags = modal.windowFlags();
        shown.platform = modal.windowHandle()->flags();
        shown.size = modal.size();
        shown.minimum = modal.minimumSize();
        shown.maximum = modal.maximumSize();
        // The window's close button: answered as Cancel.
        modal.close();
    });
    shown.result = RunModal(dialog);
    return shown;
}

QDialog *WithLayout(QDialog *dialog)
{
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(QStringLiteral("The change you are about to make cannot be undone."), dialog));
    layout->addWidget(new QPushButton(QStringLiteral("&Yes"), dialog));
    return dialog;
}

} // namespace

// Every modal dialog shows a title bar with its close button alone and, unless the brewer
// may resize it (a size grip), a fixed size; the window's close button answers Cancel.
TEST(ModalWindows, EveryModalDialogIsShownWithAFixedFrameAndOnlyItsCloseButton)
{
    RealModalLoop loop;
    const struct {
        const char *what;
        std::function<QDialog *()> make;
        bool fixed;
        bool closeButton;
        QSize size; // where the dialog's size is known beforehand
    } cases[] = {
        {"laid out by a layout", [] { return WithLayout(new QDialog); }, true, true, {}},
        {"sized by its maker",
         [] {
             auto *d = WithLayout(new QDialog);
             d->resize(420, 260);
             return d;
         },
         true, true, QSize(420, 260)},
        {"placed by hand",
         [] {
             auto *d = new QDialog;
             (new QPushButton(QStringLiteral("OK"), d))->move(10, 10);
             return d;
         },
         true, true, {}},
        {"made with minimise, maximise and help buttons",
         [] {
             return WithLayout(new QDialog(nullptr, Qt::Dialog | Qt::WindowMinMaxButtonsHint
                                                        | Qt::WindowContextHelpButtonHint
                                                        | Qt::WindowCloseButtonHint));
         },
         true, true, {}},
        {"with a size grip: the brewer may resize it",
         [] {
             auto *d = WithLayout(new QDialog);
             d->setSizeGripEnabled(true);
             return d;
         },
         false, true, {}},
        {"without a close button, left only through its own buttons",
         [] {
             return WithLayout(new QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint));
         },
         true, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QDialog> dialog(c.make());
        const Shown shown = ShowAndClose(*dialog);
        EXPECT_FALSE(shown.flags & kFrameButtons) << shown.flags;
        EXPECT_FALSE(shown.platform & kFrameButtons) << shown.platform;
        EXPECT_EQ(bool(shown.platform & Qt::WindowCloseButtonHint), c.closeButton) << shown.platform;
        EXPECT_EQ(shown.platform & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_EQ(shown.minimum == shown.maximum, c.fixed) << shown.minimum.width() << "x" << shown.minimum.height()
                                                           << " to " << shown.maximum.width() << "x"
                                                           << shown.maximum.height();
        if (c.fixed)
            EXPECT_EQ(shown.size, shown.minimum);
        if (c.size.isValid())
            EXPECT_EQ(shown.size, c.size);
        EXPECT_EQ(shown.result, int(QDialog::Rejected));
    }
}

// A dialog laid out by a layout stays fixed to what its contents need as they change, as the
// print dialog grows for its options.
TEST(ModalWindows, AFixedDialogFollowsItsContents)
{
    RealModalLoop loop;
    QDialog dialog;
    WithLayout(&dialog);
    auto *options = new QLabel(QStringLiteral("Options\nCopies\nCollate\nPages"), &dialog);
    options->hide();
    dialog.layout()->addWidget(options);
    QSize before, after;
    RealModalLoop::WhenShown([&](QWidget &modal) {
        before = modal.size();
        options->show();
        after = QTest::qWaitFor([&] { return modal.height() > before.height(); }) ? modal.size() : before;
        modal.close();
    });
    RunModal(dialog);
    EXPECT_GT(after.height(), before.height());
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

// A message box is shown with the close button alone and keeps the fixed size it gives
// itself for its text; a minimise of it is undone; closing it answers Cancel.
TEST(ModalWindows, AMessageBoxIsShownWithAFixedFrameAndOnlyItsCloseButtonAndStaysWithinReach)
{
    const MessageResponder scripted = SetMessageResponder({});
    RealModalLoop loop;
    Shown shown;
    QString text;
    bool back = false;
    RealModalLoop::WhenShown([&](QWidget &modal) {
        shown.flags = modal.windowFlags();
        shown.platform = modal.windowHandle()->flags();
        shown.minimum = modal.minimumSize();
        shown.maximum = modal.maximumSize();
        if (const auto *box = qobject_cast<QMessageBox *>(&modal))
            text = box->text();
        modal.setWindowState(modal.windowState() | Qt::WindowMinimized);
        back = QTest::qWaitFor([&] { return !modal.isMinimized(); });
        modal.close();
    });
    const int answer = MsgBox(QStringLiteral("No recipe named 'Lost' exists."), vbOKCancel + vbExclamation,
                              QStringLiteral("Recipe not found"));
    SetMessageResponder(scripted);
    EXPECT_EQ(text, QStringLiteral("No recipe named 'Lost' exists."));
    EXPECT_FALSE(shown.platform & kFrameButtons) << shown.platform;
    EXPECT_TRUE(shown.platform & Qt::WindowCloseButtonHint) << shown.platform;
    EXPECT_EQ(shown.minimum, shown.maximum);
    EXPECT_TRUE(back);
    EXPECT_EQ(answer, int(vbCancel));
}

// A splash screen is no framed dialog: it keeps its own flags and size.
TEST(ModalWindows, ASplashIsLeftAsItIs)
{
    QDialog splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash.resize(300, 200);
    FrameModalDialog(splash);
    EXPECT_EQ(splash.windowFlags(), Qt::SplashScreen | Qt::FramelessWindowHint);
    EXPECT_NE(splash.minimumSize(), splash.maximumSize());
}

// While a modal window is up, a minimise of it, of the main window under it, or of both one
// after the other (as a window manager minimises a dialog's owner with it) is undone, and the
// modal window has the keys again. A recipe window minimised inside the main window stays so;
// with no modal window up, a minimise of the main window stands.
TEST(ModalWindows, AMinimiseWhileAModalWindowIsUpIsUndone)
{
    RealModalLoop loop;
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    QMdiSubWindow *recipe = area->addSubWindow(new QLabel(QStringLiteral("Untitled 1")));
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    enum Minimised { Dialog = 1, Main = 2, Recipe = 4 };
    const struct {
        const char *what;
        int minimised;
    } cases[] = {
        {"the dialog", Dialog},
        {"the main window", Main},
        {"the main window, then the dialog", Main | Dialog},
        {"a recipe window inside the main window", Recipe},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        recipe->showNormal();
        QDialog dialog(&main);
        WithLayout(&dialog);
        bool back = false, active = false, recipeMinimised = false;
        RealModalLoop::WhenShown([&](QWidget &modal) {
            if (c.minimised & Recipe)
                recipe->showMinimized();
            if (c.minimised & Main)
                main.setWindowState(main.windowState() | Qt::WindowMinimized);
            if (c.minimised & Dialog)
                modal.setWindowState(modal.windowState() | Qt::WindowMinimized);
            back = QTest::qWaitFor([&] { return !modal.isMinimized() && !main.isMinimized(); });
            active = QTest::qWaitForWindowActive(&modal);
            recipeMinimised = recipe->isMinimized();
            modal.close();
        });
        RunModal(dialog);
        EXPECT_TRUE(back);
        EXPECT_TRUE(active);
        EXPECT_EQ(recipeMinimised, bool(c.minimised & Recipe));
    }

    main.setWindowState(main.windowState() | Qt::WindowMinimized);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.isMinimized());
}
