#pragma once
// Routes a document window's own events to its handlers: every key of the window
// before its focused control (Form_KeyDown), resizes (Form_Resize), mouse presses and
// the context-menu key on the tab pages, tab changes and the details buttons. Grids
// refit their columns whenever their width changes.
#include <QObject>
#include <QPointer>
#include <QTabWidget>

class frmDocument;

class DocumentWindowEvents : public QObject
{
    Q_OBJECT
public:
    explicit DocumentWindowEvents(frmDocument *doc);
    ~DocumentWindowEvents() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ContextMenuAtPointer();
    frmDocument *m_doc;
    // Cleared once the window's controls go, so that nothing reaches them while it closes.
    QPointer<QTabWidget> m_tabs;
    int m_tab = 0;
};
