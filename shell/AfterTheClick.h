#pragma once
// A call put off until the click under way is over: no mouse button held and no pop-up (a
// menu, a list) open. A widget moved between a press and its release, or under a pop-up the
// press opened, would leave the release, or the pop-up, where the widget no longer is.
#include <QObject>

#include <functional>

class AfterTheClick : public QObject
{
public:
    // Runs `then` once the click is over, after the event under way in any case; never once
    // `owner` is gone.
    AfterTheClick(QObject *owner, std::function<void()> then);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void RunIfOver();

    std::function<void()> m_then; // none once run
    bool m_waiting = false;
};
