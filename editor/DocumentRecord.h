#pragma once
// A read-only copy of what a document window holds: its fields and grid rows as a
// RecipeRecord (RecipeTables.h), made by the same gathering that saving uses, plus what
// the window shows beside them. Readers such as the printed sheet work from it without a
// window; a test can build one by hand.
#include "platform/Colors.h"
#include "recipe/RecipeTables.h"

#include <QString>

#include <vector>

struct DocumentRecord {
    // The fields and grid rows, texts exactly as the window shows them (saving stores
    // them without blanks at their ends). Child rows of a table come in grid order,
    // grain rows before extract rows.
    RecipeRecord Recipe;
    QString BeerName;                              // the name as typed
    QString BeerStyle;                             // the style box's text: the style's name, or "(None)"
    ColorNumber Swatch = RGBNumber(255, 255, 255); // the colour swatch
    // The form of each hop row as its cell shows it, in the order of the hop rows.
    std::vector<QString> HopForms;
};
