/*
 * Lists the texts an item view or combo box cuts at its present size. CutTexts expands a tree,
 * checks its visible header captions, then hands over to CollectCut, which walks every row
 * depth-first. For each cell, CollectCut compares the cell's visual rectangle with its size hint
 * and with the viewport's width. CutText works out the combo box's edit field as the style lays it
 * out and measures the current text against it.
 */
#include "ItemViewFit.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStringList>
#include <QTreeView>

namespace {

void CollectCut(QAbstractItemView &view, const QModelIndex &parent, QStringList &cut)
{
    const QAbstractItemModel *model = view.model();
    auto *tree = qobject_cast<QTreeView *>(&view);
    const int width = view.viewport()->width();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        // In a row whose first column spans the others, only column 0 is shown, so the others are
        // skipped.
        const bool spanned = tree && tree->isFirstColumnSpanned(row, parent);
        for (int col = 0; col < model->columnCount(parent); ++col) {
            if ((tree && tree->isColumnHidden(col)) || (spanned && col > 0))
                continue;
            const QModelIndex index = model->index(row, col, parent);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.trimmed().isEmpty())
                continue;
            const QRect rect = view.visualRect(index);
            const int needed = view.sizeHintForIndex(index).width();
            // A cell is cut when it is narrower than its text, starts left of the viewport, or
            // ends past it: at x 300, needing 60, in a 340 px viewport it ends at 360.
            if (rect.width() < needed || rect.x() < 0 || rect.x() + needed > width)
                cut << QStringLiteral("%1 (row %2, column %3: %4 of %5 px at %6)")
                           .arg(text)
                           .arg(row)
                           .arg(col)
                           .arg(rect.width())
                           .arg(needed)
                           .arg(rect.x());
        }
        // Children hang under column 0, so each row's subtree is walked right after the row
        // itself.
        if (tree)
            CollectCut(view, model->index(row, 0, parent), cut);
    }
}

} // namespace

std::string CutTexts(QAbstractItemView &view)
{
    QStringList cut;
    auto *tree = qobject_cast<QTreeView *>(&view);
    if (tree) {
        // Layout after expanding is settled by processing events before any rectangle is measured.
        tree->expandAll();
        QApplication::processEvents();
        QHeaderView *header = tree->header();
        if (!tree->isHeaderHidden()) {
            for (int col = 0; col < header->count(); ++col) {
                if (header->isSectionHidden(col))
                    continue;
                const int needed = header->sectionSizeHint(col);
                const int x = header->sectionViewportPosition(col);
                if (header->sectionSize(col) < needed || x < 0 || x + needed > header->viewport()->width())
                    cut << QStringLiteral("caption %1").arg(view.model()->headerData(col, Qt::Horizontal).toString());
            }
        }
    }
    CollectCut(view, QModelIndex(), cut);
    return cut.join(QStringLiteral("; ")).toStdString();
}

std::string CutText(const QComboBox &box)
{
    QStyleOptionComboBox option;
    option.initFrom(&box);
    option.frame = box.hasFrame();
    option.currentText = box.currentText();
    option.currentIcon = box.itemIcon(box.currentIndex());
    option.iconSize = box.iconSize();
    const QRect field = box.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &box);
    // The style draws the image with 4 pixels beside it, then the text 1 pixel in from
    // each side of what is left.
    const int image = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
    // With a 16 px icon and text 100 px wide, 16 + 4 + 2 + 100 makes 122, so a 120 px field
    // reports "(120 of 122 px)".
    const int needed = image + 2 + box.fontMetrics().horizontalAdvance(option.currentText);
    if (field.width() >= needed)
        return std::string();
    return QStringLiteral("%1 (%2 of %3 px)").arg(option.currentText).arg(field.width()).arg(needed).toStdString();
}
