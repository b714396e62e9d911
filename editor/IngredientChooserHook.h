#pragma once
// The ingredient and style chooser sits above the document window; the shell sets this
// hook at start-up. A document opens it on a double-click on a name cell and from the
// "..." button beside its style box; a confirmed choice reaches the document's Change
// member for the kind. While no hook is set nothing opens.
#include <QString>

#include <functional>

class frmDocument;

// kind: the record kind (0 style, 1 grain, 2 extract, 3 hop variety, 4 yeast, 5 water
// profile, 6 treatment salt, 7 priming sugar); defaultValue: the name to preselect.
using IngredientChooserHook = std::function<void(int kind, const QString &defaultValue, frmDocument *doc)>;
IngredientChooserHook SetIngredientChooserHook(IngredientChooserHook hook); // returns the previous one
void OpenIngredientChooser(int kind, const QString &defaultValue, frmDocument *doc);
