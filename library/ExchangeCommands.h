#pragma once
// File > Export and File > Import, and ImportRecipeFile, which every other import path
// shares (a file named on the command line, files dropped on the main window, the
// command channel's IMPORT). They run on the main database (core/MainDatabase.h),
// report their own failures in message boxes and never raise.
//
// An export writes a new exchange file under a temporary name beside the target and
// renames it over the target only when complete, so a failure leaves no half-made file
// and keeps an older file of that name; what a killed export left there is removed when
// the next export of that target starts. It never replaces the main database. Appending
// copies the recipes of the older file, which must be an exchange file, into the new
// one first; without append any file of that name is replaced. Exports of one target,
// from any number of processes, take turns (library/ExportTarget.h) and end as if they
// had run one after another.
#include "library/RecipeTransfer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Database;
class QWidget;

// The recipes chosen for a transfer, and for an export whether to add them to an
// existing file instead of replacing it.
struct ExchangeChoice {
    QStringList Names;
    bool Append = false;
};

// The dialogs around a transfer that other windows provide.
struct ExchangeSteps {
    // Chooses the recipes of db (the main database for an export, the opened file for
    // an import); none when cancelled. Empty: every recipe of db, in ascending order of
    // name, without append.
    std::function<std::optional<ExchangeChoice>(Database &db, bool import)> ChooseRecipes;
    // Chooses the recipe folder an import goes into; none when cancelled. Empty: the
    // top of "My Recipe Folders" (0).
    std::function<std::optional<int>()> ChooseFolder;
    QWidget *Parent = nullptr;
};

// The program's own steps: the import/export dialog, and the folder chooser starting at
// the top of "My Recipe Folders", over parent.
ExchangeSteps ExchangeDialogSteps(QWidget *parent);

struct ImportOutcome {
    // The transfer ran (whether or not it wrote anything): the caller rebuilds the
    // recipe tree from the main database.
    bool Transferred = false;
    TransferResult Result;
};

// Imports from the exchange file at path: opens and checks it ("File not recognized."
// otherwise), lets the steps choose recipes and folder, runs the transfer and shows the
// styles not imported. The caller then rebuilds the recipe tree when Transferred and
// refreshes the commands that need a stored recipe.
ImportOutcome ImportRecipeFile(const QString &path, const ExchangeSteps &steps = {});

// The recipe tree after an import that transferred: the recipes it replaced leave the
// tree and those it stored join it (in their folder and under their style), so a big
// library is not read again. A tree out of step with the database, or none at all, is
// read whole. Raises when the tree cannot be read.
void UpdateRecipeTreeAfterImport(const ImportOutcome &outcome);

// File > Import: the open dialog ("Import Recipes"), then ImportRecipeFile.
ImportOutcome ImportRecipesCommand(const ExchangeSteps &steps = {});

// File > Export: the recipes, the save dialog ("Export Recipes"; ".MWR" added to a
// name typed without an extension; asks before replacing an existing file unless
// appending), then the export. Returns what the transfer wrote.
TransferResult ExportRecipesCommand(const ExchangeSteps &steps = {});

// The export itself, without dialogs (the name conflict dialog aside): writes the
// recipes of main named in names into the exchange file at path (through a link, however
// many lead on, into the file the last one names, in that file's folder, the links kept:
// platform/FollowLinks.h), added to the file's recipes when append is set and the file
// exists. Raises ExchangeFileError for a path that leads to the recipe database
// (core/MainDatabase.h), or when appending to a file that is not an exchange file, and
// AppError when the path leads into no folder (in the words of FollowLinks.h, after
// 'Could not write "<path>": '), names no plain file the brewer may write (ExportTarget.h), the
// file cannot be written, another export or a SQLite program changing it, or having it
// open in WAL mode, holds it past the wait, another program kept changing it, or another
// program's change of it is unfinished (a journal SQLite would roll back, or a log holding
// committed changes the file lacks, beside it);
// the file at path is unchanged then. An append whose file another program changed while
// it wrote goes again on the file now there, asking its name questions again.
TransferResult ExportRecipesToFile(Database &main, const QStringList &names, const QString &path, bool append);
