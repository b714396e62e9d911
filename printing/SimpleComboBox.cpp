/*
 * Stacks a line edit over an always-visible list with no margins or spacing, and turns their Qt
 * signals into Change, Click and LostFocus. Typing reaches Change through textEdited, which
 * setText does not raise, so SetText raises Change itself. Choosing an entry writes it into the
 * edit with the edit's signals blocked, then raises Click.
 */
#include "printing/SimpleComboBox.h"

#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

SimpleComboBox::SimpleComboBox(QWidget *parent)
    : QWidget(parent), Edit(new QLineEdit(this)), ListBox(new QListWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Edit);
    layout->addWidget(ListBox);
    // With no focus policy, a click on the list leaves focus in the edit, so it raises no
    // LostFocus.
    ListBox->setFocusPolicy(Qt::NoFocus);
    Edit->installEventFilter(this);
    connect(Edit, &QLineEdit::textEdited, this, &SimpleComboBox::Change);
    connect(ListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { SetListIndex(ListBox->row(item)); });
}

QString SimpleComboBox::Text() const
{
    return Edit->text();
}

void SimpleComboBox::SetText(const QString &text)
{
    // An unchanged text raises no Change.
    if (Edit->text() == text)
        return;
    Edit->setText(text);
    emit Change();
}

int SimpleComboBox::ListCount() const
{
    return ListBox->count();
}

QString SimpleComboBox::List(int index) const
{
    const QListWidgetItem *item = ListBox->item(index);
    return item ? item->text() : QString();
}

int SimpleComboBox::ListIndex() const
{
    return ListBox->currentRow();
}

void SimpleComboBox::SetListIndex(int index)
{
    ListBox->setCurrentRow(index);
    // The row is set before the range check, so -1 clears the selection; only a real entry
    // rewrites the text and raises Click.
    if (index < 0 || index >= ListBox->count())
        return;
    {
        // Blocked so that writing the entry does not count as typing.
        const QSignalBlocker block(Edit);
        Edit->setText(List(index));
    }
    emit Click();
}

void SimpleComboBox::AddItem(const QString &item)
{
    ListBox->addItem(item);
}

void SimpleComboBox::Clear()
{
    ListBox->clear();
}

void SimpleComboBox::CaretToEnd()
{
    Edit->deselect();
    Edit->setCursorPosition(int(Edit->text().size()));
}

bool SimpleComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit && event->type() == QEvent::FocusOut)
        emit LostFocus();
    return QWidget::eventFilter(watched, event);
}
