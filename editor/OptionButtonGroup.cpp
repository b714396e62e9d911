/*
 * Keeps an ordered list of key and button pairs, each key made by OptionKey, plus a stored value
 * that names the button taken to be on. AddOption fills the list; ChangeValue switches the buttons
 * by code and then stores the new key, while Value falls back to reading the buttons only while no
 * key is stored. Item is the one lookup by key, and SetFocus and Visible both go through it with
 * whatever key is stored, so they follow the stored value rather than the buttons' current state.
 */
#include "editor/OptionButtonGroup.h"

#include <QRadioButton>
#include <QSignalBlocker>

OptionButtonGroup::OptionButtonGroup(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

QString OptionButtonGroup::OptionKey(const QRadioButton *option)
{
    const QVariant index = option->property("Index");
    // A button named "optMethod" whose Index is 2 is kept as "optMethod(2)"; a button without the
    // property is kept under its bare name.
    if (index.isValid())
        return option->objectName() + QLatin1Char('(') + QString::number(index.toInt()) + QLatin1Char(')');
    return option->objectName();
}

void OptionButtonGroup::AddOption(QRadioButton *anOption)
{
    if (!anOption)
        return;
    const QString key = OptionKey(anOption);
    // A second button under the same key replaces the first in place, so the key keeps the
    // position it was first added at.
    for (auto &entry : m_options) {
        if (entry.first == key) {
            entry.second = anOption;
            return;
        }
    }
    m_options.append({key, anOption});
}

QRadioButton *OptionButtonGroup::Item(const QString &key) const
{
    for (const auto &entry : m_options) {
        if (entry.first == key)
            return entry.second;
    }
    return nullptr;
}

QList<QRadioButton *> OptionButtonGroup::Options() const
{
    QList<QRadioButton *> result;
    for (const auto &entry : m_options)
        result.append(entry.second);
    return result;
}

void OptionButtonGroup::ChangeValue(const QString &aNewVal)
{
    QRadioButton *switchedOn = nullptr;
    // Auto-exclusive buttons refuse to be switched off one by one.
    for (const auto &entry : m_options) {
        QRadioButton *option = entry.second;
        const bool on = entry.first == aNewVal;
        // Only a button that was off counts as switched on, so asking for the key that is already
        // on emits no click.
        if (on && !option->isChecked())
            switchedOn = option;
        // Signals are blocked while the state is forced, and auto-exclusive is lifted so that
        // setChecked(false) can take effect.
        const QSignalBlocker block(option);
        option->setAutoExclusive(false);
        option->setChecked(on);
        option->setAutoExclusive(true);
    }
    if (switchedOn)
        emit switchedOn->clicked(true);
    m_value = aNewVal;
    if (Visible())
        SetFocus();
}

void OptionButtonGroup::RetrieveValue()
{
    for (const auto &entry : m_options) {
        if (entry.second->isChecked()) {
            m_value = entry.first;
            return;
        }
    }
}

QString OptionButtonGroup::Value()
{
    if (m_value.isEmpty())
        RetrieveValue();
    return m_value;
}

void OptionButtonGroup::SetFocus()
{
    if (QRadioButton *option = Item(m_value))
        option->setFocus();
}

bool OptionButtonGroup::Visible() const
{
    const QRadioButton *option = Item(m_value);
    return option && option->isVisible();
}
