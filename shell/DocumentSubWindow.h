#pragma once
// The frame of a document window inside the main window. Closing it asks about unsaved
// changes first and, once the document has gone, takes it out of the main window's
// collection; a maximised or normal frame becomes the state of the next new window.
#include <QMdiSubWindow>

class frmDocument;

class DocumentSubWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    explicit DocumentSubWindow(QWidget *parent = nullptr);

    frmDocument *Document() const;

    // The close request: an unchanged document may close; a changed one asks "Unsaved
    // Changes" (Yes saves, and a failed save keeps it open; Cancel keeps it open).
    static bool QueryUnloadDocument(frmDocument *doc);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
};
