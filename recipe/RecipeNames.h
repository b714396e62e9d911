#pragma once
// Recipe names as the database compares them: without surrounding blanks, and without
// regard to letter case.
#include <QString>

// A recipe name as names are compared: without surrounding blanks.
QString RecipeNameKey(const QString &name);
// True when two recipe names are the same, ignoring case and surrounding blanks.
bool SameRecipeName(const QString &a, const QString &b);
