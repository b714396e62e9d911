#pragma once
// Option buttons that share one tag, acting as one control for undo and redo: the
// group's value is the key of the button that is on (its name, or "name(index)" for a
// button that carries an "Index" property, as an element of a control array).
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QRadioButton;

class OptionButtonGroup : public QObject
{
    Q_OBJECT
public:
    explicit OptionButtonGroup(const QString &name, QObject *parent = nullptr);

    QString Name() const { return objectName(); }
    void SetName(const QString &name) { setObjectName(name); }
    void AddOption(QRadioButton *anOption);
    // The button under key, or nullptr.
    QRadioButton *Item(const QString &key) const;
    // Switches the button under aNewVal on (case counts) and the others off, as code
    // setting their values: the button switched on runs its click handling (clicked is
    // emitted while Value still names the old button). Then Value becomes aNewVal and
    // the focus moves to the group when it can be seen.
    void ChangeValue(const QString &aNewVal);
    // Value becomes the key of the first button (in the order added) that is on; kept
    // when none is.
    void RetrieveValue();
    // The key of the button that is on, read from the buttons while still unknown.
    QString Value();
    // Stores the key only; the buttons are not touched.
    void SetValue(const QString &aVal) { m_value = aVal; }
    // Focus to the button under Value.
    void SetFocus();
    // Whether the button under Value is visible (False for an unknown key).
    bool Visible() const;
    QList<QRadioButton *> Options() const;
    // The key a button is kept under.
    static QString OptionKey(const QRadioButton *option);

private:
    QList<QPair<QString, QRadioButton *>> m_options;
    QString m_value;
};
