#pragma once
// What the ingredient windows need beyond their own folder: the main database, and two
// hooks that the main window sets at start-up (help pages, and what follows a deleted
// style outside the database). A hook that is not set does nothing.
#include <QString>
#include <functional>

class AppError;
class Database;

// The main database; raises AppError when none is open.
Database &IngredientDb();

// Shows a failure in a box: its description under the title.
void ReportFailure(const AppError &error, const QString &title);

// F1 in an ingredient window: the help page of the window's name and a context word.
using HelpHook = std::function<void(const QString &windowName, const QString &context)>;
HelpHook SetIngredientHelpHook(HelpHook hook); // returns the previous one
void ShowIngredientHelp(const QString &windowName, const QString &context);

// A style's row is gone and its recipes have style 0 (committed): the recipe tree drops
// the style's nodes and moves its recipes under "(None)"; open recipe windows are told.
using StyleDeletedHook = std::function<void(int styleId)>;
StyleDeletedHook SetStyleDeletedHook(StyleDeletedHook hook); // returns the previous one
void AnnounceStyleDeleted(int styleId);
