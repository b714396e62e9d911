// The real print dialog of File > Print offers whole recipes only, and the program's check of
// the PDF file named, run as Print is clicked before the toolkit's own, refuses in the
// printer's words, with the system's reason, whatever the printer would refuse: the
// toolkit's check would say only that the file "is not writable", ask whether to replace a
// read-only file, or wait for ever in its open of a FIFO. The dialog stays open on the name,
// with the keyboard in its file box.
#include "PrintThroughDialog.h"
#include "SharedFolderLinks.h"
#include "UnwritableNames.h"

#include "printing/MWPrinter.h"
#include "printing/PrintDialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

class PrintDialogChecksTest : public PrintThroughDialog
{
protected:
    static QString Refused(const QString &file, const QString &reason)
    {
        return QStringLiteral("Error:\r\nCould not write \"%1\": %2 (%3)").arg(file, reason).arg(PrinterErrorNumber);
    }
};

// Opens the FIFO at path for reading should the test not release it within a bound: an open
// of it for writing that waits for a reader (the toolkit's check of the name) then goes on,
// and the test fails instead of hanging.
class FifoReaderAtBound
{
public:
    explicit FifoReaderAtBound(const QString &path)
        : m_path(QFile::encodeName(path)), m_thread([this] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(60), [this] { return m_released; }))
                  m_reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
          })
    {}
    ~FifoReaderAtBound() { Release(); }
    // False where the bound was reached.
    bool Release()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_released = true;
        }
        m_done.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        if (m_reader >= 0) {
            ::close(std::exchange(m_reader, -1));
            m_reached = true;
        }
        return !m_reached;
    }

private:
    QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_released = false;
    bool m_reached = false;
    int m_reader = -1;
    std::thread m_thread;
};

// No page range, selection or current page: the toolkit's CUPS build would show its page
// range whatever the options say, and a PDF held every page all the same. Also where the
// printer was left on a range, and with the dialog's options pane opened.
TEST_F(PrintDialogChecksTest, TheDialogOffersNoPageRangeSelectionOrCurrentPage)
{
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    PrinterSetup setup;
    setup.Obtained = true;
    setup.Printer().setPrintRange(QPrinter::PageRange);
    setup.Printer().setFromTo(2, 3);
    QStringList offered;
    bool optionsShown = false, allPages = false;
    modal.onModal = [&](QDialog &d) {
        d.show();
        // The options pane, folded away at first.
        if (auto *buttons = d.findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly))
            for (QAbstractButton *button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::ResetRole)
                    button->click();
        const auto *copies = d.findChild<QWidget *>(QStringLiteral("copies"));
        optionsShown = copies && copies->isVisibleTo(&d);
        for (const char *name : {"gbPrintRange", "printRange", "from", "to", "pagesRadioButton", "pagesLineEdit",
                                 "printSelection", "printCurrentPage", "pageSetCombo"})
            if (const auto *w = d.findChild<QWidget *>(QLatin1String(name)); w && w->isVisibleTo(&d))
                offered << QLatin1String(name);
        const auto *all = d.findChild<QRadioButton *>(QStringLiteral("printAll"));
        allPages = all && all->isChecked();
        return int(QDialog::Rejected);
    };
    Print(pale, setup, std::nullopt);
    EXPECT_TRUE(optionsShown);
    EXPECT_EQ(offered, QStringList());
    EXPECT_TRUE(allPages);
}

// Each name no PDF can be written under (tests/support/UnwritableNames.h), a file in a
// folder not there and, where the tests can make one, a folder the brewer may not write, or
// another user's link in a shared folder: refused by the program, the toolkit asking nothing,
// and nothing written or left.
TEST_F(PrintDialogChecksTest, WhatThePrinterWouldRefuseIsRefusedInItsWordsAndTheDialogStaysOnTheName)
{
    frmDocument &pale = Recipe(QStringLiteral("Cascade Pale Ale"));
    PrinterSetup setup;
    struct Case {
        QString name, path, reason;
    };
    const QTemporaryDir root;
    const QString in = MakeUnwritableNames(root.path());
    std::vector<Case> cases;
    for (const UnwritableName &c : UnwritableNames())
        cases.push_back({QLatin1String(c.name), c.Path(in), c.Reason(in)});
    const QString locked = root.path() + QStringLiteral("/locked");
    if (::geteuid() != 0) { // root may write any folder: the end-to-end run makes a read-only one
        ASSERT_TRUE(QDir().mkdir(locked));
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
        cases.push_back({QStringLiteral("a folder the brewer may not write"), locked + QStringLiteral("/sheet.pdf"),
                         QStringLiteral("Permission denied")});
    } else { // root makes another user's link
        const SharedFolderLinks made = MakeSharedFolderLinks(root.path() + QStringLiteral("/links"), kLinkMaker);
        WriteFile(made.Mine(), "mine");
        cases.push_back({QStringLiteral("another user's link in a shared folder"), made.AtTheLastName(),
                         NotFollowedText(made.Shared())});
    }
    const QStringList before = TreeOf(root.path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        press.answer = QMessageBox::No; // a toolkit's box: the test fails on its text
        {
            FifoReaderAtBound unblock(in + QStringLiteral("/fifo.out"));
            ScriptedMessages boxes;
            boxes.expect(Refused(c.path, c.reason), vbOK, QStringLiteral("Error During Print Job"));
            Print(pale, setup, c.path, PrintResult::Cancelled);
            EXPECT_TRUE(unblock.Release()) << "the toolkit's check waited in its open of the FIFO";
        }
        EXPECT_EQ(press.qtBoxes, QStringList());
        EXPECT_TRUE(press.stayedOpen);
        EXPECT_EQ(press.nameLeft, c.path);
        EXPECT_TRUE(press.keysInFileBox);
        EXPECT_EQ(TreeOf(root.path()), before);
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

// After a refusal the keys are back in the file box for another name, whether Print was
// clicked (which gives the button the keys) or Return pressed in the box: after the
// program's refusal, also where its box had the keyboard and the window manager hands it
// back to the dialog only after the box is gone, and after the toolkit's own (a name longer
// than a folder takes, which the program leaves to what writes the file).
TEST_F(PrintDialogChecksTest, AfterARefusalTheKeysGoBackToTheFileBoxHoweverPrintWasPressed)
{
    const QTemporaryDir root;
    const QString nowhere = root.filePath(QStringLiteral("nowhere/sheet.pdf"));
    const struct {
        const char *name;
        QString file, programsReason; // empty: the toolkit refuses it
    } names[] = {
        {"refused by the program", nowhere,
         QStringLiteral("The folder \"%1\" does not exist.").arg(root.filePath(QStringLiteral("nowhere")))},
        {"refused by the toolkit", root.filePath(QString(300, QLatin1Char('x')) + QStringLiteral(".pdf")), QString()},
    };
    for (const auto &n : names)
        for (const bool click : {true, false}) {
            SCOPED_TRACE(testing::Message() << n.name << (click ? ", Print clicked" : ", Return in the file box"));
            QPrinter printer;
            printer.setOutputFormat(QPrinter::PdfFormat);
            PrintDialog dialog(&printer, nullptr);
            dialog.show();
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
            ASSERT_NE(box, nullptr);
            box->setText(n.file);
            box->setFocus();
            {
                ScriptedMessages boxes;
                if (!n.programsReason.isEmpty())
                    boxes.expect(Refused(n.file, n.programsReason), vbOK, QStringLiteral("Error During Print Job"))
                        .keyboardAwayWhileAnswered();
                press.answer = QMessageBox::Ok;
                const ToolkitBoxes toolkit(press);
                if (click)
                    QTest::mouseClick(PrintButton(dialog), Qt::LeftButton);
                else
                    QTest::keyClick(box, Qt::Key_Return);
            } // the keyboard back to the dialog: the window manager hands it back
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            EXPECT_EQ(press.qtBoxes.size(), n.programsReason.isEmpty() ? 1 : 0);
            press.qtBoxes.clear();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(box->text(), n.file);
            EXPECT_EQ(QApplication::focusWidget(), box);
            dialog.reject();
        }
}

} // namespace
