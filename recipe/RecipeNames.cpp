/*
 * Gives the trimmed form of a recipe name, and compares two names through NameKey.
 */
#include "recipe/RecipeNames.h"

#include "platform/Database.h"

QString RecipeNameKey(const QString &name)
{
    return name.trimmed();
}

bool SameRecipeName(const QString &a, const QString &b)
{
    return NameKey(a) == NameKey(b);
}
