#pragma once
// The real print dialog's Print button clicked, as the brewer clicks it: the toolkit checks
// the file name on that button (before it calls accept()), asking through message boxes of
// its own, which are noted here and answered.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "QStringPrinter.h"

#include <gtest/gtest.h>

struct PrintPress {
    // Answers the toolkit's own boxes: its question whether to replace a file, or the only
    // button of a box that tells why a name will not do.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // The texts of the toolkit's boxes shown, whether the dialog stayed open after Print, and
    // what its file box showed then and whether it had the dialog's keyboard focus.
    QStringList qtBoxes;
    bool stayedOpen = false;
    QString nameLeft;
    bool keysInFileBox = false;
};

class ToolkitBoxes : public QObject
{
public:
    explicit ToolkitBoxes(PrintPress &press) : m_press(press) { qApp->installEventFilter(this); }
    ~ToolkitBoxes() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (event->type() != QEvent::Show || !box)
            return false;
        m_press.qtBoxes << box->text();
        const QMessageBox::StandardButton answer = m_press.answer;
        QMetaObject::invokeMethod(
            box,
            [box = QPointer<QMessageBox>(box), answer] {
                QAbstractButton *button = box->button(answer);
                if (!button && box->buttons().size() == 1)
                    button = box->buttons().first();
                if (button)
                    button->click();
                else
                    ADD_FAILURE() << "no answer " << answer << " to " << box->text().toStdString();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    PrintPress &m_press;
};

inline QPushButton *PrintButton(QPrintDialog &dialog)
{
    auto *buttons = dialog.findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
    return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

// "Print to File (PDF)" chosen, the dialog shown, file put into its file box where given
// (as pasted: typed, the completion list would open) and Print clicked; a dialog that stays
// open is cancelled then. The dialog's result.
inline int PressPrint(QPrintDialog &dialog, const QString &file, PrintPress &press)
{
    press.qtBoxes.clear();
    press.nameLeft.clear();
    press.keysInFileBox = false;
    dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog.show();
    if (!file.isEmpty())
        if (auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            box->setText(file);
    QPushButton *print = PrintButton(dialog);
    EXPECT_NE(print, nullptr);
    if (print) {
        ToolkitBoxes boxes(press);
        QTest::mouseClick(print, Qt::LeftButton);
    }
    press.stayedOpen = dialog.isVisible();
    if (press.stayedOpen) {
        if (auto *box = dialog.findChild<QLineEdit *>(QStringLiteral("filename"))) {
            press.nameLeft = box->text();
            press.keysInFileBox = dialog.focusWidget() == box;
        }
        dialog.reject();
    }
    return dialog.result();
}
