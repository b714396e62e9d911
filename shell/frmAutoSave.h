#pragma once
// The progress window of an auto-save: it saves the documents it was given one after
// the other, showing each recipe's name and how many are done, and closes itself.
#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QLabel;
class QProgressBar;
class frmDocument;

class frmAutoSave : public QDialog
{
    Q_OBJECT
public:
    explicit frmAutoSave(QWidget *parent = nullptr);

    // The documents to save, in order; the routine that saves one (it reports its own
    // failures, and a failure does not stop the others).
    void SetTheDocs(const QList<frmDocument *> &docs);
    std::function<void(frmDocument *)> SaveDocument;

    QLabel *lblSaving = nullptr;
    QLabel *lblWait = nullptr;
    QLabel *lblRecipe = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // Runs once when the window first shows: saves, then closes the window.
    void Form_Activate();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<QPointer<frmDocument>> m_docs;
    bool m_done = false;
};
