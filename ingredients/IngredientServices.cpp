/*
 * Gives the ingredient windows the open main database, the style of their error box, and one
 * process-wide help hook that can be swapped out and is called on F1.
 */
#include "ingredients/IngredientServices.h"

#include "core/MainDatabase.h"
#include "platform/AppError.h"

#include <utility>

namespace {
HelpHook g_help;
} // namespace

Database &IngredientDb()
{
    Database *db = MainDatabase();
    if (!db)
        throw AppError(ErrorCode::IngredientsClosed, QStringLiteral("Ingredients"),
                       QStringLiteral("The database is not open."));
    return *db;
}

ErrorBox IngredientErrorBox()
{
    return ErrorBox{.title = QStringLiteral("Error!"), .style = vbOKOnly, .detail = ErrorBox::Description};
}

HelpHook SetIngredientHelpHook(HelpHook hook)
{
    // std::exchange stores the new hook and hands back the old one, so a caller can put the old
    // hook back later.
    return std::exchange(g_help, std::move(hook));
}

void ShowIngredientHelp(const QString &windowName, const QString &context)
{
    // An empty std::function tests false, so with no hook set F1 does nothing.
    if (g_help)
        g_help(windowName, context);
}
