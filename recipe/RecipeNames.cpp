#include "recipe/RecipeNames.h"

QString RecipeNameKey(const QString &name)
{
    return name.trimmed();
}

bool SameRecipeName(const QString &a, const QString &b)
{
    return RecipeNameKey(a).compare(RecipeNameKey(b), Qt::CaseInsensitive) == 0;
}
