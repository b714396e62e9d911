/*
 * Holds one process-wide ingredient chooser callback; setting it returns the previous one, and
 * opening does nothing while none is set.
 */
#include "editor/IngredientChooserHook.h"

#include <utility>

namespace {
IngredientChooserHook g_chooser;
} // namespace

IngredientChooserHook SetIngredientChooserHook(IngredientChooserHook hook)
{
    return std::exchange(g_chooser, std::move(hook));
}

void OpenIngredientChooser(int kind, const QString &defaultValue, frmDocument *doc)
{
    if (g_chooser)
        g_chooser(kind, defaultValue, doc);
}
