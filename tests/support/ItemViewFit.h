#pragma once
// Whether the texts of an item view show whole at the view's present size: no cell is
// narrower than its text needs (so none is cut short with "…") and none reaches beyond
// the right edge of the viewport. Trees are expanded fully first.
#include <string>

class QAbstractItemView;
class QComboBox;

// The texts (captions included) that the view cuts, each with its row and column, "; "
// between them; empty when every text shows whole.
std::string CutTexts(QAbstractItemView &view);
// The text a combo box without typing shows, when its field (beside its image, as the
// style draws it) is narrower than the text needs; empty when it shows whole.
std::string CutText(const QComboBox &box);
