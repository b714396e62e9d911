#include "platform/TypeAhead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>

#include <climits>

namespace {

// Qt's views decide between "go on" and "start afresh" by the time since they handled the
// last letter, against QApplication::keyboardInputInterval(). Before a letter that was
// pressed within that interval of the one before reaches its view, the interval is
// lifted, so the view goes on with the search.
class KeyTimedTypeAhead : public QObject
{
public:
    explicit KeyTimedTypeAhead(QObject *parent) : QObject(parent), m_interval(QApplication::keyboardInputInterval()) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every key press is followed by its release, so the interval is the platform's
        // again before any other key (Ctrl+Tab in the frame reads it too).
        if (event->type() == QEvent::KeyPress && Searches(watched))
            Prepare(watched, static_cast<const QKeyEvent &>(*event));
        else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            Restore();
        return false;
    }

private:
    static bool Searches(const QObject *o)
    {
        return qobject_cast<const QAbstractItemView *>(o) || qobject_cast<const QComboBox *>(o);
    }

    void Prepare(QObject *view, const QKeyEvent &key)
    {
        const QString text = key.text();
        const bool letter = !text.isEmpty() && text.at(0).isPrint()
                            && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!letter) {
            Restore();
            return;
        }
        // Letters pressed close together go on with the search however late they are
        // handled; after a pause the view's own measure decides, which then has seen at
        // least that pause too unless the program was stuck for all of it.
        const quint64 now = key.timestamp();
        const auto last = m_lastLetter.constFind(view);
        if (now != 0 && last != m_lastLetter.cend() && now >= *last && now - *last <= quint64(m_interval)) {
            m_forced = true;
            QApplication::setKeyboardInputInterval(INT_MAX);
        } else {
            Restore();
        }
        if (now != 0) {
            if (last == m_lastLetter.cend())
                connect(view, &QObject::destroyed, this, [this, view] { m_lastLetter.remove(view); });
            m_lastLetter.insert(view, now);
        }
    }

    void Restore()
    {
        if (!m_forced)
            return;
        m_forced = false;
        QApplication::setKeyboardInputInterval(m_interval);
    }

    const int m_interval;
    bool m_forced = false;
    QHash<const QObject *, quint64> m_lastLetter;
};

} // namespace

void InstallKeyTimedTypeAhead(QApplication &app)
{
    static QPointer<KeyTimedTypeAhead> installed;
    if (installed)
        return;
    installed = new KeyTimedTypeAhead(&app);
    app.installEventFilter(installed);
}
