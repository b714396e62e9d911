/*
 * Builds the unit converter: a type combo box over a grid of nine caption-and-box pairs whose
 * captions come from UnitCaption. Each edit in a box calls ConvertFromBox without messages, and
 * leaving a box calls it with messages. The m_converting flag keeps the conversion from
 * re-entering, because writing into the other boxes emits their textChanged. m_lastText keeps the
 * box's text from focus-in or from the last conversion, so an unchanged text converts nothing
 * twice. cmbType_Click relabels the boxes under the same flag.
 */
#include "tools/frmConvertUnits.h"

#include "core/QuantityTokens.h"
#include "core/SharedRoutines.h"
#include "platform/MessageBox.h"
#include "tools/FieldFocus.h"
#include "tools/ToolWindow.h"
#include "tools/UnitConversion.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

namespace {

// One plain number: a decimal, a fraction or a mixed number, nothing after it.
bool ReadPlainNumber(const QString &text, double &value)
{
    // Accepts the text only when ParseNumber takes the first token and nothing but blanks remains
    // in rest afterwards. A number followed by any other text is refused.
    QString rest = TrimBlanks(text).toUpper();
    const QString token = NextToken(rest);
    return ParseNumber(token, rest, value) && TrimBlanks(rest).isEmpty();
}

// Used to compare texts while ignoring surrounding blanks and letter case, so " 2.5 " and "2.5"
// count as the same input.
QString Folded(const QString &text)
{
    return TrimBlanks(text).toUpper();
}

} // namespace

frmConvertUnits::frmConvertUnits(QWidget *parent) : QDialog(parent)
{
    InitToolWindow(*this, "frmConvertUnits", "Convert Units", [this] { return cmbType->currentText(); });

    labelType = new QLabel(QStringLiteral("Unit Type"), this);
    labelType->setObjectName(QStringLiteral("labelType"));
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    // The names come in UnitType order, so the combo's current index is the type code used by
    // UnitCaption and ConvertUnit.
    cmbType->addItems(UnitTypeNames());
    labelType->setBuddy(cmbType);
    auto *type = new QHBoxLayout;
    type->addWidget(labelType);
    type->addWidget(cmbType);
    type->addStretch();

    Frame1 = new QGroupBox(QStringLiteral("Units"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(Frame1);
    grid->setHorizontalSpacing(8);
    grid->setColumnMinimumWidth(2, 16);
    for (int i = 0; i < 9; ++i) {
        Label[size_t(i)] = new QLabel(Frame1);
        Label[size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        Label[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Text[size_t(i)] = new QLineEdit(Frame1);
        Text[size_t(i)]->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        Text[size_t(i)]->setMinimumWidth(110);
        // Hidden boxes keep their place, so the window keeps its size for every type.
        for (QWidget *w : {static_cast<QWidget *>(Label[size_t(i)]), static_cast<QWidget *>(Text[size_t(i)])}) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
        // Boxes 1 to 5 on the left, 6 to 9 on the right, 6 level with 1.
        const int row = i < 5 ? i : i - 5;
        // Box index 5 (box 6) gets row 0 and column 3, level with box 1. Column 2 stays empty as a
        // 16 px gap between the two halves.
        const int column = i < 5 ? 0 : 3;
        grid->addWidget(Label[size_t(i)], row, column);
        grid->addWidget(Text[size_t(i)], row, column + 1);
        Text[size_t(i)]->installEventFilter(this);
        // Every keystroke converts without messages, so a half-typed invalid number stays quiet
        // until the box is left.
        connect(Text[size_t(i)], &QLineEdit::textChanged, this, [this, i] { ConvertFromBox(i + 1, false); });
        grid->setRowMinimumHeight(row, 48); // room for captions of three lines
    }

    int captionWidth = 0;
    // Finds the widest caption line over every type and box, measured with the first label's font,
    // so the labels keep one width whichever type is chosen.
    for (int type = 0; type < cmbType->count(); ++type)
        for (int box = 1; box <= 9; ++box)
            for (const QString &line : UnitCaption(type, box).split(u'\n'))
                captionWidth = qMax(captionWidth, Label[0]->fontMetrics().horizontalAdvance(line));
    for (QLabel *label : Label)
        label->setMinimumWidth(captionWidth);

    cmdCancel = AddOutOfSightCloseButton(*this, "cmdCancel", "Cancel", true);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(type);
    layout->addWidget(Frame1);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Tab goes from the combo through boxes 1 to 9 in order.
    QWidget *previous = cmbType;
    for (QLineEdit *box : Text) {
        setTabOrder(previous, box);
        previous = box;
    }
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] { cmbType_Click(); });

    // Labels the boxes for the first type before the window first shows.
    cmbType_Click();
    cmbType->setFocus();
}

// Returns the 1-based box number of a line edit, or 0 for any other object. eventFilter uses the 0
// to ignore everything else.
int frmConvertUnits::BoxOf(const QObject *object) const
{
    for (size_t i = 0; i < Text.size(); ++i)
        if (Text[i] == object)
            return int(i) + 1;
    return 0;
}

void frmConvertUnits::cmbType_Click()
{
    // Clearing the boxes emits textChanged, and the flag makes those calls return at once.
    m_converting = true;
    const int type = cmbType->currentIndex();
    for (int box = 1; box <= 9; ++box) {
        const QString caption = UnitCaption(type, box);
        QLabel *label = Label[size_t(box - 1)];
        QLineEdit *text = Text[size_t(box - 1)];
        const bool used = !caption.isEmpty();
        if (used) {
            label->setText(caption);
            text->clear();
        }
        label->setVisible(used);
        text->setVisible(used);
    }
    m_converting = false;
}

void frmConvertUnits::ConvertFromBox(int box, bool showMessages)
{
    if (m_converting)
        return;
    m_converting = true;
    QLineEdit *source = Text[size_t(box - 1)];
    const QString text = source->text();
    // An empty or blank source clears every other box, including hidden ones, while the flag stops
    // the clears from converting.
    if (TrimBlanks(text).isEmpty()) {
        for (QLineEdit *other : Text)
            if (other != source)
                other->clear();
    } else if (double v = 0; !ReadPlainNumber(text, v)) {
        if (showMessages) {
            // The guard stays on until the box has the focus back, so the move away
            // converts nothing from the box being left for.
            GiveFocusBack(source, [this] { m_converting = false; });
            MsgBox(QStringLiteral("Invalid numeric value!"), vbOKOnly, QStringLiteral("Error"), this);
            // The refused text becomes the last seen text, and the flag is released only by the
            // GiveFocusBack callback.
            m_lastText = source->text();
            return;
        }
    } else if (Folded(text) != Folded(m_lastText)) {
        // Every value first: a conversion that fails anywhere changes no box, so the
        // boxes never show values of different inputs.
        const int type = cmbType->currentIndex();
        std::vector<std::pair<QLineEdit *, QString>> results;
        for (int target = 1; target <= 9; ++target) {
            // The source box and any box the type leaves unused get no value.
            if (target == box || UnitCaption(type, target).isEmpty())
                continue;
            double converted = 0;
            // A failed conversion returns before any box is written. m_lastText is left unchanged,
            // so the same text is tried again later.
            if (!ConvertUnit(type, box, target, v, converted)) {
                m_converting = false;
                return;
            }
            // RoundValue with 6 gives the text written into the box.
            results.emplace_back(Text[size_t(target - 1)], RoundValue(converted, 6));
        }
        // These writes happen under the flag, so the target boxes' textChanged calls return
        // without converting back.
        for (const auto &[target, value] : results)
            target->setText(value);
    }
    m_converting = false;
    m_lastText = source->text();
}

bool frmConvertUnits::eventFilter(QObject *watched, QEvent *event)
{
    const int box = BoxOf(watched);
    if (box != 0) {
        auto *text = Text[size_t(box - 1)];
        // Focus that returns after a popup closes keeps the recorded text and selection. Any other
        // focus-in records the text and selects it all.
        if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            m_lastText = text->text();
            SelectAllLater(text);
        } else if (event->type() == QEvent::FocusOut && LeavesBox(text, event)) {
            ConvertFromBox(box, true);
        }
    }
    // The event always goes on to QDialog; the filter only watches.
    return QDialog::eventFilter(watched, event);
}
