#include "library/ExchangeCommands.h"

#include "core/FileInPlace.h"
#include "core/KeptFolders.h"
#include "core/MainDatabase.h"
#include "library/ExchangeFile.h"
#include "library/ExportTarget.h"
#include "library/ExportWorkingFile.h"
#include "library/LibraryOpsSupport.h"
#include "library/MWTree.h"
#include "library/NodeKey.h"
#include "library/RecipeChooser.h"
#include "library/RecipeLibraryOps.h"
#include "library/frmChooseFolder.h"
#include "library/frmImportExport.h"
#include "library/frmStylesNotImported.h"
#include "platform/BusyWait.h"
#include "platform/Database.h"
#include "platform/FollowLinks.h"
#include "platform/MessageBox.h"
#include "platform/RemovedFolders.h"
#include "platform/SystemServices.h"
#include "recipe/RecipeTables.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace {

const QString kError = QStringLiteral("Error");

Database *OpenMainDatabase()
{
    Database *main = MainDatabase();
    if (main == nullptr || !main->isOpen()) {
        MsgBox(QStringLiteral("The recipe database is not open."), vbOKOnly, kError);
        return nullptr;
    }
    return main;
}

std::optional<ExchangeChoice> ChooseRecipes(const ExchangeSteps &steps, Database &db, bool import)
{
    if (steps.ChooseRecipes)
        return steps.ChooseRecipes(db, import);
    return ExchangeChoice{StoredRecipeNames(db), false};
}

// How often an export goes again (only an append has to, where another program changed
// the file it read).
constexpr int kAttempts = 5;

// The recipes of an older exchange file, carried into the new one in one transaction.
void CopyRecipes(Database &from, Database &to)
{
    std::vector<qint64> ids;
    {
        Statement s = from.query(QStringLiteral("SELECT ID FROM RECIPES ORDER BY ID"));
        while (s.next())
            ids.push_back(s.integer(0));
    }
    Transaction tx(to);
    for (const qint64 id : ids)
        if (std::optional<RecipeRecord> record = ReadRecipeById(from, id, RecipeStore::Exchange))
            InsertRecipe(to, *record, RecipeStore::Exchange);
    tx.commit();
}

// A reason SQLite gave for the working file, as the brewer is told it: the box names the
// file the brewer chose, and the working file is hidden.
QString WithoutWorkingFile(QString reason, const QString &working, const QString &target)
{
    const QString named = QStringLiteral(": ") + working;
    if (reason.endsWith(named))
        reason.chop(named.size());
    return reason.replace(working, target);
}

// The export and import dialogs start where the last of them ended, from one run to the
// next (core/KeptFolders.h).
const QString kFolderName = QStringLiteral("ExchangeFolder");

// The name an export's refusal names: what a link leads to, where it is refused there.
QString RefusedExportName(const FilePlace &place, const QString &chosen)
{
    return place.ThroughLinks && place.Refused != FileInPlace::Refusal::LeadsNowhere ? place.End.Path() : chosen;
}

// The file an export to the name chosen writes: the exchange file's extension is added to a
// name without one (not to a name of a folder, which is refused as typed).
QString ExportFileName(const QString &chosen)
{
    return chosen.isEmpty() || NamesFolder(chosen) || !QFileInfo(chosen).suffix().isEmpty()
               ? chosen
               : chosen + QLatin1Char('.') + ExchangeFileExtension();
}

// A dialog's answer: its file name, or empty when cancelled; a chosen file's folder is
// where the next dialog starts.
QString AskForExchangeFile(FileDialogRequest request, QWidget *parent)
{
    request.directory = KeptFolder(kFolderName);
    request.filter = ExchangeFileFilter();
    const QString path = GetFileName(request, parent);
    if (!path.isEmpty())
        KeepFolderOf(kFolderName, path);
    return path;
}

} // namespace

ExchangeSteps ExchangeDialogSteps(QWidget *parent)
{
    ExchangeSteps steps;
    steps.Parent = parent;
    steps.ChooseRecipes = [parent](Database &db, bool import) -> std::optional<ExchangeChoice> {
        frmImportExport dialog(parent);
        dialog.SetDB(&db);
        dialog.SetImport(import);
        RunModal(dialog);
        if (dialog.Cancelled())
            return std::nullopt;
        return ExchangeChoice{dialog.RecipeChooser1->Selection(), !import && dialog.chkAppend->isChecked()};
    };
    steps.ChooseFolder = [parent]() -> std::optional<int> {
        frmChooseFolder dialog(parent);
        dialog.SetStyleFolders(false);
        dialog.SetFolderID(0);
        RunModal(dialog);
        if (dialog.Cancelled())
            return std::nullopt;
        return dialog.FolderID();
    };
    return steps;
}

TransferResult ExportRecipesToFile(Database &main, const QStringList &names, const QString &path, bool append)
{
    // Written through a link, into the file it leads to: a link replaced by a file would leave
    // the file it led to (in a synced folder, say) without the recipes.
    // Read as the system reads it: ".." after a link climbs from where the link leads.
    // Refused as a PDF or a report is (core/FileInPlace.h), naming what a link leads to as
    // what is refused there; the recipe database is refused in the folder written into.
    const QString chosen = AbsoluteAsGiven(path);
    const FilePlace place = PlaceOfFile(chosen);
    if (place.Refused != FileInPlace::Refusal::None && place.Refused != FileInPlace::Refusal::RecipeDatabase)
        CannotWriteExport(RefusedExportName(place, chosen), place.Reason);
    const QFileInfo target(place.End.Path());
    RemoveStaleWorkingFiles(target);
    ExportWaitTime waited; // over every try: the refusal says the file is in use after the bound
    for (int attempt = 1;; ++attempt) {
        std::optional<ExportWorkingFile> working(std::in_place, target);
        // Looked at in the folder the new file goes into, whatever its path leads to by now.
        if (IsMainDatabaseFile(working->folder(), target.fileName()))
            CannotWriteExport(target.filePath(), MainDatabaseRefusal());
        std::optional<ExportTarget> held(std::in_place, target, working->folder(), working->Locked(), waited);
        held->RefuseUnwritable(append);
        // Appending reads the older file, which must be an exchange file; replacing does not.
        std::optional<Database> older;
        if (append && held->Exists())
            older = held->ReadExchangeFile(target.filePath());

        TransferResult result;
        try {
            Database file = working->OpenDatabase();
            if (older)
                CopyRecipes(*older, file);
            result = ExportRecipes(names, main, file);
            if (!result.Failed)
                file.exec(QStringLiteral("PRAGMA application_id = 0")); // complete; the code of its name stays
            file.close();
        } catch (const DbError &e) {
            const QString reason = WithoutWorkingFile(e.description(), working->databasePath(), target.filePath());
            CannotWriteExport(target.filePath(), WithoutWorkingFile(reason, working->path(), target.filePath()));
        }
        // The transfer has shown its failure; the older file stays as it was.
        if (result.Failed)
            return result;
        older.reset();

        // A replacing export takes the place of whatever has the name by now, once no SQLite
        // program is inside a change of it; an append only that of the file it read, where
        // another program changed none since (and where none had the name, only while none
        // has), else it goes again on the file there now.
        ReachExportTurn(ExportTurn::Written);
        held->AwaitOtherPrograms();
        const bool mayPlace = !append || held->Unchanged();
        WalModeLeft left = mayPlace ? held->LeaveWalMode() : WalModeLeft();
        ReachExportTurn(ExportTurn::BeforeRename);
        const bool placed = mayPlace && working->PutInPlaceOf(target, held->Mode(), !append || held->Named());
        if (placed) {
            left.Keep();
            // The new file's lock goes before the turn of this machine's next export.
            working.reset();
            return result;
        }
        // No export goes again in a folder made anew where its own was removed.
        if (RemovedFolder(working->folder()))
            CannotWriteExport(target.filePath(), FolderGoneText(target.absolutePath()));
        if (attempt == kAttempts)
            CannotWriteExport(target.filePath(),
                              QStringLiteral("another program kept changing that file while the recipes were "
                                             "written. Try again once it is done."));
    }
}

TransferResult ExportRecipesCommand(const ExchangeSteps &steps)
{
    Database *main = OpenMainDatabase();
    if (main == nullptr)
        return {};
    std::optional<ExchangeChoice> choice;
    try {
        choice = ChooseRecipes(steps, *main, false);
    } catch (const AppError &) {
        // As a cancelled dialog: nothing was chosen, nothing happens.
        return {};
    }
    if (!choice || choice->Names.isEmpty())
        return {};

    FileDialogRequest request;
    request.save = true;
    request.caption = QStringLiteral("Export Recipes");
    request.confirmOverwrite = false; // asked below, once the extension is known
    // What the export refuses before it reads or writes anything is refused in the dialog,
    // in the same words, where the brewer can choose again.
    request.refuses = [](const QString &chosen, QWidget *dialog) {
        const QString file = ExportFileName(chosen);
        const FilePlace place = PlaceOfFile(file);
        if (place.Refused == FileInPlace::Refusal::None)
            return false;
        MsgBox(CannotWriteText(place.Refused == FileInPlace::Refusal::RecipeDatabase
                                   ? file
                                   : RefusedExportName(place, AbsoluteAsGiven(file)),
                               place.Reason),
               vbOKOnly, kError, dialog);
        return true;
    };
    const QString path = ExportFileName(AskForExchangeFile(request, steps.Parent));
    if (path.isEmpty())
        return {};
    // Refused before it is offered for replacing: nothing is read from it. What the export
    // refuses anyway is not asked about: it says why below.
    const FilePlace place = PlaceOfFile(path);
    if (place.Refused == FileInPlace::Refusal::RecipeDatabase) {
        MsgBox(CannotWriteText(path, MainDatabaseRefusal()), vbOKOnly, kError);
        return {};
    }
    if (!choice->Append && place.Refused == FileInPlace::Refusal::None && QFileInfo::exists(path)
        && MsgBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName()),
                  vbYesNo + vbExclamation + vbDefaultButton2, request.caption)
               != vbYes)
        return {};

    TransferResult result;
    std::optional<QString> refusal;
    try {
        result = ExportRecipesToFile(*main, choice->Names, path, choice->Append);
    } catch (const ExchangeFileError &e) {
        refusal = NotRecognizedText(path, e.description());
    } catch (const AppError &e) {
        refusal = e.description();
    }
    // What the brewer typed or clicked while the export waited or wrote is handled now, in
    // the windows it was made in, before the refusal's box would take it.
    HandOnHeldInput();
    if (refusal)
        MsgBox(*refusal, vbOKOnly, kError);
    return result;
}

ImportOutcome ImportRecipeFile(const QString &path, const ExchangeSteps &steps)
{
    ImportOutcome outcome;
    Database *main = OpenMainDatabase();
    if (main == nullptr)
        return outcome;
    // Never opened as an exchange file: it is the program's alone (HeldFiles.h), whatever
    // name leads to it.
    if (IsMainDatabaseFile(path)) {
        MsgBox(NotRecognizedText(path, MainDatabaseRefusal()), vbOKOnly, kError);
        return outcome;
    }
    std::optional<Database> file;
    std::optional<QString> refusal;
    try {
        file = OpenExchangeFile(path);
    } catch (const ExchangeFileError &e) {
        refusal = NotRecognizedText(path, e.description());
    } catch (const AppError &e) {
        refusal = e.description(); // another program holds it
    }
    // What the brewer typed or clicked while the read waited is handled now, before a box
    // or the import's dialogs would take it.
    HandOnHeldInput();
    if (refusal) {
        MsgBox(*refusal, vbOKOnly, kError);
        return outcome;
    }
    try {
        const std::optional<ExchangeChoice> choice = ChooseRecipes(steps, *file, true);
        if (!choice)
            return outcome;
        const std::optional<int> folder = steps.ChooseFolder ? steps.ChooseFolder() : std::optional<int>(0);
        if (!folder)
            return outcome;
        outcome.Result = ImportRecipes(choice->Names, *file, *main, *folder);
        outcome.Transferred = true;
        if (!outcome.Result.StylesNotImported.empty())
            frmStylesNotImported::InformUser(outcome.Result.StylesNotImported, steps.Parent);
    } catch (const AppError &e) {
        MsgBox(e.description(), vbOKOnly, kError);
    }
    return outcome;
}

void UpdateRecipeTreeAfterImport(const ImportOutcome &outcome)
{
    if (!outcome.Transferred)
        return;
    if (!gTree) {
        CreateRecipeTree();
        return;
    }
    try {
        for (const qint64 id : outcome.Result.Replaced)
            for (RecipeView view : kRecipeViews)
                LibraryOps::RemoveIfPresent(gTree, RecipeKey(int(id), view));
        const QSet<qint64> replaced(outcome.Result.Replaced.begin(), outcome.Result.Replaced.end());
        for (const StoredRecipe &r : outcome.Result.Stored)
            if (!replaced.contains(r.Id)) // replaced again later in the same import
                AddStoredRecipeNodes(int(r.Id), r.Name, int(r.FolderId), int(r.StyleId));
    } catch (const AppError &) {
        CreateRecipeTree();
    }
}

ImportOutcome ImportRecipesCommand(const ExchangeSteps &steps)
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Import Recipes");
    const QString path = AskForExchangeFile(request, steps.Parent);
    if (path.isEmpty())
        return {};
    return ImportRecipeFile(path, steps);
}
