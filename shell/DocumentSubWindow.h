#pragma once
// The frame of a document window inside the main window. Closing it runs the
// document's close request (unsaved changes) and unload, which takes it out of the main
// window's collection; a frame the brewer makes maximised or normal sets the state of the
// next new window. A minimised frame comes back in that state whichever way, and a frame
// back to normal takes the place and size it had when it left it.
#include <QMdiSubWindow>
#include <QRect>

class frmDocument;

class DocumentSubWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit DocumentSubWindow(QWidget *parent = nullptr);

    frmDocument *Document() const;

    // The close request: the document's Form_QueryUnload. (Without one: an unchanged
    // document may close; a changed one asks "Unsaved Changes", Yes saves, and a failed
    // save or Cancel keeps it open.)
    static bool QueryUnloadDocument(frmDocument *doc);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QRect m_normalPlace; // the geometry it had when it last left the normal state
};
