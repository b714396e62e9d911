#pragma once
// What the ingredient windows need beyond their own folder: the main database, and the
// help hook that the main window sets at start-up. A hook that is not set does nothing.
#include "platform/GuardedCall.h"

#include <QString>
#include <functional>

class Database;

// The main database; raises AppError when none is open.
Database &IngredientDb();

// How the ingredient windows show a failure: its description under "Error!".
ErrorBox IngredientErrorBox();

// F1 in an ingredient window: the help page of the window's name and a context word.
using HelpHook = std::function<void(const QString &windowName, const QString &context)>;
HelpHook SetIngredientHelpHook(HelpHook hook); // returns the previous one
void ShowIngredientHelp(const QString &windowName, const QString &context);
