/*
 * Builds the modal Yes/No question shown before a change that cannot be undone, and
 * GetUserResponse runs it. GetUserResponse returns vbYes at once when the settings'
 * AskNonUndoableChange is off; otherwise it shows a fresh dialog with Answer preset to vbNo. The
 * buttons set Answer before ending the dialog, and done() copies the check box into DontAskAgain
 * on every close, so GetUserResponse can switch the question off afterwards whatever the answer.
 */
#include "editor/frmCannotUndo.h"

#include "core/AppSettings.h"
#include "core/FancyLabel.h"
#include "editor/EditorHelp.h"
#include "platform/MessageBox.h"
#include "platform/SystemServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmCannotUndo::frmCannotUndo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCannotUndo"));
    setWindowTitle(QStringLiteral("Cannot Undo Change - Continue?"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    FancyLabel1 = new FancyLabel(this);
    FancyLabel1->setObjectName(QStringLiteral("FancyLabel1"));
    Label1 = new QLabel(QStringLiteral("The change you are about to make cannot be undone."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Do you wish to continue with the change anyway?"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    chkDontShow = new QCheckBox(QStringLiteral("Check here if you do not wish to see this message again."), this);
    chkDontShow->setObjectName(QStringLiteral("chkDontShow"));
    cmdYes = new QPushButton(QStringLiteral("&Yes"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdYes->setDefault(true);
    cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdYes);
    buttons->addWidget(cmdNo);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FancyLabel1);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(chkDontShow);
    layout->addLayout(buttons);
    // The size is fixed at what the finished layout asks for, so widgets added after this line
    // would not grow the dialog.
    setFixedSize(sizeHint());

    connect(cmdYes, &QPushButton::clicked, this, [this] { cmdYes_Click(); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { cmdNo_Click(); });
}

int frmCannotUndo::GetUserResponse(QWidget *parent)
{
    AppSettings *settings = Settings();
    // Without settings the question is always asked, and a ticked box is not stored anywhere.
    if (settings && !settings->AskNonUndoableChange)
        return vbYes;
    frmCannotUndo window(parent ? parent : QApplication::activeWindow());
    // Closing by the close box or Esc runs neither button handler, so this preset vbNo is the
    // answer then.
    window.Answer = vbNo;
    window.DontAskAgain = false;
    RunModal(window);
    // A handler that ends the dialog without closing it still leaves the box's choice.
    window.DontAskAgain = window.DontAskAgain || window.chkDontShow->isChecked();
    if (window.DontAskAgain && settings)
        settings->AskNonUndoableChange = false;
    return window.Answer;
}

void frmCannotUndo::cmdYes_Click()
{
    Answer = vbYes;
    accept();
}

void frmCannotUndo::cmdNo_Click()
{
    Answer = vbNo;
    reject();
}

void frmCannotUndo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Beep();
    // Yes takes the focus each time the dialog shows; being the default button too, Enter answers
    // Yes.
    cmdYes->setFocus();
}

void frmCannotUndo::keyPressEvent(QKeyEvent *event)
{
    // Keys that HandleEditorHelpKey takes for this object name stop here; any other key, Esc
    // included, gets QDialog's own handling.
    if (!HandleEditorHelpKey(event, objectName()))
        QDialog::keyPressEvent(event);
}

void frmCannotUndo::done(int result)
{
    // Closing by any means (buttons, close box, Esc) honours the check box.
    DontAskAgain = chkDontShow->isChecked();
    QDialog::done(result);
}
