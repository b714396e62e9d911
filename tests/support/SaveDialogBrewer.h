#pragma once
// The real save dialogs shown while it lives, driven as a brewer drives them: each name in
// turn put into the dialog's name box (as pasted: typed, the completion list would take the
// Return) and Return pressed; a dialog still open after that gets the next name, and is
// cancelled when none is left. The toolkit's own message boxes (its question whether to
// replace a file) are noted and answered Yes.
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

class SaveDialogBrewer : public QObject
{
public:
    explicit SaveDialogBrewer(const QStringList &names) : m_names(names) { qApp->installEventFilter(this); }
    ~SaveDialogBrewer() override { qApp->removeEventFilter(this); }

    QStringList toolkitBoxes; // their texts
    QStringList stayedOpenOn; // the names the dialog stayed open on, as its name box showed them

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            toolkitBoxes << box->text();
            QMetaObject::invokeMethod(
                box,
                [box = QPointer<QMessageBox>(box)] {
                    if (QAbstractButton *yes = box ? box->button(QMessageBox::Yes) : nullptr)
                        yes->click();
                    else if (box)
                        box->reject();
                },
                Qt::QueuedConnection);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
            QMetaObject::invokeMethod(
                this, [this, dialog = QPointer<QFileDialog>(dialog)] { Drive(dialog); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Drive(const QPointer<QFileDialog> &dialog)
    {
        auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        ASSERT_NE(name, nullptr);
        while (dialog && dialog->isVisible() && !m_names.isEmpty()) {
            // The name chosen alone, as typed over what was chosen before.
            const QString next = m_names.takeFirst();
            dialog->selectFile(next);
            name->setText(next);
            QTest::keyClick(name, Qt::Key_Return);
            if (dialog && dialog->isVisible())
                stayedOpenOn << name->text();
        }
        if (dialog && dialog->isVisible())
            dialog->reject();
    }

    QStringList m_names;
};
