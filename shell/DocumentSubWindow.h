#pragma once
// The frame of a document window inside the main window. Closing it runs the
// document's close request (unsaved changes) and unload, which takes it out of the main
// window's collection; a frame the brewer makes maximised or normal sets the state of the
// next new window. A minimised frame comes back in that state whichever way, and a frame
// back to normal takes the place and size it had when it left it, as do the windows it
// covered while maximised, brought inside only where the frame has shrunk since. A frame
// brought forward shows whole where it no longer fits a frame area that shrank since.
#include "shell/RecipeWindowPlaces.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <optional>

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
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Where a normal frame belongs, with the area's size it was given in: the place it had
    // when it last left the normal state while it still lies where it was put back (a place
    // larger than the area it was put back in), or else where it lies.
    KeptPlace NormalPlace() const;
    // Puts a normal frame back: its normal place is `place`, where it goes is `put`.
    void PutAt(const KeptPlace &place, const QRect &put);
    // Notes the area's size as the frame is put where it lies while normal.
    void NotePlaced();
    // Brought forward, normal, where it no longer lies whole within an area that has shrunk
    // since it was placed: it comes within it as it would back to normal, beside the scroll
    // bars the others call for.
    void ShowWhole();
    // Gives the frame least as its least size, at once.
    void TakeLeast(QSize least);
    // The drag since the last press is over: the frame's own least size is back.
    void EndDrag();

    KeptPlace m_normalPlace;                // its normal place when it last left the normal state
    QRect m_putBack;                        // the geometry it was given as it came back to normal
    QSize m_placedIn;                       // the area's size when it was put where it lies
    QSize m_sizeAtPress;                    // its size when the last press on it came
    QSize m_leastInDrag;                    // its least size, once the drag since that press has asked it
    std::optional<QSize> m_leastBeforeDrag; // its own least size, where the drag gave it a smaller one
    // The window in front when a press on this frame, behind until then, brought it
    // forward: from the press until it reaches the frame, from then until its release, and
    // while that release clicks a button of the frame.
    QPointer<QMdiSubWindow> m_frontBeforePress, m_frontBeforeClick, m_frontInClick;
};
