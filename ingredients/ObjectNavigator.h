#pragma once
// Steps an editor through the records of the list it was opened from: the first,
// previous, next or last eligible row. Moving selects that row in the list and gives
// its text. In a grain view the group header rows (rows with a key) are passed over.
// With no row selected the navigator stands before the first row.
#include <QString>
#include <QWidget>

class IngredientList;
class QToolButton;

class ObjectNavigator
{
public:
    IngredientList *ListView() const { return m_list; }
    void SetListView(IngredientList *list) { m_list = list; }
    bool IsGrainView() const { return m_grainView; }
    void SetIsGrainView(bool on) { m_grainView = on; }

    // The text of the row moved to, or "" when there is none (nothing moves then).
    QString GetNext() { return FindNext(true); }
    QString GetPrevious() { return FindPrevious(true); }
    QString GetFirst() { return FindFirst(true, false); }
    QString GetLast() { return FindLast(true, false); }

    bool EnableNext() { return !FindNext(false).isEmpty(); }
    bool EnablePrevious() { return !FindPrevious(false).isEmpty(); }
    // An eligible row lies before / after the current one.
    bool EnableFirst() { return !FindFirst(false, true).isEmpty(); }
    bool EnableLast() { return !FindLast(false, true).isEmpty(); }

private:
    int CurrentIndex() const; // -1 before the first row
    bool Eligible(int row) const;
    QString MoveTo(int row, bool move);
    QString FindNext(bool move);
    QString FindPrevious(bool move);
    QString FindFirst(bool move, bool onlyIfBefore);
    QString FindLast(bool move, bool onlyIfAfter);

    IngredientList *m_list = nullptr;
    bool m_grainView = false;
};

// The four buttons that drive a navigator; NavigateTo carries the name reached.
class ObjectNavigatorView : public QWidget
{
    Q_OBJECT
public:
    explicit ObjectNavigatorView(QWidget *parent = nullptr);

    ObjectNavigator *Navigator() const { return m_navigator; }
    // Null disables all four buttons.
    void SetNavigator(ObjectNavigator *navigator);

    QToolButton *cmdFirst = nullptr;
    QToolButton *cmdPrev = nullptr;
    QToolButton *cmdNext = nullptr;
    QToolButton *cmdLast = nullptr;

signals:
    void NavigateTo(const QString &name);

private:
    void Step(QString (ObjectNavigator::*step)());
    void UpdateButtons();

    ObjectNavigator *m_navigator = nullptr;
};
