#pragma once
// Routes events of a document window's own widgets to its handlers: resizes of the
// window (Form_Resize), mouse presses and the context-menu key on the tab pages, the right
// button on the tab strip, tab changes and the details buttons. Grids refit their columns whenever their width
// changes. (Keys go through the window's shortcut actions, DocumentShortcuts.cpp.)
#include <QObject>
#include <QTabWidget>

class frmDocument;

class DocumentWindowEvents : public QObject
{
    Q_OBJECT
public:
    explicit DocumentWindowEvents(frmDocument *doc);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Which tab page `watched` is (its index); -1 for any other widget.
    int PageIndex(const QObject *watched) const;
    void ContextMenuAtPointer();
    frmDocument *m_doc;
    QTabWidget *m_tabs;
    int m_tab = 0;
};
