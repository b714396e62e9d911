/*
 * Walks an IngredientList's rows on behalf of an editor, and drives four tool buttons from that
 * walk. Each Find method scans from the selected row to the nearest eligible row. It then either
 * selects that row and returns its text or, with move false, only returns the text. This lets the
 * Enable tests ask without moving anything. On a click the view calls a navigator step, emits
 * NavigateTo when the result is nonempty, and then checks all four buttons again.
 */
#include "ingredients/ObjectNavigator.h"

#include "core/AppSettings.h"
#include "core/ImageSets.h"
#include "ingredients/IngredientList.h"
#include "platform/Twips.h"

#include <QHBoxLayout>
#include <QToolButton>

int ObjectNavigator::CurrentIndex() const
{
    // With no list, or with no row selected, the position is -1, which is before the first row.
    return m_list ? m_list->SelectedRow() : -1;
}

bool ObjectNavigator::Eligible(int row) const
{
    // Outside a grain view every row is eligible. In a grain view only rows with an empty key are
    // eligible, since header rows carry a key.
    return !m_grainView || m_list->RowKey(row).isEmpty();
}

QString ObjectNavigator::MoveTo(int row, bool move)
{
    if (move)
        m_list->SelectRow(row, true);
    return m_list->RowText(row);
}

QString ObjectNavigator::FindNext(bool move)
{
    if (!m_list)
        return QString();
    // With nothing selected the scan starts at row 0, so Next then reaches the first eligible row.
    int i = CurrentIndex() + 1;
    while (i < m_list->RowCount() && !Eligible(i))
        ++i;
    return i < m_list->RowCount() ? MoveTo(i, move) : QString();
}

QString ObjectNavigator::FindPrevious(bool move)
{
    if (!m_list)
        return QString();
    // With nothing selected i starts at -2, so Previous finds nothing.
    int i = CurrentIndex() - 1;
    while (i >= 0 && !Eligible(i))
        --i;
    return i >= 0 ? MoveTo(i, move) : QString();
}

QString ObjectNavigator::FindFirst(bool move, bool onlyIfBefore)
{
    if (!m_list)
        return QString();
    int i = 0;
    while (i < m_list->RowCount() && !Eligible(i))
        ++i;
    // With onlyIfBefore the first eligible row must lie strictly before the current one. For
    // example, current 3 and first eligible 0 gives a result, while current 0 gives "".
    if (i >= m_list->RowCount() || (onlyIfBefore && i >= CurrentIndex()))
        return QString();
    return MoveTo(i, move);
}

QString ObjectNavigator::FindLast(bool move, bool onlyIfAfter)
{
    if (!m_list)
        return QString();
    int i = m_list->RowCount() - 1;
    while (i >= 0 && !Eligible(i))
        --i;
    // With onlyIfAfter the last eligible row must lie strictly after the current one, mirroring
    // FindFirst.
    if (i < 0 || (onlyIfAfter && i <= CurrentIndex()))
        return QString();
    return MoveTo(i, move);
}

ObjectNavigatorView::ObjectNavigatorView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("objNavView"));
    // Each plan ties a button's member pointer to its name, tip, picture and the navigator step it
    // runs.
    struct ButtonPlan {
        QToolButton *ObjectNavigatorView::*member;
        const char *name;
        const char *tip;
        int picture; // in the picture array of the image set
        QString (ObjectNavigator::*step)();
    };
    static const ButtonPlan buttons[] = {
        {&ObjectNavigatorView::cmdFirst, "cmdFirst", "Back to First Item", PicFirst, &ObjectNavigator::GetFirst},
        {&ObjectNavigatorView::cmdPrev, "cmdPrev", "Back to Previous Item", PicPrevious, &ObjectNavigator::GetPrevious},
        {&ObjectNavigatorView::cmdNext, "cmdNext", "Go to Next Item", PicNext, &ObjectNavigator::GetNext},
        {&ObjectNavigatorView::cmdLast, "cmdLast", "Go to Last Item", PicLast, &ObjectNavigator::GetLast},
    };
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(TwipsToPixelsX(80));
    for (const ButtonPlan &b : buttons) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setIcon(QIcon(PictureImage(SettingsOrDefaults().IconStyle, b.picture)));
        button->setFixedSize(TwipsToPixelsX(360), TwipsToPixelsY(315));
        // Buttons stay disabled until SetNavigator checks them.
        button->setEnabled(false);
        // Storing through the member pointer sets cmdFirst and the other three before
        // UpdateButtons dereferences them.
        this->*b.member = button;
        row->addWidget(button);
        // The step is captured by value, so each button calls its own navigator method.
        connect(button, &QToolButton::clicked, this, [this, step = b.step] { Step(step); });
    }
    row->addStretch();
}

void ObjectNavigatorView::SetNavigator(ObjectNavigator *navigator)
{
    m_navigator = navigator;
    UpdateButtons();
}

void ObjectNavigatorView::Step(QString (ObjectNavigator::*step)())
{
    if (!m_navigator)
        return;
    const QString name = (m_navigator->*step)();
    if (!name.isEmpty())
        emit NavigateTo(name);
    // The buttons are checked again after every step, whether or not anything moved.
    UpdateButtons();
}

void ObjectNavigatorView::UpdateButtons()
{
    // A null navigator disables every button.
    cmdFirst->setEnabled(m_navigator && m_navigator->EnableFirst());
    cmdPrev->setEnabled(m_navigator && m_navigator->EnablePrevious());
    cmdNext->setEnabled(m_navigator && m_navigator->EnableNext());
    cmdLast->setEnabled(m_navigator && m_navigator->EnableLast());
}
