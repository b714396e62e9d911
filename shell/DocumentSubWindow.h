#pragma once
// The frame of a document window inside the main window. Closing it runs the
// document's close request (unsaved changes) and unload, which takes it out of the main
// window's collection; a frame the brewer makes maximised or normal sets the state of the
// next new window. A minimised frame comes back in that state whichever way, and a frame
// back to normal takes the place and size it had when it left it, as do the windows it
// covered while maximised.
#include <QMdiSubWindow>
#include <QPointer>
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
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Where a normal frame belongs: the place it had when it last left the normal state
    // while it still lies where it was put back, or else where it lies.
    QRect NormalPlace() const;
    // Puts a normal frame at that place, within room and smaller where room is.
    void PutAt(const QRect &place, const QRect &room);

    QRect m_normalPlace; // the geometry it had when it last left the normal state
    QRect m_putBack;     // the geometry it was given as it came back to normal
    // The window in front when a press on this frame, behind until then, brought it
    // forward: from the press until it reaches the frame, from then until its release, and
    // while that release clicks a button of the frame.
    QPointer<QMdiSubWindow> m_frontBeforePress, m_frontBeforeClick, m_frontInClick;
};
