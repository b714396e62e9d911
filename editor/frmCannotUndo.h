#pragma once
// Asks before a change that cannot be undone (rescaling the recipe and the other
// tools that rewrite many cells and clear the undo history). The question can be
// switched off from the window itself; the main window keeps that choice.
#include <QDialog>

class FancyLabel;
class QCheckBox;
class QLabel;
class QPushButton;

class frmCannotUndo : public QDialog
{
    Q_OBJECT
public:
    explicit frmCannotUndo(QWidget *parent = nullptr);

    // 6 (Yes) when the change may go ahead, 7 (No) when not. Without a question to ask
    // (the main window's AskNonUndoableChange False) the answer is Yes and no window
    // shows. A ticked "do not show" box switches the question off, whatever the answer.
    static int GetUserResponse(QWidget *parent = nullptr);

    FancyLabel *FancyLabel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QCheckBox *chkDontShow = nullptr;
    QPushButton *cmdYes = nullptr;
    QPushButton *cmdNo = nullptr;

    int Answer = 7;
    bool DontAskAgain = false;

    void cmdYes_Click();
    void cmdNo_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;
};
