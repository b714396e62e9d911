#pragma once
// Copies named recipes, each with its child rows, between the main database and a recipe
// exchange file: export (main database to file) or import (file to main database).
//
// For each name in turn: the recipe is found in the source by its trimmed name without
// regard to case; a recipe of the same trimmed, case-insensitive name in the target is a
// clash, settled with the name conflict dialog (overwrite, rename, skip, abort); the
// style travels by name (an exchange file has STYLE_NAME where the main database has
// STYLE_ID); imported recipes go into the given recipe folder.
//
// Each recipe is written in one transaction of the target: the replaced recipe goes
// and the new one arrives together, or nothing changes. The new row's ID is the one its
// insert made. Recipes that follow one another without a question share one commit
// (each a savepoint of it), committed before every question and at the end. The transfer reports its own problems in message boxes and never raises:
//   "Recipe '<name>' does not exist in <Import File|Recipe Database> !" (OK goes on,
//   Cancel ends); any other failure ends the transfer and says under "Error!" which
//   recipe could not be imported (or exported) and why, in words ("The disk is full."):
//   the recipe as its source names it, and "as '<new name>'" after a rename. A recipe is
//   read and checked before its name is settled, so a damaged one is refused before any
//   name question. Names are quoted by a short piece at most. Recipes written before an
//   end stay written.
#include <QString>
#include <QStringList>

#include <vector>

class Database;

enum class TransferDirection { Export, Import };

// An imported recipe whose style the main database does not know: it was stored
// without a style.
struct StyleNotImported {
    QString Recipe; // the name it was stored under
    QString Style;  // the style name the file gave it
};

// An imported recipe as the main database stores it.
struct StoredRecipe {
    qint64 Id;
    QString Name;
    qint64 StyleId;
    qint64 FolderId;
};

struct TransferResult {
    // The names the recipes were written under, in order.
    QStringList Written;
    // Import only, in the order written: the recipes stored, and the IDs of the main
    // database's recipes they replaced (the recipe tree follows from both).
    std::vector<StoredRecipe> Stored;
    std::vector<qint64> Replaced;
    // Import only: one entry per recipe name, in the order written.
    std::vector<StyleNotImported> StylesNotImported;
    // The transfer stopped before the last name (Abort, Cancel or a failure).
    bool Ended = false;
    // A failure ended it (the message has been shown).
    bool Failed = false;
};

// How long a transfer runs before it shows its progress window (100 ms; tests show it at once).
void SetTransferProgressDelay(int milliseconds);

// Exports the recipes of the main database named in names into the exchange file.
TransferResult ExportRecipes(const QStringList &names, Database &main, Database &exchange);
// Imports the recipes of the exchange file named in names into the recipe folder
// folderId (0: the top of "My Recipe Folders") of the main database.
TransferResult ImportRecipes(const QStringList &names, Database &exchange, Database &main, int folderId);
