#pragma once
// A text box with its list always shown below it. Choosing an entry (a click, or code
// selecting one) writes the entry into the text box and raises Click; typing raises
// Change; leaving the text box raises LostFocus.
#include <QWidget>

class QLineEdit;
class QListWidget;

class SimpleComboBox : public QWidget
{
    Q_OBJECT
public:
    explicit SimpleComboBox(QWidget *parent = nullptr);

    QString Text() const;
    // Sets the text as typing would (Change follows).
    void SetText(const QString &text);
    int ListCount() const;
    QString List(int index) const;
    int ListIndex() const;
    // Selects an entry: its text goes into the box, then Click (-1 selects none).
    void SetListIndex(int index);
    void AddItem(const QString &item);
    void Clear();
    // Puts the caret at the end of the text with nothing selected.
    void CaretToEnd();

    QLineEdit *Edit = nullptr;
    QListWidget *ListBox = nullptr;

signals:
    void Change();
    void Click();
    void LostFocus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
