/*
 * Keeps one help routine for the whole program in a function-local static, and calls it only when
 * one has been set.
 */
#include "library/LibraryHelp.h"

namespace {
ContextHelpHandler &Handler()
{
    static ContextHelpHandler handler;
    return handler;
}
} // namespace

void SetContextHelpHandler(ContextHelpHandler handler)
{
    Handler() = std::move(handler);
}

void ShowLibraryHelp(const QString &windowName, const QString &context)
{
    if (Handler())
        Handler()(windowName, context);
}
