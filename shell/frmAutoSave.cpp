/*
 * Builds the auto-save progress window and runs the save once the window has shown. showEvent
 * queues Form_Activate behind a zero timer, so the window paints before the work starts.
 * Form_Activate walks the stored documents in order: it shows each recipe's name, calls
 * SaveDocument and advances the bar, and lets pending non-input events run between steps so the
 * window keeps repainting. It then closes with Accepted. Esc is ignored, and the context-help key
 * opens this window's help.
 */
#include "shell/frmAutoSave.h"

#include "editor/frmDocument.h"
#include "platform/WaitCursor.h"
#include "shell/ContextHelp.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

frmAutoSave::frmAutoSave(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAutoSave"));
    setWindowTitle(QStringLiteral("Auto-Saving..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    lblSaving = new QLabel(QStringLiteral("Saving"), this);
    lblSaving->setObjectName(QStringLiteral("lblSaving"));
    lblRecipe = new QLabel(this);
    lblRecipe->setObjectName(QStringLiteral("lblRecipe"));
    QFont bold = lblRecipe->font();
    bold.setBold(true);
    lblRecipe->setFont(bold);
    lblWait = new QLabel(QStringLiteral("Please Wait"), this);
    lblWait->setObjectName(QStringLiteral("lblWait"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSaving);
    layout->addWidget(lblRecipe);
    layout->addWidget(lblWait);
    layout->addWidget(ProgressBar1);
    setMinimumWidth(320);
}

void frmAutoSave::SetTheDocs(const QList<frmDocument *> &docs)
{
    // m_docs holds QPointers, so a document destroyed during the save reads as null instead of
    // dangling.
    m_docs.clear();
    for (frmDocument *doc : docs)
        m_docs.append(doc);
}

void frmAutoSave::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Paint first, then save.
    QTimer::singleShot(0, this, &frmAutoSave::Form_Activate);
}

void frmAutoSave::Form_Activate()
{
    // A second show finds m_done set and does nothing, so the save runs at most once per window.
    if (m_done)
        return;
    m_done = true;
    if (!m_docs.isEmpty()) {
        const WaitCursor wait;
        // The range is the document count, and handled also counts windows passed by. With three
        // documents, one of them closed, the bar still ends at 3 of 3.
        ProgressBar1->setRange(0, int(m_docs.size()));
        ProgressBar1->setValue(0);
        int handled = 0;
        for (const QPointer<frmDocument> &doc : std::as_const(m_docs)) {
            // A window closed while the others were saved is passed by.
            if (doc) {
                lblRecipe->setText(doc->BeerName());
                // User input is held back, so clicks and keys wait until the save is done, while
                // the new name still repaints.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                // Without a SaveDocument routine the window only shows the progress.
                if (SaveDocument)
                    SaveDocument(doc);
            }
            ProgressBar1->setValue(++handled);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // When called while hidden, only the result is recorded.
    if (isVisible())
        accept();
    else
        setResult(QDialog::Accepted);
}

void frmAutoSave::keyPressEvent(QKeyEvent *event)
{
    if (IsContextHelpKey(event)) {
        ShowContextHelp(objectName(), QStringLiteral("?"));
        return;
    }
    // The saving runs to its end: Esc does not break it off.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
